// The deviation texts of the preferred-fits window: shapes of the tables, the width of every
// zone against the standard tolerance of its grade, the equalities between tables, and a
// handful of cells in their stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fits/fit_lookup.h"
#include "fits/fits_data.h"
#include "main/standard/limit_tables.h"

namespace {

using lh::fits::FitEntry;
using lh::fits::FitRow;
using lh::fits::FitTable;

// A stored deviation text in whole micrometres, or nullopt when it is no well-formed
// deviation: "0" for zero, else a sign, digits, and at most three decimals.
std::optional<long> micrometres(std::string_view text) {
  if (text == "0") return 0;
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const bool negative = text[0] == '-';
  std::string_view rest = text.substr(1);
  const auto point = rest.find('.');
  std::string_view whole = rest.substr(0, point);
  std::string_view frac = point == std::string_view::npos ? std::string_view{} : rest.substr(point + 1);
  if (whole.empty() || frac.size() > 3 || (point != std::string_view::npos && frac.empty())) return std::nullopt;
  long w = 0;
  if (std::from_chars(whole.data(), whole.data() + whole.size(), w).ptr != whole.data() + whole.size()) {
    return std::nullopt;
  }
  long f = 0;
  if (!frac.empty()) {
    if (std::from_chars(frac.data(), frac.data() + frac.size(), f).ptr != frac.data() + frac.size()) return std::nullopt;
    for (std::size_t i = frac.size(); i < 3; ++i) f *= 10;
  }
  const long value = w * 1000 + f;
  if (value == 0) return std::nullopt;  // zero is written "0", never "+0.000"
  return negative ? -value : value;
}

// ITn in micrometres of the size step that ends at `upper`, from the main window's generated
// standard-tolerance table.
long standardTolerance(int grade, double upper) {
  static const lh::LimitTables tables = [] {
    lh::LimitTables t;
    t.fillTolerances();
    return t;
  }();
  return std::lround(tables.tolerance(grade, lh::sizeStepOf(static_cast<float>(upper))));
}

// "H7/g6" -> {"H7", "g6"}; the grade is the number after the letters.
std::pair<std::string, std::string> zones(std::string_view fit) {
  const auto slash = fit.find('/');
  return {std::string(fit.substr(0, slash)), std::string(fit.substr(slash + 1))};
}
int gradeOf(const std::string& zone) {
  const auto digit = zone.find_first_of("0123456789");
  return std::stoi(zone.substr(digit));
}

std::vector<const FitTable*> allTables() {
  std::vector<const FitTable*> out;
  for (const auto& e : lh::fits::fitEntries()) {
    out.push_back(&e.hole);
    if (e.shaft) out.push_back(&*e.shaft);
  }
  return out;
}

std::string stepName(const FitTable& t, std::size_t k) {
  return std::string(t.fit) + " " + std::to_string(static_cast<int>(t.bounds[k])) + "-" +
         std::to_string(static_cast<int>(t.bounds[k + 1]));
}

const FitEntry& entry(int label) { return lh::fits::fitEntries()[static_cast<std::size_t>(label - 1)]; }

TEST(FitsData, EveryZoneSpansTheStandardToleranceOfItsGrade) {
  for (const FitTable* t : allTables()) {
    const auto [hole, shaft] = zones(t->fit);
    for (std::size_t k = 0; k < t->rows.size(); ++k) {
      const FitRow& r = t->rows[k];
      const double upper = t->bounds[k + 1];
      const struct {
        const std::string& zone;
        std::string_view hi, lo;
      } pairs[] = {{hole, r.holeUpper, r.holeLower}, {shaft, r.shaftUpper, r.shaftLower}};
      for (const auto& p : pairs) {
        if (p.hi == "---" && p.lo == "---") continue;  // checked in NoValueCellsOnlyForC11AboveFiveHundred
        const auto hi = micrometres(p.hi);
        const auto lo = micrometres(p.lo);
        ASSERT_TRUE(hi && lo) << stepName(*t, k) << " " << p.zone << ": malformed \"" << p.hi << "\" or \"" << p.lo
                              << "\"";
        EXPECT_EQ(*hi - *lo, standardTolerance(gradeOf(p.zone), upper))
            << stepName(*t, k) << " " << p.zone << ": \"" << p.hi << "\" - \"" << p.lo << "\"";
      }
    }
  }
}

TEST(FitsData, StepListsAndRowCounts) {
  const std::vector<double> main(lh::fits::kFitSizeSteps.begin(), lh::fits::kFitSizeSteps.end());
  EXPECT_EQ(main, (std::vector<double>{0,    3,    6,    10,   18,   30,   50,   80,   120,  180,  250,  315,  400, 500,
                                       630,  800,  1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000}));

  // The press-fit lists keep the main steps up to 50 mm and split every main step above.
  const std::set<double> intermediate = {65,   100,  140,  160,  200,  225,  280,  355,  450,  560,  710,
                                         900,  1120, 1400, 1800, 2240, 2800, 3550, 4500, 5600, 7100, 9000};
  std::set<double> hole(main.begin(), main.end());
  hole.insert(intermediate.begin(), intermediate.end());
  EXPECT_EQ(std::vector<double>(hole.begin(), hole.end()),
            std::vector<double>(lh::fits::kPressFitHoleSteps.begin(), lh::fits::kPressFitHoleSteps.end()));
  std::set<double> shaft = hole;
  shaft.insert(40);
  EXPECT_EQ(std::vector<double>(shaft.begin(), shaft.end()),
            std::vector<double>(lh::fits::kPressFitShaftSteps.begin(), lh::fits::kPressFitShaftSteps.end()));

  const auto entries = lh::fits::fitEntries();
  ASSERT_EQ(entries.size(), 13U);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    EXPECT_EQ(e.hotspot, "Label" + std::to_string(i + 1));
    EXPECT_EQ(e.shape, lh::fits::kShapeNames[i]);
    EXPECT_EQ(e.shaft.has_value(), e.hotspot != "Label4") << e.hotspot;
    const bool press = e.hotspot == "Label6" || e.hotspot == "Label7";
    EXPECT_EQ(e.hole.rows.size(), press ? 48U : 26U) << e.hotspot;
    EXPECT_EQ(e.hole.bounds.data(), press ? lh::fits::kPressFitHoleSteps.data() : lh::fits::kFitSizeSteps.data());
    if (e.shaft) {
      EXPECT_EQ(e.shaft->rows.size(), press ? 49U : 26U) << e.hotspot;
      EXPECT_EQ(e.shaft->bounds.data(), press ? lh::fits::kPressFitShaftSteps.data() : lh::fits::kFitSizeSteps.data());
    }
  }
  for (const FitTable* t : allTables()) EXPECT_EQ(t->rows.size() + 1, t->bounds.size()) << t->fit;
}

