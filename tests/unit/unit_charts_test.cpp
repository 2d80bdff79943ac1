// The contents of the charts: every factor against the definition of its unit, the texts the
// charts print of their numbers, and every row of the tables in its chart.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "charts/chart_pictures.h"
#include "charts/unit_charts_data.h"

namespace lh::charts {
namespace {

// The definitions the factors derive from.
constexpr double kInch = 0.0254;
// Each imperial length builds on the inch, so 1 foot = 0.3048 m, 1 yard = 0.9144 m and 1 mile =
// 1760 × 0.9144 = 1609.344 m, the value the factor text test expects to print exactly.
constexpr double kFoot = 12 * kInch;
constexpr double kYard = 3 * kFoot;
constexpr double kMile = 1760 * kYard;
// kPound is in kilograms and kGravity in m/s², so a kilogram-force is kGravity newtons and every
// force-based unit below multiplies by it.
constexpr double kPound = 0.45359237;
constexpr double kGravity = 9.80665;
constexpr double kShiChi = 1.0 / 3.0;  // 1 市尺 = 1/3 m
// 231 cubic inches, about 3.785411784×10⁻³ m³; the quart, pint, fluid ounce and oil barrel cases
// divide or multiply it.
constexpr double kUsGallon = 231 * kInch * kInch * kInch;
constexpr double kCalorieIT = 4.1868;
// Scaling the kilocalorie by kilograms per pound and by 1.8 (kelvin per degree Fahrenheit) gives
// 4186.8 × 0.45359237 / 1.8 ≈ 1055.055853 J, the text ValueTexts expects for the British thermal
// unit.
constexpr double kBtu = kCalorieIT * 1000 * kPound / 1.8;  // 1 Btu/(lb·°F) = 1 kcal/(kg·K)

// Reads the number at the start of a text; NaN when there is none.
double readNumber(std::string_view text) {
  // std::from_chars leaves value untouched when no number parses, so this NaN is what a failed
  // read returns; it also accepts no leading whitespace or plus sign.
  double value = std::nan("");
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Compares by ratio rather than by difference, so one tolerance fits factors from 10⁻⁷ to beyond
// 10⁶; 1e-15 allows only a few units in the last place of a double.
void expectValue(std::string_view table, std::string_view unit, double exact) {
  const double value = unitValue(table, unit);
  // unitValue gives 0 for a name its table lacks, so this catches a misspelt case; an ASSERT in a
  // void helper returns only from the helper, so the remaining cases still run.
  ASSERT_NE(value, 0.0) << table << " " << unit;
  EXPECT_NEAR(value / exact, 1.0, 1e-15) << table << " " << unit;
}

// Each expected factor is built from the definitions above rather than typed as a decimal, so a
// rounded or mistyped factor in the data shows as a ratio off 1.
TEST(UnitCharts, FactorsMatchTheirDefinitions) {
  const struct {
    std::string_view table, unit;
    double exact;
  } cases[] = {
      {"长度", "英寸", kInch},
      {"长度", "英尺", kFoot},
      {"长度", "码", kYard},
      {"长度", "英里", kMile},
      {"长度", "密耳", kInch / 1000},
      {"长度", "微英寸", kInch / 1e6},
      {"长度", "微米", 1e-6},
      {"长度", "公引", 100},
      {"长度", "丝米", 1e-4},
      {"长度", "忽米", 1e-5},
      {"长度", "市尺", kShiChi},
      {"长度", "市丈", 10 * kShiChi},
      {"长度", "市寸", kShiChi / 10},
      {"长度", "市分", kShiChi / 100},
      {"长度", "市厘", kShiChi / 1000},
      {"长度", "市毫", kShiChi / 10000},
      {"长度", "市里", 1500 * kShiChi},
      {"面积", "公顷", 1e4},
      {"面积", "公亩", 100},
      {"面积", "平方英寸", kInch * kInch},
      {"面积", "平方英尺", kFoot * kFoot},
      {"面积", "平方码", kYard * kYard},
      {"面积", "英亩", 4840 * kYard * kYard},
      {"面积", "平方英里", kMile * kMile},
      {"面积", "平方市尺", kShiChi * kShiChi},
      {"面积", "平方市丈", 100 * kShiChi * kShiChi},
      {"面积", "市亩", 60 * 100 * kShiChi * kShiChi},
      {"面积", "市分", 6 * 100 * kShiChi * kShiChi},
      {"面积", "市顷", 100 * 60 * 100 * kShiChi * kShiChi},
      {"面积", "平方市里", 1500 * kShiChi * 1500 * kShiChi},
      {"体积", "升", 1e-3},
      {"体积", "立方英寸", kInch * kInch * kInch},
      {"体积", "立方英尺", kFoot * kFoot * kFoot},
      {"体积", "立方码", kYard * kYard * kYard},
      {"体积", "美加仑", kUsGallon},
      {"体积", "美夸脱(液)", kUsGallon / 4},
      {"体积", "美品脱(液)", kUsGallon / 8},
      {"体积", "美液量盎司", kUsGallon / 128},
      {"体积", "石油桶", 42 * kUsGallon},
      {"体积", "英加仑", 4.54609e-3},
      {"体积", "市升", 1e-3},
      {"体积", "市石", 100e-3},
      {"质量", "磅", kPound},
      {"质量", "盎司", kPound / 16},
      {"质量", "格令", kPound / 7000},
      {"质量", "金衡盎司", 480 * kPound / 7000},
      {"质量", "英石", 14 * kPound},
      {"质量", "英担", 112 * kPound},
      {"质量", "美担", 100 * kPound},
      {"质量", "长吨(英)", 2240 * kPound},
      {"质量", "短吨(美)", 2000 * kPound},
      {"质量", "克拉(米制)", 0.2e-3},
      {"质量", "市斤", 0.5},
      {"质量", "市两", 0.5 / 10},
      {"质量", "市钱", 0.5 / 100},
      {"质量", "市担", 100 * 0.5},
      {"力", "千克力", kGravity},
      {"力", "吨力", 1000 * kGravity},
      {"力", "磅力", kPound * kGravity},
      {"力", "千磅力", 1000 * kPound * kGravity},
      {"力", "达因", 1e-3 * 1e-2},
      {"压力、应力", "巴", 1e5},
      {"压力、应力", "标准大气压", 101325},
      {"压力、应力", "托", 101325.0 / 760},
      {"压力、应力", "工程大气压", kGravity / 1e-4},
      {"压力、应力", "千克力每平方毫米", kGravity / 1e-6},
      {"压力、应力", "毫米汞柱", 13595.1 * kGravity * 1e-3},
      {"压力、应力", "毫米水柱", 1000 * kGravity * 1e-3},
      {"压力、应力", "磅力每平方英寸", kPound * kGravity / (kInch * kInch)},
      {"功率", "米制马力", 75 * kGravity},
      {"功率", "英制马力", 550 * kFoot * kPound * kGravity},
      {"功率", "千克力米每秒", kGravity},
      {"功率", "千卡每小时", 1000 * kCalorieIT / 3600},
      {"功率", "英热单位每小时", kBtu / 3600},
      {"能量、功、热量", "千瓦时", 3.6e6},
      {"能量、功、热量", "米制马力时", 75 * kGravity * 3600},
      {"能量、功、热量", "卡", kCalorieIT},
      {"能量、功、热量", "千卡", 1000 * kCalorieIT},
      {"能量、功、热量", "英热单位", kBtu},
      {"能量、功、热量", "英尺磅力", kFoot * kPound * kGravity},
      {"能量、功、热量", "尔格", 1e-7},
      {"热工单位", "导热系数", 1000 * kCalorieIT / 3600},
  };
  for (const auto& c : cases) expectValue(c.table, c.unit, c.exact);
}

// The relations printed beside the tables hold for the factors.
TEST(UnitCharts, PrintedRelationsHold) {
  // Each case pairs a ratio between two units with the note the chart prints for it; times is how
  // many of the second unit make one of the first.
  const struct {
    std::string_view table, unit;
    double times;
    std::string_view ofTable, ofUnit;
    std::string_view note;
  } cases[] = {
      {"长度", "市尺", 10, "长度", "市寸", "1 市尺 = 10 市寸 = 1/3 m"},
      {"长度", "市里", 150, "长度", "市丈", "1 市里 = 150 市丈"},
      {"长度", "英尺", 12, "长度", "英寸", "1 英尺 = 12 英寸"},
      {"长度", "码", 3, "长度", "英尺", "1 码 = 3 英尺"},
      {"长度", "英里", 1760, "长度", "码", "1 英里 = 1760 码"},
      {"面积", "公顷", 15, "面积", "市亩", "1 公顷 = 15 市亩"},
      {"面积", "市亩", 60, "面积", "平方市丈", "1 市亩 = 60 平方市丈"},
      {"面积", "市顷", 100, "面积", "市亩", "1 市顷 = 100 市亩"},
      {"面积", "英亩", 4840, "面积", "平方码", "1 英亩 = 4840 平方码"},
      {"体积", "立方米", 1000, "体积", "升", "1 m³ = 1000 L"},
      {"体积", "美加仑", 231, "体积", "立方英寸", "1 美加仑 = 231 in³"},
      {"体积", "英加仑", 4.54609, "体积", "升", "1 英加仑 = 4.54609 L"},
      {"体积", "石油桶", 42, "体积", "美加仑", "1 石油桶 = 42 美加仑"},
      {"质量", "磅", 16, "质量", "盎司", "1 磅 = 16 盎司 = 7000 格令"},
      {"质量", "磅", 7000, "质量", "格令", "1 磅 = 16 盎司 = 7000 格令"},
      {"质量", "金衡盎司", 480, "质量", "格令", "1 金衡盎司 = 480 格令"},
      {"质量", "市斤", 500, "质量", "克", "1 市斤 = 500 g"},
      {"质量", "市担", 100, "质量", "市斤", "1 市担 = 100 市斤"},
      // 1 N/mm² = 1 N / 10⁻⁶ m² = 10⁶ Pa.
      {"压力、应力", "兆帕(N/mm²)", 1e6, "压力、应力", "帕斯卡", "1 MPa = 1 N/mm²"},
      {"压力、应力", "工程大气压", 0.0980665, "压力、应力", "兆帕(N/mm²)", "1 kgf/cm² = 0.0980665 MPa"},
      {"压力、应力", "标准大气压", 760, "压力、应力", "托", "1 atm = 760 Torr"},
  };
  for (const auto& c : cases) {
    // Example: 市里 over 市丈 is (1500/3 m) / (10/3 m) = 150, so ratio / times comes out as 1.
    const double ratio = unitValue(c.table, c.unit) / unitValue(c.ofTable, c.ofUnit);
    EXPECT_NEAR(ratio / c.times, 1.0, 1e-14) << c.note;
    // The note must appear word for word among the notes of any table, not only the table named in
    // the case.
    bool printed = false;
    for (const UnitTable* table : unitTables()) {
      for (auto note : table->notes) printed = printed || note == c.note;
    }
    EXPECT_TRUE(printed) << c.note;
  }
  // The 21 cases carry 20 distinct notes, so with each one found, a note added to a table without
  // a case here breaks this count.
  std::size_t notes = 0;
  for (const UnitTable* table : unitTables()) notes += table->notes.size();
  EXPECT_EQ(notes, 20u);
}

TEST(UnitCharts, TablesHaveTheirShape) {
  std::set<std::string_view> titles;
  for (const UnitTable* table : unitTables()) {
    // set::insert reports false in second for a key already present, so each title must be new.
    EXPECT_TRUE(titles.insert(table->title).second) << table->title;
    std::set<std::string_view> names;
    for (const auto& group : table->groups) {
      EXPECT_FALSE(group.units.empty()) << table->title;
      for (const auto& unit : group.units) {
        EXPECT_GT(unit.value, 0.0) << unit.name;
        EXPECT_TRUE(std::isfinite(unit.value)) << unit.name;
        // A unit needs a reference unit from either its table or itself.
        EXPECT_FALSE(table->reference.empty() && unit.reference.empty()) << unit.name;
        // Names are unique within a table (the heat units differ by their symbol).
        if (table != &heatTransferUnits()) {
          EXPECT_TRUE(names.insert(unit.name).second) << unit.name;
        }
      }
    }
  }
  // The same nine tables that the chart test below spreads over six charts.
  EXPECT_EQ(unitTables().size(), 9u);
  // The length chart: metric, imperial, the older metric names and the Chinese units.
  ASSERT_EQ(lengthUnits().groups.size(), 4u);
  EXPECT_EQ(lengthUnits().groups[0].heading, "公制");
  EXPECT_EQ(lengthUnits().groups[1].heading, "英美制");
  EXPECT_EQ(lengthUnits().groups[2].heading, "公制旧称");
  EXPECT_EQ(lengthUnits().groups[3].heading, "市制");
  EXPECT_EQ(lengthUnits().reference, "m");
  // Metric names and their older names agree.
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {"千米", "公里"}, {"米", "公尺"}, {"分米", "公寸"}, {"厘米", "公分"}, {"毫米", "公厘"}};
  // Exact equality, not a tolerance: each older name must carry the very same factor as its modern
  // name.
  for (const auto& [modern, old] : pairs) EXPECT_EQ(unitValue("长度", modern), unitValue("长度", old)) << old;
  for (const auto& unit : heatTransferUnits().groups[0].units) EXPECT_FALSE(unit.reference.empty());
  // An unknown unit name yields 0 rather than an error, which expectValue's first check relies on.
  EXPECT_EQ(unitValue("长度", "没有"), 0.0);
}

TEST(UnitCharts, FactorTextIsRoundedAndExactWhereItCanBe) {
  // Texts keep at most ten significant digits with trailing zeros dropped, so 1/3 gives
  // 0.3333333333 and 2589988.110336 gives 2589988.11; here exact is true only where the text holds
  // the whole value, so 0.028349523125, needing eleven digits, is not. 5e-5 switches to a power of
  // ten while 1e-4 stays plain, and 3600000 stays plain while 1e8 does not.
  const struct {
    double value;
    const char* text;
    bool exact;
  } cases[] = {
      {0.0254, "0.0254", true},
      {1609.344, "1609.344", true},
      {1.0, "1", true},
      {1000.0, "1000", true},
      {1.0 / 3.0, "0.3333333333", false},
      {10.0 / 3.0, "3.333333333", false},
      {200000.0 / 3.0, "66666.66667", false},
      {2000.0 / 3.0, "666.6666667", false},
      {0.45359237, "0.45359237", true},
      {0.028349523125, "0.02834952313", false},
      {6894.757293168361, "6894.757293", false},
      {101325.0 / 760.0, "133.3223684", false},
      {2589988.110336, "2589988.11", false},
      {1e-4, "0.0001", true},
      {5e-5, "5×10⁻⁵", true},
      {2.54e-5, "2.54×10⁻⁵", true},
      {1.6387064e-5, "1.6387064×10⁻⁵", true},
      {1e-9, "1×10⁻⁹", true},
      {9806650.0, "9806650", true},
      {1e8, "1×10⁸", true},
      {3.6e6, "3600000", true},
      {1e-7, "1×10⁻⁷", true},
      {1e24, "1×10²⁴", true},
      {1e-24, "1×10⁻²⁴", true},
      {0.0, "0", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(factorText(c.value), c.text) << c.value;
    EXPECT_EQ(factorIsExact(c.value), c.exact) << c.value;
  }
  // A NaN factor prints as an empty text, which the loop below rules out for every real factor.
  EXPECT_EQ(factorText(std::nan("")), "");
  // Every printed factor reads back within half a unit of its last digit.
  for (const UnitTable* table : unitTables()) {
    for (const auto& group : table->groups) {
      for (const auto& unit : group.units) {
        const std::string text = factorText(unit.value);
        EXPECT_FALSE(text.empty()) << unit.name;
        // readNumber would stop at the ×, reading only the mantissa, so power-of-ten texts are
        // left to the cases above.
        if (text.find("×") != std::string::npos) continue;
        const double back = readNumber(text);
        // Ten significant digits round to within half a unit in the tenth digit, at most 5×10⁻¹⁰
        // of the value when it starts with 1; for 1/3, 0.3333333333 is off by about 1×10⁻¹⁰
        // relative.
        EXPECT_NEAR(back / unit.value, 1.0, 5e-10) << unit.name << " " << text;
      }
    }
  }
}

// A unit by its table's title, its name and, where the name is not enough, its symbol.
const Unit* findUnit(std::string_view table, std::string_view name, std::string_view symbol = {}) {
  // Only tables with the given title are searched; an empty symbol matches any, so the first unit
  // with the name wins, and the result points into that table's own group.
  for (const UnitTable* t : unitTables()) {
    if (t->title != table) continue;
    for (const auto& group : t->groups) {
      for (const auto& unit : group.units) {
        if (unit.name == name && (symbol.empty() || unit.symbol == symbol)) return &unit;
      }
    }
  }
  // Null when the title or the unit is not found, which ValueTexts asserts against before use.
  return nullptr;
}

// The first table with the given title, or null when none has it.
const UnitTable* findTable(std::string_view title) {
  for (const UnitTable* t : unitTables()) {
    if (t->title == title) return t;
  }
  return nullptr;
}

TEST(UnitCharts, ValueTexts) {
  // Against the table's reference the text starts with "=" when the factor text is exact and "≈"
  // otherwise, then the factor and the reference symbol; the heat-transfer cases instead read "1
  // symbol = value reference".
  const struct {
    std::string_view table, name, symbol, text;
  } cases[] = {
      {"长度", "千米", "", "= 1000 m"},
      {"长度", "微米", "", "= 1×10⁻⁶ m"},
      {"长度", "微英寸", "", "= 2.54×10⁻⁸ m"},
      {"长度", "丝米", "", "= 0.0001 m"},
      {"长度", "市丈", "", "≈ 3.333333333 m"},
      {"长度", "市毫", "", "≈ 3.333333333×10⁻⁵ m"},
      {"面积", "平方英里", "", "≈ 2589988.11 m²"},
      {"面积", "市亩", "", "≈ 666.6666667 m²"},
      {"体积", "美液量盎司", "", "≈ 2.957352956×10⁻⁵ m³"},
      {"质量", "盎司", "", "≈ 0.02834952313 kg"},
      {"力", "千磅力", "", "≈ 4448.221615 N"},
      {"压力、应力", "兆帕(N/mm²)", "", "= 1000000 Pa"},
      {"压力、应力", "托", "", "≈ 133.3223684 Pa"},
      {"功率", "英制马力", "", "≈ 745.6998716 W"},
      {"能量、功、热量", "英热单位", "", "≈ 1055.055853 J"},
      {"能量、功、热量", "尔格", "", "= 1×10⁻⁷ J"},
      {"热工单位", "比热容", "Btu/(lb·℉)", "1 Btu/(lb·℉) = 4186.8 J/(kg·K)"},
      {"热工单位", "传热系数", "", "1 kcal/(m²·h·℃) = 1.163 W/(m²·K)"},
  };
  for (const auto& c : cases) {
    // Heat-transfer names can repeat within their table, so that case also gives a symbol; an
    // empty symbol takes the first unit of the name.
    const Unit* unit = findUnit(c.table, c.name, c.symbol);
    ASSERT_NE(unit, nullptr) << c.name;
    EXPECT_EQ(valueText(*unit, findTable(c.table)->reference), c.text) << c.name;
  }
}

TEST(UnitCharts, PowersOfTen) {
  const struct {
    int exponent;
    std::string_view text;
  } cases[] = {
      {24, "10²⁴"}, {9, "10⁹"}, {1, "10¹"}, {0, "10⁰"}, {-1, "10⁻¹"}, {-12, "10⁻¹²"}, {-24, "10⁻²⁴"},
      {INT_MIN, "10⁻²¹⁴⁷⁴⁸³⁶⁴⁸"},
  };
  // Exponents print as superscript digits with a superscript minus; INT_MIN is included because
  // negating it overflows int, yet its full ten digits are expected.
  for (const auto& c : cases) EXPECT_EQ(powerOfTenText(c.exponent), c.text) << c.exponent;
}

// The texts of a drawing by row: each text's top edge and the texts that start there.
std::map<double, std::multiset<std::string>> rowsOf(const Drawing& d) {
  // Grouping by exact top edge means texts share a row only when drawn at the same top coordinate;
  // the multiset keeps repeated texts, such as one value shown for two units.
  std::map<double, std::multiset<std::string>> rows;
  for (const auto& item : d.items()) {
    if (item.shape == Drawing::Shape::Text) rows[item.box.top].insert(item.text);
  }
  return rows;
}

// Whether one row holds all of the texts.
bool hasRow(const std::map<double, std::multiset<std::string>>& rows, std::vector<std::string> texts) {
  for (const auto& [top, row] : rows) {
    bool all = true;
    // An empty string matches any row, so callers can leave out a text that need not be checked.
    for (const auto& t : texts) all = all && (t.empty() || row.count(t) > 0);
    if (all) return true;
  }
  return false;
}

TEST(UnitCharts, EveryRowStandsInItsChart) {
  // The unit charts: each unit's name, symbol and value on one row; the notes.
  const struct {
    // make draws the chart afresh; tables lists every unit table that chart must show.
    Drawing (*make)();
    std::vector<const UnitTable*> tables;
  } unitCharts[] = {
      {lengthChart, {&lengthUnits()}},
      {areaChart, {&areaUnits()}},
      {volumeChart, {&volumeUnits()}},
      {massChart, {&massUnits()}},
      {mechanicsChart, {&forceUnits(), &pressureUnits(), &powerUnits()}},
      {heatChart, {&energyUnits(), &heatTransferUnits()}},
  };
  int rows = 0;
  for (const auto& chart : unitCharts) {
    // Each chart is drawn once, then every row of its tables is looked for in that one drawing.
    const auto texts = rowsOf(chart.make());
    for (const UnitTable* table : chart.tables) {
      for (const auto& group : table->groups) {
        for (const auto& unit : group.units) {
          // A unit with its own reference shows its symbol inside its value text, as the heat
          // cases in ValueTexts do, so only units measured against the table's reference need the
          // symbol as a separate text; the empty string is a wildcard in hasRow.
          const std::string symbol = unit.reference.empty() ? std::string(unit.symbol) : std::string();
          EXPECT_TRUE(hasRow(texts, {std::string(unit.name), symbol, valueText(unit, table->reference)}))
              << table->title << " " << unit.name << " " << unit.symbol;
          ++rows;
        }
      }
      for (auto note : table->notes) EXPECT_TRUE(hasRow(texts, {std::string(note)})) << note;
    }
  }
  // Every unit of every table has its row.
  int units = 0;
  for (const UnitTable* table : unitTables()) {
    for (const auto& group : table->groups) units += static_cast<int>(group.units.size());
  }
  // The six charts cover 1+1+1+1+3+2 = 9 tables; matching this count against the units of all
  // tables catches a table left out of the chart list.
  EXPECT_EQ(rows, units);
  // The prefixes and the Greek alphabet: a row each.
  const auto prefixes = rowsOf(prefixChart());
  for (const Prefix& p : siPrefixes()) {
    // The exponent is printed with powerOfTenText, the same text the prefix chart is expected to
    // draw, such as 10⁻¹².
    EXPECT_TRUE(hasRow(prefixes, {powerOfTenText(p.exponent), std::string(p.name), std::string(p.chineseName),
                                  std::string(p.symbol)}))
        << p.name;
  }
  const auto greek = rowsOf(greekChart());
  for (const GreekLetter& g : greekAlphabet()) {
    EXPECT_TRUE(hasRow(greek, {std::string(g.upper), std::string(g.lower), std::string(g.name),
                               std::string(g.chineseName)}))
        << g.name;
  }
  // The temperature table: the four scales of each temperature on one row.
  const auto heat = rowsOf(heatChart());
  // Each row converts one Celsius value to the other three scales and expects all four texts on
  // one drawn row.
  for (const double c : temperatureRows()) {
    EXPECT_TRUE(hasRow(heat, {temperatureText(c), temperatureText(kelvinFromCelsius(c)),
                              temperatureText(fahrenheitFromCelsius(c)), temperatureText(rankineFromCelsius(c))}))
        << c;
  }
  // The formula sheets: every shape's name and formulae.
  const std::pair<Drawing (*)(), const FormulaChart*> sheets[] = {
      {polygonAreaChart, &polygonAreas()},   {circleAreaChart, &circleAreas()},
      {curveAreaChart, &curveAreas()},       {prismVolumeChart, &prismVolumes()},
      {cylinderVolumeChart, &cylinderVolumes()}, {curvedVolumeChart, &curvedVolumes()},
  };
  // Each sheet needs its title, every shape's name and every formula line somewhere in its
  // drawing; each text may stand on a row of its own.
  for (const auto& [make, sheet] : sheets) {
    const auto texts = rowsOf(make());
    EXPECT_TRUE(hasRow(texts, {std::string(sheet->title)})) << sheet->title;
    for (const auto& shape : sheet->shapes) {
      EXPECT_TRUE(hasRow(texts, {std::string(shape.name)})) << shape.name;
      for (auto line : shape.lines) EXPECT_TRUE(hasRow(texts, {std::string(line)})) << line;
    }
  }
}

TEST(UnitCharts, TemperatureRows) {
  const struct {
    double celsius;
    const char *kelvin, *fahrenheit, *rankine;
  } cases[] = {
      {-273.15, "0", "-459.67", "0"},
      {-40, "233.15", "-40", "419.67"},
      {0, "273.15", "32", "491.67"},
      {20, "293.15", "68", "527.67"},
      {100, "373.15", "212", "671.67"},
  };
  // Rows are compared by index, so the data must list them in this order, rising from absolute
  // zero to 100 °C.
  ASSERT_EQ(temperatureRows().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(temperatureRows()[i], c.celsius);
    EXPECT_EQ(temperatureText(kelvinFromCelsius(c.celsius)), c.kelvin);
    EXPECT_EQ(temperatureText(fahrenheitFromCelsius(c.celsius)), c.fahrenheit);
    EXPECT_EQ(temperatureText(rankineFromCelsius(c.celsius)), c.rankine);
  }
  // A value that rounds to zero prints as "0" with no minus sign, and 20.5 keeps its single
  // decimal.
  EXPECT_EQ(temperatureText(-0.001), "0");
  EXPECT_EQ(temperatureText(20.5), "20.5");
  EXPECT_EQ(temperatureFormulae().size(), 5u);
}

TEST(UnitCharts, AllTwentyPrefixes) {
  const auto prefixes = siPrefixes();
  ASSERT_EQ(prefixes.size(), 20u);
  // Every power of three from 24 down to -24 plus 2, 1, -1 and -2, in descending order: twenty in
  // all.
  const int exponents[] = {24, 21, 18, 15, 12, 9, 6, 3, 2, 1, -1, -2, -3, -6, -9, -12, -15, -18, -21, -24};
  std::set<std::string_view> symbols;
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    EXPECT_EQ(prefixes[i].exponent, exponents[i]);
    // Symbols compare case-sensitively, so Y and y, or M and m, count as different.
    EXPECT_TRUE(symbols.insert(prefixes[i].symbol).second) << prefixes[i].symbol;
  }
  const struct {
    int exponent;
    std::string_view name, chinese, symbol;
  } cells[] = {
      {24, "yotta", "尧[它]", "Y"}, {6, "mega", "兆", "M"},     {3, "kilo", "千", "k"},     {1, "deca", "十", "da"},
      {-6, "micro", "微", "μ"},     {-9, "nano", "纳[诺]", "n"}, {-24, "yocto", "幺[科托]", "y"},
  };
  // Spot-checks a few rows across the range; found fails the case if no prefix has that exponent.
  for (const auto& c : cells) {
    bool found = false;
    for (const auto& p : prefixes) {
      if (p.exponent != c.exponent) continue;
      found = true;
      EXPECT_EQ(p.name, c.name);
      EXPECT_EQ(p.chineseName, c.chinese);
      EXPECT_EQ(p.symbol, c.symbol);
    }
    EXPECT_TRUE(found) << c.exponent;
  }
}

TEST(UnitCharts, GreekAlphabet) {
  const auto letters = greekAlphabet();
  ASSERT_EQ(letters.size(), 24u);
  // Upper and lower case follow the code points of the alphabet (final sigma aside).
  char32_t upper = U'Α';
  char32_t lower = U'α';
  // Two-byte UTF-8: a lead byte 110xxxxx with bits 6 to 10 and a trail byte 10xxxxxx with bits 0
  // to 5, correct only for U+0080 to U+07FF, which holds these Greek letters.
  auto utf8 = [](char32_t c) {
    std::string s;
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
    return s;
  };
  for (const auto& letter : letters) {
    // U+03A2 lies between Ρ and Σ and is unassigned, so the capitals skip it; the small letters
    // skip final sigma ς, so σ follows ρ.
    if (upper == U'\u03A2') ++upper;  // no capital final sigma
    if (lower == U'ς') ++lower;
    EXPECT_EQ(letter.upper, utf8(upper)) << letter.name;
    EXPECT_EQ(letter.lower, utf8(lower)) << letter.name;
    ++upper;
    ++lower;
  }
  EXPECT_EQ(letters[0].name, "alpha");
  EXPECT_EQ(letters[11].name, "mu");
  EXPECT_EQ(letters[15].name, "pi");
  EXPECT_EQ(letters[23].name, "omega");
}

TEST(UnitCharts, FormulaChartsAndTheirCoefficients) {
  const FormulaChart* charts[] = {&polygonAreas(),  &circleAreas(),     &curveAreas(),
                                  &prismVolumes(), &cylinderVolumes(), &curvedVolumes()};
  // Shared across all six sheets, so each figure may appear on only one sheet.
  std::set<Figure> figures;
  for (const auto* chart : charts) {
    EXPECT_GE(chart->shapes.size(), 6u) << chart->title;
    EXPECT_LE(chart->shapes.size(), 8u) << chart->title;
    for (const auto& shape : chart->shapes) {
      EXPECT_TRUE(figures.insert(shape.figure).second) << shape.name;
      EXPECT_FALSE(shape.lines.empty()) << shape.name;
    }
  }
  // The curve chart holds what its button promises.
  const std::set<Figure> curves = {Figure::CircularSegment, Figure::HyperbolicArea, Figure::ParabolicArea,
                                   Figure::ParabolicSegment, Figure::Cycloid, Figure::Fillet};
  std::set<Figure> found;
  for (const auto& shape : curveAreas().shapes) found.insert(shape.figure);
  // Set equality: the curve chart holds exactly these six figures, no more and no fewer.
  EXPECT_EQ(found, curves);

  // Rounded coefficients printed in the formulae, against their exact values.
  auto line = [](const FormulaChart& chart, Figure figure, std::size_t index) {
    for (const auto& shape : chart.shapes) {
      // The index-th formula line of the first shape with that figure; an empty text when there is
      // none, which the coefficient lookup then turns into a failure.
      if (shape.figure == figure && index < shape.lines.size()) return std::string(shape.lines[index]);
    }
    return std::string();
  };
  auto coefficient = [](const std::string& text, const std::string& before) {
    const auto at = text.find(before);
    // -1 when the marker is absent, far from every positive exact value so the check fails;
    // otherwise the number right after the marker.
    return at == std::string::npos ? -1.0 : readNumber(std::string_view(text).substr(at + before.size()));
  };
  using std::numbers::pi;
  const double sqrt3 = std::sqrt(3.0);
  const struct {
    std::string text;
    std::string before;
    double exact;
  } cases[] = {
      {line(polygonAreas(), Figure::Square, 1), "≈ ", std::sqrt(2.0)},
      {line(polygonAreas(), Figure::Square, 2), "≈ ", 1 / std::sqrt(2.0)},
      {line(polygonAreas(), Figure::Hexagon, 0), "≈ ", 3 * sqrt3 / 2},
      {line(polygonAreas(), Figure::Hexagon, 1), "≈ ", sqrt3 / 2},
      {line(polygonAreas(), Figure::Hexagon, 2), "≈ ", sqrt3},
      {line(polygonAreas(), Figure::Hexagon, 3), "≈ ", 2 / sqrt3},
      {line(circleAreas(), Figure::Circle, 1), "≈ ", pi / 4},
      {line(circleAreas(), Figure::Semicircle, 2), "≈ ", 4 / (3 * pi)},
      {line(curveAreas(), Figure::Fillet, 1), "≈ ", 1 - pi / 4},
      {line(prismVolumes(), Figure::Cube, 1), "≈ ", sqrt3},
      {line(curvedVolumes(), Figure::Sphere, 1), "≈ ", pi / 6},
  };
  for (const auto& c : cases) {
    const double shown = coefficient(c.text, c.before);
    // 0.00005 is half a unit in the fourth decimal, allowing coefficients rounded to four places:
    // √2 shown as 1.4142 is about 1.4×10⁻⁵ off.
    EXPECT_NEAR(shown, c.exact, 0.00005) << c.text;
  }
}

// The hyperbolic area formula against a numerical integration of the curve.
TEST(UnitCharts, HyperbolicAreaFormula) {
  // Under the upper branch of x²/a² − y²/b² = 1, from the vertex a to x, the area is xy/2 −
  // (ab/2)·ln(x/a + y/b); with a = 2, b = 1.5, x = 5, y = 1.5·√5.25 ≈ 3.4369 and the area ≈
  // 6.2421.
  const double a = 2.0, b = 1.5, x = 5.0;
  const double y = b * std::sqrt(x * x / (a * a) - 1);
  const double formula = x * y / 2 - (a * b / 2) * std::log(x / a + y / b);
  double integral = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    // Midpoint rule: each of the n slices is sampled at its centre, so t never equals a, where the
    // root's slope is unbounded.
    const double t = a + (x - a) * (i + 0.5) / n;
    integral += b * std::sqrt(t * t / (a * a) - 1) * (x - a) / n;
  }
  // 1e-6 is an absolute tolerance against an area of about 6.24, a few parts in ten million.
  EXPECT_NEAR(formula, integral, 1e-6);
}

}  // namespace
}  // namespace lh::charts
