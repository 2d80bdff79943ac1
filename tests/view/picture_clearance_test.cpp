// Every picture text stands at least one pixel clear of its drawing's strokes, at scales 1, 1.5
// and 2: between a pixel of a text's ink and a pixel of a stroke lies at least one pixel of
// paper, across and diagonally.
//
// A text's ink is what the painter draws of it: the text painted alone at the pixel ratio, its
// pixels at least a quarter covered (lighter antialiasing reads as paper). The strokes come from
// the drawing's data:
// - every line, polyline and arc, at its pen's width, dashes taken as solid (a gap may move);
// - the outline of every rectangle, polygon, ellipse and path, unless it is drawn without one;
// - the whole inside of a hatched shape (its hatching), and of a shape filled in its own stroke
//   colour (an arrowhead, a solid mark).
// A fill of another colour is no stroke: a text may sit on a shaded cell or band, and keeps
// clear only of its outline if it has one. A stroke counts wherever it runs, also where a later
// fill covers it.
//
// A stroke's pixels are those the painter inks: for a level or upright pen without antialiasing,
// the pixels whose middle lies in the pen (on its edge, the pixel below or right of it), the pen
// at least a pixel wide; for any other, the pixels whose middle lies within half a pixel of it.
// A second check paints the strokes near each text and holds every pixel they ink to the model,
// so that the check cannot miss a stroke the screen shows.
//
// The pins drawing sets its names in rows between light rules; there a name keeps more than a
// pixel: at least 3 px of paper between its ink and the rule above and below it.
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/paint.h"
#include "pins/pins_picture.h"
#include "windows.h"

