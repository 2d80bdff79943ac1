#include "forms/drawing.h"

#include <algorithm>
#include <cmath>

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

Box Drawing::Item::bounds() const {
  if (points.empty()) return box;
  double x0 = points.front().x, x1 = x0, y0 = points.front().y, y1 = y0;
  for (const Point& p : points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const double half = stroke.width / 2;
  return {x0 - half, y0 - half, x1 - x0 + stroke.width, y1 - y0 + stroke.width};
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
