#include "thread_catalogue/counterbore_picture.h"

#include <array>
#include <string_view>
#include <vector>

#include "thread_catalogue/thread_chart_picture.h"

namespace lh::thread_catalogue {
namespace {

const Colour kCaptionBlue = Colour::fromRgb(0, 0, 200);
const Colour kRuleGrey = Colour::fromRgb(160, 160, 160);
const Stroke kThin{.width = 0.8};
const Stroke kCentre{.colour = Colour::fromRgb(90, 90, 90), .width = 0.8, .dashed = true};
constexpr double kArrow = 5;

const TextStyle kSymbol{.pixels = 12, .h = HAlign::Centre, .v = VAlign::Middle};

// A part's name and the standards it follows, centred over its case.
void caption(Drawing& d, double left, double width, double top, std::string_view name,
             std::vector<std::string_view> standards) {
  d.text({left, top, width, 16}, name, {.pixels = 13, .bold = true, .h = HAlign::Centre});
  double y = top + 16;
  for (auto s : standards) {
    d.text({left, y, width, 13}, s, {.pixels = 10, .h = HAlign::Centre});
    y += 13;
  }
}

// A section of a plate, hatched.
void section(Drawing& d, std::vector<Point> outline) { d.polygon(std::move(outline)).hatched = true; }

// A horizontal dimension from x0 to x1 at y with extension lines from yFrom, its symbol above
// (or below) the dimension line.
void widthDimension(Drawing& d, double x0, double x1, double yFrom, double y, std::string_view symbol,
                    bool symbolBelow = false) {
  const double beyond = y < yFrom ? -3 : 3;
  d.line({x0, yFrom}, {x0, y + beyond}, kThin);
  d.line({x1, yFrom}, {x1, y + beyond}, kThin);
  d.dimension({x0, y}, {x1, y}, kThin, kArrow);
  const double mid = (x0 + x1) / 2;
  d.text({mid - 24, symbolBelow ? y + 2 : y - 15, 48, 13}, symbol, kSymbol);
}

// A vertical dimension from y0 to y1 at x, its symbol beside it.
void depthDimension(Drawing& d, double x, double y0, double y1, const Box& symbolBox, std::string_view symbol) {
  d.dimension({x, y0}, {x, y1}, kThin, 4);
  d.text(symbolBox, symbol, kSymbol);
}

// An extension line across a hatched section: the hatching gives way under it.
void extensionAcross(Drawing& d, Point a, Point b) {
  d.fillRect({a.x, a.y - 1.5, b.x - a.x, 3}, kWhite);
  d.line(a, b, kThin);
}

// A screw's shank from y0 to y1 centred on cx, with its thread (the minor diameter as thin
// lines) from yThread on, and the thread symbol M beside its end.
void shank(Drawing& d, double cx, double halfWidth, double y0, double y1, double yThread) {
  d.line({cx - halfWidth, y0}, {cx - halfWidth, y1});
  d.line({cx + halfWidth, y0}, {cx + halfWidth, y1});
  d.line({cx - halfWidth, y1}, {cx + halfWidth, y1});
  d.line({cx - halfWidth + 2, yThread}, {cx - halfWidth + 2, y1}, kThin);
  d.line({cx + halfWidth - 2, yThread}, {cx + halfWidth - 2, y1}, kThin);
  d.line({cx - halfWidth, yThread}, {cx + halfWidth, yThread}, kThin);
}

void centreLine(Drawing& d, double cx, double y0, double y1) { d.line({cx, y0}, {cx, y1}, kCentre); }

// 1. Hexagon head bolt on a spot face: D (spot face), L (head above the face), d (hole).
void hexagonBolt(Drawing& d) {
  const double cx = 106;
  caption(d, 0, 212, 4, "六角头螺栓", {"GB5780~5786, JB/ZQ4323"});
  const double top = 120;
  const double face = 124;
  const double bottom = 180;
  section(d, {{16, top}, {64, top}, {64, face}, {cx - 12, face}, {cx - 12, bottom}, {16, bottom}});
  section(d, {{cx + 12, face}, {148, face}, {148, top}, {196, top}, {196, bottom}, {cx + 12, bottom}});
  // The head as a hexagon seen across its corners, then the shank through the hole.
  d.rect({cx - 30, 98, 60, face - 98});
  d.line({cx - 15, 98}, {cx - 15, face});
  d.line({cx + 15, 98}, {cx + 15, face});
  shank(d, cx, 9, face, 196, 170);
  centreLine(d, cx, 90, 202);
  widthDimension(d, 64, 148, top, 84, "D锪平");
  d.line({cx + 30, 98}, {cx + 40, 98}, kThin);
  depthDimension(d, cx + 37, 98, face, {150, 98, 16, 16}, "L");
  widthDimension(d, cx - 12, cx + 12, bottom, 214, "d", true);
}

// A screw seated in a counterbore: the counterbore's diameter and depth, the hole d, the
// head drawn by `head`.
template <class Head>
void counterbored(Drawing& d, double cx, double top, std::string_view diameter, std::string_view depth, Head head) {
  const double floor = top + 26;
  const double bottom = top + 58;
  const double half = 36;  // the counterbore's radius
  section(d, {{cx - 90, top}, {cx - half, top}, {cx - half, floor}, {cx - 12, floor}, {cx - 12, bottom},
              {cx - 90, bottom}});
  section(d, {{cx + 12, bottom}, {cx + 12, floor}, {cx + half, floor}, {cx + half, top}, {cx + 90, top},
              {cx + 90, bottom}});
  head(cx, floor);
  shank(d, cx, 9, floor, bottom + 22, bottom - 12);
  d.text({cx + 13, bottom + 8, 14, 14}, "M", kSymbol);
  // The centre line starts just above the diameter's line, clear of its symbol.
  centreLine(d, cx, top - 15, bottom + 28);
  widthDimension(d, cx - half, cx + half, top, top - 14, diameter);
  depthDimension(d, cx + half - 5, top, floor, {cx + half + 2, top - 16, 22, 14}, depth);
  widthDimension(d, cx - 12, cx + 12, bottom, bottom + 34, "d", true);
}

// 2. Hexagon socket head cap screw in a counterbore: D1, L1, M, d.
void socketScrew(Drawing& d) {
  const double cx = 318;
  caption(d, 212, 212, 4, "内六角圆柱头螺钉", {"GB/T70, JB/ZQ4532"});
  counterbored(d, cx, 112, "D1", "L1", [&](double x, double floor) {
    d.rect({x - 26, floor - 24, 52, 24});
    d.polyline({{x - 9, floor - 24}, {x - 9, floor - 14}, {x, floor - 10}, {x + 9, floor - 14}, {x + 9, floor - 24}},
               kThin);
  });
}

// 4. Slotted cheese head screw in a counterbore: D2, L2, M, d.
void cheeseHeadScrew(Drawing& d) {
  const double cx = 110;
  caption(d, 0, 220, 244, "开槽圆柱头螺钉", {"GB/T65"});
  counterbored(d, cx, 330, "D2", "L2", [&](double x, double floor) {
    d.polygon({{x - 26, floor}, {x - 26, floor - 16}, {x - 3, floor - 16}, {x - 3, floor - 10}, {x + 3, floor - 10},
               {x + 3, floor - 16}, {x + 26, floor - 16}, {x + 26, floor}});
  });
}

// 3. Hexagon nut on a washer in a spot face: D4, C (washer), L4 (nut), M, d.
void nutOnWasher(Drawing& d) {
  const double cx = 530;
  caption(d, 424, 212, 4, "六角螺母", {"GB6170, GB6171", "垫圈 JB/ZQ4335, GB97.1~97.2, GB95"});
  const double top = 130;
  const double face = 134;
  const double bottom = 188;
  section(d, {{440, top}, {478, top}, {478, face}, {cx - 12, face}, {cx - 12, bottom}, {440, bottom}});
  section(d, {{cx + 12, face}, {582, face}, {582, top}, {620, top}, {620, bottom}, {cx + 12, bottom}});
  const double washer = face - 8;
  const double nut = washer - 26;
  d.rect({cx - 38, washer, 76, face - washer});
  d.rect({cx - 28, nut, 56, washer - nut});
  d.line({cx - 14, nut}, {cx - 14, washer});
  d.line({cx + 14, nut}, {cx + 14, washer});
  // The bolt through plate, washer and nut, its thread showing above the nut.
  d.line({cx - 9, nut - 6}, {cx - 9, nut});
  d.line({cx + 9, nut - 6}, {cx + 9, nut});
  d.line({cx - 9, nut - 6}, {cx + 9, nut - 6});
  d.line({cx - 9, face}, {cx - 9, bottom + 12});
  d.line({cx + 9, face}, {cx + 9, bottom + 12});
  d.line({cx - 9, bottom + 12}, {cx + 9, bottom + 12});
  d.text({cx + 11, nut - 14, 14, 12}, "M", kSymbol);
  centreLine(d, cx, 83, bottom + 18);
  widthDimension(d, 478, 582, top, 84, "D4");
  d.line({cx + 28, nut}, {cx + 50, nut}, kThin);
  d.line({cx + 38, washer}, {cx + 50, washer}, kThin);
  depthDimension(d, cx + 46, nut, washer, {cx + 54, nut + 5, 20, 14}, "L4");
  d.line({cx - 38, washer}, {cx - 50, washer}, kThin);
  depthDimension(d, cx - 45, washer, face, {cx - 68, washer - 14, 14, 14}, "C");
  widthDimension(d, cx - 12, cx + 12, bottom, bottom + 26, "d", true);
}

// 5. Slotted countersunk head screw in a 90° countersink: D3, L3, d, M.
void countersunkScrew(Drawing& d) {
  const double cx = 335;
  caption(d, 220, 230, 244, "开槽沉头螺钉", {"GB/T2671"});
  const double top = 330;
  const double half = 40;        // the countersink's radius at the face
  const double cone = top + 28;  // where the cone meets the hole
  const double bottom = top + 58;
  section(d, {{cx - 95, top}, {cx - half, top}, {cx - 12, cone}, {cx - 12, bottom}, {cx - 95, bottom}});
  section(d, {{cx + 12, bottom}, {cx + 12, cone}, {cx + half, top}, {cx + 95, top}, {cx + 95, bottom}});
  d.polygon({{cx - half + 2, top + 2}, {cx - 3, top + 2}, {cx - 3, top + 8}, {cx + 3, top + 8}, {cx + 3, top + 2},
             {cx + half - 2, top + 2}, {cx + 9, top + 31}, {cx - 9, top + 31}});
  shank(d, cx, 9, top + 31, bottom + 22, bottom - 12);
  d.text({cx + 13, bottom + 8, 14, 14}, "M", kSymbol);
  centreLine(d, cx, top - 15, bottom + 28);
  widthDimension(d, cx - half, cx + half, top, top - 14, "D3");
  // The depth of the countersink, measured beside the plate; the hatching gives way.
  extensionAcross(d, {cx + 12, cone}, {cx + 104, cone});
  d.line({cx + 95, top}, {cx + 104, top}, kThin);
  depthDimension(d, cx + 100, top, cone, {cx + 80, top - 16, 20, 14}, "L3");
  // The included angle with its tolerance, led to the cone's flank.
  d.line({cx - 30, top + 10}, {cx - 70, top - 10}, kThin);
  d.text({cx - 112, top - 32, 44, 14}, "90°", {.pixels = 12, .h = HAlign::Right});
  d.text({cx - 112, top - 19, 44, 11}, "−2°/−4°", {.pixels = 10, .h = HAlign::Right});
  widthDimension(d, cx - 12, cx + 12, bottom, bottom + 34, "d", true);
}

// The symbol table: column edges, the symbols. Each size column is centred on its value labels
// (left edges 7485 and 8760 twips, 375 wide), and each of the six rows on their text line (宋体
// 9 pt, 12 pixels), the labels' tops being 4560, 4840, 5160, 5440, 5720 and 6020 twips.
constexpr std::array<double, 5> kColumns = {454, 484, 539, 569, 624};
constexpr double kValueLine = 12;
constexpr double kHeaderTop = 284;
constexpr std::array<std::string_view, 6> kLeftSymbols = {"C", "D", "D1", "D2", "D3", "D4"};
constexpr std::array<std::string_view, 6> kRightSymbols = {"d", "L", "L1", "L2", "L3", "L4"};
// The value label of each size cell, left column then right column.
constexpr std::array<std::string_view, 6> kLeftLabels = {"LabelC", "LabelD", "LabelD1", "LabelD2", "LabelD3", "LabelD4"};
constexpr std::array<std::string_view, 6> kRightLabels = {"Labeld5", "LabelL",  "LabelL1",
                                                          "LabelL2", "LabelL3", "LabelM"};

void symbolTable(Drawing& d) {
  const std::vector<double> rows =
      rowsAroundLines({4560 / 15.0, 4840 / 15.0, 5160 / 15.0, 5440 / 15.0, 5720 / 15.0, 6020 / 15.0}, kValueLine);
  d.text({456, 247, 68, 22}, "选择螺纹:", {.pixels = 13, .bold = true, .colour = kCaptionBlue});
  for (double x : kColumns) d.line({x, kHeaderTop}, {x, rows.back()});
  d.line({kColumns.front(), kHeaderTop}, {kColumns.back(), kHeaderTop});
  for (double y : rows) d.line({kColumns.front(), y}, {kColumns.back(), y});
  const std::array<std::string_view, 4> heads = {"符号", "尺寸", "符号", "尺寸"};
  for (std::size_t c = 0; c < heads.size(); ++c) {
    d.text({kColumns[c], kHeaderTop, kColumns[c + 1] - kColumns[c], rows[0] - kHeaderTop}, heads[c],
           {.pixels = 12, .bold = true, .h = HAlign::Centre});
  }
  for (std::size_t r = 0; r < kLeftSymbols.size(); ++r) {
    const double top = rows[r];
    const double height = rows[r + 1] - top;
    d.text({kColumns[0], top, kColumns[1] - kColumns[0], height}, kLeftSymbols[r], kSymbol);
    d.text({kColumns[2], top, kColumns[3] - kColumns[2], height}, kRightSymbols[r], kSymbol);
    d.anchorCentred(kLeftLabels[r], {kColumns[1], top, kColumns[2] - kColumns[1], height}, kValueLine);
    d.anchorCentred(kRightLabels[r], {kColumns[3], top, kColumns[4] - kColumns[3], height}, kValueLine);
  }
  d.text({456, 424, 180, 16}, "沉孔执行标准：GB152.1~4", {.pixels = 12});
}

}  // namespace

Drawing counterboreDrawing() {
  Drawing d(kPictureWidth, kPictureHeight);
  // Thin rules between the cases.
  const Stroke rule{.colour = kRuleGrey, .width = 0.6};
  d.line({212, 4}, {212, 228}, rule);
  d.line({424, 4}, {424, 228}, rule);
  d.line({4, 236}, {632, 236}, rule);
  d.line({220, 244}, {220, 452}, rule);
  d.line({450, 244}, {450, 452}, rule);
  hexagonBolt(d);
  socketScrew(d);
  nutOnWasher(d);
  cheeseHeadScrew(d);
  countersunkScrew(d);
  symbolTable(d);
  return d;
}

}  // namespace lh::thread_catalogue
