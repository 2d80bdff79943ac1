// The pins window's tables: their shape, the equalities between the type set-ups and the row
// chains, the form of every entry, and a sample of cells in their stored form.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "common/text.h"
#include "pins/continuation_data.h"
#include "pins/pin_choice_data.h"
#include "pins/pin_lookup.h"

namespace {

using namespace lh::pins;

std::vector<const PinLengthRow*> allRows() {
  std::vector<const PinLengthRow*> rows;
  for (auto chain : {diameterChoiceRows(), firstTickRows(), secondTickRows()}) {
    for (const auto& r : chain) rows.push_back(&r);
  }
  return rows;
}

// A row's text of the second result box, or `none` where it has none.
std::string_view secondaryOr(const PinLengthRow& row, std::string_view none) {
  return row.secondary ? row.secondary->view() : none;
}

std::vector<std::string_view> diametersOfRows(std::span<const PinLengthRow> chain, std::string_view type) {
  std::vector<std::string_view> out;
  for (const auto& r : chain) {
    if (r.type == type) out.push_back(r.diameter);
  }
  return out;
}

TEST(PinsData, Shapes) {
  EXPECT_EQ(pinTypeList().size(), 10u);
  EXPECT_EQ(pinTypeSetups().size(), 12u);
  EXPECT_EQ(springPinShearLoads().size(), 24u);
  EXPECT_EQ(diameterChoiceRows().size(), 46u);
  EXPECT_EQ(firstTickRows().size(), 54u);
  EXPECT_EQ(secondTickRows().size(), 34u);
  EXPECT_EQ(threadedTaperDeductions().size(), 11u);

  // The type list is the set-up table without the two grooved pins, in the same order.
  std::vector<std::string_view> offered;
  for (const auto& s : pinTypeSetups()) {
    if (s.type != kParallelGroovedPin && s.type != kTaperGroovedPin) offered.push_back(s.type);
  }
  EXPECT_EQ(offered, std::vector<std::string_view>(pinTypeList().begin(), pinTypeList().end()));
  // Every type text fills twelve display columns: blanks count one, the Chinese characters two.
  for (auto type : pinTypeList()) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < type.size();) {
      const bool ascii = static_cast<unsigned char>(type[i]) < 0x80;
      columns += ascii ? 1 : 2;
      i += ascii ? 1 : 3;
    }
    EXPECT_EQ(columns, 12u) << type;
  }
}

TEST(PinsData, DiameterListsEqualTheRowKeys) {
  struct Case {
    std::string_view type;
    std::span<const PinLengthRow> chain;
  };
  const Case cases[] = {
      {kSplitPin, diameterChoiceRows()},
      {kCylindricalPin, diameterChoiceRows()},
      {kInternalThreadCylindricalPin, diameterChoiceRows()},
      {kThreadedCylindricalPin, diameterChoiceRows()},
      {kSpringPin, firstTickRows()},
      {kClevisPin, firstTickRows()},
      {kSplitTaperPin, firstTickRows()},
      {kTaperPin, secondTickRows()},
      {kInternalThreadTaperPin, secondTickRows()},
      {kThreadedEndTaperPin, secondTickRows()},
  };
  for (const auto& c : cases) {
    const auto* setup = findPinType(c.type);
    ASSERT_NE(setup, nullptr) << c.type;
    EXPECT_EQ(std::vector<std::string_view>(setup->diameters.begin(), setup->diameters.end()),
              diametersOfRows(c.chain, c.type))
        << c.type;
    EXPECT_LE(setup->diameters.size(), static_cast<std::size_t>(kDiameterListCapacity));
  }
  // Spring-pin loads and threaded-end deductions are keyed by exactly their type's diameters.
  std::vector<std::string_view> loadKeys, deductionKeys;
  for (const auto& l : springPinShearLoads()) loadKeys.push_back(l.diameter);
  for (const auto& d : threadedTaperDeductions()) deductionKeys.push_back(d.diameter);
  const auto* spring = findPinType(kSpringPin);
  const auto* threadedEnd = findPinType(kThreadedEndTaperPin);
  EXPECT_EQ(loadKeys, std::vector<std::string_view>(spring->diameters.begin(), spring->diameters.end()));
  EXPECT_EQ(deductionKeys, std::vector<std::string_view>(threadedEnd->diameters.begin(), threadedEnd->diameters.end()));
  // The grooved pins and the list's other types have no rows at all.
  for (const auto* r : allRows()) EXPECT_TRUE(r->type != kParallelGroovedPin && r->type != kTaperGroovedPin);
}

