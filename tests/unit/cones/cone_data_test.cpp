// The cone window's tables: their shapes and keys, the rung rule each deviation table follows,
// the minute and second marks each table uses, the notes' line structure, the Morse tapers'
// angles against their own tapers, and the chart rows.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cones/cone_data.h"

namespace lh::cones {
namespace {

std::vector<std::string_view> splitCrLf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return lines;
}

TEST(ConeData, GradeListsAreTheRowKeys) {
  const std::vector<std::string_view> fitted = {" 1级", " 2级", " 3级", " 4级", " 5级",
                                                " 6级", " 7级", " 8级", " 9级", "10级"};
  ASSERT_EQ(std::vector<std::string_view>(kFittedGradeList.begin(), kFittedGradeList.end()), fitted);
  ASSERT_EQ(std::vector<std::string_view>(kFreeGradeList.begin(), kFreeGradeList.end()),
            std::vector<std::string_view>(fitted.begin(), fitted.begin() + 4));
  for (int g = 0; g < kFittedGrades; ++g) EXPECT_EQ(kFittedConeTable[g].grade, kFittedGradeList[g]);
  for (int g = 0; g < kFreeGrades; ++g) EXPECT_EQ(kFreeConeTable[g].grade, kFreeGradeList[g]);
}

TEST(ConeData, RangeBounds) {
  const std::vector<double> fitted = {1, 3, 6, 10, 18, 30, 50, 80, 120, 180, 260, 360, 500};
  std::vector<double> free = fitted;
  free.push_back(1000);
  EXPECT_EQ(std::vector<double>(kFittedConeBounds.begin(), kFittedConeBounds.end()), fitted);
  EXPECT_EQ(std::vector<double>(kFreeConeBounds.begin(), kFreeConeBounds.end()), free);
}

// Grade g over range k is rung 2g + 11 - k of the ladder (from the finest): each grade is two
// rungs coarser than the one before, each longer range one rung finer.
TEST(ConeData, FittedTableFollowsItsLadder) {
  const std::vector<std::string_view> ladder = {
      "±4”",    "±5”",    "±6”",    "±8”",   "±10”", "±12”", "±15”", "±20”", "±25”", "±30”",
      "±40”",   "±50”",   "±1'",    "±1'15”", "±1'30”", "±2'",  "±2'30”", "±3'",  "±4'",  "±5'",
      "±6'",    "±8'",    "±10'",   "±13'",  "±16'", "±20'", "±25'", "±32'", "±40'", "±50'"};
  std::set<std::string_view> used;
  for (int g = 1; g <= kFittedGrades; ++g) {
    for (int k = 1; k <= kFittedRanges; ++k) {
      const auto cell = kFittedConeTable[g - 1].cells[k - 1];
      EXPECT_EQ(cell, ladder[static_cast<std::size_t>(2 * g + 11 - k - 1)]) << "grade " << g << " range " << k;
      used.insert(cell);
    }
  }
  EXPECT_EQ(used.size(), ladder.size());
}

// Grade g over range r holds entry 2(4 - g) + r of the coarse-to-fine sequence.
TEST(ConeData, FreeTableFollowsItsSequence) {
  const std::vector<std::string_view> sequence = {"±6°",  "±5°",  "±4°",  "±3°",  "±2°30’", "±2°",  "±1°30’",
                                                  "±1°15’", "±1°",  "±50’", "±40’", "±30’",   "±25’", "±20’",
                                                  "±15’", "±12’", "±10’", "±8’",  "±6’"};
  for (int g = 1; g <= kFreeGrades; ++g) {
    for (int r = 1; r <= kFreeRanges; ++r) {
      EXPECT_EQ(kFreeConeTable[g - 1].cells[r - 1], sequence[static_cast<std::size_t>(2 * (4 - g) + r - 1)])
          << "grade " << g << " range " << r;
    }
  }
}

// Fitted cells mark minutes with the ASCII apostrophe and seconds with "”"; free cells mark
// degrees with "°" and minutes with "’". Neither holds the other's marks.
TEST(ConeData, EachTableKeepsItsOwnMarks) {
  for (const auto& row : kFittedConeTable) {
    for (auto cell : row.cells) {
      EXPECT_TRUE(cell.starts_with("±")) << cell;
      EXPECT_EQ(cell.find("’"), std::string_view::npos) << cell;
      EXPECT_EQ(cell.find("°"), std::string_view::npos) << cell;
      EXPECT_TRUE(cell.ends_with("'") || cell.ends_with("”")) << cell;
    }
  }
  for (const auto& row : kFreeConeTable) {
    for (auto cell : row.cells) {
      EXPECT_TRUE(cell.starts_with("±")) << cell;
      EXPECT_EQ(cell.find('\''), std::string_view::npos) << cell;
      EXPECT_EQ(cell.find("”"), std::string_view::npos) << cell;
      EXPECT_TRUE(cell.ends_with("’") || cell.ends_with("°")) << cell;
    }
  }
  // A few cells as stored, from both tables' corners and middles.
  EXPECT_EQ(kFittedConeTable[1].cells[0], "±1'15”");
  EXPECT_EQ(kFittedConeTable[5].cells[4], "±3'");
  EXPECT_EQ(kFittedConeTable[9].cells[11], "±4'");
  EXPECT_EQ(kFreeConeTable[0].cells[12], "±6’");
  EXPECT_EQ(kFreeConeTable[2].cells[3], "±2°");
  EXPECT_EQ(kFreeConeTable[3].cells[0], "±6°");
}

TEST(ConeData, NotesAreCrLfLines) {
  const auto fitted = splitCrLf(kFittedConeNotes);
  ASSERT_EQ(fitted.size(), 13u);
  EXPECT_TRUE(fitted[0].starts_with("本标准适用于配合件的锥角"));
  EXPECT_EQ(fitted[1], "");
  EXPECT_EQ(fitted[2], "1～3级精度");
  EXPECT_EQ(fitted[3], "  常用于锥度量规、角度样板。");
  EXPECT_EQ(fitted[12], "  低精度零件。");
  const auto free = splitCrLf(kFreeConeNotes);
  ASSERT_EQ(free.size(), 7u);
  EXPECT_NE(free[0].find("图纸未做说明,均按4级"), std::string_view::npos);  // ASCII comma
  EXPECT_EQ(free[5], "3～4级精度");
  EXPECT_EQ(free[6], "  用于热冲、锻压以及铸造的零件。");
  // No lone CR or LF anywhere.
  for (auto text : {kFittedConeNotes, kFreeConeNotes}) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r') {
        EXPECT_EQ(text[i + 1], '\n');
      }
      if (text[i] == '\n') {
        EXPECT_EQ(text[i - 1], '\r');
      }
    }
  }
}

