// The size-step search of the fit hotspots: bounds belong to the step they close, and
// anything outside 0 < x <= 10000 (or unreadable) finds no row.
#include <gtest/gtest.h>

#include <string>

#include "common/numbers.h"
#include "fits/fit_lookup.h"
#include "fits/fits_data.h"

namespace {

using lh::fits::FitTable;

// The step number (1-based) that the typed text falls in, or 0.
int stepOf(const FitTable& table, std::string_view typed) {
  const auto* row = lh::fits::findFitRow(table, lh::leadingNumber(typed));
  return row == nullptr ? 0 : static_cast<int>(row - table.rows.data()) + 1;
}

TEST(FitsLookup, SizeStepsOfEachList) {
  const auto& main = lh::fits::fitEntries()[0].hole;     // H7/g6, 26 steps
  const auto& pressHole = lh::fits::fitEntries()[5].hole;  // H7/s6, 48 steps
  const auto& pressShaft = *lh::fits::fitEntries()[5].shaft;  // S7/h6, 49 steps
  struct Case {
    const FitTable* table;
    const char* typed;
    int step;
  };
  const Case cases[] = {
      {&main, "3", 1},          {&main, "3.01", 2},       {&main, "0.001", 1},    {&main, "0", 0},
      {&main, "-5", 0},         {&main, "10000", 26},     {&main, "10000.1", 0},  {&main, "10001", 0},
      {&main, "500", 13},       {&main, "500.5", 14},     {&main, "3150", 21},    {&main, "3150.5", 22},
      {&main, "2 5", 5},        {&main, "25mm", 5},       {&main, "abc", 0},      {&main, "", 0},
      {&main, "1E309", 0},      {&main, "-1E309", 0},     {&main, "1e3", 16},     {&main, "&H10", 4},
      {&pressHole, "40", 6},    {&pressHole, "50", 6},    {&pressHole, "50.5", 7}, {&pressHole, "160", 12},
      {&pressHole, "10000", 48}, {&pressShaft, "40", 6},  {&pressShaft, "45", 7},  {&pressShaft, "50", 7},
      {&pressShaft, "50.5", 8}, {&pressShaft, "24", 5},   {&pressShaft, "10000", 49}, {&pressShaft, "10001", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stepOf(*c.table, c.typed), c.step) << c.table->fit << " '" << c.typed << "'";
  }
}

}  // namespace

namespace {

// One line per case: fit (0 = H7/g6), basis, typed size → the four deviations, or the kind.
TEST(FitsLookup, AnswersOfTheHotspots) {
  using Kind = lh::fits::FitAnswer::Kind;
  struct Case {
    int fit;
    bool holeBasis;
    const char* typed;
    Kind kind;
    const char* texts;  // hole upper|hole lower|shaft upper|shaft lower
  };
  const Case cases[] = {
      {0, true, "25", Kind::Found, "+0.021|0|-0.007|-0.020"},
      {0, false, "25", Kind::Found, "+0.028|+0.007|0|-0.013"},
      {3, true, "25", Kind::Found, "+0.021|0|+0.028|+0.015"},
      {3, false, "25", Kind::NotOnThisBasis, ""},
      {3, false, "abc", Kind::NotOnThisBasis, ""},
      {0, true, "0", Kind::OutOfRange, ""},
      {0, true, "1E309", Kind::OutOfRange, ""},
      {12, true, "10001", Kind::OutOfRange, ""},
  };
  for (const auto& c : cases) {
    const auto answer = lh::fits::answerFit(lh::fits::fitEntries()[static_cast<std::size_t>(c.fit)], c.holeBasis, c.typed);
    EXPECT_EQ(answer.kind, c.kind) << c.fit << " " << c.typed;
    if (answer.kind != Kind::Found) continue;
    const auto& r = *answer.row;
    EXPECT_EQ(std::string(r.holeUpper) + "|" + std::string(r.holeLower) + "|" + std::string(r.shaftUpper) + "|" +
                  std::string(r.shaftLower),
              c.texts)
        << c.fit << " " << c.typed;
  }
}

}  // namespace
