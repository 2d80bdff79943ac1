#include "pins/pins_picture.h"

#include <algorithm>
#include <string>

namespace lh::pins {
namespace {

const Colour kAxis = Colour::fromRgb(110, 110, 110);
const Colour kRule = Colour::fromRgb(190, 190, 190);
const Stroke kThin{kBlack, 1};
const Stroke kHidden{kBlack, 1, true};
const Stroke kCentre{kAxis, 1, true};
const TextStyle kNameStyle{.pixels = 12, .h = HAlign::Left, .v = VAlign::Middle};
const TextStyle kMarkStyle{.pixels = 12, .h = HAlign::Centre, .v = VAlign::Middle};

// Everything drawn stays left of this: the lists and result boxes stand from 496 px on.
constexpr double kBlankFrom = 488;

Box pixels(const TwipsBox& b) { return {b.left / 15.0, b.top / 15.0, b.width / 15.0, b.height / 15.0}; }

double middleOf(const TwipsBox& b) { return (b.top + b.height / 2.0) / 15.0; }

// A printed name with its standards, one line each, over the hotspot that chooses it: centred
// on the hotspot, and taller than it where its lines need more room (a line at 12 px takes a
// little over 17 px), so that every name keeps the names' size. A name of more lines than its
// row holds at that spacing gives its lines a closer pitch.
void name(Drawing& d, const Box& box, std::string_view lines, double pitch = 0) {
  constexpr double kLine = 18;
  const double count = 1.0 + static_cast<double>(std::count(lines.begin(), lines.end(), '\n'));
  const double needed = pitch > 0 ? kLine + (count - 1) * pitch : count * kLine;
  const double height = std::max(box.height, needed);
  TextStyle style = kNameStyle;
  style.linePitch = pitch;
  d.text({box.left, box.top + (box.height - height) / 2, box.width, height}, lines, style);
}

// A dimension mark written beside its dimension line.
void mark(Drawing& d, double x, double y, std::string_view text, double width = 12) {
  d.text({x - width / 2, y - 7, width, 14}, text, kMarkStyle);
}

// A length between x0 and x1 below a part whose bottom edge is at `from`: extension lines, the
// dimension line and its mark under it.
void lengthBelow(Drawing& d, double x0, double x1, double from, std::string_view text, double depth = 10) {
  const double y = from + depth;
  d.line({x0, from + 2}, {x0, y + 3});
  d.line({x1, from + 2}, {x1, y + 3});
  d.dimension({x0, y}, {x1, y}, kThin, 5);
  mark(d, (x0 + x1) / 2, y + 7, text);
}

// A length between x0 and x1 above a part whose top edge is at `from`, its mark above it.
void lengthAbove(Drawing& d, double x0, double x1, double from, std::string_view text, double depth = 8) {
  const double y = from - depth;
  d.line({x0, from - 2}, {x0, y - 3});
  d.line({x1, from - 2}, {x1, y - 3});
  d.dimension({x0, y}, {x1, y}, kThin, 4);
  mark(d, (x0 + x1) / 2, y - 7, text);
}

// A diameter between y0 and y1 at the end x of a part: extension lines outwards, the dimension
// line and its mark outside it. `left` puts it on the left of the end.
void diameterAt(Drawing& d, double x, double y0, double y1, std::string_view text, bool left, double gap = 8) {
  const double sign = left ? -1 : 1;
  const double xd = x + sign * gap;
  d.line({x + sign * 2, y0}, {xd + sign * 3, y0});
  d.line({x + sign * 2, y1}, {xd + sign * 3, y1});
  d.dimension({xd, y0}, {xd, y1}, kThin, 4);
  mark(d, xd + sign * 8, (y0 + y1) / 2, text, 14);
}

void axis(Drawing& d, double x0, double x1, double y) { d.line({x0 - 5, y}, {x1 + 5, y}, kCentre); }

// A cylinder from x0 to x1 around the axis y with radius r and chamfers of c at both ends.
void cylinder(Drawing& d, double x0, double x1, double y, double r, double c) {
  d.polygon({{x0 + c, y - r}, {x1 - c, y - r}, {x1, y - r + c}, {x1, y + r - c}, {x1 - c, y + r}, {x0 + c, y + r},
             {x0, y + r - c}, {x0, y - r + c}});
  d.line({x0 + c, y - r}, {x0 + c, y + r});
  d.line({x1 - c, y - r}, {x1 - c, y + r});
}

// A taper from the small end x0 (radius r0) to the large end x1 (radius r1), the ends slightly
// rounded.
void taper(Drawing& d, double x0, double x1, double y, double r0, double r1) {
  d.line({x0 + 1, y - r0}, {x1 - 1, y - r1});
  d.line({x0 + 1, y + r0}, {x1 - 1, y + r1});
  d.arc({x0, y - r0, 4, 2 * r0}, 90, 180);
  d.arc({x1 - 4, y - r1, 4, 2 * r1}, 270, 180);
}

// The taper mark written over a taper.
void taperMark(Drawing& d, double x, double y) { d.text({x - 16, y - 7, 32, 14}, "1:50", kMarkStyle); }

// Rows of the left column.
constexpr double kLeftX0 = 130;
constexpr double kLeftX1 = 224;
// Rows of the right column.
constexpr double kRightX0 = 354;
constexpr double kRightX1 = 462;

void cylindricalPin(Drawing& d, double y) {
  cylinder(d, kLeftX0, kLeftX1, y, 8, 3);
  axis(d, kLeftX0, kLeftX1, y);
  diameterAt(d, kLeftX0, y - 8, y + 8, "d", true);
  lengthBelow(d, kLeftX0, kLeftX1, y + 8, "L");
}

void internalThreadCylindricalPin(Drawing& d, double y) {
  cylinder(d, kLeftX0, kLeftX1, y, 8, 3);
  // The internal thread for removal, hidden: its bore and its thread.
  d.line({kLeftX0, y - 4}, {kLeftX0 + 22, y - 4}, kHidden);
  d.line({kLeftX0, y + 4}, {kLeftX0 + 22, y + 4}, kHidden);
  d.line({kLeftX0, y - 5}, {kLeftX0 + 18, y - 5}, kHidden);
  d.line({kLeftX0, y + 5}, {kLeftX0 + 18, y + 5}, kHidden);
  d.line({kLeftX0 + 22, y - 4}, {kLeftX0 + 26, y}, kHidden);
  d.line({kLeftX0 + 22, y + 4}, {kLeftX0 + 26, y}, kHidden);
  axis(d, kLeftX0, kLeftX1, y);
  diameterAt(d, kLeftX1, y - 8, y + 8, "d", false);
  lengthBelow(d, kLeftX0, kLeftX1, y + 8, "L");
}

void threadedCylindricalPin(Drawing& d, double y) {
  const double threadFrom = kLeftX1 - 34;
  cylinder(d, kLeftX0, kLeftX1, y, 8, 3);
  // The threaded end: thin root lines and the end of the thread.
  d.line({threadFrom, y - 6}, {kLeftX1 - 2, y - 6});
  d.line({threadFrom, y + 6}, {kLeftX1 - 2, y + 6});
  d.line({threadFrom, y - 8}, {threadFrom, y + 8});
  // The slot for a screwdriver.
  d.rect({kLeftX1 - 4, y - 2, 4, 4});
  axis(d, kLeftX0, kLeftX1, y);
  diameterAt(d, kLeftX0, y - 8, y + 8, "d", true);
  lengthAbove(d, threadFrom, kLeftX1, y - 8, "b", 6);
  lengthBelow(d, kLeftX0, kLeftX1, y + 8, "L", 9);
}

void springPin(Drawing& d, double y) {
  const double x1 = kLeftX1 - 30;
  cylinder(d, kLeftX0, x1, y, 8, 3);
  // The slot along the sleeve.
  d.line({kLeftX0 + 3, y - 2}, {x1 - 3, y - 2});
  d.line({kLeftX0 + 3, y + 1}, {x1 - 3, y + 1});
  axis(d, kLeftX0, x1, y);
  diameterAt(d, kLeftX0, y - 8, y + 8, "d", true);
  lengthBelow(d, kLeftX0, x1, y + 8, "L");
  // The end view: a slotted sleeve.
  const double cx = kLeftX1 - 6;
  d.arc({cx - 9, y - 9, 18, 18}, 105, 330);
  d.arc({cx - 6, y - 6, 12, 12}, 110, 320);
  d.line({cx - 2.3, y - 8.7}, {cx - 2.1, y - 5.6});
  d.line({cx + 2.3, y - 8.7}, {cx + 2.1, y - 5.6});
  d.line({cx - 12, y}, {cx + 12, y}, kCentre);
  d.line({cx, y - 12}, {cx, y + 12}, kCentre);
}

void groovedPins(Drawing& d, double y) {
  // A guide at one end, a chamfer at the other, three parallel grooves along the pin.
  const double body = kLeftX0 + 8;
  d.rect({kLeftX0, y - 5, 8, 10});
  d.polygon({{body, y - 8}, {kLeftX1 - 3, y - 8}, {kLeftX1, y - 5}, {kLeftX1, y + 5}, {kLeftX1 - 3, y + 8},
             {body, y + 8}});
  d.line({kLeftX1 - 3, y - 8}, {kLeftX1 - 3, y + 8});
  d.line({body + 6, y - 3}, {kLeftX1 - 5, y - 3});
  d.line({body + 6, y + 3}, {kLeftX1 - 5, y + 3});
  d.line({body + 6, y - 3}, {body + 2, y - 5});
  d.line({body + 6, y + 3}, {body + 2, y + 5});
  axis(d, kLeftX0, kLeftX1, y);
  diameterAt(d, kLeftX1, y - 8, y + 8, "d", false);
  lengthBelow(d, kLeftX0, kLeftX1, y + 8, "L");
}

void clevisPin(Drawing& d, double y) {
  const double head = kLeftX0 + 10;  // underside of the head
  const double hole = kLeftX1 - 11;  // axis of the split-pin hole
  // The head, chamfered.
  d.polygon({{kLeftX0 + 2, y - 12}, {head, y - 12}, {head, y + 12}, {kLeftX0 + 2, y + 12}, {kLeftX0, y + 10},
             {kLeftX0, y - 10}});
  // The shank, chamfered at its end.
  d.polyline({{head, y - 7}, {kLeftX1 - 2, y - 7}, {kLeftX1, y - 5}, {kLeftX1, y + 5}, {kLeftX1 - 2, y + 7},
              {head, y + 7}});
  // The cross hole of the B type for the split pin, hidden.
  d.line({hole - 2, y - 7}, {hole - 2, y + 7}, kHidden);
  d.line({hole + 2, y - 7}, {hole + 2, y + 7}, kHidden);
  d.line({hole, y - 11}, {hole, y + 11}, kCentre);
  axis(d, kLeftX0, kLeftX1, y);
  diameterAt(d, kLeftX1, y - 7, y + 7, "d", false);
  lengthBelow(d, head, kLeftX1, y + 12, "L", 6);
  lengthAbove(d, head, hole, y - 12, "l", 5);
  // The hole's diameter, pointed at.
  d.arrow({hole + 10, y - 19}, {hole + 2, y - 8}, kThin, 5);
  d.text({hole + 11, y - 32, 18, 12}, "d1", kMarkStyle);
}

void taperPin(Drawing& d, double y) {
  taper(d, kRightX0, kRightX1, y, 6, 9);
  axis(d, kRightX0, kRightX1, y);
  taperMark(d, (kRightX0 + kRightX1) / 2, y - 16);
  diameterAt(d, kRightX0, y - 6, y + 6, "d", true);
  lengthBelow(d, kRightX0, kRightX1, y + 9, "L");
}

void internalThreadTaperPin(Drawing& d, double y) {
  taper(d, kRightX0, kRightX1, y, 6, 9);
  // The internal thread at the large end, hidden.
  d.line({kRightX1 - 24, y - 4}, {kRightX1, y - 4}, kHidden);
  d.line({kRightX1 - 24, y + 4}, {kRightX1, y + 4}, kHidden);
  d.line({kRightX1 - 20, y - 5}, {kRightX1, y - 5}, kHidden);
  d.line({kRightX1 - 20, y + 5}, {kRightX1, y + 5}, kHidden);
  d.line({kRightX1 - 24, y - 4}, {kRightX1 - 28, y}, kHidden);
  d.line({kRightX1 - 24, y + 4}, {kRightX1 - 28, y}, kHidden);
  axis(d, kRightX0, kRightX1, y);
  taperMark(d, (kRightX0 + kRightX1) / 2 - 10, y - 17);
  diameterAt(d, kRightX0, y - 6, y + 6, "d", true);
  lengthBelow(d, kRightX0, kRightX1, y + 9, "L");
}

void threadedEndTaperPin(Drawing& d, double y) {
  const double taperEnd = kRightX1 - 36;
  taper(d, kRightX0, taperEnd, y, 6, 8);
  // The threaded tail at the large end: a neck, the thread with its root lines.
  d.rect({taperEnd, y - 4, 6, 8});
  d.polygon({{taperEnd + 6, y - 6}, {kRightX1 - 2, y - 6}, {kRightX1, y - 4}, {kRightX1, y + 4},
             {kRightX1 - 2, y + 6}, {taperEnd + 6, y + 6}});
  d.line({taperEnd + 8, y - 4.5}, {kRightX1 - 2, y - 4.5});
  d.line({taperEnd + 8, y + 4.5}, {kRightX1 - 2, y + 4.5});
  axis(d, kRightX0, kRightX1, y);
  taperMark(d, (kRightX0 + taperEnd) / 2, y - 16);
  diameterAt(d, kRightX0, y - 6, y + 6, "d", true);
  lengthBelow(d, kRightX0, kRightX1, y + 8, "L");
}

void splitTaperPin(Drawing& d, double y) {
  const double slotEnd = kRightX0 + 34;
  taper(d, kRightX0, kRightX1, y, 6, 9);
  // The slot at the small end, spread after driving in.
  d.line({kRightX0 + 1, y - 1}, {slotEnd, y - 1});
  d.line({kRightX0 + 1, y + 1}, {slotEnd, y + 1});
  d.arc({slotEnd - 1, y - 1, 2, 2}, 270, 180);
  axis(d, kRightX0, kRightX1, y);
  taperMark(d, kRightX1 - 28, y - 17);
  lengthAbove(d, kRightX0, slotEnd, y - 7, "l", 7);
  diameterAt(d, kRightX0, y - 6, y + 6, "d", true);
  lengthBelow(d, kRightX0, kRightX1, y + 9, "L");
}

void taperGroovedPin(Drawing& d, double y) {
  cylinder(d, kRightX0, kRightX1, y, 8, 3);
  // Three wedge-shaped grooves over the whole length.
  d.line({kRightX0 + 5, y}, {kRightX1 - 5, y - 4});
  d.line({kRightX0 + 5, y}, {kRightX1 - 5, y + 4});
  d.line({kRightX1 - 5, y - 4}, {kRightX1 - 5, y + 4});
  axis(d, kRightX0, kRightX1, y);
  taperMark(d, (kRightX0 + kRightX1) / 2, y - 17);
  diameterAt(d, kRightX0, y - 8, y + 8, "d", true);
  lengthBelow(d, kRightX0, kRightX1, y + 8, "L");
}

void splitPin(Drawing& d, double y) {
  const double eye = kRightX0 + 14;      // where the eye bears
  const double shortEnd = kRightX1 - 8;  // the end of the shorter leg
  // The eye and the two legs of the folded wire.
  d.ellipse({kRightX0, y - 9, 16, 18});
  d.ellipse({kRightX0 + 4, y - 5, 8, 10});
  d.polyline({{eye, y - 6}, {kRightX1, y - 6}, {kRightX1, y}, {eye, y}});
  d.polyline({{eye, y}, {shortEnd, y}, {shortEnd, y + 6}, {eye, y + 6}});
  diameterAt(d, kRightX1, y - 6, y + 6, "d", false);
  lengthBelow(d, eye, shortEnd, y + 9, "L");
}

}  // namespace

Drawing pinsDrawing() {
  Drawing d(kPinsDrawingWidth, kPinsDrawingHeight);

  // Light rules between the rows and the columns.
  const double rules[] = {88, 151, 215, 279, 346, 414};
  for (double y : rules) d.line({8, y}, {kBlankFrom - 4, y}, {kRule, 1});
  d.line({254, 22}, {254, 414}, {kRule, 1});

  const Box names[] = {pixels(kHotspots[0].box), pixels(kHotspots[1].box), pixels(kHotspots[2].box),
                       pixels(kHotspots[3].box), pixels(kHotspots[4].box), pixels(kHotspots[5].box),
                       pixels(kHotspots[6].box), pixels(kHotspots[7].box), pixels(kHotspots[8].box),
                       pixels(kHotspots[9].box)};
  name(d, names[0], "圆柱销\nGB/T119.1\nGB/T119.2");
  name(d, names[1], "内螺纹圆柱销\nGB/T120.1\nGB/T120.2");
  name(d, names[2], "螺纹圆柱销\nGB/T878");
  name(d, names[3], "弹性圆柱销\nGB/T879.1\nGB/T879.2");
  name(d, names[4], "销轴 GB/T882\nA型(无孔)");
  name(d, names[5], "圆锥销\nGB/T117");
  name(d, names[6], "内螺纹\n圆锥销\nGB/T118");
  name(d, names[7], "螺尾锥销\nGB/T881");
  name(d, names[8], "开尾锥销\nGB/T877");
  name(d, names[9], "开口销\nGB/T 91");
  // The grooved pins: no hotspot, only a typed type text reaches them. Four lines at the names'
  // spacing would fill their row to its rules; 15 px apart they keep over 3 px of paper to each.
  name(d, {14, 282, 100, 62}, "槽销带导杆\n槽销带倒角\nGB/T13829.1\nGB/T13829.2", 15);
  name(d, {259, 284, 80, 50}, "槽销\n全长锥槽\nGB/T13829.5");
  for (std::size_t i = 0; i < kHotspots.size(); ++i) d.anchorInside(kHotspots[i].control, names[i]);

  cylindricalPin(d, middleOf(kHotspots[0].box) - 4);
  internalThreadCylindricalPin(d, middleOf(kHotspots[1].box) - 4);
  threadedCylindricalPin(d, 183);
  springPin(d, middleOf(kHotspots[3].box) - 4);
  groovedPins(d, 306);
  clevisPin(d, middleOf(kHotspots[4].box) - 2);
  taperPin(d, middleOf(kHotspots[5].box) - 2);
  internalThreadTaperPin(d, middleOf(kHotspots[6].box) - 2);
  threadedEndTaperPin(d, middleOf(kHotspots[7].box) - 2);
  splitTaperPin(d, middleOf(kHotspots[8].box) - 2);
  taperGroovedPin(d, 306);
  splitPin(d, middleOf(kHotspots[9].box) - 4);

  d.text({16, 420, 420, 24}, "注:销的剪应力τp一般取80MPa。", {.pixels = 13, .h = HAlign::Left});
  return d;
}

}  // namespace lh::pins
