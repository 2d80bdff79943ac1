// The formula sheets as drawings: a grid of cells, each with a shape's name, a small figure of
// the shape and its formulae.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "charts/chart_pictures.h"
#include "charts/chart_sheet.h"
#include "charts/unit_charts_data.h"

namespace lh::charts {
namespace {

using std::numbers::pi;

constexpr Colour kFigureLine = Colour::fromRgb(0, 40, 140);
constexpr Colour kFigureFill = Colour::fromRgb(190, 215, 250);
constexpr Colour kFigureShade = Colour::fromRgb(176, 199, 231);  // a side face turned away
constexpr Colour kFigureLight = Colour::fromRgb(204, 225, 255);  // a top face
constexpr Colour kFigureFill2 = Colour::fromRgb(255, 225, 170);  // a cut or end face
constexpr Colour kLetterInk = Colour::fromRgb(160, 0, 0);

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
Point operator/(Point a, double k) { return {a.x / k, a.y / k}; }

// The point at `degrees` (counter-clockwise from three o'clock) on a circle.
Point polar(Point c, double r, double degrees) { return pointOnEllipse({c.x - r, c.y - r, 2 * r, 2 * r}, degrees); }

Box around(Point c, double rx, double ry) { return {c.x - rx, c.y - ry, 2 * rx, 2 * ry}; }

// A whole ellipse as a subpath of its own.
void addEllipse(Path& path, Point c, double rx, double ry) { path.arcTo(around(c, rx, ry), 0, 360).close(); }

// A quadratic curve from `from` (the current point) through the pull of `control` to `to`, in
// short straight pieces.
void quadTo(Path& path, Point from, Point control, Point to) {
  for (int i = 1; i <= 24; ++i) {
    const double t = i / 24.0;
    path.lineTo(from * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + to * (t * t));
  }
}

// Where a figure is drawn: each figure is laid out in a 120 x 80 box, which the canvas scales
// and places in its cell, line widths and letters with it. Like a painter, it draws with the
// current pen: the outline (with or without a fill) or a dashed hidden line.
class Canvas {
 public:
  Canvas(Drawing& d, Point origin, double scale) : d_(d), origin_(origin), scale_(scale) {}

  void filled(Colour fill = kFigureFill) {
    stroke_ = {.colour = kFigureLine, .width = 1.3 * scale_, .bevel = true};
    fill_ = fill;
  }
  void outline() {
    stroke_ = {.colour = kFigureLine, .width = 1.3 * scale_, .bevel = true};
    fill_.reset();
  }
  void dashed() {
    stroke_ = {.colour = kFigureLine, .width = 0.9 * scale_, .dashed = true, .dash = 4, .gap = 3};
    fill_.reset();
  }

  void drawLine(Point a, Point b) { d_.line(at(a), at(b), stroke_).smooth = true; }
  void drawPolygon(const std::vector<Point>& points) {
    std::vector<Point> mapped;
    for (const Point& p : points) mapped.push_back(at(p));
    d_.polygon(std::move(mapped), stroke_, fill_);
  }
  void drawRect(const Box& b) { d_.rect(box(b), stroke_, fill_).smooth = true; }
  void drawEllipse(Point c, double rx, double ry) { d_.ellipse(box(around(c, rx, ry)), stroke_, fill_); }
  // The front (lower) or back half of an ellipse's outline.
  void halfEllipse(Point c, double rx, double ry, bool front) { drawArc(c, rx, ry, front ? 180 : 0, 180); }
  void drawArc(Point c, double rx, double ry, double startDegrees, double spanDegrees) {
    d_.arc(box(around(c, rx, ry)), startDegrees, spanDegrees, stroke_);
  }
  void drawPath(const Path& path) {
    Path mapped;
    for (const Path::Step& step : path.steps()) {
      switch (step.kind) {
        case Path::Step::Kind::Move:
          mapped.moveTo(at(step.to));
          break;
        case Path::Step::Kind::Line:
          mapped.lineTo(at(step.to));
          break;
        case Path::Step::Kind::Arc:
          mapped.arcTo(box(step.ellipse), step.startDegrees, step.spanDegrees);
          break;
        case Path::Step::Kind::Close:
          mapped.close();
          break;
      }
    }
    d_.path(std::move(mapped), stroke_, fill_);
  }
  // A letter naming a length or an angle, centred on `centre`.
  void label(Point centre, std::string_view text, double pixels = 11) {
    d_.text(box({centre.x - 20, centre.y - 8, 40, 16}), text, textStyle(pixels * scale_, kLetterInk, HAlign::Centre));
  }

 private:
  Point at(Point p) const { return {origin_.x + p.x * scale_, origin_.y + p.y * scale_}; }
  Box box(const Box& b) const {
    return {origin_.x + b.left * scale_, origin_.y + b.top * scale_, b.width * scale_, b.height * scale_};
  }

