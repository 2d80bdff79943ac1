// The notes of the geometric mode: their line structure and the lines other code relies on.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "main/geometric/geometric_notes.h"

namespace lh {
namespace {

std::vector<std::string> splitCrLf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find("\r\n", start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return lines;
}

// Lines are joined by CR LF only: no bare CR or LF, nothing after the last line.
void expectCrLfLines(std::string_view text, std::size_t count, const std::string& what) {
  const auto lines = splitCrLf(text);
  EXPECT_EQ(lines.size(), count) << what;
  for (const auto& line : lines) {
    EXPECT_EQ(line.find('\r'), std::string::npos) << what;
    EXPECT_EQ(line.find('\n'), std::string::npos) << what;
  }
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n') << what;
}

TEST(GeometricNotes, GeometricNotesText) {
  const auto text = geometricNotes();
  expectCrLfLines(text, 13, "geometric notes");
  const auto lines = splitCrLf(text);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0],
            "    形位公差包括:形状公差(直线度、平面度、圆度、圆柱度、圆跳动、全跳动)和位置公差(同轴度、对称度、位置度、"
            "平行度、垂直度、倾斜度)。");
  EXPECT_EQ(lines[1],
            "    未注明形位公差时同样有相应的精度要求,旧国标分(从高到低)A.B.C.D四个等级，新标准改成了H(高)、K(中)、L("
            "低)三个等级。");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "    精度适当降低1-2级的场合：");
  EXPECT_EQ(lines[12], "    5.线对线和线对面相对于面对面的平行度(垂直度)。");
}

TEST(GeometricNotes, UsageNotesByOption) {
  struct Case {
    int option;
    std::size_t lines;
    const char* heading;
  };
  const Case cases[] = {
      {1, 11, "直线度 平面度"},
      {2, 11, "圆度 圆柱度"},
      {3, 5, "同轴度 对称度 圆跳动 全跳动"},
      {4, 5, "同轴度 对称度 圆跳动 全跳动"},
      {5, 15, "平行度"},
  };
  for (const auto& c : cases) {
    const auto text = gradeUsageNotes(c.option);
    const std::string what = "usage notes " + std::to_string(c.option);
    expectCrLfLines(text, c.lines, what);
    EXPECT_EQ(splitCrLf(text).front(), c.heading) << what;
  }
  // Coaxiality and run-out share one text; the orientation notes have two sections.
  EXPECT_EQ(gradeUsageNotes(3), gradeUsageNotes(4));
  const auto orientation = splitCrLf(gradeUsageNotes(5));
  EXPECT_EQ(orientation[7], "");
  EXPECT_EQ(orientation[8], "垂直度");
  EXPECT_EQ(orientation[14], "  公差等级为11、12时：农业机械齿轮端面等。");
  EXPECT_EQ(splitCrLf(gradeUsageNotes(2))[10], "  公差等级为10、11、12时：印染机导布辊、绞车、吊车、起重机滑动轴承轴颈等。");
}

TEST(GeometricNotes, ClassNotesByOption) {
  struct Case {
    int option;
    std::size_t lines;
    const char* first;
  };
  const Case cases[] = {
      {1, 3, "    直线度和平面度未作说明时，可执行其“未注公差值”。"},
      {2, 1, "    圆度未做说明时，其公差值应不大于尺寸公差值。(圆度无H、K、L等级数据)"},
      {3, 2, "    同轴度和对称度未注公差值时，其公差值可以按H、L、K级别选取。"},
      {4, 1, "    跳动和全跳动未做说明时，其公差值不应大于该要素的形状和位置的未注公差的综合值。(跳动无H、K、L等级数据)"},
      {5, 2, "    平行要素由平面度(直线度)的未注公差值和平行要素间的尺寸公差分别控制。"},
  };
  for (const auto& c : cases) {
    const auto text = generalClassNote(c.option);
    const std::string what = "class note " + std::to_string(c.option);
    expectCrLfLines(text, c.lines, what);
    EXPECT_EQ(splitCrLf(text).front(), c.first) << what;
  }
  EXPECT_EQ(splitCrLf(generalClassNote(5)).back(), "    垂直要素和倾斜要素由角度公差和直线度(平面度)未注公差值分别控制。");
}

TEST(GeometricNotes, NoNoteForOtherOptions) {
  for (int option : {-1, 0, 6}) {
    EXPECT_TRUE(generalClassNote(option).empty()) << option;
    EXPECT_TRUE(gradeUsageNotes(option).empty()) << option;
  }
}

}  // namespace
}  // namespace lh
