// The metric thread window. In its thread mode the user picks a size, a pitch, the thread side
// and a tolerance class beside the thread drawing and reads the wrench clearances, diameters,
// tap drill, effective length, pitch-diameter deviations, tightening torque and proof loads;
// in its density mode it shows the density chart of metals or of non-metals. Both modes are set
// up by the openers (openers.cpp); the computations are in thread_query.h.
#pragma once

#include <array>
#include <string_view>

#include "forms/form.h"
#include "forms/program.h"

namespace lh {

class Form2 : public Form {
 public:
  static constexpr const char* kName = "Form2";
  explicit Form2(Program& program);

  // Client area 9855 x 7665 twips. The tolerance tables are constant data, so there is nothing
  // for a load handler to fill.

  Control 返回{*this, "返回", Kind::Button, nullptr,
               {.left = 7560, .top = 7200, .width = 1815, .height = 375, .text = "返 回 主 窗 口", .tabIndex = 15,
                .isCancel = true}};
  // The picture box of both modes; its frame leaves an inner area of 637 x 461 pixels for the
  // 636 x 460 pictures. The thread controls lie inside it.
  Control Pi1{*this, "Pi1", Kind::PictureBox, nullptr,
              {.left = 120, .top = 120, .width = 9615, .height = 6975, .tabIndex = 16, .border = true,
               .backColour = kWhite}};

