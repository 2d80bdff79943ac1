#include "charts/unit_charts_data.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lh::charts {
namespace {

// Every value is one unit expressed in the table's reference unit. Exact definitions are
// written out as decimals; units of the Chinese system that are thirds are written as the
// fractions that define them.

// Length, in metres.
constexpr Unit kLengthMetric[] = {
    {"千米", "km", 1000.0},   {"米", "m", 1.0},       {"分米", "dm", 0.1},  {"厘米", "cm", 0.01},
    {"毫米", "mm", 0.001},    {"微米", "μm", 1e-6},  {"纳米", "nm", 1e-9},
};
constexpr Unit kLengthImperial[] = {
    {"英里", "mile", 1609.344}, {"码", "yd", 0.9144},      {"英尺", "ft", 0.3048},
    {"英寸", "in", 0.0254},     {"密耳", "mil", 2.54e-5}, {"微英寸", "μin", 2.54e-8},
};
constexpr Unit kLengthOldMetric[] = {
    {"公里", "km", 1000.0}, {"公引", "hm", 100.0},  {"公丈", "dam", 10.0},   {"公尺", "m", 1.0},      {"公寸", "dm", 0.1},
    {"公分", "cm", 0.01},   {"公厘", "mm", 0.001}, {"丝米", "dmm", 1e-4}, {"忽米", "cmm", 1e-5},
};
constexpr Unit kLengthChinese[] = {
    {"市里", "", 500.0},          {"市丈", "", 10.0 / 3.0},    {"市尺", "", 1.0 / 3.0},      {"市寸", "", 1.0 / 30.0},
    {"市分", "", 1.0 / 300.0},    {"市厘", "", 1.0 / 3000.0},  {"市毫", "", 1.0 / 30000.0},
};
constexpr UnitGroup kLengthGroups[] = {
    {"公制", kLengthMetric},
    {"英美制", kLengthImperial},
    {"公制旧称", kLengthOldMetric},
    {"市制", kLengthChinese},
};

// Area, in square metres.
constexpr Unit kAreaMetric[] = {
    {"平方千米", "km²", 1e6},  {"公顷", "ha", 1e4},         {"公亩", "a", 100.0},       {"平方米", "m²", 1.0},
    {"平方分米", "dm²", 0.01}, {"平方厘米", "cm²", 1e-4},  {"平方毫米", "mm²", 1e-6},
};
constexpr Unit kAreaImperial[] = {
    {"平方英里", "mile²", 2589988.110336}, {"英亩", "acre", 4046.8564224},    {"平方码", "yd²", 0.83612736},
    {"平方英尺", "ft²", 0.09290304},       {"平方英寸", "in²", 6.4516e-4},
};
constexpr Unit kAreaChinese[] = {
    {"平方市里", "", 250000.0},     {"市顷", "", 200000.0 / 3.0}, {"市亩", "", 2000.0 / 3.0},
    {"市分", "", 200.0 / 3.0},      {"平方市丈", "", 100.0 / 9.0}, {"平方市尺", "", 1.0 / 9.0},
};
constexpr UnitGroup kAreaGroups[] = {
    {"公制", kAreaMetric},
    {"英美制", kAreaImperial},
    {"市制", kAreaChinese},
};

// Volume, in cubic metres.
constexpr Unit kVolumeMetric[] = {
    {"立方米", "m³", 1.0},      {"百升", "hL", 0.1},        {"立方分米", "dm³", 0.001}, {"升", "L", 0.001},
    {"分升", "dL", 1e-4},       {"毫升", "mL", 1e-6},       {"立方厘米", "cm³", 1e-6},  {"立方毫米", "mm³", 1e-9},
};
constexpr Unit kVolumeImperial[] = {
    {"立方码", "yd³", 0.764554857984},
    {"立方英尺", "ft³", 0.028316846592},
    {"立方英寸", "in³", 1.6387064e-5},
    {"英加仑", "gal(UK)", 0.00454609},
    {"美加仑", "gal(US)", 0.003785411784},
    {"美夸脱(液)", "qt(US)", 9.46352946e-4},
    {"美品脱(液)", "pt(US)", 4.73176473e-4},
    {"美液量盎司", "fl oz(US)", 2.95735295625e-5},
    {"石油桶", "bbl", 0.158987294928},
};
constexpr Unit kVolumeChinese[] = {
    {"市石", "", 0.1},
    {"市斗", "", 0.01},
    {"市升", "", 0.001},
    {"市合", "", 1e-4},
};
constexpr UnitGroup kVolumeGroups[] = {
    {"公制", kVolumeMetric},
    {"英美制", kVolumeImperial},
    {"市制", kVolumeChinese},
};

// Mass, in kilograms.
constexpr Unit kMassMetric[] = {
    {"吨", "t", 1000.0}, {"公担", "q", 100.0}, {"千克", "kg", 1.0},       {"克", "g", 0.001},
    {"毫克", "mg", 1e-6}, {"微克", "μg", 1e-9}, {"克拉(米制)", "ct", 2e-4},
};
constexpr Unit kMassImperial[] = {
    {"长吨(英)", "ton(UK)", 1016.0469088}, {"短吨(美)", "ton(US)", 907.18474}, {"英担", "cwt(UK)", 50.80234544},
    {"美担", "cwt(US)", 45.359237},        {"英石", "st", 6.35029318},         {"磅", "lb", 0.45359237},
    {"盎司", "oz", 0.028349523125},        {"格令", "gr", 6.479891e-5},        {"金衡盎司", "oz t", 0.0311034768},
};
constexpr Unit kMassChinese[] = {
    {"市担", "", 50.0}, {"市斤", "", 0.5},    {"市两", "", 0.05},
    {"市钱", "", 0.005}, {"市分", "", 5e-4}, {"市厘", "", 5e-5},
};
constexpr UnitGroup kMassGroups[] = {
    {"公制", kMassMetric},
    {"英美制", kMassImperial},
    {"市制(1市斤=10市两)", kMassChinese},
};

// Force, in newtons.
constexpr Unit kForce[] = {
    {"牛顿", "N", 1.0},           {"千牛", "kN", 1000.0},         {"达因", "dyn", 1e-5},
    {"千克力", "kgf", 9.80665},   {"吨力", "tf", 9806.65},       {"磅力", "lbf", 4.4482216152605},
    {"千磅力", "kip", 4448.2216152605},
};
constexpr UnitGroup kForceGroups[] = {{"", kForce}};

// Pressure and stress, in pascals.
constexpr Unit kPressure[] = {
    {"帕斯卡", "Pa", 1.0},
    {"千帕", "kPa", 1000.0},
    {"兆帕(N/mm²)", "MPa", 1e6},
    {"巴", "bar", 1e5},
    {"毫巴", "mbar", 100.0},
    {"标准大气压", "atm", 101325.0},
    {"工程大气压", "kgf/cm²", 98066.5},
    {"千克力每平方毫米", "kgf/mm²", 9806650.0},
    {"毫米汞柱", "mmHg", 133.322387415},
    {"托", "Torr", 101325.0 / 760.0},
    {"毫米水柱", "mmH₂O", 9.80665},
    {"磅力每平方英寸", "psi", 6894.757293168361},
};
constexpr UnitGroup kPressureGroups[] = {{"", kPressure}};

// Power, in watts.
constexpr Unit kPower[] = {
    {"瓦特", "W", 1.0},
    {"千瓦", "kW", 1000.0},
    {"米制马力", "PS", 735.49875},
    {"英制马力", "hp", 745.69987158227022},
    {"千克力米每秒", "kgf·m/s", 9.80665},
    {"千卡每小时", "kcal/h", 1.163},
    {"英热单位每小时", "Btu/h", 0.29307107017222222},
};
constexpr UnitGroup kPowerGroups[] = {{"", kPower}};

// Energy, work and heat, in joules (calorie and Btu of the International Table).
constexpr Unit kEnergy[] = {
    {"焦耳", "J", 1.0},
    {"千焦", "kJ", 1000.0},
    {"千瓦时", "kW·h", 3.6e6},
    {"米制马力时", "PS·h", 2647795.5},
    {"千卡", "kcal", 4186.8},
    {"卡", "cal", 4.1868},
    {"热化学卡", "cal_th", 4.184},
    {"英热单位", "Btu", 1055.05585262},
    {"千克力米", "kgf·m", 9.80665},
    {"英尺磅力", "ft·lbf", 1.3558179483314004},
    {"尔格", "erg", 1e-7},
};
constexpr UnitGroup kEnergyGroups[] = {{"", kEnergy}};

// Heat quantities of their own units.
constexpr Unit kHeatTransfer[] = {
    {"比热容", "kcal/(kg·℃)", 4186.8, "J/(kg·K)"},
    {"比热容", "Btu/(lb·℉)", 4186.8, "J/(kg·K)"},
    {"导热系数", "kcal/(m·h·℃)", 1.163, "W/(m·K)"},
    {"传热系数", "kcal/(m²·h·℃)", 1.163, "W/(m²·K)"},
};
constexpr UnitGroup kHeatTransferGroups[] = {{"", kHeatTransfer}};

constexpr std::string_view kLengthNotes[] = {"1 市尺 = 10 市寸 = 1/3 m", "1 市里 = 150 市丈", "1 英尺 = 12 英寸",
                                             "1 码 = 3 英尺", "1 英里 = 1760 码"};
constexpr std::string_view kAreaNotes[] = {"1 公顷 = 15 市亩", "1 市亩 = 60 平方市丈", "1 市顷 = 100 市亩",
                                           "1 英亩 = 4840 平方码"};
constexpr std::string_view kVolumeNotes[] = {"1 m³ = 1000 L", "1 美加仑 = 231 in³", "1 英加仑 = 4.54609 L",
                                             "1 石油桶 = 42 美加仑"};
constexpr std::string_view kMassNotes[] = {"1 磅 = 16 盎司 = 7000 格令", "1 金衡盎司 = 480 格令", "1 市斤 = 500 g",
                                           "1 市担 = 100 市斤"};
constexpr std::string_view kPressureNotes[] = {"1 MPa = 1 N/mm²", "1 kgf/cm² = 0.0980665 MPa", "1 atm = 760 Torr"};

constexpr UnitTable kLengthTable{"长度", "m", kLengthGroups, kLengthNotes};
constexpr UnitTable kAreaTable{"面积", "m²", kAreaGroups, kAreaNotes};
constexpr UnitTable kVolumeTable{"体积", "m³", kVolumeGroups, kVolumeNotes};
constexpr UnitTable kMassTable{"质量", "kg", kMassGroups, kMassNotes};
constexpr UnitTable kForceTable{"力", "N", kForceGroups};
constexpr UnitTable kPressureTable{"压力、应力", "Pa", kPressureGroups, kPressureNotes};
constexpr UnitTable kPowerTable{"功率", "W", kPowerGroups};
constexpr UnitTable kEnergyTable{"能量、功、热量", "J", kEnergyGroups};
constexpr UnitTable kHeatTransferTable{"热工单位", "", kHeatTransferGroups};

constexpr const UnitTable* kTables[] = {
    &kLengthTable, &kAreaTable,  &kVolumeTable, &kMassTable,         &kForceTable,
    &kPressureTable, &kPowerTable, &kEnergyTable, &kHeatTransferTable,
};

constexpr double kTemperatureRows[] = {-273.15, -40.0, 0.0, 20.0, 100.0};

constexpr std::string_view kTemperatureFormulae[] = {
    "T(K) = t(℃) + 273.15",
    "t(℉) = 1.8·t(℃) + 32",
    "t(℃) = [t(℉) − 32]/1.8",
    "T(°R) = t(℉) + 459.67 = 1.8·T(K)",
    "温差: 1 K = 1 ℃ = 1.8 ℉ = 1.8 °R",
};

constexpr Prefix kPrefixes[] = {
    {24, "yotta", "尧[它]", "Y"},  {21, "zetta", "泽[它]", "Z"},   {18, "exa", "艾[可萨]", "E"},  {15, "peta", "拍[它]", "P"},
    {12, "tera", "太[拉]", "T"},   {9, "giga", "吉[咖]", "G"},     {6, "mega", "兆", "M"},          {3, "kilo", "千", "k"},
    {2, "hecto", "百", "h"},        {1, "deca", "十", "da"},        {-1, "deci", "分", "d"},         {-2, "centi", "厘", "c"},
    {-3, "milli", "毫", "m"},       {-6, "micro", "微", "μ"},       {-9, "nano", "纳[诺]", "n"},     {-12, "pico", "皮[可]", "p"},
    {-15, "femto", "飞[母托]", "f"}, {-18, "atto", "阿[托]", "a"}, {-21, "zepto", "仄[普托]", "z"}, {-24, "yocto", "幺[科托]", "y"},
};

constexpr GreekLetter kGreek[] = {
    {"Α", "α", "alpha", "阿尔法"},     {"Β", "β", "beta", "贝塔"},       {"Γ", "γ", "gamma", "伽马"},
    {"Δ", "δ", "delta", "德尔塔"},     {"Ε", "ε", "epsilon", "艾普西隆"}, {"Ζ", "ζ", "zeta", "泽塔"},
    {"Η", "η", "eta", "伊塔"},         {"Θ", "θ", "theta", "西塔"},       {"Ι", "ι", "iota", "约塔"},
    {"Κ", "κ", "kappa", "卡帕"},       {"Λ", "λ", "lambda", "兰姆达"},    {"Μ", "μ", "mu", "缪"},
    {"Ν", "ν", "nu", "纽"},            {"Ξ", "ξ", "xi", "克西"},          {"Ο", "ο", "omicron", "奥密克戎"},
    {"Π", "π", "pi", "派"},            {"Ρ", "ρ", "rho", "柔"},           {"Σ", "σ", "sigma", "西格玛"},
    {"Τ", "τ", "tau", "陶"},           {"Υ", "υ", "upsilon", "宇普西隆"}, {"Φ", "φ", "phi", "斐"},
    {"Χ", "χ", "chi", "希"},           {"Ψ", "ψ", "psi", "普西"},         {"Ω", "ω", "omega", "欧米伽"},
};

// Areas of triangles and polygons.
constexpr std::string_view kTriangle[] = {"A = a·h/2", "A = a·b·sinC/2", "A = √[s(s−a)(s−b)(s−c)]",
                                          "s = (a+b+c)/2"};
constexpr std::string_view kSquare[] = {"A = a²", "d = √2·a ≈ 1.4142a", "a ≈ 0.7071d"};
constexpr std::string_view kRectangle[] = {"A = a·b", "d = √(a²+b²)"};
constexpr std::string_view kParallelogram[] = {"A = a·h", "A = a·b·sinα"};
constexpr std::string_view kTrapezoid[] = {"A = (a+b)·h/2"};
constexpr std::string_view kQuadrilateral[] = {"A = d₁·d₂·sinφ/2"};
constexpr std::string_view kHexagon[] = {"A = 3√3·a²/2 ≈ 2.5981a²", "A = √3·s²/2 ≈ 0.8660s²", "s = √3·a ≈ 1.7321a",
                                         "D = 2a ≈ 1.1547s"};
constexpr std::string_view kRegularPolygon[] = {"A = n·a·r/2", "A = n·R²·sinα/2", "α = 360°/n",
                                                "a = 2R·sin(α/2)"};
constexpr Shape kPolygonShapes[] = {
    {"三角形", Figure::Triangle, kTriangle},
    {"正方形", Figure::Square, kSquare},
    {"矩形", Figure::Rectangle, kRectangle},
    {"平行四边形", Figure::Parallelogram, kParallelogram},
    {"梯形", Figure::Trapezoid, kTrapezoid},
    {"任意四边形", Figure::Quadrilateral, kQuadrilateral},
    {"正六边形", Figure::Hexagon, kHexagon},
    {"正n边形", Figure::RegularPolygon, kRegularPolygon},
};

// Areas of circles and sectors.
constexpr std::string_view kCircle[] = {"A = π·r² = π·d²/4", "A ≈ 0.7854d²", "周长 L = π·d"};
constexpr std::string_view kAnnulus[] = {"A = π(R² − r²)", "A = π(D² − d²)/4"};
constexpr std::string_view kSector[] = {"A = π·r²·α/360°", "A = l·r/2", "l = π·r·α/180°"};
constexpr std::string_view kAnnularSector[] = {"A = π·α(R² − r²)/360°"};
constexpr std::string_view kEllipse[] = {"A = π·a·b"};
constexpr std::string_view kSemicircle[] = {"A = π·r²/2", "形心 y₀ = 4r/(3π)", "y₀ ≈ 0.4244r"};
constexpr Shape kCircleShapes[] = {
    {"圆", Figure::Circle, kCircle},
    {"圆环", Figure::Annulus, kAnnulus},
    {"扇形", Figure::Sector, kSector},
    {"环形扇面", Figure::AnnularSector, kAnnularSector},
    {"椭圆", Figure::Ellipse, kEllipse},
    {"半圆", Figure::Semicircle, kSemicircle},
};

// Areas bounded by curves.
constexpr std::string_view kCircularSegment[] = {"A = r²(π·α/180° − sinα)/2", "A = [l·r − c(r − h)]/2",
                                                 "c = 2r·sin(α/2)", "h = r[1 − cos(α/2)]"};
constexpr std::string_view kHyperbolicArea[] = {"x²/a² − y²/b² = 1", "A = x·y/2 − (a·b/2)·ln(x/a + y/b)"};
constexpr std::string_view kParabolicArea[] = {"A₁ = b·h/3", "A₂ = 2b·h/3"};
constexpr std::string_view kParabolicSegment[] = {"A = 2c·h/3"};
constexpr std::string_view kCycloid[] = {"A = 3π·r²", "底长 = 2π·r", "弧长 L = 8r"};
constexpr std::string_view kFillet[] = {"A = r²(1 − π/4)", "A ≈ 0.2146r²"};
constexpr Shape kCurveShapes[] = {
    {"弓形", Figure::CircularSegment, kCircularSegment},
    {"双曲线面积", Figure::HyperbolicArea, kHyperbolicArea},
    {"抛物线面积", Figure::ParabolicArea, kParabolicArea},
    {"抛物线弓形", Figure::ParabolicSegment, kParabolicSegment},
    {"摆线", Figure::Cycloid, kCycloid},
    {"圆角", Figure::Fillet, kFillet},
};

// Volumes of prisms and pyramids.
constexpr std::string_view kCube[] = {"V = a³", "d = √3·a ≈ 1.7321a"};
constexpr std::string_view kCuboid[] = {"V = a·b·h", "d = √(a²+b²+h²)"};
constexpr std::string_view kPrism[] = {"V = A·h", "A: 底面积"};
constexpr std::string_view kPyramid[] = {"V = A·h/3", "A: 底面积"};
constexpr std::string_view kPyramidFrustum[] = {"V = h(A₁ + A₂ + √(A₁·A₂))/3", "A₁、A₂: 两底面积"};
constexpr std::string_view kWedge[] = {"V = (2a + a₁)·b·h/6"};
constexpr Shape kPrismShapes[] = {
    {"正方体", Figure::Cube, kCube},
    {"长方体", Figure::Cuboid, kCuboid},
    {"棱柱", Figure::Prism, kPrism},
    {"棱锥", Figure::Pyramid, kPyramid},
    {"棱台", Figure::PyramidFrustum, kPyramidFrustum},
    {"楔形体", Figure::Wedge, kWedge},
};

// Volumes of cylinders and cones.
constexpr std::string_view kCylinder[] = {"V = π·r²·h = π·d²·h/4"};
constexpr std::string_view kHollowCylinder[] = {"V = π·h(R² − r²)", "V = π·h(D² − d²)/4"};
constexpr std::string_view kTruncatedCylinder[] = {"V = π·r²(h₁ + h₂)/2"};
constexpr std::string_view kCone[] = {"V = π·r²·h/3"};
constexpr std::string_view kConeFrustum[] = {"V = π·h(R² + R·r + r²)/3"};
constexpr std::string_view kCylindricalWedge[] = {"V = 2r²·h/3"};
constexpr Shape kCylinderShapes[] = {
    {"圆柱", Figure::Cylinder, kCylinder},
    {"空心圆柱", Figure::HollowCylinder, kHollowCylinder},
    {"斜截圆柱", Figure::TruncatedCylinder, kTruncatedCylinder},
    {"圆锥", Figure::Cone, kCone},
    {"圆台", Figure::ConeFrustum, kConeFrustum},
    {"圆柱楔形", Figure::CylindricalWedge, kCylindricalWedge},
};

// Volumes of solids bounded by curved surfaces.
constexpr std::string_view kSphere[] = {"V = 4π·r³/3", "V = π·d³/6 ≈ 0.5236d³"};
constexpr std::string_view kSphericalCap[] = {"V = π·h²(3r − h)/3", "V = π·h(3a² + h²)/6"};
constexpr std::string_view kSphericalZone[] = {"V = π·h(3a² + 3b² + h²)/6"};
constexpr std::string_view kSphericalSector[] = {"V = 2π·r²·h/3"};
constexpr std::string_view kTorus[] = {"V = 2π²·R·r²", "V = π²·D·d²/4"};
constexpr std::string_view kEllipsoid[] = {"V = 4π·a·b·c/3"};
constexpr std::string_view kParaboloid[] = {"V = π·r²·h/2"};
constexpr std::string_view kBarrel[] = {"V ≈ π·h(2D² + d²)/12", "(母线为圆弧)"};
constexpr Shape kCurvedShapes[] = {
    {"球", Figure::Sphere, kSphere},
    {"球缺", Figure::SphericalCap, kSphericalCap},
    {"球台", Figure::SphericalZone, kSphericalZone},
    {"球扇形", Figure::SphericalSector, kSphericalSector},
    {"圆环体", Figure::Torus, kTorus},
    {"椭球", Figure::Ellipsoid, kEllipsoid},
    {"抛物体", Figure::Paraboloid, kParaboloid},
    {"桶形", Figure::Barrel, kBarrel},
};

// The hexagon's first formula and the spherical zone's need a wider third column.
constexpr double kPolygonColumns[] = {0, 0, 168, 0};
constexpr double kCurvedColumns[] = {0, 0, 172, 0};
constexpr FormulaChart kPolygonAreas{"三角形及多边形面积", "A—面积  h—高  d—对角线", kPolygonShapes, kPolygonColumns};
constexpr FormulaChart kCircleAreas{"圆及扇形面积", "A—面积  α—圆心角(°)  l—弧长", kCircleShapes};
constexpr FormulaChart kCurveAreas{"曲线围成的面积", "A—面积  α—圆心角(°)  c—弦长  h—高", kCurveShapes};
constexpr FormulaChart kPrismVolumes{"棱柱及棱锥体积", "V—体积  A—底面积  h—高", kPrismShapes};
constexpr FormulaChart kCylinderVolumes{"圆柱及圆锥体积", "V—体积  h—高", kCylinderShapes};
constexpr FormulaChart kCurvedVolumes{"曲面立体体积", "V—体积  h—高", kCurvedShapes, kCurvedColumns};

constexpr std::string_view kSuperscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

// Significant digits and exponent of a value rounded to `digits` significant digits.
struct Decimal {
  bool negative = false;
  std::string digits;  // no trailing zeros, at least one digit
  int exponent = 0;    // value = 0.d1d2d3... × 10^(exponent + 1), i.e. d1 stands at 10^exponent
};

Decimal decompose(double value, int digits) {
  Decimal d;
  if (value == 0.0) {
    d.digits = "0";
    return d;
  }
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, digits - 1);
  std::string_view s(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  if (!s.empty() && s.front() == '-') {
    d.negative = true;
    s.remove_prefix(1);
  }
  const auto e = s.find('e');
  for (char c : s.substr(0, e)) {
    if (c != '.') d.digits += c;
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::string_view exp = s.substr(e + 1);
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), d.exponent);
  return d;
}

