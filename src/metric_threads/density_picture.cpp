#include "metric_threads/density_picture.h"

#include <array>
#include <span>
#include <string_view>

#include "metric_threads/density_data.h"

namespace lh::metric_threads {
namespace {

// The table: a heading row and 24 rows, three column pairs side by side.
constexpr double kLeft = 2;
constexpr double kRight = 634;
constexpr double kTop = 3;
constexpr double kHeadingHeight = 22;
constexpr double kRowHeight = 18;
constexpr int kRows = 24;
constexpr double kPairWidth = (kRight - kLeft) / 3;
constexpr double kMaterialWidth = 118;  // the density column takes the rest of a pair

constexpr double rowTop(int row) { return kTop + kHeadingHeight + row * kRowHeight; }
constexpr double kBottom = kTop + kHeadingHeight + kRows * kRowHeight;

const Colour kHeadingShade = Colour::fromRgb(225, 225, 225);
const Stroke kRule{kBlack, 1};
const Stroke kFrame{kBlack, 2};

// A cell's line stands a pixel above the row's middle: the tails of brackets and of g keep clear
// of the rule under it as the characters' tops do of the rule above.
void cellText(Drawing& d, double left, double width, int row, std::string_view text, HAlign h) {
  if (text.empty()) return;
  d.text({left + 3, rowTop(row), width - 6, kRowHeight - 2}, text, {.pixels = 12, .h = h, .v = VAlign::Middle});
}

// One column pair: its entries from the top, an entry with a second line taking two rows;
// a rule under each entry, none between the two lines of one entry.
int drawPair(Drawing& d, int pair, std::span<const DensityEntry> entries) {
  const double left = kLeft + pair * kPairWidth;
  const double split = left + kMaterialWidth;
  const double right = left + kPairWidth;
  int row = 0;
  for (const DensityEntry& e : entries) {
    cellText(d, left, kMaterialWidth, row, e.material, HAlign::Left);
    cellText(d, split, right - split, row, e.density, HAlign::Centre);
    if (!e.material2.empty() || !e.density2.empty()) {
      ++row;
      cellText(d, left, kMaterialWidth, row, e.material2, HAlign::Left);
      cellText(d, split, right - split, row, e.density2, HAlign::Centre);
    }
    ++row;
    d.line({left, rowTop(row)}, {right, rowTop(row)}, kRule);
  }
  return row;
}

Drawing densityChart(std::span<const DensityEntry> first, std::span<const DensityEntry> second,
                     std::span<const DensityEntry> third) {
  Drawing d(kPictureWidth, kPictureHeight);
  d.fillRect({kLeft, kTop, kRight - kLeft, kHeadingHeight}, kHeadingShade);
  for (int pair = 0; pair < 3; ++pair) {
    const double left = kLeft + pair * kPairWidth;
    const TextStyle heading{.pixels = 13, .bold = true, .h = HAlign::Centre, .v = VAlign::Middle};
    d.text({left + 2, kTop + 2, kMaterialWidth - 4, kHeadingHeight - 4}, "材料名称", heading);
    d.text({left + kMaterialWidth + 2, kTop + 2, kPairWidth - kMaterialWidth - 4, kHeadingHeight - 4}, "密度", heading);
  }
  d.line({kLeft, rowTop(0)}, {kRight, rowTop(0)}, kRule);
  drawPair(d, 0, first);
  drawPair(d, 1, second);
  drawPair(d, 2, third);
  // The unit line fills the last row of the third pair, across both its columns.
  const double unitLeft = kLeft + 2 * kPairWidth;
  d.line({unitLeft, rowTop(kRows - 1)}, {kRight, rowTop(kRows - 1)}, kRule);
  // Its tails need the row's room above the heavy frame: the line stands a little high.
  d.text({unitLeft + 3, rowTop(kRows - 1), kPairWidth - 6, kRowHeight - 3}, "单位: g/cm³ 或t/m³",
         {.pixels = 12, .h = HAlign::Centre, .v = VAlign::Middle});
  // Column rules: between the pairs heavier, inside a pair light; the inner rule of the third
  // pair stops above the unit line.
  for (int pair = 0; pair < 3; ++pair) {
    const double left = kLeft + pair * kPairWidth;
    const double bottom = pair == 2 ? rowTop(kRows - 1) : kBottom;
    d.line({left + kMaterialWidth, kTop}, {left + kMaterialWidth, bottom}, kRule);
    if (pair > 0) d.line({left, kTop}, {left, kBottom}, kFrame);
  }
  d.rect({kLeft, kTop, kRight - kLeft, kBottom - kTop}, kFrame);
  return d;
}

}  // namespace

Drawing metalDensityChart() { return densityChart(kMetalsFirst, kMetalsSecond, kMetalsThird); }

Drawing nonMetalDensityChart() { return densityChart(kNonMetalsFirst, kNonMetalsSecond, kNonMetalsThird); }

}  // namespace lh::metric_threads
