// The trapezoidal and buttress tolerance lookups: the size rows against their profiles, the
// internal and external deviations of the example sizes, the range bounds, the three-decimal
// form, and a sweep over every size, class and kind of thread.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "common/numbers.h"
#include "common/text.h"
#include "thread_catalogue/trapezoidal_lookup.h"

namespace {

using namespace lh::thread_catalogue;

double mm(std::string_view text) { return lh::leadingNumber(text).value_or(-1.0); }

TEST(TrapezoidalData, ShapesAndListEntries) {
  ASSERT_EQ(kTrapezoidalRows.size(), 28u);
  ASSERT_EQ(kButtressRows.size(), 27u);
  for (std::size_t i = 0; i < kTrapezoidalRows.size(); ++i) EXPECT_EQ(kTrapezoidalEntries[i], kTrapezoidalRows[i].key);
  for (std::size_t i = 0; i < kButtressRows.size(); ++i) EXPECT_EQ(kButtressEntries[i], kButtressRows[i].key);
  auto keyFor = [](std::string_view prefix, const SizeRow& r) {
    std::string pitch = lh::numberText(r.pitch);
    return " " + std::string(prefix) + std::to_string(r.diameter) + "X" + pitch;
  };
  for (const auto& r : kTrapezoidalRows) EXPECT_EQ(r.key, keyFor("Tr", r));
  for (const auto& r : kButtressRows) EXPECT_EQ(r.key, keyFor("B", r));
  // The buttress sizes are the trapezoidal ones from 10 mm on.
  for (std::size_t i = 0; i < kButtressRows.size(); ++i) {
    EXPECT_EQ(kButtressRows[i].diameter, kTrapezoidalRows[i + 1].diameter);
    EXPECT_EQ(kButtressRows[i].pitch, kTrapezoidalRows[i + 1].pitch);
  }
}

// A length given in thousandths of a millimetre as the size rows write it: the shortest
// decimal form ("24.5", "22", "7.25"), or always three decimals ("44.380").
std::string millimetres(long long thousandths, bool threeDecimals = false) {
  std::string decimals = std::to_string(1000 + thousandths % 1000).substr(1);
  if (!threeDecimals) {
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  }
  return std::to_string(thousandths / 1000) + (decimals.empty() ? "" : "." + decimals);
}

// Every row against its profile, text for text, worked out here in thousandths of a millimetre.
// Trapezoidal (ISO 2904): crest clearance ac 0.15 mm for P 1.5, 0.25 for P 2 to 5, 0.5 for P 6
// to 12, 1 for P 14 to 24; external minor d - P - 2ac, internal major d + 2ac, internal minor
// d - P, pitch diameter d - 0.5P. Buttress (3°/30°): external minor d - 1.735534P to three
// decimals, internal major d, internal minor d - 1.5P, pitch diameter d - 0.75P.
TEST(TrapezoidalData, EveryRowFollowsItsProfile) {
  for (const auto& rows : {std::span<const SizeRow>(kTrapezoidalRows), std::span<const SizeRow>(kButtressRows)}) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(r.key));
      const bool buttress = r.key.starts_with(" B");
      const long long d = 1000LL * r.diameter;
      const auto p = static_cast<long long>(std::llround(r.pitch * 1000));
      const long long ac = p == 1500 ? 150 : p <= 5000 ? 250 : p <= 12000 ? 500 : 1000;
      // d - 1.735534P in millionths, rounded to thousandths.
      const long long buttressMinor = (1000LL * d - 1735534LL * (p / 1000) + 500) / 1000;
      EXPECT_EQ(r.externalMajor, millimetres(d) + "mm");
      EXPECT_EQ(r.externalMinor, (buttress ? millimetres(buttressMinor, true) : millimetres(d - p - 2 * ac)) + "mm");
      EXPECT_EQ(r.internalMajor, millimetres(buttress ? d : d + 2 * ac) + "mm");
      EXPECT_EQ(r.internalMinor, millimetres(buttress ? d - 3 * p / 2 : d - p) + "mm");
      EXPECT_EQ(r.pitchDiameter, millimetres(buttress ? d - 3 * p / 4 : d - p / 2));
    }
  }
}

