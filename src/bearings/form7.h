// The bearings window. Two modes share its controls, all but the bottom buttons and the two
// picture stores lying over the drawing in Picture1: the bearing mode (nine bearing types with
// their descriptions and size lists, the code explanation, the bore and outside-diameter
// tolerance panel in Frame1) and the lifting mode (six lists of lifting gear whose choice fills
// the sixteen value labels over the drawn table). The menu entries "轴承公差" and "吊装参数"
// set the modes up (bearings/openers.cpp). The window has no load handler.
#pragma once

#include <array>

#include "forms/form.h"
#include "forms/program.h"

namespace lh {

class Form7 : public Form {
 public:
  static constexpr const char* kName = "Form7";
  explicit Form7(Program& program);

  // Client area 9855 x 7665 twips.
  Control Command1{*this, "Command1", Kind::Button, nullptr,
                   {.left = 5040, .top = 7200, .width = 2175, .height = 375, .text = "查看轴承代号说明", .tabIndex = 0,
                    .visible = false}};
  Control 返回{*this, "返回", Kind::Button, nullptr,
               {.left = 7560, .top = 7200, .width = 1815, .height = 375, .text = "返 回 主 窗 口", .tabIndex = 1,
                .isCancel = true}};
  Control Picture1{*this, "Picture1", Kind::PictureBox, nullptr,
                   {.left = 120, .top = 120, .width = 9615, .height = 6975, .tabIndex = 9, .border = true,
                    .backColour = kWhite}};
  // The picture stores, never seen: the bearing drawing and the lifting drawing.
  Control 轴承参数{*this, "轴承参数", Kind::Image, nullptr,
                   {.left = 0, .top = 7560, .width = 9540, .height = 6900, .visible = false, .picture = "轴承参数"}};
  Control 吊装参数{*this, "吊装参数", Kind::Image, nullptr,
                   {.left = 2880, .top = 7560, .width = 9540, .height = 6900, .visible = false, .picture = "吊装参数"}};

  // Bearing mode: the nine type buttons, one group, each over its row of the drawing.
  Control Option3{*this, "Option3", Kind::OptionButton, &Picture1, typeButton(240, 480, " 深沟球轴承    GB/T276", 11)};
  Control Option4{*this, "Option4", Kind::OptionButton, &Picture1, typeButton(960, 495, " 调心球轴承    GB/T281", 12)};
  Control Option5{*this, "Option5", Kind::OptionButton, &Picture1,
                  typeButton(1680, 495, " 角接触球轴承  GB/T292 296", 13)};
  Control Option6{*this, "Option6", Kind::OptionButton, &Picture1, typeButton(2400, 495, " 圆柱滚子轴承  GB/T283", 14)};
  Control Option7{*this, "Option7", Kind::OptionButton, &Picture1, typeButton(3180, 495, " 调心滚子轴承  GB/T288", 15)};
  Control Option8{*this, "Option8", Kind::OptionButton, &Picture1, typeButton(3880, 495, " 圆锥滚子轴承  GB/T297", 16)};
  Control Option9{*this, "Option9", Kind::OptionButton, &Picture1, typeButton(4720, 495, " 推力球轴承    GB/T301", 17)};
  Control Option10{*this, "Option10", Kind::OptionButton, &Picture1,
                   typeButton(5380, 495, " 推力滚子轴承  GB/T4663", 18)};
  Control Option11{*this, "Option11", Kind::OptionButton, &Picture1,
                   typeButton(6050, 495, " 推力调心滚子  轴承GB/T5889", 19)};

