#include "qtview/style.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <algorithm>

#include "qtview/painted_icon.h"

namespace lh::view {
namespace {

// The menu bar's button for entries that do not fit, a chevron drawn here: the platform style
// would load it from an image file, and with it every image-format plugin, at start-up.
QImage chevron(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(side / 16.0, side / 16.0);
  p.setPen(QPen(QColor(60, 60, 60), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (const double x : {4.0, 8.5}) p.drawPolyline(QPolygonF({QPointF(x, 4), QPointF(x + 3.5, 8), QPointF(x, 12)}));
  return image;
}

class Style : public QProxyStyle {
  static constexpr int kNarrowerButton = 2;

 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton) {
      static const QIcon icon = paintedIcon({16, 32}, chevron);
      return icon;
    }
    return QProxyStyle::standardIcon(which, option, widget);
  }

  // A drop-down list's button is as wide as in the boxes the layouts were drawn for (17 pixels
  // with the frame, two fewer than the platform style's): their texts fill the room left of it.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control == CC_ComboBox && part == SC_ComboBoxArrow) rect.setLeft(rect.left() + kNarrowerButton);
    if (control == CC_ComboBox && part == SC_ComboBoxEditField) rect.setRight(rect.right() + kNarrowerButton);
    return rect;
  }

  // Every drop-down list drops down below its box as a plain list with a scroll bar, as an
  // editable list does. Our lists are drawn as editable ones, but Qt's list container asks the
  // style as for a list that is not, and would add a menu's scroll bands and place the list over
  // its box.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

  // A tall scroll bar is painted a band at a time into an image of its own: Qt spreads a fill of
  // many lines over threads of its pool, which it would start at start-up just to paint the
  // always-shown scroll bars of the multi-line boxes.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    constexpr int kBand = 60;  // lines a fill may have before Qt shares it out
    if (control != CC_ScrollBar || option->rect.height() <= kBand || painter->device() == nullptr) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const QRect all = option->rect;
    const qreal ratio = painter->device()->devicePixelRatio();
    for (int y = all.top(); y <= all.bottom(); y += kBand) {
      const QRect band(all.left(), y, all.width(), std::min(kBand, all.bottom() + 1 - y));
      QImage image((QSizeF(band.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::transparent);
      QPainter bandPainter(&image);
      bandPainter.setRenderHints(painter->renderHints());
      bandPainter.translate(-band.topLeft());
      QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
      bandPainter.end();
      painter->drawImage(band.topLeft(), image);
    }
  }
};

}  // namespace

QStyle* makeStyle() { return new Style; }

}  // namespace lh::view
