// The counterbore table and its two lookups: the list choice by entry, the typed size by its
// four accepted forms, and the captions of cells without a value.
#include <gtest/gtest.h>

#include <string>

#include "thread_catalogue/counterbore_lookup.h"

namespace {

using namespace lh::thread_catalogue;

std::string joined(const CounterboreRow* row) {
  std::string out;
  for (auto c : counterboreCaptions(row)) out += "[" + std::string(c) + "]";
  return out;
}

TEST(CounterboreData, ShapeAndValueForms) {
  ASSERT_EQ(kCounterboreRows.size(), 21u);
  for (std::size_t i = 0; i < kCounterboreRows.size(); ++i) {
    EXPECT_EQ(kCounterboreRows[i].entry, kCounterboreEntries[i]);
    for (const auto& v : kCounterboreRows[i].values) {
      if (!v) continue;
      // A whole number below 10 has one leading blank; no other value has one.
      const bool singleDigit = v->size() == 2 && (*v)[0] == ' ' && (*v)[1] >= '0' && (*v)[1] <= '9';
      const bool plain = !v->empty() && (*v)[0] != ' ' && !(v->size() == 1 && (*v)[0] >= '0' && (*v)[0] <= '9');
      EXPECT_TRUE(singleDigit || plain) << kCounterboreRows[i].entry << " '" << *v << "'";
    }
  }
}

TEST(CounterboreLookup, ListChoice) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {" M3", "[0.5][ 9][ ][ 6][ 7][ 8][3.4][ 2][ ][1.9][1.65][2.4]"},
      {"(M22)", "[ ][42][38][ ][ ][44][24][14][22][ ][ ][19.4]"},
      {" M24", "[ 4][48][42][ ][ ][ ][26][15][24][ ][ ][21.5]"},
      {"(M27)", "[ ][54][46][ ][ ][55][30][17][27][ ][ ][23.8]"},
      {" M48", "[ 8][96][ ][ ][ ][98][52][30][ ][ ][ ][38]"},
      {" M72", "[10][132][ ][ ][ ][ ][78][45][ ][ ][ ][58]"},
      {" M10", "[ 2][24][18][18][21][24][11][6.4][10][ 6][ 5][8.4]"},
  };
  for (const auto& [entry, captions] : cases) EXPECT_EQ(joined(counterboreByEntry(entry)), captions) << entry;
  const std::string blanks = "[ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ]";
  EXPECT_EQ(joined(nullptr), blanks);
  for (auto t : {"M10", "10", " M14", "螺纹规格", ""}) EXPECT_EQ(counterboreByEntry(t), nullptr) << t;
}

TEST(CounterboreLookup, TypedSizes) {
  const std::pair<std::string_view, std::string_view> accepted[] = {
      {"8", " M8"},       {" 8", " M8"},      {"M8", " M8"},        {" M8", " M8"},    {"10", " M10"},
      {"M10", " M10"},    {"(M18)", "(M18)"}, {"M18", "(M18)"},     {"18", "(M18)"},   {" 18", "(M18)"},
      {"14", "(M14)"},    {"3", " M3"},       {"72", " M72"},       {"M72", " M72"},   {" 27", "(M27)"},
  };
  for (const auto& [typed, entry] : accepted) {
    const auto* row = counterboreByTyped(typed);
    ASSERT_NE(row, nullptr) << "'" << typed << "'";
    EXPECT_EQ(row->entry, entry) << "'" << typed << "'";
  }
  const std::string_view rejected[] = {
      " M18", " M14", " M22", " M27", "m10",  "M10 ", "010", "10.0", "螺纹规格", "", " ", "    ", "M", "(M10)",
      "-",    "1E309", "&HFFFFFFFFF", "１０", "Ｍ10", "1", "7", "100", "M 10", "\tM10",
  };
  for (auto t : rejected) EXPECT_EQ(counterboreByTyped(t), nullptr) << "'" << t << "'";
  EXPECT_EQ(counterboreByTyped(std::string(10000, '1')), nullptr);
  // No two rows share an accepted text: each row's forms find that row.
  for (const auto& row : kCounterboreRows) EXPECT_EQ(counterboreByTyped(row.entry), &row) << row.entry;
}

}  // namespace
