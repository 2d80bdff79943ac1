// Picture text measured from its ink, as the painter draws it at the pixel ratios of ordinary
// and high-density screens: sub- and superscript figures legible and in their places, Latin
// letters as large as the CJK face draws its own and with their tails, and every text's ink
// inside the room that fitting gives it.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pictures/paint.h"
#include "windows.h"

namespace lh {
namespace {

constexpr double kRatios[] = {1, 1.5, 2};

// The pixels of the device that ink covers by at least a quarter, drawn black on white, and the
// box around them, in the picture's device pixels.
struct Ink {
  QRect box;
  std::vector<QPoint> pixels;
  bool empty() const { return pixels.empty(); }
};

// Renders with `draw` the part `area` (logical pixels) of a picture at a pixel ratio, on the
// device's pixel grid as the picture is, and returns the ink.
template <class Draw>
Ink inkIn(const QRectF& area, double ratio, Draw draw) {
  const int left = static_cast<int>(std::floor(area.left() * ratio));
  const int top = static_cast<int>(std::floor(area.top() * ratio));
  const int width = static_cast<int>(std::ceil(area.right() * ratio)) - left;
  const int height = static_cast<int>(std::ceil(area.bottom() * ratio)) - top;
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.translate(-left / ratio, -top / ratio);
    draw(p);
  }
  Ink ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 192) ink.pixels.emplace_back(left + x, top + y);
    }
  }
  for (const QPoint& at : ink.pixels) ink.box |= QRect(at, QSize(1, 1));
  return ink;
}

// A text item alone, in black on white, painted by the one painter of drawings.
Ink inkOfItem(const Drawing::Item& item, const QRectF& area, double ratio) {
  Drawing alone(static_cast<int>(std::ceil(area.right())) + 1, static_cast<int>(std::ceil(area.bottom())) + 1);
  TextStyle black = item.style;
  black.colour = kBlack;
  alone.text(item.box, item.text, black);
  return inkIn(area, ratio, [&](QPainter& p) { pictures::paintDrawing(p, alone); });
}

// One glyph as the painter draws it.
struct Glyph {
  QGlyphRun run;  // the one glyph, at its place
  pictures::TextPlace place;
  double baseline;
  bool figure;
};

std::vector<Glyph> glyphsOf(const Drawing::Item& item, double ratio) {
  std::vector<Glyph> out;
  for (const pictures::DrawnGlyphs& drawn : pictures::drawnText(item, ratio)) {
    const QList<quint32> figures = drawn.run.rawFont().glyphIndexesForString(QStringLiteral("0123456789"));
    const QList<quint32> indexes = drawn.run.glyphIndexes();
    const QList<QPointF> positions = drawn.run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      QGlyphRun one = drawn.run;
      one.setGlyphIndexes({indexes[i]});
      one.setPositions({positions[i]});
      out.push_back({one, drawn.place, drawn.baseline, figures.contains(indexes[i])});
    }
  }
  std::sort(out.begin(), out.end(), [](const Glyph& a, const Glyph& b) {
    return std::pair(a.baseline, a.run.positions()[0].x()) < std::pair(b.baseline, b.run.positions()[0].x());
  });
  return out;
}

Ink inkOf(const QGlyphRun& run, double ratio) {
  return inkIn(run.boundingRect().adjusted(-3, -3, 3, 3), ratio, [&](QPainter& p) {
    p.setPen(Qt::black);
    p.drawGlyphRun(QPointF(0, 0), run);
  });
}
Ink inkOf(const Glyph& glyph, double ratio) { return inkOf(glyph.run, ratio); }

// The height of the ink of an x in the face and at the size of a glyph, at a pixel ratio: the
// x-height its letters are drawn with.
int xHeightOf(const Glyph& glyph, double ratio) {
  QGlyphRun x = glyph.run;
  const QList<quint32> index = x.rawFont().glyphIndexesForString(QStringLiteral("x"));
  if (index.size() != 1 || index[0] == 0) return 0;
  x.setGlyphIndexes(index);
  return inkOf(x, ratio).box.height();
}

// The clear pixels between two inks, across or along, whichever way they are further apart.
int clearance(const Ink& a, const Ink& b) {
  int nearest = INT_MAX;
  for (const QPoint& p : a.pixels) {
    for (const QPoint& q : b.pixels) nearest = std::min(nearest, std::max(std::abs(p.x() - q.x()), std::abs(p.y() - q.y())));
  }
  return nearest - 1;
}

// How many sub- and superscript characters a text holds.
long scriptCount(const std::string& text) {
  long count = 0;
  for (const std::string_view script : {"¹", "²", "³", "⁰", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹", "⁺", "⁻", "ⁿ", "₀", "₁", "₂",
                                        "₃", "₄", "₅", "₆", "₇", "₈", "₉", "₊", "₋"}) {
    for (auto at = text.find(script); at != std::string::npos; at = text.find(script, at + 1)) ++count;
  }
  return count;
}

