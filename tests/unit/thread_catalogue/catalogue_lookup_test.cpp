// The size texts of the catalogue's Combo1: which share (click or continuation) answers which
// key, the composed lines with their left-out items, and texts that match nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "thread_catalogue/catalogue_lookup.h"

namespace {

using namespace lh::thread_catalogue;

std::string lines(const std::vector<std::string_view>& l) { return lh::joinLines(l); }

TEST(CatalogueLookup, ComposedTexts) {
  struct Case {
    std::string_view key;
    bool byClick;  // answered by the click (G, R, PT); else by the continuation
    std::string text;
  };
  const Case cases[] = {
      {" G  1/8", true,
       lines({"", "大径尺寸:", "9.728mm", "", "中径尺寸:", "9.147±0.107", "", "内螺纹取上差；外螺纹取下差。", "",
              "小径尺寸:", "8.566mm", "", "28牙/英寸"})},
      {" R  1/8", true,
       lines({"", "大径(基准直径)", "9.728mm", "", "基准距离:", "4±0.9mm", "", "中径尺寸:", "9.147mm", "", "小径尺寸:",
              "8.566mm", "", "螺纹长度:", "11.5mm", "", "28牙/英寸"})},
      {" R1 3/4", true,
       lines({"", "大径(基准直径)", "53.746mm", "", "中径尺寸:", "52.267mm", "", "小径尺寸:", "50.788mm", "",
              "螺纹长度:", "33.0mm", "", "11牙/英寸"})},
      {" R  1/16", true,
       lines({"", "大径(基准直径)", "7.723mm", "", "基准距离:", "4±0.9mm", "", "中径尺寸:", "7.142mm", "", "小径尺寸:",
              "6.561mm", "", "28牙/英寸"})},
      {" PT  1/8", true,
       lines({"", "大径尺寸:", "9.728mm", "", "小径尺寸:", "8.566mm", "", "预孔直径:", "8.5mm", "", "28牙/英寸"})},
      {" PT4", true, lines({"", "大径尺寸:", "113.030mm", "", "小径尺寸:", "110.072mm", "", "11牙/英寸"})},
      {" 1 1/4-11.5NPT", false,
       lines({"", "大径(基准直径)", "41.985mm", "", "基准距离:", "10.668mm", "", "中径尺寸:", "40.218mm", "", "小径尺寸:",
              "38.451mm", "", "螺纹长度:", "34.5mm"})},
      {"  1/4 -28UNF", false, lines({"", "公称直径:", "6.350mm", "", "预孔直径:", "5.5mm"})},
      {"  1/4 -20UNC", false, lines({"", "公称直径:", "6.350mm", "", "预孔直径:", "5.0mm"})},
      {"1 1/8 -7 UNC", false, lines({"", "公称直径:", "28.575mm", "", "预孔直径:", "25.0mm"})},
  };
  for (const auto& c : cases) {
    const auto click = pipeThreadText(c.key);
    const auto tick = continuationText(c.key);
    EXPECT_EQ(click.has_value(), c.byClick) << c.key;
    EXPECT_EQ(tick.has_value(), !c.byClick) << c.key;
    EXPECT_EQ(c.byClick ? click.value_or("") : tick.value_or(""), c.text) << c.key;
  }
}

// Every list entry of a family with sizes is answered by exactly one of the two shares.
TEST(CatalogueLookup, EveryEntryHasOneAnswer) {
  for (const auto& f : kFamilies) {
    for (auto entry : f.entries) {
      const int answers = (pipeThreadText(entry) ? 1 : 0) + (continuationText(entry) ? 1 : 0);
      EXPECT_EQ(answers, entry == "规格暂略" ? 0 : 1) << f.hotspot << " '" << entry << "'";
    }
  }
}

TEST(CatalogueLookup, NearMissesMatchNothing) {
  const std::string_view texts[] = {
      " G 1/8", "G1", " g1", " G1 ", "1 1/4-11.5NPT", "  1/4 -20unc", "1    -8 UNC", "规格暂略", "圆柱管螺纹",
      "请选螺纹类型", "", " ", "-", "1E309", "&HFFFFFFFFF", "１", " Tr40X7",
  };
  for (auto t : texts) {
    EXPECT_FALSE(pipeThreadText(t)) << "'" << t << "'";
    EXPECT_FALSE(continuationText(t)) << "'" << t << "'";
  }
  EXPECT_FALSE(pipeThreadText(std::string(5000, '9')));
  EXPECT_EQ(familyByHotspot("梯形螺纹"), nullptr);
}

TEST(CatalogueLookup, SharedDiametersAcrossFamilies) {
  for (auto key : {" G  1/2", " R  1/2", " PT  1/2"}) {
    const std::string text = pipeThreadText(key).value();
    EXPECT_NE(text.find("20.955mm"), std::string::npos) << key;
    EXPECT_NE(text.find("18.631mm"), std::string::npos) << key;
    EXPECT_EQ(text.find("±0.142") != std::string::npos, std::string_view(key) == " G  1/2") << key;
  }
}

TEST(CatalogueLookup, NotesAreWholeLineLists) {
  EXPECT_EQ(kGeneralNote.substr(0, 15), "   普通螺纹");
  EXPECT_FALSE(kGeneralNote.ends_with("\r\n"));
  std::size_t breaks = 0;
  for (std::size_t at = kGeneralNote.find("\r\n"); at != std::string_view::npos; at = kGeneralNote.find("\r\n", at + 2)) {
    ++breaks;
  }
  EXPECT_EQ(breaks, 19u);  // twenty lines
  EXPECT_NE(kGeneralNote.find("\r\n\r\n--精度  说明--\r\n  例：M20-5g6g\r\n"), std::string_view::npos);
  EXPECT_TRUE(kGeneralNote.ends_with("\r\n短牙螺纹(多用于光学仪器)-MD\r\n加强螺纹(用于航空航天)---MJ"));
  const Family* r = familyByHotspot("锥管55");
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r->description.find("1:16。螺纹旋紧后，螺纹副具有密封能力。\r\n\r\n配合方式如下:\r\n\r\n1.内柱/外锥"),
            std::string_view::npos);
  EXPECT_FALSE(r->description.ends_with("\r\n"));
}

}  // namespace
