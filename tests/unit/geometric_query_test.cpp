// The geometric tolerance query, driven as a user would: option, grade or class, size, then
// the query button or Enter.
#include <gtest/gtest.h>

#include <string>

#include "forms/user.h"
#include "main/geometric/geometric_notes.h"
#include "main/form1.h"
#include "scenario/scenario.h"

namespace lh {
namespace {

class GeometricQuery : public ::testing::Test {
 protected:
  GeometricQuery() : f(session.program().get<Form1>()) { EXPECT_TRUE(user::click(f.Check2)); }

  scenario::Session session;
  Form1& f;
};

struct Case {
  int option;         // 0: none selected
  const char* grade;  // "#N" chooses list position N; anything else is typed into Text3
  const char* size;   // typed into Text1
  const char* result;
  const char* gradeAfter;  // Text3's text afterwards; nullptr: unchanged
};

// clang-format off
const Case kCases[] = {
    // Values from the tables, chosen from the list.
    {1, "#6", "50", "12", nullptr},
    {1, "#6", "63", "12", nullptr},
    {1, "#6", "63.5", "15", nullptr},
    {1, "#6", "10000", "150", nullptr},
    {1, "#6", "1e3", "50", nullptr},
    {1, "#3", "1200", "15.0", nullptr},
    {1, "#3", "2000", "20.0", nullptr},
    {2, "#0", "2", "0.20", nullptr},
    {2, "#11", "500", "155", nullptr},
    {3, "#8", "1", "15", nullptr},
    {4, "#8", "1", "15", nullptr},
    {4, "#8", "1.5", "20", nullptr},
    {4, "#11", "10000", "4000", nullptr},
    {5, "#0", "10", "0.4", nullptr},
    {5, "#11", "6301", "4000", nullptr},
    {1, "#15", "5000", "1600", nullptr},
    {1, "#13", "10000", "600", nullptr},
    {3, "#13", "3000", "500", nullptr},
    {3, "#14", "300", "600", nullptr},
    {5, "#14", "250", "600", nullptr},
    // Sizes in no step.
    {1, "#6", "10001", "尺寸超限", nullptr},
    {1, "#6", "0", "尺寸超限", nullptr},
    {1, "#6", "-5", "尺寸超限", nullptr},
    {1, "#6", "", "尺寸超限", nullptr},
    {1, "#6", "abc", "尺寸超限", nullptr},
    {1, "#6", "&HFFFF", "尺寸超限", nullptr},
    {1, "#6", "1E39", "尺寸超限", nullptr},
    {1, "#6", "1E309", "尺寸超限", nullptr},
    {2, "#11", "501", "尺寸超限", nullptr},
    {2, "#0", "500.5", "尺寸超限", nullptr},
    {3, "#13", "3001", "尺寸超限", nullptr},
    {3, "#15", "3500", "尺寸超限", nullptr},
    {5, "#13", "3001", "尺寸超限", nullptr},
    {1, "#14", "10001", "尺寸超限", nullptr},
    // No table for the combination.
    {4, "#13", "50", "输入有误", nullptr},
    {4, "#15", "0", "输入有误", nullptr},
    {2, "#14", "50", "输入有误", nullptr},
    {2, "#13", "abc", "输入有误", nullptr},
    // Typed short forms become their entries.
    {2, "1", "2", "0.20", " 1级"},
    {1, "7", "50", "12", " 7级"},
    {1, "07", "50", "12", " 7级"},
    {1, " 7", "50", "12", " 7级"},
    {1, "10", "50", "50", "10级"},
    {1, " 10", "50", "50", "10级"},
    {3, "12", "1", "60", "12级"},
    {1, "h", "10", "20", " H级"},
    {1, "H", "10", "20", " H级"},
    {5, "k", "250", "600", " K级"},
    {3, "l", "100", "600", " L级"},
    {4, "L", "100", "输入有误", " L级"},
    // Texts that are no form select nothing.
    {1, "010", "50", "输入有误", "010"},
    {1, " 7级", "50", "输入有误", " 7级"},
    {1, "7级", "50", "输入有误", "7级"},
    {1, "H级", "50", "输入有误", "H级"},
    {1, " h", "50", "输入有误", " h"},
    {1, "13", "50", "输入有误", "13"},
    {1, "0", "50", "输入有误", "0"},
    {1, " ", "50", "输入有误", " "},
    {1, "     ", "50", "输入有误", "     "},
    // No grade: outweighs everything.
    {1, "#12", "50", "等级无效", "----"},
    {1, "----", "50", "等级无效", "----"},
    {0, "#12", "50", "等级无效", "----"},
    {1, "", "50", "等级无效", ""},
    {1, "  ", "50", "等级无效", "  "},
    {1, "   ", "0", "等级无效", "   "},
    {0, "    ", "abc", "等级无效", "    "},
    {4, "", "50", "等级无效", ""},
    // No option: every other case.
    {0, "#4", "50", "未选类别", nullptr},
    {0, "#4", "0", "未选类别", nullptr},
    {0, "#13", "50", "未选类别", nullptr},
    {0, " ", "50", "未选类别", " "},
    {0, "     ", "50", "未选类别", "     "},
    {0, "7", "50", "未选类别", " 7级"},
    {0, "xyz", "50", "未选类别", "xyz"},
};
// clang-format on

TEST_F(GeometricQuery, AnswersByCase) {
  for (const auto& c : kCases) {
    scenario::Session s;
    auto& w = s.program().get<Form1>();
    ASSERT_TRUE(user::click(w.Check2));
    Control* ops[] = {nullptr, &w.Op1, &w.Op2, &w.Op3, &w.Op4, &w.Op5};
    if (c.option != 0) {
      ASSERT_TRUE(user::click(*ops[c.option]));
    }
    const std::string grade = c.grade;
    if (grade.size() > 1 && grade[0] == '#') {
      ASSERT_TRUE(user::pick(w.Text3, std::stoi(grade.substr(1))));
    } else {
      ASSERT_TRUE(user::type(w.Text3, grade));
    }
    const std::string before = w.Text3.text();
    ASSERT_TRUE(user::type(w.Text1, c.size) || std::string(c.size).empty());
    ASSERT_TRUE(user::click(w.Command3));
    const std::string label = "option " + std::to_string(c.option) + ", grade \"" + grade + "\", size \"" + c.size + "\"";
    EXPECT_EQ(w.Text6.text(), c.result) << label;
    EXPECT_EQ(w.Text3.text(), c.gradeAfter != nullptr ? std::string(c.gradeAfter) : before) << label;
  }
}

// Enter runs the same query while Command3 is the default button.
TEST_F(GeometricQuery, EnterRunsTheQuery) {
  ASSERT_TRUE(user::click(f.Op1));
  ASSERT_TRUE(user::type(f.Text1, "63.5"));
  ASSERT_TRUE(user::key(f, user::Key::Enter));
  EXPECT_EQ(f.Text6.text(), "15");
}

// The size is read in single precision: a value just above a bound that single precision
// cannot tell from it counts as the bound. Overflowing texts are out of range. Both are
// written from code: the size box takes only six typed characters.
TEST_F(GeometricQuery, SizeReadInSinglePrecision) {
  ASSERT_TRUE(user::click(f.Op2));
  ASSERT_TRUE(user::pick(f.Text3, 11));
  struct SizeCase {
    const char* size;
    const char* result;
  };
  const SizeCase cases[] = {
      {"500.00001", "155"},
      {"500.0001", "尺寸超限"},
      {"&H100000000", "尺寸超限"},
      {"1E309", "尺寸超限"},
      {"-1E309", "尺寸超限"},
      {"1E-50", "尺寸超限"},
      {"  4 9 9 ", "155"},
  };
  for (const auto& c : cases) {
    f.Text1.setText(c.size);
    ASSERT_TRUE(user::click(f.Command3));
    EXPECT_EQ(f.Text6.text(), c.result) << c.size;
  }
}

// A recognised typed form runs Text3_Click before the answer: the results are emptied and the
// notes follow the new entry. A chosen entry runs nothing more.
TEST_F(GeometricQuery, TypedFormRunsTheClassNoteStep) {
  ASSERT_TRUE(user::click(f.Op5));
  EXPECT_EQ(f.Text8.text(), gradeUsageNotes(5));
  ASSERT_TRUE(user::type(f.Text3, "k"));
  ASSERT_TRUE(user::type(f.Text1, "250"));
  ASSERT_TRUE(user::click(f.Command3));
  EXPECT_EQ(f.Text6.text(), "600");
  EXPECT_EQ(f.Text3.listIndex(), 14);
  EXPECT_EQ(f.Text8.text(), generalClassNote(5));

  ASSERT_TRUE(user::type(f.Text3, "8"));
  ASSERT_TRUE(user::click(f.Command3));
  EXPECT_EQ(f.Text6.text(), "100");
  EXPECT_EQ(f.Text8.text(), geometricNotes());

  ASSERT_TRUE(user::click(f.Op5));  // usage notes again
  ASSERT_TRUE(user::click(f.Command3));
  EXPECT_EQ(f.Text6.text(), "100");
  EXPECT_EQ(f.Text8.text(), gradeUsageNotes(5));
}

}  // namespace
}  // namespace lh
