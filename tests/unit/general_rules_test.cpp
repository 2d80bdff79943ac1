// The general-tolerance rule table: its shape, band edges, the odd cells and a sample of values.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/lookup.h"
#include "main/general/general_rules_data.h"

namespace lh {
namespace {

std::vector<const GeneralRule*> rulesOf(int cls) {
  std::vector<const GeneralRule*> out;
  for (const GeneralRule& r : generalRuleTable()) {
    if (r.classPosition == cls) out.push_back(&r);
  }
  return out;
}

double lo(const GeneralRange& r) { return r.bounds[0]; }
double hi(const GeneralRange& r) { return r.bounds[1]; }
bool open(const GeneralRange& r) { return r.options.openLast; }

TEST(GeneralRules, RowCountsAndClassOrder) {
  const auto table = generalRuleTable();
  ASSERT_EQ(table.size(), kGeneralRuleCount);
  std::map<int, int> counts;
  int previous = -1;
  for (const GeneralRule& r : table) {
    EXPECT_GE(r.classPosition, previous) << "classes out of order";
    previous = r.classPosition;
    ++counts[r.classPosition];
  }
  const std::map<int, int> expected{{0, 10}, {1, 14}, {2, 14}, {4, 15}, {5, 42}, {6, 106}, {7, 171}};
  EXPECT_EQ(counts, expected);  // no rule for the separator "----"
}

TEST(GeneralRules, KeysAndWrittenBoxesByClass) {
  for (const GeneralRule& r : generalRuleTable()) {
    const GeneralKey key = r.classPosition == kForged || r.classPosition == kCastSteel ? GeneralKey::SecondSize
                           : r.classPosition == kCastIron                                ? GeneralKey::Grade
                                                                                         : GeneralKey::None;
    EXPECT_EQ(r.key, key) << "class " << r.classPosition;
    EXPECT_EQ(r.writesText6, r.classPosition != kForged);
    EXPECT_FALSE(r.text4.empty());
    EXPECT_FALSE(r.text5.empty());
    EXPECT_EQ(r.text6.empty(), r.classPosition == kForged);
    // Only the first welded band is closed below; sizes have an open top only in cast steel.
    EXPECT_FALSE(open(r.size) && r.classPosition != kCastSteel);
  }
}

// Consecutive size bands of a one-key class follow each other without gap or overlap.
TEST(GeneralRules, SizeBandsOfMachinedAndWeldedChain) {
  struct Case {
    int cls;
    double first;
    double last;
  };
  for (const Case c : {Case{kMachinedFine, 0, 4000}, Case{kMachinedMedium, 0, 20000}, Case{kMachinedCoarse, 0, 20000},
                       Case{kWelded, 2, 50000}}) {
    const auto rules = rulesOf(c.cls);
    EXPECT_EQ(lo(rules.front()->size), c.first);
    EXPECT_EQ(hi(rules.back()->size), c.last);
    for (std::size_t i = 1; i < rules.size(); ++i) EXPECT_EQ(lo(rules[i]->size), hi(rules[i - 1]->size));
    for (const GeneralRule* r : rules) EXPECT_EQ(r->size.options.closedFirst, c.cls == kWelded && r == rules.front());
  }
}

TEST(GeneralRules, ForgedGridIsSixLengthsBySevenSections) {
  const auto rules = rulesOf(kForged);
  ASSERT_EQ(rules.size(), 42U);
  const double lengths[] = {0, 400, 1000, 2500, 4000, 6500, 10000};
  const double sections[] = {0, 50, 80, 125, 200, 320, 500};
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const GeneralRule& r = *rules[i];
    EXPECT_EQ(lo(r.size), lengths[i / 7]);
    EXPECT_EQ(hi(r.size), lengths[i / 7 + 1]);
    EXPECT_EQ(lo(r.second), sections[i % 7]);
    EXPECT_EQ(open(r.second), i % 7 == 6);
    if (i % 7 != 6) {
      EXPECT_EQ(hi(r.second), sections[i % 7 + 1]);
    }
  }
}

TEST(GeneralRules, CastSteelRangesPerSizeBand) {
  const double sizeUppers[] = {20, 32, 50, 80, 120, 125, 200, 260, 500, 800, 1250, 2000, 3150, 5000, 6300, 8000};
  const double maxBounds[] = {0, 120, 260, 500, 1250, 2000, 3150, 5000, 8000};
  const int rulesPerBand[] = {9, 9, 9, 9, 9, 9, 8, 8, 7, 6, 6, 5, 4, 3, 2, 2, 1};
  const auto rules = rulesOf(kCastSteel);
  std::size_t at = 0;
  double sizeLower = 0;
  for (int band = 0; band < 17; ++band) {
    const bool top = band == 16;
    ASSERT_LE(at + static_cast<std::size_t>(rulesPerBand[band]), rules.size());
    for (int k = 0; k < rulesPerBand[band]; ++k) {
      const GeneralRule& r = *rules[at + static_cast<std::size_t>(k)];
      EXPECT_EQ(lo(r.size), sizeLower);
      EXPECT_EQ(open(r.size), top);
      if (!top) {
        EXPECT_EQ(hi(r.size), sizeUppers[band]);
      }
      // Each band's ranges end with the open one over 8000 and follow each other below it.
      const int column = 9 - rulesPerBand[band] + k;
      const bool cut = (band == 10 || band == 15) && k == 0;  // the two ranges cut at the band's own lower bound
      EXPECT_EQ(lo(r.second), cut ? sizeLower : maxBounds[column]) << "band " << band << " rule " << k;
      EXPECT_EQ(open(r.second), column == 8);
      if (column < 8) {
        EXPECT_EQ(hi(r.second), maxBounds[column + 1]);
      }
    }
    at += static_cast<std::size_t>(rulesPerBand[band]);
    if (!top) sizeLower = sizeUppers[band];
  }
  EXPECT_EQ(at, rules.size());
}

TEST(GeneralRules, CastSteelOddCells) {
  int fourHyphens = 0;
  int noSizeTolerance = 0;
  for (const GeneralRule* r : rulesOf(kCastSteel)) {
    // Wall-thickness deviations come as a "+v" / "-v" pair or as hyphens in both boxes.
    if (r->text4 == "---") {
      EXPECT_TRUE(r->text5 == "---" || r->text5 == "----");
    } else {
      EXPECT_EQ(r->text4.substr(0, 1), "+");
      EXPECT_EQ(r->text5.substr(0, 1), "-");
    }
    if (r->text5 == "----") {
      ++fourHyphens;
      EXPECT_EQ(lo(r->size), 3150);
      EXPECT_EQ(lo(r->second), 3150);
      EXPECT_EQ(r->text6, "±16");
    }
    if (r->text6 == "---") {
      ++noSizeTolerance;
      EXPECT_EQ(lo(r->size), 120);
      EXPECT_EQ(hi(r->size), 125);
      EXPECT_EQ(hi(r->second), 120);
      EXPECT_EQ(r->text4, "+6");
      EXPECT_EQ(r->text5, "-4");
    }
  }
  EXPECT_EQ(fourHyphens, 1);
  EXPECT_EQ(noSizeTolerance, 1);
}

TEST(GeneralRules, CastIronBandsByGrade) {
  const std::string_view grades[] = {"CT8", "CT9", "CT10", "CT11", "CT12", "CT13", "CT14", "CT15", "CT16"};
  const double fine[] = {0, 10, 16, 25, 40, 63, 80, 100, 120, 160, 180, 250, 400, 630, 1000, 1600, 2500, 4000, 6300, 10000};
  const double others[] = {0, 10, 16, 25, 50, 63, 80, 100, 120, 160, 180, 250, 400, 630, 1000, 1600, 2500, 4000, 6300, 10000};
  const auto rules = rulesOf(kCastIron);
  ASSERT_EQ(rules.size(), 171U);
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const std::size_t band = i / 9;
    const std::size_t g = i % 9;
    const double* edges = g < 2 ? fine : others;
    EXPECT_EQ(rules[i]->grade, grades[g]);
    EXPECT_EQ(lo(rules[i]->size), edges[band]);
    EXPECT_EQ(hi(rules[i]->size), edges[band + 1]);
    const std::string_view verdict = rules[i]->text6;
    EXPECT_TRUE(verdict == "允许选用" || verdict == "推荐选用" || verdict == "推荐使用" || verdict == "禁止使用") << verdict;
  }
  // Bands 5 and 6, and 7 and 8, share their wall-thickness texts.
  for (std::size_t g = 0; g < 9; ++g) {
    EXPECT_EQ(rules[4 * 9 + g]->text4, rules[5 * 9 + g]->text4);
    EXPECT_EQ(rules[6 * 9 + g]->text4, rules[7 * 9 + g]->text4);
  }
  // No wall-thickness tolerance above 180 mm.
  for (std::size_t i = 10 * 9; i < rules.size(); ++i) EXPECT_EQ(rules[i]->text4, "---");
}

