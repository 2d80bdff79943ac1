#include "metric_threads/thread_picture.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "metric_threads/density_picture.h"

namespace lh::metric_threads {
namespace {

const Stroke kOutline{kBlack, 1.5};
const Stroke kThin{kBlack, 1};
const Stroke kCentre{Colour::fromRgb(90, 90, 90), 1, true};
const Stroke kMoved{Colour::fromRgb(90, 90, 90), 1, true};  // the wrench in its other position
const Colour kWrenchFill = Colour::fromRgb(215, 215, 215);
const Colour kDimension = Colour::fromRgb(0, 0, 160);
const Stroke kDimensionLine{kDimension, 1};
const TextStyle kLetterStyle{.pixels = 12, .bold = true, .colour = kDimension, .h = HAlign::Centre, .v = VAlign::Middle};

// The eight sketches stand in two rows of four panels.
constexpr double kPanelWidth = 119;
constexpr double kPanelHeight = 156;
constexpr std::array<double, 4> kPanelLeft = {2, 123, 244, 365};
constexpr std::array<double, 2> kPanelTop = {2, 161};

constexpr double kDegree = std::numbers::pi / 180;

struct Panel {
  Drawing& d;
  double x0;
  double y0;

  Point at(double x, double y) const { return {x0 + x, y0 + y}; }
  Box box(double x, double y, double w, double h) const { return {x0 + x, y0 + y, w, h}; }