  Drawing& d_;
  Point origin_;
  double scale_;
  Stroke stroke_;
  std::optional<Colour> fill_;
};

void drawFigure(Canvas& p, Figure figure) {
  switch (figure) {
    case Figure::Triangle: {
      p.filled();
      p.drawPolygon({{12, 68}, {100, 68}, {72, 10}});
      p.dashed();
      p.drawLine({72, 10}, {72, 68});
      p.label({56, 76}, "a");
      p.label({94, 36}, "b");
      p.label({34, 35}, "c");
      p.label({78, 50}, "h");
      p.label({88, 61}, "C", 10);
      break;
    }
    case Figure::Square: {
      p.filled();
      p.drawRect(Box{30, 6, 62, 62});
      p.dashed();
      p.drawLine({30, 68}, {92, 6});
      p.label({61, 76}, "a");
      p.label({55, 32}, "d");
      break;
    }
    case Figure::Rectangle: {
      p.filled();
      p.drawRect(Box{10, 14, 100, 54});
      p.dashed();
      p.drawLine({10, 68}, {110, 14});
      p.label({60, 76}, "a");
      p.label({117, 41}, "b");
      p.label({54, 34}, "d");
      break;
    }
    case Figure::Parallelogram: {
      p.filled();
      p.drawPolygon({{8, 68}, {86, 68}, {112, 14}, {34, 14}});
      p.dashed();
      p.drawLine({34, 14}, {34, 68});
      p.label({47, 76}, "a");
      p.label({14, 38}, "b");
      p.label({40, 44}, "h");
      p.label({23, 61}, "α", 10);
      break;
    }
    case Figure::Trapezoid: {
      p.filled();
      p.drawPolygon({{6, 68}, {114, 68}, {86, 16}, {32, 16}});
      p.dashed();
      p.drawLine({50, 16}, {50, 68});
      p.label({59, 8}, "a");
      p.label({60, 76}, "b");
      p.label({56, 44}, "h");
      break;
    }
    case Figure::Quadrilateral: {
      p.filled();
      p.drawPolygon({{8, 48}, {48, 8}, {112, 32}, {70, 74}});
      p.dashed();
      p.drawLine({8, 48}, {112, 32});
      p.drawLine({48, 8}, {70, 74});
      p.label({86, 43}, "d₁");
      p.label({55, 57}, "d₂");
      p.label({67.5, 30}, "φ", 10);
      break;
    }
    case Figure::Hexagon: {
      const Point c{56, 38};
      const double a = 32;
      p.filled();
      std::vector<Point> hex;
      for (int i = 0; i < 6; ++i) hex.push_back(polar(c, a, 60.0 * i));
      p.drawPolygon(hex);
      p.dashed();
      p.drawLine({c.x - a, 79}, {c.x + a, 79});
      p.drawLine({106, c.y - a * std::sqrt(3.0) / 2}, {106, c.y + a * std::sqrt(3.0) / 2});
      p.label({56, 72}, "D");
      p.label({114, 38}, "s");
      p.label({c.x + 27, c.y - 25}, "a");
      break;
    }
    case Figure::RegularPolygon: {
      const Point c{60, 42};
      const double r = 36;
      p.filled();
      std::vector<Point> pent;
      for (int i = 0; i < 5; ++i) pent.push_back(polar(c, r, 90 + 72.0 * i));
      p.drawPolygon(pent);
      p.dashed();
      p.drawEllipse(c, r, r);
      const Point v1 = polar(c, r, 90 - 72);
      const Point v2 = polar(c, r, 90);
      const Point mid = (v1 + v2) / 2;
      p.drawLine(c, v1);
      p.drawLine(c, v2);
      p.drawLine(c, mid);
      // r and α either side of the apothem, each inside its angle.
      p.label({c.x - 6, c.y - 18}, "R");
      p.label({c.x + 18, c.y - 13}, "r");
      p.label({c.x + 5.6, c.y - 19.4}, "α", 10);
      p.label({mid.x + 12, mid.y - 11}, "a");
      break;
    }
    case Figure::Circle: {
      p.filled();
      p.drawEllipse({60, 40}, 34, 34);
      p.dashed();
      p.drawLine({26, 40}, {94, 40});
      p.outline();
      p.drawLine({60, 40}, polar({60, 40}, 34, 60));
      p.label({44, 48}, "d");
      p.label({62, 24}, "r");
      break;
    }
    case Figure::Annulus: {
      Path ring;
      addEllipse(ring, Point{60, 40}, 36, 36);
      addEllipse(ring, Point{60, 40}, 17, 17);
      p.filled();
      p.drawPath(ring);
      p.outline();
      p.drawLine({60, 40}, polar({60, 40}, 36, 30));
      p.drawLine({60, 40}, polar({60, 40}, 17, 200));
      // Each radius named beside its line: R in the ring, r in the hole.
      p.label({78.4, 19.2}, "R");
      p.label({49.5, 35}, "r");
      break;
    }
    case Figure::Sector: {
      const Point c{28, 72};
      Path s;
      s.moveTo(c);
      s.arcTo(around(c, 70, 70), 10, 70);
      s.close();
      p.filled();
      p.drawPath(s);
      p.label({84, 40}, "l");
      p.label({60, 74}, "r");
      p.label({42, 62}, "α", 10);
      break;
    }
    case Figure::AnnularSector: {
      const Point c{28, 72};
      Path s;
      s.moveTo(polar(c, 30, 10));
      s.arcTo(around(c, 74, 74), 10, 70);
      s.arcTo(around(c, 30, 30), 80, -70);
      s.close();
      p.filled();
      p.drawPath(s);
      p.dashed();
      p.drawLine(c, polar(c, 30, 10));
      p.drawLine(c, polar(c, 30, 80));
      p.label({80, 76}, "R");
      p.label({44, 76}, "r");
      p.label({38, 62}, "α", 10);
      break;
    }
    case Figure::Ellipse: {
      p.filled();
      p.drawEllipse({60, 40}, 52, 30);
      p.outline();
      p.drawLine({60, 40}, {112, 40});
      p.drawLine({60, 40}, {60, 10});
      p.label({86, 47}, "a");
      p.label({67, 25}, "b");
      break;
    }
    case Figure::Semicircle: {
      const Point c{60, 70};
      Path s;
      s.moveTo({c.x - 52, c.y});
      s.arcTo(around(c, 52, 52), 180, -180);
      s.close();
      p.filled();
      p.drawPath(s);
      const double y0 = 52 * 4 / (3 * pi);
      p.dashed();
      p.drawLine({c.x, c.y}, {c.x, c.y - y0});
      p.drawLine(c, polar(c, 52, 35));
      p.outline();
      p.drawLine({c.x - 4, c.y - y0}, {c.x + 4, c.y - y0});
      p.label({c.x - 8, c.y - 10}, "y₀", 10);
      p.label({c.x + 26, c.y - 8}, "r");
      break;
    }
    case Figure::CircularSegment: {
      const Point c{60, 86};
      const double r = 62;
      Path s;
      s.moveTo(polar(c, r, 30));
      s.arcTo(around(c, r, r), 30, 120);
      s.close();
      p.filled();
      p.drawPath(s);
      p.dashed();
      p.drawLine(c, polar(c, r, 30));
      p.drawLine(c, polar(c, r, 150));
      p.drawLine({60, c.y - r}, {60, c.y - r * std::cos(pi / 3)});
      p.label({60, 62}, "c");
      p.label({66, 38}, "h");
      p.label({94.7, 71.7}, "r");
      p.label({60, 74}, "α", 10);
      p.label({96, 24}, "l");
      break;
    }
    case Figure::HyperbolicArea: {
      const Point o{10, 70};
      const double a = 30, b = 16, x1 = 100;
      auto at = [&](double x) { return Point{o.x + x, o.y - b * std::sqrt(x * x / (a * a) - 1)}; };
      Path s;
      s.moveTo({o.x + a, o.y});
      for (int i = 1; i <= 40; ++i) s.lineTo(at(a + (x1 - a) * i / 40.0));
      s.lineTo({o.x + x1, o.y});
      s.close();
      p.filled();
      p.drawPath(s);
      p.outline();
      p.drawLine({o.x - 4, o.y}, {116, o.y});
      p.drawLine({o.x, o.y + 4}, {o.x, 6});
      p.label({o.x - 6, o.y + 6}, "O", 10);
      p.label({o.x + a / 2, o.y + 7}, "a");
      p.label({o.x + x1 - 6, o.y + 7}, "x");
      p.label({o.x + x1 + 7, o.y - 26}, "y");
      break;
    }
    case Figure::ParabolicArea: {
      const double x0 = 12, y0 = 72, bw = 94, h = 62;
      Path below, above;
      below.moveTo({x0, y0});
      above.moveTo({x0, y0});
      for (int i = 1; i <= 40; ++i) {
        const double t = i / 40.0;
        below.lineTo({x0 + bw * t, y0 - h * t * t});
        above.lineTo({x0 + bw * t, y0 - h * t * t});
      }
      below.lineTo({x0 + bw, y0});
      below.close();
      above.lineTo({x0, y0 - h});
      above.close();
      p.filled();
      p.drawPath(below);
      p.filled(kFigureFill2);
      p.drawPath(above);
      p.label({x0 + bw * 0.72, y0 - 14}, "A₁");
      p.label({x0 + bw * 0.3, y0 - h * 0.6}, "A₂");
      p.label({x0 + bw / 2, y0 + 6}, "b");
      p.label({x0 + bw + 8, y0 - h / 2}, "h");
      break;
    }
    case Figure::ParabolicSegment: {
      const double x0 = 10, y0 = 66, cw = 100, h = 52;
      Path s;
      s.moveTo({x0, y0});
      for (int i = 1; i <= 40; ++i) {
        const double t = i / 40.0;
        const double u = 2 * t - 1;
        s.lineTo({x0 + cw * t, y0 - h * (1 - u * u)});
      }
      s.close();
      p.filled();
      p.drawPath(s);
      p.dashed();
      p.drawLine({x0 + cw / 2, y0}, {x0 + cw / 2, y0 - h});
      p.label({x0 + cw / 2, y0 + 8}, "c");
      p.label({x0 + cw / 2 + 6, y0 - h / 2}, "h");
      break;
    }
    case Figure::Cycloid: {
      const double x0 = 6, y0 = 68;
      const double r = 108 / (2 * pi);
      Path s;
      s.moveTo({x0, y0});
      for (int i = 1; i <= 60; ++i) {
        const double t = 2 * pi * i / 60.0;
        s.lineTo({x0 + r * (t - std::sin(t)), y0 - r * (1 - std::cos(t))});
      }
      s.close();
      p.filled();
      p.drawPath(s);
      p.dashed();
      p.drawEllipse({x0 + pi * r, y0 - r}, r, r);
      p.label({x0 + 54, y0 + 7}, "2πr");
      p.label({x0 + pi * r + 8, y0 - r - 6}, "r");
      break;
    }
    case Figure::Fillet: {
      const Point corner{24, 70};
      const double r = 52;
      Path s;
      s.moveTo(corner);
      s.lineTo({corner.x, corner.y - r});
      s.arcTo(Box{corner.x, corner.y - 2 * r, 2 * r, 2 * r}, 180, 90);
      s.close();
      p.outline();
      p.drawLine({corner.x, 8}, corner);
      p.drawLine(corner, {114, corner.y});
      p.filled();
      p.drawPath(s);
      p.dashed();
      const Point centre{corner.x + r, corner.y - r};
      p.drawLine(centre, polar(centre, r, 225));
      p.label({centre.x - 12.7, centre.y + 1.9}, "r");
      p.label({corner.x + 10, corner.y - 10}, "A", 10);
      break;
    }
    case Figure::Cube:
    case Figure::Cuboid: {
      const bool cube = figure == Figure::Cube;
      const double w = cube ? 50 : 72, h = cube ? 50 : 44, dx = 26, dy = -18;
      const double x0 = 12, y0 = 74;
      p.filled(kFigureFill);
      p.drawPolygon({{x0, y0}, {x0 + w, y0}, {x0 + w, y0 - h}, {x0, y0 - h}});
      p.filled(kFigureShade);
      p.drawPolygon({{x0 + w, y0}, {x0 + w + dx, y0 + dy}, {x0 + w + dx, y0 - h + dy}, {x0 + w, y0 - h}});
      p.filled(kFigureLight);
      p.drawPolygon({{x0, y0 - h}, {x0 + w, y0 - h}, {x0 + w + dx, y0 - h + dy}, {x0 + dx, y0 - h + dy}});
      p.dashed();
      p.drawLine({x0 + dx, y0 + dy}, {x0, y0});
      p.drawLine({x0 + dx, y0 + dy}, {x0 + w + dx, y0 + dy});
      p.drawLine({x0 + dx, y0 + dy}, {x0 + dx, y0 - h + dy});
      p.drawLine({x0, y0}, {x0 + w + dx, y0 - h + dy});
      // d under the diagonal, between it and the hidden edges.
      p.label({x0 + w / 2, y0 + 6}, "a");
      p.label({x0 + w / 2 + 19, y0 - h / 2 - 3}, "d");
      if (!cube) {
        p.label({x0 + w + dx / 2 + 6, y0 + dy / 2 + 5}, "b");
        p.label({x0 - 6, y0 - h / 2}, "h");
      }
      break;
    }
    case Figure::Prism: {
      auto hex = [](Point c) {
        std::vector<Point> poly;
        for (int i = 0; i < 6; ++i) {
          const Point v = polar({0, 0}, 36, 60.0 * i);
          poly.push_back(Point{c.x + v.x, c.y + v.y * 0.35});
        }
        return poly;
      };
      const std::vector<Point> top = hex({58, 18});
      const std::vector<Point> bottom = hex({58, 68});
      p.filled();
      Path side;
      side.moveTo(top[0]);
      side.lineTo(bottom[0]);
      side.lineTo(bottom[5]);
      side.lineTo(bottom[4]);
      side.lineTo(bottom[3]);
      side.lineTo(top[3]);
      side.lineTo(top[4]);
      side.lineTo(top[5]);
      side.close();
      p.drawPath(side);
      p.drawLine(top[5], bottom[5]);
      p.drawLine(top[4], bottom[4]);
      p.filled(kFigureFill2);
      p.drawPolygon(top);
      p.dashed();
      p.drawLine(bottom[0], bottom[1]);
      p.drawLine(bottom[1], bottom[2]);
      p.drawLine(bottom[2], bottom[3]);
      p.label({58, 18}, "A");
      p.label({104, 44}, "h");
      break;
    }
    case Figure::Pyramid:
    case Figure::PyramidFrustum: {
      const bool frustum = figure == Figure::PyramidFrustum;
      const Point b[] = {{10, 72}, {82, 72}, {108, 56}, {36, 56}};
      const Point apex{59, 8};
      const double k = frustum ? 0.45 : 0.0;  // top face as a fraction of the base
      auto up = [&](Point q) { return apex + (q - apex) * k; };
      const Point t[] = {up(b[0]), up(b[1]), up(b[2]), up(b[3])};
      p.filled();
      if (frustum) {
        const double lift = 0.45;  // move the small face down to the frustum's height
        Point tt[4];
        for (int i = 0; i < 4; ++i) tt[i] = Point{t[i].x, t[i].y + (b[i].y - t[i].y) * lift * 0.3};
        p.drawPolygon({b[0], b[1], tt[1], tt[0]});
        p.drawPolygon({b[1], b[2], tt[2], tt[1]});
        p.filled(kFigureFill2);
        p.drawPolygon({tt[0], tt[1], tt[2], tt[3]});
        p.dashed();
        p.drawLine(b[0], b[3]);
        p.drawLine(b[3], b[2]);
        p.drawLine(b[3], tt[3]);
        const Point topMid = (tt[0] + tt[2]) / 2;
        const Point baseMid = (b[0] + b[2]) / 2;
        p.drawLine(topMid, baseMid);
        // The small face is too low for its name: A₁ stands over it.
        p.label({topMid.x + 6, topMid.y - 13}, "A₁", 10);
        p.label({44, 63}, "A₂", 10);
        p.label({(topMid.x + baseMid.x) / 2 + 6, (topMid.y + baseMid.y) / 2 - 2}, "h");
      } else {
        p.drawPolygon({b[0], b[1], apex});
        p.drawPolygon({b[1], b[2], apex});
        p.dashed();
        p.drawLine(b[0], b[3]);
        p.drawLine(b[3], b[2]);
        p.drawLine(b[3], apex);
        const Point baseMid = (b[0] + b[2]) / 2;
        p.drawLine(apex, baseMid);
        p.label({baseMid.x + 6, 38}, "h");
        p.label({44, 64.5}, "A", 10);
      }
      break;
    }
    case Figure::Wedge: {
      const Point fl{8, 72}, fr{82, 72}, br{108, 52}, bl{34, 52};
      const Point rl{40, 14}, rr{80, 14};  // the ridge, above the middle of the base
      p.filled();
      p.drawPolygon({fl, fr, rr, rl});
      p.filled(kFigureShade);
      p.drawPolygon({fr, br, rr});
      p.dashed();
      p.drawLine(fl, bl);
      p.drawLine(bl, br);
      p.drawLine(bl, rl);
      const Point mid = (fl + br) / 2;
      p.drawLine({mid.x, 14}, mid);
      p.label({45, 79}, "a");
      p.label({102, 66}, "b");
      p.label({60, 4}, "a₁");
      p.label({mid.x + 6, 40}, "h");
      break;
    }
    case Figure::Cylinder:
    case Figure::HollowCylinder: {
      const Point top{58, 16}, bottom{58, 66};
      const double rx = 36, ry = 9;
      p.filled();
      Path body;
      body.moveTo({top.x - rx, top.y});
      body.lineTo({bottom.x - rx, bottom.y});
      body.arcTo(around(bottom, rx, ry), 180, 180);
      body.lineTo({top.x + rx, top.y});
      body.close();
      p.drawPath(body);
      p.filled(kFigureFill2);
      p.drawEllipse(top, rx, ry);
      p.dashed();
      p.halfEllipse(bottom, rx, ry, false);
      if (figure == Figure::HollowCylinder) {
        p.filled(kWhite);
        p.drawEllipse(top, 17, 4.5);
        p.dashed();
        p.halfEllipse(bottom, 17, 4.5, true);
        p.drawLine({top.x - 17, top.y}, {bottom.x - 17, bottom.y});
        p.drawLine({top.x + 17, top.y}, {bottom.x + 17, bottom.y});
        p.outline();
        p.drawLine(top, {top.x + rx, top.y});
        // Both radii named over the rim, where the top leaves them room.
        p.label({top.x + 30, top.y - 14}, "R");
        p.label({top.x + 14, top.y - 16}, "r");
      } else {
        p.outline();
        p.drawLine(top, {top.x + rx, top.y});
        p.label({top.x + 28, top.y - 14}, "r");
      }
      p.label({top.x + rx + 8, 42}, "h");
      break;
    }
    case Figure::TruncatedCylinder: {
      const Point bottom{58, 66};
      const double rx = 34, ry = 9;
      const Point tl{bottom.x - rx, 34}, tr{bottom.x + rx, 12};
      p.filled();
      Path body;
      body.moveTo(tl);
      body.lineTo({bottom.x - rx, bottom.y});
      body.arcTo(around(bottom, rx, ry), 180, 180);
      body.lineTo(tr);
      body.close();
      p.drawPath(body);
      // The oblique cut: an ellipse through both top edges.
      const Point mid = (tl + tr) / 2;
      const double len = std::hypot(tr.x - tl.x, tr.y - tl.y) / 2;
      const double angle = std::atan2(tr.y - tl.y, tr.x - tl.x);
      Path cut;
      for (int i = 0; i < 72; ++i) {
        const double t = 2 * pi * i / 72;
        const double u = len * std::cos(t), v = ry * std::sin(t);
        cut.lineTo({mid.x + u * std::cos(angle) - v * std::sin(angle),
                    mid.y + u * std::sin(angle) + v * std::cos(angle)});
      }
      cut.close();
      p.filled(kFigureFill2);
      p.drawPath(cut);
      p.dashed();
      p.halfEllipse(bottom, rx, ry, false);
      p.label({tl.x - 8, 52}, "h₁");
      p.label({tr.x + 9, 40}, "h₂");
      p.outline();
      // The base's radius named at its line's end: the base is too low to hold it.
      p.drawLine(bottom, {bottom.x + rx, bottom.y});
      p.label({bottom.x + rx + 6, bottom.y}, "r");
      break;
    }
    case Figure::Cone:
    case Figure::ConeFrustum: {
      const bool frustum = figure == Figure::ConeFrustum;
      const Point base{58, 66};
      const double rx = 38, ry = 9;
      const double topY = frustum ? 20 : 8;
      const double trx = frustum ? 18 : 0;
      p.filled();
      Path body;
      body.moveTo({base.x - trx, topY});
      body.lineTo({base.x - rx, base.y});
      body.arcTo(around(base, rx, ry), 180, 180);
      body.lineTo({base.x + trx, topY});
      body.close();
      p.drawPath(body);
      if (frustum) {
        p.filled(kFigureFill2);
        p.drawEllipse({base.x, topY}, trx, ry * trx / rx);
      }
      p.dashed();
      p.halfEllipse(base, rx, ry, false);
      p.drawLine({base.x, topY}, base);
      p.outline();
      p.drawLine(base, {base.x + rx, base.y});
      if (frustum) {
        p.drawLine({base.x, topY}, {base.x + trx, topY});
        // The base's radius named at its line's end: the base is too low to hold it.
        p.label({base.x + 9, topY - 11}, "r");
        p.label({base.x + rx + 7, base.y + 1}, "R");
      } else {
        p.label({base.x + rx + 6, base.y}, "r");
      }
      p.label({base.x - 6, 44}, "h");
      break;
    }
    case Figure::CylindricalWedge: {
      // Half a cylinder cut by a plane through the base diameter, rising to h at the front.
      const Point c{60, 60};
      const double rx = 46, ry = 12, h = 50;
      Path body;
      body.moveTo({c.x - rx, c.y});
      for (int i = 1; i <= 40; ++i) {
        const double t = pi + pi * i / 40.0;
        body.lineTo({c.x + rx * std::cos(t), c.y - ry * std::sin(t)});
      }
      for (int i = 39; i >= 1; --i) {
        const double t = pi + pi * i / 40.0;
        body.lineTo({c.x + rx * std::cos(t), c.y + (h - ry) * std::sin(t)});
      }
      body.close();
      p.filled();
      p.drawPath(body);
      p.dashed();
      p.drawLine({c.x - rx, c.y}, {c.x + rx, c.y});
      p.drawLine({c.x, c.y + ry}, {c.x, c.y + ry - h});
      p.drawLine(c, {c.x, c.y + ry});
      p.label({c.x + 7, c.y - 14}, "h");
      p.label({c.x + rx / 2, c.y - 7}, "r");
      break;
    }
    case Figure::Sphere: {
      const Point c{60, 40};
      p.filled();
      p.drawEllipse(c, 36, 36);
      p.dashed();
      p.halfEllipse(c, 36, 9, false);
      p.outline();
      p.halfEllipse(c, 36, 9, true);
      p.drawLine(c, {c.x + 36, c.y});
      p.label({c.x + 42, c.y}, "r");
      break;
    }
    case Figure::SphericalCap: {
      const Point c{60, 70};
      const double r = 56, h = 30;
      const double baseY = c.y - r + h;
      const double a = std::sqrt(r * r - (r - h) * (r - h));
      const double start = std::asin((r - h) / r) * 180 / pi;
      Path cap;
      cap.moveTo({c.x + a, baseY});
      cap.arcTo(around(c, r, r), start, 180 - 2 * start);
      cap.close();
      p.filled();
      p.drawPath(cap);
      p.filled(kFigureFill2);
      p.drawEllipse({c.x, baseY}, a, 6);
      p.dashed();
      p.drawLine({c.x, c.y - r}, {c.x, baseY});
      p.drawLine({c.x, baseY}, {c.x, c.y});
      p.drawLine(c, {c.x + a, baseY});
      p.outline();
      p.drawLine({c.x, baseY}, {c.x - a, baseY});
      p.label({c.x + 6, c.y - r + h / 2}, "h");
      p.label({c.x - a / 2, baseY - 13}, "a");
      p.label({c.x + a / 2 + 8, c.y - 12}, "r");
      break;
    }
    case Figure::SphericalZone: {
      const Point c{60, 44};
      const double r = 40;
      const double yTop = c.y - 22, yBottom = c.y + 28;
      const double b = std::sqrt(r * r - 22.0 * 22.0), a = std::sqrt(r * r - 28.0 * 28.0);
      Path zone;
      const double aTop = std::asin(22.0 / r) * 180 / pi, aBottom = std::asin(28.0 / r) * 180 / pi;
      zone.moveTo({c.x + b, yTop});
      zone.arcTo(around(c, r, r), aTop, -(aTop + aBottom));
      zone.lineTo({c.x - a, yBottom});
      zone.arcTo(around(c, r, r), 180 + aBottom, -(aTop + aBottom));
      zone.close();
      p.filled();
      p.drawPath(zone);
      p.filled(kFigureFill2);
      p.drawEllipse({c.x, yTop}, b, 5);
      p.dashed();
      p.halfEllipse({c.x, yBottom}, a, 4, false);
      p.drawLine({c.x, yTop}, {c.x, yBottom});
      p.outline();
      p.halfEllipse({c.x, yBottom}, a, 4, true);
      p.drawLine({c.x, yTop}, {c.x + b, yTop});
      p.drawLine({c.x, yBottom}, {c.x + a, yBottom});
      p.label({c.x + b / 2, yTop - 12}, "b");
      p.label({c.x + a / 2, yBottom + 9}, "a");
      p.label({c.x - 6, c.y + 3}, "h");
      break;
    }
    case Figure::SphericalSector: {
      const Point c{60, 72};
      const double r = 62, h = 24;
      const double baseY = c.y - r + h;
      const double a = std::sqrt(r * r - (r - h) * (r - h));
      const double start = std::asin((r - h) / r) * 180 / pi;
      Path s;
      s.moveTo(c);
      s.lineTo({c.x + a, baseY});
      s.arcTo(around(c, r, r), start, 180 - 2 * start);
      s.close();
      p.filled();
      p.drawPath(s);
      p.dashed();
      p.halfEllipse({c.x, baseY}, a, 5, false);
      p.drawLine({c.x, c.y - r}, {c.x, baseY});
      p.outline();
      p.halfEllipse({c.x, baseY}, a, 5, true);
      p.label({c.x + 7, c.y - r + h / 2}, "h");
      p.label({c.x + a / 2 + 4, c.y - 16}, "r");
      break;
    }
    case Figure::Torus: {
      const Point c{60, 42};
      Path ring;
      addEllipse(ring, c, 54, 26);
      addEllipse(ring, c, 24, 8);
      p.filled();
      p.drawPath(ring);
      // The dashed mean circle and its diameter give way to their names: D in the middle of the
      // hole, d beside the tube's thickness.
      p.dashed();
      p.drawArc(c, 39, 17, 293, 337);
      p.drawLine({c.x - 39, c.y}, {c.x - 7, c.y});
      p.drawLine({c.x + 7, c.y}, {c.x + 39, c.y});
      p.outline();
      p.drawLine({c.x, c.y + 8}, {c.x, c.y + 26});
      p.label({c.x, c.y - 0.5}, "D");
      p.label({c.x + 7, c.y + 17}, "d");
      break;
    }
    case Figure::Ellipsoid: {
      const Point c{60, 40};
      p.filled();
      p.drawEllipse(c, 52, 30);
      p.dashed();
      p.halfEllipse(c, 52, 11, false);
      p.outline();
      p.halfEllipse(c, 52, 11, true);
      p.drawLine(c, {c.x + 52, c.y});
      p.drawLine(c, {c.x, c.y - 30});
      p.drawLine(c, {c.x - 20, c.y + 10});
      p.label({c.x + 58, c.y}, "a");
      p.label({c.x + 6, c.y - 20}, "b");
      p.label({c.x - 16, c.y + 14}, "c");
      break;
    }
    case Figure::Paraboloid: {
      const double apexY = 74, rimY = 14, r = 42;
      const double cx = 60;
      Path s;
      s.moveTo({cx - r, rimY});
      for (int i = 1; i <= 40; ++i) {
        const double u = -1 + 2.0 * i / 40;
        s.lineTo({cx + r * u, apexY - (apexY - rimY) * u * u});
      }
      s.close();
      p.filled();
      p.drawPath(s);
      p.filled(kFigureFill2);
      p.drawEllipse({cx, rimY}, r, 8);
      p.dashed();
      p.drawLine({cx, rimY}, {cx, apexY});
      p.outline();
      p.drawLine({cx, rimY}, {cx + r, rimY});
      p.label({cx + r + 6, rimY}, "r");
      p.label({cx + 6, 48}, "h");
      break;
    }
    case Figure::Barrel: {
      const double cx = 60, topY = 12, bottomY = 70, rEnd = 28, rMid = 40, ry = 7;
      Path s;
      s.moveTo({cx - rEnd, topY});
      quadTo(s, {cx - rEnd, topY}, {cx - rMid - (rMid - rEnd), (topY + bottomY) / 2}, {cx - rEnd, bottomY});
      s.arcTo(Box{cx - rEnd, bottomY - ry, 2 * rEnd, 2 * ry}, 180, 180);
      quadTo(s, {cx + rEnd, bottomY}, {cx + rMid + (rMid - rEnd), (topY + bottomY) / 2}, {cx + rEnd, topY});
      s.close();
      p.filled();
      p.drawPath(s);
      p.filled(kFigureFill2);
      p.drawEllipse({cx, topY}, rEnd, ry);
      p.dashed();
      p.halfEllipse({cx, bottomY}, rEnd, ry, false);
      p.drawLine({cx - rMid, (topY + bottomY) / 2}, {cx + rMid, (topY + bottomY) / 2});
      p.outline();
      p.drawLine({cx - rEnd, topY}, {cx + rEnd, topY});
      p.label({cx + rEnd + 7, topY - 3.5}, "d", 10);
      p.label({cx - 12, (topY + bottomY) / 2 - 7}, "D");
      p.label({cx + rMid + 10, (topY + bottomY) / 2 + 10}, "h");
      break;
    }
  }
}


// A formula sheet: a grid of cells, each with the shape's name, its figure and formulae.
Drawing formulaChart(const FormulaChart& chart) {
  Drawing d(kChartWidth, kChartHeight);
  const double top = chartTitle(d, chart.title, chart.note);
  const int count = static_cast<int>(chart.shapes.size());
  const int columns = count > 6 ? 4 : 3;
  const int rows = (count + columns - 1) / columns;
  // The columns' left edges and widths: those the chart gives, the rest shared equally.
  std::vector<double> widths(static_cast<std::size_t>(columns), 0.0);
  double given = 0;
  for (std::size_t c = 0; c < chart.columnWidths.size() && c < widths.size(); ++c) {
    widths[c] = chart.columnWidths[c];
    given += widths[c];
  }
  const auto shared = static_cast<double>(std::count(widths.begin(), widths.end(), 0.0));
  for (double& w : widths) {
    if (w == 0) w = (kChartWidth - 2 * kMargin - given) / shared;
  }
  std::vector<double> lefts{kMargin};
  for (double w : widths) lefts.push_back(lefts.back() + w);
  const double cellHeight = (kChartFreeHeight - 4 - top) / rows;
  for (int i = 0; i < count; ++i) {
    const Shape& shape = chart.shapes[static_cast<std::size_t>(i)];
    const auto column = static_cast<std::size_t>(i % columns);
    const double x = lefts[column];
    const double cellWidth = widths[column];
    const double y = top + (i / columns) * cellHeight;
    d.rect({x, y, cellWidth, cellHeight}, kRule);
    d.fillRect({x + 1, y + 1, cellWidth - 1, 19}, kHeadingFill);
    d.text({x + 4, y + 1, cellWidth - 8, 19}, shape.name, textStyle(14, kTitleInk, HAlign::Centre, true));

    // The figure, its 120 x 80 box scaled to fit the free space above the formulae.
    const double lineHeight = 16;
    const double textHeight = lineHeight * static_cast<double>(shape.lines.size()) + 4;
    const double figureTop = y + 22;
    const double figureHeight = std::min(88.0, cellHeight - 22 - textHeight - 2);
    const double scale = std::min((cellWidth - 16) / 124.0, figureHeight / 84.0);
    Canvas canvas(d, {x + (cellWidth - 120 * scale) / 2, figureTop + (figureHeight - 80 * scale) / 2}, scale);
    drawFigure(canvas, shape.figure);

    double ty = y + cellHeight - textHeight;
    for (auto line : shape.lines) {
      d.text({x + 4, ty, cellWidth - 8, lineHeight}, line, textStyle(13, kInk, HAlign::Centre));
      ty += lineHeight;
    }
  }
  return d;
}

}  // namespace

Drawing polygonAreaChart() { return formulaChart(polygonAreas()); }
Drawing circleAreaChart() { return formulaChart(circleAreas()); }
Drawing curveAreaChart() { return formulaChart(curveAreas()); }
Drawing prismVolumeChart() { return formulaChart(prismVolumes()); }
Drawing cylinderVolumeChart() { return formulaChart(cylinderVolumes()); }
Drawing curvedVolumeChart() { return formulaChart(curvedVolumes()); }

}  // namespace lh::charts
