// Picture texts of one kind are drawn at one size: a text that the painter had to shrink to fit
// its box would stand smaller than the cells, names, formulae or notes beside it, its capitals and
// figures lower than theirs. Texts are of a kind when one drawing gives them the same style
// (size, weight, face and colour): a table's cells, a column's names, a sheet's formulae, a list
// of notes. Checked at scale 1, 1.5 and 2; every text drawn shrunk at scale 1 and 2 is listed.
#include <QRectF>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pictures/paint.h"
#include "windows.h"

namespace lh {
namespace {

constexpr double kScales[] = {1, 1.5, 2};

using Kind = std::tuple<double, bool, TextFace, SystemColour, std::uint32_t>;

Kind kindOf(const TextStyle& s) { return {s.pixels, s.bold, s.face, s.colour.system, s.colour.rgb}; }

struct DrawnSize {
  const Drawing::Item* item;
  int pixels;  // as the painter draws it
};

std::vector<DrawnSize> drawnSizes(const Drawing& d, double scale) {
  std::vector<DrawnSize> out;
  for (const Drawing::Item& item : d.items()) {
    if (item.shape != Drawing::Shape::Text) continue;
    const QRectF box(item.box.left, item.box.top, item.box.width, item.box.height);
    out.push_back({&item, pictures::fitText(box, pictures::qs(item.text), item.style, scale).pixels});
  }
  return out;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

double distance(const Box& a, const Box& b) {
  return std::hypot(a.left + a.width / 2 - b.left - b.width / 2, a.top + a.height / 2 - b.top - b.height / 2);
}

// The texts of a drawing drawn smaller than another of their kind, one finding each.
std::vector<std::string> smallerThanTheirKind(const Drawing& d, double scale) {
  const std::vector<DrawnSize> sizes = drawnSizes(d, scale);
  std::vector<std::string> out;
  for (const DrawnSize& s : sizes) {
    const DrawnSize* larger = nullptr;
    for (const DrawnSize& other : sizes) {
      if (kindOf(other.item->style) != kindOf(s.item->style) || other.pixels <= s.pixels) continue;
      // Named: the nearest, one aligned alike first (a name beside names rather than a mark).
      auto rank = [&](const DrawnSize& t) {
        return std::pair(t.item->style.h != s.item->style.h, distance(t.item->box, s.item->box));
      };
      if (larger == nullptr || rank(other) < rank(*larger)) larger = &other;
    }
    if (larger == nullptr) continue;
    std::ostringstream what;
    what << quoted(s.item->text) << " at " << s.pixels << " px beside " << quoted(larger->item->text) << " at "
         << larger->pixels << " px";
    out.push_back(what.str());
  }
  return out;
}

TEST(PictureTextSizes, NoTextIsDrawnSmallerThanTheTextsOfItsKind) {
  std::set<Drawing (*)()> seen;
  int texts = 0;
  std::map<double, int> shrunk;
  for (const DrawnPicture& drawn : drawnPictures()) {
    if (!seen.insert(drawn.make).second) continue;
    const Drawing d = drawn.make();
    for (double scale : kScales) {
      // The list of what the painter shrinks, for a person to look at.
      if (scale != 1.5) {
        for (const DrawnSize& s : drawnSizes(d, scale)) {
          if (scale == 1) ++texts;
          if (s.pixels >= static_cast<int>(s.item->style.pixels)) continue;
          ++shrunk[scale];
          std::cout << "shrunk at " << scale << "x: " << drawn.name << " " << quoted(s.item->text) << " "
                    << s.item->style.pixels << " -> " << s.pixels << " px\n";
        }
      }
      for (const std::string& finding : smallerThanTheirKind(d, scale)) {
        ADD_FAILURE() << drawn.name << " at " << scale << "x: " << finding;
      }
    }
  }
  std::cout << "texts drawn shrunk: " << shrunk[1] << " at 1x, " << shrunk[2] << " at 2x, of " << texts << "\n";
  EXPECT_GT(texts, 1500);
}

// The rule on a small drawing: of two cells of a table, the one too narrow for its text is
// drawn smaller than the other and is found; a text of another style beside it, or a table
// whose cells all have room, is not.
TEST(PictureTextSizes, FindsATextShrunkBesideItsKind) {
  const TextStyle cell{.pixels = 12, .h = HAlign::Centre};
  struct Case {
    const char* what;
    double secondWidth;
    TextStyle secondStyle;
    std::size_t findings;
  };
  const Case cases[] = {
      {"both cells with room", 120, cell, 0},
      {"the second cell too narrow", 40, cell, 1},
      {"a narrow text of another size", 40, {.pixels = 11, .h = HAlign::Centre}, 0},
      {"a narrow text in bold", 40, {.pixels = 12, .bold = true, .h = HAlign::Centre}, 0},
  };
  for (const Case& c : cases) {
    Drawing d(300, 60);
    d.text({0, 0, 120, 18}, "2.75/2.84/2.8", cell);
    d.text({0, 20, c.secondWidth, 18}, "2.57/2.65/2.73", c.secondStyle);
    for (double scale : kScales) {
      EXPECT_EQ(smallerThanTheirKind(d, scale).size(), c.findings) << c.what << " at " << scale << "x";
    }
  }
}

}  // namespace
}  // namespace lh
