#include "pictures/paint.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "typeface/fonts.h"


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

namespace {

// A font at one size with the metrics its lines are laid out by.
struct SizedFont {
  QFont font;
  QFont metricsFont;      // the face whose metrics space the lines
  bool measured = false;  // the metrics below are asked of it when a text first needs them
  double ascent = 0;      // from a line's top to its baseline
  double lineHeight = 0;  // from one line's top to the next
};

SizedFont makeSizedFont(int pixels, bool bold, TextFace face) {
  if (face == TextFace::Controls) {
    // The controls give sizes in points; 宋体's strikes serve at whole pixel sizes.
    QFont font = typeface::layoutFont("宋体", pixels * 0.75, bold);
    return {font, font};
  }
  // Latin and Greek in Liberation Serif, a hinted TrueType face whose small letters keep their
  // tails (y, g, p, q, j) and whose digits stay dark at the small sizes of cells and notes; the
  // rest, ideographs first, in Noto Serif CJK SC. Lines are spaced by the CJK face, whatever a
  // line holds, so that a text stands in its box as it did when that face drew it all.
  auto finish = [&](QFont font) {
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferFullHinting);
    // Antialiased whatever the application's font is (it may draw from bitmap strikes).
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setBold(bold);
    return font;
  };
  QFont font = finish(QFont());
  font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Noto Serif CJK SC")});
  // The CJK face asked for as the font asks for it when it falls back to it for ideographs (no
  // merging, the style of the font's first face, the stretch it settles on): the two are then
  // one font engine, made once.
  QFont cjk = finish(QFont(QStringLiteral("Noto Serif CJK SC")));
  cjk.setStyleStrategy(QFont::StyleStrategy(cjk.styleStrategy() | QFont::NoFontMerging));
  cjk.setStyleName(QFontInfo(font).styleName());
  cjk.setStretch(QFont::Unstretched);
  cjk.setFixedPitch(false);
  return {font, cjk};
}

// The fonts made once per size: a font made anew looks its engines up again.
SizedFont& sizedFont(int pixels, bool bold, TextFace face) {
  using Key = std::tuple<int, bool, TextFace>;
  static std::map<Key, SizedFont>* const fonts = [] {
    auto* made = new std::map<Key, SizedFont>;
    // Let go of the fonts while the application and its font caches still exist.
    qAddPostRoutine([] { fonts->clear(); });
    return made;
  }();
  const Key key{std::max(1, pixels), bold, face};
  if (const auto it = fonts->find(key); it != fonts->end()) return it->second;
  return fonts->emplace(key, makeSizedFont(std::get<0>(key), bold, face)).first->second;
}

const SizedFont& measuredFont(int pixels, bool bold, TextFace face) {
  SizedFont& sized = sizedFont(pixels, bold, face);
  if (!sized.measured) {
    const QFontMetricsF metrics(sized.metricsFont);
    sized.ascent = metrics.ascent();
    sized.lineHeight = metrics.ascent() + metrics.descent();
    sized.measured = true;
  }
  return sized;
}

// A text shaped once at one size, its lines placed in the box, ready to be drawn as it is.
struct ShapedText {
  std::unique_ptr<QTextLayout> layout;
  int pixels = 0;
  double widest = 0;
  double height = 0;
  QRectF extent;
};

