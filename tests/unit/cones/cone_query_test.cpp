// The two cone queries: range edges, typed grades that are not list entries, the order in
// which the three messages replace each other, and bad size texts.
#include <gtest/gtest.h>

#include <string>

#include "common/numbers.h"
#include "cones/cone_data.h"
#include "cones/cone_notes.h"
#include "cones/cone_query.h"

namespace lh::cones {
namespace {

struct Case {
  const char* size;
  const char* grade;
  const char* shown;
};

TEST(FittedConeQuery, Answers) {
  const Case cases[] = {
      {"1", " 1级", "尺寸超限"},     {"1.5", " 1级", "±50”"},      {"1.01", " 1级", "±50”"},
      {"3", " 1级", "±50”"},         {"3.01", " 1级", "±40”"},     {"360", "10级", "±5'"},
      {"361", "10级", "±4'"},        {"500", "10级", "±4'"},       {"500.1", "10级", "尺寸超限"},
      {"600", " 6级", "尺寸超限"},   {"20", " 6级", "±3'"},        {"20mm", " 6级", "±3'"},
      {" 2 0", " 6级", "±3'"},       {"1e2", " 6级", "±1'30”"},    {"1D2", " 6级", "±1'30”"},
      {"&H1F4", "10级", "±4'"},      {"&H1F5", "10级", "尺寸超限"}, {"20", "6", "输入有误"},
      {"20", "6级", "输入有误"},     {"20", "06级", "输入有误"},   {"20", " 6级 ", "输入有误"},
      {"20", "10级 ", "输入有误"},   {"20", " 10级", "输入有误"},  {"20", "", "输入有误"},
      {"20", " 6", "输入有误"},      {"20", " 6級", "输入有误"},   {"20", " 11级", "输入有误"},
      {"0", " 6级", "尺寸超限"},     {"-5", " 6级", "尺寸超限"},   {"abc", " 6级", "尺寸超限"},
      {"     ", " 6级", "尺寸超限"}, {"", " 6级", "未填尺寸"},     {" ", "", "未填尺寸"},
      {"    ", "xx", "未填尺寸"},    {"abc", "xx", "尺寸超限"},    {"600", "xx", "尺寸超限"},
      {"360", " 1级", "±5”"},        {"2", " 2级", "±1'15”"},      {"130", " 7级", "±2'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fittedConeAnswer(c.size, c.grade), c.shown) << "'" << c.size << "' '" << c.grade << "'";
  }
}

TEST(FreeConeQuery, Answers) {
  const Case cases[] = {
      {"1", " 1级", "尺寸超限"},    {"1.01", " 1级", "±1°30’"},  {"3", " 2级", "±2°30’"},
      {"3.01", " 2级", "±2°"},      {"1000", " 4级", "±25’"},    {"1001", " 4级", "尺寸超限"},
      {"1000.01", " 4级", "尺寸超限"}, {"500", " 1级", "±8’"},   {"501", " 1级", "±6’"},
      {"20", " 5级", "输入有误"},   {"20", "2级", "输入有误"},   {"20", "1", "输入有误"},
      {"20", " 4级 ", "输入有误"},  {"20", " 6级", "输入有误"},  {"20", "10级", "输入有误"},
      {"0", " 5级", "尺寸超限"},    {"", " 1级", "未填尺寸"},    {"   ", " 1级", "未填尺寸"},
      {"     ", " 1级", "尺寸超限"}, {"abcde", " 1级", "尺寸超限"}, {"12abc", " 3级", "±2°"},
      {"1 2", " 3级", "±2°"},       {"20", " 4级", "±2°30’"},    {"600", " 3级", "±15’"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(freeConeAnswer(c.size, c.grade), c.shown) << "'" << c.size << "' '" << c.grade << "'";
  }
}

// Size texts that are no number, or no number a double holds: every one is answered with a
// message, never a cell, with the one grade both tables know.
TEST(ConeQueries, BadSizeTexts) {
  const Case cases[] = {
      {"", "", "未填尺寸"},           {"  ", "", "未填尺寸"},         {"-", "", "尺寸超限"},
      {"abc", "", "尺寸超限"},        {"1E309", "", "尺寸超限"},      {"1E999", "", "尺寸超限"},
      {"1D999", "", "尺寸超限"},      {"-1E999", "", "尺寸超限"},     {"1E-99", "", "尺寸超限"},
      {"&HFFFFFFFFF", "", "尺寸超限"}, {"&HFFFF", "", "尺寸超限"},    {"２０", "", "尺寸超限"},
      {"\xE3\x80\x80" "20", "", "尺寸超限"},  // an ideographic blank is no blank to skip
      {"99999999999999999999999999999999999999999999999999", "", "尺寸超限"},
      {"2.000000000000000000000000000000000000000000000001", "", "±1'15”"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fittedConeAnswer(c.size, " 2级"), c.shown) << "'" << c.size << "'";
    EXPECT_EQ(fittedConeAnswer(c.size, "bad"), std::string(c.shown) == "±1'15”" ? "输入有误" : c.shown) << c.size;
  }
  EXPECT_EQ(freeConeAnswer("1E999", " 1级"), "尺寸超限");
  EXPECT_EQ(freeConeAnswer("&HFFFFFFFFF", " 1级"), "尺寸超限");
  EXPECT_EQ(freeConeAnswer(std::string(5000, '7'), " 1级"), "尺寸超限");
}

// Every grade and range of both tables, at the range's upper bound and just above its lower
// bound: the answer is that cell, and the next length up belongs to the next range.
TEST(ConeQueries, SweepEveryCell) {
  for (int g = 0; g < kFittedGrades; ++g) {
    const auto& row = kFittedConeTable[g];
    for (int k = 1; k <= kFittedRanges; ++k) {
      const auto cell = row.cells[k - 1];
      const std::string top = numberText(kFittedConeBounds[k]);
      const std::string low = numberText(kFittedConeBounds[k - 1] + 0.01);
      EXPECT_EQ(fittedConeAnswer(top, row.grade), cell) << row.grade << " " << top;
      EXPECT_EQ(fittedConeAnswer(low, row.grade), cell) << row.grade << " " << low;
    }
  }
  for (int g = 0; g < kFreeGrades; ++g) {
    const auto& row = kFreeConeTable[g];
    for (int k = 1; k <= kFreeRanges; ++k) {
      const auto cell = row.cells[k - 1];
      const std::string top = numberText(kFreeConeBounds[k]);
      const std::string low = numberText(kFreeConeBounds[k - 1] + 0.01);
      EXPECT_EQ(freeConeAnswer(top, row.grade), cell) << row.grade << " " << top;
      EXPECT_EQ(freeConeAnswer(low, row.grade), cell) << row.grade << " " << low;
    }
  }
}

TEST(NotesToggle, MorseListAndCaptions) {
  const std::string list = morseTaperList();
  EXPECT_TRUE(list.starts_with("莫氏0号\r\n锥度1:19.212\r\n锥角2°58'54\r\n------------\r\n莫氏1号\r\n"));
  EXPECT_TRUE(list.ends_with("\r\n莫氏6号\r\n锥度1:19.180\r\n锥角2°59'12"));
  std::size_t lines = 1;
  for (std::size_t i = 0; i + 1 < list.size(); ++i) lines += list.compare(i, 2, "\r\n") == 0 ? 1 : 0;
  EXPECT_EQ(lines, 27u);

  const auto first = pressNotesToggle("查看莫氏锥度说明");
  EXPECT_EQ(first.notes, list);
  EXPECT_EQ(first.caption, "查看锥度公差说明");
  const auto second = pressNotesToggle(first.caption);
  EXPECT_EQ(second.notes, kFittedConeNotes);
  EXPECT_EQ(second.caption, "查看莫氏锥度说明");
  // Only the exact caption shows the Morse list.
  EXPECT_EQ(pressNotesToggle("查看莫氏锥度说明 ").notes, kFittedConeNotes);
}

}  // namespace
}  // namespace lh::cones
