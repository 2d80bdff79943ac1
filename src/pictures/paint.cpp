#include "pictures/paint.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>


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
  // The drawings take a face of their own: at the small sizes of a drawing's cells and notes its
  // Latin letters and digits stay dark and its bold is a true bold, alike on every screen.
  QFont f(QStringLiteral("Noto Serif CJK SC"));
  f.setPixelSize(std::max(1, static_cast<int>(pixels)));
  f.setHintingPreference(QFont::PreferFullHinting);
  // Antialiased whatever the application's font is (it may draw from bitmap strikes).
  f.setStyleStrategy(QFont::PreferAntialias);
  f.setBold(bold);
  return f;
}

namespace {

// Ideographs, CJK punctuation and full-width forms: one em wide in the pictures' CJK face.
bool fullWidth(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
         (u >= 0xFF01 && u <= 0xFF60);
}

// The width of a line at a pixel size. Measuring a character loads its glyph, which for an
// ideograph costs as much as drawing it; ideographs are an em wide, so only the rest is measured.
double lineWidth(const QFontMetricsF& metrics, int size, const QString& line) {
  QString rest;
  int ideographs = 0;
  for (const QChar c : line) {
    if (fullWidth(c)) {
      ++ideographs;
    } else {
      rest += c;
    }
  }
  return ideographs * size + (rest.isEmpty() ? 0.0 : metrics.horizontalAdvance(rest));
}

}  // namespace

void fitText(QPainter& p, const QRectF& box, const QString& text, int flags, double pixels, bool bold) {
  const QStringList lines = text.split(u'\n');
  // Widest line and total height of the text at a pixel size.
  auto measure = [&](int size, double& widest, double& height) {
    const QFontMetricsF metrics(pictureFont(size, bold));
    widest = 0;
    for (const QString& line : lines) widest = std::max(widest, lineWidth(metrics, size, line));
    height = metrics.height() * static_cast<double>(lines.size());
  };
  auto fits = [&](int size) {
    double widest = 0, height = 0;
    measure(size, widest, height);
    return widest <= box.width() && (lines.size() == 1 || height <= box.height() + 1);
  };
  // The largest size from `pixels` down to 8 at which the text fits. Each size loads a font, so
  // the size is first estimated from the one measure, then corrected a step at a time.
  const int largest = std::max(1, static_cast<int>(pixels));
  int size = largest;
  double widest = 0, height = 0;
  measure(size, widest, height);
  const bool fitsHeight = lines.size() == 1 || height <= box.height() + 1;
  if ((widest > box.width() || !fitsHeight) && size > 8) {
    double ratio = widest > box.width() ? box.width() / widest : 1.0;
    if (!fitsHeight) ratio = std::min(ratio, (box.height() + 1) / height);
    int estimate = std::clamp(static_cast<int>(size * ratio), 8, size - 1);
    while (estimate > 8 && !fits(estimate)) --estimate;
    while (estimate + 1 < largest && fits(estimate + 1)) ++estimate;
    size = estimate;
  }
  p.setFont(pictureFont(size, bold));
  p.drawText(box, flags, text);
}

namespace {

QPen penOf(const Stroke& stroke) {
  QPen pen(toQColor(stroke.colour), stroke.width);
  if (stroke.dashed) pen.setDashPattern({stroke.dash, stroke.gap});
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(stroke.bevel ? Qt::BevelJoin : Qt::MiterJoin);
  return pen;
}

QRectF rectOf(const Box& b) { return {b.left, b.top, b.width, b.height}; }

QPolygonF polygonOf(const std::vector<Point>& points) {
  QPolygonF polygon;
  for (const Point& pt : points) polygon << QPointF(pt.x, pt.y);
  return polygon;
}

// A path's subpaths begin at a move, or at the start of an arc or line when none is open.
QPainterPath painterPathOf(const Path& path) {
  QPainterPath out;
  out.setFillRule(Qt::OddEvenFill);
  bool open = false;
  for (const Path::Step& step : path.steps()) {
    switch (step.kind) {
      case Path::Step::Kind::Move:
        out.moveTo(step.to.x, step.to.y);
        open = true;
        break;
      case Path::Step::Kind::Line:
        if (open) {
          out.lineTo(step.to.x, step.to.y);
        } else {
          out.moveTo(step.to.x, step.to.y);
        }
        open = true;
        break;
      case Path::Step::Kind::Arc:
        if (!open) out.arcMoveTo(rectOf(step.ellipse), step.startDegrees);
        out.arcTo(rectOf(step.ellipse), step.startDegrees, step.spanDegrees);
        open = true;
        break;
      case Path::Step::Kind::Close:
        out.closeSubpath();
        open = false;
        break;
    }
  }
  return out;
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
    // Straight lines on whole pixels stay crisp without antialiasing; a figure's slanted lines
    // ask for it.
    const bool straight = item.shape == Drawing::Shape::Line || item.shape == Drawing::Shape::Rect ||
                          item.shape == Drawing::Shape::Polyline;
    p.setRenderHint(QPainter::Antialiasing, !straight || item.smooth);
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
      case Drawing::Shape::Path: {
        const QPainterPath path = painterPathOf(item.path);
        closedShape(p, item, [&] { p.drawPath(path); });
        break;
      }
      case Drawing::Shape::Text:
        p.setPen(toQColor(item.style.colour));
        fitText(p, rectOf(item.box), qs(item.text), flagsOf(item.style), item.style.pixels, item.style.bold);
        break;
    }
  }
  p.setRenderHint(QPainter::Antialiasing, true);
}

}  // namespace lh::pictures