namespace lh {
namespace {

constexpr double kScales[] = {1, 1.5, 2};
constexpr int kInkAlpha = 64;   // a quarter covered
constexpr double kReach = 0.5;  // a slanted or antialiased stroke inks a pixel whose middle it comes this near

// A piece of a stroke in device pixels: a polygon (a segment's rectangle, a join's wedge, a
// shape's inside), and how the painter fills it.
struct Piece {
  QPolygonF outline;
  QRectF bounds;
  bool smooth = false;
  bool upright = false;                                           // an axis-aligned rectangle
  enum class Across { None, Down, Right } across = Across::None;  // a straight pen's direction across it
  std::size_t item = 0;
};

double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }
double dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
double length(QPointF a) { return std::hypot(a.x(), a.y()); }

double segmentDistance(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double l2 = dot(ab, ab);
  const double t = l2 > 0 ? std::clamp(dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
  return length(p - (a + t * ab));
}

// Distance from a point to a polygon's area: 0 inside.
double polygonDistance(QPointF p, const QPolygonF& polygon) {
  if (polygon.containsPoint(p, Qt::OddEvenFill)) return 0;
  double nearest = 1e18;
  for (qsizetype i = 0; i < polygon.size(); ++i) {
    nearest = std::min(nearest, segmentDistance(p, polygon[i], polygon[(i + 1) % polygon.size()]));
  }
  return nearest;
}

// Whether the piece inks the pixel whose middle is `c`.
bool inks(const Piece& piece, QPointF c) {
  if (!piece.bounds.adjusted(-1, -1, 1, 1).contains(c)) return false;
  constexpr double kEps = 1e-6;
  if (!piece.smooth && piece.upright) {
    // Across a straight pen, a middle on its edge goes to the pixel below or right of the edge.
    auto within = [&](double v, double low, double high, bool across) {
      return (across ? v > low + kEps : v >= low - kEps) && v <= high + kEps;
    };
    const QRectF& b = piece.bounds;
    return within(c.x(), b.left(), b.right(), piece.across == Piece::Across::Right) &&
           within(c.y(), b.top(), b.bottom(), piece.across == Piece::Across::Down);
  }
  return polygonDistance(c, piece.outline) <= kReach;
}

class PieceMaker {
 public:
  PieceMaker(double scale, std::vector<Piece>& out) : scale_(scale), out_(out) {}

  void area(const std::vector<QPointF>& points, bool smooth, std::size_t item, bool upright = false,
            Piece::Across across = Piece::Across::None) {
    QPolygonF polygon;
    for (const QPointF& p : points) polygon << p * scale_;
    if (polygon.size() < 3) return;
    out_.push_back({polygon, polygon.boundingRect(), smooth, upright, across, item});
  }

  // A level or upright pen drawn without antialiasing. The painter takes its middle line in
  // 64ths of a pixel, cut down, then fills the pixels whose middles lie in the pen. A middle line
  // within rounding error of a 64th may be cut down to either side of it, as the painter's
  // arithmetic goes: the pen covers both.
  void straightPen(QPointF a, QPointF b, double half, bool level, std::size_t item) {
    auto snap = [](double v) { return std::floor(v * 64) / 64; };
    auto snapUp = [](double v) { return std::floor(v * 64 + 1e-6) / 64; };
    a *= scale_;
    b *= scale_;
    half *= scale_;
    QRectF r = QRectF(a, b).normalized();
    if (level) {
      const double y = snap(a.y());
      r = QRectF(r.left(), y - half, r.width(), snapUp(a.y()) - y + 2 * half);
    } else {
      const double x = snap(a.x());
      r = QRectF(x - half, r.top(), snapUp(a.x()) - x + 2 * half, r.height());
    }
    out_.push_back({QPolygonF(r), r, false, true, level ? Piece::Across::Down : Piece::Across::Right, item});
  }

  // A pen along the points: each segment's rectangle and the joins between them (mitred, or
  // bevelled), with flat ends unless the line is closed.
  void stroke(const std::vector<QPointF>& points, bool closed, const Stroke& stroke, bool smooth, std::size_t item) {
    std::vector<QPointF> pts;
    for (const QPointF& p : points) {
      if (pts.empty() || length(p - pts.back()) > 1e-9) pts.push_back(p);
    }
    if (closed && pts.size() > 1 && length(pts.front() - pts.back()) < 1e-9) pts.pop_back();
    if (pts.size() < 2) return;
    // Without antialiasing the pen is at least a pixel wide.
    double half = stroke.width / 2;
    if (!smooth) half = std::max(half, 0.5 / scale_);
    const std::size_t n = pts.size();
    const std::size_t segments = closed ? n : n - 1;
    auto direction = [&](std::size_t i) {
      const QPointF d = pts[(i + 1) % n] - pts[i];
      return d / length(d);
    };
    for (std::size_t i = 0; i < segments; ++i) {
      const QPointF a = pts[i];
      const QPointF b = pts[(i + 1) % n];
      const QPointF d = direction(i);
      const QPointF normal(-d.y() * half, d.x() * half);
      const bool level = std::abs(d.y()) < 1e-9;
      if (!smooth && (level || std::abs(d.x()) < 1e-9)) {
        straightPen(a, b, half, level, item);
      } else {
        area({a + normal, b + normal, b - normal, a - normal}, smooth, item);
      }
    }
    for (std::size_t v = closed ? 0 : 1; v < (closed ? n : n - 1); ++v) {
      const QPointF d1 = direction((v + n - 1) % n);
      const QPointF d2 = direction(v);
      const double turn = cross(d1, d2);
      if (std::abs(turn) < 1e-9 && dot(d1, d2) > 0) continue;  // straight on
      // The join's outer side is the one the line turns away from.
      const double side = turn > 0 ? -1 : 1;
      const QPointF n1 = side * QPointF(-d1.y(), d1.x());
      const QPointF n2 = side * QPointF(-d2.y(), d2.x());
      const QPointF v0 = pts[v];
      const QPointF p1 = v0 + half * n1;
      const QPointF p2 = v0 + half * n2;
      if (stroke.bevel) {
        area({v0, p1, p2}, smooth, item);
        continue;
      }
      // The mitre's tip where the two outer edges meet (Qt's limit cuts it at twice the pen's
      // width from the corner; the whole mitre is the safe side).
      const QPointF bisector = (n1 + n2) / std::max(1e-9, length(n1 + n2));
      const double reach = half / std::max(1e-3, dot(bisector, n1));
      area({v0, p1, v0 + reach * bisector, p2}, smooth, item);
    }
  }

 private:
  double scale_;
  std::vector<Piece>& out_;
};

std::vector<QPointF> pointsOf(const std::vector<Point>& points) {
  std::vector<QPointF> out;
  for (const Point& p : points) out.emplace_back(p.x, p.y);
  return out;
}

// An ellipse's outline, or an arc of it, as straight pieces that stray at most a twentieth of a
// device pixel from it.
std::vector<QPointF> ellipsePoints(const Box& box, double start, double span, double scale) {
  const double radius = std::max(box.width, box.height) / 2 * scale;
  const double step = radius > 0.05 ? 2 * std::acos(1 - 0.05 / radius) * 180 / std::numbers::pi : 90;
  const int pieces = std::max(2, static_cast<int>(std::ceil(std::abs(span) / std::min(step, 30.0))));
  std::vector<QPointF> out;
  for (int i = 0; i <= pieces; ++i) {
    const Point p = pointOnEllipse(box, start + span * i / pieces);
    out.emplace_back(p.x, p.y);
  }
  return out;
}

// Whether the item's inside counts as stroke: hatched, or filled in its own stroke colour.
bool solidInside(const Drawing::Item& item) {
  return item.hatched || (item.fill && *item.fill == item.stroke.colour && !item.noStroke);
}

std::vector<Piece> strokePieces(const Drawing& d, double scale) {
  std::vector<Piece> pieces;
  PieceMaker make(scale, pieces);
  const auto& items = d.items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Drawing::Item& item = items[i];
    const bool straight = item.shape == Drawing::Shape::Line || item.shape == Drawing::Shape::Rect ||
                          item.shape == Drawing::Shape::Polyline;
    const bool smooth = !straight || item.smooth;
    const bool outline = !item.noStroke;
    switch (item.shape) {
      case Drawing::Shape::Text:
        break;
      case Drawing::Shape::Line:
      case Drawing::Shape::Polyline:
        make.stroke(pointsOf(item.points), false, item.stroke, smooth, i);
        break;
      case Drawing::Shape::Polygon:
        if (solidInside(item)) make.area(pointsOf(item.points), smooth, i);
        if (outline) make.stroke(pointsOf(item.points), true, item.stroke, smooth, i);
        break;
      case Drawing::Shape::Rect: {
        const Box& b = item.box;
        const std::vector<QPointF> corners = {
            {b.left, b.top}, {b.right(), b.top}, {b.right(), b.bottom()}, {b.left, b.bottom()}};
        if (solidInside(item)) make.area(corners, smooth, i, true);
        if (outline) make.stroke(corners, true, item.stroke, smooth, i);
        break;
      }
      case Drawing::Shape::Ellipse: {
        const std::vector<QPointF> round = ellipsePoints(item.box, 0, 360, scale);
        if (solidInside(item)) make.area(round, smooth, i);
        if (outline) make.stroke(round, true, item.stroke, smooth, i);
        break;
      }
      case Drawing::Shape::Arc:
        make.stroke(ellipsePoints(item.box, item.startDegrees, item.spanDegrees, scale), false, item.stroke, smooth, i);
        break;
      case Drawing::Shape::Path:
        for (const std::vector<Point>& polygon : item.path.polygons(3)) {
          if (solidInside(item)) make.area(pointsOf(polygon), smooth, i);
          // A subpath is drawn closed only when the path closes it; the safe side takes it closed.
          if (outline) make.stroke(pointsOf(polygon), true, item.stroke, smooth, i);
        }
        break;
    }
  }
  return pieces;
}

std::string describe(const Drawing::Item& item, std::size_t index) {
  std::ostringstream out;
  out << "item " << index << " ";
  auto point = [&](const Point& p) { out << "(" << p.x << "," << p.y << ")"; };
  auto box = [&](const Box& b) { out << "[" << b.left << "," << b.top << " " << b.width << "x" << b.height << "]"; };
  switch (item.shape) {
    case Drawing::Shape::Line:
      out << "line ";
      point(item.points[0]);
      out << "-";
      point(item.points[1]);
      break;
    case Drawing::Shape::Polyline:
    case Drawing::Shape::Polygon:
      out << (item.shape == Drawing::Shape::Polygon ? "polygon" : "polyline");
      for (const Point& p : item.points) {
        out << " ";
        point(p);
      }
      break;
    case Drawing::Shape::Rect:
      out << "rect ";
      box(item.box);
      break;
    case Drawing::Shape::Ellipse:
      out << "ellipse ";
      box(item.box);
      break;
    case Drawing::Shape::Arc:
      out << "arc ";
      box(item.box);
      out << " from " << item.startDegrees << "° over " << item.spanDegrees << "°";
      break;
    case Drawing::Shape::Path:
      out << "path ";
      box(item.bounds());
      break;
    case Drawing::Shape::Text:
      out << "text";
      break;
  }
  out << " pen " << item.stroke.width << (item.stroke.dashed ? " dashed" : "") << (item.hatched ? " hatched" : "");
  return out.str();
}

// A window of the picture in device pixels, and the image of what is painted there.
struct Window {
  int left = 0;
  int top = 0;
  QImage image;

