// The centre-hole tables and lookup: six types with their lists, 68 rows whose keys are those
// lists, the columns each group fills, the 75°/90° keys that need their type button, and a
// sample of rows.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "keys/centre_hole_data.h"
#include "keys/centre_hole_lookup.h"

namespace {

using lh::keys::CentreHoleGroup;
using lh::keys::CentreHoleRow;

std::size_t cellIndex(std::string_view name) {
  for (std::size_t i = 0; i < lh::keys::kCentreHoleCells.size(); ++i) {
    if (lh::keys::kCentreHoleCells[i] == name) return i;
  }
  ADD_FAILURE() << "no cell " << name;
  return 0;
}

TEST(CentreHoleData, TypesListsAndRows) {
  const auto types = lh::keys::centreHoleTypes();
  ASSERT_EQ(types.size(), 6u);
  const char* buttons[] = {"Option1", "Option6", "Option5", "Option4", "Option2", "Option3"};
  const char* captions[] = {"60° A 型", "60° B 型", "60° C 型", "60° R 型", "75°ABD型", "90°ABD型"};
  const std::size_t counts[] = {15, 15, 10, 11, 10, 7};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(types[i].button, buttons[i]);
    EXPECT_EQ(types[i].caption, captions[i]);
    EXPECT_EQ(types[i].sizes.size(), counts[i]);
    EXPECT_EQ(types[i].drawing, i < 4 ? lh::keys::kDrawing60 : lh::keys::kDrawing7590);
    EXPECT_EQ(types[i].left, 360);
    if (i > 0) {
      EXPECT_GT(types[i].top, types[i - 1].top);
    }
    EXPECT_LE(types[i].sizes.size(), static_cast<std::size_t>(lh::keys::kCentreHoleListCapacity));
  }

  // The rows of each group are the entries of its type's list, in list order.
  const auto rows = lh::keys::centreHoleRows();
  ASSERT_EQ(rows.size(), 68u);
  std::size_t at = 0;
  for (const auto& type : types) {
    for (const auto& entry : type.sizes) {
      ASSERT_LT(at, rows.size());
      EXPECT_EQ(rows[at].key, entry) << type.button;
      ++at;
    }
  }
}

TEST(CentreHoleData, ColumnsEachGroupFills) {
  const std::map<CentreHoleGroup, std::set<std::string_view>> filled = {
      {CentreHoleGroup::A60, {"LabelD", "LabelD1", "LabelL", "LabelL1", "Labelt", "毛坯重量"}},
      {CentreHoleGroup::B60, {"LabelD", "LabelD1", "LabelD2", "LabelL", "LabelL1", "毛坯重量"}},
      {CentreHoleGroup::C60, {"LabelD", "LabelD0", "LabelD1", "LabelD2", "LabelL", "LabelL1", "毛坯重量"}},
      {CentreHoleGroup::R60, {"LabelD", "LabelD1", "LabelL", "LabelR1", "LabelR2"}},
      {CentreHoleGroup::Deg75, {"LabelD", "LabelD1", "LabelD2", "LabelL", "LabelL0", "LabelL1", "Labela", "毛坯重量"}},
      {CentreHoleGroup::Deg90, {"LabelD", "LabelD1", "LabelD2", "LabelL", "LabelL0", "LabelL1", "Labela", "毛坯重量"}},
  };
  for (const auto& row : lh::keys::centreHoleRows()) {
    const auto& columns = filled.at(row.group);
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const auto name = lh::keys::kCentreHoleCells[i];
      if (!columns.count(name)) {
        EXPECT_EQ(row.cells[i], "") << row.key << " " << name;
      }
    }
  }
  // The filled columns without a value: the blank weight of A and B up to 2 mm, and L of A
  // up to 2 mm.
  for (const auto& row : lh::keys::centreHoleRows()) {
    const bool small = row.key == " A1" || row.key == "(A1.25)" || row.key == " A1.6" || row.key == " A2" ||
                       row.key == " B1" || row.key == "(B1.25)" || row.key == " B1.6" || row.key == " B2";
    if (row.group != CentreHoleGroup::R60) {
      EXPECT_EQ(row.cells[cellIndex("毛坯重量")].empty(), small) << row.key;
    }
    if (row.group == CentreHoleGroup::A60) {
      EXPECT_EQ(row.cells[cellIndex("LabelL")].empty(), small) << row.key;
    }
  }
}

