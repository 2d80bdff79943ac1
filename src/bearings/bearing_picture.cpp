#include "bearings/bearing_picture.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace lh::bearings {
namespace {

constexpr int kRows = 9;
// The type buttons' tops and heights in twips, in row order (Option3 to Option11): each row of
// the drawing is built around its button.
constexpr std::array<double, kRows> kButtonTop = {240, 960, 1680, 2400, 3180, 3880, 4720, 5380, 6050};
constexpr std::array<double, kRows> kButtonHeight = {480, 495, 495, 495, 495, 495, 495, 495, 495};
constexpr std::array<std::string_view, kRows> kButtons = {"Option3", "Option4", "Option5", "Option6", "Option7",
                                                          "Option8", "Option9", "Option10", "Option11"};
constexpr std::array<std::string_view, kRows> kRowMarks = {"单列", "双列", "单列", "单列", "双列",
                                                           "单列", "单向", "单向", "单向"};
constexpr int kRadialRows = 6;

constexpr double kTop = 8;
constexpr double kBottom = 444;
constexpr double kRowLeft = 52;    // the brackets stand left of it
constexpr double kRowRight = 388;  // the description box and the tolerance panel stand right of it
constexpr double kSketchLeft = 200;
constexpr double kMarkLeft = 300;

// Row edges in pixels: halfway between one button's bottom and the next one's top.
std::array<double, kRows + 1> rowEdges() {
  std::array<double, kRows + 1> edges{};
  edges[0] = kTop;
  for (int i = 1; i < kRows; ++i) {
    const auto k = static_cast<std::size_t>(i);
    edges[k] = ((kButtonTop[k - 1] + kButtonHeight[k - 1]) / 15.0 + kButtonTop[k] / 15.0) / 2;
  }
  edges[kRows] = kBottom;
  return edges;
}

const Stroke kThin{};
const Stroke kAxis{kBlack, 1, true};
const Stroke kGrey{Colour::fromRgb(160, 160, 160), 1};

// A ring or washer in section: hatched, on white.
void ring(Drawing& d, const Box& box) { d.rect(box, kThin, kWhite).hatched = true; }
void ring(Drawing& d, std::vector<Point> points) { d.polygon(std::move(points), kThin, kWhite).hatched = true; }

void ball(Drawing& d, Point centre, double diameter) {
  d.ellipse({centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter}, kThin, kWhite);
}

// A barrel-shaped roller around its centre, its axis turned by `degrees` from the horizontal.
void barrel(Drawing& d, Point centre, double degrees, double length, double diameter) {
  const double a = degrees * std::numbers::pi / 180;
  const double c = std::cos(a);
  const double s = std::sin(a);
  std::vector<Point> outline;
  constexpr int kSteps = 8;
  auto radius = [&](double u) { return diameter / 2 - 2.0 * u * u; };  // u from -1 to 1 along the axis
  for (int side : {1, -1}) {
    for (int i = 0; i <= kSteps; ++i) {
      const double u = side == 1 ? -1.0 + 2.0 * i / kSteps : 1.0 - 2.0 * i / kSteps;
      const double along = u * length / 2;
      const double across = side * radius(u);
      outline.push_back({centre.x + along * c - across * s, centre.y + along * s + across * c});
    }
  }
  d.polygon(std::move(outline), kThin, kWhite);
}

// Points along the lower edge of an outer ring whose raceway is a sphere around (cx, cy).
std::vector<Point> sphericalEdge(double left, double right, double cx, double cy, double radius) {
  std::vector<Point> pts;
  constexpr int kSteps = 10;
  for (int i = 0; i <= kSteps; ++i) {
    const double x = right - (right - left) * i / kSteps;
    pts.push_back({x, cy - std::sqrt(radius * radius - (x - cx) * (x - cx))});
  }
  return pts;
}

// One bearing type in half section above its axis: the section's top t and bottom b, the axis
// drawn dashed below it.
void section(Drawing& d, int row, double mid) {
  const double t = mid - 18;
  const double b = mid + 14;
  const double x0 = kSketchLeft;
  const double centre = (t + b) / 2;
  double w = 44;
  switch (row) {
    case 0: {  // deep groove ball bearing
      ring(d, Box{x0, t, w, 8});
      ring(d, Box{x0, b - 8, w, 8});
      ball(d, {x0 + w / 2, centre}, 18);
      break;
    }
    case 1: {  // self-aligning ball bearing: two rows of balls in a spherical outer raceway
      w = 48;
      const double cx = x0 + w / 2;
      std::vector<Point> outer = {{x0, t}, {x0 + w, t}};
      for (const Point& p : sphericalEdge(x0, x0 + w, cx, t + 68, 60)) outer.push_back(p);
      ring(d, std::move(outer));
      ring(d, Box{x0, b - 8, w, 8});
      ball(d, {cx - 11, centre + 1}, 16);
      ball(d, {cx + 11, centre + 1}, 16);
      break;
    }
    case 2: {  // angular contact ball bearing: one shoulder on each ring, opposite sides
      const double cx = x0 + w / 2;
      ring(d, {{x0, t}, {x0 + w, t}, {x0 + w, t + 8}, {cx + 4, t + 8}, {x0 + 12, t + 12}, {x0, t + 12}});
      ring(d, {{x0, b}, {x0 + w, b}, {x0 + w, b - 12}, {x0 + w - 12, b - 12}, {cx - 4, b - 8}, {x0, b - 8}});
      ball(d, {cx, centre}, 17);
      d.line({cx - 9, centre - 15}, {cx + 9, centre + 15}, kAxis);
      break;
    }
    case 3: {  // cylindrical roller bearing: ribs on the outer ring
      ring(d, {{x0, t}, {x0 + w, t}, {x0 + w, t + 13}, {x0 + w - 6, t + 13}, {x0 + w - 6, t + 8}, {x0 + 6, t + 8},
               {x0 + 6, t + 13}, {x0, t + 13}});
      ring(d, Box{x0, b - 8, w, 8});
      d.rect({x0 + 7, t + 8, w - 14, b - t - 16}, kThin, kWhite);
      d.line({x0 + w / 2 - 6, centre}, {x0 + w / 2 + 6, centre}, kAxis);
      break;
    }
    case 4: {  // spherical roller bearing: two rows of barrels, their pressure lines through the centre
      w = 52;
      const double cx = x0 + w / 2;
      const double sphereY = t + 68;
      std::vector<Point> outer = {{x0, t}, {x0 + w, t}};
      for (const Point& p : sphericalEdge(x0, x0 + w, cx, sphereY, 60)) outer.push_back(p);
      ring(d, std::move(outer));
      ring(d, {{x0, b}, {x0 + w, b}, {x0 + w, b - 7}, {cx + 3, b - 7}, {cx + 3, b - 11}, {cx - 3, b - 11},
               {cx - 3, b - 7}, {x0, b - 7}});
      const double tilt = std::atan2(13, sphereY - centre) * 180 / std::numbers::pi;
      barrel(d, {cx - 13, centre}, -tilt, 17, 12);
      barrel(d, {cx + 13, centre}, tilt, 17, 12);
      break;
    }
    case 5: {  // tapered roller bearing: cup and cone raceways meeting on the axis far right
      auto cup = [&](double x) { return t + 6 + 8 * (x - x0) / w; };
      auto cone = [&](double x) { return b - 13 + 3 * (x - x0 - 8) / (w - 8); };
      ring(d, {{x0, t}, {x0 + w, t}, {x0 + w, cup(x0 + w)}, {x0, cup(x0)}});
      ring(d, {{x0, b}, {x0 + w, b}, {x0 + w, cone(x0 + w)}, {x0 + 8, cone(x0 + 8)}, {x0 + 8, b - 17}, {x0, b - 17}});
      const double r0 = x0 + 10;
      const double r1 = x0 + w - 4;
      d.polygon({{r0, cup(r0) + 1}, {r1, cup(r1) + 1}, {r1, cone(r1) - 1}, {r0, cone(r0) - 1}}, kThin, kWhite);
      break;
    }
    case 6: {  // thrust ball bearing: shaft washer left, housing washer right
      w = 38;
      ring(d, Box{x0, t + 4, 8, b - t - 4});
      ring(d, Box{x0 + w - 8, t, 8, b - t - 4});
      ball(d, {x0 + w / 2, centre}, 24);
      break;
    }
    case 7: {  // thrust cylindrical roller bearing
      w = 38;
      ring(d, Box{x0, t + 4, 8, b - t - 4});
      ring(d, Box{x0 + w - 8, t, 8, b - t - 4});
      d.rect({x0 + 9, t + 4, w - 18, b - t - 8}, kThin, kWhite);
      d.line({x0 + w / 2, t + 1}, {x0 + w / 2, b - 1}, kAxis);
      break;
    }
    default: {  // thrust spherical roller bearing: a spherical raceway in the housing washer
      w = 46;
      ring(d, {{x0, t + 8}, {x0 + 7, t + 8}, {x0 + 7, b - 6}, {x0 + 24, b - 6}, {x0 + 24, b}, {x0, b}});
      ring(d, {{x0 + w - 14, t}, {x0 + w, t}, {x0 + w, b - 4}, {x0 + w - 6, b - 4}, {x0 + w - 10, centre},
               {x0 + w - 14, t + 6}});
      barrel(d, {x0 + 21, centre - 3}, -50, 18, 10);
      break;
    }
  }
  d.line({x0 - 6, b + 5}, {x0 + w + 6, b + 5}, kAxis);
}

// A bracket over rows `first` to `last` with its caption written downwards on its left.
void bracket(Drawing& d, double top, double bottom, std::string_view caption) {
  const double x = 40;
  d.line({x, top + 4}, {x, bottom - 4});
  d.line({x, top + 4}, {x + 8, top + 4});
  d.line({x, bottom - 4}, {x + 8, bottom - 4});
  d.line({x - 5, (top + bottom) / 2}, {x, (top + bottom) / 2});
  d.text({6, top, 28, bottom - top}, caption, {.pixels = 14, .bold = true, .h = HAlign::Centre});
}

}  // namespace