  Window(const QRectF& logical, double scale) {
    left = static_cast<int>(std::floor(logical.left() * scale));
    top = static_cast<int>(std::floor(logical.top() * scale));
    const int right = static_cast<int>(std::ceil(logical.right() * scale));
    const int bottom = static_cast<int>(std::ceil(logical.bottom() * scale));
    image = QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
  }

  // Paints the drawing's items into the window, on no paper, as the view paints a picture.
  void paint(const Drawing& d) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = image.devicePixelRatio();
    painter.translate(-left / scale, -top / scale);
    pictures::paintDrawing(painter, d);
  }

  bool inked(int x, int y) const { return qAlpha(image.pixel(x, y)) >= kInkAlpha; }
};

// A drawing of no size, so that painting it lays no paper.
Drawing bare() { return Drawing(0, 0); }

Drawing::Item& add(Drawing& d, const Drawing::Item& item) {
  Drawing::Item& copy = d.line({}, {});
  copy = item;
  return copy;
}

// A stroke that comes within a pixel of a text's ink.
struct Touch {
  int pixels = 0;        // ink pixels with a pixel of the stroke beside them
  bool crossed = false;  // a pixel of the stroke under the ink
  QPointF at;            // the first such ink pixel, in logical pixels
};

// What the check finds of one text at one scale.
struct TextCheck {
  QRectF ink;                            // the ink's extent, in logical pixels
  int pixels = 0;                        // the size it is drawn at, fitted to its box
  bool inkPastWindow = false;            // the window painted was too small for the ink
  std::map<std::size_t, Touch> touches;  // by stroke item
  std::vector<QPoint> unmodelled;        // device pixels the strokes ink that the model leaves blank
};