// Reads "锥度1:R" and "锥角D°MM'SS" and checks the angle 2·atan(1 / 2R) to the second. This is
// what caught the stored angle of No. 6 (2°59'21 against 2°59'11.7" from 1:19.180).
TEST(ConeData, MorseAnglesBelongToTheirTapers) {
  for (int i = 0; i < kMorseTaperCount; ++i) {
    const auto& m = kMorseTapers[i];
    EXPECT_EQ(m.number, "莫氏" + std::to_string(i) + "号");
    ASSERT_TRUE(m.taper.starts_with("锥度1:")) << m.taper;
    const auto ratioText = m.taper.substr(std::string_view("锥度1:").size());
    double ratio = 0;
    ASSERT_EQ(std::from_chars(ratioText.data(), ratioText.data() + ratioText.size(), ratio).ec, std::errc());
    ASSERT_TRUE(m.angle.starts_with("锥角")) << m.angle;
    const auto a = m.angle.substr(std::string_view("锥角").size());
    const auto deg = a.find("°");
    const auto min = a.find('\'');
    ASSERT_NE(deg, std::string_view::npos);
    ASSERT_NE(min, std::string_view::npos);
    const int d = std::stoi(std::string(a.substr(0, deg)));
    const auto minutes = a.substr(deg + std::string_view("°").size(), min - deg - std::string_view("°").size());
    const auto seconds = a.substr(min + 1);
    EXPECT_EQ(minutes.size(), 2u) << m.angle;
    EXPECT_EQ(seconds.size(), 2u) << m.angle;
    const double stored = d * 3600.0 + std::stoi(std::string(minutes)) * 60.0 + std::stoi(std::string(seconds));
    const double exact = 2 * std::atan(1 / (2 * ratio)) * 180 / std::acos(-1.0) * 3600;
    EXPECT_LE(std::fabs(stored - exact), 1.0) << m.number << " " << m.angle << " against " << exact << "\"";
  }
  EXPECT_EQ(kMorseTapers[0].taper, "锥度1:19.212");
  EXPECT_EQ(kMorseTapers[5].angle, "锥角3°00'53");
  EXPECT_EQ(kMorseTapers[6].angle, "锥角2°59'12");
}

TEST(ConeData, TaperChartRows) {
  EXPECT_EQ(kTaperChartStandard, "执行标准:JB1&JB7");
  EXPECT_EQ(kTaperChartHeader[0], "锥度/角度");
  EXPECT_EQ(kTaperChartHeader[1], "一般应用的场合");
  std::set<std::string_view> tapers;
  for (const auto& row : kTaperApplications) {
    EXPECT_FALSE(row.use.empty());
    EXPECT_TRUE(row.use.ends_with("。")) << row.use;
    tapers.insert(row.taper);
  }
  EXPECT_EQ(tapers.size(), static_cast<std::size_t>(kTaperChartRows));
  EXPECT_EQ(kTaperApplications[0].taper, "1:3");
  EXPECT_EQ(kTaperApplications[13].taper, "7:24");
  EXPECT_EQ(kTaperApplications[13].use, "铣、镗床主轴孔及刀柄。");
  EXPECT_EQ(kTaperApplications[20].taper, "120°");
  EXPECT_EQ(kTaperApplications[11].use, "楔键(斜度)，承受陡振及静变载荷不需拆开的机件。");
}

}  // namespace
}  // namespace lh::cones
