// The cone window driven as a user drives it: every grade and range of both states through the
// size box, the grade list and Enter, and bad texts typed into both boxes.
#include <gtest/gtest.h>

#include <string>

#include "common/numbers.h"
#include "cones/cone_data.h"
#include "cones/form8.h"
#include "forms/user.h"
#include "scenario/scenario.h"
#include "shell/window_id.h"

namespace lh {
namespace {

class ConeWindow : public ::testing::Test {
 protected:
  Form8& open() {
    user::menu(controlOf(mainWindow(session.program()), "锥角参数"));
    return session.program().get<Form8>();
  }
  // Types the size, presses Enter and returns the result box's text.
  static std::string query(Form8& f, const std::string& size) {
    EXPECT_TRUE(user::type(f.Text1, size));
    EXPECT_TRUE(user::key(f, user::Key::Enter));
    return f.Text3.text();
  }
  scenario::Session session;
};

// Each range at its upper bound and just above its lower bound, for every grade picked from the
// list: Enter answers that cell of the table.
TEST_F(ConeWindow, SweepEveryGradeAndRangeOfBothStates) {
  Form8& f = open();
  for (int g = 0; g < cones::kFittedGrades; ++g) {
    ASSERT_TRUE(user::pick(f.Combo1, g));
    const auto& row = cones::kFittedConeTable[static_cast<std::size_t>(g)];
    ASSERT_EQ(f.Combo1.text(), row.grade);
    for (int k = 1; k <= cones::kFittedRanges; ++k) {
      const std::string cell(row.cells[static_cast<std::size_t>(k - 1)]);
      const std::string top = numberText(cones::kFittedConeBounds[static_cast<std::size_t>(k)]);
      const std::string low = numberText(cones::kFittedConeBounds[static_cast<std::size_t>(k - 1)] + 0.1);
      EXPECT_EQ(query(f, top), cell) << row.grade << " " << top;
      EXPECT_EQ(query(f, low), cell) << row.grade << " " << low;
      EXPECT_EQ(f.Text1.text(), low);
    }
  }
  ASSERT_TRUE(user::click(f.Check1));
  for (int g = 0; g < cones::kFreeGrades; ++g) {
    ASSERT_TRUE(user::pick(f.Combo1, g));
    const auto& row = cones::kFreeConeTable[static_cast<std::size_t>(g)];
    ASSERT_EQ(f.Combo1.text(), row.grade);
    for (int k = 1; k <= cones::kFreeRanges; ++k) {
      const std::string cell(row.cells[static_cast<std::size_t>(k - 1)]);
      const std::string top = numberText(cones::kFreeConeBounds[static_cast<std::size_t>(k)]);
      const std::string low = numberText(cones::kFreeConeBounds[static_cast<std::size_t>(k - 1)] + 0.1);
      EXPECT_EQ(query(f, top), cell) << row.grade << " " << top;
      EXPECT_EQ(query(f, low), cell) << row.grade << " " << low;
    }
  }
}

// Bad size texts as typed (the box keeps five characters): every one ends in a message of the
// window's own, in both states, with a grade from the list.
TEST_F(ConeWindow, BadSizeTexts) {
  struct Case {
    const char* typed;
    const char* fitted;
    const char* free;
  };
  const std::string longText(300, '9');
  const Case cases[] = {
      {"", "未填尺寸", "未填尺寸"},
      {" ", "未填尺寸", "未填尺寸"},
      {"    ", "未填尺寸", "未填尺寸"},
      {"     ", "尺寸超限", "尺寸超限"},
      {"abc", "尺寸超限", "尺寸超限"},
      {"-", "尺寸超限", "尺寸超限"},
      {"-20", "尺寸超限", "尺寸超限"},
      {"1E309", "尺寸超限", "尺寸超限"},
      {"1E999", "尺寸超限", "尺寸超限"},
      {"1D999", "尺寸超限", "尺寸超限"},
      {"-1E99", "尺寸超限", "尺寸超限"},
      {"&HFFFFFFFFF", "尺寸超限", "尺寸超限"},  // kept as "&HFFF", 4095
      {"２０", "尺寸超限", "尺寸超限"},
      {longText.c_str(), "尺寸超限", "尺寸超限"},  // kept as 99999
      {"1e3", "尺寸超限", "±15’"},
      {"&H1F4", "±40”", "±20’"},  // 500
  };
  Form8& f = open();
  for (bool free : {false, true}) {
    if (free) {
      ASSERT_TRUE(user::click(f.Check1));
    }
    ASSERT_TRUE(user::pick(f.Combo1, free ? 2 : 5));  // " 3级" / " 6级"
    for (const auto& c : cases) {
      EXPECT_EQ(query(f, c.typed), free ? c.free : c.fitted) << (free ? "free" : "fitted") << " '" << c.typed << "'";
    }
  }
  EXPECT_TRUE(f.visible());
}

// Bad grade texts with a size inside both tables: always "输入有误"; the typed text stays.
TEST_F(ConeWindow, BadGradeTexts) {
  const std::string longText(300, 'x');
  const char* grades[] = {"",    " ",    "6",      "6级",    "06级", " 6级 ", "１级", " １级",
                          "-",   "1E309", "&HFFFFFFFFF", " 11级", "级", longText.c_str(), "\xE3\x80\x80" "1级"};
  Form8& f = open();
  for (bool free : {false, true}) {
    if (free) {
      ASSERT_TRUE(user::click(f.Check1));
    }
    for (const char* grade : grades) {
      ASSERT_TRUE(user::type(f.Combo1, grade));
      EXPECT_EQ(query(f, "20"), "输入有误") << (free ? "free" : "fitted") << " '" << grade << "'";
      EXPECT_EQ(f.Combo1.text(), grade);
    }
  }
}

}  // namespace
}  // namespace lh