  // The thread group: shown in the thread mode, hidden in the density mode.
  Control C1{*this, "C1", Kind::ComboBox, &Pi1,
             {.left = 7320, .top = 680, .width = 960, .height = 330, .text = "螺纹", .tabIndex = 3}};
  Control C2{*this, "C2", Kind::ComboBox, &Pi1,
             {.left = 8280, .top = 680, .width = 1140, .height = 330, .text = "螺距", .tabIndex = 4}};
  Control C3{*this, "C3", Kind::ComboBox, &Pi1,
             {.left = 8280, .top = 1320, .width = 1140, .height = 330, .text = "等级", .tabIndex = 5,
              .visible = false}};
  Control Option1{*this, "Option1", Kind::OptionButton, &Pi1,
                  {.left = 7300, .top = 1200, .width = 975, .height = 300, .text = "外螺纹", .tabIndex = 6,
                   .backColour = kWhite, .value = 1}};
  Control Option2{*this, "Option2", Kind::OptionButton, &Pi1,
                  {.left = 7300, .top = 1520, .width = 975, .height = 300, .text = "内螺纹", .tabIndex = 7,
                   .backColour = kWhite}};
  Control Label4{*this, "Label4", Kind::Label, &Pi1, caption(7320, 2210, 975, "小径尺寸:", 23)};
  Control Text1{*this, "Text1", Kind::TextBox, &Pi1, resultBox(8280, 2150, 330, 8)};
  Control Label5{*this, "Label5", Kind::Label, &Pi1, unit(9130, 2150, 24)};
  Control Label11{*this, "Label11", Kind::Label, &Pi1, caption(7320, 2610, 975, "预孔钻头:", 30)};
  Control Text2{*this, "Text2", Kind::TextBox, &Pi1, resultBox(8280, 2530, 330, 9, "预孔执行标准:JB/ZQ4719")};
  Control Label10{*this, "Label10", Kind::Label, &Pi1, unit(9130, 2550, 29)};
  Control Label6{*this, "Label6", Kind::Label, &Pi1, caption(7320, 3000, 1140, "有效长度:", 25)};
  Control Text3{*this, "Text3", Kind::TextBox, &Pi1, resultBox(8280, 2930, 330, 10, "查询范围:M4～M160")};
  Control Label8{*this, "Label8", Kind::Label, &Pi1, unit(9130, 2960, 27)};
  Control L1{*this, "L1", Kind::Label, &Pi1, caption(7320, 3540, 1140, "中径尺寸：", 17)};
  Control T1{*this, "T1", Kind::TextBox, &Pi1, resultBox(8280, 3500, 315, 11)};
  Control Label9{*this, "Label9", Kind::Label, &Pi1, unit(9130, 3540, 28)};
  Control L2{*this, "L2", Kind::Label, &Pi1, caption(7320, 3920, 1185, "中径上差：", 18)};
  Control T2{*this, "T2", Kind::TextBox, &Pi1, resultBox(8280, 3880, 315, 12)};
  Control Label1{*this, "Label1", Kind::Label, &Pi1, unit(9130, 3900, 20)};
  Control L3{*this, "L3", Kind::Label, &Pi1, caption(7320, 4320, 1140, "中径下差：", 19)};
  Control T3{*this, "T3", Kind::TextBox, &Pi1, resultBox(8280, 4260, 315, 13)};
  Control Label2{*this, "Label2", Kind::Label, &Pi1, unit(9130, 4280, 21)};
  // The torque box: the drawing names it and gives its unit. It has no length limit of its own:
  // code cuts a torque below 1000000 N·m to 7 characters and shows a larger one whole.
  Control yujin{*this, "yujin", Kind::TextBox, &Pi1,
                {.left = 8280, .top = 4820, .width = 855, .height = 315, .tabIndex = 44, .locked = true,
                 .toolTip = "条件:8.8级,干燥.半精表面.(极限力矩的80%) 润滑条件下,力矩需乘以3/4"}};
  Control Label7{*this, "Label7", Kind::Label, &Pi1,
                 {.left = 7340, .top = 5325, .width = 915, .height = 855, .text = "抗 4.8级 拉 8.8级 强10.9级 度12.9级",
                  .tabIndex = 26, .transparent = true}};
  Control Text4{*this, "Text4", Kind::TextBox, &Pi1,
                {.left = 8280, .top = 5280, .width = 855, .height = 960, .tabIndex = 14, .locked = true,
                 .multiLine = true, .toolTip = "实际选用时,松联接安全系数应>1.2;紧联接安全系数应>1.3。"}};
  Control Label3{*this, "Label3", Kind::Label, &Pi1,
                 {.left = 9150, .top = 5260, .width = 240, .height = 975, .text = "N N N N", .tabIndex = 22,
                  .transparent = true, .font = {"宋体", 12}, .toolTip = "从上至下,依次为4.8级;8.8级;10.9级;12.9级"}};
  Control Command3{*this, "Command3", Kind::Button, &Pi1,
                   {.left = 7420, .top = 6360, .width = 1815, .height = 375, .text = "查 询 各 参 数", .tabIndex = 0,
                    .isDefault = true, .toolTip = "中径公差可查询范围2～355mm"}};
  Control 返回螺纹一{*this, "返回螺纹一", Kind::Button, nullptr,
                     {.left = 5400, .top = 7200, .width = 1815, .height = 375, .text = "转到[螺纹分类]", .tabIndex = 43,
                      .visible = false}};
  // The wrench clearance labels over the empty cells of the drawing's letter table.
  Control bsA{*this, "bsA", Kind::Label, &Pi1, clearance(440, 5420, 31)};
  Control bsA1{*this, "bsA1", Kind::Label, &Pi1, clearance(780, 5420, 32)};
  Control bsA2{*this, "bsA2", Kind::Label, &Pi1, clearance(1120, 5420, 33)};
  Control bsB{*this, "bsB", Kind::Label, &Pi1, clearance(1470, 5420, 34)};
  Control bsC{*this, "bsC", Kind::Label, &Pi1, clearance(1820, 5420, 35)};
  Control bsD{*this, "bsD", Kind::Label, &Pi1, clearance(2160, 5420, 36)};
  Control bsE{*this, "bsE", Kind::Label, &Pi1, clearance(440, 6080, 37)};
  Control bsE1{*this, "bsE1", Kind::Label, &Pi1, clearance(780, 6080, 38)};
  Control bsM{*this, "bsM", Kind::Label, &Pi1, clearance(1120, 6080, 39)};
  Control bsL{*this, "bsL", Kind::Label, &Pi1, clearance(1470, 6080, 40)};
  Control bsL1{*this, "bsL1", Kind::Label, &Pi1, clearance(1820, 6080, 41)};
  Control bsR{*this, "bsR", Kind::Label, &Pi1, clearance(2160, 6080, 42)};