TEST(CentreHoleData, SharedKeysNeedTheirButton) {
  std::set<std::string_view> shared;
  for (const auto& row : lh::keys::centreHoleRows()) {
    if (row.needsOption != 0) shared.insert(row.key);
    if (row.needsOption == 2) {
      EXPECT_EQ(row.group, CentreHoleGroup::Deg75) << row.key;
    }
    if (row.needsOption == 3) {
      EXPECT_EQ(row.group, CentreHoleGroup::Deg90) << row.key;
    }
  }
  EXPECT_EQ(shared, (std::set<std::string_view>{"A/B/D20", "A/B/D30", "A/B/D40", "A/B/D45", "A/B/D50"}));
  // Every other key is unique in the table.
  std::map<std::string_view, int> seen;
  for (const auto& row : lh::keys::centreHoleRows()) ++seen[row.key];
  for (const auto& [key, n] : seen) EXPECT_EQ(n, shared.count(key) ? 2 : 1) << key;
}

TEST(CentreHoleLookup, RowsByKeyAndButton) {
  struct Case {
    const char* key;
    bool option2, option3;
    // D, D0, D1, D2, L, L0, L1, Rmax, Rmin, a, b, t, weight; nullptr: no row
    std::vector<const char*> cells;
  };
  const Case cases[] = {
      {" A1", false, false, {" 1", "", "2.12", "", "", "", "0.97", "", "", "", "", "0.9", ""}},
      {" A2.5", false, false, {"2.5", "", "5.3", "", " 6", "", "2.42", "", "", "", "", "2.2", "200"}},
      {" A24", false, false, {" 24", "", " 58", "", " 58", "", "29.4", "", "", "", "", "20.8", "10000"}},
      {"(B8)", false, false, {" 8", "", " 17", "22.4", "16.4", "", "9.4", "", "", "", "", "", "2000"}},
      {"C-M24", false, false, {" M24", " 26", "34.2", " 38", "18", "", " 8", "", "", "", "", "", "10000"}},
      {" R10", false, false, {" 10", "", "21.2", "", "22.5", "", "", "31.5", "25", "", "", "", ""}},
      {"A/B/D20", true, false, {" 20", "", " 60", " 85", "50", "63", "53", "", "", " 3", "", "", "9000"}},
      {"A/B/D20", false, true, {" 20", "", " 80", "100", "50", "61", "53", "", "", " 3", "", "", "20000"}},
      {"A/B/D50", false, true, {" 50", "", "200", "250", "120", "138", "126", "", "", " 8", "", "", "150000"}},
      {"A/B/D3", false, false, {" 3", "", " 9", " 18", " 7", "12", " 8", "", "", " 1", "", "", "200"}},
      {"A/B/D3", false, true, {" 3", "", " 9", " 18", " 7", "12", " 8", "", "", " 1", "", "", "200"}},
      {"A/B/D14", true, false, {" 14", "", " 40", " 70", "30", "38", "32", "", "", " 2", "", "", "5000"}},
      {"A/B/D30", false, false, {}},
      {"型号", false, false, {}},
      {"A1", false, false, {}},
      {" a1", false, false, {}},
      {" A1 ", false, false, {}},
      {"", true, true, {}},
  };
  for (const auto& c : cases) {
    const auto* row = lh::keys::findCentreHoleRow(c.key, c.option2, c.option3);
    if (c.cells.empty()) {
      EXPECT_EQ(row, nullptr) << "'" << c.key << "'";
      continue;
    }
    ASSERT_NE(row, nullptr) << "'" << c.key << "'";
    ASSERT_EQ(c.cells.size(), 13u);
    for (std::size_t i = 0; i < 13; ++i) {
      EXPECT_EQ(row->cells[i], c.cells[i]) << c.key << " " << lh::keys::kCentreHoleCells[i];
    }
  }
}

TEST(CentreHoleLookup, CellWithoutValueShowsOneBlank) {
  EXPECT_EQ(lh::keys::centreHoleCaption(""), " ");
  EXPECT_EQ(lh::keys::centreHoleCaption(" 1"), " 1");
  EXPECT_EQ(lh::keys::centreHoleCaption("2.12"), "2.12");
  EXPECT_EQ(lh::keys::findCentreHoleType("Option5")->caption, "60° C 型");
  EXPECT_EQ(lh::keys::findCentreHoleType("Option7"), nullptr);
}

}  // namespace
