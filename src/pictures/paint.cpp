#include "pictures/paint.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>

#include "windows.h"

namespace lh::pictures {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor toQColor(Colour colour) {
  if (colour.system != SystemColour::None) {
    switch (colour.system) {
      case SystemColour::WindowText:
        return Qt::black;
      case SystemColour::GrayText:
        return Qt::gray;
      case SystemColour::ButtonFace:
        return QColor(240, 240, 240);
      default:
        return Qt::white;
    }
  }
  return QColor(static_cast<int>((colour.rgb >> 16) & 0xff), static_cast<int>((colour.rgb >> 8) & 0xff),
                static_cast<int>(colour.rgb & 0xff));
}

QFont pictureFont(double pixels, bool bold) {
  QFont f(QStringLiteral("宋体"));
  f.setPixelSize(std::max(1, static_cast<int>(pixels)));
  f.setBold(bold);
  return f;
}

void fitText(QPainter& p, const QRectF& box, const QString& text, int flags, double pixels, bool bold) {
  const QStringList lines = text.split(u'\n');
  for (double size = pixels;; size -= 1) {
    const QFont f = pictureFont(size, bold);
    const QFontMetricsF metrics(f);
    double widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    const double height = metrics.height() * static_cast<double>(lines.size());
    const bool fitsHeight = lines.size() == 1 || height <= box.height() + 1;
    if ((widest <= box.width() && fitsHeight) || size <= 8) {
      p.setFont(f);
      p.drawText(box, flags, text);
      return;
    }
  }
}

namespace {

QPen penOf(const Stroke& stroke) {
  QPen pen(toQColor(stroke.colour), stroke.width);
  if (stroke.dashed) pen.setStyle(Qt::DashLine);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

QRectF rectOf(const Box& b) { return {b.left, b.top, b.width, b.height}; }

QPolygonF polygonOf(const std::vector<Point>& points) {
  QPolygonF polygon;
  for (const Point& pt : points) polygon << QPointF(pt.x, pt.y);
  return polygon;
}

int flagsOf(const TextStyle& style) {
  int flags = 0;
  switch (style.h) {
    case HAlign::Left:
      flags |= Qt::AlignLeft;
      break;
    case HAlign::Centre:
      flags |= Qt::AlignHCenter;
      break;
    case HAlign::Right:
      flags |= Qt::AlignRight;
      break;
  }
  switch (style.v) {
    case VAlign::Top:
      flags |= Qt::AlignTop;
      break;
    case VAlign::Middle:
      flags |= Qt::AlignVCenter;
      break;
    case VAlign::Bottom:
      flags |= Qt::AlignBottom;
      break;
  }
  return flags;
}

// Fill, hatching and outline of a closed shape.
template <class DrawShape>
void closedShape(QPainter& p, const Drawing::Item& item, DrawShape draw) {
  p.setPen(Qt::NoPen);
  if (item.fill) {
    p.setBrush(toQColor(*item.fill));
    draw();
  }
  if (item.hatched) {
    p.setBrush(QBrush(toQColor(item.stroke.colour), Qt::BDiagPattern));
    draw();
  }
  p.setBrush(Qt::NoBrush);
  if (!item.noStroke) {
    p.setPen(penOf(item.stroke));
    draw();
  }
}

}  // namespace

void paintDrawing(QPainter& p, const Drawing& drawing) {
  p.fillRect(QRectF(0, 0, drawing.width(), drawing.height()), toQColor(drawing.paper()));
  for (const Drawing::Item& item : drawing.items()) {
    // Straight lines on whole pixels stay crisp without antialiasing.
    const bool straight = item.shape == Drawing::Shape::Line || item.shape == Drawing::Shape::Rect ||
                          item.shape == Drawing::Shape::Polyline;
    p.setRenderHint(QPainter::Antialiasing, !straight);
    switch (item.shape) {
      case Drawing::Shape::Line:
        p.setPen(penOf(item.stroke));
        p.drawLine(QPointF(item.points[0].x, item.points[0].y), QPointF(item.points[1].x, item.points[1].y));
        break;
      case Drawing::Shape::Polyline:
        p.setPen(penOf(item.stroke));
        p.drawPolyline(polygonOf(item.points));
        break;
      case Drawing::Shape::Polygon:
        closedShape(p, item, [&] { p.drawPolygon(polygonOf(item.points)); });
        break;
      case Drawing::Shape::Rect:
        closedShape(p, item, [&] { p.drawRect(rectOf(item.box)); });
        break;
      case Drawing::Shape::Ellipse:
        closedShape(p, item, [&] { p.drawEllipse(rectOf(item.box)); });
        break;
      case Drawing::Shape::Arc:
        p.setPen(penOf(item.stroke));
        p.setBrush(Qt::NoBrush);
        p.drawArc(rectOf(item.box), static_cast<int>(item.startDegrees * 16), static_cast<int>(item.spanDegrees * 16));
        break;
      case Drawing::Shape::Text:
        p.setPen(toQColor(item.style.colour));
        fitText(p, rectOf(item.box), qs(item.text), flagsOf(item.style), item.style.pixels, item.style.bold);
        break;
    }
  }
  p.setRenderHint(QPainter::Antialiasing, true);
}

void registerAll() {
  for (const auto& source : chartPictures()) view::registerPicture(source);
  // A drawing is built when its picture is first painted, not at start-up.
  for (const DrawnPicture& drawn : drawnPictures()) {
    view::registerPicture({drawn.name, drawn.width, drawn.height, [make = drawn.make](QPainter& p) { paintDrawing(p, make()); }});
  }
}

}  // namespace lh::pictures
