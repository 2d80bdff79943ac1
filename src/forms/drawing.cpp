#include "forms/drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/text.h"

namespace lh {

bool Box::contains(const Box& inner, double tolerance) const {
  return inner.left >= left - tolerance && inner.top >= top - tolerance && inner.right() <= right() + tolerance &&
         inner.bottom() <= bottom() + tolerance;
}

bool Box::intersects(const Box& other) const {
  return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
}

bool Drawing::Anchor::holds(const Box& at) const {
  if (kind == Kind::Inside) return box.contains(at, 0.01);
  if (kind == Kind::Centred) {
    return box.contains({at.left, at.top, std::min(at.width, box.width), line}, 0.01) &&
           std::abs(at.top + line / 2 - (box.top + box.height / 2)) <= 1 &&
           std::abs(at.left + at.width / 2 - (box.left + box.width / 2)) <= margin;
  }
  return std::abs(at.left - box.left) <= margin && std::abs(at.top - box.top) <= margin &&
         std::abs(at.right() - box.right()) <= margin && std::abs(at.bottom() - box.bottom()) <= margin;
}

double textEms(std::string_view text) {
  double ems = 0;
  for (const char32_t c : codePoints(text)) {
    const bool full = (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFF01 && c <= 0xFF60);
    ems += full ? 1.0 : 0.5;
  }
  return ems;
}

Point pointOnEllipse(const Box& ellipse, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return {ellipse.left + ellipse.width / 2 * (1 + std::cos(a)), ellipse.top + ellipse.height / 2 * (1 - std::sin(a))};
}

Path& Path::moveTo(Point p) {
  steps_.push_back({.kind = Step::Kind::Move, .to = p});
  return *this;
}

Path& Path::lineTo(Point p) {
  steps_.push_back({.kind = Step::Kind::Line, .to = p});
  return *this;
}

Path& Path::arcTo(Box ellipse, double startDegrees, double spanDegrees) {
  steps_.push_back(
      {.kind = Step::Kind::Arc, .ellipse = ellipse, .startDegrees = startDegrees, .spanDegrees = spanDegrees});
  return *this;
}

Path& Path::close() {
  steps_.push_back({.kind = Step::Kind::Close});
  return *this;
}

std::vector<std::vector<Point>> Path::polygons(double degreesPerPiece) const {
  std::vector<std::vector<Point>> out;
  bool open = false;  // a subpath takes further pieces
  for (const Step& step : steps_) {
    switch (step.kind) {
      case Step::Kind::Move:
        out.push_back({step.to});
        open = true;
        break;
      case Step::Kind::Line:
        if (!open) out.push_back({});
        out.back().push_back(step.to);
        open = true;
        break;
      case Step::Kind::Arc: {
        if (!open) out.push_back({});
        const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(step.spanDegrees) / degreesPerPiece)));
        for (int i = 0; i <= pieces; ++i) {
          out.back().push_back(pointOnEllipse(step.ellipse, step.startDegrees + step.spanDegrees * i / pieces));
        }
        open = true;
        break;
      }
      case Step::Kind::Close:
        open = false;
        break;
    }
  }
  return out;
}

