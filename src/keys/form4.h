// The keys window. Two modes share its controls: the key mode (key sizes and keyway data by
// shaft diameter or by a chosen key size, keyway tolerance zones, transmissible torque) and
// the centre-hole mode (centre-hole dimensions by type and size). A mode is nothing but which
// group of controls is shown and which drawing the picture box holds.
#pragma once

#include <array>

#include "forms/form.h"
#include "forms/program.h"

namespace lh {

class Form4 : public Form {
 public:
  static constexpr const char* kName = "Form4";
  explicit Form4(Program& program);

  // Client area 9855 x 7665 twips. Every control but the two buttons at the bottom and the
  // picture stores lies in the picture box, above its drawing.
  Control Picture1{*this, "Picture1", Kind::PictureBox, nullptr,
                   {.left = 120, .top = 120, .width = 9615, .height = 6948, .tabIndex = 12, .border = true,
                    .backColour = kWhite}};

  // Key mode. Buttons, lists, the check box, the text box and the message line in 宋体 10.5 pt;
  // the value labels in the window's default font.
  Control 类型{*this, "类型", Kind::ComboBox, &Picture1,
             {.left = 6420, .top = 2940, .width = 1215, .height = 330, .tabIndex = 2, .visible = false}};
  Control 配合{*this, "配合", Kind::ComboBox, &Picture1,
             {.left = 225, .top = 2955, .width = 1245, .height = 330, .tabIndex = 4, .visible = false,
              .foreColour = Colour::fromRgb(192, 0, 0)}};
  Control Text1{*this, "Text1", Kind::TextBox, &Picture1,
                {.left = 8190, .top = 2940, .width = 735, .height = 330, .tabIndex = 1, .visible = false,
                 .maxLength = 6, .toolTip = "6～500"}};
  Control Combo2{*this, "Combo2", Kind::ComboBox, &Picture1,
                 {.left = 6740, .top = 5920, .width = 1150, .height = 330, .text = "b×h", .tabIndex = 16,
                  .visible = false, .enabled = false, .toolTip = "b×h"}};
  Control 规格{*this, "规格", Kind::ComboBox, &Picture1,
             {.left = 8520, .top = 5920, .width = 735, .height = 330, .tabIndex = 3, .visible = false,
              .toolTip = "(L/L1)"}};
  Control Label1{*this, "Label1", Kind::CheckBox, &Picture1,
                 {.left = 6440, .top = 6360, .width = 940, .height = 375, .text = "自选键", .tabIndex = 15,
                  .backColour = kWhite, .toolTip = "只适用于平键"}};
  Control Label2{*this, "Label2", Kind::Label, &Picture1,
                 {.left = 6480, .top = 5565, .width = 2655, .height = 255, .transparent = true, .foreColour = kRed}};
  Control jb{*this, "jb", Kind::Label, &Picture1, valueLabel(7200, 3800)};
  Control jh{*this, "jh", Kind::Label, &Picture1, valueLabel(7200, 4100)};
  Control jh1{*this, "jh1", Kind::Label, &Picture1, valueLabel(7200, 4380)};
  Control jr1{*this, "jr1", Kind::Label, &Picture1, valueLabel(7200, 4680)};
  Control jr2{*this, "jr2", Kind::Label, &Picture1, valueLabel(7200, 4960)};
  Control jd{*this, "jd", Kind::Label, &Picture1, valueLabel(8600, 3800)};
  Control jd1{*this, "jd1", Kind::Label, &Picture1, valueLabel(8600, 4100)};
  Control jt{*this, "jt", Kind::Label, &Picture1, valueLabel(8600, 4380)};
  Control jt1{*this, "jt1", Kind::Label, &Picture1, valueLabel(8600, 4680)};
  Control Jtp{*this, "Jtp", Kind::Label, &Picture1,
              {.left = 8600, .top = 4960, .width = 960, .height = 195, .text = "00", .transparent = true,
               .wordWrap = false, .foreColour = Colour::fromRgb(128, 64, 0), .font = {"宋体", 9},
               .toolTip = "Mt为B型平键/楔键静联结传递的最大扭矩(Nm)"}};
  Control L毂公差{*this, "L毂公差", Kind::Label, &Picture1,
                {.left = 2600, .top = 165, .width = 720, .height = 255, .text = "(Js9)", .transparent = true,
                 .foreColour = Colour::fromRgb(192, 0, 0), .font = {"宋体", 12}}};
  Control L轴公差{*this, "L轴公差", Kind::Label, &Picture1,
                {.left = 2835, .top = 2955, .width = 720, .height = 255, .text = "(N9)", .transparent = true,
                 .foreColour = Colour::fromRgb(192, 0, 0), .font = {"宋体", 12}}};
  // The two query buttons share one place; the user-chosen key's lies on top.
  Control Command3{*this, "Command3", Kind::Button, &Picture1,
                   {.left = 7420, .top = 6360, .width = 1815, .height = 375, .text = "查 询 各 数 据",
                    .tabIndex = 13, .visible = false, .isDefault = true}};
  Control Command2{*this, "Command2", Kind::Button, &Picture1,
                   {.left = 7420, .top = 6360, .width = 1815, .height = 375, .text = "查 询 各 数 据",
                    .tabIndex = 17, .visible = false}};