TextCheck checkText(const Drawing& d, const Drawing::Item& text, const std::vector<Piece>& pieces, double scale) {
  TextCheck out;
  const QRectF box(text.box.left, text.box.top, text.box.width, text.box.height);
  const pictures::TextFit fit = pictures::fitText(box, pictures::qs(text.text), text.style, scale);
  out.pixels = fit.pixels;
  const double margin = fit.pixels * 0.5 + 3;
  const QRectF area = fit.extent.adjusted(-margin, -margin, margin, margin);

  Window ink(area, scale);
  Drawing alone = bare();
  add(alone, text);
  ink.paint(alone);
  const int w = ink.image.width();
  const int h = ink.image.height();
  for (int x = 0; x < w; ++x) out.inkPastWindow = out.inkPastWindow || ink.inked(x, 0) || ink.inked(x, h - 1);
  for (int y = 0; y < h; ++y) out.inkPastWindow = out.inkPastWindow || ink.inked(0, y) || ink.inked(w - 1, y);

  // The stroke that inks each pixel of the window (-1: none).
  const QRectF device(ink.left, ink.top, w, h);
  std::vector<const Piece*> near;
  for (const Piece& piece : pieces) {
    if (piece.bounds.adjusted(-2, -2, 2, 2).intersects(device)) near.push_back(&piece);
  }
  std::vector<long> stroke(static_cast<std::size_t>(w * h), -1);
  auto strokeAt = [&](int x, int y) -> long& { return stroke[static_cast<std::size_t>(y * w + x)]; };
  for (const Piece* piece : near) {
    const int x0 = std::max(0, static_cast<int>(std::floor(piece->bounds.left())) - ink.left - 1);
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(piece->bounds.right())) - ink.left + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(piece->bounds.top())) - ink.top - 1);
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(piece->bounds.bottom())) - ink.top + 1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (strokeAt(x, y) < 0 && inks(*piece, {ink.left + x + 0.5, ink.top + y + 0.5})) {
          strokeAt(x, y) = static_cast<long>(piece->item);
        }
      }
    }
  }

  // The painter's strokes near the text: every pixel they ink must be one the model knows.
  Drawing strokes = bare();
  std::set<std::size_t> nearItems;
  for (const Piece* piece : near) nearItems.insert(piece->item);
  for (std::size_t i : nearItems) {
    Drawing::Item& copy = add(strokes, d.items()[i]);
    if (!solidInside(copy)) copy.fill.reset();
  }
  Window painted(area, scale);
  painted.paint(strokes);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (painted.inked(x, y) && strokeAt(x, y) < 0) out.unmodelled.emplace_back(ink.left + x, ink.top + y);
    }
  }

  // Each ink pixel wants paper on all eight pixels around it.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!ink.inked(x, y)) continue;
      out.ink |= QRectF((ink.left + x) / scale, (ink.top + y) / scale, 1 / scale, 1 / scale);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = x + dx;
          const int sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h || strokeAt(sx, sy) < 0) continue;
          Touch& touch = out.touches[static_cast<std::size_t>(strokeAt(sx, sy))];
          if (touch.pixels++ == 0) touch.at = QPointF((ink.left + x + 0.5) / scale, (ink.top + y + 0.5) / scale);
          touch.crossed = touch.crossed || (dx == 0 && dy == 0);
        }
      }
    }
  }
  return out;
}

