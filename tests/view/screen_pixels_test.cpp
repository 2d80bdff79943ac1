// Positions between the model's twips and the screen's pixels, and the icon as the X server takes
// it in one request.
#include <QPoint>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <vector>

#include "qtview/platform.h"
#include "qtview/screen_pixels.h"

namespace lh::view {
namespace {

constexpr double kScales[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3};

// A pixel turned into twips comes back as the same pixel, at every scale, on a screen at the
// origin and on one to the right of it, left of its corner too (windows may stand partly off it).
TEST(ScreenPixels, APixelInTwipsIsThatPixelAgain) {
  for (const double scale : kScales) {
    for (const int origin : {0, 1920}) {
      for (int pixel = origin - 400; pixel <= origin + 2600; ++pixel) {
        ASSERT_EQ(pixelOfTwips(twipsOfPixel(pixel, scale, origin), scale, origin), pixel)
            << "scale " << scale << ", screen at " << origin;
      }
    }
  }
}

// A whole logical pixel stands where Qt puts it: its offset from the screen's corner times the
// scale, rounded as Qt rounds a point, from the corner. Where the corner is not 0 and the offset
// ends in a half, that is not the whole position rounded.
TEST(ScreenPixels, WholeLogicalPixelsStandWhereQtPutsThem) {
  for (const double scale : kScales) {
    for (const int origin : {0, 1920, -1280}) {
      for (int logical = origin - 300; logical <= origin + 1500; ++logical) {
        const int qts = (QPoint(logical - origin, 0) * scale).x() + origin;
        ASSERT_EQ(pixelOfLogical(logical, scale, origin), qts) << scale << ", screen at " << origin;
        if (origin == 0) {
          ASSERT_EQ(pixelOfTwips(logical * 15, scale, 0), qts) << scale;
        }
      }
    }
  }
  struct Case {
    double scale;
    int origin;
    int logical;
    int pixel;
  };
  const Case cases[] = {{1.25, 1920, 386, 2}, {1.25, 0, 386, 483}, {1.5, 1920, 1919, 1918}, {1.5, 1921, 1920, 1919}};
  for (const Case& c : cases) {
    EXPECT_EQ(pixelOfLogical(c.logical, c.scale, c.origin), c.pixel) << c.scale << ", screen at " << c.origin;
  }
}

// A window placed by a rule from the main window stands at the pixel nearest to the rule,
// wherever the main window stands: on the same top edge where the rule says the same top.
TEST(ScreenPixels, ARuleFromTheMainWindowGivesItsNearestPixel) {
  struct Case {
    double scale;
    int main;   // the main window's edge, in the screen's pixels
    int by;     // the rule, in twips
    int pixel;  // where the window placed by it stands
  };
  const Case cases[] = {
      {1.5, 150, 0, 150},     {1.5, 151, 0, 151},     {1.5, 152, 0, 152},     {1.5, 155, 0, 155},
      {2, 151, 0, 151},       {2, 153, 0, 153},       {1.75, 150, 0, 150},    {1.25, 154, 0, 154},
      {1.5, 300, -1400, 160}, {2, 300, -1400, 113},   {2, 301, -1400, 114},   {1, 300, -1400, 207},
      {1.5, 300, -2000, 100}, {2, 300, 1500, 500},    {2, 151, 2000, 418},    {1.5, 20, -1400, -120},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixelOfTwips(twipsOfPixel(c.main, c.scale, 0) + c.by, c.scale, 0), c.pixel)
        << "scale " << c.scale << ", main window at " << c.main << ", rule " << c.by;
  }
}

// Positions no screen has stay in range (and, under the sanitizers, overflow nothing).
TEST(ScreenPixels, AbsurdPositionsStayInRange) {
  for (const double scale : kScales) {
    EXPECT_EQ(pixelOfTwips(INT_MAX, scale, 0), static_cast<int>(std::lround(std::min(1e9, INT_MAX / 15.0 * scale))));
    EXPECT_EQ(pixelOfTwips(INT_MIN, scale, 0), static_cast<int>(std::lround(std::max(-1e9, INT_MIN / 15.0 * scale))));
    EXPECT_EQ(pixelOfLogical(INT_MAX, scale, 0), 1000000000);
    EXPECT_EQ(twipsOfPixel(INT_MAX, scale, 0), 2000000000);
    EXPECT_EQ(twipsOfPixel(INT_MIN, scale, 0), -2000000000);
    EXPECT_LE(std::abs(twipsOfPixel(INT_MIN, scale, INT_MAX)), 2000000000);
  }
}

// An icon goes whole into a request that holds it; into a smaller one go its first pictures,
// the smallest, as many as fit whole.
TEST(IconRequest, TakesTheSmallestPicturesThatFit) {
  std::vector<uint32_t> icon;
  for (const uint32_t side : {16u, 32u, 64u}) {
    icon.push_back(side);
    icon.push_back(side);
    icon.insert(icon.end(), static_cast<std::size_t>(side) * side, 0xff336699u);
  }
  const std::size_t sixteen = 2 + 16 * 16;
  const std::size_t upTo32 = sixteen + 2 + 32 * 32;
  struct Case {
    std::size_t most;
    std::size_t fits;
  };
  const Case cases[] = {
      {icon.size() + 100, icon.size()}, {icon.size(), icon.size()}, {icon.size() - 1, upTo32},
      {upTo32, upTo32},                 {upTo32 - 1, sixteen},      {sixteen - 1, 0},
      {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(iconValuesThatFit(icon, c.most), c.fits) << "at most " << c.most;
  // A picture that claims more pixels than follow it is not offered.
  std::vector<uint32_t> cut(icon.begin(), icon.begin() + static_cast<std::ptrdiff_t>(sixteen + 10));
  EXPECT_EQ(iconValuesThatFit(cut, 1u << 20), sixteen);
  EXPECT_EQ(iconValuesThatFit({}, 100), 0u);
}

}  // namespace
}  // namespace lh::view
