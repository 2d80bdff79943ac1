// The standard tolerance query on the main window: results, typed forms, messages, notes, the
// staged table fill seen through the query, and a sweep over every letter, grade and size step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "forms/user.h"
#include "main/form1.h"
#include "main/standard/letter_notes.h"
#include "main/standard/standard_limits.h"
#include "scenario/scenario.h"

namespace lh {
namespace {

constexpr std::string_view kOutOfRange = "尺寸超限";
constexpr std::string_view kNoGrade = "等级有误";
constexpr std::string_view kNoTolerance = "无此公差";

class StandardQuery : public ::testing::Test {
 public:
  Form1& form() { return session.program().get<Form1>(); }

  // Types the three inputs as a user would and presses the query button.
  std::pair<std::string, std::string> ask(std::string_view size, std::string_view letter, std::string_view grade) {
    user::type(form().Text1, size);
    user::type(form().Text2, letter);
    user::type(form().Text3, grade);
    return press();
  }
  std::pair<std::string, std::string> press() {
    EXPECT_TRUE(user::click(form().Command1));
    return {form().Text4.text(), form().Text5.text()};
  }

  scenario::Session session;
};

struct Case {
  std::string_view size;
  std::string_view letter;  // typed into Text2
  std::string_view grade;   // typed into Text3
  std::string_view upper;
  std::string_view lower;
};

void expectCases(StandardQuery& q, std::span<const Case> cases) {
  for (const auto& c : cases) {
    const auto [upper, lower] = q.ask(c.size, c.letter, c.grade);
    EXPECT_EQ(upper, c.upper) << "size '" << c.size << "' letter '" << c.letter << "' grade '" << c.grade << "'";
    EXPECT_EQ(lower, c.lower) << "size '" << c.size << "' letter '" << c.letter << "' grade '" << c.grade << "'";
  }
}

TEST_F(StandardQuery, LimitDeviations) {
  const Case cases[] = {
      {"25", "h", "7", "0", "-0.021"},
      {"25", "f", "7", "-0.020", "-0.041"},
      {"25", "k", "6", "+0.015", "+0.002"},
      {"25", "H", "7", "+0.021", "0"},
      {"2", "a", "1", "-0.270", "-0.2708"},
      {"2", "a", "11", "-0.270", "-0.330"},
      {"2", "cd", "7", "-0.034", "-0.044"},
      {"2", "CD", "7", "+0.044", "+0.034"},
      {"8", "f", "7", "-0.013", "-0.028"},
      {"5", "zc", "7", "+0.092", "+0.080"},
      {"8", "ZC", "9", "-0.097", "-0.133"},
      {"5", "N", "7", "-0.004", "-0.016"},
      {"5", "N", "8", "-0.002", "-0.020"},
      {"5", "P", "7", "-0.008", "-0.020"},
      {"5", "R", "7", "-0.011", "-0.023"},
      {"35", "K", "7", "+0.007", "-0.018"},
      {"300", "M", "6", "-0.009", "-0.041"},
      {"50", "M", "7", "0", "-0.025"},
      {"50", "M", "9", "-0.009", "-0.071"},
      {"50", "N", "9", "0", "-0.062"},
      {"600", "N", "9", "-0.044", "-0.219"},
      {"190", "P", "10", "-0.050", "-0.235"},
      {"190", "T", "7", "-0.149", "-0.195"},
      {"20", "Y", "6", "-0.059", "-0.072"},
      {"20", "Y", "7", "-0.055", "-0.076"},
      {"20", "Y", "8", "-0.063", "-0.096"},
      {"90", "ZA", "6", "-0.328", "-0.350"},
      {"2800", "K", "7", "0", "-0.210"},
      {"9500", "K", "7", "0", "-0.600"},
      {"2", "k", "6", "+0.006", "0"},
      {"50", "k", "8", "+0.039", "0"},
      {"50", "k", "3", "+0.004", "0"},
      {"50", "k", "4", "+0.009", "+0.002"},
      {"600", "k", "6", "+0.044", "0"},
      {"9500", "u", "7", "+10.6", "+10"},
      {"9500", "U", "7", "-10", "-10.6"},
      {"9500", "u", "16", "+48", "+10"},
      {"9500", "d", "16", "-0.880", "-38.88"},
      {"460", "a", "16", "-1.65", "-5.65"},
      {"3200", "d", "7", "-0.580", "-0.840"},
      {"4000", "g", "7", "0", "-0.260"},
      {"1e3", "h", "7", "0", "-0.090"},
      {"2 5", "h", "7", "0", "-0.021"},
  };
  expectCases(*this, cases);
}

TEST_F(StandardQuery, SymmetricDeviationsHalveTheToleranceAsWritten) {
  const Case cases[] = {
      {"10", "js", "9", "+0.018", "-0.018"},
      {"2", "js", "9", "+0.0125", "-0.0125"},
      {"2", "js", "10", "+0.02", "-0.02"},
      {"2", "js", "1", "+0.0004", "-0.0004"},
      {"12", "js", "1", "+0.0006", "-0.0006"},
      {"20", "JS", "1", "+0.00075", "-0.00075"},
      {"150", "Js", "8", "+0.0315", "-0.0315"},
      {"2000", "js", "16", "+4.6", "-4.6"},
      {"9500", "JS", "16", "+19", "-19"},
      {"3000", "js", "11", "+0.675", "-0.675"},
      {"5000", "js", "5", kNoTolerance, kNoTolerance},
  };
  expectCases(*this, cases);
}

TEST_F(StandardQuery, SizeLimitsOfTheLetters) {
  const Case cases[] = {
      {"500", "a", "7", "-1.65", "-1.713"},
      {"500.1", "a", "7", kNoTolerance, kNoTolerance},
      {"10", "cd", "7", "-0.056", "-0.071"},
      {"10.1", "cd", "7", kNoTolerance, kNoTolerance},
      {"10.1", "FG", "7", kNoTolerance, kNoTolerance},
      {"10000", "d", "7", "-0.880", "-1.48"},
      {"600", "j", "6", kNoTolerance, kNoTolerance},
      {"600", "ZC", "8", kNoTolerance, kNoTolerance},
      {"24", "t", "7", kNoTolerance, kNoTolerance},
      {"24", "T", "8", kNoTolerance, kNoTolerance},
      {"24.1", "t", "7", "+0.062", "+0.041"},
      {"24.1", "T", "7", "-0.033", "-0.054"},
      {"14", "v", "7", kNoTolerance, kNoTolerance},
      {"14", "V", "6", kNoTolerance, kNoTolerance},
      {"14.1", "v", "7", "+0.057", "+0.039"},
      {"14.1", "V", "7", "-0.032", "-0.050"},
      {"18", "y", "7", kNoTolerance, kNoTolerance},
      {"18", "Y", "16", kNoTolerance, kNoTolerance},
      {"18.1", "y", "7", "+0.084", "+0.063"},
      {"18.1", "Y", "7", "-0.055", "-0.076"},
      {"3150", "d", "5", "-0.520", "-0.616"},
      {"3150.1", "d", "5", kNoTolerance, kNoTolerance},
      {"3150.1", "d", "6", "-0.580", "-0.745"},
      {"3150.1", "h", "1", kNoTolerance, kNoTolerance},
  };
  expectCases(*this, cases);
}

TEST_F(StandardQuery, MessagesAndTheirOrder) {
  const Case cases[] = {
      {"10001", "h", "7", kOutOfRange, kOutOfRange},
      {"0", "h", "7", kOutOfRange, kOutOfRange},
      {"-5", "h", "7", kOutOfRange, kOutOfRange},
      {"", "h", "7", kOutOfRange, kOutOfRange},
      {"abc", "h", "7", kOutOfRange, kOutOfRange},
      {"1E309", "h", "7", kOutOfRange, kOutOfRange},  // beyond double
      {"1E39", "h", "7", kOutOfRange, kOutOfRange},   // beyond single
      {"1E-50", "h", "7", kOutOfRange, kOutOfRange},  // reads as 0
      {"&HFFFF", "h", "7", kOutOfRange, kOutOfRange},  // -1
      {"20000", "t", "", kOutOfRange, kOutOfRange},
      {"20000", "cD", "7", kOutOfRange, kOutOfRange},
      {"100", "h", "", kNoGrade, kNoGrade},
      {"100", "h", "17", kNoGrade, kNoGrade},
      {"100", "h", " 7级", kNoGrade, kNoGrade},
      {"100", "cD", "", kNoGrade, kNoGrade},
      {"5000", "h", "", kNoTolerance, kNoTolerance},
      {"20", "t", "", kNoTolerance, kNoTolerance},
      {"100", "cD", "7", kNoTolerance, kNoTolerance},
      {"100", "", "7", kNoTolerance, kNoTolerance},
      {"100", "j", "8", kNoTolerance, kNoTolerance},
      {"100", "j", "4", kNoTolerance, kNoTolerance},
      {"100", "J", "9", kNoTolerance, kNoTolerance},
      {"100", "K", "5", kNoTolerance, kNoTolerance},
      {"100", "P", "5", kNoTolerance, kNoTolerance},
      {"3200", "h", "5", kNoTolerance, kNoTolerance},
      {"&H2710", "h", "7", "0", "-0.600"},  // 10000
  };
  expectCases(*this, cases);
}

TEST_F(StandardQuery, SizesThatCannotBeTypedAreStillAnswered) {
  // Code may put texts beyond the box's six characters; they must not upset the query.
  for (std::string_view size : {"&HFFFFFFFFFF", "1E400000000000", "99999999999999999999999999", "--5", "+", "."}) {
    form().Text1.setText(size);
    user::type(form().Text2, "h");
    user::type(form().Text3, "7");
    const auto [upper, lower] = press();
    EXPECT_EQ(upper, kOutOfRange) << size;
    EXPECT_EQ(lower, kOutOfRange) << size;
  }
}

TEST_F(StandardQuery, TypedLetterFormsSelectTheirEntry) {
  struct LetterCase {
    std::string_view typed;
    std::string_view shown;
    int position;
  };
  const LetterCase cases[] = {
      {"a", " a", 0},    {" a", " a", 0},   {"A", " A", 28},   {"cd", "cd", 3},   {"Cd", "CD", 31},
      {"CD", "CD", 31},  {"za", "za", 25},  {"Za", "ZA", 53},  {"js", "js", 11},  {"Js", "JS", 39},
      {"z", " z", 24},   {"Z", " Z", 52},   {"k", " k", 13},
      {"cD", "cD", -1},  {"CD ", "CD ", -1}, {"c d", "c d", -1}, {"a ", "a ", -1}, {"jS", "jS", -1},
      {"ｈ", "ｈ", -1},   {"", "", -1},      {"zd", "zd", -1},
  };
  for (const auto& c : cases) {
    ask("25", c.typed, "7");
    EXPECT_EQ(form().Text2.text(), c.shown) << "'" << c.typed << "'";
    EXPECT_EQ(form().Text2.listIndex(), c.position) << "'" << c.typed << "'";
  }
}

TEST_F(StandardQuery, TypedGradeFormsSelectTheirEntry) {
  struct GradeCase {
    std::string_view typed;
    std::string_view shown;
    int position;
  };
  const GradeCase cases[] = {
      {"7", " 7级", 6},   {"07", " 7级", 6},  {"7级", " 7级", 6}, {"1", " 1级", 0},  {"01", " 1级", 0},
      {"9级", " 9级", 8}, {"10", "10级", 9},  {"10级", "10级", 9}, {"16", "16级", 15},
      {" 7级", " 7级", -1}, {" 7", " 7", -1}, {"7 级", "7 级", -1}, {"17", "17", -1}, {"0", "0", -1},
      {"010", "010", -1}, {"", "", -1},       {"7级 ", "7级 ", -1},
  };
  for (const auto& c : cases) {
    const auto [upper, lower] = ask("25", "h", c.typed);
    EXPECT_EQ(form().Text3.text(), c.shown) << "'" << c.typed << "'";
    EXPECT_EQ(form().Text3.listIndex(), c.position) << "'" << c.typed << "'";
    if (c.position < 0) {
      EXPECT_EQ(upper, kNoGrade) << "'" << c.typed << "'";
    }
  }
}

TEST_F(StandardQuery, ChosenEntriesAnswerAndEnterRunsTheQuery) {
  user::type(form().Text1, "25");
  ASSERT_TRUE(user::pick(form().Text2, 7));  // " f"
  ASSERT_TRUE(user::pick(form().Text3, 6));  // " 7级"
  ASSERT_TRUE(user::key(form(), user::Key::Enter));
  EXPECT_EQ(form().Text4.text(), "-0.020");
  EXPECT_EQ(form().Text5.text(), "-0.041");
}

TEST_F(StandardQuery, SelectionsRunTheClickHandlers) {
  // Recognised typed forms are selected through the list, so Text2_Click and Text3_Click run
  // and empty Text6 as a new choice does.
  user::type(form().Text1, "25");
  user::type(form().Text2, "h");
  user::type(form().Text3, "7");
  form().Text6.setText("x");
  press();
  EXPECT_EQ(form().Text6.text(), "");
}

TEST_F(StandardQuery, LetterNotes) {
  const std::string remarks = form().Text8.text();
  ASSERT_FALSE(remarks.empty());

  ask("", "za", "7");  // no note: the remarks stay
  EXPECT_EQ(form().Text8.text(), remarks);
  ask("25", "cD", "7");  // not recognised: nothing written
  EXPECT_EQ(form().Text8.text(), remarks);

  ask("", "cd", "7");  // written whatever the outcome
  EXPECT_EQ(form().Text8.text(),
            "  此公差配合界于c和d之间,用法请参考c和d。\r\n  各级cd、ef、fg主要用于精密机械和钟表制造业。");
  ask("25", "ZC", "7");  // keeps the note of the letter before
  EXPECT_EQ(form().Text8.text(), *letterNote("cd"));
  ask("25", "N", "7");
  EXPECT_EQ(form().Text8.text(), *letterNote(" N"));
  ask("25", "n", "7");
  EXPECT_EQ(form().Text8.text(), std::string(*letterNote(" N")) + "\r\n  注意:H6/n5为过盈配合。");
}

TEST(LetterNoteTable, ShapeAndSharedTexts) {
  const auto notes = letterNotes();
  ASSERT_EQ(notes.size(), 50u);
  // Keyed by list entries, in list order, without za..zc and ZA..ZC.
  int last = -1;
  for (const auto& note : notes) {
    int pos = -1;
    for (int i = 0; i < 56; ++i) {
      if (kDeviationLetters[i] == note.entry) pos = i;
    }
    EXPECT_GT(pos, last) << "'" << note.entry << "'";
    last = pos;
    EXPECT_TRUE(note.text.starts_with("  ")) << "'" << note.entry << "'";
  }
  for (std::string_view none : {"za", "zb", "zc", "ZA", "ZB", "ZC", "a", "cD", ""}) {
    EXPECT_FALSE(letterNote(none).has_value()) << "'" << none << "'";
  }
  // Two-line notes: exactly these seven, with one CR LF each.
  for (const auto& note : notes) {
    const auto crlf = note.text.find("\r\n");
    const bool twoLines = note.entry == "cd" || note.entry == "ef" || note.entry == "fg" || note.entry == " n" ||
                          note.entry == "CD" || note.entry == "EF" || note.entry == "FG";
    EXPECT_EQ(crlf != std::string_view::npos, twoLines) << "'" << note.entry << "'";
    if (twoLines) {
      EXPECT_EQ(note.text.find("\r\n", crlf + 2), std::string_view::npos);
    }
    EXPECT_EQ(note.text.find('\n'), crlf == std::string_view::npos ? std::string_view::npos : crlf + 1);
  }
  EXPECT_EQ(*letterNote(" a"), *letterNote(" b"));
  EXPECT_EQ(*letterNote(" A"), *letterNote(" B"));
  EXPECT_NE(*letterNote(" a"), *letterNote(" A"));
  EXPECT_EQ(*letterNote(" d"), *letterNote(" D"));
  EXPECT_NE(letterNote(" D")->find("与轴的配合"), std::string_view::npos);
  EXPECT_EQ(*letterNote(" e"), *letterNote(" E"));
  EXPECT_NE(letterNote(" E")->find("高等级e轴"), std::string_view::npos);
  EXPECT_NE(*letterNote(" c"), *letterNote(" C"));
  for (std::string_view l : {" t", " u", " v", " x", " y", " z", " T", " U", " V", " X", " Y", " Z"}) {
    EXPECT_EQ(*letterNote(l), "  此公差配合属于过盈配合,一般不推荐使用。") << "'" << l << "'";
  }
  EXPECT_GT(letterNote(" p")->size(), letterNote(" P")->size());
  EXPECT_GT(letterNote(" r")->size(), letterNote(" R")->size());
  EXPECT_GT(letterNote(" s")->size(), letterNote(" S")->size());
}

// --- the staged fill, seen through the query ------------------------------------------------

TEST(StandardQueryStages, EverySessionStartsWithTheLaterStagesEmpty) {
  for (int run = 0; run < 2; ++run) {
    scenario::Session s;
    auto& f = s.program().get<Form1>();
    EXPECT_TRUE(f.limitTables.stageFilled(1));
    EXPECT_FALSE(f.limitTables.stageFilled(2));
    EXPECT_FALSE(f.limitTables.stageFilled(3));
    EXPECT_EQ(f.limitTables.deviation(1, 15), -520);
    EXPECT_EQ(f.limitTables.deviation(1, 16), 0);
    EXPECT_EQ(f.limitTables.tolerance(16, 51), 38000);
    EXPECT_TRUE(s.scheduler().isArmed(f.Timer1));
    EXPECT_FALSE(s.scheduler().isArmed(f.Timer2));

    ASSERT_TRUE(s.scheduler().tickOnce());  // Timer1: steps 16-41, then arms Timer2
    EXPECT_TRUE(f.limitTables.stageFilled(2));
    EXPECT_FALSE(f.limitTables.stageFilled(3));
    EXPECT_FALSE(s.scheduler().isArmed(f.Timer1));
    EXPECT_TRUE(s.scheduler().isArmed(f.Timer2));

    ASSERT_TRUE(s.scheduler().tickOnce());  // Timer2: steps 42-51
    EXPECT_TRUE(f.limitTables.stageFilled(3));
    EXPECT_FALSE(s.scheduler().anyArmed());
    EXPECT_EQ(f.limitTables.deviation(23, 51), 10000);
  }
}

std::pair<std::string, std::string> askIn(scenario::Session& s, std::string_view size, int letter, int grade) {
  auto& f = s.program().get<Form1>();
  user::type(f.Text1, size);
  user::pick(f.Text2, letter);
  user::pick(f.Text3, grade);
  user::click(f.Command1);
  return {f.Text4.text(), f.Text5.text()};
}

TEST(StandardQueryStages, QueryBeforeAnyTickAnswersAsAfterBothTicks) {
  scenario::Session settled;
  ASSERT_TRUE(settled.scheduler().tickUntilIdle());
  for (std::string_view size : {"200", "5000"}) {
    for (int letter = 0; letter < 56; ++letter) {
      scenario::Session early;
      auto& f = early.program().get<Form1>();
      const auto before = askIn(early, size, letter, 6);
      EXPECT_EQ(before, askIn(settled, size, letter, 6)) << size << " '" << kDeviationLetters[letter] << "'";
      // The query ran the pending stages and disarmed their timers; no tick follows.
      EXPECT_TRUE(f.limitTables.stageFilled(3));
      EXPECT_FALSE(early.scheduler().anyArmed());
      EXPECT_FALSE(early.scheduler().tickOnce());
      EXPECT_EQ(askIn(early, size, letter, 6), before);
    }
  }
  scenario::Session early;
  EXPECT_EQ(askIn(early, "200", 0, 10), std::make_pair(std::string("-0.660"), std::string("-0.950")));
  EXPECT_EQ(askIn(early, "5000", 20, 6), std::make_pair(std::string("+5.32"), std::string("+5")));
}

TEST(StandardQueryStages, QueryBetweenTheTicksRunsTheLastStage) {
  scenario::Session s;
  auto& f = s.program().get<Form1>();
  ASSERT_TRUE(s.scheduler().tickOnce());
  ASSERT_TRUE(s.scheduler().isArmed(f.Timer2));
  EXPECT_EQ(askIn(s, "5000", 48, 6), std::make_pair(std::string("-5"), std::string("-5.32")));  // " U", grade 7
  EXPECT_FALSE(s.scheduler().isArmed(f.Timer2));
  EXPECT_FALSE(s.scheduler().tickOnce());
}

// --- the sweep -------------------------------------------------------------------------------

bool isDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// '0', '+0.ddd', '+0.dddd', '-0.ddd', '-0.dddd', '+n', '+n.n', '-n', '-n.n' (n without leading
// zero, no trailing zero after the point).
bool isDeviationText(std::string_view s) {
  if (s == "0") return true;
  if (s.size() < 2 || (s[0] != '+' && s[0] != '-')) return false;
  const std::string_view body = s.substr(1);
  if (body.starts_with("0.")) {
    const auto decimals = body.substr(2);
    return (decimals.size() == 3 || decimals.size() == 4) && isDigits(decimals) && decimals != "000" &&
           decimals != "0000" && (decimals.size() == 3 || decimals.back() != '0');
  }
  const auto point = body.find('.');
  const auto whole = body.substr(0, point);
  if (!isDigits(whole) || whole[0] == '0') return false;
  if (point == std::string_view::npos) return true;
  const auto decimals = body.substr(point + 1);
  return isDigits(decimals) && decimals.back() != '0' && decimals.size() <= 4;
}

// The half tolerance of js and JS: a plain decimal without binary noise.
bool isHalfToleranceText(std::string_view s) {
  if (s.empty()) return false;
  const auto point = s.find('.');
  const auto whole = s.substr(0, point);
  if (!isDigits(whole) || (whole.size() > 1 && whole[0] == '0')) return false;
  if (point == std::string_view::npos) return true;
  const auto decimals = s.substr(point + 1);
  return isDigits(decimals) && decimals.back() != '0' && decimals.size() <= 5;
}

double textValue(std::string_view s) {
  const std::string_view digits = s[0] == '+' || s[0] == '-' ? s.substr(1) : s;
  const double v = parsePlainDecimal(digits).value_or(std::nan(""));
  return s[0] == '-' ? -v : v;
}

TEST(StandardQuerySweep, EveryLetterGradeAndSizeStepGivesAWellFormedAnswer) {
  scenario::Session s;
  auto& f = s.program().get<Form1>();
  std::vector<std::string> sizes;
  for (double bound : sizeStepBounds().subspan(1)) sizes.push_back(numberText(bound));
  sizes.push_back("0");
  sizes.push_back("10001");
  sizes.push_back("1.5");
  sizes.push_back("3150.1");

  int answers = 0;
  int messages = 0;
  for (int letter = 0; letter < 56; ++letter) {
    const bool symmetric = letter == 11 || letter == 39;
    for (int grade = 0; grade <= 16; ++grade) {  // 16: no grade chosen
      for (const auto& size : sizes) {
        user::type(f.Text1, size);
        user::pick(f.Text2, letter);
        if (grade < 16) {
          user::pick(f.Text3, grade);
        } else {
          user::type(f.Text3, "x");
        }
        user::click(f.Command1);
        const std::string& upper = f.Text4.text();
        const std::string& lower = f.Text5.text();
        const std::string where = size + " '" + std::string(kDeviationLetters[letter]) + "' grade " +
                                  std::to_string(grade + 1);
        if (upper == kOutOfRange || upper == kNoGrade || upper == kNoTolerance) {
          EXPECT_EQ(lower, upper) << where;
          ++messages;
          continue;
        }
        ++answers;
        ASSERT_LT(grade, 16) << where;
        const float it = f.limitTables.tolerance(grade + 1, sizeStepOf(toSingle(leadingNumber(size))));
        if (symmetric) {
          ASSERT_TRUE(upper.size() > 1 && upper[0] == '+' && isHalfToleranceText(upper.substr(1))) << where << ": " << upper;
          EXPECT_EQ(lower, "-" + upper.substr(1)) << where;
          EXPECT_NEAR(textValue(upper) * 2000, *parsePlainDecimal(numberText(it)), 1e-9) << where;
          continue;
        }
        ASSERT_TRUE(isDeviationText(upper)) << where << ": '" << upper << "'";
        ASSERT_TRUE(isDeviationText(lower)) << where << ": '" << lower << "'";
        // The zone is exactly one standard tolerance wide.
        EXPECT_NEAR((textValue(upper) - textValue(lower)) * 1000, it, 1e-6) << where << ": " << upper << " " << lower;
      }
    }
  }
  EXPECT_GT(answers, 20000);
  EXPECT_GT(messages, 10000);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// The query's arithmetic alone, one line per case: size, letter position, grade → texts.
TEST(StandardLimits, OneLinePerCase) {
  LimitTables tables;
  tables.fillTolerances();
  for (int stage = 1; stage <= LimitTables::kStages; ++stage) tables.fillDeviationStage(stage);
  struct LimitCase {
    std::optional<float> size;
    int letter;  // position in the letter list
    int grade;
    LimitTexts expected;
  };
  const int h = 10, g = 9, js = letter::js, H = 38, t = letter::t;
  const LimitCase cases[] = {
      {25.0f, h, 7, {"0", "-0.021"}},
      {25.0f, H, 7, {"+0.021", "0"}},
      {25.0f, g, 6, {"-0.007", "-0.020"}},
      {25.0f, js, 7, {"+0.0105", "-0.0105"}},
      {0.5f, js, 1, {"+0.0004", "-0.0004"}},
      {std::nullopt, h, 7, {"尺寸超限", "尺寸超限"}},
      {0.0f, h, 7, {"尺寸超限", "尺寸超限"}},
      {10001.0f, h, 7, {"尺寸超限", "尺寸超限"}},
      {25.0f, h, 0, {"等级有误", "等级有误"}},
      {25.0f, -1, 7, {"无此公差", "无此公差"}},
      {10.0f, t, 7, {"无此公差", "无此公差"}},
      {5000.0f, h, 5, {"无此公差", "无此公差"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(standardLimits(tables, c.size, c.letter, c.grade), c.expected)
        << c.size.value_or(-1) << " letter " << c.letter << " grade " << c.grade;
  }
}

}  // namespace
}  // namespace lh