  // The density group, on the window below the picture box: an option group of its own.
  Control Op1{*this, "Op1", Kind::OptionButton, nullptr,
              {.left = 4320, .top = 7280, .width = 1215, .height = 255, .text = "金属材料", .tabIndex = 1, .value = 1}};
  Control Op2{*this, "Op2", Kind::OptionButton, nullptr,
              {.left = 5640, .top = 7280, .width = 1455, .height = 255, .text = "非金属材料", .tabIndex = 2}};

  // Picture stores, hidden: the thread drawing, the metal and the non-metal density chart.
  Control Im3{*this, "Im3", Kind::Image, nullptr,
              {.left = 9960, .top = 360, .width = 9540, .height = 6900, .visible = false,
               .picture = "metric_thread_drawing"}};
  Control Im2{*this, "Im2", Kind::Image, nullptr,
              {.left = 1080, .top = 7840, .width = 9540, .height = 6900, .visible = false,
               .picture = "density_metals"}};
  Control Im1{*this, "Im1", Kind::Image, nullptr,
              {.left = 40, .top = 7840, .width = 9540, .height = 6900, .visible = false,
               .picture = "density_non_metals"}};
  // The proof-load continuation of the query.
  Control Timer1{*this, "Timer1", Kind::Timer, &Pi1,
                 {.left = 6840, .top = 6360, .enabled = false, .interval = 100}};

  // The twelve wrench clearance labels in table order (bsA .. bsR).
  const std::array<Control*, 12> clearanceLabels{&bsA, &bsA1, &bsA2, &bsB, &bsC, &bsD,
                                                 &bsE, &bsE1, &bsM, &bsL, &bsL1, &bsR};

  // Handlers.
  void C1_Change();
  void C1_Click();
  void C2_Change();
  void C2_Click();
  void C3_Change();
  void C3_Click();
  void Option1_Click();
  void Option2_Click();
  void Op1_Click();
  void Op2_Click();
  void Command3_Click();
  void Timer1_Timer();
  void 返回_Click();
  void 返回螺纹一_Click();

  // The thread group in the order the mode set-ups show and hide it.
  std::array<Control*, 41> threadGroup();

 private:
  // Writes a result into a box that holds at most 7 characters: a longer text is cut.
  static void writeResult(Control& box, std::string_view text);
  // Empties the result boxes an input change empties (the torque only for a new size), and
  // drops the proof loads still to come.
  void clearResults(bool torqueToo);

  static Design caption(int left, int top, int width, std::string_view text, int tabIndex) {
    return {.left = left, .top = top, .width = width, .height = 255, .text = text, .tabIndex = tabIndex,
            .transparent = true};
  }
  static Design unit(int left, int top, int tabIndex) {
    return {.left = left, .top = top, .width = 255, .height = 255, .text = "mm", .tabIndex = tabIndex,
            .transparent = true, .font = {"宋体", 12}};
  }
  static Design resultBox(int left, int top, int height, int tabIndex, std::string_view toolTip = {}) {
    return {.left = left, .top = top, .width = 855, .height = height, .tabIndex = tabIndex, .locked = true,
            .maxLength = 7, .toolTip = toolTip};
  }
  static Design clearance(int left, int top, int tabIndex) {
    return {.left = left, .top = top, .width = 255, .height = 255, .tabIndex = tabIndex, .visible = false,
            .transparent = true, .font = {"宋体", 9}, .toolTip = "扳手空间查询范围:M3～M150"};
  }
};

}  // namespace lh