// The digits placed around the decimal point for value = digits × 10^(exponent - n + 1).
std::string plain(const std::string& digits, int exponent) {
  const auto n = static_cast<int>(digits.size());
  std::string out;
  if (exponent < 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits);
  } else if (exponent + 1 >= n) {
    out.append(digits);
    out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
  } else {
    out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(exponent + 1));
  }
  return out;
}

}  // namespace

const UnitTable& lengthUnits() { return kLengthTable; }
const UnitTable& areaUnits() { return kAreaTable; }
const UnitTable& volumeUnits() { return kVolumeTable; }
const UnitTable& massUnits() { return kMassTable; }
const UnitTable& forceUnits() { return kForceTable; }
const UnitTable& pressureUnits() { return kPressureTable; }
const UnitTable& powerUnits() { return kPowerTable; }
const UnitTable& energyUnits() { return kEnergyTable; }
const UnitTable& heatTransferUnits() { return kHeatTransferTable; }

std::span<const UnitTable* const> unitTables() { return kTables; }

double unitValue(std::string_view table, std::string_view unit) {
  for (const UnitTable* t : kTables) {
    if (t->title != table) continue;
    for (const auto& group : t->groups) {
      for (const auto& u : group.units) {
        if (u.name == unit) return u.value;
      }
    }
  }
  return 0.0;
}