// Every text of every drawing at every scale, checked once for the tests below.
class PictureClearance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::set<Drawing (*)()> seen;
    for (const DrawnPicture& drawn : drawnPictures()) {
      if (!seen.insert(drawn.make).second) continue;
      const Drawing d = drawn.make();
      for (double scale : kScales) {
        const std::vector<Piece> pieces = strokePieces(d, scale);
        for (const Drawing::Item& item : d.items()) {
          if (item.shape != Drawing::Shape::Text) continue;
          ++texts_;
          const TextCheck check = checkText(d, item, pieces, scale);
          std::ostringstream where;
          where << drawn.name << " at " << scale << "x: \"" << item.text << "\"";
          if (check.inkPastWindow) touching_.push_back(where.str() + " inks past the window painted for it");
          if (!check.touches.empty()) {
            std::ostringstream what;
            const QRectF& i = check.ink;
            what << where.str() << ", ink [" << i.left() << "," << i.top() << " " << i.width() << "x" << i.height()
                 << "]";
            for (const auto& [index, touch] : check.touches) {
              what << "\n  " << (touch.crossed ? "crossed by " : "touches ") << describe(d.items()[index], index)
                   << " (" << touch.pixels << " px, first at " << touch.at.x() << "," << touch.at.y() << ")";
            }
            touching_.push_back(what.str());
          }
          if (!check.unmodelled.empty()) {
            std::ostringstream what;
            what << where.str() << ": the strokes near it ink " << check.unmodelled.size()
                 << " pixels the stroke model leaves blank, the first at (" << check.unmodelled[0].x() << ","
                 << check.unmodelled[0].y() << ") in device pixels";
            unmodelled_.push_back(what.str());
          }
        }
      }
    }
  }

  static inline int texts_ = 0;
  static inline std::vector<std::string> touching_;
  static inline std::vector<std::string> unmodelled_;
};