// The glyphs the measurements below are taken of are what the painter draws: every text of
// every drawing painted from them is the text as paintDrawing paints it, pixel for pixel.
TEST(PictureGlyphs, DrawnTextIsWhatIsPainted) {
  for (const DrawnPicture& drawn : drawnPictures()) {
    const Drawing d = drawn.make();
    for (const Drawing::Item& item : d.items()) {
      if (item.shape != Drawing::Shape::Text) continue;
      const QRectF box(item.box.left, item.box.top, item.box.width, item.box.height);
      for (const double ratio : kRatios) {
        const QRectF area = pictures::fitText(box, pictures::qs(item.text), item.style, ratio).extent.adjusted(-6, -6, 6, 6);
        const Ink painted = inkOfItem(item, area, ratio);
        const Ink glyphs = inkIn(area, ratio, [&](QPainter& p) {
          p.setPen(Qt::black);
          for (const pictures::DrawnGlyphs& run : pictures::drawnText(item, ratio)) p.drawGlyphRun(QPointF(0, 0), run.run);
        });
        EXPECT_EQ(painted.pixels, glyphs.pixels) << drawn.name << ": \"" << item.text << "\" at " << ratio;
      }
    }
  }
}

// Every sub- and superscript of every drawing, at every pixel ratio, from its ink in the device's
// pixels: a figure is a glyph of its own at least 5 px high and 3 px wide; a script is clear of
// its letter by a pixel and of the character after it by a logical pixel; a subscript's foot
// stands under its line's baseline, by at least a logical pixel and at most 2, and a
// superscript's figures over the top of their letter. On the denser screens, where scripts are
// sized in the device's pixels, a figure is lower than its letter's x-height (and no lower than
// three quarters of it), and a script stands 1 to 3 px after its letter.
TEST(PictureGlyphs, ScriptsAreLegibleAndInPlace) {
  int figures = 0;
  for (const DrawnPicture& drawn : drawnPictures()) {
    const Drawing d = drawn.make();
    for (const Drawing::Item& item : d.items()) {
      if (item.shape != Drawing::Shape::Text || item.style.face != TextFace::Picture || scriptCount(item.text) == 0) continue;
      for (const double ratio : kRatios) {
        const bool dense = ratio > 1;
        const std::string where = std::string(drawn.name) + " \"" + item.text + "\" at " + std::to_string(ratio);
        const std::vector<Glyph> glyphs = glyphsOf(item, ratio);
        long scripts = 0;
        const Glyph* letter = nullptr;  // the last glyph on the line before the script
        Ink letterInk;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
          const Glyph& g = glyphs[i];
          if (g.place == pictures::TextPlace::Line) {
            letter = &g;
            letterInk = inkOf(g, ratio);
            continue;
          }
          ++scripts;
          const Ink ink = inkOf(g, ratio);
          ASSERT_FALSE(ink.empty()) << where;
          const bool lettered = letter != nullptr && letter->baseline == g.baseline && !letterInk.empty();
          if (g.figure) {
            ++figures;
            EXPECT_GE(ink.box.height(), 5) << where;
            EXPECT_GE(ink.box.width(), 3) << where;
            if (dense && lettered) {
              const int xHeight = xHeightOf(*letter, ratio);
              EXPECT_LT(ink.box.height(), xHeight) << where;
              EXPECT_GE(4 * ink.box.height(), 3 * xHeight) << where << ": " << ink.box.height() << " px, x-height " << xHeight;
            }
          }
          const int foot = ink.box.bottom() + 1 - static_cast<int>(std::lround(g.baseline * ratio));
          if (g.place == pictures::TextPlace::Subscript) {
            EXPECT_GE(foot, ratio) << where;
            EXPECT_LE(foot, 2 * ratio) << where;
          } else {
            EXPECT_LT(foot, 0) << where;
            if (g.figure && lettered) {
              EXPECT_LT(ink.box.top(), letterInk.box.top()) << where;
            }
          }
          if (dense && lettered && &glyphs[i - 1] == letter) {
            const int after = ink.box.left() - letterInk.box.right() - 1;
            EXPECT_GE(after, 1) << where;
            EXPECT_LE(after, 3) << where;
          }
          for (const std::size_t beside : {i - 1, i + 1}) {
            if (beside >= glyphs.size() || glyphs[beside].place == g.place || glyphs[beside].baseline != g.baseline) continue;
            const Ink other = inkOf(glyphs[beside], ratio);
            if (!other.empty()) {
              EXPECT_GE(clearance(other, ink), beside < i ? 1 : std::floor(ratio)) << where;
            }
          }
        }
        EXPECT_EQ(scripts, scriptCount(item.text)) << where;
      }
    }
  }
  EXPECT_GT(figures, 200);
}

// A text of one line in the pictures' face, alone in a drawing.
Drawing oneText(std::string_view text, int pixels, bool bold) {
  Drawing d(200, 60);
  d.text({10, 0, 180, 60}, text, {.pixels = static_cast<double>(pixels), .bold = bold});
  return d;
}