std::string factorText(double value) {
  if (!std::isfinite(value)) return {};
  const Decimal d = decompose(value, 10);
  if (d.digits == "0") return "0";
  std::string out = d.negative ? "-" : "";
  if (d.exponent >= -4 && d.exponent < 8) {
    out.append(plain(d.digits, d.exponent));
    return out;
  }
  out.push_back(d.digits.front());
  if (d.digits.size() > 1) {
    out.push_back('.');
    out.append(d.digits, 1);
  }
  out.append(powerOfTenText(d.exponent).insert(0, "×"));
  return out;
}

std::string powerOfTenText(int exponent) {
  std::string out = "10";
  if (exponent < 0) out.append("⁻");
  // The digits of the exponent's magnitude from the last; a long long holds -INT_MIN.
  long long e = exponent < 0 ? -static_cast<long long>(exponent) : exponent;
  std::string digits;
  do {
    digits.insert(0, kSuperscripts[e % 10]);
    e /= 10;
  } while (e > 0);
  return out.append(digits);
}

std::string valueText(const Unit& unit, std::string_view tableReference) {
  std::string out;
  if (!unit.reference.empty()) out.append("1 ").append(unit.symbol).append(" ");
  out.append(factorIsExact(unit.value) ? "= " : "≈ ").append(factorText(unit.value));
  const std::string_view reference = unit.reference.empty() ? tableReference : unit.reference;
  if (!reference.empty()) out.append(" ").append(reference);
  return out;
}