// At a point inside each rule's ranges, that rule and no other answers: no two rules overlap.
TEST(GeneralRules, EveryRuleAnswersInsideItsOwnRanges) {
  auto inside = [](const GeneralRange& r) { return open(r) ? lo(r) + 1000.5 : (lo(r) + hi(r)) / 2; };
  for (const GeneralRule& r : generalRuleTable()) {
    const float size = static_cast<float>(inside(r.size));
    const std::optional<double> second = r.key == GeneralKey::SecondSize ? std::optional(inside(r.second)) : 0.0;
    EXPECT_EQ(findGeneralRule(r.classPosition, size, second, r.grade), &r);
    int matches = 0;
    for (const GeneralRule& other : generalRuleTable()) {
      const bool fits = other.classPosition == r.classPosition && other.size.holds(std::optional(size)) &&
                        (other.key != GeneralKey::SecondSize || other.second.holds(second)) &&
                        (other.key != GeneralKey::Grade || other.grade == r.grade);
      matches += fits ? 1 : 0;
    }
    EXPECT_EQ(matches, 1);
  }
}

struct Query {
  int cls;
  std::optional<float> size;
  std::optional<double> second;
  std::string_view grade;
  std::string_view t4, t5, t6;  // t4 empty: no rule
};

TEST(GeneralRules, SampleCells) {
  const Query cases[] = {
      {kMachinedCoarse, 3, 0, "", "+0.20", "-0.20", "±1°30'"},
      {kMachinedCoarse, 3.0001f, 0, "", "+0.30", "-0.30", "±1°30'"},
      {kMachinedFine, 3000, 0, "", "----", "----", "±5'"},
      {kMachinedFine, 4000, 0, "", "----", "----", "±5'"},
      {kMachinedFine, 4000.5f, 0, "", "", "", ""},
      {kMachinedMedium, 0.1f, 0, "", "+0.10", "-0.10", "±1°"},
      {kMachinedMedium, 10, 0, "", "+0.20", "-0.20", "±1°"},
      {kMachinedMedium, 10.5f, 0, "", "+0.20", "-0.20", "±30'"},
      {kMachinedMedium, 4001, 0, "", "+3.00", "-3.00", "----"},
      {kMachinedMedium, 0, 0, "", "", "", ""},
      {kMachinedCoarse, 20000, 0, "", "+8.00", "-8.00", "----"},
      {kMachinedCoarse, 20001, 0, "", "", "", ""},
      {kSeparatorClass, 10, 0, "", "", "", ""},
      {kWelded, 2, 0, "", "±1", "±1", "±45'"},
      {kWelded, 1.99f, 0, "", "", "", ""},
      {kWelded, 30.5f, 0, "", "±2", "±1", "±45'"},
      {kWelded, 400, 0, "", "±2", "±1.5", "±45'"},
      {kWelded, 401, 0, "", "±3", "±2.5", "±30'"},
      {kWelded, 50000, 0, "", "±16", "±9", "±20'"},
      {kWelded, 50001, 0, "", "", "", ""},
      {kForged, 400, 50, "", "±3", "±1", ""},
      {kForged, 400, 50.5, "", "±3", "±2", ""},
      {kForged, 401, 600, "", "±10", "±5", ""},
      {kForged, 300, 400, "", "---", "±4", ""},
      {kForged, 5000, 30, "", "±15", "---", ""},
      {kForged, 10000, 100, "", "±27", "±4", ""},
      {kForged, 10001, 100, "", "", "", ""},
      {kForged, 500, 0, "", "", "", ""},
      {kCastSteel, 20, 120, "", "+2.5", "-1.5", "±2"},
      {kCastSteel, 20.5f, 120, "", "+3", "-2", "±2"},
      {kCastSteel, 20, 120.0000001, "", "+2.5", "-1.5", "±3"},
      {kCastSteel, 122, 100, "", "+6", "-4", "---"},
      {kCastSteel, 150, 100, "", "", "", ""},
      {kCastSteel, 150, 121, "", "---", "---", "±4"},
      {kCastSteel, 1000, 700, "", "", "", ""},
      {kCastSteel, 1000, 900, "", "---", "---", "±8"},
      {kCastSteel, 7000, 6000, "", "", "", ""},
      {kCastSteel, 7000, 7000, "", "+12", "-10", "±22"},
      {kCastSteel, 4000, 4000, "", "---", "----", "±16"},
      {kCastSteel, 8000, 8000, "", "+12", "-10", "±22"},
      {kCastSteel, 9000, 8000, "", "", "", ""},
      {kCastSteel, 3.0e38f, 1.0e300, "", "+12", "-10", "±26"},  // finite large values stay in the open bands
      {kCastIron, 10, 0, "CT12", "±2.9", "±2.1", "推荐选用"},
      {kCastIron, 10.5f, 0, "CT12", "±1.8", "±2.2", "推荐选用"},
      {kCastIron, 45, 0, "CT9", "±1.4", "±1.0", "允许选用"},
      {kCastIron, 45, 0, "CT10", "±2.0", "±1.3", "允许选用"},
      {kCastIron, 40, 0, "CT9", "±1.3", "±0.9", "允许选用"},
      {kCastIron, 50, 0, "CT8", "±1.4", "±0.7", "允许选用"},
      {kCastIron, 1200, 0, "CT11", "---", "±4.5", "允许选用"},
      {kCastIron, 1200, 0, "CT12", "---", "±6.5", "推荐选用"},
      {kCastIron, 1200, 0, "CT13", "---", "±9", "禁止使用"},
      {kCastIron, 1200, 0, " CT12", "", "", ""},
      {kCastIron, 5, 0, "CT13", "±2.9", "---", "禁止使用"},
      {kCastIron, 8000, 0, "CT10", "---", "±5.5", "允许选用"},
      {kCastIron, 5000, 0, "CT8", "---", "---", "允许选用"},
      {kCastIron, 300, 0, "CT14", "---", "±8", "允许选用"},
      {kCastIron, 300, 0, "CT15", "---", "±10", "禁止使用"},
      {kCastIron, 170, 0, "CT12", "±6.5", "±4.0", "推荐使用"},
      {kCastIron, 170, 0, "CT13", "±6.5", "±5.5", "推荐使用"},
      {kCastIron, 70, 0, "CT15", "±8.5", "±7.0", "禁止使用"},
      {kCastIron, 90, 0, "CT15", "±9", "±7", "禁止使用"},
      {kCastIron, 10000, 0, "CT16", "---", "±32", "禁止使用"},
      {kCastIron, 10000.5f, 0, "CT16", "", "", ""},
      {kCastIron, 20, 0, "ct12", "", "", ""},
      {kCastIron, 20, 0, "CT12 ", "", "", ""},
      {kCastIron, 20, 0, "", "", "", ""},
      {-1, 10, 0, "", "", "", ""},
  };
  for (const Query& q : cases) {
    SCOPED_TRACE(::testing::Message() << "class " << q.cls << " size " << q.size.value_or(-1) << " second "
                                      << q.second.value_or(-1) << " grade '" << q.grade << "'");
    const GeneralRule* r = findGeneralRule(q.cls, q.size, q.second, q.grade);
    if (q.t4.empty()) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text4, q.t4);
    EXPECT_EQ(r->text5, q.t5);
    EXPECT_EQ(r->text6, q.t6);
  }
}

