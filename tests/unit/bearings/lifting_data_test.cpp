// The lifting tables: the six lists and their tables agree key for entry, captions keep their
// stored layout (blanks included), the equalities between rows and entries hold, and a sample
// of rows shows exactly its captions.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bearings/lifting_choice.h"
#include "bearings/lifting_data.h"

namespace {

using lh::lifting::LiftingList;
using lh::lifting::LiftingRow;

const LiftingList& list(std::string_view combo) { return *lh::lifting::liftingList(combo); }

int label(std::string_view name) {
  for (int i = 0; i < lh::lifting::kValueLabelCount; ++i) {
    if (lh::lifting::kValueLabels[static_cast<std::size_t>(i)] == name) return i;
  }
  throw std::runtime_error("no such label");
}

// The captions a row gives, as label=caption pairs of the non-empty ones.
std::map<std::string, std::string> filled(const LiftingRow& row) {
  std::map<std::string, std::string> out;
  for (std::size_t i = 0; i < row.captions.size(); ++i) {
    if (!row.captions[i].empty()) out[std::string(lh::lifting::kValueLabels[i])] = row.captions[i];
  }
  return out;
}

const LiftingRow& row(std::string_view combo, std::string_view key) {
  const auto* r = lh::lifting::findLiftingRow(list(combo), key);
  if (r == nullptr) throw std::runtime_error("no row " + std::string(key));
  return *r;
}

// The numbers in an entry text such as "柱形d22X20" or "钩形H35Xδ16".
std::vector<std::string> numbersIn(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      cur += c;
    } else if (!cur.empty()) {
      out.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

TEST(LiftingData, ListsTitlesAndTables) {
  struct Row {
    const char* combo;
    const char* title;
    const char* toolTip;
    std::size_t entries;
    bool keysInListOrder;
  };
  const Row rows[] = {
      {"Combo2", "螺钉", "", 15, true},
      {"Combo3", "螺母", "应配合8g级螺栓/螺柱(抗拉强度≤500帕)使用。", 26, true},
      {"Combo4", "铸造吊耳", "", 20, true},
      {"Combo5", "焊接吊耳", "", 14, true},
      {"Combo6", "普通钢丝绳", "抗拉强度140kgf/mm2(纤维芯)", 24, false},
      {"Combo7", "重要用途钢丝绳", "最低抗拉强度160kgf/mm2(纤维芯)", 46, false},
  };
  const auto lists = lh::lifting::liftingLists();
  ASSERT_EQ(lists.size(), std::size(rows));
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const auto& l = lists[i];
    SCOPED_TRACE(rows[i].combo);
    EXPECT_EQ(l.combo, rows[i].combo);
    EXPECT_EQ(l.title, rows[i].title);
    EXPECT_EQ(l.toolTip, rows[i].toolTip);
    ASSERT_EQ(l.entries.size(), rows[i].entries);
    ASSERT_EQ(l.rows.size(), rows[i].entries);
    std::set<std::string_view> keys, entries(l.entries.begin(), l.entries.end());
    for (std::size_t k = 0; k < l.rows.size(); ++k) {
      keys.insert(l.rows[k].key);
      if (rows[i].keysInListOrder) {
        EXPECT_EQ(l.rows[k].key, l.entries[k]);
      }
      // Every entry finds its own row.
      EXPECT_EQ(lh::lifting::findLiftingRow(l, l.entries[k])->key, l.entries[k]);
    }
    EXPECT_EQ(keys, entries);
    EXPECT_EQ(keys.size(), l.entries.size());
  }
  EXPECT_EQ(lh::lifting::liftingList("Combo16"), nullptr);
  EXPECT_EQ(list("Combo4").entries.back(), "钩形H330Xδ140");
}

TEST(LiftingData, EyeBoltsAndNuts) {
  EXPECT_EQ(filled(row("Combo2", "M8")),
            (std::map<std::string, std::string>{
                {"LabelD", "20"}, {"LabelD1", " 8"}, {"LabelD2", "36"}, {"LabelL", "16"}, {"Labelcz", "120      160"}}));
  EXPECT_EQ(row("Combo2", "M100X6").captions[0], "20000    13000");
  EXPECT_EQ(row("Combo3", "M8").captions[static_cast<std::size_t>(label("LabelL"))], "");
  // Load captions: the second number begins at the tenth character.
  for (const char* combo : {"Combo2", "Combo3"}) {
    for (const auto& r : list(combo).rows) {
      const std::string_view load = r.captions[0];
      SCOPED_TRACE(std::string(combo) + " " + std::string(r.key));
      ASSERT_GT(load.size(), 10u);
      const auto gap = load.find(' ');
      EXPECT_EQ(load.find_first_not_of(' ', gap), 9u);
      EXPECT_EQ(load.substr(0, gap).find_first_not_of("0123456789"), std::string_view::npos);
      EXPECT_EQ(load.substr(9).find_first_not_of("0123456789"), std::string_view::npos);
    }
  }
  // Each finer-pitch nut from M20 on shows what its coarse partner shows.
  const auto& nuts = list("Combo3").rows;
  for (std::size_t i = 4; i + 1 < nuts.size(); i += 2) {
    EXPECT_EQ(nuts[i].captions, nuts[i + 1].captions) << nuts[i].key << " " << nuts[i + 1].key;
    EXPECT_EQ(numbersIn(nuts[i].key)[0], numbersIn(nuts[i + 1].key)[0]);
  }
}

TEST(LiftingData, LugsFollowTheirEntries) {
  const std::size_t d = static_cast<std::size_t>(label("LabelD")), ll = static_cast<std::size_t>(label("Labelll")),
                    hh = static_cast<std::size_t>(label("Labelhh")), h = static_cast<std::size_t>(label("Labelh")),
                    b = static_cast<std::size_t>(label("Labelb")), k = static_cast<std::size_t>(label("Labelk")),
                    hf = static_cast<std::size_t>(label("Labelhf"));
  for (const char* combo : {"Combo4", "Combo5"}) {
    for (const auto& r : list(combo).rows) {
      SCOPED_TRACE(std::string(r.key));
      const auto n = numbersIn(r.key);
      ASSERT_EQ(n.size(), 2u);
      if (r.key.starts_with("柱形")) {
        EXPECT_EQ(r.captions[d], n[0]);
        EXPECT_EQ(r.captions[ll], n[1]);
      } else if (std::string_view(combo) == "Combo4") {
        EXPECT_EQ(r.captions[hh], n[0]);
        EXPECT_EQ(r.captions[b], n[1]);
      }
      EXPECT_TRUE(combo == std::string_view("Combo4") ? r.captions[hf].empty() : r.captions[k].empty());
      EXPECT_EQ(r.captions[0].find(' '), std::string_view::npos);
      EXPECT_FALSE(r.captions[0].empty());
    }
  }
  // The welded hook-form lugs differ from their entries in three places.
  EXPECT_EQ(row("Combo5", "钩形h80Xδ20").captions[h], "70");
  EXPECT_EQ(row("Combo5", "钩形h80Xδ20").captions[hh], "80");
  EXPECT_EQ(row("Combo5", "钩形h100Xδ25").captions[b], "26");
  EXPECT_EQ(row("Combo5", "钩形h160Xδ35").captions[b], "36");
  EXPECT_EQ(row("Combo5", "钩形h190Xδ40").captions[h], "190");

  EXPECT_EQ(filled(row("Combo4", "柱形d22X20")),
            (std::map<std::string, std::string>{{"LabelD", "22"},
                                                {"LabelD1", "35"},
                                                {"Labelll", "20"},
                                                {"Labelrr", "6"},
                                                {"Labelk", "3"},
                                                {"Labelcz", "700"}}));
  EXPECT_EQ(filled(row("Combo4", "钩形H128Xδ54")),
            (std::map<std::string, std::string>{
                {"Labelhh", "128"}, {"LabelR1", "20"}, {"LabelR2", "108"}, {"Labelb", "54"}, {"Labelcz", "3900"}}));
  EXPECT_EQ(filled(row("Combo5", "钩形h190Xδ40")).size(), 11u);
  for (const char* key : {"柱形d110X98", "柱形d125X115", "柱形d160X140", "柱形d200X160"}) {
    EXPECT_EQ(row("Combo5", key).captions[hf], "17") << key;
  }
}

TEST(LiftingData, WireRopes) {
  for (const char* combo : {"Combo6", "Combo7"}) {
    for (const auto& r : list(combo).rows) {
      SCOPED_TRACE(std::string(r.key));
      // A rope fills the load only; a group heading fills nothing.
      const auto f = filled(r);
      if (r.key.starts_with("[")) {
        EXPECT_TRUE(f.empty());
      } else {
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f.begin()->first, "Labelcz");
      }
    }
  }
  // Ordinary ropes: two numbers, the second at the tenth character (a six-digit one at the ninth).
  for (const auto& r : list("Combo6").rows) {
    const std::string_view c = r.captions[0];
    if (c.empty()) continue;
    SCOPED_TRACE(std::string(r.key));
    EXPECT_TRUE(c.size() == 13 || c.size() == 14);
    const auto second = c.find_first_not_of(' ', c.find(' '));
    EXPECT_EQ(second, c.size() - second == 6 ? 8u : 9u);
  }
  // Important-use ropes: one number and up to two trailing blanks; the two constructions agree
  // on every diameter both list.
  std::map<std::string, std::string> by19;
  for (const auto& r : list("Combo7").rows) {
    const std::string_view c = r.captions[0];
    if (c.empty()) continue;
    const std::string number(c.substr(0, c.find(' ')));
    EXPECT_LE(c.size() - number.size(), 2u) << r.key;
    const std::string diameter(r.key.substr(r.key.find("Φ")));
    if (r.key.starts_with("6X19")) {
      by19[diameter] = number;
    } else if (by19.contains(diameter)) {
      EXPECT_EQ(by19[diameter], number) << r.key;
    }
  }
  EXPECT_EQ(by19.size(), 16u);
  EXPECT_EQ(list("Combo6").rows[22].key, "[6X19+NF]");
  EXPECT_EQ(list("Combo6").rows[23].key, "[6X37+NF]");
  struct Cell {
    const char* combo;
    const char* key;
    const char* load;
  };
  const Cell cells[] = {
      {"Combo6", "6X19 -6.2", "2000     2800"},     {"Combo6", "6X37-52.0(2寸)", "140500  198690"},
      {"Combo6", "6X37-43.0(1寸5')", "97550   137950"}, {"Combo6", "6X37-19.5(6'半)", "19750    27930"},
      {"Combo7", "6X19 Φ12", "7600"},               {"Combo7", "6X37 Φ12", "7600 "},
      {"Combo7", "6X37 Φ44", "101900"},             {"Combo7", "6X37 Φ64", "216100 "},
      {"Combo7", "6X19 Φ13", "8900  "},             {"Combo7", "[6X37S+FC]", ""},
  };
  for (const auto& c : cells) EXPECT_EQ(row(c.combo, c.key).captions[0], c.load) << c.key;
}

TEST(LiftingChoice, KeysAreExact) {
  for (const char* text : {"m8", "M8 ", " M8", "", "螺钉", "6X19-6.2", "6x19 -6.2", "6X19 Φ12 ", "钩形h35Xδ16"}) {
    for (const auto& l : lh::lifting::liftingLists()) {
      EXPECT_EQ(lh::lifting::findLiftingRow(l, text), nullptr) << l.combo << " '" << text << "'";
    }
  }
}

}  // namespace