// At every size and weight the drawings use, the x-height, the capitals and the figures of the
// Latin letters stand at least as high as the CJK face draws its own at that size (at 1.5x and
// 2x, where each face's hinting rounds its heights its own way, a device pixel lower at most),
// and each of g, j, p, q and y keeps a tail of at least 2 px at scale 1.
TEST(PictureGlyphs, LatinIsAsLargeAsTheCjkFaceDrawsItAndKeepsItsTails) {
  for (const pictures::TextSize size : pictures::drawnTextSizes()) {
    QFont cjk(QStringLiteral("Noto Serif CJK SC"));
    cjk.setPixelSize(size.pixels);
    cjk.setBold(size.bold);
    cjk.setHintingPreference(QFont::PreferFullHinting);
    cjk.setStyleStrategy(QFont::PreferAntialias);
    for (const double ratio : kRatios) {
      const std::string where = std::to_string(size.pixels) + (size.bold ? " px bold at " : " px at ") + std::to_string(ratio);
      for (const char* sample : {"x", "H", "0"}) {
        const Drawing d = oneText(sample, size.pixels, size.bold);
        const Ink ours = inkIn({0, 0, 200, 60}, ratio, [&](QPainter& p) { pictures::paintDrawing(p, d); });
        const Ink theirs = inkIn({0, 0, 200, 60}, ratio, [&](QPainter& p) {
          p.setFont(cjk);
          p.setPen(Qt::black);
          p.drawText(QPointF(10, 40), QString::fromUtf8(sample));
        });
        EXPECT_GE(ours.box.height(), theirs.box.height() - (ratio == 1 ? 0 : 1)) << where << " \"" << sample << "\"";
      }
      for (const char* tailed : {"g", "j", "p", "q", "y"}) {
        const Drawing d = oneText(tailed, size.pixels, size.bold);
        const std::vector<Glyph> glyphs = glyphsOf(d.items().front(), ratio);
        ASSERT_EQ(glyphs.size(), 1u) << where;
        const Ink ink = inkOf(glyphs.front(), ratio);
        EXPECT_GE(ink.box.bottom() + 1 - std::lround(glyphs.front().baseline * ratio), 2 * ratio) << where << " " << tailed;
      }
    }
  }
}

// "alpha" beside 阿尔法 on the Greek alphabet chart, at scale 1: at least 34 x 14 px of ink, as
// near as the CJK face's own letters (37 x 15) as the narrower Latin face comes.
TEST(PictureGlyphs, GreekChartNamesAreFullSize) {
  for (const DrawnPicture& drawn : drawnPictures()) {
    if (drawn.name != "charts.greek") continue;
    const Drawing d = drawn.make();
    const auto alpha = std::find_if(d.items().begin(), d.items().end(), [](const Drawing::Item& item) {
      return item.shape == Drawing::Shape::Text && item.text == "alpha";
    });
    ASSERT_NE(alpha, d.items().end());
    const QRectF box(alpha->box.left, alpha->box.top, alpha->box.width, alpha->box.height);
    const Ink ink = inkOfItem(*alpha, box.adjusted(-4, -4, 4, 4), 1);
    EXPECT_GE(ink.box.width(), 34);
    EXPECT_GE(ink.box.height(), 14);
    return;
  }
  FAIL() << "no Greek alphabet chart";
}

// Every text of every drawing inks only the room the fitting reports for it (give or take a
// pixel), and that inside its picture: what the tests of the fitted extents check holds for the
// ink, and no text is cut at the picture's edge.
TEST(PictureGlyphs, EveryTextInksOnlyItsExtent) {
  for (const DrawnPicture& drawn : drawnPictures()) {
    const Drawing d = drawn.make();
    for (const Drawing::Item& item : d.items()) {
      if (item.shape != Drawing::Shape::Text) continue;
      const QRectF box(item.box.left, item.box.top, item.box.width, item.box.height);
      for (const double ratio : {1.0, 2.0}) {
        const QRectF extent = pictures::fitText(box, pictures::qs(item.text), item.style, ratio).extent;
        const Ink ink = inkOfItem(item, extent.adjusted(-6, -6, 6, 6), ratio);
        if (ink.empty()) continue;
        const QRectF room = extent.adjusted(-1, -1, 1, 1) & QRectF(0, 0, drawn.width, drawn.height);
        const QRect deviceRoom(QPoint(static_cast<int>(std::floor(room.left() * ratio)), static_cast<int>(std::floor(room.top() * ratio))),
                               QPoint(static_cast<int>(std::ceil(room.right() * ratio)) - 1,
                                      static_cast<int>(std::ceil(room.bottom() * ratio)) - 1));
        EXPECT_TRUE(deviceRoom.contains(ink.box)) << drawn.name << ": \"" << item.text << "\" at " << ratio << " inks "
                                                  << ink.box.x() << "," << ink.box.y() << " " << ink.box.width() << "x"
                                                  << ink.box.height() << " outside " << deviceRoom.x() << "," << deviceRoom.y()
                                                  << " " << deviceRoom.width() << "x" << deviceRoom.height();
      }
    }
  }
}

}  // namespace
}  // namespace lh