namespace {

Box boundsOf(const std::vector<Point>& points, double strokeWidth) {
  double x0 = points.front().x, x1 = x0, y0 = points.front().y, y1 = y0;
  for (const Point& p : points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const double half = strokeWidth / 2;
  return {x0 - half, y0 - half, x1 - x0 + strokeWidth, y1 - y0 + strokeWidth};
}

}  // namespace

Box Drawing::Item::bounds() const {
  if (shape == Shape::Path) {
    std::vector<Point> all;
    for (const auto& polygon : path.polygons()) all.insert(all.end(), polygon.begin(), polygon.end());
    return all.empty() ? Box{} : boundsOf(all, noStroke ? 0 : stroke.width);
  }
  if (points.empty()) return box;
  return boundsOf(points, stroke.width);
}

Drawing::Item& Drawing::line(Point a, Point b, Stroke stroke) {
  Item item;
  item.shape = Shape::Line;
  item.points = {a, b};
  item.stroke = stroke;
  return items_.emplace_back(std::move(item));
}

Drawing::Item& Drawing::polyline(std::vector<Point> points, Stroke stroke) {
  Item item;
  item.shape = Shape::Polyline;
  item.points = std::move(points);
  item.stroke = stroke;
  return items_.emplace_back(std::move(item));
}

Drawing::Item& Drawing::polygon(std::vector<Point> points, Stroke stroke, std::optional<Colour> fill) {
  Item item;
  item.shape = Shape::Polygon;
  item.points = std::move(points);
  item.stroke = stroke;
  item.fill = fill;
  return items_.emplace_back(std::move(item));
}

Drawing::Item& Drawing::rect(Box box, Stroke stroke, std::optional<Colour> fill) {
  Item item;
  item.shape = Shape::Rect;
  item.box = box;
  item.stroke = stroke;
  item.fill = fill;
  return items_.emplace_back(std::move(item));
}

Drawing::Item& Drawing::fillRect(Box box, Colour fill) {
  Item& item = rect(box, {}, fill);
  item.noStroke = true;
  return item;
}

Drawing::Item& Drawing::ellipse(Box box, Stroke stroke, std::optional<Colour> fill) {
  Item& item = rect(box, stroke, fill);
  item.shape = Shape::Ellipse;
  return item;
}

Drawing::Item& Drawing::arc(Box box, double startDegrees, double spanDegrees, Stroke stroke) {
  Item& item = rect(box, stroke);
  item.shape = Shape::Arc;
  item.startDegrees = startDegrees;
  item.spanDegrees = spanDegrees;
  return item;
}

Drawing::Item& Drawing::path(Path path, Stroke stroke, std::optional<Colour> fill) {
  Item& item = polygon({}, stroke, fill);
  item.shape = Shape::Path;
  item.path = std::move(path);
  return item;
}

Drawing::Item& Drawing::text(Box box, std::string_view text, TextStyle style) {
  Item item;
  item.shape = Shape::Text;
  item.box = box;
  item.text = std::string(text);
  item.style = style;
  return items_.emplace_back(std::move(item));
}

void Drawing::arrow(Point from, Point to, Stroke stroke, double headLength) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  if (length <= 0) return;
  const double ux = dx / length;
  const double uy = dy / length;
  const double head = std::min(headLength, length);
  const double halfWidth = head / 3;
  const Point base{to.x - ux * head, to.y - uy * head};
  line(from, base, stroke);
  Stroke thin = stroke;
  thin.width = 1;
  thin.dashed = false;
  polygon({to, {base.x - uy * halfWidth, base.y + ux * halfWidth}, {base.x + uy * halfWidth, base.y - ux * halfWidth}},
          thin, stroke.colour);
}

void Drawing::dimension(Point a, Point b, Stroke stroke, double headLength) {
  const Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
  arrow(middle, a, stroke, headLength);
  arrow(middle, b, stroke, headLength);
}

void Drawing::anchorInside(std::string_view control, Box box) {
  anchors_.push_back({std::string(control), box, Anchor::Kind::Inside, 0});
}

void Drawing::anchorAround(std::string_view control, Box box, double margin) {
  anchors_.push_back({std::string(control), box, Anchor::Kind::Around, margin});
}

void Drawing::anchorCentred(std::string_view control, Box cell, double linePixels, double across) {
  anchors_.push_back({std::string(control), cell, Anchor::Kind::Centred, across, linePixels});
}

std::vector<double> rowsAroundLines(const std::vector<double>& tops, double line) {
  std::vector<double> edges;
  if (tops.empty()) return edges;
  std::vector<double> middles;
  for (double top : tops) middles.push_back(top + line / 2);
  const double firstHalf = middles.size() > 1 ? (middles[1] - middles[0]) / 2 : line;
  edges.push_back(middles.front() - firstHalf);
  for (std::size_t i = 1; i < middles.size(); ++i) edges.push_back((middles[i - 1] + middles[i]) / 2);
  const double lastHalf = middles.size() > 1 ? (middles.back() - middles[middles.size() - 2]) / 2 : line;
  edges.push_back(middles.back() + lastHalf);
  return edges;
}

}  // namespace lh
