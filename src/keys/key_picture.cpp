#include "keys/key_picture.h"

#include <array>
#include <string_view>
#include <vector>

namespace lh::keys {
namespace {

const Colour kTitle = Colour::fromRgb(0, 0, 160);
const Colour kKeyFill = Colour::fromRgb(225, 225, 225);
const Colour kNote = Colour::fromRgb(90, 90, 90);
const Stroke kThin{kBlack, 0.8};

TextStyle label(double pixels = 11, HAlign h = HAlign::Centre) { return {.pixels = pixels, .h = h}; }
TextStyle title() { return {.pixels = 12, .bold = true, .colour = kTitle, .h = HAlign::Centre}; }

// A horizontal dimension with its extension lines down (or up) to the measured edges.
void widthDimension(Drawing& d, double x0, double x1, double y, double fromY) {
  d.line({x0, fromY}, {x0, y + (fromY > y ? -3 : 3)}, kThin);
  d.line({x1, fromY}, {x1, y + (fromY > y ? -3 : 3)}, kThin);
  d.dimension({x0, y}, {x1, y}, kThin, 5);
}

// A vertical dimension at x between two heights, with extension lines from the edges at fromX.
void heightDimension(Drawing& d, double y0, double y1, double x, double fromX0, double fromX1) {
  d.line({fromX0, y0}, {x + 3, y0}, kThin);
  d.line({fromX1, y1}, {x + 3, y1}, kThin);
  d.dimension({x, y0}, {x, y1}, kThin, 5);
}

// A key seen from above: both ends round (form A), both square (B), or the left end round (C).
void keyPlan(Drawing& d, double left, double top, double length, double width, char form) {
  const double r = width / 2;
  const bool roundLeft = form == 'A' || form == 'C';
  const bool roundRight = form == 'A';
  const double l = roundLeft ? left + r : left;
  const double rgt = roundRight ? left + length - r : left + length;
  d.polygon({{l, top}, {rgt, top}, {rgt, top + width}, {l, top + width}}, {kBlack, 0}, kKeyFill).noStroke = true;
  if (roundLeft) d.ellipse({left, top, width, width}, {kBlack, 0}, kKeyFill).noStroke = true;
  if (roundRight) d.ellipse({left + length - width, top, width, width}, {kBlack, 0}, kKeyFill).noStroke = true;
  d.line({l, top}, {rgt, top});
  d.line({l, top + width}, {rgt, top + width});
  if (roundLeft) {
    d.arc({left, top, width, width}, 90, 180);
  } else {
    d.line({left, top}, {left, top + width});
  }
  if (roundRight) {
    d.arc({left + length - width, top, width, width}, -90, 180);
  } else {
    d.line({left + length, top}, {left + length, top + width});
  }
}

// The keyway sections: the key in place, the hub with its keyway (width at the top, T1) and
// the shaft with its keyway (width at the bottom, T, R and the diameter).
void sections(Drawing& d) {
  // The key in place.
  d.ellipse({12, 57, 96, 96}, {}, kWhite).hatched = true;
  d.ellipse({26, 71, 68, 68}, {}, kWhite).hatched = true;
  d.rect({53, 66, 14, 10}, {}, kWhite);
  d.rect({53, 67.5, 14, 8.5}, {}, kKeyFill);
  d.text({8, 157, 104, 14}, "轴、毂与键的联结", label(11));

  // The hub and its keyway.
  d.ellipse({138, 38, 84, 84}, {}, kWhite).hatched = true;
  d.ellipse({152, 52, 56, 56}, {}, kWhite);
  d.rect({172, 45, 16, 8}, {}, kWhite).noStroke = true;
  d.polyline({{172, 53}, {172, 45}, {188, 45}, {188, 53}});
  widthDimension(d, 172, 188, 33, 44);
  d.text({112, 13, 58, 16}, "b 毂槽宽", label(11, HAlign::Right));
  heightDimension(d, 45, 108, 232, 189, 181);
  d.text({236, 69, 24, 14}, "T1", label(11, HAlign::Left));

  // The shaft and its keyway.
  d.ellipse({154, 132, 52, 52}, {}, kWhite).hatched = true;
  d.rect({172, 177, 16, 8.5}, {}, kWhite).noStroke = true;
  d.polyline({{172, 183.5}, {172, 177}, {188, 177}, {188, 183.5}});
  widthDimension(d, 172, 188, 192, 178);
  d.text({122, 197, 64, 16}, "b 轴槽宽", label(11, HAlign::Right));
  heightDimension(d, 132, 177, 215, 181, 189);
  d.text({219, 147, 16, 14}, "T", label(11, HAlign::Left));
  d.arrow({156, 176}, {171.5, 178}, kThin, 5);
  d.text({143, 170, 12, 12}, "R", label(11));
  d.dimension({154, 158}, {206, 158}, kThin, 5);
  d.text({126, 143, 26, 13}, "φd", label(11, HAlign::Right));
}

// The ordinary flat key seen from above with L, and in its keyway with h.
void flatKey(Drawing& d) {
  // The two titles stand high enough to leave the guide key's L1 clear under them.
  d.text({266, 2, 160, 16}, "普通平键 GB1096", title());
  keyPlan(d, 285, 40, 120, 28, 'A');
  widthDimension(d, 285, 405, 84, 70);
  d.text({337, 86, 16, 13}, "L", label(11));
  d.rect({275, 122, 135, 38}, {}, kWhite).hatched = true;
  d.rect({288, 122, 110, 9}, {}, kWhite);
  d.rect({288, 108, 110, 23}, {}, kKeyFill);
  heightDimension(d, 108, 131, 414, 399, 399);
  d.text({418, 112, 10, 14}, "h", label(11, HAlign::Left));
  d.text({275, 164, 135, 14}, "键与轴槽", label(10));
}

// The guide key with its two counterbored screw holes: L, L1, b (h9), h, h1, D, d1.
void guideKey(Drawing& d) {
  d.text({432, 2, 204, 16}, "导向平键 GB1097", title());
  keyPlan(d, 450, 40, 162, 30, 'A');
  for (double x : {490.0, 572.0}) {
    d.ellipse({x - 6, 49, 12, 12}, {}, kWhite);
    d.ellipse({x - 3.5, 51.5, 7, 7}, {});
  }
  widthDimension(d, 490, 572, 28, 48);
  d.text({520, 16, 22, 11}, "L1", label(10));
  widthDimension(d, 450, 612, 84, 71);
  d.text({524, 86, 14, 12}, "L", label(11));
  heightDimension(d, 40, 70, 622, 613, 613);
  d.text({625, 46, 11, 12}, "b", label(10, HAlign::Left));
  d.text({620, 72, 16, 12}, "h9", label(10, HAlign::Left));

  // Side view in section through the screw holes.
  d.rect({450, 120, 162, 26}, {}, kKeyFill);
  for (double x : {490.0, 572.0}) {
    d.rect({x - 6, 120, 12, 8}, {}, kWhite);
    d.rect({x - 3.5, 128, 7, 18}, {}, kWhite);
  }
  widthDimension(d, 484, 496, 111, 119);
  d.text({484, 96, 12, 11}, "D", label(10));
  widthDimension(d, 486.5, 493.5, 154, 147);
  d.text({482, 158, 18, 11}, "d1", label(10));
  heightDimension(d, 120, 128, 503, 497, 497);
  d.text({509, 120, 16, 11}, "h1", label(10, HAlign::Left));
  heightDimension(d, 120, 146, 442, 449, 449);
  d.text({432, 126, 8, 12}, "h", label(10, HAlign::Left));
}

// The caption of the shaft diameter box.
void diameterCaption(Drawing& d) {
  d.text({511, 198, 34, 18}, "轴径", label(12));
  d.text({597, 198, 30, 18}, "mm", label(12, HAlign::Left));
}

// The table of symbols: two column pairs, symbol and value, with the value labels in their
// cells, then the note under it and the captions of the key size and length boxes.
void symbolTable(Drawing& d) {
  // Each value column is centred on its labels (left edges 7200 and 8600 twips, 495 wide), and
  // each value row on their text line (宋体 9 pt, 12 pixels), the labels' tops being 3800, 4100,
  // 4380, 4680 and 4960 twips; the heading row stands above.
  constexpr std::array<double, 5> kColumns = {429.17, 470.5, 522.5, 563.83, 615.83};
  constexpr double kValueLine = 12;
  std::vector<double> rows = rowsAroundLines({3800 / 15.0, 4100 / 15.0, 4380 / 15.0, 4680 / 15.0, 4960 / 15.0}, kValueLine);
  rows.insert(rows.begin(), rows.front() - 20);
  constexpr std::array<std::string_view, 5> kLeft = {"b", "h", "h1", "Rmin", "Rmax"};
  constexpr std::array<std::string_view, 5> kRight = {"D", "d1", "T", "T1", "Mt扭矩"};
  constexpr std::array<std::string_view, 5> kLeftLabels = {"jb", "jh", "jh1", "jr1", "jr2"};
  constexpr std::array<std::string_view, 5> kRightLabels = {"jd", "jd1", "jt", "jt1", "Jtp"};

  d.fillRect({kColumns[0], rows[0], kColumns[4] - kColumns[0], rows[1] - rows[0]}, Colour::fromRgb(235, 235, 245));
  for (double y : rows) d.line({kColumns[0], y}, {kColumns[4], y});
  for (double x : kColumns) d.line({x, rows[0]}, {x, rows.back()});
  const TextStyle head{.pixels = 11, .bold = true, .h = HAlign::Centre};
  d.text({kColumns[0], rows[0], kColumns[1] - kColumns[0], 20}, "代号", head);
  d.text({kColumns[1], rows[0], kColumns[2] - kColumns[1], 20}, "数值", head);
  d.text({kColumns[2], rows[0], kColumns[3] - kColumns[2], 20}, "代号", head);
  d.text({kColumns[3], rows[0], kColumns[4] - kColumns[3], 20}, "数值", head);
  for (std::size_t r = 0; r < 5; ++r) {
    const double top = rows[r + 1];
    const double height = rows[r + 2] - top;
    d.text({kColumns[0], top, kColumns[1] - kColumns[0], height}, kLeft[r], label(11));
    d.text({kColumns[2], top, kColumns[3] - kColumns[2], height}, kRight[r], label(11));
    d.anchorCentred(kLeftLabels[r], {kColumns[1], top, kColumns[2] - kColumns[1], height}, kValueLine);
    // The torque label is wider than its cell (960 twips): it reaches past the drawing's right
    // edge into the white margin of the picture box, and is centred on that wider stretch.
    const double right = kRightLabels[r] == "Jtp" ? kColumns[3] + 2 * (8600 / 15.0 + 960 / 30.0 - kColumns[3]) : kColumns[4];
    d.anchorCentred(kRightLabels[r], {kColumns[3], top, right - kColumns[3], height}, kValueLine);
  }
  d.text({436, 351, 200, 18}, "注:选定键长后得Mt;一对键可传1.5Mt", {.pixels = 10, .colour = kNote});
  d.text({426, 397, 22, 18}, "键:", label(12, HAlign::Right));
  d.text({527, 397, 40, 18}, "键长:", label(12, HAlign::Right));
}

// Key forms A, B and C, and the permissible shear and bearing stresses by load.
void formsAndStresses(Drawing& d) {
  d.text({4, 226, 150, 14}, "平键、楔键的型式", {.pixels = 11, .bold = true, .colour = kTitle});
  const std::array<std::pair<double, char>, 3> forms = {{{12, 'A'}, {96, 'B'}, {180, 'C'}}};
  for (const auto& [left, form] : forms) {
    keyPlan(d, left, 244, 70, 20, form);
    d.text({left, 266, 70, 13}, std::string(1, form) + "型", label(11));
  }

  constexpr std::array<double, 5> kColumns = {4, 82, 142, 202, 258};
  struct Table {
    double top;
    std::string_view caption;
    std::string_view symbol;
    std::array<std::string_view, 3> values;
  };
  const Table tables[] = {{286, "许用剪切应力(MPa)", "τp", {"120", "90", "60"}},
                          {356, "许用挤压应力(MPa)", "σpp", {"125～150", "100～120", "60～90"}}};
  for (const auto& t : tables) {
    d.text({kColumns[0], t.top, 200, 14}, t.caption, {.pixels = 11, .h = HAlign::Left});
    const double top = t.top + 16;
    constexpr double kRow = 21;
    for (int r = 0; r <= 2; ++r) d.line({kColumns[0], top + r * kRow}, {kColumns[4], top + r * kRow});
    for (double x : kColumns) d.line({x, top}, {x, top + 2 * kRow});
    const std::array<std::string_view, 4> heads = {"载荷性质", "静载荷", "轻冲击", "冲击"};
    for (std::size_t c = 0; c < 4; ++c) {
      const Box headCell{kColumns[c], top, kColumns[c + 1] - kColumns[c], kRow};
      d.text(headCell, heads[c], {.pixels = 11, .bold = c == 0, .h = HAlign::Centre});
      const Box cell{kColumns[c], top + kRow, kColumns[c + 1] - kColumns[c], kRow};
      d.text(cell, c == 0 ? t.symbol : t.values[c - 1], {.pixels = 11, .bold = c == 0, .h = HAlign::Centre});
    }
  }
  d.text({4, 426, 254, 28}, "静联结取σpp,动联结取许用压强p\n(轴、毂、键中较弱材料)", {.pixels = 10, .colour = kNote});
}

// The taper key and the hook-head taper key, both with the taper 1:100.
void taperKeys(Drawing& d) {
  // The title stands high enough to leave the taper 1:100 under its end a few pixels clear.
  d.text({266, 224, 160, 15}, "普通楔键 GB1564", title());
  d.polygon({{282, 250}, {410, 254}, {410, 266}, {282, 266}}, {}, kKeyFill);
  d.text({360, 238, 48, 12}, "1:100", label(10, HAlign::Right));
  widthDimension(d, 282, 410, 278, 267);
  d.text({340, 280, 12, 12}, "L", label(10));

  d.text({266, 300, 160, 15}, "钩头楔键 GB1565", title());
  d.polygon({{282, 318}, {300, 318}, {300, 332}, {410, 336}, {410, 348}, {282, 348}}, {}, kKeyFill);
  d.text({360, 322, 48, 12}, "1:100", label(10, HAlign::Right));
  widthDimension(d, 300, 410, 360, 349);
  d.text({350, 362, 12, 12}, "L", label(10));

  d.text({270, 383, 152, 32}, "注:楔键的T、T1为\n大端处的尺寸", {.pixels = 11, .colour = kNote});
}

}  // namespace

Drawing keyDrawing() {
  Drawing d(kKeyDrawingWidth, kKeyDrawingHeight);
  sections(d);
  flatKey(d);
  guideKey(d);
  diameterCaption(d);
  symbolTable(d);
  formsAndStresses(d);
  taperKeys(d);
  // The tolerance zones stand beside the keyway widths.
  d.anchorInside("L毂公差", {170, 8, 56, 24});
  d.anchorInside("L轴公差", {186, 195, 56, 22});
  return d;
}

}  // namespace lh::keys
