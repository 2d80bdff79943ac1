// Contents of the charts window: the unit conversion tables, the SI prefixes, the Greek
// alphabet and the area and volume formulae, and the texts the charts print of their numbers.
// The chart drawings (chart_pictures.h) are built from these tables.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lh::charts {

// Names of the chart pictures. The picture box starts with its own copy of the length chart;
// the fourteen stores each hold one chart.
inline constexpr std::string_view kInitialLengthChart = "charts.length.initial";
inline constexpr std::string_view kLengthChart = "charts.length";
inline constexpr std::string_view kAreaChart = "charts.area";
inline constexpr std::string_view kVolumeChart = "charts.volume";
inline constexpr std::string_view kMassChart = "charts.mass";
inline constexpr std::string_view kMechanicsChart = "charts.force-pressure-power";
inline constexpr std::string_view kHeatChart = "charts.temperature-heat";
inline constexpr std::string_view kPrefixChart = "charts.si-prefixes";
inline constexpr std::string_view kGreekChart = "charts.greek";
inline constexpr std::string_view kPolygonAreaChart = "charts.area.polygons";
inline constexpr std::string_view kCircleAreaChart = "charts.area.circles";
inline constexpr std::string_view kCurveAreaChart = "charts.area.curves";
inline constexpr std::string_view kPrismVolumeChart = "charts.volume.prisms";
inline constexpr std::string_view kCylinderVolumeChart = "charts.volume.cylinders";
inline constexpr std::string_view kCurvedVolumeChart = "charts.volume.curved";

// Size of every chart picture in pixels, and the height of its top part that stays visible:
// the window's lower button row covers the strip below it.
inline constexpr int kChartWidth = 641;
inline constexpr int kChartHeight = 441;
inline constexpr int kChartFreeHeight = 410;

// One unit: how much of the table's reference unit it makes. `reference` overrides the
// table's reference unit for this row (for derived quantities with units of their own).
struct Unit {
  std::string_view name;
  std::string_view symbol;
  double value;
  std::string_view reference = {};
};

struct UnitGroup {
  std::string_view heading;
  std::span<const Unit> units;
};

struct UnitTable {
  std::string_view title;
  std::string_view reference;  // the unit every value is given in
  std::span<const UnitGroup> groups;
  std::span<const std::string_view> notes = {};  // exact relations printed beside the table
};

const UnitTable& lengthUnits();
const UnitTable& areaUnits();
const UnitTable& volumeUnits();
const UnitTable& massUnits();
const UnitTable& forceUnits();
const UnitTable& pressureUnits();
const UnitTable& powerUnits();
const UnitTable& energyUnits();
const UnitTable& heatTransferUnits();

// Every unit table, for lookups and tests.
std::span<const UnitTable* const> unitTables();

// The value of a unit by table title and unit name; 0 when there is none.
double unitValue(std::string_view table, std::string_view unit);

// A factor as the charts print it: at most ten significant digits, correctly rounded, in
// plain decimals from 0.0001 up to below 10^8 and as "m×10ⁿ" (superscript exponent) outside.
std::string factorText(double value);
// True when factorText shows the value exactly (its shortest decimal form has at most ten
// significant digits); the charts write "=" then, else "≈".
bool factorIsExact(double value);
// A power of ten with a superscript exponent: "10²⁴", "10⁻³".
std::string powerOfTenText(int exponent);
// What a unit's row shows after its name and symbol: its value in the table's reference unit,
// "= 0.0254 m", or "≈ 0.3333333333 m" when the factor is rounded. A unit with a reference unit
// of its own reads as a whole relation: "1 kcal/(m·h·℃) = 1.163 W/(m·K)".
std::string valueText(const Unit& unit, std::string_view tableReference);

// Temperature scales: a Celsius temperature in kelvin, Fahrenheit and Rankine.
double kelvinFromCelsius(double celsius);
double fahrenheitFromCelsius(double celsius);
double rankineFromCelsius(double celsius);
// A temperature as the chart prints it: rounded to two decimals, no trailing zeros.
std::string temperatureText(double value);
// The Celsius temperatures of the comparison rows of the temperature chart.
std::span<const double> temperatureRows();
// The conversion formulae of the temperature scales, one line each.
std::span<const std::string_view> temperatureFormulae();

// The SI prefixes.
struct Prefix {
  int exponent;  // the factor is 10^exponent
  std::string_view name;
  std::string_view chineseName;  // bracketed syllables may be left out in use
  std::string_view symbol;
};
std::span<const Prefix> siPrefixes();

// The Greek alphabet.
struct GreekLetter {
  std::string_view upper;
  std::string_view lower;
  std::string_view name;
  std::string_view chineseName;  // the usual Chinese rendering of the name
};
std::span<const GreekLetter> greekAlphabet();

// Area and volume formulae, each with a small figure of its shape.
enum class Figure {
  Triangle,
  Square,
  Rectangle,
  Parallelogram,
  Trapezoid,
  Quadrilateral,
  Hexagon,
  RegularPolygon,
  Circle,
  Annulus,
  Sector,
  AnnularSector,
  Ellipse,
  Semicircle,
  CircularSegment,
  HyperbolicArea,
  ParabolicArea,
  ParabolicSegment,
  Cycloid,
  Fillet,
  Cube,
  Cuboid,
  Prism,
  Pyramid,
  PyramidFrustum,
  Wedge,
  Cylinder,
  HollowCylinder,
  TruncatedCylinder,
  Cone,
  ConeFrustum,
  CylindricalWedge,
  Sphere,
  SphericalCap,
  SphericalZone,
  SphericalSector,
  Torus,
  Ellipsoid,
  Paraboloid,
  Barrel,
};

struct Shape {
  std::string_view name;
  Figure figure;
  std::span<const std::string_view> lines;
};

struct FormulaChart {
  std::string_view title;
  std::string_view note;  // what the letters mean, under the title
  std::span<const Shape> shapes;
  // The width of a column whose formulae need more room than an equal share, 0 for the others,
  // which share the rest equally; none given: equal columns.
  std::span<const double> columnWidths = {};
};

const FormulaChart& polygonAreas();
const FormulaChart& circleAreas();
const FormulaChart& curveAreas();
const FormulaChart& prismVolumes();
const FormulaChart& cylinderVolumes();
const FormulaChart& curvedVolumes();

}  // namespace lh::charts
