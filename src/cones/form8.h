// The cone window: the limit deviation of a cone angle or angle for a length and a grade, for
// fitted cones (ten grades, up to 500 mm) or, with "自由公差" ticked, for free cones (four
// grades, up to 1000 mm); a chart of common tapers behind it and a notes box that shows the
// grades' usage or the Morse tapers.
#pragma once

#include "forms/form.h"
#include "forms/program.h"

namespace lh {

class Form8 : public Form {
 public:
  static constexpr const char* kName = "Form8";
  explicit Form8(Program& program);

  // The chart fills the picture box; every control but the two bottom buttons lies on it,
  // over its white right part.
  Control Picture1{*this, "Picture1", Kind::PictureBox, nullptr,
                   {.left = 120, .top = 120, .width = 9615, .height = 6975, .tabIndex = 1, .border = true,
                    .picture = "taperApplicationChart"}};
  // The size box lies over the blank stretch of this caption: 公称尺寸 [box] mm.
  Control Label{*this, "Label", Kind::Label, &Picture1,
                {.left = 7440, .top = 600, .width = 2055, .height = 255, .text = "公称尺寸       mm",
                 .transparent = true}};
  Control Text1{*this, "Text1", Kind::TextBox, &Picture1,
                {.left = 8280, .top = 520, .width = 735, .height = 345, .tabIndex = 0, .maxLength = 5,
                 .toolTip = "1～500"}};
  Control Label1{*this, "Label1", Kind::Label, &Picture1,
                 {.left = 7395, .top = 920, .width = 2055, .height = 255, .text = "(通常填写母线长度)",
                  .transparent = true, .foreColour = Colour::fromRgb(0, 0, 255)}};
  Control Label2{*this, "Label2", Kind::Label, &Picture1,
                 {.left = 7440, .top = 1380, .width = 1095, .height = 255, .text = "精度等级", .transparent = true}};
  Control Combo1{*this, "Combo1", Kind::ComboBox, &Picture1,
                 {.left = 8280, .top = 1320, .width = 975, .height = 330, .tabIndex = 5}};
  Control Check1{*this, "Check1", Kind::CheckBox, &Picture1,
                 {.left = 8060, .top = 1720, .width = 1335, .height = 375, .text = "自由公差", .tabIndex = 10,
                  .backColour = kWhite}};
  Control Label4{*this, "Label4", Kind::Label, &Picture1,
                 {.left = 7440, .top = 2360, .width = 1095, .height = 255, .text = "锥角公差", .transparent = true}};
  Control Text3{*this, "Text3", Kind::TextBox, &Picture1,
                {.left = 8280, .top = 2280, .width = 975, .height = 345, .tabIndex = 9, .locked = true,
                 .maxLength = 8}};
  Control Text5{*this, "Text5", Kind::TextBox, &Picture1,
                {.left = 7440, .top = 2880, .width = 1815, .height = 3255, .tabIndex = 7, .locked = true,
                 .multiLine = true, .scrollBar = true}};
  // The two query buttons share one place; only the current state's button shows, and it is
  // the default button.
  Control Command1{*this, "Command1", Kind::Button, &Picture1,
                   {.left = 7440, .top = 6360, .width = 1815, .height = 375, .text = "锥/角公差查询", .tabIndex = 6,
                    .isDefault = true}};
  Control Commandzy{*this, "Commandzy", Kind::Button, &Picture1,
                    {.left = 7440, .top = 6360, .width = 1815, .height = 375, .text = "锥/角公差查询",
                     .tabIndex = 11, .visible = false}};
  Control Command2{*this, "Command2", Kind::Button, nullptr,
                   {.left = 5040, .top = 7200, .width = 2175, .height = 375, .text = "查看莫氏锥度说明",
                    .tabIndex = 12}};
  Control 返回{*this, "返回", Kind::Button, nullptr,
               {.left = 7560, .top = 7200, .width = 1815, .height = 375, .text = "返 回 主 窗 口", .tabIndex = 2,
                .isCancel = true}};

  void Form_Load() override;
  void Check1_Click();
  void Text1_Change();
  void Combo1_Change();
  void Combo1_Click();
  void Command1_Click();
  void Commandzy_Click();
  void Command2_Click();
  void 返回_Click();
};

}  // namespace lh
