// The thread catalogue window. In its catalogue mode a chart of thread types, where a click on
// a framed family lists its sizes and a chosen size shows its data; the trapezoidal and
// buttress families add a pitch-diameter tolerance query. In its counterbore mode a drawing of
// screw seatings, whose table shows the counterbore dimensions of a chosen or typed size.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "forms/form.h"
#include "forms/program.h"

namespace lh {

// What the trapezoidal and buttress tolerance query keeps between its handlers. It belongs to
// the program, not to the window: closing the window keeps it (Program::moduleState).
struct ThreadToleranceState {
  std::int16_t family = 0;    // 1 trapezoidal, 2 buttress, 0 before the first family click
  std::int16_t diameter = 0;  // nominal diameter of the size chosen last, 0 for none
  double pitch = 0;           // its pitch (1.5 or a whole number), 0 for none
  std::int16_t grade = 0;     // tolerance grade 7, 8 or 9 of the class chosen last
};

class Form5 : public Form {
 public:
  static constexpr const char* kName = "Form5";
  explicit Form5(Program& program);

  // On the window: the picture box that holds every other control, the hand-off, the return
  // button and the two picture stores below the client area.
  Control Picture1{*this, "Picture1", Kind::PictureBox, nullptr,
                   {.left = 120, .top = 120, .width = 9615, .height = 6975, .tabIndex = 3, .border = true,
                    .backColour = kWhite}};
  Control 转到螺纹二{*this, "转到螺纹二", Kind::Button, nullptr,
                     {.left = 5400, .top = 7200, .width = 1815, .height = 375, .text = "转到[普通螺纹]", .tabIndex = 1,
                      .visible = false}};
  Control 返回{*this, "返回", Kind::Button, nullptr,
               {.left = 7560, .top = 7200, .width = 1815, .height = 375, .text = "返 回 主 窗 口", .tabIndex = 2,
                .isCancel = true}};
  Control 螺纹2{*this, "螺纹2", Kind::Image, nullptr,
               {.left = 2880, .top = 7560, .width = 9540, .height = 6900, .visible = false, .picture = "螺纹2"}};
  Control 螺钉沉孔{*this, "螺钉沉孔", Kind::Image, nullptr,
                   {.left = 0, .top = 7560, .width = 9540, .height = 6900, .visible = false, .picture = "螺钉沉孔"}};

  // The catalogue's size lists, the description box and the tolerance panel.
  Control Combo1{*this, "Combo1", Kind::ComboBox, &Picture1,
                 {.left = 7440, .top = 360, .width = 1815, .height = 330, .text = "请选螺纹类型", .tabIndex = 9,
                  .toolTip = "点击左侧红色方框以激活相应的螺纹类型"}};
  Control Combo2{*this, "Combo2", Kind::ComboBox, &Picture1,
                 {.left = 7440, .top = 360, .width = 1815, .height = 330, .text = "螺纹型号", .tabIndex = 7,
                  .visible = false}};
  Control C内螺纹{*this, "C内螺纹", Kind::CheckBox, &Picture1,
                  {.left = 7440, .top = 840, .width = 930, .height = 375, .text = "内螺纹", .tabIndex = 5,
                   .enabled = false, .foreColour = kWindowText, .backColour = kWhite}};
  Control C梯形等级{*this, "C梯形等级", Kind::ComboBox, &Picture1,
                    {.left = 8440, .top = 870, .width = 810, .height = 330, .text = "等级", .tabIndex = 6,
                     .enabled = false}};
  Control Text1{*this, "Text1", Kind::TextBox, &Picture1,
                {.left = 7440, .top = 1920, .width = 1815, .height = 4215, .tabIndex = 10, .locked = true,
                 .multiLine = true, .scrollBar = true}};
  Control Label2{*this, "Label2", Kind::Label, &Picture1,
                 {.left = 7470, .top = 4870, .width = 1695, .height = 375, .text = "中径:         mm", .visible = false,
                  .transparent = true}};
  Control Text2{*this, "Text2", Kind::TextBox, &Picture1,
                {.left = 8040, .top = 4800, .width = 855, .height = 375, .tabIndex = 11, .visible = false,
                 .locked = true}};
  Control Label3{*this, "Label3", Kind::Label, &Picture1,
                 {.left = 7450, .top = 5340, .width = 1695, .height = 375, .text = "上差:         mm", .visible = false,
                  .transparent = true}};
  Control Text3{*this, "Text3", Kind::TextBox, &Picture1,
                {.left = 8040, .top = 5280, .width = 855, .height = 375, .tabIndex = 12, .visible = false,
                 .locked = true, .maxLength = 6}};
  Control Label4{*this, "Label4", Kind::Label, &Picture1,
                 {.left = 7450, .top = 5830, .width = 1695, .height = 375, .text = "下差:         mm", .visible = false,
                  .transparent = true}};
  Control Text4{*this, "Text4", Kind::TextBox, &Picture1,
                {.left = 8040, .top = 5760, .width = 855, .height = 375, .tabIndex = 13, .visible = false,
                 .locked = true, .maxLength = 6}};
  Control Command1{*this, "Command1", Kind::Button, &Picture1,
                   {.left = 7440, .top = 6360, .width = 1815, .height = 375, .text = "查 询 中径公差", .tabIndex = 0,
                    .enabled = false, .isDefault = true}};
  Control Timer1{*this, "Timer1", Kind::Timer, &Picture1, {.enabled = false, .interval = 100}};
  Control Timer2{*this, "Timer2", Kind::Timer, &Picture1, {.enabled = false, .interval = 10}};