ShapedText shape(const QString& text, const QRectF& box, const TextStyle& style, int pixels) {
  const SizedFont& sized = measuredFont(pixels, style.bold, style.face);
  ShapedText out;
  out.pixels = pixels;
  QString lineBroken = text;
  lineBroken.replace(u'\n', QChar::LineSeparator);
  out.layout = std::make_unique<QTextLayout>(lineBroken, sized.font);
  // Keep the shaped glyphs for drawing: without the cache, drawing would shape the text again.
  out.layout->setCacheEnabled(true);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  out.layout->setTextOption(option);
  out.layout->beginLayout();
  std::vector<QTextLine> lines;
  for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
    line.setLineWidth(1e6);
    out.widest = std::max(out.widest, line.naturalTextWidth());
    lines.push_back(line);
  }
  out.layout->endLayout();
  out.height = sized.lineHeight * static_cast<double>(lines.size());
  double top = box.top();
  if (style.v == VAlign::Middle) top += (box.height() - out.height) / 2;
  if (style.v == VAlign::Bottom) top += box.height() - out.height;
  double left = box.right();
  double right = box.left();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double width = lines[i].naturalTextWidth();
    double x = box.left();
    if (style.h == HAlign::Centre) x += (box.width() - width) / 2;
    if (style.h == HAlign::Right) x += box.width() - width;
    // Each line's baseline where the line spacing puts it, whichever faces the line holds, and
    // on a whole pixel: so it stands on the same line at every pixel ratio, as the baselines of
    // the controls over the picture do.
    const double baseline = std::round(top + sized.lineHeight * static_cast<double>(i) + sized.ascent);
    lines[i].setPosition(QPointF(x, baseline - lines[i].ascent()));
    left = std::min(left, x);
    right = std::max(right, x + width);
  }
  out.extent = QRectF(std::min(left, right), top, std::max(0.0, right - left), out.height);
  return out;
}

// The text shaped at the largest size from the style's down to the smallest at which it fits.
// Shaping loads the glyphs, so the size is first estimated from the one shaping, then
// corrected a step at a time.
ShapedText fitted(const QRectF& box, const QString& text, const TextStyle& style) {
  const int largest = std::max(1, static_cast<int>(style.pixels));
  const int smallest = std::min(largest, kSmallestTextPixels);
  const bool oneLine = !text.contains(u'\n');
  auto fits = [&](const ShapedText& shaped) {
    return shaped.widest <= box.width() && (oneLine || shaped.height <= box.height() + 1);
  };
  ShapedText best = shape(text, box, style, largest);
  if (fits(best) || largest == smallest) return best;
  double ratio = best.widest > box.width() ? box.width() / best.widest : 1.0;
  if (!oneLine && best.height > box.height() + 1) ratio = std::min(ratio, (box.height() + 1) / best.height);
  int size = std::clamp(static_cast<int>(largest * ratio), smallest, largest - 1);
  best = shape(text, box, style, size);
  while (size > smallest && !fits(best)) best = shape(text, box, style, --size);
  while (size + 1 < largest) {
    ShapedText larger = shape(text, box, style, size + 1);
    if (!fits(larger)) break;
    best = std::move(larger);
    ++size;
  }
  return best;
}

}  // namespace

std::span<const TextSize> drawnTextSizes() {
  static constexpr TextSize sizes[] = {{12, false}, {13, false}, {11, false}, {13, true}, {15, false},
                                       {12, true},  {14, false}, {20, false}, {14, true}, {10, false},
                                       {11, true},  {17, true},  {18, true}};
  return sizes;
}

void prepareTextSize(TextSize size) {
  // A word in Latin and Greek letters and digits, shaped: the font's engines for them, and the
  // faces each falls back to, are made and stay with the font. The CJK face, larger, is made when
  // a drawing first needs it.
  QTextLayout layout(QStringLiteral("Ay1 αφ"), sizedFont(size.pixels, size.bold, TextFace::Picture).font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
}

TextFit fitText(const QRectF& box, const QString& text, const TextStyle& style) {
  const ShapedText shaped = fitted(box, text, style);
  return {shaped.pixels, shaped.extent};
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
      case Drawing::Shape::Text: {
        p.setPen(toQColor(item.style.colour));
        fitted(rectOf(item.box), qs(item.text), item.style).layout->draw(&p, QPointF(0, 0));
        break;
      }
    }
  }
  p.setRenderHint(QPainter::Antialiasing, true);
}

}  // namespace lh::pictures