  // Centre-hole mode: six type buttons, the size box and 13 value cells under the drawing's
  // table.
  Control Option1{*this, "Option1", Kind::OptionButton, &Picture1, typeButton(1080, "60° A 型", 6, 1)};
  Control Option2{*this, "Option2", Kind::OptionButton, &Picture1, typeButton(3720, "75°ABD型", 7, 0)};
  Control Option3{*this, "Option3", Kind::OptionButton, &Picture1, typeButton(4080, "90°ABD型", 8, 0)};
  Control Option4{*this, "Option4", Kind::OptionButton, &Picture1, typeButton(2160, "60° R 型", 9, 0)};
  Control Option5{*this, "Option5", Kind::OptionButton, &Picture1, typeButton(1800, "60° C 型", 10, 0)};
  Control Option6{*this, "Option6", Kind::OptionButton, &Picture1, typeButton(1440, "60° B 型", 11, 0)};
  Control Combo1{*this, "Combo1", Kind::ComboBox, &Picture1,
                 {.left = 280, .top = 5460, .width = 1455, .height = 330, .text = "型号", .tabIndex = 0,
                  .visible = false}};
  Control 毛坯重量{*this, "毛坯重量", Kind::Label, &Picture1, valueCell(500, 6255, 855)};
  Control LabelD{*this, "LabelD", Kind::Label, &Picture1, valueCell(2740, 6260, 375)};
  Control LabelD0{*this, "LabelD0", Kind::Label, &Picture1, valueCell(3180, 6260, 375)};
  Control LabelD1{*this, "LabelD1", Kind::Label, &Picture1, valueCell(3660, 6260, 375)};
  Control LabelD2{*this, "LabelD2", Kind::Label, &Picture1, valueCell(4100, 6260, 375)};
  Control LabelL{*this, "LabelL", Kind::Label, &Picture1, valueCell(4580, 6260, 375)};
  Control LabelL0{*this, "LabelL0", Kind::Label, &Picture1, valueCell(5085, 6260, 375)};
  Control LabelL1{*this, "LabelL1", Kind::Label, &Picture1, valueCell(5520, 6260, 360)};
  Control LabelR1{*this, "LabelR1", Kind::Label, &Picture1, valueCell(6060, 6260, 375)};
  Control LabelR2{*this, "LabelR2", Kind::Label, &Picture1, valueCell(6660, 6260, 375)};
  Control Labela{*this, "Labela", Kind::Label, &Picture1, valueCell(7170, 6260, 375)};
  Control Labelb{*this, "Labelb", Kind::Label, &Picture1, valueCell(7630, 6260, 375)};
  Control Labelt{*this, "Labelt", Kind::Label, &Picture1, valueCell(8100, 6260, 375)};

  // On the window, under the picture box.
  Control Command1{*this, "Command1", Kind::Button, nullptr,
                   {.left = 5400, .top = 7200, .width = 1815, .height = 375, .text = "转到 销类查询", .tabIndex = 14}};
  Control form4返回{*this, "form4返回", Kind::Button, nullptr,
                  {.left = 7560, .top = 7172, .width = 1815, .height = 374, .text = "返 回 主 窗 口", .tabIndex = 5,
                   .isCancel = true}};

  // Picture stores: the keys drawing and the two centre-hole drawings, never seen themselves.
  Control I键{*this, "I键", Kind::Image, nullptr, store(120, "I键")};
  Control I顶尖{*this, "I顶尖", Kind::Image, nullptr, store(1320, "I顶尖")};
  Control 顶尖7590{*this, "顶尖7590", Kind::Image, nullptr, store(2760, "顶尖7590")};

  // The ten value labels of the key mode, in the drawing's order b, h, h1, Rmin, Rmax, D, d1,
  // T, T1, Mt.
  const std::array<Control*, 10> valueLabels{&jb, &jh, &jh1, &jr1, &jr2, &jd, &jd1, &jt, &jt1, &Jtp};
  // The 13 value cells of the centre-hole mode in the order a size writes them.
  const std::array<Control*, 13> centreHoleCells{&LabelD,  &LabelD0, &LabelD1, &LabelD2, &LabelL,
                                                 &LabelL0, &LabelL1, &LabelR1, &LabelR2, &Labela,
                                                 &Labelb,  &Labelt,  &毛坯重量};
  // The type buttons by number: typeButtons[k - 1] is Optionk.
  const std::array<Control*, 6> typeButtons{&Option1, &Option2, &Option3, &Option4, &Option5, &Option6};

  void Form_Load() override;

  // Key mode (form4.cpp).
  void 类型_Click();
  void 配合_Click();
  void Label1_Click();
  void Combo2_Click();
  void 规格_Click();
  void Text1_Change();
  void Command3_Click();
  void Command2_Click();
  void Command1_Click();
  void form4返回_Click();

  // Centre-hole mode (form4_centre_holes.cpp).
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Option4_Click();
  void Option5_Click();
  void Option6_Click();
  void Combo1_Click();

  // Empties the length list (a refill with no entries).
  void clearLengthList();

 private:
  // What a choice of centre-hole type does: its drawing, its size list, the placeholder and
  // empty value cells.
  void chooseCentreHoleType(int option);

  // Value labels and cells hold one value each: they never break it over two lines (a
  // substitute font may be a little wider than the layout's own).
  static Design valueLabel(int left, int top) {
    return {.left = left, .top = top, .width = 495, .height = 255, .text = "00", .transparent = true,
            .wordWrap = false, .font = {"宋体", 9}};
  }
  static Design typeButton(int top, std::string_view caption, int tabIndex, int value) {
    return {.left = 360, .top = top, .width = 1455, .height = 375, .text = caption, .tabIndex = tabIndex,
            .visible = false, .backColour = kWhite, .value = value};
  }
  static Design valueCell(int left, int top, int width) {
    return {.left = left, .top = top, .width = width, .height = 255, .transparent = true, .wordWrap = false,
            .font = {"宋体", 9}};
  }
  static Design store(int left, std::string_view picture) {
    return {.left = left, .top = 7560, .width = 9540, .height = 6900, .visible = false, .picture = picture};
  }
};

}  // namespace lh