  // The hotspots over the framed items of the chart.
  Control 普通螺纹{*this, "普通螺纹", Kind::Label, &Picture1, hotspot(3360, 300, 1545, 600, false)};
  Control 圆柱管螺纹55{*this, "圆柱管螺纹55", Kind::Label, &Picture1, hotspot(3360, 990, 1575, 255)};
  Control 锥管55{*this, "锥管55", Kind::Label, &Picture1, hotspot(3360, 1335, 1575, 255)};
  Control 英制锥55{*this, "英制锥55", Kind::Label, &Picture1,
                   {.left = 3360, .top = 1680, .width = 2100, .height = 285, .tabStop = false, .transparent = true,
                    .toolTip = "ZG螺纹预孔直径,可供其它锥螺纹参考。", .cursor = Cursor::Hand}};
  Control 锥管60{*this, "锥管60", Kind::Label, &Picture1, hotspot(3360, 2355, 2055, 300)};
  Control 米制锥螺纹{*this, "米制锥螺纹", Kind::Label, &Picture1, hotspot(3360, 3000, 1575, 300)};
  Control UNC粗牙螺纹{*this, "UNC粗牙螺纹", Kind::Label, &Picture1, hotspot(3360, 3390, 1815, 255)};
  Control UNF细牙螺纹{*this, "UNF细牙螺纹", Kind::Label, &Picture1, hotspot(3360, 3720, 1815, 255)};
  Control 梯形螺纹{*this, "梯形螺纹", Kind::Label, &Picture1, hotspot(1800, 4780, 1575, 280)};
  Control 锯齿形螺纹{*this, "锯齿形螺纹", Kind::Label, &Picture1, hotspot(1820, 5760, 1335, 280)};
  Control 方螺纹{*this, "方螺纹", Kind::Label, &Picture1, hotspot(1320, 6420, 1185, 300)};

  // The counterbore mode: its size box, its default button beyond the visible area and the
  // twelve value labels over the size cells of its drawing.
  Control Combo2沉孔{*this, "Combo2沉孔", Kind::ComboBox, &Picture1,
                     {.left = 7900, .top = 3700, .width = 1335, .height = 330, .text = "螺纹规格", .tabIndex = 8}};
  Control C沉孔默认{*this, "C沉孔默认", Kind::Button, &Picture1,
                    {.left = 9880, .top = 240, .width = 1815, .height = 375, .text = "沉孔默认", .tabIndex = 4}};
  Control LabelC{*this, "LabelC", Kind::Label, &Picture1, valueLabel(7485, 4560)};
  Control LabelD{*this, "LabelD", Kind::Label, &Picture1, valueLabel(7485, 4840)};
  Control LabelD1{*this, "LabelD1", Kind::Label, &Picture1, valueLabel(7485, 5160)};
  Control LabelD2{*this, "LabelD2", Kind::Label, &Picture1, valueLabel(7485, 5440)};
  Control LabelD3{*this, "LabelD3", Kind::Label, &Picture1, valueLabel(7485, 5720)};
  Control LabelD4{*this, "LabelD4", Kind::Label, &Picture1, valueLabel(7485, 6020)};
  Control Labeld5{*this, "Labeld5", Kind::Label, &Picture1, valueLabel(8760, 4560)};
  Control LabelL{*this, "LabelL", Kind::Label, &Picture1, valueLabel(8760, 4840)};
  Control LabelL1{*this, "LabelL1", Kind::Label, &Picture1, valueLabel(8760, 5160)};
  Control LabelL2{*this, "LabelL2", Kind::Label, &Picture1, valueLabel(8760, 5440)};
  Control LabelL3{*this, "LabelL3", Kind::Label, &Picture1, valueLabel(8760, 5720)};
  Control LabelM{*this, "LabelM", Kind::Label, &Picture1, valueLabel(8760, 6020)};

