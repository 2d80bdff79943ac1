#include "cones/taper_chart_picture.h"

#include "cones/cone_data.h"

namespace lh::cones {
namespace {

// The table's edges in pixels. The controls start at x = 493, so the table ends well left of
// them.
constexpr double kTableLeft = 10;
constexpr double kColumnSplit = 84;
constexpr double kTableRight = 480;
constexpr double kTableTop = 10;
constexpr double kHeaderHeight = 24;
constexpr double kRowHeight = 20;
constexpr double kCellPadding = 8;

// The standards line: top right, above the size box (which starts at y = 34.7).
constexpr Box kStandardBox{494, 10, 136, 20};

const Colour kHeaderShade = Colour::fromRgb(230, 230, 230);

}  // namespace

Drawing taperApplicationChart() {
  Drawing d(kTaperChartWidth, kTaperChartHeight);
  const double headerBottom = kTableTop + kHeaderHeight;
  const double tableBottom = headerBottom + kRowHeight * kTaperChartRows;

  d.fillRect({kTableLeft, kTableTop, kTableRight - kTableLeft, kHeaderHeight}, kHeaderShade);
  d.rect({kTableLeft, kTableTop, kTableRight - kTableLeft, tableBottom - kTableTop}, {.width = 1.5});
  d.line({kTableLeft, headerBottom}, {kTableRight, headerBottom}, {.width = 1.5});
  for (int r = 1; r < kTaperChartRows; ++r) {
    const double y = headerBottom + kRowHeight * r;
    d.line({kTableLeft, y}, {kTableRight, y});
  }
  d.line({kColumnSplit, kTableTop}, {kColumnSplit, tableBottom});

  const TextStyle header{.pixels = 14, .bold = true, .h = HAlign::Centre};
  d.text({kTableLeft, kTableTop, kColumnSplit - kTableLeft, kHeaderHeight}, kTaperChartHeader[0], header);
  d.text({kColumnSplit, kTableTop, kTableRight - kColumnSplit, kHeaderHeight}, kTaperChartHeader[1], header);

  const TextStyle taper{.pixels = 13, .h = HAlign::Centre};
  const TextStyle use{.pixels = 13, .h = HAlign::Left};
  // A row's line stands a pixel above the row's middle: the low commas and full stops of the
  // uses keep clear of the rule under them as the characters' tops do of the rule above.
  for (int r = 0; r < kTaperChartRows; ++r) {
    const auto& row = kTaperApplications[static_cast<std::size_t>(r)];
    const double top = headerBottom + kRowHeight * r;
    const double height = kRowHeight - 2;
    d.text({kTableLeft + 2, top, kColumnSplit - kTableLeft - 4, height}, row.taper, taper);
    d.text({kColumnSplit + kCellPadding, top, kTableRight - kColumnSplit - 2 * kCellPadding, height}, row.use, use);
  }

  d.text(kStandardBox, kTaperChartStandard, {.pixels = 13, .bold = true, .h = HAlign::Right});
  return d;
}

}  // namespace lh::cones
