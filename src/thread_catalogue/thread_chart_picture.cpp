#include "thread_catalogue/thread_chart_picture.h"

#include <optional>
#include <string_view>
#include <vector>

namespace lh::thread_catalogue {
namespace {

const Colour kFrameRed = Colour::fromRgb(230, 0, 0);
const Colour kFrameMagenta = Colour::fromRgb(220, 0, 220);
const Colour kNoteInk = Colour::fromRgb(0, 0, 150);

// Right edge of everything the chart draws: the window's controls stand right of it.
constexpr double kRightEdge = 492;

enum class Frame { None, Red, Magenta };

// One thread type of the chart: its text, the box it is written in (for a framed type the
// hotspot's rectangle in pixels), its frame and the designation beside it.
struct ChartItem {
  std::string_view text;
  Box box;
  Frame frame;
  std::string_view designation;
  std::string_view hotspot;  // the hotspot over the frame; empty for unframed types
  std::string_view suffix = {};  // written after the frame ("(3°/30°)")
  // A designation too long for its row: this head on the row, the designation's two lines
  // stacked after it about the row's middle.
  std::string_view head = {};
};

// The two metric types share one hotspot over both frames; each frame is its half.
const ChartItem kItems[] = {
    {"粗牙普通螺纹", {224, 20, 103, 20}, Frame::Red, "M直径", "普通螺纹"},
    {"细牙普通螺纹", {224, 40, 103, 20}, Frame::Red, "M直径×螺距", "普通螺纹"},
    {"圆柱管螺纹55°", {224, 66, 105, 17}, Frame::Red, "非密封用:G/PF", "圆柱管螺纹55"},
    {"圆锥管螺纹55°", {224, 89, 105, 17}, Frame::Red, "Rp(内柱)Rc(内锥)\nR(外锥)", "锥管55", {}, "螺纹密封:"},
    {"英制圆锥管螺纹55°", {224, 112, 140, 19}, Frame::Red, "符号: ZG/PT", "英制锥55"},
    {"圆锥管螺纹60°", {224, 135, 105, 17}, Frame::None, "符号: Z", ""},
    {"美制圆锥管螺纹60°", {224, 157, 137, 20}, Frame::Red, "符号: NPT", "锥管60"},
    {"美制圆柱内螺纹60°", {224, 180, 137, 17}, Frame::None, "符号: NPSC", ""},
    {"米制锥螺纹60°", {224, 200, 105, 20}, Frame::Magenta, "符号: ZM", "米制锥螺纹"},
    {"美制粗牙螺纹60°", {224, 226, 121, 17}, Frame::Red, "符号: UNC", "UNC粗牙螺纹"},
    {"美制细牙螺纹60°", {224, 248, 121, 17}, Frame::Red, "符号: UNF", "UNF细牙螺纹"},
    {"英制粗牙螺纹55°", {224, 270, 121, 17}, Frame::None, "符号: BSW", ""},
    {"英制细牙螺纹55°", {224, 292, 121, 17}, Frame::None, "符号: BSF", ""},
    {"公制梯形螺纹", {120, 319, 105, 19}, Frame::Red, "符号: Tr", "梯形螺纹"},
    {"美制梯形螺纹", {120, 341, 105, 17}, Frame::None, "符号: ACME", ""},
    {"英制梯形螺纹", {120, 362, 105, 17}, Frame::None, "", ""},
    {"锯齿形螺纹", {121, 384, 89, 19}, Frame::Red, "符号: B", "锯齿形螺纹", "(3°/30°)"},
    {"液压用锯齿形螺纹(45°)", {121, 406, 136, 17}, Frame::None, "符号: YS", ""},
    {"方形螺纹", {88, 428, 79, 20}, Frame::Magenta, "其公称直径和螺距均参照公制梯形螺纹", "方螺纹"},
};

double middle(const Box& b) { return b.top + b.height / 2; }
double middleOf(int item) { return middle(kItems[item].box); }

// A group label with the short connector lines of the tree.
void label(Drawing& d, const Box& box, std::string_view text, double pixels = 13, bool bold = true) {
  d.text(box, text, {.pixels = pixels, .bold = bold, .h = HAlign::Left, .v = VAlign::Middle});
}

// A vertical trunk at x from the first to the last y, with a branch to each y from x to x + reach.
void trunk(Drawing& d, double x, const std::vector<double>& ys, double reach) {
  d.line({x, ys.front()}, {x, ys.back()});
  for (double y : ys) d.line({x, y}, {x + reach, y});
}

}  // namespace

Drawing threadChart() {
  Drawing d(kPictureWidth, kPictureHeight);

  // The thread types: frame, text, the dashes to the designation and the designation.
  for (const auto& item : kItems) {
    const Box& b = item.box;
    const TextStyle itemStyle{.pixels = 12, .h = HAlign::Centre, .v = VAlign::Middle};
    double right = b.right();
    if (item.frame != Frame::None) {
      // The frame lies one pixel inside the hotspot's rectangle; in a low one it takes the
      // rectangle's whole height, so that the text inside stays clear of it.
      const double inset = b.height < 19 ? 0 : 1;
      const Box frame{b.left + 1, b.top + inset, b.width - 2, b.height - 2 * inset};
      d.rect(frame, {.colour = item.frame == Frame::Red ? kFrameRed : kFrameMagenta, .width = 1.5});
      d.text({frame.left + 2, frame.top, frame.width - 4, frame.height}, item.text, itemStyle);
    } else {
      d.text({b.left + 2, b.top, b.width - 4, b.height}, item.text, itemStyle);
    }
    if (!item.suffix.empty()) {
      d.text({right + 2, b.top, 48, b.height}, item.suffix, {.pixels = 11, .v = VAlign::Middle});
      right += 50;
    }
    if (item.designation.empty()) continue;
    const double y = middle(b);
    const double start = right + 12;
    d.line({right + 3, y}, {start - 3, y}, {.dashed = true});
    const TextStyle note{.pixels = 11, .v = VAlign::Middle};
    if (item.head.empty()) {
      d.text({start, b.top, kRightEdge - start, b.height}, item.designation, note);
    } else {
      const double lines = start + textEms(item.head) * note.pixels;
      d.text({start, b.top, lines - start, b.height}, item.head, note);
      d.text({lines, y - 16, kRightEdge - lines, 32}, item.designation, note);
    }
  }

  // The root and the four groups.
  d.text({2, 220, 18, 40}, "螺\n纹", {.pixels = 14, .bold = true, .h = HAlign::Centre, .v = VAlign::Middle});
  const double angular = 160;
  const double trapezoidal = middleOf(14);
  const double buttress = (middleOf(16) + middleOf(17)) / 2;
  const double square = middleOf(18);
  d.line({20, 240}, {25, 240});
  trunk(d, 25, {angular, trapezoidal, buttress, square}, 5);
  label(d, {31, angular - 10, 56, 20}, "角形螺纹");
  label(d, {31, trapezoidal - 10, 56, 20}, "梯形螺纹");
  label(d, {31, buttress - 10, 56, 20}, "锯齿螺纹");
  label(d, {31, square - 10, 56, 20}, "矩形螺纹");

  // The notes on the profiles under 角形螺纹.
  const std::string_view notes[] = {"公制螺纹为\n60度等边牙型", "英制螺纹为\n55度等腰牙型", "美制螺纹为\n60度等腰牙型"};
  for (int i = 0; i < 3; ++i) {
    d.text({28, 176 + 34.0 * i, 68, 32}, notes[i], {.pixels = 11, .colour = kNoteInk, .v = VAlign::Top});
  }

  // 角形螺纹: three subgroups, each with a trunk to its types.
  const double metric = (middleOf(0) + middleOf(1)) / 2;
  const double pipe = (middleOf(2) + middleOf(8)) / 2;
  const double unified = (middleOf(9) + middleOf(12)) / 2;
  d.line({87, angular}, {98, angular});
  trunk(d, 98, {metric, pipe, unified}, 4);
  label(d, {103, metric - 9, 56, 18}, "普通螺纹", 12);
  label(d, {103, pipe - 9, 44, 18}, "管螺纹", 12);
  label(d, {103, unified - 17, 56, 18}, "统一螺纹", 12);
  d.text({103, unified + 1, 60, 16}, "(英制,美制)", {.pixels = 10, .v = VAlign::Middle});
  auto typesOf = [&](double fromX, double groupY, int first, int last) {
    d.line({fromX, groupY}, {212, groupY});
    std::vector<double> ys;
    for (int i = first; i <= last; ++i) ys.push_back(middleOf(i));
    d.line({212, ys.front()}, {212, ys.back()});
    for (double y : ys) d.line({212, y}, {224, y});
  };
  typesOf(152, metric, 0, 1);
  typesOf(140, pipe, 2, 8);
  typesOf(164, unified, 9, 12);

  // 梯形螺纹 and 锯齿螺纹: trunks to their types; 矩形螺纹 leads straight to its one type.
  d.line({87, trapezoidal}, {108, trapezoidal});
  trunk(d, 108, {middleOf(13), trapezoidal, middleOf(15)}, 12);
  d.line({87, buttress}, {108, buttress});
  d.line({108, middleOf(16)}, {108, middleOf(17)});
  d.line({108, middleOf(16)}, {121, middleOf(16)});
  d.line({108, middleOf(17)}, {121, middleOf(17)});
  d.line({87, square}, {88, square});

  // Each hotspot over its frame (both halves for the metric threads).
  for (const auto& item : kItems) {
    if (item.hotspot.empty() || item.hotspot == "普通螺纹") continue;
    d.anchorAround(item.hotspot, item.box, 1);
  }
  d.anchorAround("普通螺纹", {224, 20, 103, 40}, 1);
  return d;
}

}  // namespace lh::thread_catalogue
