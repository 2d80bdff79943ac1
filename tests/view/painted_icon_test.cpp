// Icons painted when first shown: nothing is painted before a picture is asked for, and the
// pictures are those the painting code makes, at each of the icon's sizes.
#include <QIcon>
#include <QPixmap>
#include <gtest/gtest.h>

#include "qtview/painted_icon.h"
#include "qtview/pictures.h"

namespace lh {
namespace {

TEST(PaintedIcon, PaintsOnlyWhenAPictureIsAskedFor) {
  int painted = 0;
  const QIcon icon = view::paintedIcon({16, 32}, [&painted](int side) {
    ++painted;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(side == 16 ? Qt::red : Qt::blue);
    return image;
  });
  // Copies, sizes and the size a picture would have need no painting.
  const QIcon copy = icon;
  EXPECT_FALSE(copy.isNull());
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
  EXPECT_EQ(icon.actualSize(QSize(16, 16)), QSize(16, 16));
  EXPECT_EQ(icon.actualSize(QSize(20, 20)), QSize(20, 20));  // the 32 one, made no larger than asked
  EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(32, 32));
  EXPECT_EQ(icon.actualSize(QSize(12, 12)), QSize(12, 12));
  EXPECT_EQ(painted, 0);

  // Each size is painted once, for the icon and its copies alike.
  EXPECT_EQ(copy.pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::red));
  EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().pixelColor(8, 8), QColor(Qt::blue));
  EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
  EXPECT_EQ(painted, 2);
}

TEST(PaintedIcon, ShowsThePaintedProgramIcon) {
  const QIcon icon = view::paintedIcon({48}, [](int) { return view::programIcon(); });
  EXPECT_EQ(icon.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            view::programIcon());
}

}  // namespace
}  // namespace lh
