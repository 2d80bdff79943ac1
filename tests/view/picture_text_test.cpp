// Picture text at scale 1, as the painter fits it: every text of every drawing is drawn at a
// legible size, and a text that takes more room than its box keeps clear of the other texts;
// and where the painter sets a text's lines, at every scale.
#include <QRectF>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pictures/paint.h"
#include "windows.h"

namespace lh {
namespace {

struct FittedItem {
  const Drawing::Item* item;
  QRectF box;
  pictures::TextFit fit;
};

std::vector<FittedItem> fittedTexts(const Drawing& d) {
  std::vector<FittedItem> out;
  for (const Drawing::Item& item : d.items()) {
    if (item.shape != Drawing::Shape::Text) continue;
    const QRectF box(item.box.left, item.box.top, item.box.width, item.box.height);
    out.push_back({&item, box, pictures::fitText(box, pictures::qs(item.text), item.style)});
  }
  return out;
}

TEST(PictureText, NoTextIsDrawnBelowTheSmallestSize) {
  int texts = 0;
  for (const DrawnPicture& drawn : drawnPictures()) {
    const Drawing d = drawn.make();
    for (const FittedItem& t : fittedTexts(d)) {
      ++texts;
      EXPECT_GE(t.fit.pixels, pictures::kSmallestTextPixels)
          << drawn.name << ": \"" << t.item->text << "\" given " << t.item->style.pixels << " px";
    }
  }
  EXPECT_GT(texts, 500);
}

// The sizes made ahead, while the program waits for the user, are every size a drawing's text
// in the pictures' face is drawn at.
TEST(PictureText, EveryDrawnSizeIsOneMadeAhead) {
  const auto prepared = pictures::drawnTextSizes();
  for (const DrawnPicture& drawn : drawnPictures()) {
    const Drawing d = drawn.make();
    for (const FittedItem& t : fittedTexts(d)) {
      if (t.item->style.face != TextFace::Picture) continue;
      const bool made = std::any_of(prepared.begin(), prepared.end(), [&](const pictures::TextSize& size) {
        return size.pixels == t.fit.pixels && size.bold == t.item->style.bold;
      });
      EXPECT_TRUE(made) << drawn.name << ": \"" << t.item->text << "\" at " << t.fit.pixels << " px"
                        << (t.item->style.bold ? " bold" : "");
    }
  }
}

TEST(PictureText, ATextPastItsBoxTouchesNoOtherText) {
  for (const DrawnPicture& drawn : drawnPictures()) {
    const Drawing d = drawn.make();
    const std::vector<FittedItem> texts = fittedTexts(d);
    for (const FittedItem& t : texts) {
      // Room of its own: the lines run past the box's sides, or, for lines the box must hold,
      // past its top or bottom (one line is never shrunk for the height of its box).
      const QRectF& e = t.fit.extent;
      const bool pastSides = e.left() < t.box.left() - 0.5 || e.right() > t.box.right() + 0.5;
      const bool pastEnds = e.top() < t.box.top() - 1 || e.bottom() > t.box.bottom() + 1;
      const bool lines = t.item->text.find('\n') != std::string::npos;
      if (!pastSides && !(lines && pastEnds)) continue;
      for (const FittedItem& other : texts) {
        if (&other == &t) continue;
        EXPECT_FALSE(e.intersects(other.fit.extent))
            << drawn.name << ": \"" << t.item->text << "\" runs into \"" << other.item->text << "\"";
      }
    }
  }
}

// The size the painter settles on: the largest that fits, the smallest size where nothing fits,
// the style's own where it is smaller; and where the lines stand in the box.
TEST(PictureText, FittingChoosesTheLargestSizeThatFits) {
  const QString text = QStringLiteral("螺纹密封:Rp(内柱)");
  const TextStyle style{.pixels = 13, .h = HAlign::Centre, .v = VAlign::Middle};
  const pictures::TextFit roomy = pictures::fitText({0, 0, 400, 30}, text, style);
  EXPECT_EQ(roomy.pixels, 13);
  EXPECT_NEAR(roomy.extent.center().x(), 200, 0.5);
  EXPECT_NEAR(roomy.extent.center().y(), 15, 0.5);

  const double wide = roomy.extent.width();
  const pictures::TextFit tight = pictures::fitText({0, 0, wide - 1, 30}, text, style);
  EXPECT_EQ(tight.pixels, 12);
  EXPECT_LE(tight.extent.width(), wide - 1);

  const pictures::TextFit crammed = pictures::fitText({50, 0, 20, 30}, text, style);
  EXPECT_EQ(crammed.pixels, pictures::kSmallestTextPixels);
  EXPECT_NEAR(crammed.extent.center().x(), 60, 0.5);  // past both sides alike
  EXPECT_GT(crammed.extent.width(), 20);

  const pictures::TextFit small = pictures::fitText({0, 0, 5, 30}, text, {.pixels = 8});
  EXPECT_EQ(small.pixels, 8);

  // Two lines: the height counts too; top and bottom alignment.
  const QString twoLines = QStringLiteral("公制螺纹为\n60度等边牙型");
  const pictures::TextFit top = pictures::fitText({0, 10, 200, 100}, twoLines, {.pixels = 12, .v = VAlign::Top});
  EXPECT_EQ(top.pixels, 12);
  EXPECT_DOUBLE_EQ(top.extent.top(), 10);
  EXPECT_DOUBLE_EQ(top.extent.left(), 0);
  const pictures::TextFit low = pictures::fitText({0, 10, 200, 20}, twoLines, {.pixels = 12, .v = VAlign::Bottom});
  EXPECT_LT(low.pixels, 12);
  EXPECT_DOUBLE_EQ(low.extent.bottom(), 30);
}

// A style's line pitch: the baselines stand that far apart, the lines' extent closes up with
// them, and a text shrunk to fit sets its lines closer in proportion; without one, the lines
// keep the font's own spacing.
TEST(PictureText, AStylesLinePitchSpacesTheLines) {
  const std::string text = "槽销带导杆\nGB/T13829.1\nGB/T13829.2";
  auto item = [&](double width, double pitch) {
    Drawing d(200, 100);
    Drawing::Item made = d.text({0, 0, width, 100}, text, {.pixels = 12, .v = VAlign::Top});
    made.style.linePitch = pitch;
    return made;
  };
  auto baselines = [](const Drawing::Item& t, double ratio) {
    std::vector<double> out;
    for (const pictures::DrawnGlyphs& run : pictures::drawnText(t, ratio)) {
      if (std::find(out.begin(), out.end(), run.baseline) == out.end()) out.push_back(run.baseline);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  auto fit = [](const Drawing::Item& t) {
    return pictures::fitText({t.box.left, t.box.top, t.box.width, t.box.height}, pictures::qs(t.text), t.style);
  };
  const Drawing::Item own = item(200, 0);
  const Drawing::Item close = item(200, 15);
  const double line = fit(own).extent.height() / 3;
  EXPECT_GT(line, 17);
  EXPECT_EQ(fit(close).pixels, 12);
  EXPECT_DOUBLE_EQ(fit(close).extent.top(), 0);
  EXPECT_NEAR(fit(close).extent.height(), line + 30, 1e-9);
  for (double ratio : {1.0, 1.5, 2.0}) {
    const std::vector<double> spaced = baselines(close, ratio);
    const std::vector<double> spacedOwn = baselines(own, ratio);
    ASSERT_EQ(spaced.size(), 3u);
    ASSERT_EQ(spacedOwn.size(), 3u);
    EXPECT_EQ(spaced[0], spacedOwn[0]) << ratio;
    EXPECT_EQ(spaced[1] - spaced[0], 15) << ratio;
    EXPECT_EQ(spaced[2] - spaced[1], 15) << ratio;
    EXPECT_NEAR(spacedOwn[2] - spacedOwn[0], 2 * line, 1) << ratio;
  }
  // Too narrow at 12 px: drawn at the smallest size, its lines 15 px apart at 12 px scaled down.
  const Drawing::Item shrunk = item(40, 15);
  ASSERT_EQ(fit(shrunk).pixels, pictures::kSmallestTextPixels);
  const std::vector<double> spaced = baselines(shrunk, 1);
  ASSERT_EQ(spaced.size(), 3u);
  EXPECT_EQ(spaced[2] - spaced[0], 2 * 15.0 * pictures::kSmallestTextPixels / 12);
}

}  // namespace
}  // namespace lh
