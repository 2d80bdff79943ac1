#include "fits/fits_chart_picture.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace lh::fits {
namespace {

// Column edges in pixels: the row-head column, then one column per fundamental deviation.
constexpr std::array<double, 23> kColumnEdge = {0,   50,  80,  110, 145, 180, 213, 246, 280, 315, 351, 383,
                                                417, 448, 482, 516, 547, 583, 614, 640, 666, 692, 719};
constexpr std::array<std::string_view, 21> kLetters = {"a", "b", "c", "d",  "e", "f", "g", "h", "js", "k", "m",
                                                       "n", "p", "r", "s", "t", "u", "v", "x", "y", "z"};
constexpr int kZeroColumn = 7;  // h / H: the fits with zero fundamental deviation

// Row edges: the group header, the letter header, then the seven rows of fits.
constexpr double kGroupTop = 0;
constexpr double kLetterTop = 19;
constexpr std::array<double, 8> kRowEdge = {39, 96, 153, 210, 267, 322, 381, 441};
// Rows from here on hold nothing right of the zero column: the size box, the result boxes,
// the description and the options lie there.
constexpr int kFirstOpenRow = 4;

struct Group {
  std::string_view caption;
  int first;
  int last;
};
constexpr Group kGroups[] = {{"间隙配合", 0, 7}, {"过渡配合", 8, 11}, {"过盈配合", 12, 20}};

// One row of a chart: its head, the zone of the basis, the grade of the other zone, the
// columns holding a fit and the preferred (shaded) ones. An empty head continues the head of
// the row above.
struct ChartRow {
  std::string_view head;
  std::string_view basisZone;
  int otherGrade;
  std::string_view letters;
  std::string_view preferred;
};

constexpr ChartRow kHoleBasisRows[] = {
    {"H6", "H6", 5, "f g h js k m n p r s t", ""},
    {"H7", "H7", 6, "f g h js k m n p r s t u v x y z", "g h k n p s u"},
    {"H8", "H8", 7, "e f g h js k m n p r s t u", "f h"},
    {"", "H8", 8, "d e f h", ""},
    {"H9", "H9", 9, "c d e f h", "d h"},
    {"H10", "H10", 10, "c d h", ""},
    {"H11", "H11", 11, "a b c d h", "c h"},
};

constexpr ChartRow kShaftBasisRows[] = {
    {"h5", "h5", 6, "g h js k m n p r s t", ""},
    {"h6", "h6", 7, "f g h js k m n p r s t u", "g h k p s u"},
    {"h7", "h7", 8, "e f h js k m n", "f h"},
    {"h8", "h8", 8, "d e f h", ""},
    {"h9", "h9", 9, "d e f h", "d h"},
    {"h10", "h10", 10, "d h", ""},
    {"h11", "h11", 11, "a b c d h", "c h"},
};

// The window's outlines and hotspots, in the order of the preferred fits: the row and letter
// of each fit's cell. H7/n6 (the fourth) has no shaft-basis fit.
struct PreferredCell {
  std::string_view outline;
  std::string_view hotspot;
  int row;
  std::string_view letter;
};
constexpr PreferredCell kPreferredCells[] = {
    {"g6", "Label1", 1, "g"},  {"h6", "Label2", 1, "h"},   {"k6", "Label3", 1, "k"},   {"n6", "Label4", 1, "n"},
    {"p6", "Label5", 1, "p"},  {"s6", "Label6", 1, "s"},   {"u6", "Label7", 1, "u"},   {"f7", "Label8", 2, "f"},
    {"h7", "Label9", 2, "h"},  {"d9", "Label10", 4, "d"},  {"h9", "Label11", 4, "h"},  {"c11", "Label12", 6, "c"},
    {"h11", "Label13", 6, "h"},
};
// How far an outline's edges may stand from its cell's edges, in pixels.
constexpr double kOutlineMargin = 4.5;

const Colour kShade = Colour::fromRgb(190, 190, 190);

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const auto blank = text.find(' ');
    if (blank != 0) out.push_back(text.substr(0, blank));
    if (blank == std::string_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  return out;
}

int columnOf(std::string_view letter) {
  for (std::size_t i = 0; i < kLetters.size(); ++i) {
    if (kLetters[i] == letter) return static_cast<int>(i);
  }
  return -1;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The cell of a column (0 = a) in a row of fits (0 = first).
Box cellBox(int column, int row) {
  const double left = kColumnEdge[static_cast<std::size_t>(column) + 1];
  const double right = kColumnEdge[static_cast<std::size_t>(column) + 2];
  const double top = kRowEdge[static_cast<std::size_t>(row)];
  const double bottom = kRowEdge[static_cast<std::size_t>(row) + 1];
  return {left, top, right - left, bottom - top};
}

// A fit written as a fraction, centred in its cell.
void fraction(Drawing& d, const Box& cell, std::string_view upperZone, std::string_view lowerZone) {
  const double middle = cell.top + cell.height / 2;
  const TextStyle upperStyle{.pixels = 12, .h = HAlign::Centre, .v = VAlign::Bottom};
  const TextStyle lowerStyle{.pixels = 12, .h = HAlign::Centre, .v = VAlign::Top};
  d.text({cell.left, cell.top, cell.width, middle - cell.top - 1}, upperZone, upperStyle);
  const double bar = std::min(cell.width - 6, 26.0);
  d.line({cell.left + (cell.width - bar) / 2, middle}, {cell.left + (cell.width + bar) / 2, middle});
  d.text({cell.left, middle + 2, cell.width, cell.bottom() - middle - 2}, lowerZone, lowerStyle);
}

Drawing chart(bool holeBasis) {
  const auto& rows = holeBasis ? kHoleBasisRows : kShaftBasisRows;
  const int rowCount = static_cast<int>(std::size(kHoleBasisRows));
  const double right = kColumnEdge.back();
  const double zoneRight = kColumnEdge[kZeroColumn + 2];
  const double openTop = kRowEdge[kFirstOpenRow];
  const double bottom = kRowEdge.back();
  auto zoneName = [holeBasis](std::string_view letter, int grade) {
    const std::string name = std::string(letter) + std::to_string(grade);
    return holeBasis ? name : upper(name);
  };

  Drawing d(kChartWidth, kChartHeight);

  // The preferred fits, shaded first so the grid lies over the shading.
  for (int r = 0; r < rowCount; ++r) {
    for (std::string_view letter : words(rows[r].preferred)) {
      const Box cell = cellBox(columnOf(letter), r);
      d.fillRect({cell.left + 1, cell.top + 1, cell.width - 1, cell.height - 1}, kShade);
    }
  }

  // The grid. Right of the zero column the rows of grades 9 to 11 stay open.
  d.line({0, kGroupTop}, {right, kGroupTop});
  d.line({kColumnEdge[1], kLetterTop}, {right, kLetterTop});
  d.line({0, kRowEdge[0]}, {right, kRowEdge[0]});
  for (int r = 1; r < rowCount; ++r) {
    const double y = kRowEdge[static_cast<std::size_t>(r)];
    d.line({rows[r].head.empty() ? kColumnEdge[1] : 0, y}, {r <= kFirstOpenRow ? right : zoneRight, y});
  }
  d.line({0, bottom}, {zoneRight, bottom});
  d.line({0, kGroupTop}, {0, bottom});
  d.line({kColumnEdge[1], kGroupTop}, {kColumnEdge[1], bottom});
  for (std::size_t c = 2; c < kColumnEdge.size(); ++c) {
    const double x = kColumnEdge[c];
    bool groupEdge = false;
    for (const auto& g : kGroups) groupEdge = groupEdge || static_cast<int>(c) - 2 == g.last;
    d.line({x, groupEdge ? kGroupTop : kLetterTop}, {x, x <= zoneRight ? bottom : openTop});
  }
  // The corner: basis zone down the side, the other zone across the top.
  d.line({0, kGroupTop}, {kColumnEdge[1], kRowEdge[0]});
  d.text({24, 1, 25, 14}, holeBasis ? "轴" : "孔", {.pixels = 11, .h = HAlign::Right, .v = VAlign::Top});
  // At 10 pixels the label stays clear of the diagonal above it and of the rules beside it.
  d.text({2, 27, 40, 12}, holeBasis ? "基准孔" : "基准轴", {.pixels = 10, .h = HAlign::Left, .v = VAlign::Bottom});

  for (const auto& g : kGroups) {
    const double left = kColumnEdge[static_cast<std::size_t>(g.first) + 1];
    const double groupRight = kColumnEdge[static_cast<std::size_t>(g.last) + 2];
    d.text({left, kGroupTop, groupRight - left, kLetterTop - kGroupTop}, g.caption,
           {.pixels = 12, .bold = true, .h = HAlign::Centre});
  }
  for (std::size_t c = 0; c < kLetters.size(); ++c) {
    const Box cell{kColumnEdge[c + 1], kLetterTop, kColumnEdge[c + 2] - kColumnEdge[c + 1], kRowEdge[0] - kLetterTop};
    d.text(cell, holeBasis ? std::string(kLetters[c]) : upper(kLetters[c]), {.pixels = 12, .h = HAlign::Centre});
  }
  for (int r = 0; r < rowCount; ++r) {
    if (rows[r].head.empty()) continue;
    int last = r;
    while (last + 1 < rowCount && rows[last + 1].head.empty()) ++last;
    const double top = kRowEdge[static_cast<std::size_t>(r)];
    d.text({0, top, kColumnEdge[1], kRowEdge[static_cast<std::size_t>(last) + 1] - top}, rows[r].head,
           {.pixels = 13, .bold = true, .h = HAlign::Centre});
  }
  for (int r = 0; r < rowCount; ++r) {
    for (std::string_view letter : words(rows[r].letters)) {
      const std::string other = zoneName(letter, rows[r].otherGrade);
      const Box cell = cellBox(columnOf(letter), r);
      if (holeBasis) {
        fraction(d, cell, rows[r].basisZone, other);
      } else {
        fraction(d, cell, other, rows[r].basisZone);
      }
    }
  }

  // Each preferred fit's hotspot lies over its shaded cell, its outline around it.
  for (const auto& p : kPreferredCells) {
    if (!holeBasis && p.letter == "n") continue;
    const Box cell = cellBox(columnOf(p.letter), p.row);
    d.anchorInside(p.hotspot, cell);
    d.anchorAround(p.outline, cell, kOutlineMargin);
  }
  return d;
}

}  // namespace

Drawing holeBasisChart() { return chart(true); }
Drawing shaftBasisChart() { return chart(false); }

}  // namespace lh::fits
