// The painted charts and icons: every chart painted at the pixel ratios of ordinary and
// high-density screens, the free strip under the charts, and PNG copies of each for people to
// look at.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "charts/unit_charts_data.h"
#include "pictures/paint.h"
#include "qtview/pictures.h"
#include "windows.h"

namespace lh {
namespace {

TEST(ChartPictures, EveryChartIsPaintedAndKeepsTheButtonStripFree) {
  const std::filesystem::path out = std::filesystem::path(LH_SNAPSHOT_DIR) / "pictures";
  std::filesystem::create_directories(out);
  int charts = 0;
  for (const DrawnPicture& drawn : drawnPictures()) {
    if (drawn.window != WindowId::Form6) continue;
    ++charts;
    EXPECT_EQ(drawn.width, charts::kChartWidth);
    EXPECT_EQ(drawn.height, charts::kChartHeight);
    for (const int ratio : {1, 2}) {
      const std::string name = std::string(drawn.name) + (ratio == 1 ? "" : "@2x");
      const QImage& image = view::picture(drawn.name, ratio);
      ASSERT_FALSE(image.isNull()) << name;
      EXPECT_EQ(image.width(), drawn.width * ratio);
      EXPECT_EQ(image.height(), drawn.height * ratio);
      image.save(QString::fromStdString((out / (name + ".png")).string()));
      // Something is drawn in the visible part, nothing in the strip under it.
      int inked = 0;
      for (int y = 0; y < charts::kChartFreeHeight * ratio; y += 3 * ratio) {
        for (int x = 0; x < image.width(); x += 3 * ratio) inked += image.pixel(x, y) != qRgb(255, 255, 255);
      }
      EXPECT_GT(inked, 500) << name;
      for (int y = (charts::kChartFreeHeight + 2) * ratio; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << name << " at " << x << "," << y;
        }
      }
    }
  }
  EXPECT_EQ(charts, 15);
  // The initial picture is the length chart itself.
  EXPECT_EQ(view::picture(charts::kInitialLengthChart), view::picture(charts::kLengthChart));
}

// Every chart's text fits its box at the size the painter draws it, none running past its edges.
TEST(ChartPictures, EveryTextFitsItsBox) {
  for (const DrawnPicture& drawn : drawnPictures()) {
    if (drawn.window != WindowId::Form6) continue;
    const Drawing d = drawn.make();
    for (const auto& item : d.items()) {
      if (item.shape != Drawing::Shape::Text) continue;
      const QRectF box(item.box.left, item.box.top, item.box.width, item.box.height);
      const QRectF extent = pictures::fitText(box, pictures::qs(item.text), item.style).extent;
      EXPECT_LE(extent.width(), box.width()) << drawn.name << ": " << item.text;
      if (item.text.find('\n') != std::string::npos) {
        EXPECT_LE(extent.height(), box.height() + 1) << drawn.name << ": " << item.text;
      }
    }
  }
}

TEST(ChartPictures, IconsAndCursor) {
  const std::filesystem::path out = std::filesystem::path(LH_SNAPSHOT_DIR) / "pictures";
  std::filesystem::create_directories(out);
  struct Icon {
    std::string name;
    QImage image;
    int size;
  };
  std::vector<Icon> icons;
  for (const int side : view::kProgramIconSides) {
    icons.push_back({"program-icon-" + std::to_string(side), view::programIconAt(side), side});
  }
  icons.push_back({"hand-cursor", view::handCursor(), 32});
  for (const auto& icon : icons) {
    EXPECT_EQ(icon.image.width(), icon.size) << icon.name;
    EXPECT_EQ(icon.image.height(), icon.size) << icon.name;
    icon.image.save(QString::fromStdString((out / (icon.name + ".png")).string()));
    // An enlarged copy on grey, to judge the pixels.
    const int enlarged = std::max(2, 256 / icon.size);
    QImage big(icon.size * enlarged, icon.size * enlarged, QImage::Format_ARGB32);
    big.fill(QColor(192, 192, 192));
    QPainter painter(&big);
    painter.drawImage(big.rect(), icon.image);
    painter.end();
    big.save(QString::fromStdString((out / (icon.name + ".enlarged.png")).string()));
  }
  // The cursor is transparent around the hand and drawn at its hotspot, the index fingertip.
  const QImage cursor = view::handCursor();
  EXPECT_EQ(qAlpha(cursor.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(cursor.pixel(31, 0)), 0);
  EXPECT_GT(qAlpha(cursor.pixel(6, 2)), 0);
}

}  // namespace
}  // namespace lh
