// The pins window's lookups: type texts, shear loads, length rows and large-end diameters,
// including the texts a user may type into the boxes the lookups read.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pins/continuation_data.h"
#include "pins/pin_choice_data.h"
#include "pins/pin_lookup.h"

namespace {

using namespace lh::pins;

const std::string kLongDigits(400, '9');
const std::string kLongText(2000, 'x');

TEST(PinLookup, TypeTextsCompareWhole) {
  struct Case {
    std::string_view text;
    bool found;
  };
  const Case cases[] = {
      {"      圆柱销", true}, {"内螺纹圆柱销", true}, {"(平行槽)槽销", true}, {"(锥  槽)槽销", true},
      {"        销轴", true}, {"      开口销", true}, {"圆柱销", false},       {"       圆柱销", false},
      {"      圆柱销 ", false}, {"(锥 槽)槽销", false}, {"（锥  槽）槽销", false}, {"销的类别", false},
      {"", false},              {"        ", false},
  };
  for (const auto& c : cases) {
    const auto* s = findPinType(c.text);
    EXPECT_EQ(s != nullptr, c.found) << "'" << c.text << "'";
    if (s != nullptr) {
      EXPECT_EQ(s->type, c.text);
    }
  }
}

TEST(PinLookup, ShearLoad) {
  struct Case {
    std::string_view type, diameter;
    std::optional<std::string> text1;  // nullopt: the box keeps its text
  };
  const Case cases[] = {
      // d² × 246.46799256632 / 4, cut after the second decimal, never rounded.
      {kCylindricalPin, "3", "554.55 N"},
      {kCylindricalPin, "4", "985.87 N"},
      {kCylindricalPin, "12", "8872.84 N"},           // 8872.847...: cut, not 8872.85
      {kTaperPin, "3", "554.55 N"},
      {kClevisPin, "60", "221821.19 N"},
      {kInternalThreadCylindricalPin, "50", "154042.49 N"},
      {kClevisPin, "2.5", "385.10 N"},               // the cut counts characters: the 0 stays
      {kThreadedEndTaperPin, "0.1", "0.6 N"},         // below 1: the zero, the point, one decimal
      {kTaperPin, "400", "9858719.70 N"},
      {kTaperPin, "500", "15404249.53 N"},
      {kTaperPin, "0", "0 N"},
      {kTaperPin, "-3", "554.55 N"},
      {kParallelGroovedPin, "10", "6161.69 N"},
      {"销的类别", "10", "6161.69 N"},               // any text that is no spring or split pin
      // Spring pins: the table, not the formula.
      {kSpringPin, "3", "6320 N"},
      {kSpringPin, "50", "1685000 N"},
      {kSpringPin, "3.0", std::nullopt},
      {kSpringPin, "22", std::nullopt},
      {kSpringPin, "", std::nullopt},
      // Split pins show no load.
      {kSplitPin, "0.6", ""},
      {kSplitPin, "abc", ""},
      // A diameter that is not a number as a whole empties the box.
      {kCylindricalPin, "", ""},
      {kCylindricalPin, " 3", ""},
      {kCylindricalPin, "3 ", ""},
      {kCylindricalPin, "abc", ""},
      {kCylindricalPin, "-", ""},
      {kCylindricalPin, ".", ""},
      {kCylindricalPin, "1E309", ""},
      {kCylindricalPin, "1E200", ""},                 // finite diameter, load beyond range
      {kCylindricalPin, "&HFFFFFFFFF", ""},
      {kCylindricalPin, "&H10", ""},
      {kCylindricalPin, "inf", ""},
      {kCylindricalPin, "nan", ""},
      {kCylindricalPin, "３", ""},                   // full-width digit
      {kCylindricalPin, kLongDigits, ""},
      {kCylindricalPin, kLongText, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shearLoadText(c.type, c.diameter), c.text1) << "'" << c.type << "' '" << c.diameter.substr(0, 20) << "'";
  }
}

TEST(PinLookup, LengthRowsMatchBothTextsWhole) {
  struct Case {
    std::span<const PinLengthRow> chain;
    std::string_view type, diameter;
    bool found;
  };
  const Case cases[] = {
      {diameterChoiceRows(), kSplitPin, "1", true},
      {diameterChoiceRows(), kSplitPin, "1.0", false},
      {diameterChoiceRows(), kSplitPin, " 1", false},
      {diameterChoiceRows(), kSplitPin, "1 ", false},
      {diameterChoiceRows(), "开口销", "1", false},
      {diameterChoiceRows(), kCylindricalPin, "03", false},
      {diameterChoiceRows(), kSpringPin, "3", false},       // served by the first tick
      {firstTickRows(), kSpringPin, "3", true},
      {firstTickRows(), "弹性圆柱销", "3", false},
      {firstTickRows(), kClevisPin, "7", false},
      {firstTickRows(), kTaperPin, "3", false},             // served by the second tick
      {secondTickRows(), kTaperPin, "3", true},
      {secondTickRows(), kThreadedEndTaperPin, "3", false},
      {secondTickRows(), kInternalThreadCylindricalPin, "6", false},
      {secondTickRows(), kTaperPin, "", false},
  };
  for (const auto& c : cases) {
    const auto* r = findLengthRow(c.chain, c.type, c.diameter);
    EXPECT_EQ(r != nullptr, c.found) << "'" << c.type << "' '" << c.diameter << "'";
    if (r != nullptr) {
      EXPECT_EQ(r->type, c.type);
      EXPECT_EQ(r->diameter, c.diameter);
    }
  }
}

TEST(PinLookup, LargeEndDiameter) {
  struct Case {
    std::string_view type, diameter, length;
    std::optional<std::string> text2;  // nullopt: the box keeps its text
  };
  const Case cases[] = {
      {kTaperPin, "10", "60", "11.2"},
      {kTaperPin, "10", "26", "10.52"},
      {kTaperPin, "3", "12", "3.24"},
      {kTaperPin, "3", "28", "3.56"},
      {kTaperPin, "50", "200", "54"},
      {kInternalThreadTaperPin, "6", "16", "6.32"},
      {kInternalThreadTaperPin, "10", "40", "10.8"},
      {kSplitTaperPin, "3", "30/l=10", "3.6"},
      {kSplitTaperPin, "6", "50 /l=15", "7"},
      {kThreadedEndTaperPin, "5", "40 (M5)", "5.44"},
      {kThreadedEndTaperPin, "50", "400 (M36)", "56.2"},
      {kThreadedEndTaperPin, "16", "100 (M16)", "17.12"},
      {kThreadedEndTaperPin, "20", "120 (M16)", "21.52"},
      {kThreadedEndTaperPin, "30", "160 (M24)", "32"},
      {kThreadedEndTaperPin, "3", "40 (M5)", "3.8"},        // no deduction row: x = 0
      {kThreadedEndTaperPin, " 5", "40 (M5)", "5.8"},       // the deduction key compares whole
      {kTaperGroovedPin, "10", "20", "10.4"},
      {kTaperPin, "10", "&H10", "10.32"},
      {kTaperPin, "1 0", "6 0", "11.2"},                    // blanks are ignored in the numbers
      // A text that begins with no number leaves the box empty, for every taper type.
      {kTaperPin, "", "", ""},
      {kInternalThreadTaperPin, "", "", ""},
      {kSplitTaperPin, "", "", ""},
      {kThreadedEndTaperPin, "", "", ""},
      {kTaperGroovedPin, "", "", ""},
      {kTaperPin, "10", "", ""},
      {kThreadedEndTaperPin, "", "40 (M5)", ""},
      {kTaperPin, "10", "   ", ""},
      {kTaperPin, "10", "abc", ""},
      {kTaperPin, "10", "-", ""},
      {kTaperPin, "10", "1E309", ""},
      {kTaperPin, "1E309", "20", ""},
      {kTaperPin, "10", "&HFFFFFFFFF", ""},
      {kTaperPin, "10", "６０", ""},
      {kTaperPin, "abc", "60", ""},
      {kTaperPin, "10", kLongDigits, ""},
      {kTaperPin, kLongText, "60", ""},
      // Other types write nothing.
      {kCylindricalPin, "10", "60", std::nullopt},
      {kSpringPin, "3", "10", std::nullopt},
      {kClevisPin, "3", "6 /l=4", std::nullopt},
      {kSplitPin, "1", "8", std::nullopt},
      {kParallelGroovedPin, "10", "20", std::nullopt},
      {"螺尾锥销", "5", "40 (M5)", std::nullopt},
      {"销的类别", "", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(largeEndDiameter(c.type, c.diameter, c.length), c.text2)
        << "'" << c.type << "' '" << c.diameter.substr(0, 20) << "' '" << c.length.substr(0, 20) << "'";
  }
}

TEST(PinLookup, NumberReadings) {
  struct Case {
    std::string_view text;
    std::optional<double> whole, starting;
  };
  const Case cases[] = {
      {"3", 3, 3},
      {"0.6", 0.6, 0.6},
      {"-3", -3, -3},
      {"+3", 3, 3},
      {"1e3", 1000, 1000},
      {"5.", 5, 5},
      {".5", 0.5, 0.5},
      {"-.5", -0.5, -0.5},
      {"0", 0, 0},
      {"40 (M5)", std::nullopt, 40},
      {"50 /l=15", std::nullopt, 50},
      {"1 2", std::nullopt, 12},
      {" 3", std::nullopt, 3},
      {"&H10", std::nullopt, 16},
      {"&O17", std::nullopt, 15},
      {"&H", std::nullopt, std::nullopt},
      {"&HG", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"+.", std::nullopt, std::nullopt},
      {"e5", std::nullopt, std::nullopt},
      {"1e", std::nullopt, 1},
      {"abc", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"1E309", std::nullopt, std::nullopt},
      {"&HFFFFFFFFF", std::nullopt, std::nullopt},
      {"３", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wholeNumber(c.text), c.whole) << "'" << c.text << "'";
    EXPECT_EQ(startingNumber(c.text), c.starting) << "'" << c.text << "'";
  }
}

}  // namespace
