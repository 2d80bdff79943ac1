// The tolerance query of the bearings window (sizes, steps, classes, surfaces and the order
// of its messages, bad input included), the class notes and the description texts.
#include <gtest/gtest.h>

#include <string>

#include "bearings/bearing_query.h"

namespace {

using lh::bearings::queryTolerance;
using lh::bearings::Surface;
using lh::bearings::ToleranceAnswer;

constexpr auto kBore = Surface::Bore;
constexpr auto kOut = Surface::Outside;

ToleranceAnswer value(const char* lower) { return {lower == std::string("----") ? "----" : "0", lower, ""}; }
ToleranceAnswer message(const char* text) { return {"", "", text}; }

TEST(BearingQuery, Results) {
  struct Case {
    const char* size;
    Surface surface;
    const char* cls;
    ToleranceAnswer answer;
  };
  const Case cases[] = {
      {"3", kOut, "G级", value("-8")},       {"3", kBore, "G级", value("-8")},
      {"18", kBore, "G级", value("-8")},     {"18.5", kBore, "G级", value("-10")},
      {"500", kBore, "G级", value("-45")},   {"150", kBore, "G级", value("-25")},
      {"150", kOut, "G级", value("-18")},    {"160", kBore, "G级", value("-25")},
      {"160", kOut, "G级", value("-25")},    {"300", kBore, "C级", value("----")},
      {"450", kOut, "C级", value("----")},   {"450", kBore, "D级", value("----")},
      {"1e2", kOut, "E级", value("-13")},    {"400", kOut, "C级", value("-15")},
      {"250", kBore, "C级", value("-12")},   {"250.01", kBore, "C级", value("----")},
      {"30", kOut, "D级", value("-6")},      {"30.0001", kOut, "D级", value("-7")},
      {"80", kBore, "E级", value("-12")},    {" 8 0", kBore, "E级", value("-12")},  // blanks are ignored
      {"50mm", kOut, "G级", value("-11")},   {"&H32", kOut, "G级", value("-11")},
      {"3.0", kBore, "C级", value("-4")},    {"500", kOut, "D级", value("-23")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(queryTolerance(c.size, c.surface, c.cls), c.answer)
        << "'" << c.size << "' " << (c.surface == kBore ? "bore " : "outside ") << c.cls;
  }
}

// Every failed check writes its message and empties both boxes; when several fail, the first
// of 未填轴承尺寸!, 尺寸超出范围!, 未选择精度等级!, 等级有误! that applies is shown.
TEST(BearingQuery, MessagesAndBadInput) {
  struct Case {
    const char* size;
    const char* cls;
    const char* message;
  };
  const Case cases[] = {
      {"", "G级", "未填轴承尺寸!"},
      {" ", "G级", "未填轴承尺寸!"},
      {"    ", "G级", "未填轴承尺寸!"},
      {"", "", "未填轴承尺寸!"},
      {"", "x", "未填轴承尺寸!"},
      {"2.9", "G级", "尺寸超出范围!"},
      {"501", "G级", "尺寸超出范围!"},
      {"500.01", "G级", "尺寸超出范围!"},
      {"abc", "G级", "尺寸超出范围!"},
      {"-", "G级", "尺寸超出范围!"},
      {"-5", "G级", "尺寸超出范围!"},
      {"1E309", "G级", "尺寸超出范围!"},  // too large to read: out of range
      {"-1E309", "G级", "尺寸超出范围!"},
      {"1E-309", "G级", "尺寸超出范围!"},
      {"&HFFFFFFFFF", "G级", "尺寸超出范围!"},
      {"５０", "G级", "尺寸超出范围!"},  // full-width digits are no number
      {"99999999999999999999999999999999999999", "G级", "尺寸超出范围!"},
      {"600", "", "尺寸超出范围!"},
      {"50", "", "未选择精度等级!"},
      {"50", "g级", "等级有误!"},
      {"50", "G", "等级有误!"},
      {"50", " G级", "等级有误!"},
      {"50", "G级 ", "等级有误!"},
      {"50", "0级", "等级有误!"},
      {"50", "Ｇ级", "等级有误!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(queryTolerance(c.size, kBore, c.cls), message(c.message)) << "'" << c.size << "' '" << c.cls << "'";
    EXPECT_EQ(queryTolerance(c.size, kOut, c.cls), message(c.message)) << "'" << c.size << "' '" << c.cls << "'";
  }
  // A very long text that begins with a size in range is read as that size.
  EXPECT_EQ(queryTolerance("100" + std::string(5000, 'x'), kOut, "G级"), value("-15"));
}

TEST(BearingQuery, ClassNotes) {
  const auto g = lh::bearings::classNotes()[0].lines;
  EXPECT_EQ(lh::bearings::classNotesText("G级"), std::string(g[0]) + "\r\n" + std::string(g[1]));
  EXPECT_EQ(lh::bearings::classNotesText("D级"), lh::bearings::classNotesText("E级"));
  EXPECT_EQ(lh::bearings::classNotesText("E级")->find('\n'), std::string::npos);
  EXPECT_TRUE(lh::bearings::classNotesText("C级")->starts_with("   4级(旧标C级)"));
  for (const char* other : {"", "g级", "G", " G级", "0级"}) EXPECT_FALSE(lh::bearings::classNotesText(other)) << other;
}

TEST(BearingQuery, DescriptionsAndTexts) {
  const auto& deepGroove = lh::bearings::bearingTypes()[0];
  const std::string click = lh::bearings::typeDescription(deepGroove, false);
  const std::string dbl = lh::bearings::typeDescription(deepGroove, true);
  EXPECT_TRUE(click.starts_with("深沟球轴承\r\n\r\n619XX-超轻系列\r\n"));
  EXPECT_TRUE(dbl.starts_with("  深沟球轴承\r\n\r\n"));
  EXPECT_EQ(click.substr(click.find("\r\n")), dbl.substr(dbl.find("\r\n")));
  EXPECT_TRUE(click.ends_with(" 5. 摩擦系数小,极限转速高。"));

  const std::string note = lh::bearings::standardNoteText();
  EXPECT_TRUE(note.starts_with("轴承公差配合执行GB275-84标准\r\n\r\n关于轴承新国标GB/T307.1-2005\r\n"));
  EXPECT_FALSE(note.ends_with("\r\n"));
  const std::string code = lh::bearings::codeExplanationText();
  EXPECT_TRUE(code.starts_with("轴承基本代号由：类型代号、尺寸系列代号、内径代号组成。\r\n\r\n类型代号：\r\n"));
  EXPECT_TRUE(code.ends_with("用/分开后直接标注。"));
}

}  // namespace