  // A hexagon nut seen from above, across flats s, one corner in the direction `degrees`
  // (screen angles, clockwise from three o'clock), with its bolt.
  void nut(double cx, double cy, double s, double degrees = 0) const {
    const double r = s / std::sqrt(3.0);
    std::vector<Point> corners;
    for (int k = 0; k < 6; ++k) {
      const double a = (degrees + 60.0 * k) * kDegree;
      corners.push_back(at(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    d.polygon(corners, kOutline, kWhite);
    d.ellipse(box(cx - s * 0.42, cy - s * 0.42, s * 0.84, s * 0.84), kThin);
  }

  // An open-end wrench on the nut at (cx, cy) of across flats s, its handle pointing in the
  // direction `degrees`, `length` from the nut's centre to the handle's end.
  void wrench(double cx, double cy, double s, double degrees, double length, bool moved = false) const {
    const double u[] = {-0.55, 0.6, 0.6, -0.55, -0.55, 0.5, 1.1, 0, 0, 1.1, 0.5, -0.55};
    const double v[] = {0.5, 0.5, -0.5, -0.5, -0.85, -0.9, -0.3, -0.25, 0.25, 0.3, 0.9, 0.85};
    const double a = degrees * kDegree;
    const double c = std::cos(a);
    const double sn = std::sin(a);
    std::vector<Point> outline;
    for (std::size_t i = 0; i < 12; ++i) {
      const double along = (i == 7 || i == 8) ? length : u[i] * s;
      const double across = v[i] * s;
      outline.push_back(at(cx + along * c - across * sn, cy + along * sn + across * c));
    }
    if (moved) {
      d.polygon(outline, kMoved);
    } else {
      d.polygon(outline, kOutline, kWrenchFill);
    }
  }

  // The path of the handle's end: an arc about (cx, cy) from one direction to another.
  void swing(double cx, double cy, double radius, double fromDegrees, double toDegrees) const {
    std::vector<Point> path;
    const int steps = 24;
    for (int k = 0; k <= steps; ++k) {
      const double a = (fromDegrees + (toDegrees - fromDegrees) * k / steps) * kDegree;
      path.push_back(at(cx + radius * std::cos(a), cy + radius * std::sin(a)));
    }
    d.polyline(path, kCentre);
  }

  // A dimension between two points with its letter beside it, centred on the 16 px from (lx, ly)
  // in a box wider on both sides: a letter with a figure (A1, E1) has its room.
  void dimension(Point a, Point b, std::string_view letter, double lx, double ly) const {
    d.dimension(at(a.x, a.y), at(b.x, b.y), kDimensionLine, 5);
    d.text(box(lx - 3, ly, 22, 13), letter, kLetterStyle);
  }

  void extension(double xa, double ya, double xb, double yb) const { d.line(at(xa, ya), at(xb, yb), kThin); }

  void centreLine(double xa, double ya, double xb, double yb) const { d.line(at(xa, ya), at(xb, yb), kCentre); }

  void wall(double x, double y, double w, double h) const {
    d.rect(box(x, y, w, h), kThin).hatched = true;
  }

  void note(double x, double y, double w, std::string_view text) const {
    d.text(box(x, y, w, 13), text, {.pixels = 11, .colour = kDimension, .h = HAlign::Centre});
  }

  void caption(std::string_view text) const {
    d.rect(box(0, 0, kPanelWidth, kPanelHeight), kThin);
    d.text(box(2, 138, kPanelWidth - 4, 16), text, {.pixels = 12, .h = HAlign::Centre});
  }
};

// The wrench turned through 60°: the swing radius R and the room L it sweeps.
void swing60(const Panel& p) {
  const double cx = 28, cy = 66, s = 18, reach = 70;
  p.centreLine(cx - 16, cy, cx + 84, cy);
  p.swing(cx, cy, reach + 6, -30, 30);
  p.nut(cx, cy, s, -30);
  p.wrench(cx, cy, s, 30, reach, true);
  p.wrench(cx, cy, s, -30, reach);
  // The angle above the centre line, between the two handles; R above its line, clear of the
  // wrench in its other position.
  p.note(62, 51, 30, "60°");
  p.dimension({cx, cy + 18}, {cx + reach + 6, cy + 18}, "R", 80, 69);
  p.extension(cx + reach + 6, cy, cx + reach + 6, 124);
  p.extension(cx - 10.4, cy + 6, cx - 10.4, 124);
  p.dimension({cx - 10.4, 120}, {cx + reach + 6, 120}, "L", 46, 105);
  p.caption("扳手转角60°");
}

// The wrench turned through 30°: the room L1 it sweeps.
void swing30(const Panel& p) {
  const double cx = 28, cy = 56, s = 18, reach = 70;
  p.centreLine(cx - 16, cy, cx + 84, cy);
  p.swing(cx, cy, reach + 6, 0, 30);
  p.nut(cx, cy, s, 0);
  p.wrench(cx, cy, s, 30, reach, true);
  p.wrench(cx, cy, s, 0, reach);
  p.note(75, 66, 30, "30°");
  p.extension(cx + reach + 6, cy + 8, cx + reach + 6, 124);
  p.extension(cx - 10.4, cy + 6, cx - 10.4, 124);
  p.dimension({cx - 10.4, 120}, {cx + reach + 6, 120}, "L1", 46, 105);
  p.caption("扳手转角30°");
}

// Nuts in a row: the centre distance A that leaves room for the wrench.
void nutsInARow(const Panel& p) {
  const double cy = 84, s = 18;
  const double xs[] = {20, 60, 100};
  p.centreLine(4, cy, 115, cy);
  for (double x : xs) p.nut(x, cy, s, 90);
  p.wrench(xs[1], cy, s, -90, 70);
  p.extension(xs[0], cy + 12, xs[0], 124);
  p.extension(xs[1], cy + 12, xs[1], 124);
  p.dimension({xs[0], 120}, {xs[1], 120}, "A", 32, 105);
  p.caption("成排螺母");
}

// Nuts on a bolt circle: the chord A1 between neighbours.
void boltCircle(const Panel& p) {
  const double cx = 56, cy = 82, r = 34, s = 14;
  p.d.ellipse(p.box(cx - r, cy - r, 2 * r, 2 * r), kCentre);
  for (int k = 0; k < 6; ++k) {
    const double a = (-90 + 60.0 * k) * kDegree;
    p.nut(cx + r * std::cos(a), cy + r * std::sin(a), s, -90 + 60.0 * k);
  }
  p.wrench(cx, cy - r, s, -90, 44);
  const Point top{cx, cy - r};
  const Point next{cx + r * std::cos(-30 * kDegree), cy + r * std::sin(-30 * kDegree)};
  // The chord, drawn outside the circle beside the two nuts it joins.
  const double ox = 0.5 * 14, oy = -0.866 * 14;
  p.extension(top.x + 8, top.y, top.x + ox + 10, top.y + oy);
  p.dimension({top.x + ox + 6, top.y + oy}, {next.x + ox + 6, next.y + oy}, "A1", 92, 30);
  p.caption("圆周分布螺母");
}

// Nuts side by side, the wrench across: the centre distance A2.
void nutsSideBySide(const Panel& p) {
  const double cx = 42, s = 18;
  const double ys[] = {40, 92};
  p.centreLine(cx, 16, cx, 124);
  for (double y : ys) p.nut(cx, y, s, 0);
  p.wrench(cx, ys[0], s, 0, 68);
  p.extension(cx - 12, ys[0], 12, ys[0]);
  p.extension(cx - 12, ys[1], 12, ys[1]);
  p.dimension({16, ys[0]}, {16, ys[1]}, "A2", 19, 60);
  p.caption("并列螺母");
}

// A nut in a corner: the distances E and M to the two walls.
void corner(const Panel& p) {
  const double cx = 44, cy = 90, s = 18;
  p.wall(6, 10, 10, 118);
  p.wall(16, 118, 98, 10);
  p.nut(cx, cy, s, -45);
  p.wrench(cx, cy, s, -45, 66);
  p.extension(cx, cy - 12, cx, 30);
  p.dimension({16, 34}, {cx, 34}, "E", 22, 18);
  p.extension(cx + 12, cy, 104, cy);
  p.dimension({100, cy}, {100, 118}, "M", 84, 97);
  p.caption("墙角处螺母");
}

// A nut in a recess open to one side: the distances B to the side wall and E1 to the back.
void recess(const Panel& p) {
  const double cx = 48, cy = 52, s = 18;
  p.wall(6, 8, 104, 10);
  p.wall(6, 18, 10, 110);
  p.wall(100, 18, 10, 110);
  p.nut(cx, cy, s, 90);
  p.wrench(cx, cy, s, 90, 70);
  p.extension(cx, cy - 12, cx, 28);
  p.dimension({16, 32}, {cx, 32}, "B", 22, 18);
  p.extension(cx + 12, cy, 90, cy);
  p.dimension({86, 18}, {86, cy}, "E1", 68, 26);
  p.caption("凹槽内螺母");
}

// A nut in a round pocket, in section: the pocket's diameter D and depth C.
void pocket(const Panel& p) {
  const double left = 30, right = 90, top = 46, floor = 96;
  // The part around the pocket, cut: the two sides and the floor either side of the bolt hole.
  p.wall(6, top, left - 6, 128 - top);
  p.wall(right, top, 113 - right, 128 - top);
  p.wall(left, floor, 22, 128 - floor);
  p.wall(68, floor, right - 68, 128 - floor);
  // The bolt through the floor and the nut on it.
  p.d.rect(p.box(52, 60, 16, 68), kOutline, kWhite);
  p.d.rect(p.box(44, 80, 32, 16), kOutline, kWhite);
  p.d.line(p.at(52, 80), p.at(52, 96), kThin);
  p.d.line(p.at(68, 80), p.at(68, 96), kThin);
  p.centreLine(60, 52, 60, 132);
  p.extension(left, top - 2, left, 26);
  p.extension(right, top - 2, right, 26);
  p.dimension({left, 30}, {right, 30}, "D", 36, 14);
  p.dimension({37, top}, {37, floor}, "C", 37, 52);
  p.caption("圆坑内螺母");
}

// The value labels' text line: 宋体 9 pt is 12 pixels high. The table's rows are placed so that
// the line stands in the middle of its cell.
constexpr double kValueLine = 12;

}  // namespace

Box clearanceCell(int index) {
  const int column = index % 6 + 1;
  const int row = index < 6 ? 1 : 3;
  return {kLetterColumnEdge[static_cast<std::size_t>(column)], kLetterRowEdge[static_cast<std::size_t>(row)],
          kLetterColumnEdge[static_cast<std::size_t>(column) + 1] - kLetterColumnEdge[static_cast<std::size_t>(column)],
          kLetterRowEdge[static_cast<std::size_t>(row) + 1] - kLetterRowEdge[static_cast<std::size_t>(row)]};
}

Drawing threadDrawing() {
  Drawing d(kPictureWidth, kPictureHeight);

  // The eight sketches.
  void (*const sketches[])(const Panel&) = {swing60, swing30, nutsInARow, boltCircle,
                                            nutsSideBySide, corner, recess, pocket};
  for (std::size_t i = 0; i < 8; ++i) sketches[i](Panel{d, kPanelLeft[i % 4], kPanelTop[i / 4]});

  // The letter table: letters over empty value cells, which the clearance labels fill.
  const auto& cx = kLetterColumnEdge;
  const auto& ry = kLetterRowEdge;
  d.text({cx.front(), 319, cx.back() - cx.front(), 17}, "扳手空间 (mm)", {.pixels = 12, .bold = true, .h = HAlign::Centre});
  d.fillRect({cx.front(), ry[0], cx.back() - cx.front(), ry[1] - ry[0]}, Colour::fromRgb(230, 230, 230));
  d.fillRect({cx.front(), ry[2], cx.back() - cx.front(), ry[3] - ry[2]}, Colour::fromRgb(230, 230, 230));
  for (double y : ry) d.line({cx.front(), y}, {cx.back(), y}, kThin);
  for (double x : cx) d.line({x, ry.front()}, {x, ry.back()}, kThin);
  const char* heads[] = {"代号", "尺寸", "代号", "尺寸"};
  for (std::size_t r = 0; r < 4; ++r) {
    d.text({cx[0] + 1, ry[r] + 1, cx[1] - cx[0] - 2, ry[r + 1] - ry[r] - 2}, heads[r], {.pixels = 10, .h = HAlign::Centre});
  }
  for (int i = 0; i < 12; ++i) {
    const Box value = clearanceCell(i);
    const Box letter{value.left, kLetterRowEdge[i < 6 ? 0 : 2], value.width, kLetterRowEdge[1] - kLetterRowEdge[0]};
    d.text({letter.left + 1, letter.top + 1, letter.width - 2, letter.height - 2}, kClearanceLetters[static_cast<std::size_t>(i)],
           {.pixels = 12, .bold = true, .colour = kDimension, .h = HAlign::Centre});
    d.anchorCentred(kClearanceLabelNames[static_cast<std::size_t>(i)], value, kValueLine);
  }

  // The tap drill for the thread, by material.
  const Box tap{172, 330, 310, 122};
  d.rect(tap, kThin);
  d.text({tap.left + 8, tap.top + 6, tap.width - 16, 18}, "攻丝前预孔钻头直径 d:", {.pixels = 13, .bold = true});
  d.text({tap.left + 8, tap.top + 32, tap.width - 16, 18}, "钢、黄铜:      d = M − P", {.pixels = 13});
  d.text({tap.left + 8, tap.top + 56, tap.width - 16, 18}, "铸铁、青铜:    d = M − 1.1P", {.pixels = 13});
  d.text({tap.left + 8, tap.top + 90, tap.width - 16, 18}, "M — 螺纹公称直径,  P — 螺距", {.pixels = 12});

  // The right column holds the window's controls; only the standards above the size box and
  // the torque caption and unit either side of the torque box are drawn there, in the face of
  // the captions and units above them.
  d.text({490, 4, 144, 17}, "普通螺纹基本尺寸 GB 196", {.pixels = 11, .h = HAlign::Right});
  d.text({490, 23, 144, 17}, "普通螺纹公差 GB 197", {.pixels = 11, .h = HAlign::Right});
  d.text({488, 322, 62, 20}, "预紧力矩", {.pixels = 14, .h = HAlign::Left, .face = TextFace::Controls});
  d.text({611, 322, 24, 20}, "N·m", {.pixels = 14, .h = HAlign::Left, .face = TextFace::Controls});
  return d;
}

}  // namespace lh::metric_threads