// A size or second size that cannot be held never matches, not even an open range.
TEST(GeneralRules, UnreadableValuesMatchNothing) {
  EXPECT_EQ(findGeneralRule(kCastSteel, std::nullopt, 9000.0, ""), nullptr);
  EXPECT_EQ(findGeneralRule(kCastSteel, 9000.0f, std::nullopt, ""), nullptr);
  EXPECT_EQ(findGeneralRule(kForged, 500.0f, std::nullopt, ""), nullptr);
  EXPECT_EQ(findGeneralRule(kMachinedMedium, std::nullopt, 0.0, ""), nullptr);
  EXPECT_EQ(findGeneralRule(kCastSteel, 9000.0f, std::numeric_limits<double>::max(), "")->text6, "±26");
}

TEST(GeneralNotes, LineCountsAndKeyLines) {
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
      const std::size_t at = text.find("\r\n", start);
      out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
      if (at == std::string::npos) return out;
      start = at + 2;
    }
  };
  struct Case {
    const std::string& text;
    std::size_t count;
    std::size_t line;
    std::string_view content;
  };
  const Case cases[] = {
      {machiningNotes(), 4, 3,
       "    说明:切削加工的尺寸自由公差建议选择“中等”级别,而冷作成形的尺寸自由公差选择“粗糙”级别。"},
      {weldedNotes(), 11, 9, "        ≥70        ≤15"},
      {forgedNotes(), 4, 2, "    JB/T5000.8标准如下规定:"},
      {castSteelNotes(), 12, 9, "    >400～4000mm   CT14 级"},
      {castIronNotes(), 13, 7, "    >0 ～  ≤100 mm   CT11 级"},
  };
  for (const Case& c : cases) {
    const auto split = lines(c.text);
    ASSERT_EQ(split.size(), c.count) << c.text;
    EXPECT_EQ(split[c.line], c.content);
    EXPECT_NE(c.text.back(), '\n');  // no line break after the last line
  }
  EXPECT_EQ(lines(machiningNotes())[2], "");
  EXPECT_EQ(lines(weldedNotes())[4], "    0 ～≤10        0～≤4");
}

}  // namespace
}  // namespace lh
