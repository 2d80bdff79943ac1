#include "bearings/lifting_picture.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "bearings/lifting_data.h"

namespace lh::lifting {
namespace {

const Stroke kThin{};
const Stroke kCentre{kBlack, 1, true};
const Colour kFibre = Colour::fromRgb(200, 200, 200);

const TextStyle kTitle{.pixels = 13, .bold = true, .h = HAlign::Left};
const TextStyle kLetter{.pixels = 11, .h = HAlign::Centre};
const TextStyle kNote{.pixels = 12, .h = HAlign::Left, .v = VAlign::Top};

// The value labels' places in twips (Left, Width), left to right; every label is 255 twips
// high at Top 6380. The table's cells are laid out around them.
constexpr std::array<double, kValueLabelCount> kLabelLeft = {320,  2200, 2640, 3120, 3580, 4060, 4520, 4980,
                                                             5460, 5920, 6380, 6840, 7320, 7780, 8240, 8700};
constexpr std::array<double, kValueLabelCount> kLabelWidth = {1575, 375, 375, 375, 375, 375, 375, 375,
                                                              375,  375, 375, 375, 375, 375, 375, 375};
constexpr double kLabelTop = 6380 / 15.0;
constexpr double kLabelHeight = 255 / 15.0;

constexpr double kTableLeft = 14;
constexpr double kTableRight = 614;
// The first cell's heading stands over two sub-headings, 单钩 and 双钩(90°), and so reaches
// higher than the others, whose tops stay clear of the controls over the picture's right part.
constexpr double kFirstHeadTop = 386;
constexpr double kHeadTop = 396;
constexpr double kSubHeadTop = 404;
// The value row is centred on the labels' text line (宋体 9 pt: 12 pixels).
constexpr double kValueLine = 12;
constexpr double kValueTop = kLabelTop + kValueLine / 2 - 10;
constexpr double kTableBottom = kValueTop + 20;
constexpr double kHookSplit = 70;

void letter(Drawing& d, Box box, std::string_view text) { d.text(box, text, kLetter); }

void hatchedRect(Drawing& d, Box box) { d.rect(box, kThin, kWhite).hatched = true; }

void weld(Drawing& d, Point corner, double dx, double dy) {
  d.polygon({corner, {corner.x + dx, corner.y}, {corner.x, corner.y + dy}}, kThin, kBlack);
}

// A thin leader from a point on the drawing to its letter.
void leader(Drawing& d, Point from, Point to) { d.line(from, to); }

// The ring of an eye bolt or eye nut around its centre, with its three diameters.
void eye(Drawing& d, Point c) {
  d.ellipse({c.x - 26, c.y - 26, 52, 52});
  d.ellipse({c.x - 13, c.y - 13, 26, 26});
  // d2 across the ring, above it.
  d.line({c.x - 26, c.y - 4}, {c.x - 26, c.y - 35});
  d.line({c.x + 26, c.y - 4}, {c.x + 26, c.y - 35});
  d.dimension({c.x - 26, c.y - 32}, {c.x + 26, c.y - 32});
  letter(d, {c.x + 28, c.y - 40, 16, 12}, "d2");
  // d across the hole.
  d.dimension({c.x - 13, c.y + 2}, {c.x + 13, c.y + 2});
  letter(d, {c.x - 6, c.y - 10, 12, 11}, "d");
  // d1 through the ring's wall on the right.
  d.line({c.x + 13, c.y + 2}, {c.x + 13, c.y + 10});
  d.dimension({c.x + 13, c.y + 8}, {c.x + 26, c.y + 8});
  letter(d, {c.x + 28, c.y + 2, 16, 12}, "d1");
}

// A wire rope in section: six strands around a fibre core, each strand a centre wire and
// rings of wires (6 and 12 for 6X19; 6, 12 and 18 for 6X37).
void rope(Drawing& d, Point c, bool thirtySeven) {
  const double strandRadius = 10.5;
  const double pitch = 21;
  d.ellipse({c.x - 10, c.y - 10, 20, 20}, kThin, kFibre);
  for (int s = 0; s < 6; ++s) {
    const double a = s * std::numbers::pi / 3 + std::numbers::pi / 6;
    const Point sc{c.x + pitch * std::cos(a), c.y + pitch * std::sin(a)};
    d.ellipse({sc.x - strandRadius, sc.y - strandRadius, 2 * strandRadius, 2 * strandRadius}, kThin, kWhite);
    const double wire = thirtySeven ? 1.4 : 2.05;
    const std::vector<int> rings = thirtySeven ? std::vector<int>{1, 6, 12, 18} : std::vector<int>{1, 6, 12};
    for (std::size_t r = 0; r < rings.size(); ++r) {
      const double radius = 2 * wire * static_cast<double>(r);
      for (int k = 0; k < rings[r]; ++k) {
        const double b = 2 * std::numbers::pi * k / rings[r];
        const Point wc{sc.x + radius * std::cos(b), sc.y + radius * std::sin(b)};
        d.ellipse({wc.x - wire, wc.y - wire, 2 * wire, 2 * wire});
      }
    }
  }
}

// Points of an arc around c, from `from` to `to` degrees (counter-clockwise, y downwards).
std::vector<Point> arcPoints(Point c, double radius, double from, double to, int steps = 12) {
  std::vector<Point> pts;
  for (int i = 0; i <= steps; ++i) {
    const double a = (from + (to - from) * i / steps) * std::numbers::pi / 180;
    pts.push_back({c.x + radius * std::cos(a), c.y - radius * std::sin(a)});
  }
  return pts;
}

void eyeBolt(Drawing& d) {
  d.text({6, 4, 156, 16}, "吊环螺钉 GB/T825", kTitle);
  const Point c{60, 62};
  eye(d, c);
  d.line({c.x - 6, c.y + 25}, {c.x - 6, 90});
  d.line({c.x + 6, c.y + 25}, {c.x + 6, 90});
  d.rect({c.x - 18, 90, 36, 7});
  // The threaded shank and its length l.
  d.rect({c.x - 9, 97, 18, 44});
  for (double y = 101; y < 140; y += 4) d.line({c.x - 9, y}, {c.x + 9, y - 2});
  d.line({c.x, 86}, {c.x, 147}, kCentre);
  d.line({c.x + 9, 97}, {c.x + 24, 97});
  d.line({c.x + 9, 141}, {c.x + 24, 141});
  d.dimension({c.x + 20, 97}, {c.x + 20, 141});
  letter(d, {c.x + 23, 112, 10, 12}, "l");
  d.text({14, 186, 56, 18}, "规格:", {.pixels = 12, .h = HAlign::Right});
}

void eyeNut(Drawing& d) {
  d.text({170, 4, 156, 16}, "吊环螺母 JB/ZQ4334", kTitle);
  const Point c{246, 62};
  eye(d, c);
  // The nut body with its internal thread.
  d.polygon({{c.x - 20, 86}, {c.x + 20, 86}, {c.x + 22, 124}, {c.x - 22, 124}});
  d.line({c.x - 10, 90}, {c.x - 10, 124}, kCentre);
  d.line({c.x + 10, 90}, {c.x + 10, 124}, kCentre);
  d.line({c.x - 8, 90}, {c.x - 8, 124});
  d.line({c.x + 8, 90}, {c.x + 8, 124});
  d.line({c.x, 84}, {c.x, 130}, kCentre);
  d.text({186, 186, 56, 18}, "规格:", {.pixels = 12, .h = HAlign::Right});
}

void wireRopes(Drawing& d) {
  d.text({336, 4, 140, 16}, "普通钢丝绳 GB1102", kTitle);
  d.text({480, 4, 156, 16}, "重要用途钢丝绳 GB 8918", kTitle);
  rope(d, {410, 66}, false);
  rope(d, {554, 66}, true);
  d.text({350, 102, 120, 14}, "6X19 纤维芯", {.pixels = 12, .h = HAlign::Centre});
  d.text({494, 102, 120, 14}, "6X37 纤维芯", {.pixels = 12, .h = HAlign::Centre});
  d.text({340, 126, 290, 40}, "注：取钢丝绳极限静载荷的1/6\n    作为其工作载荷。", kNote);
}

void castLugs(Drawing& d) {
  d.text({6, 212, 318, 16}, "铸造吊耳 JB/ZQ4269", kTitle);

  // Cylindrical form: a boss cast on a wall, ending in a collar.
  d.text({104, 234, 40, 16}, "柱形", {.pixels = 12, .h = HAlign::Centre});
  hatchedRect(d, {14, 236, 10, 104});
  d.rect({24, 272, 44, 32});
  d.rect({68, 258, 10, 60});
  d.arc({24, 256, 16, 16}, 180, 90);
  d.arc({24, 304, 16, 16}, 90, 90);
  d.line({18, 288}, {88, 288}, kCentre);
  d.dimension({46, 272}, {46, 304});
  letter(d, {48, 274, 12, 12}, "d");
  d.line({78, 258}, {97, 258});
  d.line({78, 318}, {97, 318});
  d.dimension({94, 258}, {94, 318});
  letter(d, {97, 282, 16, 12}, "d1");
  d.line({68, 318}, {68, 333});
  d.dimension({24, 330}, {68, 330});
  letter(d, {40, 332, 12, 11}, "L");
  d.line({68, 258}, {68, 244});
  d.line({78, 258}, {78, 244});
  d.dimension({68, 247}, {78, 247});
  letter(d, {80, 238, 12, 12}, "K");
  leader(d, {29, 266}, {36, 254});
  letter(d, {36, 242, 12, 12}, "R");

  // Hook form, cast steel: an eye plate on its base, seen from the front and from the side.
  d.text({196, 228, 40, 14}, "钩形", {.pixels = 12, .h = HAlign::Centre});
  hatchedRect(d, {168, 336, 140, 8});
  const Point c{222, 282};
  std::vector<Point> plate = {{184, 336}, {184, 282}};
  for (const Point& p : arcPoints(c, 38, 180, 0)) plate.push_back(p);
  plate.push_back({260, 336});
  d.polygon(plate);
  d.ellipse({c.x - 10, c.y - 10, 20, 20});
  d.text({200, 306, 44, 14}, "铸钢", {.pixels = 12, .h = HAlign::Centre});
  d.line({184, 244}, {172, 244});
  d.dimension({176, 244}, {176, 336});
  letter(d, {162, 284, 12, 12}, "H");
  leader(d, {c.x + 5, c.y + 9}, {c.x + 16, c.y + 18});
  letter(d, {c.x + 15, c.y + 17, 16, 12}, "r1");
  leader(d, {c.x + 27, c.y - 27}, {c.x + 38, c.y - 38});
  letter(d, {c.x + 38, c.y - 50, 16, 12}, "r2");
  d.rect({284, 244, 14, 92});
  d.line({284, 244}, {284, 236});
  d.line({298, 244}, {298, 236});
  d.dimension({284, 239}, {298, 239});
  letter(d, {300, 230, 12, 12}, "B");

  d.text({8, 350, 176, 36}, "注：铸铁吊耳的载荷按\n    铸钢的80%计。", kNote);
}

void weldedLugs(Drawing& d) {
  d.text({334, 212, 296, 16}, "焊接吊耳 JB/ZQ4268", kTitle);

  // Cylindrical form: a boss welded to a plate.
  d.text({430, 234, 40, 16}, "柱形", {.pixels = 12, .h = HAlign::Centre});
  hatchedRect(d, {340, 240, 8, 100});
  d.rect({348, 274, 40, 28});
  d.rect({388, 262, 10, 52});
  weld(d, {348, 274}, 8, -8);
  weld(d, {348, 302}, 8, 8);
  d.line({344, 288}, {404, 288}, kCentre);
  d.dimension({372, 274}, {372, 302});
  letter(d, {375, 275, 10, 12}, "d");
  d.line({398, 262}, {413, 262});
  d.line({398, 314}, {413, 314});
  d.dimension({410, 262}, {410, 314});
  letter(d, {413, 282, 16, 12}, "d1");
  d.line({388, 314}, {388, 329});
  d.dimension({348, 326}, {388, 326});
  letter(d, {362, 328, 12, 11}, "L");
  leader(d, {397, 263}, {408, 251});
  letter(d, {408, 240, 12, 12}, "R");
  leader(d, {351, 270}, {360, 256});
  letter(d, {356, 241, 26, 12}, "焊缝");

  // Plate form: an eye plate welded on its base; front view and side view (plate thickness B).
  d.text({472, 234, 36, 16}, "钩形", {.pixels = 12, .h = HAlign::Centre});
  hatchedRect(d, {496, 352, 126, 6});
  const Point c{545, 292};
  std::vector<Point> plate = {{520, 352}, {520, 292}};
  for (const Point& p : arcPoints(c, 25, 180, 0)) plate.push_back(p);
  plate.push_back({570, 352});
  d.polygon(plate);
  d.ellipse({c.x - 8, c.y - 8, 16, 16});
  weld(d, {520, 352}, -8, -8);
  weld(d, {570, 352}, 8, -8);
  d.line({545, 267}, {497, 267});
  d.dimension({500, 267}, {500, 352});
  letter(d, {486, 302, 12, 12}, "H");
  d.line({570, 292}, {588, 292});
  d.line({545, 267}, {588, 267});
  d.dimension({584, 292}, {584, 352});
  letter(d, {587, 316, 10, 12}, "h");
  d.dimension({584, 267}, {584, 292});
  letter(d, {587, 273, 16, 12}, "h1");
  d.line({520, 352}, {520, 367});
  d.line({570, 352}, {570, 367});
  d.dimension({520, 364}, {570, 364});
  letter(d, {506, 359, 12, 11}, "L");
  d.dimension({520, 322}, {545, 322});
  letter(d, {527, 310, 10, 11}, "l");
  d.dimension({545, 336}, {570, 336});
  letter(d, {551, 321, 14, 11}, "l1");
  leader(d, {c.x + 5, c.y + 6}, {c.x + 13, c.y + 12});
  letter(d, {c.x + 11, c.y + 11, 14, 11}, "r1");
  leader(d, {c.x - 18, c.y - 18}, {c.x - 30, c.y - 29});
  letter(d, {c.x - 44, c.y - 40, 14, 11}, "r2");
  leader(d, {576, 349}, {594, 364});
  letter(d, {596, 359, 26, 12}, "焊缝");
  d.rect({604, 267, 10, 85});
  d.line({604, 267}, {604, 258});
  d.line({614, 267}, {614, 258});
  d.dimension({604, 261}, {614, 261});
  letter(d, {590, 244, 40, 12}, "板厚B");
}

// The table: a heading row of sixteen cells, the first split into 单钩 and 双钩(90°), and the
// value row, each cell around its value label.
void table(Drawing& d) {
  std::array<double, kValueLabelCount + 1> edges{};
  edges[0] = kTableLeft;
  for (std::size_t i = 1; i < kValueLabelCount; ++i) {
    const double previousRight = (kLabelLeft[i - 1] + kLabelWidth[i - 1]) / 15.0;
    edges[i] = (previousRight + kLabelLeft[i] / 15.0) / 2;
  }
  edges[kValueLabelCount] = kTableRight;

  d.line({kTableLeft, kFirstHeadTop}, {edges[1], kFirstHeadTop});
  d.line({edges[1], kHeadTop}, {kTableRight, kHeadTop});
  d.line({kTableLeft, kValueTop}, {kTableRight, kValueTop});
  d.line({kTableLeft, kTableBottom}, {kTableRight, kTableBottom});
  for (std::size_t i = 0; i < edges.size(); ++i) {
    d.line({edges[i], i < 2 ? kFirstHeadTop : kHeadTop}, {edges[i], kTableBottom});
  }
  d.line({kTableLeft, kSubHeadTop}, {edges[1], kSubHeadTop});
  d.line({kHookSplit, kSubHeadTop}, {kHookSplit, kValueTop});

  d.text({kTableLeft + 1, kFirstHeadTop + 1, edges[1] - kTableLeft - 2, kSubHeadTop - kFirstHeadTop - 5},
         kValueHeadings[0], {.pixels = 12, .h = HAlign::Centre});
  d.text({kTableLeft + 1, kSubHeadTop + 1, kHookSplit - kTableLeft - 2, kValueTop - kSubHeadTop - 3}, "单钩",
         {.pixels = 11, .h = HAlign::Centre});
  d.text({kHookSplit + 1, kSubHeadTop + 1, edges[1] - kHookSplit - 2, kValueTop - kSubHeadTop - 3}, "双钩(90°)",
         {.pixels = 11, .h = HAlign::Centre});
  for (std::size_t i = 1; i < kValueLabelCount; ++i) {
    d.text({edges[i] + 1, kHeadTop + 1, edges[i + 1] - edges[i] - 2, kValueTop - kHeadTop - 2}, kValueHeadings[i],
           {.pixels = 13, .h = HAlign::Centre});
  }
  for (std::size_t i = 0; i < kValueLabelCount; ++i) {
    // A column edge lies halfway between two labels: a label beside the wide first one stands
    // up to four pixels off its column's middle.
    d.anchorCentred(kValueLabels[i], {edges[i], kValueTop, edges[i + 1] - edges[i], kTableBottom - kValueTop},
                    kValueLine, 4);
  }
}

}  // namespace

Drawing liftingDrawing() {
  Drawing d(kPictureWidth, kPictureHeight);
  eyeBolt(d);
  eyeNut(d);
  wireRopes(d);
  castLugs(d);
  weldedLugs(d);
  table(d);
  return d;
}

}  // namespace lh::lifting