TEST_F(PictureClearance, EveryTextStandsClearOfItsDrawingsStrokes) {
  EXPECT_GT(texts_, 1500);
  for (const std::string& finding : touching_) ADD_FAILURE() << finding;
}

// The check sees what the screen shows only while the stroke model covers every pixel the
// painter inks for the drawings' strokes.
TEST_F(PictureClearance, TheStrokeModelCoversWhatThePainterDraws) {
  for (const std::string& finding : unmodelled_) ADD_FAILURE() << finding;
}

// The rule on a small drawing: a stroke a pixel from the ink touches it, one a few pixels off
// does not; a shaded fill is no stroke, its outline and hatching are, and a dashed line counts
// as solid.
TEST(PictureClearanceRule, FindsTheStrokesThatTouchATextsInk) {
  Drawing plain = bare();
  const Drawing::Item text = plain.text({20, 20, 40, 16}, "Hg", {.pixels = 13, .h = HAlign::Centre});
  const Stroke dashed{.dashed = true};
  struct Case {
    const char* what;
    std::function<void(Drawing&, const QRectF&)> draw;  // given the text's ink
    bool touches;
  };
  const Case cases[] = {
      {"a line under the tail",
       [](Drawing& d, const QRectF& ink) {
         d.line({0, ink.bottom() + 0.5}, {80, ink.bottom() + 0.5});
       },
       true},
      {"a line three pixels under it",
       [](Drawing& d, const QRectF& ink) {
         d.line({0, ink.bottom() + 3.5}, {80, ink.bottom() + 3.5});
       },
       false},
      {"a line beside the first letter",
       [](Drawing& d, const QRectF& ink) {
         d.line({ink.left() - 0.5, 0}, {ink.left() - 0.5, 60});
       },
       true},
      {"a dashed line through it",
       [&](Drawing& d, const QRectF& ink) {
         d.line({0, ink.center().y()}, {80, ink.center().y()}, dashed);
       },
       true},
      {"a shaded band under it",
       [](Drawing& d, const QRectF& ink) {
         d.fillRect({0, ink.top() - 4, 80, ink.height() + 8}, Colour::fromRgb(220, 220, 220));
       },
       false},
      {"a frame close around it",
       [](Drawing& d, const QRectF& ink) {
         d.rect({ink.left() - 0.5, ink.top() - 0.5, ink.width() + 1, ink.height() + 1});
       },
       true},
      {"a frame with room around it",
       [](Drawing& d, const QRectF& ink) {
         d.rect({ink.left() - 3.5, ink.top() - 3.5, ink.width() + 7, ink.height() + 7});
       },
       false},
      {"hatching under it",
       [](Drawing& d, const QRectF& ink) {
         d.rect({ink.left() - 10, ink.top() - 10, ink.width() + 20, ink.height() + 20}, {}, kWhite).hatched = true;
       },
       true},
  };
  for (double scale : kScales) {
    const QRectF ink = checkText(plain, text, {}, scale).ink;
    ASSERT_FALSE(ink.isEmpty());
    for (const Case& c : cases) {
      Drawing d = bare();
      c.draw(d, ink);
      add(d, text);
      const TextCheck check = checkText(d, text, strokePieces(d, scale), scale);
      EXPECT_EQ(!check.touches.empty(), c.touches) << c.what << " at " << scale << "x";
      EXPECT_TRUE(check.unmodelled.empty()) << c.what << " at " << scale << "x";
    }
  }
}