bool factorIsExact(double value) {
  if (!std::isfinite(value) || value == 0.0) return true;
  // The shortest text that reads back as this double: the decimal the value was written as.
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
  std::string_view s(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  int significant = 0;
  for (char c : s.substr(0, s.find('e'))) {
    if (c >= '0' && c <= '9') ++significant;
  }
  return significant <= 10;
}

double kelvinFromCelsius(double celsius) { return celsius + 273.15; }
double fahrenheitFromCelsius(double celsius) { return celsius * 1.8 + 32.0; }
double rankineFromCelsius(double celsius) { return fahrenheitFromCelsius(celsius) + 459.67; }

std::string temperatureText(double value) {
  if (!std::isfinite(value)) return {};
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 2);
  std::string out(buf.data(), res.ptr);
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  if (out == "-0") out = "0";
  return out;
}

std::span<const double> temperatureRows() { return kTemperatureRows; }
std::span<const std::string_view> temperatureFormulae() { return kTemperatureFormulae; }

std::span<const Prefix> siPrefixes() { return kPrefixes; }
std::span<const GreekLetter> greekAlphabet() { return kGreek; }

const FormulaChart& polygonAreas() { return kPolygonAreas; }
const FormulaChart& circleAreas() { return kCircleAreas; }
const FormulaChart& curveAreas() { return kCurveAreas; }
const FormulaChart& prismVolumes() { return kPrismVolumes; }
const FormulaChart& cylinderVolumes() { return kCylinderVolumes; }
const FormulaChart& curvedVolumes() { return kCurvedVolumes; }

}  // namespace lh::charts
