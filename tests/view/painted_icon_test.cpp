// Icons painted when first shown: nothing is painted before a picture is asked for, each side
// is painted once at that side and shared by the icon's copies, and the windows offer the
// program's icon at every side the desktop may ask for, each drawn for its pixels.
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QSvgRenderer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "packaging/scalable_icon.h"
#include "qtview/painted_icon.h"
#include "qtview/pictures.h"
#include "every_window.h"

namespace lh {
namespace {

TEST(PaintedIcon, PaintsEachSideOnceWhenFirstAskedFor) {
  std::vector<int> painted;
  const QIcon icon = view::paintedIcon({16, 32}, [&painted](int side) {
    painted.push_back(side);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(side == 16 ? Qt::red : Qt::blue);
    return image;
  });
  // Copies, the sizes offered and the size a picture would have need no painting.
  const QIcon copy = icon;
  EXPECT_FALSE(copy.isNull());
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
  EXPECT_EQ(icon.actualSize(QSize(16, 16)), QSize(16, 16));
  EXPECT_EQ(icon.actualSize(QSize(20, 24)), QSize(20, 20));
  EXPECT_TRUE(painted.empty());

  // Each side is painted once, for the icon and its copies alike; a side it does not offer is
  // painted at that side too, not scaled from another.
  EXPECT_EQ(copy.pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::red));
  EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::red));
  EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().pixelColor(8, 8), QColor(Qt::blue));
  EXPECT_EQ(icon.pixmap(QSize(24, 24)).size(), QSize(24, 24));
  EXPECT_EQ(painted, (std::vector<int>{16, 32, 24}));

  // At a screen's ratio of 2, the 16 px picture is the one painted at 32 device pixels.
  const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
  EXPECT_EQ(sharp.size(), QSize(32, 32));
  EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
  EXPECT_EQ(painted.size(), 3u);
}

// A colour on the tile's shading, from its top to its bottom colour.
bool onTile(QRgb c) {
  const double t = (qBlue(c) - 140) / 60.0;
  return t >= -0.02 && t <= 1.02 && std::abs(qRed(c) - 40 * t) <= 2 && std::abs(qGreen(c) - 70 * t) <= 2;
}

// The colours off the tile's shading in the tile's middle, clear of its rounded corners and rim.
std::set<QRgb> colours(const QImage& icon) {
  const QImage image = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int side = image.width();
  const int inset = side / 16 + (side * 3 + 15) / 16;
  std::set<QRgb> found;
  for (int y = inset; y < side - inset; ++y) {
    for (int x = inset; x < side - inset; ++x) {
      if (!onTile(image.pixel(x, y))) found.insert(image.pixel(x, y));
    }
  }
  return found;
}

// Every window offers the one icon, holding every side the desktop may ask for, 16 to 256, each
// painted at its side. Each is the shape of a desktop's application icons, a rounded tile in a
// transparent margin with the caliper in its middle, and drawn for its pixels: inside the tile,
// every pixel is the tile's or one of the caliper's few colours, none a blend of two, as a
// drawing scaled to a size or with edges between pixels would have.
TEST(ProgramIcon, EverySideDrawnForItsPixels) {
  // The icon of every window shown, in the main window's modes and after each opener.
  QIcon icon;
  std::set<qint64> icons;
  std::set<std::string> windows;
  tests::forEachShownControl([&](view::View& view, Form& form, Control& control) {
    if (&control != form.controls().front()) return;
    // Here, off X11, a window hands Qt its icon as it is first shown (on X11 it offers the window
    // manager its small sides from its creation and every side once painted).
    QWidget* window = view.window(form);
    EXPECT_TRUE(QTest::qWaitFor([window] { return window->testAttribute(Qt::WA_SetWindowIcon); }, 5000))
        << form.name();
    icon = window->windowIcon();
    icons.insert(icon.cacheKey());
    windows.insert(form.name());
  });
  EXPECT_EQ(icons.size(), 1u);
  EXPECT_GE(windows.size(), 10u);

  QList<QSize> sides;
  for (const int side : view::kProgramIconSides) sides << QSize(side, side);
  EXPECT_EQ(icon.availableSizes(), sides);
  EXPECT_EQ(sides.front(), QSize(16, 16));
  EXPECT_EQ(sides.back(), QSize(256, 256));

  // The colours of the caliper in the largest picture: its three colours and their outlines.
  const std::set<QRgb> palette = colours(icon.pixmap(QSize(256, 256)).toImage());
  EXPECT_LE(palette.size(), 6u);
  for (const int side : view::kProgramIconSides) {
    SCOPED_TRACE(side);
    const QImage image = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(image.size(), QSize(side, side));
    EXPECT_EQ(image, view::programIconAt(side));

    // The margin and, from 24 pixels, the tile's rounded corners are transparent (at 16 the
    // rounding touches the corner pixel); the tile's middle is not.
    const int margin = side / 16;
    std::vector<QPoint> clear = {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1)};
    if (side >= 24) clear.insert(clear.end(), {QPoint(margin, margin), QPoint(side - 1 - margin, side - 1 - margin)});
    for (const QPoint corner : clear) EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(image.pixel(side / 2, margin)), 255);

    // Inside the tile clear of its rounded corners and rim: the tile's shading and the few
    // colours the largest picture is drawn in, no blend of two.
    const std::set<QRgb> drawn = colours(image);
    EXPECT_TRUE(std::includes(palette.begin(), palette.end(), drawn.begin(), drawn.end()));

    // The caliper (its light parts) stands in the middle of the tile.
    QRect light;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const QRgb c = image.pixel(x, y);
        if (qAlpha(c) == 255 && std::max(qRed(c), qGreen(c)) >= 110) light |= QRect(x, y, 1, 1);
      }
    }
    EXPECT_LE(std::abs(light.left() - (side - 1 - light.right())), 1) << light.left() << ".." << light.right();
    EXPECT_LE(std::abs(light.top() - (side - 1 - light.bottom())), 1) << light.top() << ".." << light.bottom();
  }
}

// The scalable icon the package installs is the same drawing: rendered back at the larger sides
// it matches their pictures, apart from edges that fall a pixel apart.
TEST(ProgramIcon, ScalableDrawingRendersAsThePictures) {
  QSvgRenderer svg(packaging::scalableProgramIcon());
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox(), QRect(0, 0, 256, 256));
  EXPECT_EQ(svg.defaultSize(), QSize(256, 256));
  for (const int side : {48, 64, 128, 256}) {
    SCOPED_TRACE(side);
    QImage rendered(side, side, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    svg.render(&painter);
    painter.end();
    const QImage picture = view::programIconAt(side);
    double difference = 0;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const QRgb a = rendered.pixel(x, y);
        const QRgb b = picture.pixel(x, y);
        difference += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
      }
    }
    EXPECT_LT(difference / (side * side), side == 256 ? 1.0 : 12.0);
  }
}

}  // namespace
}  // namespace lh
