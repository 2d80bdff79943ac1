// The key tables: their shapes, the equalities between them (guide and taper rows against the
// flat rows of the same range, thin keys against ordinary keys, every length list a run of
// its series), and a sample of cells checked against the keyway and key standards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "keys/key_data.h"
#include "keys/key_lookup.h"

namespace {

using lh::keys::ChosenKeyRow;
using lh::keys::DiameterRow;
using lh::keys::KeySize;

std::vector<const DiameterRow*> rowsOf(unsigned type) {
  std::vector<const DiameterRow*> rows;
  for (const auto& row : lh::keys::diameterRows()) {
    if (row.types & type) rows.push_back(&row);
  }
  return rows;
}

std::string lengthText(int length) {
  std::string digits = std::to_string(length);
  return std::string(3 - digits.size(), ' ') + digits;
}

// True when the list is a run of consecutive members of the series.
bool isRunOf(const lh::keys::KeyList& list, const std::vector<std::string>& series) {
  if (list.empty()) return false;
  const auto first = std::find(series.begin(), series.end(), list.front());
  if (first == series.end() || static_cast<std::size_t>(series.end() - first) < list.size()) return false;
  return std::equal(list.begin(), list.end(), first);
}

std::vector<std::string> lengthSeriesTexts() {
  std::vector<std::string> series;
  for (int length : lh::keys::kLengthSeries) series.push_back(lengthText(length));
  return series;
}

const DiameterRow* flatRowWithRange(double lo, double hi) {
  for (const auto* row : rowsOf(lh::keys::kFlat)) {
    if (row->lo == lo && row->hi == hi) return row;
  }
  return nullptr;
}

TEST(KeyData, ShapesOfTheTables) {
  const auto rows = lh::keys::diameterRows();
  ASSERT_EQ(rows.size(), 67u);
  EXPECT_EQ(rowsOf(lh::keys::kFlat).size(), 26u);
  EXPECT_EQ(rowsOf(lh::keys::kGuide).size(), 14u);
  EXPECT_EQ(rowsOf(lh::keys::kTaper).size(), 25u);
  EXPECT_EQ(rowsOf(lh::keys::kHookTaper).size(), 24u);
  // Walking order: the flat rows, then the guide rows, then the taper rows.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i < 26) {
      EXPECT_EQ(rows[i].types, lh::keys::kFlat) << i;
    } else if (i < 40) {
      EXPECT_EQ(rows[i].types, lh::keys::kGuide) << i;
    } else {
      EXPECT_EQ(rows[i].types & ~(lh::keys::kTaper | lh::keys::kHookTaper), 0u) << i;
    }
  }
  EXPECT_EQ(lh::keys::keySizes().size(), 40u);
  EXPECT_EQ(lh::keys::chosenKeyRows().size(), 40u);

  // Only the first flat row holds its lower bound; only guide rows carry h1, D and d1.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].closedLow, i == 0) << i;
    const bool guide = rows[i].types == lh::keys::kGuide;
    EXPECT_EQ(!rows[i].data.h1.empty() && !rows[i].data.D.empty() && !rows[i].data.d1.empty(), guide) << i;
    EXPECT_EQ(rows[i].data.h1.empty() && rows[i].data.D.empty() && rows[i].data.d1.empty(), !guide) << i;
  }
}

TEST(KeyData, RangesOfEachTypeFollowWithoutGapOrOverlap) {
  struct Case {
    unsigned type;
    double from, to;
  };
  const Case cases[] = {{lh::keys::kFlat, 6, 500},
                        {lh::keys::kGuide, 22, 200},
                        {lh::keys::kTaper, 8, 500},
                        {lh::keys::kHookTaper, 10, 500}};
  for (const auto& c : cases) {
    const auto rows = rowsOf(c.type);
    EXPECT_EQ(rows.front()->lo, c.from) << c.type;
    EXPECT_EQ(rows.back()->hi, c.to) << c.type;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->lo, rows[i - 1]->hi) << c.type << " row " << i;
      EXPECT_LT(rows[i]->lo, rows[i]->hi);
    }
  }
}

TEST(KeyData, EveryLengthListIsARunOfItsSeries) {
  const auto series = lengthSeriesTexts();
  ASSERT_EQ(series.size(), 36u);
  EXPECT_EQ(series.front(), "  6");
  EXPECT_EQ(series.back(), "500");
  EXPECT_TRUE(std::is_sorted(lh::keys::kLengthSeries.begin(), lh::keys::kLengthSeries.end()));
  const std::vector<std::string> guideSeries(lh::keys::kGuideLengthSeries.begin(), lh::keys::kGuideLengthSeries.end());
  for (const auto& entry : guideSeries) {
    // L right-aligned in three characters, then "/" and L1.
    ASSERT_GE(entry.size(), 6u);
    EXPECT_EQ(entry[3], '/') << entry;
  }

  for (const auto& row : lh::keys::diameterRows()) {
    const auto& list = row.data.lengths;
    EXPECT_LE(list.size(), 15u);
    EXPECT_TRUE(isRunOf(list, row.types == lh::keys::kGuide ? guideSeries : series)) << row.lo << "-" << row.hi;
  }
  for (const auto& size : lh::keys::keySizes()) {
    EXPECT_LE(size.lengths.size(), 15u);
    EXPECT_TRUE(isRunOf(size.lengths, series)) << size.entry;
  }
  for (const auto& row : lh::keys::chosenKeyRows()) EXPECT_TRUE(isRunOf(row.data.lengths, series)) << row.entry;
}