// A sample of the tolerance tables against ISO 2903 (micrometres).
TEST(TrapezoidalData, ToleranceTablesAgainstIso2903) {
  struct Internal {
    int d;
    double p;
    int grade;
    const char* td2;
  };
  const Internal internal[] = {{8, 1.5, 7, "+0.224"}, {10, 2, 9, "+0.400"}, {16, 4, 8, "+0.450"}, {40, 7, 7, "+0.475"},
                               {60, 9, 9, "+0.900"},  {100, 12, 7, "+0.670"}, {180, 18, 8, "+1.000"},
                               {300, 24, 9, "+1.500"}};
  for (const auto& c : internal) {
    const auto dev = internalDeviations(kTrapezoidal, c.d, c.p, std::to_string(c.grade) + "H");
    ASSERT_TRUE(dev) << c.d;
    EXPECT_EQ(dev->upper, c.td2) << c.d << "X" << c.p;
  }
  const std::pair<double, std::pair<const char*, const char*>> es[] = {
      {1.5, {"-0.140", "-0.067"}}, {5, {"-0.212", "-0.106"}}, {12, {"-0.335", "-0.160"}}, {24, {"-0.475", "-0.236"}}};
  for (const auto& [p, ce] : es) {
    EXPECT_EQ(externalUpper(kTrapezoidal, 0, p), ce.first) << p;
    EXPECT_EQ(externalUpper(kTrapezoidal, 3, p), ce.second) << p;
  }
  EXPECT_EQ(externalTolerance(8, 1.5, 7), 0.170);
  EXPECT_EQ(externalTolerance(40, 7, 8), 0.450);
  EXPECT_EQ(externalTolerance(300, 24, 9), 1.120);
  // Every catalogue size has one row in each table, and its pitch has an es row.
  for (const auto& rows : {std::span<const SizeRow>(kTrapezoidalRows), std::span<const SizeRow>(kButtressRows)}) {
    for (const auto& r : rows) {
      const int family = r.key.starts_with(" Tr") ? kTrapezoidal : kButtress;
      const auto grade = family == kTrapezoidal ? "9H" : "9A";
      EXPECT_TRUE(internalDeviations(family, r.diameter, r.pitch, grade)) << r.key;
      EXPECT_TRUE(externalTolerance(r.diameter, r.pitch, 9)) << r.key;
      EXPECT_TRUE(externalUpper(family, 0, r.pitch)) << r.key;
    }
  }
}

TEST(TrapezoidalLookup, SizeRowsAndTexts) {
  const SizeRow* tr = findSizeRow(" Tr8X1.5");
  ASSERT_NE(tr, nullptr);
  EXPECT_EQ(tr->diameter, 8);
  EXPECT_EQ(tr->pitch, 1.5);
  EXPECT_EQ(sizeText(*tr), lh::joinLines({"外螺纹大径:", "8mm", "", "外螺纹小径:", "6.2mm", "", "内螺纹大径:", "8.3mm", "",
                                          "内螺纹小径:", "6.5mm"}));
  EXPECT_EQ(tr->pitchDiameter, "7.25");
  const SizeRow* b = findSizeRow(" B60X9");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(sizeText(*b).find("\r\n44.380mm\r\n"), std::string::npos);
  EXPECT_EQ(b->pitchDiameter, "53.25");
  EXPECT_EQ(findSizeRow(" B12X3")->pitchDiameter, "9.75");
  EXPECT_EQ(findSizeRow(" Tr44X7")->pitchDiameter, "40.5");
  for (auto t : {"Tr8X1.5", " Tr8x1.5", " TR8X1.5", " Tr8X1.5 ", " Tr8×1.5", "公制梯形螺纹", "", "1E309", "&HFFFFFFFFF"}) {
    EXPECT_EQ(findSizeRow(t), nullptr) << t;
  }
}

TEST(TrapezoidalLookup, GradeNumbersAndLists) {
  const std::pair<std::string_view, int> grades[] = {{"7A", 7}, {"7H", 7}, {"7e", 7}, {"7c", 7}, {"8A", 8}, {"8H", 8},
                                                     {"8e", 8}, {"8c", 8}, {"9A", 9}, {"9H", 9}, {"9e", 9}, {"9c", 9}};
  for (const auto& [text, n] : grades) EXPECT_EQ(gradeNumber(text), n) << text;
  for (auto t : {"等级", "7h", " 7H", "7", "7E", "6H", "", "-", "７H"}) EXPECT_FALSE(gradeNumber(t)) << t;

  struct Case {
    int family;
    bool internal;
    const char* joined;
    int selected;
  };
  const Case lists[] = {{kTrapezoidal, false, "7c|8c|9c|7e|8e|9e", 3},
                        {kTrapezoidal, true, "7H|8H|9H", 0},
                        {kButtress, false, "7c|8c|9c", 0},
                        {kButtress, true, "7A|8A|9A", 0}};
  for (const auto& c : lists) {
    const auto list = gradeList(c.family, c.internal);
    ASSERT_TRUE(list);
    std::string joined;
    for (auto e : list->entries) joined += (joined.empty() ? "" : "|") + std::string(e);
    EXPECT_EQ(joined, c.joined);
    EXPECT_EQ(list->selected, c.selected);
    EXPECT_EQ(gradeNumber(list->entries[static_cast<std::size_t>(c.selected)]), 7);
  }
  EXPECT_FALSE(gradeList(0, false));
}

