// The about window: title, edition and version, a feature list on request, and the support
// text box that the help menu's second entry shows.
#pragma once

#include <string>

#include "forms/form.h"
#include "forms/program.h"

namespace lh {

class Form9 : public Form {
 public:
  static constexpr const char* kName = "Form9";
  explicit Form9(Program& program);

  // Declared from the bottom of the window up: the icon and the title labels lie under the
  // two text boxes, the feature list above the support text, the buttons above all.
  Control Image1{*this, "Image1", Kind::Image, nullptr,
                 {.left = 360, .top = 360, .width = 720, .height = 720, .picture = "program"}};
  Control Label1{*this, "Label1", Kind::Label, nullptr,
                 {.left = 1380, .top = 320, .width = 2400, .height = 1455, .tabIndex = 0, .transparent = true,
                  .wordWrap = true, .foreColour = kDarkBlue}};
  Control Label2{*this, "Label2", Kind::Label, nullptr,
                 {.left = 2110, .top = 600, .width = 1935, .height = 375, .text = "", .tabIndex = 1,
                  .transparent = true, .foreColour = kDarkBlue}};
  Control Label3{*this, "Label3", Kind::Label, nullptr,
                 {.left = 1480, .top = 1845, .width = 2175, .height = 255, .text = "版本编号：9.0.1", .tabIndex = 2,
                  .transparent = true, .foreColour = kDarkBlue}};
  Control Label4{*this, "Label4", Kind::Label, nullptr,
                 {.left = 1480, .top = 2100, .width = 2415, .height = 255, .text = "", .tabIndex = 3,
                  .transparent = true, .foreColour = kDarkBlue}};
  Control Text1{*this, "Text1", Kind::TextBox, nullptr,
                {.left = 200, .top = 300, .width = 3795, .height = 2020, .tabIndex = 7, .visible = false,
                 .locked = true, .multiLine = true, .scrollBar = true, .tabStop = false, .backColour = kButtonFace}};
  // A text box despite its name: the feature list.
  Control Label5{*this, "Label5", Kind::TextBox, nullptr,
                 {.left = 1365, .top = 300, .width = 2625, .height = 2020, .tabIndex = 6, .visible = false,
                  .locked = true, .multiLine = true, .scrollBar = true, .tabStop = false, .foreColour = kDarkBlue,
                  .backColour = kButtonFace}};
  Control Command2{*this, "Command2", Kind::Button, nullptr,
                   {.left = 220, .top = 1920, .width = 1000, .height = 375, .text = "功能简介", .tabIndex = 5}};
  // The return button lies right of the client area: only Esc reaches it.
  Control Command1{*this, "Command1", Kind::Button, nullptr,
                   {.left = 4320, .top = 1920, .width = 495, .height = 495, .text = "返回", .tabIndex = 4,
                    .isCancel = true}};

  void Form_Load() override;
  void Form_Click() override;
  void Command1_Click();
  void Command2_Click();
  void Image1_Click();
  void Label1_Click();
  void Label2_Click();
  void Label3_Click();
  void Label4_Click();

 private:
  // Shows the feature list, or the title labels with `titleCaption` on the toggle button.
  void toggle(std::string_view titleCaption);
};

// The caption of the title label, the feature list and the support text.
const std::string& aboutTitleText();
const std::string& featureListText();
const std::string& supportText();

}  // namespace lh