// The rows a name stands in: the level rules that run across both columns of the pins drawing,
// and the device rows each inks where a name stands.
struct Rule {
  double y = 0;
  std::size_t item = 0;
};

std::vector<Rule> rowRules(const Drawing& d) {
  std::vector<Rule> out;
  for (std::size_t i = 0; i < d.items().size(); ++i) {
    const Drawing::Item& item = d.items()[i];
    if (item.shape != Drawing::Shape::Line || item.points[0].y != item.points[1].y) continue;
    if (std::abs(item.points[1].x - item.points[0].x) > d.width() / 2.0) out.push_back({item.points[0].y, i});
  }
  return out;
}

// The device rows that the rule's pen inks in the device column x.
std::vector<int> ruleRows(const std::vector<Piece>& pieces, const Rule& rule, int x, double scale) {
  std::vector<int> rows;
  const int middle = static_cast<int>(std::floor(rule.y * scale));
  for (int y = middle - 3; y <= middle + 3; ++y) {
    const bool inked = std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) {
      return piece.item == rule.item && inks(piece, {x + 0.5, y + 0.5});
    });
    if (inked) rows.push_back(y);
  }
  return rows;
}

TEST(PinsNameRows, EveryNameKeepsRoomToTheRulesOfItsRow) {
  constexpr double kRoom = 3;  // logical pixels of paper, ink to rule: at 1.5x, 5 of the device's
  const Drawing d = pins::pinsDrawing();
  const std::vector<Rule> rules = rowRules(d);
  ASSERT_EQ(rules.size(), 6u);
  // The names: the left-aligned texts at the names' size (the marks are centred, the note larger).
  std::vector<const Drawing::Item*> names;
  for (const Drawing::Item& item : d.items()) {
    if (item.shape == Drawing::Shape::Text && item.style.h == HAlign::Left && item.style.pixels == 12) {
      names.push_back(&item);
    }
  }
  ASSERT_EQ(names.size(), 12u);
  for (double scale : kScales) {
    const std::vector<Piece> pieces = strokePieces(d, scale);
    for (const Drawing::Item* name : names) {
      const TextCheck check = checkText(d, *name, {}, scale);
      const QRectF ink = check.ink;
      ASSERT_FALSE(ink.isEmpty()) << name->text;
      const int top = static_cast<int>(std::lround(ink.top() * scale));
      const int bottom = static_cast<int>(std::lround(ink.bottom() * scale));  // the row under the ink
      const int column = static_cast<int>(std::floor(ink.center().x() * scale));
      const double middle = name->box.top + name->box.height / 2;
      const Rule* above = nullptr;
      const Rule* below = nullptr;
      for (const Rule& rule : rules) {
        if (rule.y < middle && (above == nullptr || rule.y > above->y)) above = &rule;
        if (rule.y > middle && (below == nullptr || rule.y < below->y)) below = &rule;
      }
      // Every row but the first has a rule above it; the note stands below the last.
      ASSERT_NE(below, nullptr) << name->text;
      std::ostringstream at;
      at << "\"";
      for (char c : name->text) at << (c == '\n' ? std::string(" / ") : std::string(1, c));
      at << "\" at " << scale << "x";
      const std::string where = at.str();
      // The room is kept at the names' size, not by a name shrunk to fit its box.
      EXPECT_EQ(check.pixels, name->style.pixels) << where << ": drawn at the names' size";
      const int least = static_cast<int>(std::ceil(kRoom * scale));
      if (above != nullptr) {
        const std::vector<int> rows = ruleRows(pieces, *above, column, scale);
        ASSERT_FALSE(rows.empty()) << where;
        EXPECT_GE(top - rows.back() - 1, least) << where << ": room to the rule at " << above->y;
      }
      const std::vector<int> rows = ruleRows(pieces, *below, column, scale);
      ASSERT_FALSE(rows.empty()) << where;
      EXPECT_GE(rows.front() - bottom, least) << where << ": room to the rule at " << below->y;
    }
  }
}

}  // namespace
}  // namespace lh
