// The program's icons and the hand cursor, drawn by code: a vernier caliper on a blue tile.
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "qtview/pictures.h"

namespace lh::view {
namespace {

// One part of the caliper: rectangles in the design's units that together make its outline,
// filled with `fill` and, where `edge` is set, outlined with it inside that outline.
struct Part {
  QColor fill;
  QColor edge;
  std::vector<QRectF> rects;
};

// A drawing of the icon on a square of `grid` units: the tile (its margin to the square's edges,
// its corner radius and border), the caliper's parts painted in order, and the graduations.
struct Design {
  double grid;
  double margin;
  double radius;
  double border;  // the tile's darker rim; 0 for none
  double edge;    // the parts' outlines; 0 for none
  double tick;    // the graduations' width
  std::vector<Part> parts;
  std::vector<QRectF> beamTicks;     // the beam's scale
  std::vector<QRectF> vernierTicks;  // the slider's vernier
};

const QColor kSteel(236, 240, 246);
const QColor kBrass(255, 214, 90);
const QColor kWork(220, 40, 40);
const QColor kSteelEdge(20, 30, 60);
const QColor kBrassEdge(90, 60, 0);
const QColor kWorkEdge(110, 0, 0);
const QColor kTileTop(40, 70, 200);
const QColor kTileBottom(0, 0, 140);
const QColor kTileRim(0, 0, 96);

// From 48 pixels: the caliper with outlines, its inside jaws, the beam's scale and the vernier,
// on a square of 48 units, shrunk about its middle into the centre of the tile. The
// rectangles of a part overlap by more than an outline, so that no outline runs between them.
// The measured part lies under both jaws, which cover its sides.
Design fullDesign() {
  // Drawn on 48 units with the caliper's box at x 5..43, y 4..39; moved to the tile's centre.
  constexpr double kShrink = 0.8;
  const auto placed = [](double x, double y, double w, double h) {
    return QRectF(24 + (x - 24) * kShrink, 24 + (y - 21.5) * kShrink, w * kShrink, h * kShrink);
  };
  Design d{48, 3, 7, 1, 1.0 * kShrink, 0.8 * kShrink, {}, {}, {}};
  d.parts.push_back({kWork, kWorkEdge, {placed(9, 25, 15, 9)}});
  d.parts.push_back({kSteel, kSteelEdge,
                     {placed(5, 9, 38, 7),     // beam
                      placed(5, 9, 6, 30),     // fixed jaw
                      placed(5, 4, 4, 12)}});  // its inside jaw, up from the beam
  d.parts.push_back({kBrass, kBrassEdge,
                     {placed(22, 8, 12, 11),   // slider
                      placed(22, 8, 6, 31),    // its jaw
                      placed(24, 4, 4, 10)}});  // its inside jaw
  for (int i = 0; i <= 10; ++i) {
    const double x = 12.5 + i * 3.0;
    if (x > 21.5 && x < 34.5) continue;  // under the slider
    d.beamTicks.push_back(placed(x - 0.4, 9.5, 0.8, i % 5 == 0 ? 4.5 : 2.5));
  }
  for (int i = 0; i <= 4; ++i) d.vernierTicks.push_back(placed(23.5 + i * 2.25 - 0.4, 15, 0.8, 2.5));
  return d;
}

// Below 48 pixels, drawn for the pixels of 16, 24 and 32: whole-pixel parts without outlines
// (an outline would take a jaw's every other pixel), the beam, the jaws, the slider and the
// measured part, which are what reads at that size; from 24 the inside jaws, at 32 a few
// graduations.
Design sixteenPixels() {
  return {16, 1, 2.5, 0, 0, 0,
          {{kWork, {}, {QRectF(5, 9, 3, 3)}},
           {kSteel, {}, {QRectF(3, 4, 10, 2), QRectF(3, 4, 2, 9)}},
           {kBrass, {}, {QRectF(8, 3, 3, 4), QRectF(8, 3, 2, 10)}}},
          {},
          {}};
}

Design twentyFourPixels() {
  return {24, 1, 3.5, 0, 0, 0,
          {{kWork, {}, {QRectF(7, 13, 5, 4)}},
           {kSteel, {}, {QRectF(4, 6, 16, 3), QRectF(4, 6, 3, 15), QRectF(4, 3, 2, 4)}},
           {kBrass, {}, {QRectF(12, 5, 5, 5), QRectF(12, 5, 3, 16), QRectF(13, 3, 2, 3)}}},
          {},
          {}};
}

Design thirtyTwoPixels() {
  Design d{32, 2, 4.5, 1, 0, 1,
           {{kWork, {}, {QRectF(9, 17, 7, 6)}},
            {kSteel, {}, {QRectF(5, 8, 22, 4), QRectF(5, 8, 4, 20), QRectF(5, 4, 3, 5)}},
            {kBrass, {}, {QRectF(16, 7, 7, 6), QRectF(16, 7, 4, 21), QRectF(17, 4, 3, 4)}}},
           {},
           {}};
  for (const double x : {11.0, 13.0, 25.0}) d.beamTicks.push_back(QRectF(x, 8, 1, 2));
  return d;
}

// The rectangle in whole pixels at `scale` pixels a unit: each edge on the nearest pixel edge.
QRectF onPixels(const QRectF& r, double scale) {
  const double left = std::round(r.left() * scale);
  const double top = std::round(r.top() * scale);
  return QRectF(left, top, std::round(r.right() * scale) - left, std::round(r.bottom() * scale) - top);
}

// A width of `units` in whole pixels, at least one.
double pixels(double units, double scale) { return std::max(1.0, std::round(units * scale)); }

void paintDesign(QPainter& p, const Design& d, int side) {
  const double scale = side / d.grid;
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);