  // The size list of the chosen type, under the drawn headings 轴承尺寸 and 轴承编号.
  Control Combo16{*this, "Combo16", Kind::ComboBox, &Picture1,
                  {.left = 5880, .top = 640, .width = 3360, .height = 330, .tabIndex = 8, .visible = false,
                   .toolTip = "请在左侧点选待查询的轴承类型"}};
  // Two captions with an empty grey box in their blank part; nothing ever writes the boxes.
  Control Label1{*this, "Label1", Kind::Label, &Picture1,
                 {.left = 5960, .top = 1160, .width = 2295, .height = 255, .text = "额定载荷：        kN",
                  .visible = false, .transparent = true, .foreColour = kDarkBlue}};
  Control Label6{*this, "Label6", Kind::Label, &Picture1,
                 {.left = 5960, .top = 1580, .width = 2535, .height = 255, .text = "额定转速：        r/min",
                  .visible = false, .transparent = true, .foreColour = kDarkBlue}};
  Control Text11{*this, "Text11", Kind::TextBox, &Picture1,
                 {.left = 6920, .top = 1100, .width = 855, .height = 325, .tabIndex = 26, .visible = false,
                  .enabled = false, .locked = true, .maxLength = 4, .backColour = kButtonFace}};
  Control Text1{*this, "Text1", Kind::TextBox, &Picture1,
                {.left = 6920, .top = 1500, .width = 855, .height = 325, .tabIndex = 10, .visible = false,
                 .enabled = false, .locked = true, .maxLength = 4, .backColour = kButtonFace}};
  // The description box: type descriptions, class notes, the tolerance note, the code explanation.
  Control Text5{*this, "Text5", Kind::TextBox, &Picture1,
                {.left = 5960, .top = 2060, .width = 3280, .height = 1695, .visible = false, .locked = true,
                 .multiLine = true, .scrollBar = true, .tabStop = false}};

  // The tolerance panel.
  Control Frame1{*this, "Frame1", Kind::Frame, &Picture1,
                 {.left = 5880, .top = 3900, .width = 3375, .height = 2685, .visible = false, .backColour = kWhite,
                  .font = {"宋体", 9}}};
  Control Label3{*this, "Label3", Kind::Label, &Frame1,
                 {.left = 240, .top = 400, .width = 2055, .height = 255, .text = "轴承尺寸：     mm", .transparent = true,
                  .toolTip = "3～500"}};
  Control Label2{*this, "Label2", Kind::Label, &Frame1,
                 {.left = 240, .top = 860, .width = 975, .height = 255, .text = "精度等级:", .transparent = true,
                  .toolTip = "通常选G级(0级)"}};
  Control Label4{*this, "Label4", Kind::Label, &Frame1,
                 {.left = 240, .top = 1320, .width = 1935, .height = 255, .text = "公差上差：      m ",
                  .transparent = true}};
  Control Label5{*this, "Label5", Kind::Label, &Frame1,
                 {.left = 240, .top = 1740, .width = 1935, .height = 255, .text = "公差下差：      m",
                  .transparent = true}};
  Control Label8{*this, "Label8", Kind::Label, &Frame1,
                 {.left = 1790, .top = 1360, .width = 255, .height = 255, .text = "μ", .transparent = true,
                  .font = {"宋体", 9}}};
  Control Label9{*this, "Label9", Kind::Label, &Frame1,
                 {.left = 1790, .top = 1780, .width = 255, .height = 255, .text = "μ", .transparent = true,
                  .font = {"宋体", 9}}};
  // The panel's message line.
  Control Label7{*this, "Label7", Kind::Label, &Frame1,
                 {.left = 2280, .top = 1400, .width = 975, .height = 615, .visible = false, .transparent = true,
                  .foreColour = kRed}};
  Control Text2{*this, "Text2", Kind::TextBox, &Frame1,
                {.left = 1180, .top = 360, .width = 615, .height = 325, .tabIndex = 22, .maxLength = 4,
                 .toolTip = "3～500"}};
  Control Option2{*this, "Option2", Kind::OptionButton, &Frame1,
                  {.left = 2400, .top = 400, .width = 735, .height = 255, .text = "外径", .tabIndex = 20,
                   .backColour = kWhite, .value = 1}};
  Control Combo1{*this, "Combo1", Kind::ComboBox, &Frame1,
                 {.left = 1200, .top = 800, .width = 800, .height = 330, .text = "G级", .tabIndex = 23,
                  .toolTip = "通常选G级(0级)"}};
  Control Option1{*this, "Option1", Kind::OptionButton, &Frame1,
                  {.left = 2400, .top = 800, .width = 855, .height = 255, .text = "内孔", .tabIndex = 21,
                   .backColour = kWhite}};
  Control Text3{*this, "Text3", Kind::TextBox, &Frame1,
                {.left = 1200, .top = 1260, .width = 615, .height = 320, .tabIndex = 24, .locked = true,
                 .maxLength = 4}};
  Control Text4{*this, "Text4", Kind::TextBox, &Frame1,
                {.left = 1200, .top = 1680, .width = 615, .height = 320, .tabIndex = 25, .locked = true,
                 .maxLength = 4}};
  Control Command2{*this, "Command2", Kind::Button, &Frame1,
                   {.left = 240, .top = 2160, .width = 1815, .height = 375, .text = "轴承公差查询", .tabIndex = 27,
                    .visible = false, .isDefault = true}};