  // The ten hotspots that the counterbore mode hides and the catalogue mode shows, in the
  // catalogue set-up's order; 梯形螺纹 is not among them.
  const std::array<Control*, 10> hiddenHotspots{&普通螺纹,   &UNC粗牙螺纹, &UNF细牙螺纹, &圆柱管螺纹55, &锥管55,
                                                &锥管60,     &英制锥55,    &米制锥螺纹,  &锯齿形螺纹,   &方螺纹};
  // The value labels in their writing order: C, D, D1..D4, d, L, L1..L3, L4.
  const std::array<Control*, 12> valueLabels{&LabelC,  &LabelD, &LabelD1, &LabelD2, &LabelD3, &LabelD4,
                                             &Labeld5, &LabelL, &LabelL1, &LabelL2, &LabelL3, &LabelM};

  // Catalogue mode: hotspots, size lists, the continuation and the hand-offs.
  void 普通螺纹_Click();
  void 圆柱管螺纹55_Click() { showFamily("圆柱管螺纹55"); }
  void 锥管55_Click() { showFamily("锥管55"); }
  void 英制锥55_Click() { showFamily("英制锥55"); }
  void 锥管60_Click() { showFamily("锥管60"); }
  void UNC粗牙螺纹_Click() { showFamily("UNC粗牙螺纹"); }
  void UNF细牙螺纹_Click() { showFamily("UNF细牙螺纹"); }
  void 米制锥螺纹_Click() { showFamily("米制锥螺纹"); }
  void 方螺纹_Click() { showFamily("方螺纹"); }
  void 梯形螺纹_Click();
  void 锯齿形螺纹_Click();
  void Combo1_Click();
  void Timer1_Timer();
  void 转到螺纹二_Click();
  void 返回_Click();

  // The trapezoidal and buttress tolerance query.
  void Combo2_Click();
  void C内螺纹_Click();
  void C梯形等级_Click();
  void Command1_Click();
  void Timer2_Timer();

  // Counterbore mode.
  void Combo2沉孔_Click();
  void C沉孔默认_Click();

  // The program's tolerance-query state.
  ThreadToleranceState& tolerance() { return program().moduleState<ThreadToleranceState>(); }

 private:
  // A family hotspot that lists its sizes in Combo1 and switches the tolerance panel off.
  void showFamily(std::string_view hotspot);
  // The trapezoidal (1) or buttress (2) hotspot: the tolerance panel on, the sizes in Combo2.
  void showToleranceFamily(std::int16_t family);
  // Disarms the size choice's and the query's pending ticks.
  void dropPendingTicks();
  // Refills the grade list for the family and the check box and selects its default grade.
  void fillGradeList();
  // Writes a deviation box, cut to the box's length.
  static void setDeviation(Control& box, std::string_view text);

  static Design hotspot(int left, int top, int width, int height, bool visible = true) {
    return {.left = left, .top = top, .width = width, .height = height, .visible = visible, .tabStop = false,
            .transparent = true, .cursor = Cursor::Hand};
  }
  static Design valueLabel(int left, int top) {
    return {.left = left, .top = top, .width = 375, .height = 255, .visible = false, .tabStop = false,
            .transparent = true, .font = {"宋体", 9}};
  }
};

}  // namespace lh
