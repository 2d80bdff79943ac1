#include "keys/centre_hole_picture.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "keys/centre_hole_data.h"

namespace lh::keys {
namespace {

const Colour kTitle = Colour::fromRgb(0, 0, 160);
const Colour kHeader = Colour::fromRgb(235, 235, 245);
const Stroke kThin{kBlack, 0.8};
const Stroke kAxis{Colour::fromRgb(120, 120, 120), 0.8, true};

TextStyle letter(HAlign h = HAlign::Centre) { return {.pixels = 11, .h = h}; }

// The hole's outline in its upper half: points (depth from the end face, radius), from the
// face to the drill point on the axis.
using Profile = std::vector<Point>;

double tanDegrees(double degrees) { return std::tan(degrees * 3.14159265358979 / 180); }

// The bore is too narrow for its name between its wall and the axis: the name stands on the axis,
// right of the bore's dimension line, and the axis gives way to it over this length.
constexpr double kBoreNameRoom = 19;

// A workpiece end in section with the centre hole along its axis: the face at fx, the axis at
// cy, the material hatched above and below the hole. The bore's diameter is dimensioned at
// depth boreAt, its name on the axis.
void section(Drawing& d, double fx, double cy, const Profile& profile, double length, double halfHeight,
             double boreAt) {
  for (int side : {-1, 1}) {
    std::vector<Point> material = {{fx, cy + side * halfHeight}, {fx + length, cy + side * halfHeight},
                                   {fx + length, cy}};
    for (auto it = profile.rbegin(); it != profile.rend(); ++it) material.push_back({fx + it->x, cy + side * it->y});
    d.polygon(material, {}, kWhite).hatched = true;
  }
  d.line({fx - 8, cy}, {fx + boreAt, cy}, kAxis);
  d.line({fx + boreAt + kBoreNameRoom, cy}, {fx + length + 8, cy}, kAxis);
}

// A diameter across the hole at depth x, between radius r above and below the axis. A name
// inside the hole stands between its wall and the axis, a pixel smaller than the other letters:
// there its capitals have room for no more.
void diameter(Drawing& d, double fx, double cy, double x, double r, std::string_view name, bool textLeft) {
  d.dimension({fx + x, cy - r}, {fx + x, cy + r}, kThin, 4);
  const double w = 10.0 + 8.0 * static_cast<double>(name.size() > 1);
  if (textLeft) {
    d.text({fx + x - w - 4, cy - r - 1, w, 12}, name, letter(HAlign::Right));
  } else {
    TextStyle inside = letter(HAlign::Left);
    inside.pixels -= 1;
    d.text({fx + x + 3, cy - 12, w + 8, 12}, name, inside);
  }
}

// The bore's diameter at depth x, its name on the axis in the room the axis leaves it.
void boreDiameter(Drawing& d, double fx, double cy, double x, double r) {
  d.dimension({fx + x, cy - r}, {fx + x, cy + r}, kThin, 4);
  d.text({fx + x + 5, cy - 6, kBoreNameRoom - 5, 12}, "D", letter(HAlign::Left));
}

// A depth from the face at fx to x, measured at height y, with extension lines from the
// hole's outline at radius fromR (above the axis for y < cy).
void depth(Drawing& d, double fx, double cy, double x, double fromR, double y, std::string_view name) {
  const double sign = y < cy ? -1 : 1;
  d.line({fx + x, cy + sign * fromR}, {fx + x, y + sign * 3}, kThin);
  d.dimension({fx, y}, {fx + x, y}, kThin, 4);
  const double textTop = y < cy ? y - 15 : y + 1;
  d.text({fx + x / 2 - 12, textTop, 24, 12}, name, letter());
}

// A depth too short for its name between the extension lines: the arrows point in from outside,
// and the name stands left of the face.
void narrowDepth(Drawing& d, double fx, double cy, double x, double fromR, double y, std::string_view name) {
  const double sign = y < cy ? -1 : 1;
  d.line({fx + x, cy + sign * fromR}, {fx + x, y + sign * 3}, kThin);
  d.arrow({fx - 8, y}, {fx, y}, kThin, 4);
  d.arrow({fx + x + 8, y}, {fx + x, y}, kThin, 4);
  d.text({fx - 24, y - 6, 12, 12}, name, letter(HAlign::Right));
}

// The face line up to where the depth dimensions stand, for the extension of their zero end.
void faceExtension(Drawing& d, double fx, double cy, double from, double to) {
  d.line({fx, cy + from}, {fx, cy + to}, kThin);
}

// A cone of the given included angle from radius r0 down to radius r1: the profile's next point.
Point cone(Point from, double includedDegrees, double toRadius) {
  return {from.x + (from.y - toRadius) / tanDegrees(includedDegrees / 2), toRadius};
}

// The 118° drill point at the end of a bore.
Point drillPoint(Point boreEnd) { return {boreEnd.x + boreEnd.y * tanDegrees(31), 0}; }

// The table along the bottom edge: the blank weight column at the left, the twelve dimension
// columns further right; the value row under the headers holds the value cells. The value row
// is centred on the labels' text line (tops 6260 twips, 宋体 9 pt: 12 pixels); each column
// edge lies halfway between two labels, which puts each label within two pixels of its
// column's middle.
void valueTable(Drawing& d) {
  constexpr double kHeaderTop = 395;
  constexpr double kValueLine = 12;
  constexpr double kValueTop = 6260 / 15.0 + kValueLine / 2 - 9.5;
  constexpr double kBottom = kValueTop + 19;
  constexpr std::array<double, 2> kWeight = {22, 102};
  constexpr std::array<double, 13> kColumns = {180, 210, 240.5, 271, 301.5, 334.5, 366, 398,
                                               436.5, 473.5, 506, 537, 568};
  constexpr std::array<std::string_view, 12> kHeads = {"D", "D0", "D1", "D2", "L", "L0",
                                                       "L1", "Rmax", "Rmin", "a", "b", "t"};
  const TextStyle head{.pixels = 11, .bold = true, .h = HAlign::Centre};

  auto grid = [&d](double left, double right, std::span<const double> verticals) {
    d.fillRect({left, kHeaderTop, right - left, kValueTop - kHeaderTop}, kHeader);
    for (double y : {kHeaderTop, kValueTop, kBottom}) d.line({left, y}, {right, y});
    for (double x : verticals) d.line({x, kHeaderTop}, {x, kBottom});
  };
  grid(kWeight[0], kWeight[1], kWeight);
  d.text({kWeight[0], kHeaderTop, kWeight[1] - kWeight[0], kValueTop - kHeaderTop}, "毛坯重量(Kg)", head);
  d.anchorCentred("毛坯重量", {kWeight[0], kValueTop, kWeight[1] - kWeight[0], kBottom - kValueTop}, kValueLine, 2);

  grid(kColumns.front(), kColumns.back(), kColumns);
  for (std::size_t c = 0; c < kHeads.size(); ++c) {
    const double left = kColumns[c];
    const double width = kColumns[c + 1] - left;
    d.text({left, kHeaderTop, width, kValueTop - kHeaderTop}, kHeads[c], head);
    // The cells stand in the order D, D0, ... t, as the value labels do.
    d.anchorCentred(kCentreHoleCells[c], {left, kValueTop, width, kBottom - kValueTop}, kValueLine, 2);
  }
}

// The 60° types, one per quarter of the drawing right of the left panel.
constexpr double kFace60 = 58;    // the end face, from the quarter's left edge
constexpr double kAxis60 = 104;   // the axis, from the quarter's top edge
constexpr double kBlock60 = 175;  // the workpiece's length and half height
constexpr double kHalf60 = 58;

void typeTitle(Drawing& d, double left, double top, std::string_view title) {
  d.text({left + 2, top + 2, 44, 15}, title, {.pixels = 13, .bold = true, .colour = kTitle, .h = HAlign::Left});
}

// The face's diameter, dimensioned left of the face.
void faceDiameter(Drawing& d, double fx, double cy, double r, std::string_view name) {
  diameter(d, fx, cy, -12, r, name, true);
  d.line({fx - 15, cy - r}, {fx, cy - r}, kThin);
  d.line({fx - 15, cy + r}, {fx, cy + r}, kThin);
}

void type60A(Drawing& d, double left, double top) {
  typeTitle(d, left, top, "A型");
  const double fx = left + kFace60;
  const double cy = top + kAxis60;
  const Point face{0, 30};
  const Point coneEnd = cone(face, 60, 11);
  const Point boreEnd{80, 11};
  section(d, fx, cy, {face, coneEnd, boreEnd, drillPoint(boreEnd)}, kBlock60, kHalf60, 55);
  faceDiameter(d, fx, cy, face.y, "D1");
  boreDiameter(d, fx, cy, 55, boreEnd.y);
  faceExtension(d, fx, cy, -kHalf60, -kHalf60 - 30);
  depth(d, fx, cy, coneEnd.x, coneEnd.y, cy - kHalf60 - 10, "t");
  depth(d, fx, cy, boreEnd.x, boreEnd.y, cy - kHalf60 - 26, "L1");
  faceExtension(d, fx, cy, kHalf60, kHalf60 + 18);
  depth(d, fx, cy, drillPoint(boreEnd).x, 0, cy + kHalf60 + 14, "L");
  d.text({left + 2, cy - 50, 52, 12}, "60°max", letter(HAlign::Left));
}

void type60B(Drawing& d, double left, double top) {
  typeTitle(d, left, top, "B型");
  const double fx = left + kFace60;
  const double cy = top + kAxis60;
  const Point face{0, 38};
  const Point guard = cone(face, 120, 30);
  const Point coneEnd = cone(guard, 60, 11);
  const Point boreEnd{80, 11};
  section(d, fx, cy, {face, guard, coneEnd, boreEnd, drillPoint(boreEnd)}, kBlock60, kHalf60, 55);
  faceDiameter(d, fx, cy, face.y, "D2");
  diameter(d, fx, cy, guard.x + 2, guard.y - 1, "D1", false);
  boreDiameter(d, fx, cy, 55, boreEnd.y);
  faceExtension(d, fx, cy, -kHalf60, -kHalf60 - 30);
  depth(d, fx, cy, coneEnd.x, coneEnd.y, cy - kHalf60 - 10, "L1");
  depth(d, fx, cy, boreEnd.x, boreEnd.y, cy - kHalf60 - 26, "L");
  d.text({left + 2, cy - 54, 52, 12}, "120°", letter(HAlign::Left));
  d.text({left + 2, cy + 42, 52, 12}, "60°", letter(HAlign::Left));
}

void type60C(Drawing& d, double left, double top) {
  typeTitle(d, left, top, "C型");
  const double fx = left + kFace60;
  const double cy = top + kAxis60;
  const Point face{0, 38};
  const Point guard = cone(face, 120, 32);
  const Point coneEnd = cone(guard, 60, 17);
  const Point counterbore{42, 17};
  const Point threadStart{42, 12.5};
  const Point threadEnd{112, 12.5};
  section(d, fx, cy, {face, guard, coneEnd, counterbore, threadStart, threadEnd, drillPoint(threadEnd)}, kBlock60,
          kHalf60, 80);
  // The thread's major diameter, a thin line in the section.
  d.line({fx + threadStart.x, cy - 14.5}, {fx + threadEnd.x, cy - 14.5}, kThin);
  d.line({fx + threadStart.x, cy + 14.5}, {fx + threadEnd.x, cy + 14.5}, kThin);
  faceDiameter(d, fx, cy, face.y, "D2");
  diameter(d, fx, cy, guard.x + 2, guard.y - 1, "D1", false);
  diameter(d, fx, cy, 34, 17, "D0", false);
  boreDiameter(d, fx, cy, 80, 14.5);
  faceExtension(d, fx, cy, -kHalf60, -kHalf60 - 30);
  depth(d, fx, cy, counterbore.x, counterbore.y, cy - kHalf60 - 10, "L1");
  depth(d, fx, cy, threadEnd.x, threadEnd.y, cy - kHalf60 - 26, "L");
  d.text({left + 2, cy - 54, 52, 12}, "120°", letter(HAlign::Left));
  d.text({left + 2, cy + 42, 52, 12}, "60°", letter(HAlign::Left));
}

void type60R(Drawing& d, double left, double top) {
  typeTitle(d, left, top, "R型");
  const double fx = left + kFace60;
  const double cy = top + kAxis60;
  // The curved flank: an arc from the face radius down to the bore.
  Profile profile;
  for (int i = 0; i <= 10; ++i) {
    const double s = i / 10.0;
    profile.push_back({34 * s, 30 - 19 * s - 6 * std::sin(s * 3.14159265358979)});
  }
  const Point boreEnd{80, 11};
  profile.push_back(boreEnd);
  profile.push_back(drillPoint(boreEnd));
  section(d, fx, cy, profile, kBlock60, kHalf60, 55);
  faceDiameter(d, fx, cy, 30, "D1");
  boreDiameter(d, fx, cy, 55, boreEnd.y);
  faceExtension(d, fx, cy, -kHalf60, -kHalf60 - 14);
  depth(d, fx, cy, boreEnd.x, boreEnd.y, cy - kHalf60 - 10, "L");
  // The flank's radius named below the section, its leader across the material.
  d.arrow({fx + 46, cy + 68}, {fx + 20, cy + 18}, kThin, 5);
  d.text({fx + 49, cy + 62, 12, 12}, "R", letter(HAlign::Left));
  d.text({left + 2, cy - 50, 52, 12}, "60°", letter(HAlign::Left));
}

// The 75° or 90° centre hole in one of its forms: A (plain cone), B (with a 120° guard
// countersink) and D (with a cylindrical recess).
void form7590(Drawing& d, double left, double top, double angle, char form) {
  d.text({left + 2, top + 22, 40, 15}, std::string(1, form) + "型",
         {.pixels = 13, .bold = true, .colour = kTitle, .h = HAlign::Left});
  const double fx = left + 52;
  const double cy = top + 118;
  constexpr double kHalf = 48;
  Profile profile;
  Point coneStart{0, 30};
  if (form == 'B') {
    profile.push_back({0, 35});
    coneStart = cone({0, 35}, 120, 30);
  } else if (form == 'D') {
    profile.push_back({0, 36});
    profile.push_back({8, 36});
    coneStart = {8, 30};
  }
  profile.push_back(coneStart);
  const Point coneEnd = cone(coneStart, angle, 9);
  const Point boreEnd{coneEnd.x + 32, 9};
  profile.push_back(coneEnd);
  profile.push_back(boreEnd);
  profile.push_back(drillPoint(boreEnd));
  section(d, fx, cy, profile, 100, kHalf, coneEnd.x + 12);

  faceDiameter(d, fx, cy, profile.front().y, form == 'A' ? "D1" : "D2");
  boreDiameter(d, fx, cy, coneEnd.x + 12, 9);
  faceExtension(d, fx, cy, -kHalf, -kHalf - 30);
  const std::string_view angleText = angle == 75 ? "75°" : "90°";
  if (form == 'A') {
    depth(d, fx, cy, coneEnd.x, coneEnd.y, cy - kHalf - 10, "L");
    depth(d, fx, cy, boreEnd.x, boreEnd.y, cy - kHalf - 26, "L0");
    d.text({left + 2, cy - 44, 40, 12}, angleText, letter(HAlign::Left));
    return;
  }
  depth(d, fx, cy, coneEnd.x, coneEnd.y, cy - kHalf - 26, "L1");
  diameter(d, fx, cy, coneStart.x + 2, coneStart.y - 2, "D1", false);
  d.text({left + 2, cy + 36, 40, 12}, angleText, letter(HAlign::Left));
  if (form == 'B') {
    narrowDepth(d, fx, cy, coneStart.x, coneStart.y, cy - kHalf - 10, "a");
    d.text({left + 2, cy - 48, 40, 12}, "120°", letter(HAlign::Left));
  } else {
    // The recess at the face, its depth dimensioned below the axis.
    faceExtension(d, fx, cy, kHalf, kHalf + 14);
    narrowDepth(d, fx, cy, coneStart.x, profile.front().y, cy + kHalf + 10, "b");
  }
}

}  // namespace

Drawing centreHoles60() {
  Drawing d(kCentreHoleDrawingWidth, kCentreHoleDrawingHeight);
  d.text({4, 6, 118, 18}, "GB/T145", {.pixels = 14, .bold = true, .colour = kTitle, .h = HAlign::Left});
  d.text({4, 28, 118, 16}, "60°中心孔", {.pixels = 12, .h = HAlign::Left});
  d.line({128, 196}, {632, 196}, {Colour::fromRgb(180, 180, 180), 0.8});
  d.line({380, 6}, {380, 390}, {Colour::fromRgb(180, 180, 180), 0.8});
  type60A(d, 130, 0);
  type60B(d, 384, 0);
  type60C(d, 130, 196);
  type60R(d, 384, 196);
  valueTable(d);
  return d;
}

Drawing centreHoles7590() {
  Drawing d(kCentreHoleDrawingWidth, kCentreHoleDrawingHeight);
  d.text({4, 6, 118, 16}, "JB/ZQ4236", {.pixels = 13, .bold = true, .colour = kTitle, .h = HAlign::Left});
  d.text({4, 24, 118, 16}, "JB/ZQ4237", {.pixels = 13, .bold = true, .colour = kTitle, .h = HAlign::Left});
  d.text({4, 44, 118, 16}, "75°、90°中心孔", {.pixels = 12, .h = HAlign::Left});
  d.line({128, 196}, {632, 196}, {Colour::fromRgb(180, 180, 180), 0.8});
  const std::array<std::pair<double, std::string_view>, 2> rows = {{{75, "75°中心孔 (JB/ZQ4236)"},
                                                                    {90, "90°中心孔 (JB/ZQ4237)"}}};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const double top = 196.0 * static_cast<double>(r);
    d.text({132, top + 3, 300, 15}, rows[r].second, {.pixels = 12, .bold = true, .h = HAlign::Left});
    const std::array<char, 3> forms = {'A', 'B', 'D'};
    for (std::size_t f = 0; f < forms.size(); ++f) {
      form7590(d, 130 + 168.0 * static_cast<double>(f), top, rows[r].first, forms[f]);
    }
  }
  valueTable(d);
  return d;
}

}  // namespace lh::keys