TEST(PinsData, EveryRowIsWellFormed) {
  std::set<std::pair<std::string_view, std::string_view>> pairs;
  for (const auto* r : allRows()) {
    const std::string where = std::string(r->type) + " " + std::string(r->diameter);
    EXPECT_TRUE(pairs.insert({r->type, r->diameter}).second) << "pair twice: " << where;
    EXPECT_GE(r->lengths.size(), 1u) << where;
    EXPECT_LE(r->lengths.size(), static_cast<std::size_t>(kLengthListCapacity)) << where;
    double previous = 0;
    for (auto entry : r->lengths) {
      ASSERT_FALSE(entry.empty()) << where;
      // Each entry begins with its length, and the lengths ascend strictly.
      const auto length = startingNumber(entry);
      ASSERT_TRUE(length.has_value()) << where << " " << entry;
      EXPECT_GT(*length, previous) << where << " " << entry;
      previous = *length;
    }
    // The second result box holds at most five characters.
    if (r->secondary) {
      EXPECT_LE(lh::codePointCount(*r->secondary), 5u) << where;
    }
  }
  EXPECT_EQ(pairs.size(), 134u);
  // Thread sizes only for the two threaded cylindrical pins; wall thickness and hole for spring
  // and clevis pins; nothing for the rest.
  for (const auto* r : allRows()) {
    const bool has = r->type == kInternalThreadCylindricalPin || r->type == kThreadedCylindricalPin ||
                     r->type == kSpringPin || r->type == kClevisPin;
    EXPECT_EQ(r->secondary.has_value(), has) << r->type << " " << r->diameter;
  }
}

// Entries written out: count, first, last and the second value.
TEST(PinsData, SampleRows) {
  struct Case {
    std::span<const PinLengthRow> chain;
    std::string_view type, diameter;
    std::size_t count;
    std::string_view first, last, secondary;
  };
  const Case cases[] = {
      {diameterChoiceRows(), kSplitPin, "0.6", 6, "4", "12", ""},
      {diameterChoiceRows(), kSplitPin, "6.3", 12, "32", "112", ""},
      {diameterChoiceRows(), kSplitPin, "20", 6, "160", "280", ""},
      {diameterChoiceRows(), kCylindricalPin, "5", 14, "10", "40", ""},
      {diameterChoiceRows(), kCylindricalPin, "50", 7, "95", "200", ""},
      {diameterChoiceRows(), kInternalThreadCylindricalPin, "6", 15, "16", "60", "M4"},
      {diameterChoiceRows(), kInternalThreadCylindricalPin, "40", 10, "80", "200", "M20"},
      {diameterChoiceRows(), kThreadedCylindricalPin, "10", 9, "18(b=11)", "35(b=11)", "M10"},
      {diameterChoiceRows(), kThreadedCylindricalPin, "18", 8, "30(b=22)", "60(b=22)", "M18"},
      {firstTickRows(), kSpringPin, "3.5", 18, "4", "40", "0.75"},
      {firstTickRows(), kSpringPin, "14", 31, "10", "200", "3"},
      {firstTickRows(), kSpringPin, "50", 26, "20", "200", "9.5"},
      {firstTickRows(), kClevisPin, "4", 13, "6 /l=3", "30/l=27", "1.6"},
      {firstTickRows(), kClevisPin, "28", 18, "40 /l=32", "180/l=172", "6.3"},
      {firstTickRows(), kClevisPin, "60", 8, "90 /l=78", "200/l=188", "10"},
      {firstTickRows(), kSplitTaperPin, "3", 7, "30/l=10", "55/l=10", ""},
      {firstTickRows(), kSplitTaperPin, "6", 11, "50 /l=15", "100/l=15", ""},
      {secondTickRows(), kTaperPin, "8", 21, "22", "120", ""},
      {secondTickRows(), kTaperPin, "50", 13, "65", "200", ""},
      {secondTickRows(), kInternalThreadTaperPin, "50", 6, "100", "200", ""},
      {secondTickRows(), kThreadedEndTaperPin, "20", 4, "120 (M16)", "190 (M16)", ""},
      {secondTickRows(), kThreadedEndTaperPin, "50", 6, "220 (M36)", "400 (M36)", ""},
  };
  for (const auto& c : cases) {
    const auto* r = findLengthRow(c.chain, c.type, c.diameter);
    ASSERT_NE(r, nullptr) << c.type << " " << c.diameter;
    EXPECT_EQ(r->lengths.size(), c.count) << c.type << " " << c.diameter;
    EXPECT_EQ(r->lengths.front(), c.first) << c.type << " " << c.diameter;
    EXPECT_EQ(r->lengths.back(), c.last) << c.type << " " << c.diameter;
    EXPECT_EQ(secondaryOr(*r, ""), c.secondary) << c.type << " " << c.diameter;
  }
}

