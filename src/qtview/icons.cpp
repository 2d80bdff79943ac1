// The program's icons and the hand cursor, drawn by code: a vernier caliper on a blue tile.
#include <QPainterPath>

#include "qtview/pictures.h"

namespace lh::view {
namespace {

// The caliper on a tile of `size` pixels, in a 48-unit drawing scaled to the size. With
// `detail` the beam carries a scale and the slider its vernier.
void paintCaliperTile(QPainter& p, int size, bool detail) {
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 48.0, size / 48.0);

  // The tile fills the whole square so that it sits on any background.
  QLinearGradient tile(0, 0, 0, 48);
  tile.setColorAt(0, QColor(40, 70, 200));
  tile.setColorAt(1, QColor(0, 0, 140));
  p.fillRect(QRectF(0, 0, 48, 48), tile);
  p.setPen(QPen(QColor(0, 0, 96), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.75, 0.75, 46.5, 46.5));

  const QColor steel(236, 240, 246);
  const QColor edge(20, 30, 60);
  p.setPen(QPen(edge, 1.0));
  p.setBrush(steel);

  // Beam with the fixed jaw on the left.
  QPainterPath body;
  body.setFillRule(Qt::WindingFill);
  body.addRect(QRectF(5, 9, 38, 7));            // beam
  body.addRect(QRectF(5, 9, 6, 30));            // fixed jaw
  body.addRect(QRectF(5, 4, 4, 6));             // upper (inside) jaw of the fixed part
  p.drawPath(body.simplified());

  // The slider with its jaw.
  QPainterPath slider;
  slider.setFillRule(Qt::WindingFill);
  slider.addRect(QRectF(22, 8, 12, 11));
  slider.addRect(QRectF(22, 18, 6, 21));
  slider.addRect(QRectF(24, 4, 4, 5));
  p.setBrush(QColor(255, 214, 90));
  p.drawPath(slider.simplified());

  // The measured part between the jaws.
  p.setBrush(QColor(220, 40, 40));
  p.setPen(QPen(QColor(110, 0, 0), 1.0));
  p.drawRect(QRectF(11, 25, 11, 9));

  if (detail) {
    p.setPen(QPen(edge, 0.8));
    for (int i = 0; i <= 10; ++i) {
      const double x = 12.5 + i * 3.0;
      if (x > 21.5 && x < 34.5) continue;
      p.drawLine(QPointF(x, 9.5), QPointF(x, i % 5 == 0 ? 14.0 : 12.0));
    }
    p.setPen(QPen(QColor(90, 60, 0), 0.8));
    for (int i = 0; i <= 4; ++i) {
      const double x = 23.5 + i * 2.25;
      p.drawLine(QPointF(x, 15.0), QPointF(x, 17.5));
    }
  }
}

}  // namespace

QImage programIconAt(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  paintCaliperTile(p, side, side >= 48);
  return image;
}

QImage windowIcon() { return programIconAt(32); }

QImage programIcon() { return programIconAt(48); }

// A pointing hand, black outline on white, its index fingertip at (6, 1): the hotspot.
QImage handCursor() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QPainterPath hand;
  hand.setFillRule(Qt::WindingFill);
  hand.addRoundedRect(QRectF(4, 1, 5, 17), 2.5, 2.5);     // index finger
  hand.addRoundedRect(QRectF(8.5, 9, 4, 10), 2.0, 2.0);   // middle finger, folded
  hand.addRoundedRect(QRectF(12, 10, 4, 9), 2.0, 2.0);    // ring finger
  hand.addRoundedRect(QRectF(15.5, 11, 4, 8), 2.0, 2.0);  // little finger
  hand.addRoundedRect(QRectF(4, 14, 15.5, 12), 3.0, 3.0); // palm
  QPainterPath thumb;
  thumb.addRoundedRect(QRectF(-3, -2, 9, 4.5), 2.2, 2.2);
  QTransform turn;
  turn.translate(3.5, 18.5);
  turn.rotate(45);
  hand = hand.united(turn.map(thumb));
  hand.setFillRule(Qt::WindingFill);
  hand.addRect(QRectF(6.5, 25, 11, 5));                   // cuff
  hand = hand.simplified();

  p.setPen(QPen(Qt::black, 1.0));
  p.setBrush(Qt::white);
  p.drawPath(hand);
  // Creases between the folded fingers.
  p.setPen(QPen(Qt::black, 0.8));
  p.drawLine(QPointF(12.2, 12), QPointF(12.2, 17));
  p.drawLine(QPointF(15.7, 13), QPointF(15.7, 17));
  p.drawLine(QPointF(9.0, 11), QPointF(9.0, 17));
  p.drawLine(QPointF(6.5, 25), QPointF(17.5, 25));
  return image;
}

}  // namespace lh::view
