#include "charts/chart_sheet.h"

#include "charts/unit_charts_data.h"

namespace lh::charts {

namespace {
constexpr double kTitleHeight = 30;
}  // namespace

double chartTitle(Drawing& d, std::string_view title, std::string_view note) {
  d.text({0, 2, kChartWidth, kTitleHeight - 6}, title, textStyle(18, kTitleInk, HAlign::Centre, true));
  if (!note.empty()) {
    d.text({kChartWidth - 250, 4, 244, kTitleHeight - 8}, note, textStyle(11, kNoteInk, HAlign::Right));
  }
  d.line({kMargin, kTitleHeight - 2}, {kChartWidth - kMargin, kTitleHeight - 2}, {kTitleInk, 1.5});
  return kTitleHeight + 2;
}

void headingBand(Drawing& d, const Box& band, std::string_view text) {
  d.fillRect(band, kHeadingFill);
  d.text({band.left + 6, band.top, band.width - 10, band.height}, text, textStyle(13, kTitleInk, HAlign::Left, true));
}

}  // namespace lh::charts