  // Lifting mode: six lists, each beside its item on the drawing, showing its title.
  Control Combo2{*this, "Combo2", Kind::ComboBox, &Picture1, liftingCombo(1100, 2760, 1000, "螺钉", {}, 2)};
  Control Combo3{*this, "Combo3", Kind::ComboBox, &Picture1,
                 liftingCombo(3680, 2760, 1000, "螺母", "应配合8g级螺栓/螺柱(抗拉强度≤500帕)使用。", 3)};
  Control Combo4{*this, "Combo4", Kind::ComboBox, &Picture1, liftingCombo(2840, 5360, 1840, "铸造吊耳", {}, 4)};
  Control Combo5{*this, "Combo5", Kind::ComboBox, &Picture1, liftingCombo(7280, 5600, 1815, "焊接吊耳", {}, 5)};
  Control Combo6{*this, "Combo6", Kind::ComboBox, &Picture1,
                 liftingCombo(5520, 2760, 1785, "普通钢丝绳", "抗拉强度140kgf/mm2(纤维芯)", 6)};
  Control Combo7{*this, "Combo7", Kind::ComboBox, &Picture1,
                 liftingCombo(7320, 2760, 1830, "重要用途钢丝绳", "最低抗拉强度160kgf/mm2(纤维芯)", 7)};

  // The value row of the drawn table, left to right.
  Control Labelcz{*this, "Labelcz", Kind::Label, &Picture1, valueLabel(320, 1575, false)};
  Control Labelhh{*this, "Labelhh", Kind::Label, &Picture1, valueLabel(2200, 375, false)};
  Control Labelh{*this, "Labelh", Kind::Label, &Picture1, valueLabel(2640, 375, false)};
  Control Labelh1{*this, "Labelh1", Kind::Label, &Picture1, valueLabel(3120, 375)};
  Control LabelD{*this, "LabelD", Kind::Label, &Picture1, valueLabel(3580, 375)};
  Control LabelD1{*this, "LabelD1", Kind::Label, &Picture1, valueLabel(4060, 375)};
  Control LabelD2{*this, "LabelD2", Kind::Label, &Picture1, valueLabel(4520, 375)};
  Control Labelll{*this, "Labelll", Kind::Label, &Picture1, valueLabel(4980, 375)};
  Control LabelL{*this, "LabelL", Kind::Label, &Picture1, valueLabel(5460, 375)};
  Control LabelL1{*this, "LabelL1", Kind::Label, &Picture1, valueLabel(5920, 375)};
  Control Labelrr{*this, "Labelrr", Kind::Label, &Picture1, valueLabel(6380, 375)};
  Control LabelR1{*this, "LabelR1", Kind::Label, &Picture1, valueLabel(6840, 375)};
  Control LabelR2{*this, "LabelR2", Kind::Label, &Picture1, valueLabel(7320, 375)};
  Control Labelk{*this, "Labelk", Kind::Label, &Picture1, valueLabel(7780, 375)};
  Control Labelb{*this, "Labelb", Kind::Label, &Picture1, valueLabel(8240, 375)};
  Control Labelhf{*this, "Labelhf", Kind::Label, &Picture1, valueLabel(8700, 375)};