TEST(TrapezoidalLookup, InternalDeviations) {
  struct Case {
    int family;
    int d;
    double p;
    const char* grade;
    const char* upper;  // nullptr: no row
    const char* lower;
  };
  const Case cases[] = {
      {kTrapezoidal, 8, 1.5, "7H", "+0.224", "0"},   {kTrapezoidal, 10, 2, "9H", "+0.400", "0"},
      {kTrapezoidal, 300, 24, "9H", "+1.500", "0"},  {kTrapezoidal, 90, 12, "7H", "+0.630", "0"},
      {kTrapezoidal, 100, 12, "7H", "+0.670", "0"},  {kTrapezoidal, 180, 18, "7H", "+0.800", "0"},
      {kTrapezoidal, 200, 18, "7H", "+0.850", "0"},  {kButtress, 10, 2, "7A", "0.81", "+0.560"},
      {kButtress, 300, 24, "9A", "2.78", "+1.280"},  {kButtress, 40, 7, "7A", "1.225", "+0.750"},
      {kButtress, 48, 8, "7A", "1.28", "+0.750"},    {kButtress, 120, 14, "9A", "2.07", "+0.950"},
      // Grades of the other family, other spellings, sizes and pitches without a row.
      {kTrapezoidal, 10, 2, "7A", nullptr, nullptr}, {kTrapezoidal, 10, 2, "7h", nullptr, nullptr},
      {kTrapezoidal, 10, 2, " 7H", nullptr, nullptr}, {kTrapezoidal, 10, 2, "7e", nullptr, nullptr},
      {kButtress, 10, 2, "7H", nullptr, nullptr},    {kButtress, 8, 1.5, "7A", nullptr, nullptr},
      {kTrapezoidal, 40, 3, "7H", nullptr, nullptr}, {kTrapezoidal, 5, 1.5, "7H", nullptr, nullptr},
      {kTrapezoidal, 356, 24, "7H", nullptr, nullptr}, {kTrapezoidal, 0, 0, "7H", nullptr, nullptr},
      {0, 10, 2, "7H", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const auto dev = internalDeviations(c.family, c.d, c.p, c.grade);
    ASSERT_EQ(dev.has_value(), c.upper != nullptr) << c.family << " " << c.d << "X" << c.p << " " << c.grade;
    if (!dev) continue;
    EXPECT_EQ(dev->upper, c.upper) << c.d << "X" << c.p << " " << c.grade;
    EXPECT_EQ(dev->lower, c.lower) << c.d << "X" << c.p << " " << c.grade;
  }
}

// The continuation's external deviations: es by class column, the lower deviation es - Td2,
// both as the boxes finally show them.
TEST(TrapezoidalLookup, ExternalDeviations) {
  struct Case {
    int family;
    int d;
    double p;
    int position;  // selected class position
    int grade;
    const char* upper;
    const char* lower;
  };
  const Case cases[] = {
      {kTrapezoidal, 40, 7, 3, 7, "-0.125", "-0.480"},  {kTrapezoidal, 40, 7, 0, 7, "-0.250", "-0.605"},
      {kButtress, 40, 7, 1, 8, "-0.250", "-0.700"},     {kButtress, 40, 7, 5, 8, "-0.250", "-0.700"},
      {kTrapezoidal, 300, 24, 2, 9, "-0.475", "-1.595"}, {kButtress, 300, 24, 2, 9, "-0.475", "-1.595"},
      {kTrapezoidal, 180, 18, 0, 7, "-0.400", "-1.000"}, {kTrapezoidal, 200, 18, 4, 8, "-0.200", "-1.000"},
      {kTrapezoidal, 8, 1.5, 0, 7, "-0.140", "-0.310"}, {kTrapezoidal, 8, 1.5, 3, 7, "-0.067", "-0.237"},
      {kTrapezoidal, 10, 2, 0, 7, "-0.150", "-0.340"},  {kTrapezoidal, 10, 2, 3, 7, "-0.071", "-0.261"},
      {kTrapezoidal, 45, 7, 0, 7, "-0.250", "-0.605"},  {kTrapezoidal, 90, 12, 0, 7, "-0.335", "-0.810"},
      {kTrapezoidal, 100, 12, 0, 7, "-0.335", "-0.835"}, {kTrapezoidal, 10, 2, -1, 7, "-0.150", "-0.340"},
  };
  for (const auto& c : cases) {
    const auto es = externalUpper(c.family, c.position, c.p);
    ASSERT_TRUE(es) << c.d << "X" << c.p;
    const auto td2 = externalTolerance(c.d, c.p, c.grade);
    ASSERT_TRUE(td2) << c.d << "X" << c.p;
    EXPECT_EQ(threeDecimalText(*es), c.upper) << c.d << "X" << c.p;
    EXPECT_EQ(threeDecimalText(externalLower(*es, *td2)), c.lower) << c.d << "X" << c.p;
  }
  EXPECT_EQ(externalLower("-0.125", 0.355), "-0.48");
  EXPECT_EQ(externalLower("-0.4", 0.6), "-1");
  // Pitches, diameters and grades without a row.
  EXPECT_FALSE(externalUpper(kTrapezoidal, 0, 11));
  EXPECT_FALSE(externalUpper(kTrapezoidal, 0, 0));
  EXPECT_FALSE(externalUpper(0, 0, 2));
  EXPECT_FALSE(externalTolerance(40, 11, 7));
  EXPECT_FALSE(externalTolerance(5, 1.5, 7));
  EXPECT_FALSE(externalTolerance(356, 24, 7));
  EXPECT_FALSE(externalTolerance(40, 7, 6));
  EXPECT_FALSE(externalTolerance(0, 0, 7));
}

TEST(TrapezoidalLookup, ThreeDecimalForm) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"0.009", "+0.009"}, {"0.01", "+0.010"},   {"-0.01", "-0.010"},  {"0.1", "+0.100"},   {"1", "+1.000"},
      {"-1", "-1.000"},    {"1.01", "+1.010"},   {"-1.1", "-1.100"},   {"2", "+2.000"},     {"2.01", "+2.010"},
      {"-2.1", "-2.100"},  {"3", "3"},           {"-3", "-3"},         {"", ""},            {"0", "0"},
      {"0.81", "+0.810"},  {"2.78", "+2.780"},   {"-1.085", "-1.085"}, {"-1.595", "-1.595"}, {"+0.224", "+0.224"},
      {"+1.500", "+1.500"}, {"-0.071", "-0.071"}, {"2.999", "+2.999"},  {"abc", "abc"},      {"1E309", "1E309"},
      {"-", "-"},          {" ", " "},           {"4.5", "4.5"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(threeDecimalText(in), out) << "'" << in << "'";
}

