// Latin letters and digits in a caption stand on its baseline, as in the face the layouts were
// drawn for, whether the stand-in face draws them from its bitmap strikes or from its outlines
// (which set them a pixel above it): so values in labels line up with the drawing's text beside
// them at every size, weight and screen.
#include <QFontInfo>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

#include "typeface/fonts.h"
#include "qtview/widgets.h"

namespace lh {
namespace {

// The last row with ink in a column range of an image, or -1.
int lastInkedRow(const QImage& image, int left, int right) {
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = left; x < right; ++x) {
      if (qGray(image.pixel(x, y)) < 128) return y;
    }
  }
  return -1;
}

TEST(LabelBaseline, DigitsStandOnTheBaselineFromStrikesAndOutlines) {
  struct Case {
    const char* name;
    double points;
    bool bold;
    bool outlines;  // drawn from outlines even at a size with a strike
  };
  const Case cases[] = {
      {"10.5 pt", 10.5, false, false},
      {"10.5 pt outlines", 10.5, false, true},
      {"10.5 pt bold", 10.5, true, false},
      {"9 pt outlines", 9, false, true},
      {"14.25 pt", 14.25, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    auto* label = new view::ClickLabel(&window);
    QFont font = typeface::layoutFont("宋体", c.points, c.bold);
    if (c.outlines) font.setStyleStrategy(QFont::PreferAntialias);
    label->setFont(font);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Digits, then an ideograph, which keeps its own place.
    label->setText(QStringLiteral("0158数"));
    label->setGeometry(0, 0, 120, 40);
    const QImage image = label->grab().toImage();
    const int em = QFontInfo(font).pixelSize();
    const int baseline = static_cast<int>(std::lround(em * 0.86));
    const int digits = static_cast<int>(std::lround(em * 2.0));
    EXPECT_EQ(lastInkedRow(image, 0, digits), baseline - 1);
    // The ideograph reaches below the baseline, as drawn.
    EXPECT_GE(lastInkedRow(image, digits, digits + em), baseline - 1);
  }
}

}  // namespace
}  // namespace lh