Drawing bearingDrawing() {
  Drawing d(kPictureWidth, kPictureHeight);
  const auto edges = rowEdges();

  bracket(d, edges[0], edges[kRadialRows], "向\n心\n轴\n承");
  bracket(d, edges[kRadialRows], edges[kRows], "推\n力\n轴\n承");

  // The rows: a rule between them (a full one between radial and thrust bearings), the section
  // and the row mark.
  d.line({kRowLeft, kTop}, {kRowRight, kTop});
  d.line({kRowLeft, kBottom}, {kRowRight, kBottom});
  d.line({kRowRight, kTop}, {kRowRight, kBottom});
  for (int i = 1; i < kRows; ++i) {
    const double y = edges[static_cast<std::size_t>(i)];
    d.line({i == kRadialRows ? 6.0 : kRowLeft, y}, {kRowRight, y}, i == kRadialRows ? kThin : kGrey);
  }
  for (int i = 0; i < kRows; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double top = edges[k];
    const double bottom = edges[k + 1];
    // The button's own middle, so the section stands beside its caption.
    const double mid = (kButtonTop[k] + kButtonHeight[k] / 2) / 15.0;
    section(d, i, mid);
    d.text({kMarkLeft, top, kRowRight - 4 - kMarkLeft, bottom - top}, kRowMarks[k],
           {.pixels = 13, .h = HAlign::Centre});
    d.anchorInside(kButtons[k], {kRowLeft, top, kRowRight - kRowLeft, bottom - top});
  }

  // The headings of the size list, which lies just under them.
  const Box heading{392, 18, 224, 23};
  const double split = 512;
  d.rect(heading);
  d.line({split, heading.top}, {split, heading.bottom()});
  const TextStyle headingStyle{.pixels = 13, .bold = true, .h = HAlign::Centre};
  d.text({heading.left + 1, heading.top + 1, split - heading.left - 2, heading.height - 2}, "轴承尺寸", headingStyle);
  d.text({split + 1, heading.top + 1, heading.right() - split - 2, heading.height - 2}, "轴承编号", headingStyle);
  return d;
}

}  // namespace lh::bearings
