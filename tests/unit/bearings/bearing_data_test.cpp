// The bearing data: shape of the nine type rows and their size lists, the layout of every size
// entry, bore codes that agree with the bores, the self-aligning rows against the 22-series
// reference, the tolerance table's shape and order, and a sample of cells.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bearings/bearing_data.h"
#include "common/text.h"

namespace {

using lh::bearings::BearingType;
using lh::bearings::Surface;

const BearingType& type(std::string_view button) {
  for (const auto& t : lh::bearings::bearingTypes()) {
    if (t.button == button) return t;
  }
  throw std::runtime_error("no such button");
}

std::optional<int> number(std::string_view text) {
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string trim(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// Bore d read from the entry's first field.
int boreOf(std::string_view entry) { return *number(trim(entry.substr(0, entry.find('*')))); }

// The bore that a designation's bore code stands for: after "/" the bore itself; else the last
// two digits, 00 to 03 for 10, 12, 15, 17 mm and five times the code from 04 on.
int boreOfDesignation(std::string_view designation) {
  const auto slash = designation.find('/');
  if (slash != std::string_view::npos) return *number(designation.substr(slash + 1));
  std::string digits;
  for (char c : designation) {
    if (c >= '0' && c <= '9') digits += c;
    else if (!digits.empty()) break;  // a suffix such as "C", "AC", "E"
  }
  // The small deep groove bearings 623 to 629 give a bore below 10 mm by one digit.
  if (digits.size() == 3 && digits.starts_with("62")) return digits[2] - '0';
  const int code = *number(std::string_view(digits).substr(digits.size() - 2));
  constexpr int kSmall[] = {10, 12, 15, 17};
  return code < 4 ? kSmall[code] : code * 5;
}

bool isSizeEntry(std::string_view entry) { return entry.find('*') != std::string_view::npos; }

TEST(BearingData, NineTypesWithTheirListLengthsAndLegends) {
  struct Row {
    const char* button;
    std::size_t sizes;
    const char* title;
    const char* doubleClickTitle;
    const char* legend;
  };
  const Row rows[] = {
      {"Option3", 95, "深沟球轴承", "  深沟球轴承", "d(内径)*D(外径)*B(厚度) 单列编号"},
      {"Option4", 23, "调心球轴承", "  调心球轴承", "d(内径)*D(外径)*B(厚度) 编号"},
      {"Option5", 33, "角接触球轴承", " 角接触球轴承", "d(内径)*D(外径)*B(厚度) 单列编号"},
      {"Option6", 37, "圆柱滚子轴承", " 圆柱滚子轴承", "d(内径)*D(外径)*B(厚度) 单列编号-E代表加强型"},
      {"Option7", 59, "调心滚子轴承", " 调心滚子轴承", "d(内径)*D(外径)*B(厚度) 双列编号"},
      {"Option8", 70, "单列圆锥滚子轴承", "单列圆锥滚子..", "d(内径)*D(外径)*B/T(内圈厚度/总厚) 单列编号"},
      {"Option9", 46, "推力球轴承", "推力球轴承/", "d(内径)*D(外径)*H(高度) 单向编号"},
      {"Option10", 26, "推力滚子轴承", " 推力滚子轴承", "d(内径)*D(外径)*H(高度) 编号"},
      {"Option11", 34, "推力调心滚子轴承", "推力调心滚子..", "d(内径)*D(外径)*H(高度) 编号"},
  };
  const auto types = lh::bearings::bearingTypes();
  ASSERT_EQ(types.size(), std::size(rows));
  for (std::size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(rows[i].button);
    EXPECT_EQ(types[i].button, rows[i].button);
    EXPECT_EQ(types[i].sizes.size(), rows[i].sizes);
    EXPECT_LE(types[i].sizes.size(), static_cast<std::size_t>(lh::bearings::kSizeListCapacity));
    EXPECT_EQ(types[i].title, rows[i].title);
    EXPECT_EQ(types[i].doubleClickTitle, rows[i].doubleClickTitle);
    EXPECT_EQ(types[i].legend, rows[i].legend);
    for (auto e : types[i].sizes) EXPECT_FALSE(e.empty());
    for (std::string_view l : types[i].lines) EXPECT_EQ(l.find_first_of("\r\n"), std::string_view::npos) << l;
  }
}

// Every size entry puts its designation at the eighteenth character (the radial "7244AC" at
// the seventeenth) after a dimension field in its type's layout; the bore code of every
// designation names the entry's bore.
TEST(BearingData, SizeEntriesKeepTheirLayoutAndBoreCodes) {
  const std::set<std::string_view> radial = {"Option3", "Option4", "Option5", "Option6", "Option7"};
  int checked = 0;
  for (const auto& t : lh::bearings::bearingTypes()) {
    for (std::string_view e : t.sizes) {
      SCOPED_TRACE(std::string(t.button) + " '" + std::string(e) + "'");
      if (!isSizeEntry(e)) continue;
      const bool wide = e.ends_with("7244AC");
      const std::size_t at = wide ? 16 : 17;
      ASSERT_GT(e.size(), at);
      EXPECT_NE(e[at], ' ');
      EXPECT_EQ(e[at - 1], ' ');
      const std::string field = trim(e.substr(0, at));
      const std::string designation(e.substr(at));
      EXPECT_EQ(designation.find(' '), std::string::npos);
      for (unsigned char c : e) EXPECT_LT(c, 0x80);
      if (radial.contains(t.button)) {
        // d and D right-aligned in three characters, B in two (three where it has three digits).
        EXPECT_EQ(e[3], '*');
        EXPECT_EQ(e[7], '*');
      } else if (t.button == "Option9") {
        EXPECT_EQ(e.substr(0, 11).find_first_not_of(" 0123456789*"), std::string_view::npos);
        EXPECT_EQ(e[3], '*');
        EXPECT_EQ(e[7], '*');
        EXPECT_NE(e[10], ' ');
      } else if (t.button == "Option8") {
        EXPECT_EQ(field.find(' '), std::string::npos);
        EXPECT_NE(field.find('/'), std::string::npos);
      } else {
        EXPECT_EQ(e[3], '*');
        EXPECT_EQ(e[7], '*');
        EXPECT_NE(e[8], ' ');
      }
      if (!radial.contains(t.button)) {
        EXPECT_GE(e.size(), 22u);
        EXPECT_LE(e.size(), 24u);
      }
      EXPECT_EQ(boreOfDesignation(designation), boreOf(e));
      ++checked;
    }
  }
  EXPECT_EQ(checked, 423 - 3 - 2);  // all entries but the three closing lines and two group headers
}

TEST(BearingData, ClosingLinesAndGroupHeaders) {
  EXPECT_EQ(type("Option7").sizes.back(), " ------ ( 略 ) ------ ");
  EXPECT_EQ(type("Option9").sizes.back(), " ------- (略) -------- ");
  EXPECT_EQ(type("Option11").sizes.back(), " ------- (略) -------- ");
  EXPECT_EQ(type("Option10").sizes[0], " 单向单列推力圆柱");
  EXPECT_EQ(type("Option10").sizes[15], " 单向单列推力圆锥");
  EXPECT_EQ(type("Option10").sizes[25], "380*670*175      99476");
}

std::vector<std::vector<std::string>> readCsv(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// Positions 10 to 22 of the self-aligning list are the 22-series bearings of the reference,
// with their own outside diameters and widths.
TEST(BearingData, SelfAligningRowsAreThe22Series) {
  const auto rows = readCsv(std::string(LH_REFERENCE_DIR) + "/../bearings/self-aligning-22-series.csv");
  ASSERT_EQ(rows.size(), 13u);
  const auto& sizes = type("Option4").sizes;
  const int bores[] = {35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 100, 105, 110};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    char expected[40];
    std::snprintf(expected, sizeof expected, "%3s*%3s*%2s       %s", r[1].c_str(), r[2].c_str(), r[3].c_str(),
                  r[0].c_str());
    EXPECT_EQ(sizes[10 + i], expected);
    EXPECT_EQ(boreOf(sizes[10 + i]), bores[i]);
  }
}

TEST(BearingData, SampleEntries) {
  struct Cell {
    const char* button;
    std::size_t position;
    const char* entry;
  };
  const Cell cells[] = {
      {"Option3", 0, "  3*  8* 3       619/3"},
      {"Option3", 94, "500*670*78       619/500"},
      {"Option3", 83, "260*400*65       6052"},
      {"Option4", 0, " 10* 30*14       2200"},
      {"Option4", 10, " 35* 72*23       2207"},
      {"Option4", 22, "110*200*53       2222"},
      {"Option5", 32, "220*400*65      7244AC"},
      {"Option6", 19, "105*190*36       N221"},
      {"Option7", 0, " 30* 62*20       22206"},
      {"Option7", 52, "260*440*144      23152"},  // a 22252 would be 260*480*130
      {"Option8", 0, "12*32*10/11.25   30201"},
      {"Option8", 1, "15*35*11/11.75   30202"},  // 12.25 would repeat the +1.25 of 30203 to 30205
      {"Option8", 4, "20*47*14/15.25   30204"},
      {"Option8", 7, "25*52*15/16.25   30205"},  // 15.25 is the total width of 30204
      {"Option8", 69, "360*480*76/76    32972"},
      {"Option9", 0, " 10* 26* 11      51200"},
      {"Option9", 44, "500*670*135      512/500"},
      {"Option10", 18, "170*340*103      99434"},
      {"Option11", 0, " 60*130*42       29412"},
      {"Option11", 32, "500*750*150      293/500"},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(type(c.button).sizes[c.position], c.entry) << c.button << " " << c.position;
  }
}

TEST(BearingData, DescriptionsLineByLine) {
  EXPECT_EQ(type("Option8").lines.size() + 1, 15u);
  int empty = 0;
  for (auto l : type("Option8").lines) empty += l.empty() ? 1 : 0;
  EXPECT_EQ(empty, 3);
  EXPECT_EQ(type("Option11").lines.back(), " 3. 摩擦系数较低,极限转速中。");
  EXPECT_EQ(type("Option3").lines.size() + 1, 10u);
  EXPECT_EQ(type("Option7").lines.size() + 1, 11u);
  EXPECT_EQ(type("Option7").lines[3], "C/W33---带油孔");
  // Thrust ball bearings carry axial loads only.
  EXPECT_EQ(type("Option9").lines[7], " 2. 不能承受径向载荷，只能承受一或两个方向的轴向载荷。可限制轴和外壳在一个方向上的轴向位移。");
}

TEST(BearingData, ToleranceTableShapeAndOrder) {
  const auto rows = lh::bearings::toleranceRows();
  ASSERT_EQ(rows.size(), 88u);
  const char* classes[] = {"G级", "E级", "D级", "C级"};
  std::map<std::tuple<std::string, Surface, int>, int> lower;  // "----" left out
  std::size_t i = 0;
  for (const char* cls : classes) {
    for (Surface s : {Surface::Outside, Surface::Bore}) {
      bool none = false;
      for (int step = 1; step <= 11; ++step, ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(std::string(cls) + " step " + std::to_string(step));
        EXPECT_EQ(r.classKey, cls);
        EXPECT_EQ(r.surface, s);
        EXPECT_EQ(r.step, step);
        if (r.lower == "----") {
          EXPECT_EQ(r.upper, "----");
          none = true;  // once a class has no value, larger sizes have none either
          continue;
        }
        EXPECT_FALSE(none);
        EXPECT_EQ(r.upper, "0");
        ASSERT_TRUE(r.lower.starts_with("-"));
        lower[{cls, s, step}] = *number(r.lower.substr(1));
      }
    }
  }
  // Tolerances widen with the size and narrow with the class (G, E, D, C).
  for (const auto& [key, v] : lower) {
    const auto& [cls, s, step] = key;
    auto next = lower.find({cls, s, step + 1});
    if (next != lower.end()) {
      EXPECT_LE(v, next->second) << cls << " " << step;
    }
  }
  for (int step = 1; step <= 11; ++step) {
    for (Surface s : {Surface::Outside, Surface::Bore}) {
      for (int c = 0; c + 1 < 4; ++c) {
        auto coarse = lower.find({classes[c], s, step});
        auto fine = lower.find({classes[c + 1], s, step});
        if (coarse != lower.end() && fine != lower.end()) {
          EXPECT_GT(coarse->second, fine->second) << classes[c] << " step " << step;
        }
      }
    }
  }
  // The bore's steps over 120 to 150 and over 150 to 180 hold equal values.
  for (const char* cls : classes) {
    const int over120 = lower[{cls, Surface::Bore, 6}];
    const int over150 = lower[{cls, Surface::Bore, 7}];
    EXPECT_EQ(over120, over150) << cls;
  }
  EXPECT_EQ(lower.size(), 88u - 5u);  // five cells without value
}

TEST(BearingData, ClassNotesAndTexts) {
  const auto notes = lh::bearings::classNotes();
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].classKey, "G级");
  EXPECT_EQ(notes[1].classKey, "E级");
  EXPECT_EQ(notes[2].classKey, "D级");
  EXPECT_EQ(notes[3].classKey, "C级");
  EXPECT_EQ(notes[0].lines.size(), 2u);
  ASSERT_EQ(notes[1].lines.size(), 1u);
  EXPECT_EQ(notes[1].lines[0], notes[2].lines[0]);
  EXPECT_EQ(notes[3].lines.size(), 2u);
  EXPECT_TRUE(notes[1].lines[0].starts_with("  6级")) << "two leading blanks";
  EXPECT_TRUE(notes[3].lines[1].starts_with("   2级"));

  const auto standard = lh::bearings::standardNoteLines();
  ASSERT_EQ(standard.size(), 6u);
  EXPECT_EQ(standard[0], "轴承公差配合执行GB275-84标准");
  EXPECT_EQ(standard[1], "");
  EXPECT_EQ(standard[4], "  从低到高分为:0、6、5、4、2五个等级。");
  const auto code = lh::bearings::codeExplanationLines();
  ASSERT_EQ(code.size(), 22u);
  EXPECT_EQ(code[14], "QJ-四点接触球轴承");
  EXPECT_EQ(code[15], "");
  EXPECT_EQ(code[21], " 内径>500 以及22、28、32mm内径,用/分开后直接标注。");
}

}  // namespace