TEST(FitsData, FitNamesAndZeroDeviationOfTheBasis) {
  const char* hole[] = {"H7/g6", "H7/h6", "H7/k6", "H7/n6", "H7/p6",   "H7/s6",  "H7/u6",
                        "H8/f7", "H8/h7", "H9/d9", "H9/h9", "H11/c11", "H11/h11"};
  const char* shaft[] = {"G7/h6", "H7/h6", "K7/h6", "", "P7/h6", "S7/h6", "U7/h6",
                         "F8/h7", "H8/h7", "D9/h9", "H9/h9", "C11/h11", "H11/h11"};
  for (int i = 0; i < 13; ++i) {
    const auto& e = lh::fits::fitEntries()[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.hole.fit, hole[i]);
    if (e.shaft) {
      EXPECT_EQ(e.shaft->fit, shaft[i]);
    }
    // Hole basis: the hole zone H starts at 0; shaft basis: the shaft zone h ends at 0.
    for (const auto& r : e.hole.rows) EXPECT_EQ(r.holeLower, "0") << e.hole.fit;
    if (e.shaft) {
      for (const auto& r : e.shaft->rows) EXPECT_EQ(r.shaftUpper, "0") << e.shaft->fit;
    }
  }
}

// One zone has one deviation per size, whichever hotspot writes it (in whatever form).
TEST(FitsData, TheSameZoneHasTheSameDeviationsInEveryTable) {
  struct Use {
    const FitTable* table;
    bool holeSide;
  };
  std::map<std::string, std::vector<Use>> byZone;
  for (const FitTable* t : allTables()) {
    const auto [hole, shaft] = zones(t->fit);
    byZone[hole].push_back({t, true});
    byZone[shaft].push_back({t, false});
  }
  int compared = 0;
  for (const auto& [zone, uses] : byZone) {
    for (std::size_t a = 1; a < uses.size(); ++a) {
      const Use& first = uses[0];
      const Use& other = uses[a];
      std::set<double> sizes(first.table->bounds.begin() + 1, first.table->bounds.end());
      sizes.insert(other.table->bounds.begin() + 1, other.table->bounds.end());
      for (double size : sizes) {
        const FitRow* r1 = lh::fits::findFitRow(*first.table, size);
        const FitRow* r2 = lh::fits::findFitRow(*other.table, size);
        ASSERT_TRUE(r1 && r2);
        const auto hi1 = micrometres(first.holeSide ? r1->holeUpper : r1->shaftUpper);
        const auto lo1 = micrometres(first.holeSide ? r1->holeLower : r1->shaftLower);
        const auto hi2 = micrometres(other.holeSide ? r2->holeUpper : r2->shaftUpper);
        const auto lo2 = micrometres(other.holeSide ? r2->holeLower : r2->shaftLower);
        EXPECT_EQ(hi1, hi2) << zone << " at " << size << " in " << first.table->fit << " and " << other.table->fit;
        EXPECT_EQ(lo1, lo2) << zone << " at " << size << " in " << first.table->fit << " and " << other.table->fit;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 300);
}

TEST(FitsData, EqualitiesBetweenBasesAndSteps) {
  // Above 3150 mm g6 and G7 take the deviations of h6 and H7: both bases write the same.
  const auto& g = entry(1);
  for (std::size_t k = 21; k < 26; ++k) {
    const FitRow& a = g.hole.rows[k];
    const FitRow& b = g.shaft->rows[k];
    EXPECT_EQ(std::vector<std::string_view>({a.holeUpper, a.holeLower, a.shaftUpper, a.shaftLower}),
              std::vector<std::string_view>({b.holeUpper, b.holeLower, b.shaftUpper, b.shaftLower}))
        << stepName(g.hole, k);
  }
  // Above 3150 mm n6 starts at 0.
  for (std::size_t k = 21; k < 26; ++k) EXPECT_EQ(entry(4).hole.rows[k].shaftLower, "0");

  // S7/h6 writes the same texts on its shaft-basis steps 30-40 and 40-50.
  const auto& s = entry(6).shaft->rows;
  EXPECT_EQ(s[5].holeUpper, s[6].holeUpper);
  EXPECT_EQ(s[5].holeLower, s[6].holeLower);
  EXPECT_EQ(s[5].shaftLower, s[6].shaftLower);

  // H7 and h6 keep their texts across the press-fit steps of one main step.
  for (int label : {6, 7}) {
    for (const FitTable* t : {&entry(label).hole, &*entry(label).shaft}) {
      for (std::size_t k = 1; k < t->rows.size(); ++k) {
        const double lower = t->bounds[k];
        if (std::count(lh::fits::kFitSizeSteps.begin(), lh::fits::kFitSizeSteps.end(), lower) != 0) continue;
        const FitRow& a = t->rows[k - 1];
        const FitRow& b = t->rows[k];
        if (t == &entry(label).hole) {
          EXPECT_EQ(a.holeUpper, b.holeUpper) << stepName(*t, k);
        } else {
          EXPECT_EQ(a.shaftLower, b.shaftLower) << stepName(*t, k);
        }
      }
    }
  }

  // The four fits with zero fundamental deviation share one description.
  for (int label : {9, 11, 13}) EXPECT_EQ(entry(label).description, entry(2).description);
  std::set<std::string_view> descriptions;
  for (const auto& e : lh::fits::fitEntries()) {
    EXPECT_TRUE(e.description.starts_with("    此公差")) << e.hotspot;
    descriptions.insert(e.description);
  }
  EXPECT_EQ(descriptions.size(), 10U);
}

TEST(FitsData, NoValueCellsOnlyForC11AboveFiveHundred) {
  for (const FitTable* t : allTables()) {
    for (std::size_t k = 0; k < t->rows.size(); ++k) {
      const FitRow& r = t->rows[k];
      const bool above500 = t->bounds[k] >= 500;
      const bool holeNone = t->fit == "C11/h11" && above500;
      const bool shaftNone = t->fit == "H11/c11" && above500;
      EXPECT_EQ(r.holeUpper == "---", holeNone) << stepName(*t, k);
      EXPECT_EQ(r.holeLower == "---", holeNone) << stepName(*t, k);
      EXPECT_EQ(r.shaftUpper == "---", shaftNone) << stepName(*t, k);
      EXPECT_EQ(r.shaftLower == "---", shaftNone) << stepName(*t, k);
    }
  }
}

// D9/h9 mirrors H9/d9 at every step; C11/h11 mirrors H11/c11 up to 500 mm except at
// 120-180 mm, where its C11 is +0.46/+0.21 against c11 -0.23/-0.48.
TEST(FitsData, ShaftBasisMirrorsHoleBasis) {
  for (int label : {10, 12}) {
    const auto& e = entry(label);
    for (std::size_t k = 0; k < 26; ++k) {
      const FitRow& h = e.hole.rows[k];
      const FitRow& s = e.shaft->rows[k];
      if (s.holeUpper == "---") continue;
      const bool mirrored = micrometres(s.holeUpper) == -*micrometres(h.shaftLower) &&
                            micrometres(s.holeLower) == -*micrometres(h.shaftUpper) &&
                            micrometres(s.shaftLower) == -*micrometres(h.holeUpper);
      const bool exception = label == 12 && k == 8;
      EXPECT_EQ(mirrored, !exception) << stepName(e.shaft.value(), k);
    }
  }
}

// Cells in their stored form, each read through the step lookup.
TEST(FitsData, StoredTextsAsWritten) {
  struct Case {
    int label;
    bool holeBasis;
    double size;
    FitRow expected;
  };
  const Case cases[] = {
      {1, true, 3, {"+0.01", "0", "-0.002", "-0.008"}},
      {2, true, 3, {"+0.010", "0", "0", "-0.006"}},
      {3, true, 3, {"+0.010", "0", "+0.006", "0"}},
      {1, false, 3.01, {"+0.016", "+0.004", "0", "-0.008"}},
      {1, true, 3150, {"+0.21", "0", "-0.038", "-0.173"}},
      {1, false, 3150.5, {"+0.26", "0", "0", "-0.165"}},
      {3, true, 500.5, {"+0.07", "0", "+0.044", "0"}},
      {3, false, 2600, {"0", "-0.21", "0", "-0.135"}},
      {4, true, 4000, {"+0.26", "0", "+0.165", "0"}},
      {5, false, 10000, {"-0.68", "-1.28", "0", "-0.38"}},
      {8, false, 2, {"+0.020", "+0.006", "0", "-0.01"}},
      {8, true, 60, {"+0.046", "0", "-0.03", "-0.06"}},
      {8, false, 60, {"+0.076", "+0.030", "0", "-0.030"}},
      {9, true, 60, {"+0.046", "0", "0", "-0.03"}},
      {9, false, 150, {"+0.063", "0", "0", "-0.04"}},
      {6, true, 160, {"+0.040", "0", "+0.125", "+0.10"}},
      {6, true, 2100, {"+0.175", "0", "+1.11", "+1.00"}},
      {6, false, 2100, {"-1.0", "-1.175", "0", "-0.11"}},
      {6, false, 5700, {"-2.8", "-3.2", "0", "-0.25"}},
      {6, false, 10000, {"-4.4", "-5.0", "0", "-0.38"}},
      {7, true, 420, {"+0.063", "0", "+0.53", "+0.49"}},
      {7, true, 10000, {"+0.60", "0", "+10.38", "+10.0"}},
      {7, false, 1100, {"-1.150", "-1.255", "0", "-0.066"}},
      {7, false, 5100, {"-5.6", "-6.0", "0", "-0.25"}},
      {10, true, 7000, {"+1.20", "0", "-0.8", "-2.0"}},
      {12, false, 150, {"+0.46", "+0.21", "0", "-0.25"}},
      {12, true, 10000, {"+3.8", "0", "---", "---"}},
      {13, false, 4500, {"+2.0", "0", "0", "-2.0"}},
  };
  for (const auto& c : cases) {
    const auto& e = entry(c.label);
    const FitRow* r = lh::fits::findFitRow(c.holeBasis ? e.hole : *e.shaft, c.size);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::vector<std::string_view>({r->holeUpper, r->holeLower, r->shaftUpper, r->shaftLower}),
              std::vector<std::string_view>({c.expected.holeUpper, c.expected.holeLower, c.expected.shaftUpper,
                                             c.expected.shaftLower}))
        << "Label" << c.label << (c.holeBasis ? " hole basis " : " shaft basis ") << c.size;
  }
}

}  // namespace