  // The tile: a rounded square inside a transparent margin, with a darker rim.
  const double margin = std::round(d.margin * scale);
  const QRectF tile(margin, margin, side - 2 * margin, side - 2 * margin);
  const double radius = d.radius * scale;
  QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
  shade.setColorAt(0, kTileTop);
  shade.setColorAt(1, kTileBottom);
  if (d.border > 0) {
    const double rim = pixels(d.border, scale);
    p.setBrush(kTileRim);
    p.drawRoundedRect(tile, radius, radius);
    p.setBrush(shade);
    p.drawRoundedRect(tile.adjusted(rim, rim, -rim, -rim), radius - rim, radius - rim);
  } else {
    p.setBrush(shade);
    p.drawRoundedRect(tile, radius, radius);
  }

  // Each part: its outline filled in the edge colour, then what lies inside the outline.
  const double edge = d.edge > 0 ? pixels(d.edge, scale) : 0;
  for (const Part& part : d.parts) {
    QPainterPath outer;
    QPainterPath inner;
    for (const QRectF& r : part.rects) {
      const QRectF px = onPixels(r, scale);
      outer.addRect(px);
      inner.addRect(px.adjusted(edge, edge, -edge, -edge));
    }
    outer.setFillRule(Qt::WindingFill);
    inner.setFillRule(Qt::WindingFill);
    if (edge > 0) {
      p.setBrush(part.edge);
      p.drawPath(outer);
    }
    p.setBrush(part.fill);
    p.drawPath(inner);
  }

  const double tick = pixels(d.tick, scale);
  const auto drawTicks = [&](const std::vector<QRectF>& ticks, const QColor& colour) {
    p.setBrush(colour);
    for (const QRectF& t : ticks) {
      const QRectF px = onPixels(t, scale);
      const double left = std::round(px.center().x() - tick / 2);
      p.drawRect(QRectF(left, px.top(), tick, px.height()));
    }
  };
  drawTicks(d.beamTicks, kSteelEdge);
  drawTicks(d.vernierTicks, kBrassEdge);
}

}  // namespace

void paintProgramIcon(QPainter& p, int side) {
  p.save();
  if (side < 20) {
    paintDesign(p, sixteenPixels(), side);
  } else if (side < 28) {
    paintDesign(p, twentyFourPixels(), side);
  } else if (side < 40) {
    paintDesign(p, thirtyTwoPixels(), side);
  } else {
    paintDesign(p, fullDesign(), side);
  }
  p.restore();
}

QImage programIconAt(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  paintProgramIcon(p, side);
  return image;
}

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