TEST(KeyData, GuideRowsRepeatTheFlatRowsOfTheirRange) {
  for (const auto* guide : rowsOf(lh::keys::kGuide)) {
    const auto* flat = flatRowWithRange(guide->lo, guide->hi);
    ASSERT_NE(flat, nullptr) << guide->lo;
    EXPECT_EQ(guide->data.b, flat->data.b);
    EXPECT_EQ(guide->data.h, flat->data.h);
    EXPECT_EQ(guide->data.rMin, flat->data.rMin);
    EXPECT_EQ(guide->data.rMax, flat->data.rMax);
    EXPECT_EQ(guide->data.t, flat->data.t);
    EXPECT_EQ(guide->data.t1, flat->data.t1);
  }
}

TEST(KeyData, TaperRowsAddOnlyAHubDepthToTheFlatSizes) {
  for (const auto* taper : rowsOf(lh::keys::kTaper | lh::keys::kHookTaper)) {
    const auto* flat = flatRowWithRange(taper->lo, taper->hi);
    ASSERT_NE(flat, nullptr) << taper->lo;
    EXPECT_EQ(taper->data.b, flat->data.b);
    EXPECT_EQ(taper->data.h, flat->data.h);
    EXPECT_EQ(taper->data.rMin, flat->data.rMin);
    EXPECT_EQ(taper->data.rMax, flat->data.rMax);
    EXPECT_EQ(taper->data.t, flat->data.t);
    EXPECT_LT(taper->data.t1, flat->data.t1);
    // The hook-head taper keys up to 17 mm list lengths from 14 mm; every other list is the
    // flat row's.
    const bool ownList = taper->types == lh::keys::kHookTaper;
    EXPECT_EQ(texts(taper->data.lengths) == texts(flat->data.lengths), !ownList) << taper->lo;
    if (ownList) {
      EXPECT_EQ(taper->data.lengths.front(), " 14");
    }
  }
}

TEST(KeyData, KeySizeListAndItsLengthLists) {
  const auto list = lh::keys::keySizeList();
  EXPECT_EQ(list[0], "普通平键");
  EXPECT_EQ(list[1], " 2×2");
  EXPECT_EQ(list[26], "100×50");
  EXPECT_EQ(list[27], "薄型平键");
  EXPECT_EQ(list[28], " 5×3");
  EXPECT_EQ(list[41], " 36×12");
  for (const auto& size : lh::keys::keySizes()) {
    // One blank, b, "×", h; "100×50" without the blank.
    const std::string digits = std::to_string(size.b) + "×" + std::to_string(size.h);
    EXPECT_EQ(std::string(size.entry), size.b == 100 ? digits : " " + digits);
    EXPECT_EQ(list[static_cast<std::size_t>(size.position)], size.entry);
  }

  // The query of a chosen key lists the same lengths as the choice of its size.
  for (const auto& row : lh::keys::chosenKeyRows()) {
    const auto* size = lh::keys::findKeySize(row.entry);
    ASSERT_NE(size, nullptr) << row.entry;
    EXPECT_EQ(size->b, row.b);
    EXPECT_EQ(size->h, row.h);
    EXPECT_EQ(texts(size->lengths), texts(row.data.lengths)) << row.entry;
  }
  // " 36×20" and " 40×22" share one list.
  EXPECT_EQ(texts(lh::keys::findKeySize(" 36×20")->lengths), texts(lh::keys::findKeySize(" 40×22")->lengths));
}

TEST(KeyData, OrdinaryChosenKeysAreTheFlatRows) {
  const auto chosen = lh::keys::chosenKeyRows();
  const auto flat = rowsOf(lh::keys::kFlat);
  for (std::size_t i = 0; i < 26; ++i) {
    EXPECT_EQ(std::to_string(chosen[i].b), flat[i]->data.b) << i;
    EXPECT_EQ(std::to_string(chosen[i].h), flat[i]->data.h) << i;
    EXPECT_EQ(chosen[i].data.rMin, flat[i]->data.rMin) << i;
    EXPECT_EQ(chosen[i].data.rMax, flat[i]->data.rMax) << i;
    EXPECT_EQ(chosen[i].data.t, flat[i]->data.t) << i;
    EXPECT_EQ(chosen[i].data.t1, flat[i]->data.t1) << i;
    EXPECT_EQ(texts(chosen[i].data.lengths), texts(flat[i]->data.lengths)) << i;
  }
}