// Every size, class and kind of thread: the final texts have six characters, the upper
// deviation lies above the lower one, and their difference is the tolerance of the grade.
TEST(TrapezoidalLookup, SweepOfSizesClassesAndKinds) {
  int checked = 0;
  for (const int family : {kTrapezoidal, kButtress}) {
    const auto rows = family == kTrapezoidal ? std::span<const SizeRow>(kTrapezoidalRows)
                                             : std::span<const SizeRow>(kButtressRows);
    for (const auto& row : rows) {
      for (const bool internal : {false, true}) {
        const auto list = gradeList(family, internal);
        for (std::size_t pos = 0; pos < list->entries.size(); ++pos) {
          const auto grade = list->entries[pos];
          std::string upper;
          std::string lower;
          if (internal) {
            const auto dev = internalDeviations(family, row.diameter, row.pitch, grade);
            ASSERT_TRUE(dev) << row.key << " " << grade;
            upper = threeDecimalText(dev->upper);
            lower = threeDecimalText(dev->lower);
          } else {
            const auto es = externalUpper(family, static_cast<int>(pos), row.pitch);
            const auto td2 = externalTolerance(row.diameter, row.pitch, *gradeNumber(grade));
            ASSERT_TRUE(es && td2) << row.key << " " << grade;
            upper = threeDecimalText(*es);
            lower = threeDecimalText(externalLower(*es, *td2));
            EXPECT_EQ(std::lround((mm(upper) - mm(lower)) * 1000), std::lround(*td2 * 1000)) << row.key << " " << grade;
          }
          EXPECT_EQ(upper.size(), 6u) << row.key << " " << grade << " " << upper;
          EXPECT_TRUE(lower == "0" || lower.size() == 6u) << row.key << " " << grade << " " << lower;
          EXPECT_GT(mm(upper), mm(lower)) << row.key << " " << grade;
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 28 * 9 + 27 * 6);
}

}  // namespace
