// The pipe, taper pipe and unified thread tables of the thread catalogue: their shapes, the
// agreement of the family size lists with the row keys, the equalities between the tables, and
// the values checked against the thread profiles and standards they come from.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"
#include "thread_catalogue/catalogue_data.h"
#include "thread_catalogue/catalogue_lookup.h"

namespace {

using namespace lh::thread_catalogue;

// "9.728mm" or "9.147±0.107" -> thousandths of a millimetre (the value before "±" or "mm").
long thousandths(std::string_view text) {
  const auto end = text.find_first_not_of("0123456789.");
  text = text.substr(0, end);
  const auto point = text.find('.');
  long whole = 0;
  std::from_chars(text.data(), text.data() + (point == std::string_view::npos ? text.size() : point), whole);
  long frac = 0;
  int digits = 0;
  if (point != std::string_view::npos) {
    const auto f = text.substr(point + 1);
    std::from_chars(f.data(), f.data() + f.size(), frac);
    digits = static_cast<int>(f.size());
  }
  while (digits < 3) {
    frac *= 10;
    ++digits;
  }
  return whole * 1000 + frac;
}

int threadsPerInch(std::string_view text) {
  int n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

// The basic thread height h of the 55° profile, 0.640327 P, in whole thousandths.
long h55(int tpi) { return std::lround(0.640327 * 25.4 / tpi * 1000.0); }

// The size part of a pipe key (" G  1/8" -> "1/8", " PT1 1/4" -> "1 1/4").
std::string pipeSize(std::string_view key) {
  std::string_view rest = key.substr(key.find_first_of("0123456789"));
  return std::string(rest);
}

const Family& family(std::string_view hotspot) {
  const Family* f = familyByHotspot(hotspot);
  EXPECT_NE(f, nullptr) << hotspot;
  return *f;
}

template <class Rows>
std::vector<std::string_view> keysOf(const Rows& rows, std::size_t from = 0, std::size_t count = SIZE_MAX) {
  std::vector<std::string_view> keys;
  for (std::size_t i = from; i < rows.size() && i < from + count; ++i) keys.push_back(rows[i].key);
  return keys;
}

TEST(CatalogueData, FamilyListsAreTheRowKeysInTableOrder) {
  auto entries = [](std::string_view hotspot) {
    const auto& e = family(hotspot).entries;
    return std::vector<std::string_view>(e.begin(), e.end());
  };
  EXPECT_EQ(entries("圆柱管螺纹55"), keysOf(kGRows));
  EXPECT_EQ(entries("锥管55"), keysOf(kRRows));
  EXPECT_EQ(entries("英制锥55"), keysOf(kPtRows));
  EXPECT_EQ(entries("锥管60"), keysOf(kNptRows));
  EXPECT_EQ(entries("UNC粗牙螺纹"), keysOf(kUnifiedRows, 0, 23));
  EXPECT_EQ(entries("UNF细牙螺纹"), keysOf(kUnifiedRows, 23, 13));
  EXPECT_EQ(entries("方螺纹"), std::vector<std::string_view>{"规格暂略"});
  EXPECT_EQ(entries("米制锥螺纹"), std::vector<std::string_view>{"规格暂略"});
  for (const auto& f : kFamilies) EXPECT_LE(static_cast<int>(f.entries.size()), kFamilyListCapacity) << f.hotspot;
}

TEST(CatalogueData, HeadingsAndKeyForms) {
  const std::pair<std::string_view, std::string_view> headings[] = {
      {"圆柱管螺纹55", "圆柱管螺纹"}, {"锥管55", "圆锥管螺纹"},     {"英制锥55", "英制锥管螺纹"},
      {"锥管60", "美制锥管螺纹"},     {"UNC粗牙螺纹", "美制粗牙螺纹"}, {"UNF细牙螺纹", "美制细牙螺纹"},
      {"方螺纹", "矩形螺纹"},         {"米制锥螺纹", "米制锥螺纹"}};
  for (const auto& [hotspot, heading] : headings) EXPECT_EQ(family(hotspot).heading, heading);

  std::set<std::string_view> all;
  std::size_t count = 0;
  auto collect = [&](const auto& rows) {
    for (const auto& r : rows) {
      all.insert(r.key);
      ++count;
    }
  };
  collect(kGRows);
  collect(kRRows);
  collect(kPtRows);
  collect(kNptRows);
  collect(kUnifiedRows);
  EXPECT_EQ(count, 115u);
  EXPECT_EQ(all.size(), count) << "keys are unique across the five tables";
  for (const auto& r : kNptRows) {
    EXPECT_EQ(lh::codePointCount(r.key), 14u) << r.key;
    EXPECT_TRUE(r.key.ends_with("NPT")) << r.key;
  }
  for (std::size_t i = 0; i < kUnifiedRows.size(); ++i) {
    EXPECT_EQ(lh::codePointCount(kUnifiedRows[i].key), 12u) << kUnifiedRows[i].key;
    EXPECT_TRUE(kUnifiedRows[i].key.ends_with(i < 23 ? "UNC" : "UNF")) << kUnifiedRows[i].key;
  }
  EXPECT_EQ(kUnifiedRows[8].key, "1     -8 UNC");
  EXPECT_EQ(kUnifiedRows[14].key, "2    -4.5UNC");
  EXPECT_EQ(kUnifiedRows[18].key, "    3 -4 UNC");
}

// Pitch and minor diameters follow the 55° profile of ISO 228-1 and ISO 7-1 in every row, and
// the G rows carry the pitch-diameter tolerance of ISO 228-1 for their threads per inch.
TEST(CatalogueData, PipeThreadsFollowThe55DegreeProfile) {
  for (const auto& g : kGRows) {
    const int n = threadsPerInch(g.threadsPerInch);
    EXPECT_EQ(thousandths(g.major) - h55(n), thousandths(g.pitchWithTolerance)) << g.key;
    EXPECT_EQ(thousandths(g.major) - 2 * h55(n), thousandths(g.minor)) << g.key;
    const std::string_view tol = g.pitchWithTolerance.substr(g.pitchWithTolerance.find("±") + 2);
    const bool large = thousandths(g.major) > thousandths("59.614");  // from G 2 1/4 on
    const std::string_view expected = n == 28 ? "0.107" : n == 19 ? "0.125" : n == 14 ? "0.142" : large ? "0.217" : "0.180";
    EXPECT_EQ(tol, expected) << g.key;
  }
  for (const auto& r : kRRows) {
    const int n = threadsPerInch(r.threadsPerInch);
    EXPECT_EQ(thousandths(r.major) - h55(n), thousandths(r.pitch)) << r.key;
    EXPECT_EQ(thousandths(r.major) - 2 * h55(n), thousandths(r.minor)) << r.key;
  }
  for (const auto& pt : kPtRows) {
    const int n = threadsPerInch(pt.threadsPerInch);
    EXPECT_EQ(thousandths(pt.major) - 2 * h55(n), thousandths(pt.minor)) << pt.key;
  }
}

// The three pipe families share their diameters size by size; PT continues above 6 in with
// 25.4 mm of major diameter per inch of size.
TEST(CatalogueData, PipeFamiliesAgreeSizeBySize) {
  auto gBySize = [](const std::string& size) -> const GRow* {
    for (const auto& g : kGRows) {
      if (pipeSize(g.key) == size) return &g;
    }
    return nullptr;
  };
  for (const auto& r : kRRows) {
    if (const GRow* g = gBySize(pipeSize(r.key))) {
      EXPECT_EQ(r.major, g->major) << r.key;
      EXPECT_EQ(r.minor, g->minor) << r.key;
      EXPECT_EQ(r.threadsPerInch, g->threadsPerInch) << r.key;
    } else {
      EXPECT_EQ(r.key, " R  1/16");  // the only R size without a G row
    }
  }
  for (const auto& pt : kPtRows) {
    if (const GRow* g = gBySize(pipeSize(pt.key))) {
      EXPECT_EQ(pt.major, g->major) << pt.key;
      EXPECT_EQ(pt.minor, g->minor) << pt.key;
    } else {
      const int inches = std::stoi(pipeSize(pt.key));
      EXPECT_EQ(thousandths(pt.major), thousandths("163.830") + (inches - 6) * 25400) << pt.key;
    }
  }
  // Rows without an item, and rows that repeat another's items.
  for (const auto& r : kRRows) {
    const bool noGauge = r.key == " R1 3/4" || r.key == " R3 1/2";
    EXPECT_EQ(r.gaugeDistance.has_value(), !noGauge) << r.key;
    EXPECT_EQ(r.threadLength.has_value(), r.key != " R  1/16") << r.key;
  }
  for (std::size_t i = 0; i < kPtRows.size(); ++i) EXPECT_EQ(kPtRows[i].preDrill.has_value(), i < 12) << kPtRows[i].key;
  EXPECT_EQ(kRRows[16].gaugeDistance, kRRows[15].gaugeDistance);
  EXPECT_EQ(kRRows[16].threadLength, kRRows[15].threadLength);
  EXPECT_EQ(kRRows[8].gaugeDistance, kRRows[7].gaugeDistance);
  EXPECT_EQ(kRRows[8].threadLength, kRRows[7].threadLength);
}

// The ISO 7-1 basic gauge lengths with their tolerances, by size.
TEST(CatalogueData, TaperGaugeDistancesOfIso7) {
  const std::pair<std::string_view, std::string_view> iso7[] = {
      {" R  1/16", "4±0.9mm"},   {" R  1/8", "4±0.9mm"},    {" R  1/4", "6±1.3mm"},   {" R  3/8", "6.4±1.3mm"},
      {" R  1/2", "8.2±1.8mm"},  {" R  3/4", "9.5±1.8mm"},  {" R1", "10.4±2.3mm"},    {" R1 1/4", "12.7±2.3mm"},
      {" R1 1/2", "12.7±2.3mm"}, {" R2", "15.9±2.3mm"},     {" R2 1/2", "17.5±3.5mm"}, {" R3", "20.6±3.5mm"},
      {" R4", "25.4±3.5mm"},     {" R5", "28.6±3.5mm"},     {" R6", "28.6±3.5mm"}};
  for (const auto& [key, gauge] : iso7) {
    bool found = false;
    for (const auto& r : kRRows) {
      if (r.key != key) continue;
      found = true;
      EXPECT_EQ(r.gaugeDistance, gauge) << key;
    }
    EXPECT_TRUE(found) << key;
  }
}

// NPT: the gauge-plane pitch diameter E1 of ASME B1.20.1 (inches), the major and minor
// diameters 0.8 P above and below it, and the hand-tight engagement L1 in threads times P.
TEST(CatalogueData, NptAgainstAsmeB1201) {
  struct Ref {
    double e1Inches;
    double l1Threads;
    double tpi;
  };
  const Ref refs[] = {{0.28118, 4.32, 27}, {0.37360, 4.36, 27},  {0.49163, 4.10, 18},  {0.62701, 4.32, 18},
                      {0.77843, 4.48, 14}, {0.98887, 4.75, 14},  {1.23863, 4.60, 11.5}, {1.58338, 4.83, 11.5},
                      {1.82234, 4.83, 11.5}, {2.29627, 5.01, 11.5}, {2.76216, 5.46, 8},  {3.38850, 6.13, 8},
                      {3.88881, 6.57, 8},  {4.38712, 6.75, 8},   {5.44929, 7.50, 8},   {6.50597, 7.66, 8},
                      {8.50003, 8.50, 8},  {10.62094, 9.68, 8},  {12.61781, 10.88, 8}};
  ASSERT_EQ(std::size(refs), kNptRows.size());
  for (std::size_t i = 0; i < kNptRows.size(); ++i) {
    const auto& row = kNptRows[i];
    const auto& ref = refs[i];
    const double p = 25.4 / ref.tpi;
    EXPECT_EQ(thousandths(row.pitch), std::lround(ref.e1Inches * 25400.0)) << row.key;
    EXPECT_LE(std::abs(static_cast<double>(thousandths(row.major) - thousandths(row.pitch)) - 0.8 * p * 1000.0), 1.0) << row.key;
    EXPECT_LE(std::abs(static_cast<double>(thousandths(row.pitch) - thousandths(row.minor)) - 0.8 * p * 1000.0), 1.0) << row.key;
    EXPECT_LE(std::abs(static_cast<double>(thousandths(row.gaugeLength)) - ref.l1Threads * p * 1000.0), 1.0) << row.key;
  }
}

// Unified sizes: the UNC and UNF series of ASME B1.1 from 1/4 in (threads per inch in the key),
// the nominal diameter the size in inches times 25.4 mm to three decimals, halves to even.
TEST(CatalogueData, UnifiedNominalDiameters) {
  const std::pair<std::string_view, int> series[] = {
      {"1/4", 20}, {"5/16", 18}, {"3/8", 16}, {"7/16", 14}, {"1/2", 13}, {"5/8", 11}, {"3/4", 10}, {"7/8", 9},
      {"1", 8},    {"1 1/8", 7}, {"1 1/4", 7}, {"1 3/8", 6}, {"1 1/2", 6}, {"1 3/4", 5}, {"2", 0},  {"2 1/4", 0},
      {"2 1/2", 4}, {"2 3/4", 4}, {"3", 4},    {"3 1/4", 4}, {"3 1/2", 4}, {"3 3/4", 4}, {"4", 4},
      {"1/4", 28}, {"5/16", 24}, {"3/8", 24}, {"7/16", 20}, {"1/2", 20}, {"5/8", 18}, {"3/4", 16}, {"7/8", 14},
      {"1", 12},   {"1 1/8", 12}, {"1 1/4", 12}, {"1 3/8", 12}, {"1 1/2", 12}};
  ASSERT_EQ(std::size(series), kUnifiedRows.size());
  for (std::size_t i = 0; i < kUnifiedRows.size(); ++i) {
    const auto& row = kUnifiedRows[i];
    const auto [size, tpi] = series[i];
    // The size in sixteenths of an inch.
    long sixteenths = 0;
    std::string_view s = size;
    if (const auto blank = s.find(' '); blank != std::string_view::npos || s.find('/') == std::string_view::npos) {
      const auto whole = s.substr(0, blank);
      sixteenths = 16L * std::stol(std::string(whole));
      s = blank == std::string_view::npos ? std::string_view{} : s.substr(blank + 1);
    }
    if (!s.empty()) {
      const auto slash = s.find('/');
      const long num = std::stol(std::string(s.substr(0, slash)));
      const long den = std::stol(std::string(s.substr(slash + 1)));
      sixteenths += num * (16 / den);
    }
    // 25.4 mm per inch = 25400 thousandths; per sixteenth 1587.5: round half to even.
    const long twice = sixteenths * 25400 * 2 / 16;  // twice the thousandths, exact
    long expected = twice / 2;
    if (twice % 2 != 0 && expected % 2 != 0) ++expected;
    EXPECT_EQ(thousandths(row.nominal), expected) << row.key;
    const std::string tpiText = tpi == 0 ? "4.5" : std::to_string(tpi);
    EXPECT_NE(row.key.find("-" + tpiText), std::string_view::npos) << row.key;
  }
}

}  // namespace