TEST(KeyData, ThinKeysTakeRadiiAndLengthsByWidthAndDepthsByHeight) {
  const auto chosen = lh::keys::chosenKeyRows();
  std::map<int, const ChosenKeyRow*> ordinaryByB;
  std::map<int, const ChosenKeyRow*> ordinaryByH;  // the first ordinary key of each height
  std::set<std::pair<int, int>> pairs;
  for (std::size_t i = 0; i < 26; ++i) {
    ordinaryByB[chosen[i].b] = &chosen[i];
    ordinaryByH.emplace(chosen[i].h, &chosen[i]);
  }
  for (const auto& row : chosen) {
    EXPECT_TRUE(pairs.emplace(row.b, row.h).second) << row.entry;  // no (b, h) twice
    EXPECT_GE(row.b, row.h) << row.entry;
  }
  for (std::size_t i = 26; i < 40; ++i) {
    const auto& thin = chosen[i];
    ASSERT_TRUE(ordinaryByB.count(thin.b)) << thin.entry;
    const auto& byB = *ordinaryByB.at(thin.b);
    EXPECT_LT(thin.h, byB.h) << thin.entry;
    EXPECT_EQ(thin.data.rMin, byB.data.rMin) << thin.entry;
    EXPECT_EQ(thin.data.rMax, byB.data.rMax) << thin.entry;
    EXPECT_EQ(texts(thin.data.lengths), texts(byB.data.lengths)) << thin.entry;
    ASSERT_TRUE(ordinaryByH.count(thin.h)) << thin.entry;
    const auto& byH = *ordinaryByH.at(thin.h);
    EXPECT_EQ(thin.data.t, byH.data.t) << thin.entry;
    EXPECT_EQ(thin.data.t1, byH.data.t1) << thin.entry;
  }
}

// A sample of cells, with the shaft and hub keyway depths and the length ranges as the keyway
// standard (GB/T 1095), the flat-key standard (GB/T 1096) and the thin-key standards give them.
TEST(KeyData, SampleCellsAgreeWithTheStandards) {
  struct Case {
    double d;
    int type;
    const char* b;
    const char* h;
    const char* rMin;
    const char* rMax;
    double t, t1;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {7, 0, "2", "2", "0.08", "0.16", 1.2, 1.0, "  6", " 20"},
      {25, 0, "8", "7", "0.16", "0.25", 4.0, 3.3, " 18", " 90"},
      {80, 0, "22", "14", "0.4", "0.6", 9.0, 5.4, " 63", "250"},
      {140, 0, "36", "20", "0.7", "1", 12.0, 8.4, "100", "400"},
      {470, 0, "100", "50", "2", "2.5", 31.0, 19.5, "250", "500"},
      {25, 1, "8", "7", "0.16", "0.25", 4.0, 3.3, " 25/13", " 90/54"},
      {25, 2, "8", "7", "0.16", "0.25", 4.0, 2.4, " 18", " 90"},
      {11, 3, "4", "4", "0.08", "0.16", 2.5, 1.2, " 14", " 45"},
      {470, 3, "100", "50", "2", "2.5", 31.0, 18.1, "250", "500"},
  };
  for (const auto& c : cases) {
    const auto* row = lh::keys::findDiameterRow(c.type, c.d);
    ASSERT_NE(row, nullptr) << c.d;
    EXPECT_EQ(row->data.b, c.b) << c.d;
    EXPECT_EQ(row->data.h, c.h) << c.d;
    EXPECT_EQ(row->data.rMin, c.rMin) << c.d;
    EXPECT_EQ(row->data.rMax, c.rMax) << c.d;
    EXPECT_EQ(row->data.t, c.t) << c.d;
    EXPECT_EQ(row->data.t1, c.t1) << c.d;
    EXPECT_EQ(row->data.lengths.front(), c.first) << c.d;
    EXPECT_EQ(row->data.lengths.back(), c.last) << c.d;
  }
  const auto* guide = lh::keys::findDiameterRow(1, 40);
  EXPECT_EQ(guide->data.h1, "3");
  EXPECT_EQ(guide->data.D, "8.5");
  EXPECT_EQ(guide->data.d1, "4.5");

  // Thin keys (GB/T 1566): 5×3 t 1.8, t1 1.4; 36×12 t 7.5, t1 4.9.
  const auto* thin = lh::keys::findChosenKeyRow(5, 3);
  EXPECT_EQ(thin->data.t, 1.8);
  EXPECT_EQ(thin->data.t1, 1.4);
  const auto* thick = lh::keys::findChosenKeyRow(36, 12);
  EXPECT_EQ(thick->data.t, 7.5);
  EXPECT_EQ(thick->data.t1, 4.9);
}

}  // namespace
