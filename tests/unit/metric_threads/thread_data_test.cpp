// The metric thread window's tables: their shape, the equalities between them and samples of
// their cells, some checked against ISO 965-1 and ISO 898-1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "metric_threads/density_data.h"
#include "metric_threads/thread_data.h"

namespace lh::metric_threads {
namespace {

int indexOf(std::string_view key) {
  for (int i = 0; i < kSizeCount; ++i) {
    if (kThreadSizes[static_cast<std::size_t>(i)].key == key) return i;
  }
  return -1;
}

bool between(std::string_view key, std::string_view first, std::string_view last) {
  const int i = indexOf(key);
  return i >= indexOf(first) && i <= indexOf(last);
}

TEST(MetricThreadData, SizeTablesShareTheirKeysAndDiameters) {
  int firstChoice = 0;
  float previous = 0;
  for (std::size_t i = 0; i < kThreadSizes.size(); ++i) {
    const auto& row = kThreadSizes[i];
    const auto& size = kMetricSizes[i];
    EXPECT_EQ(row.key, size.key);
    if (row.key.starts_with(" M")) {
      ++firstChoice;
      EXPECT_EQ(row.key.substr(2), size.number);
    } else {
      EXPECT_EQ(std::string(row.key), "(M" + std::string(size.number) + ")");
    }
    EXPECT_EQ(toSingle(leadingNumber(size.number)), size.diameter) << size.key;
    EXPECT_GT(size.diameter, previous) << size.key;
    previous = size.diameter;
  }
  EXPECT_EQ(firstChoice, 38);
  EXPECT_EQ(kThreadSizes.front().key, " M2");
  EXPECT_EQ(kThreadSizes.back().key, " M600");
}

TEST(MetricThreadData, PitchListsStartWithTheFirstPitchAndListTheOtherPitches) {
  int coarse = 0;
  for (std::size_t i = 0; i < kThreadSizes.size(); ++i) {
    const auto& row = kThreadSizes[i];
    const auto& size = kMetricSizes[i];
    ASSERT_GE(row.pitchCount, 1);
    ASSERT_LE(row.pitchCount, kPitchListCapacity);
    for (int p = row.pitchCount; p < kPitchListCapacity; ++p) EXPECT_TRUE(row.pitches[static_cast<std::size_t>(p)].empty());
    EXPECT_EQ(row.pitches[0], size.firstPitchText);
    EXPECT_EQ(toSingle(leadingNumber(size.firstPitchText)), size.firstPitch) << size.key;
    if (size.firstPitchText.ends_with("粗牙")) {
      ++coarse;
      EXPECT_EQ(std::string(size.firstPitchText), numberText(size.firstPitch) + "粗牙");
    } else {
      EXPECT_EQ(size.firstPitchText, numberText(size.firstPitch));
    }
    // The list after its first entry: the other pitches as plain numbers, descending; (M18)
    // and M42 list more pitches than the query keeps.
    std::vector<std::string> expected;
    for (float other : size.others()) expected.push_back(numberText(other));
    if (size.key == "(M18)") expected.insert(expected.end(), {"0.75", "0.5"});
    if (size.key == " M42") expected.emplace_back("1");
    std::vector<std::string> listed(row.pitches.begin() + 1, row.pitches.begin() + row.pitchCount);
    EXPECT_EQ(listed, expected) << size.key;
    float previous = size.firstPitch;
    for (float other : size.others()) {
      EXPECT_LT(other, previous) << size.key;
      previous = other;
    }
    EXPECT_EQ(row.pitchCount == 6, size.key == "(M18)" || size.key == " M42") << size.key;
  }
  EXPECT_EQ(coarse, 34);
}

TEST(MetricThreadData, EveryPitchTheQueryKeepsIsARowOfThePitchTable) {
  for (const auto& size : kMetricSizes) {
    EXPECT_NE(std::find(kPitches.begin(), kPitches.end(), size.firstPitch), kPitches.end()) << size.key;
    for (float other : size.others()) {
      EXPECT_NE(std::find(kPitches.begin(), kPitches.end(), other), kPitches.end()) << size.key;
    }
  }
  for (std::size_t r = 0; r < kPitches.size(); ++r) EXPECT_EQ(numberText(kPitches[r]), kPitchTexts[r]);
}

TEST(MetricThreadData, PitchListsOfTheLargeSizes) {
  for (const auto& row : kThreadSizes) {
    std::vector<std::string_view> list(row.pitchList().begin(), row.pitchList().end());
    if (between(row.key, "(M155)", " M250")) { EXPECT_EQ(list, (std::vector<std::string_view>{"6", "4", "3"})) << row.key; }
    if (between(row.key, "(M255)", " M400")) { EXPECT_EQ(list, (std::vector<std::string_view>{"6", "4"})) << row.key; }
    if (between(row.key, "(M410)", " M600")) { EXPECT_EQ(list, (std::vector<std::string_view>{"6"})) << row.key; }
    if (between(row.key, " M2", "(M3.5)")) { EXPECT_EQ(list.size(), 1u) << row.key; }
  }
  EXPECT_EQ(kThreadSizes[static_cast<std::size_t>(indexOf("(M5.5)"))].pitchList().front(), "0.5");
}

TEST(MetricThreadData, EffectiveLengthsOfTwentyThreeFirstChoiceSizes) {
  int count = 0;
  for (const auto& size : kMetricSizes) {
    if (size.effectiveLength.empty()) continue;
    ++count;
    EXPECT_TRUE(size.key.starts_with(" M")) << size.key;
    EXPECT_TRUE(between(size.key, " M4", " M160")) << size.key;
  }
  EXPECT_EQ(count, 23);
  EXPECT_EQ(kMetricSizes[13].effectiveLength, "15");   //  M10
  EXPECT_EQ(kMetricSizes[71].effectiveLength, "206");  //  M160
}

TEST(MetricThreadData, WrenchClearancesFollowTheirRules) {
  enum { A, A1, A2, B, C, D, E, E1, M, L, L1, R };
  const std::set<std::string_view> allEmpty = {"(M135)", "(M145)", "(M155)", "(M165)", "(M175)"};
  for (const auto& row : kThreadSizes) {
    const auto& c = row.clearances;
    for (std::string_view text : c) {
      const bool oneDigit = text.size() == 2 && text[0] == ' ' && text[1] >= '1' && text[1] <= '9';
      const bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos &&
                          text.size() >= 2 && text.size() <= 3;
      EXPECT_TRUE(text.empty() || text == "---" || oneDigit || number || text == "5.5" || text == "8.6")
          << row.key << " '" << text << "'";
    }
    const bool empty = allEmpty.contains(row.key) || between(row.key, " M180", " M600");
    if (empty) {
      for (auto text : c) EXPECT_TRUE(text.empty()) << row.key;
      continue;
    }
    if (row.key == " M160") continue;
    if (between(row.key, "(M55)", "(M150)") || row.key == "(M170)") {
      EXPECT_EQ(c[A2], "---") << row.key;
      EXPECT_EQ(c[E1], "---") << row.key;
    } else {
      EXPECT_NE(c[A2], "---") << row.key;
      EXPECT_NE(c[E1], "---") << row.key;
    }
    const std::set<std::string_view> noA1 = {"(M75)",  "(M76)",  "(M95)",  "(M105)", " M110",
                                             "(M115)", "(M120)", " M125", "(M130)", " M140"};
    EXPECT_EQ(c[A1] == "---", noA1.contains(row.key)) << row.key;
    EXPECT_EQ(c[D] == "---", noA1.contains(row.key) && row.key != "(M75)") << row.key;
    EXPECT_EQ(c[C].empty(), between(row.key, " M2", "(M4.5)") || between(row.key, "(M65)", " M600")) << row.key;
  }
  // Rows that differ from their neighbours.
  const auto& m160 = kThreadSizes[static_cast<std::size_t>(indexOf(" M160"))].clearances;
  for (int i = 0; i < kClearanceCount; ++i) {
    EXPECT_EQ(m160[static_cast<std::size_t>(i)], i == B ? "230" : i == D ? "255" : "");
  }
  const auto& m45 = kThreadSizes[static_cast<std::size_t>(indexOf("(M4.5)"))].clearances;
  const auto& m5 = kThreadSizes[static_cast<std::size_t>(indexOf(" M5"))].clearances;
  for (int i = 0; i < kClearanceCount; ++i) {
    if (i != C) { EXPECT_EQ(m45[static_cast<std::size_t>(i)], m5[static_cast<std::size_t>(i)]); }
  }
  EXPECT_EQ(kThreadSizes[static_cast<std::size_t>(indexOf("(M78)"))].clearances[L], "245");
  EXPECT_EQ(kThreadSizes[static_cast<std::size_t>(indexOf("(M76)"))].clearances[D], "---");
  EXPECT_EQ(kThreadSizes[static_cast<std::size_t>(indexOf("(M75)"))].clearances[D], "174");
}

TEST(MetricThreadData, SampleRowsOfTheSizeTable) {
  using Row = std::vector<std::string_view>;
  EXPECT_EQ(kThreadSizes[21].key, " M20");
  EXPECT_EQ(texts(kThreadSizes[21].clearances), (Row{"68", "48", "46", "30", "33", "56", "20", "28", "35", "105", "85", "50"}));
  EXPECT_EQ(texts(kThreadSizes[3].clearances), (Row{"18", "12", "12", "5.5", "", "14", " 5", " 7", "11", "30", "24", "15"}));
  EXPECT_EQ(kThreadSizes[73].key, "(M170)");
  EXPECT_EQ(texts(kThreadSizes[73].clearances),
            (Row{"475", "345", "---", "240", "", "380", "150", "---", "245", "705", "555", "350"}));
  const std::vector<std::string_view> m18(kThreadSizes[20].pitchList().begin(), kThreadSizes[20].pitchList().end());
  EXPECT_EQ(m18, (std::vector<std::string_view>{"2.5粗牙", "2", "1.5", "1", "0.75", "0.5"}));
}

TEST(MetricThreadData, FundamentalDeviationsFollowThePitchTable) {
  enum { G, H, e, f, g, h };
  for (std::size_t r = 0; r < kFundamentalDeviations.size(); ++r) {
    const auto& row = kFundamentalDeviations[r];
    EXPECT_EQ(row.pitch, kPitches[r]);
    EXPECT_EQ(row.deviations[H], 0);
    EXPECT_EQ(row.deviations[h], 0);
    EXPECT_EQ(row.deviations[G], -row.deviations[g]);  // EI of G equals -es of g
    EXPECT_EQ(row.deviations[e] == kNoValue, r < 2);  // class e starts at P 0.5
    if (r >= 2) { EXPECT_LT(row.deviations[e], row.deviations[f]); }
    EXPECT_LT(row.deviations[f], row.deviations[g]);
  }
  // ISO 965-1, fundamental deviations for P 1.5 and P 6.
  EXPECT_EQ(kFundamentalDeviations[9].deviations, (std::array<int, 6>{32, 0, -67, -45, -32, 0}));
  EXPECT_EQ(kFundamentalDeviations[19].deviations, (std::array<int, 6>{80, 0, -118, -95, -80, 0}));
}

TEST(MetricThreadData, PitchDiameterTolerancesGrowWithTheGrade) {
  const std::set<std::pair<double, double>> ranges = {{1.4, 2.8}, {2.8, 5.6},  {5.6, 11.2}, {11.2, 22.4},
                                                      {22.4, 45}, {45, 90},    {90, 180},   {180, 600}};
  for (const auto& row : kPitchDiameterTolerances) {
    EXPECT_TRUE(ranges.contains({row.over, row.upTo})) << row.over;
    EXPECT_NE(std::find(kPitches.begin(), kPitches.end(), row.pitch), kPitches.end());
    for (int grade = 4; grade < 7; ++grade) {
      const int lo = row.tolerances[static_cast<std::size_t>(internalColumn(grade))];
      const int hi = row.tolerances[static_cast<std::size_t>(internalColumn(grade + 1))];
      EXPECT_TRUE(lo < hi) << row.over << " P" << row.pitch << " grade " << grade;
    }
    for (int grade = 3; grade < 8; ++grade) {
      const int lo = row.tolerances[static_cast<std::size_t>(externalColumn(grade))];
      const int hi = row.tolerances[static_cast<std::size_t>(externalColumn(grade + 1))];
      EXPECT_TRUE(lo < hi) << row.over << " P" << row.pitch << " grade " << grade;
    }
  }
  // ISO 965-1, T_d2 of grade 6 for each diameter range (the last range of the standard ends at 355 mm).
  const struct {
    double over;
    float pitch;
    int td2;
  } iso[] = {{1.4, 0.4f, 67},   {2.8, 0.5f, 75},  {2.8, 0.8f, 95},  {5.6, 1.5f, 132}, {11.2, 2.5f, 170},
             {22.4, 4.5f, 236}, {45, 6, 280},     {90, 2, 190},     {90, 6, 300},     {180, 6, 315}};
  for (const auto& c : iso) {
    const auto it = std::find_if(kPitchDiameterTolerances.begin(), kPitchDiameterTolerances.end(),
                                 [&](const auto& row) { return row.over == c.over && row.pitch == c.pitch; });
    ASSERT_NE(it, kPitchDiameterTolerances.end()) << c.over << " P" << c.pitch;
    EXPECT_EQ(it->tolerances[static_cast<std::size_t>(externalColumn(6))], c.td2) << c.over << " P" << c.pitch;
  }
  // ISO 965-1, T_D2 of grades 4 to 7 for 11.2..22.4 mm, P 2.5.
  EXPECT_EQ(kPitchDiameterTolerances[16].tolerances,
            (std::array<int, 10>{140, 180, 224, 280, 85, 106, 132, 170, 212, 265}));
}

// A value rounded to three significant figures, a tie to the even digit, as a whole number.
std::int64_t threeFigures(std::int64_t n) {
  std::int64_t scale = 1;
  while (n / scale >= 1000) scale *= 10;
  const std::int64_t q = n / scale;
  const std::int64_t r = n % scale;
  const bool up = 2 * r > scale || (2 * r == scale && q % 2 == 1);
  return (q + (up ? 1 : 0)) * scale;
}

TEST(MetricThreadData, ProofLoadsAreStressAreaTimesProofStress) {
  for (const auto& row : kProofLoads) {
    const double d = row.diameter;
    const double p = row.pitch;
    const double d2 = d - 0.649519 * p;
    const double d3 = d - 1.226869 * p;
    const double area = std::acos(-1.0) / 4 * std::pow((d2 + d3) / 2, 2);
    // The stress area to three figures, as mantissa and power of ten.
    int power = static_cast<int>(std::floor(std::log10(area))) - 2;
    const auto mantissa = static_cast<std::int64_t>(std::llround(area / std::pow(10.0, power)));
    const int stresses[] = {310, d <= 16 ? 580 : 600, 830, 970};
    for (std::size_t k = 0; k < 4; ++k) {
      std::int64_t load = threeFigures(mantissa * stresses[k]);
      for (int i = 0; i < power; ++i) load *= 10;
      for (int i = power; i < 0; ++i) load /= 10;
      EXPECT_EQ(row.loads[k], std::to_string(load)) << row.thread << " class " << k;
    }
  }
}

TEST(MetricThreadData, ProofLoadThreadsAreSizesWithTheirPitches) {
  std::set<std::pair<float, float>> seen;
  int coarse = 0;
  for (const auto& row : kProofLoads) {
    EXPECT_TRUE(seen.insert({row.diameter, row.pitch}).second) << row.thread;
    const auto it = std::find_if(kMetricSizes.begin(), kMetricSizes.end(),
                                 [&](const MetricSize& s) { return s.diameter == row.diameter; });
    ASSERT_NE(it, kMetricSizes.end()) << row.thread;
    if (row.thread.find("×") == std::string_view::npos) {
      ++coarse;
      EXPECT_EQ(row.pitch, it->firstPitch) << row.thread;
      EXPECT_TRUE(it->firstPitchText.ends_with("粗牙")) << row.thread;
    } else {
      EXPECT_NE(std::find(it->others().begin(), it->others().end(), row.pitch), it->others().end()) << row.thread;
    }
  }
  EXPECT_EQ(coarse, 20);
}

TEST(MetricThreadData, DensityChartsHoldTheirRows) {
  EXPECT_EQ(kMetalsFirst.front().material, "灰铸铁");
  EXPECT_EQ(kMetalsFirst.front().density, "7.0～7.35");
  EXPECT_EQ(kMetalsFirst.back().density, "9.33～10.67");
  int twoLines = 0;
  for (const auto& entry : kMetalsSecond) twoLines += entry.material2.empty() ? 0 : 1;
  EXPECT_EQ(twoLines, 2);
  EXPECT_EQ(kMetalsSecond[6].material2, "7/13/15 号");
  EXPECT_EQ(kMetalsSecond[7].density2, "2.8");
  EXPECT_EQ(kMetalsThird.back().material, "铁白铜");
  EXPECT_EQ(kNonMetalsFirst[1].material, "木材(含水15%)");
  EXPECT_EQ(kNonMetalsSecond.back().material, "赛璐珞");
  EXPECT_EQ(kNonMetalsThird.back().material, "空气(20℃)");
  EXPECT_EQ(kNonMetalsThird.back().density, "0.0012");
  for (const auto* chart : {kMetalsFirst.data(), kNonMetalsFirst.data(), kNonMetalsSecond.data()}) {
    for (int i = 0; i < 24; ++i) EXPECT_FALSE(chart[i].material.empty() || chart[i].density.empty());
  }
}

}  // namespace
}  // namespace lh::metric_threads
