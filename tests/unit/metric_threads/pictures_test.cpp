// The metric thread window's drawings: the density charts hold exactly their rows, headings
// and unit line; the thread drawing has its letter table under the clearance labels.
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>

#include "metric_threads/density_data.h"
#include "metric_threads/density_picture.h"
#include "metric_threads/thread_picture.h"

namespace lh::metric_threads {
namespace {

std::map<std::string, int> textsOf(const Drawing& d) {
  std::map<std::string, int> texts;
  for (const auto& item : d.items()) {
    if (item.shape == Drawing::Shape::Text) ++texts[item.text];
  }
  return texts;
}

void expectChart(const Drawing& d, std::initializer_list<std::span<const DensityEntry>> pairs) {
  auto texts = textsOf(d);
  int cells = 0;
  std::map<std::string, int> expected;
  for (auto pair : pairs) {
    for (const auto& e : pair) {
      for (auto t : {e.material, e.density, e.material2, e.density2}) {
        if (t.empty()) continue;
        ++expected[std::string(t)];
        ++cells;
      }
    }
  }
  expected["材料名称"] = 3;
  expected["密度"] = 3;
  expected["单位: g/cm³ 或t/m³"] = 1;
  EXPECT_EQ(texts, expected);
  EXPECT_GT(cells, 130);
  for (const auto& item : d.items()) {
    if (item.shape != Drawing::Shape::Text) continue;
    EXPECT_TRUE(Box({0, 0, 636, 460}).contains(item.box)) << item.text;
  }
}

TEST(MetricThreadPictures, DensityChartsHoldTheirRowsHeadingsAndUnitLine) {
  expectChart(metalDensityChart(), {kMetalsFirst, kMetalsSecond, kMetalsThird});
  expectChart(nonMetalDensityChart(), {kNonMetalsFirst, kNonMetalsSecond, kNonMetalsThird});
}

TEST(MetricThreadPictures, ThreadDrawingHasItsLetterTableAndCaptions) {
  const Drawing d = threadDrawing();
  auto texts = textsOf(d);
  for (auto letter : kClearanceLetters) EXPECT_GE(texts[std::string(letter)], 1) << letter;
  EXPECT_EQ(texts["预紧力矩"], 1);
  EXPECT_EQ(texts["N·m"], 1);
  ASSERT_EQ(d.anchors().size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(d.anchors()[i].control, kClearanceLabelNames[i]);
    // The value cell lies right under its letter's cell, in the same column.
    const Box value = clearanceCell(static_cast<int>(i));
    EXPECT_EQ(value.top, kLetterRowEdge[i < 6 ? 1 : 3]);
    EXPECT_EQ(value.left, kLetterColumnEdge[i % 6 + 1]);
  }
  // Nothing is drawn in the value cells: the labels show the values there.
  for (const auto& item : d.items()) {
    if (item.shape != Drawing::Shape::Text) continue;
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(clearanceCell(i).intersects(item.box)) << item.text;
  }
}

}  // namespace
}  // namespace lh::metric_threads
