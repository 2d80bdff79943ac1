// The pins window: over a drawing of twelve pin types, three steps of a lookup, each run by a
// list choice: the pin type (Combo1, also typed or chosen on the drawing), the nominal diameter
// (Combo2: shear load, thread size and lengths, finished by two continuation ticks) and the
// length (Combo3: the large-end diameter of taper pins).
#pragma once

#include <array>

#include "forms/form.h"
#include "forms/program.h"
#include "pins/pin_rows.h"
#include "pins/pins_picture.h"

namespace lh {

class FormX : public Form {
 public:
  static constexpr const char* kName = "FormX";
  explicit FormX(Program& program);

  // On the window.
  Control Picture1{*this, "Picture1", Kind::PictureBox, nullptr,
                   {.left = 120, .top = 120, .width = 9615, .height = 6975, .tabIndex = 0, .border = true,
                    .backColour = kWhite, .picture = pins::kPinsDrawing}};
  Control Command1{*this, "Command1", Kind::Button, nullptr,
                   {.left = 5400, .top = 7200, .width = 1815, .height = 375, .text = "转到 键类查询",
                    .tabIndex = 12}};
  Control 返回{*this, "返回", Kind::Button, nullptr,
               {.left = 7560, .top = 7200, .width = 1815, .height = 375, .text = "返 回 主 窗 口", .tabIndex = 1,
                .isCancel = true}};

  // Inside Picture1: the three lists, their captions and the result boxes.
  Control Combo1{*this, "Combo1", Kind::ComboBox, &Picture1,
                 {.left = 7440, .top = 580, .width = 1815, .height = 330, .text = "销的类别", .tabIndex = 2}};
  Control Label4{*this, "Label4", Kind::Label, &Picture1,
                 {.left = 7440, .top = 1040, .width = 615, .height = 495, .text = "公称 直径: ", .tabIndex = 11,
                  .transparent = true}};
  Control Combo2{*this, "Combo2", Kind::ComboBox, &Picture1,
                 {.left = 8000, .top = 1160, .width = 1255, .height = 330, .tabIndex = 3}};
  Control Label2{*this, "Label2", Kind::Label, &Picture1,
                 {.left = 7440, .top = 1600, .width = 615, .height = 480, .text = "大头 直径:", .tabIndex = 8,
                  .transparent = true}};
  // Its background is the system's caption-text colour, white in the standard scheme.
  Control Text2{*this, "Text2", Kind::TextBox, &Picture1,
                {.left = 8000, .top = 1700, .width = 1240, .height = 330, .tabIndex = 6, .enabled = false,
                 .locked = true, .maxLength = 5, .backColour = kWhite}};
  Control Label1{*this, "Label1", Kind::Label, &Picture1,
                 {.left = 7460, .top = 2280, .width = 375, .height = 240, .text = "L= ", .tabIndex = 7,
                  .transparent = true, .font = {"宋体", 12}}};
  Control Combo3{*this, "Combo3", Kind::ComboBox, &Picture1,
                 {.left = 7755, .top = 2250, .width = 1500, .height = 330, .tabIndex = 10}};
  Control Label3{*this, "Label3", Kind::Label, &Picture1,
                 {.left = 7440, .top = 2745, .width = 2055, .height = 255, .text = "抗剪切载荷:", .tabIndex = 9,
                  .transparent = true}};
  Control Text1{*this, "Text1", Kind::TextBox, &Picture1,
                {.left = 7440, .top = 3000, .width = 1800, .height = 330, .tabIndex = 5, .locked = true,
                 .toolTip = "单个销子所能承受的最大剪切力(N)。"}};
  Control Text5{*this, "Text5", Kind::TextBox, &Picture1,
                {.left = 7440, .top = 3480, .width = 1815, .height = 3015, .tabIndex = 4, .locked = true,
                 .multiLine = true, .scrollBar = true}};

  // The continuations of the diameter choice.
  Control Timer1{*this, "Timer1", Kind::Timer, nullptr, {.enabled = false, .interval = 50}};
  Control Timer2{*this, "Timer2", Kind::Timer, nullptr, {.enabled = false, .interval = 50}};

  // The hotspots over the printed pin names: each chooses its pin type as the list does.
  Control Label5{*this, "Label5", Kind::Label, &Picture1, hotspot(pins::kHotspots[0].box, 13)};
  Control Label6{*this, "Label6", Kind::Label, &Picture1, hotspot(pins::kHotspots[1].box, 14)};
  Control Label7{*this, "Label7", Kind::Label, &Picture1, hotspot(pins::kHotspots[2].box, 15)};
  Control Label8{*this, "Label8", Kind::Label, &Picture1, hotspot(pins::kHotspots[3].box, 16)};
  Control Label10{*this, "Label10", Kind::Label, &Picture1, hotspot(pins::kHotspots[4].box, 17)};
  Control Label11{*this, "Label11", Kind::Label, &Picture1, hotspot(pins::kHotspots[5].box, 18)};
  Control Label12{*this, "Label12", Kind::Label, &Picture1, hotspot(pins::kHotspots[6].box, 19)};
  Control Label13{*this, "Label13", Kind::Label, &Picture1, hotspot(pins::kHotspots[7].box, 20)};
  Control Label14{*this, "Label14", Kind::Label, &Picture1, hotspot(pins::kHotspots[8].box, 21)};
  Control Label16{*this, "Label16", Kind::Label, &Picture1, hotspot(pins::kHotspots[9].box, 22)};

  // The hotspots in the order of pins::kHotspots.
  const std::array<Control*, 10> hotspots{&Label5,  &Label6,  &Label7,  &Label8,  &Label10,
                                          &Label11, &Label12, &Label13, &Label14, &Label16};

  void Form_Load() override;
  void Combo1_Change();
  void Combo1_Click();
  void Combo2_Click();
  void Combo3_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  void Command1_Click();
  void 返回_Click();

  // The type choice, run by both events of Combo1 and by every hotspot's change of its text.
  void chooseType();
  // A hotspot writes its type text into Combo1; the change runs the type choice.
  void hotspotClick(std::size_t index);

 private:
  // A matching length row: its second value, where it has one, then the length list.
  void applyLengthRow(const pins::PinLengthRow& row);

  static Design hotspot(const pins::TwipsBox& box, int tabIndex) {
    return {.left = box.left, .top = box.top, .width = box.width, .height = box.height, .tabIndex = tabIndex,
            .tabStop = false, .transparent = true, .cursor = Cursor::Hand};
  }
};

}  // namespace lh