TEST(PinsData, WholeRowsAndTexts) {
  auto entries = [](std::span<const PinLengthRow> chain, std::string_view type, std::string_view d) {
    const auto* r = findLengthRow(chain, type, d);
    return r == nullptr ? std::vector<std::string_view>{} : std::vector<std::string_view>(r->lengths.begin(), r->lengths.end());
  };
  using V = std::vector<std::string_view>;
  // The clevis pins' entries are padded to the width of the row's longest length.
  EXPECT_EQ(entries(firstTickRows(), kClevisPin, "3"),
            (V{"6 /l=4", "8 /l=6", "10/l=8", "12/l=10", "14/l=12", "16/l=14", "18/l=16", "20/l=18", "22/l=20"}));
  EXPECT_EQ(entries(firstTickRows(), kClevisPin, "6")[14], "48/l=45");
  EXPECT_EQ(entries(firstTickRows(), kClevisPin, "10")[24], "100/l=96");
  EXPECT_EQ(entries(diameterChoiceRows(), kThreadedCylindricalPin, "6"),
            (V{"12(b=6.6)", "14(b=6.6)", "18(b=6.6)", "20(b=6.6)"}));
  EXPECT_EQ(entries(secondTickRows(), kThreadedEndTaperPin, "8"), (V{"55 (M8)", "60 (M8)", "65 (M8)", "75 (M8)"}));
  EXPECT_EQ(entries(secondTickRows(), kTaperPin, "10"),
            (V{"26", "28", "30", "32", "35", "40", "45", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95",
               "100", "120", "140", "160"}));
  EXPECT_EQ(entries(firstTickRows(), kSpringPin, "5").size(), 25u);

  // Texts that carry their blanks and signs as they stand.
  const auto* cylindrical = findPinType(kCylindricalPin);
  EXPECT_EQ(cylindrical->description,
            "   圆 柱 销\r\nGB/T119.1 普通\r\nGB/T119.2 淬火\r\n\r\n"
            "用于定位，也可用于连接。两端均有15°的引导锥。直径偏差有u6、m6、h8、h11四种,默认是m6。");
  EXPECT_TRUE(findPinType(kSplitTaperPin)->description.starts_with("开尾锥销  GB/T877\r\n\r\n锥度1:50"));
  EXPECT_TRUE(findPinType(kTaperGroovedPin)->description.starts_with("槽销(全长锥槽)\r\nGB/T13829.5\r\n槽销(半长锥槽)\r\nGB/T13829.6\r\n\r\n  沿销体"));
  EXPECT_TRUE(findPinType(kTaperGroovedPin)->diameters.empty());
  EXPECT_EQ(findPinType(kClevisPin)->caption, "开口 销孔:");
  EXPECT_EQ(findPinType(kSpringPin)->caption, "重型 壁厚:");
  EXPECT_TRUE(kIntroduction.starts_with("  销主要用于定位，"));
  EXPECT_TRUE(kIntroduction.ends_with("硬度为HRC30～36。"));
  EXPECT_EQ(lh::codePointCount(kIntroduction), 115u);

  struct Enabled {
    std::string_view type;
    bool text2, text1;
  };
  const Enabled enabled[] = {{kCylindricalPin, false, true}, {kParallelGroovedPin, false, true},
                             {kSplitPin, false, false},      {kTaperGroovedPin, true, true},
                             {kSpringPin, true, true},       {kInternalThreadCylindricalPin, true, true}};
  for (const auto& e : enabled) {
    EXPECT_EQ(findPinType(e.type)->text2Enabled, e.text2) << e.type;
    EXPECT_EQ(findPinType(e.type)->text1Enabled, e.text1) << e.type;
  }
}

// A sample checked against the published pin standards: double shear loads and wall
// thicknesses of heavy spring pins, and the length ranges of taper pins.
TEST(PinsData, SampleAgainstTheStandards) {
  struct Spring {
    std::string_view d, load, wall;
  };
  const Spring springs[] = {{"3", "6320 N", "0.6"}, {"10", "70160 N", "2"}, {"21", "298200 N", "4"},
                            {"38", "1003000 N", "7.5"}, {"50", "1685000 N", "9.5"}};
  for (const auto& s : springs) {
    EXPECT_EQ(shearLoadText(kSpringPin, s.d).value_or("?"), s.load) << s.d;
    EXPECT_EQ(secondaryOr(*findLengthRow(firstTickRows(), kSpringPin, s.d), "?"), s.wall) << s.d;
  }
  struct Range {
    std::string_view d, first, last;
  };
  const Range tapers[] = {{"3", "12", "45"}, {"6", "22", "90"}, {"12", "32", "180"}, {"40", "60", "200"}};
  for (const auto& t : tapers) {
    const auto* r = findLengthRow(secondTickRows(), kTaperPin, t.d);
    EXPECT_EQ(r->lengths.front(), t.first) << t.d;
    EXPECT_EQ(r->lengths.back(), t.last) << t.d;
  }
}

}  // namespace