  // Groups the set-ups show and hide, in the orders they do it.
  const std::array<Control*, 9> typeButtons{&Option3, &Option4, &Option5, &Option6, &Option7,
                                            &Option8, &Option9, &Option10, &Option11};
  const std::array<Control*, 6> liftingCombos{&Combo2, &Combo3, &Combo4, &Combo5, &Combo6, &Combo7};
  const std::array<Control*, 16> valueLabels{&Labelcz, &Labelhh, &Labelh,  &Labelh1, &LabelD,  &LabelD1,
                                             &LabelD2, &Labelll, &LabelL,  &LabelL1, &Labelrr, &LabelR1,
                                             &LabelR2, &Labelk,  &Labelb,  &Labelhf};

  // Handlers of the bearing mode (form7.cpp).
  void Command1_Click();
  void 返回_Click();
  void Command2_Click();
  void Combo1_Click();
  void Option1_Click();
  void Option2_Click();
  void Text2_Change();
  void Option3_Click() { selectBearingType(0); }
  void Option4_Click() { selectBearingType(1); }
  void Option5_Click() { selectBearingType(2); }
  void Option6_Click() { selectBearingType(3); }
  void Option7_Click() { selectBearingType(4); }
  void Option8_Click() { selectBearingType(5); }
  void Option9_Click() { selectBearingType(6); }
  void Option10_Click() { selectBearingType(7); }
  void Option11_Click() { selectBearingType(8); }
  void Option3_DblClick() { showTypeDescription(0); }
  void Option4_DblClick() { showTypeDescription(1); }
  void Option5_DblClick() { showTypeDescription(2); }
  void Option6_DblClick() { showTypeDescription(3); }
  void Option7_DblClick() { showTypeDescription(4); }
  void Option8_DblClick() { showTypeDescription(5); }
  void Option9_DblClick() { showTypeDescription(6); }
  void Option10_DblClick() { showTypeDescription(7); }
  void Option11_DblClick() { showTypeDescription(8); }

  // Handlers of the lifting mode (form7_lifting.cpp).
  void Combo2_Click() { liftingChoice(0); }
  void Combo3_Click() { liftingChoice(1); }
  void Combo4_Click() { liftingChoice(2); }
  void Combo5_Click() { liftingChoice(3); }
  void Combo6_Click() { liftingChoice(4); }
  void Combo7_Click() { liftingChoice(5); }

  // A type button's click: the description, the column legend, the size list and its first
  // entry. `index` 0 is Option3.
  void selectBearingType(int index);
  // A type button's double click: the description with its other first line.
  void showTypeDescription(int index);
  // A choice in lifting list `index` (0 is Combo2): the value row from the list's table, the
  // other lists back to their titles.
  void liftingChoice(int index);

 private:
  static Design typeButton(int top, int height, std::string_view caption, int tabIndex) {
    return {.left = 960, .top = top, .width = 1695, .height = height, .text = caption, .tabIndex = tabIndex,
            .visible = false, .backColour = kWhite, .cursor = Cursor::Hand};
  }
  static Design liftingCombo(int left, int top, int width, std::string_view title, std::string_view toolTip,
                            int tabIndex) {
    return {.left = left, .top = top, .width = width, .height = 330, .text = title, .tabIndex = tabIndex,
            .visible = false, .toolTip = toolTip};
  }
  // The window's default font; the first three start hidden (every set-up sets all sixteen).
  static Design valueLabel(int left, int width, bool visible = true) {
    return {.left = left, .top = 6380, .width = width, .height = 255, .visible = visible, .transparent = true,
            .font = {"宋体", 9}};
  }
};

}  // namespace lh
