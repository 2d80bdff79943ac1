// The preferred-fits window: the table of fits on hole or shaft basis as a picture, a
// clickable hotspot over each preferred fit, and the limit deviations of hole and shaft for
// the size in its size box. The main window's button "优先配合" opens it with its own size.
#pragma once

#include <array>

#include "forms/form.h"
#include "forms/program.h"

namespace lh {

class Form3 : public Form {
 public:
  static constexpr const char* kName = "Form3";
  explicit Form3(Program& program);

  // Client area 11010 x 7665 twips. Form_Load does nothing: creation builds the whole state.
  Control Picture1{*this, "Picture1", Kind::PictureBox, nullptr,
                   {.left = 100, .top = 120, .width = 10820, .height = 6720, .tabIndex = 0, .border = true}};
  Control Label22{*this, "Label22", Kind::Label, nullptr,
                  {.left = 240, .top = 7080, .width = 2535, .height = 375, .text = "执行标准：GB/T1801", .tabIndex = 31,
                   .transparent = true}};
  Control 返回{*this, "返回", Kind::Button, nullptr,
               {.left = 8880, .top = 7080, .width = 1815, .height = 375, .text = "返 回 主 窗 口", .tabIndex = 32,
                .isCancel = true}};
  // Picture stores, placed outside the client area so they are never seen.
  Control Image1{*this, "Image1", Kind::Image, nullptr,
                 {.left = 11040, .top = 840, .width = 10800, .height = 6675, .picture = "fits_hole_basis"}};
  Control Image2{*this, "Image2", Kind::Image, nullptr,
                 {.left = 1800, .top = 7680, .width = 10800, .height = 6675, .picture = "fits_shaft_basis"}};

  // Inside Picture1: the size box, the four result boxes, the description and the basis.
  Control Label19{*this, "Label19", Kind::Label, &Picture1,
                  {.left = 5160, .top = 4395, .width = 975, .height = 735, .text = "尺  寸:",
                   .foreColour = Colour::fromRgb(0, 0, 0), .backColour = kWhite}};
  Control Text1{*this, "Text1", Kind::TextBox, &Picture1,
                {.left = 5880, .top = 4320, .width = 735, .height = 345, .tabIndex = 16, .maxLength = 6}};
  Control Label14{*this, "Label14", Kind::Label, &Picture1,
                  {.left = 6640, .top = 4320, .width = 495, .height = 495, .text = "mm", .backColour = kWhite,
                   .font = {"宋体", 12}}};
  Control Label20{*this, "Label20", Kind::Label, &Picture1,
                  {.left = 5160, .top = 5040, .width = 975, .height = 840, .text = "孔公差：", .backColour = kWhite}};
  Control Text2{*this, "Text2", Kind::TextBox, &Picture1,
                {.left = 5880, .top = 4800, .width = 735, .height = 345, .tabIndex = 17, .locked = true}};
  Control Label15{*this, "Label15", Kind::Label, &Picture1,
                  {.left = 6640, .top = 4800, .width = 495, .height = 375, .text = "mm", .backColour = kWhite,
                   .font = {"宋体", 12}}};
  Control Text3{*this, "Text3", Kind::TextBox, &Picture1,
                {.left = 5880, .top = 5160, .width = 735, .height = 345, .tabIndex = 18, .locked = true}};
  Control Label16{*this, "Label16", Kind::Label, &Picture1,
                  {.left = 6640, .top = 5160, .width = 615, .height = 495, .text = "mm", .backColour = kWhite,
                   .font = {"宋体", 12}}};
  Control Label21{*this, "Label21", Kind::Label, &Picture1,
                  {.left = 5160, .top = 5835, .width = 975, .height = 525, .text = "轴公差：", .backColour = kWhite}};
  Control Text4{*this, "Text4", Kind::TextBox, &Picture1,
                {.left = 5880, .top = 5640, .width = 735, .height = 345, .tabIndex = 19, .locked = true}};
  Control Label17{*this, "Label17", Kind::Label, &Picture1,
                  {.left = 6640, .top = 5640, .width = 495, .height = 375, .text = "mm", .backColour = kWhite,
                   .font = {"宋体", 12}}};
  Control Text5{*this, "Text5", Kind::TextBox, &Picture1,
                {.left = 5880, .top = 6000, .width = 735, .height = 345, .tabIndex = 20, .locked = true}};
  Control Label18{*this, "Label18", Kind::Label, &Picture1,
                  {.left = 6640, .top = 6000, .width = 495, .height = 375, .text = "mm", .backColour = kWhite,
                   .font = {"宋体", 12}}};
  Control Text6{*this, "Text6", Kind::TextBox, &Picture1,
                {.left = 7080, .top = 4320, .width = 2295, .height = 2055,
                 .text = "  点击优先公差配合\r\n即可得到相应的公差\r\n值。\r\n", .tabIndex = 21, .locked = true,
                 .multiLine = true, .scrollBar = true}};
  Control Label999{*this, "Label999", Kind::Label, &Picture1,
                   {.left = 9360, .top = 4320, .width = 1215, .height = 2055, .backColour = kWhite}};
  Control Option1{*this, "Option1", Kind::OptionButton, &Picture1,
                  {.left = 9480, .top = 4320, .width = 975, .height = 495, .text = "基轴制", .tabIndex = 1,
                   .backColour = kWhite, .value = 0}};
  Control Option2{*this, "Option2", Kind::OptionButton, &Picture1,
                  {.left = 9480, .top = 4800, .width = 975, .height = 375, .text = "基孔制", .tabIndex = 2,
                   .backColour = kWhite, .value = 1}};

  // The red outlines of the fit cells: pure red (foreColour), 3 pixels wide (borderWidth),
  // transparent inside. They lie beneath the hotspots, so a click inside a cell reaches its
  // hotspot.
  Control g6{*this, "g6", Kind::Shape, &Picture1, outline(3700, 1440, 480, 840)};
  Control h6{*this, "h6", Kind::Shape, &Picture1, outline(4220, 1440, 495, 840)};
  Control k6{*this, "k6", Kind::Shape, &Picture1, outline(5280, 1440, 460, 840)};
  Control n6{*this, "n6", Kind::Shape, &Picture1, outline(6260, 1440, 440, 840)};
  Control p6{*this, "p6", Kind::Shape, &Picture1, outline(6760, 1440, 465, 840)};
  Control s6{*this, "s6", Kind::Shape, &Picture1, outline(7750, 1440, 450, 840)};
  Control u6{*this, "u6", Kind::Shape, &Picture1, outline(8750, 1440, 450, 840)};
  Control f7{*this, "f7", Kind::Shape, &Picture1, outline(3210, 2310, 465, 820)};
  Control h7{*this, "h7", Kind::Shape, &Picture1, outline(4220, 2310, 495, 825)};
  Control d9{*this, "d9", Kind::Shape, &Picture1, outline(2200, 4000, 500, 820)};
  Control h9{*this, "h9", Kind::Shape, &Picture1, outline(4220, 4000, 500, 820)};
  Control c11{*this, "c11", Kind::Shape, &Picture1, outline(1650, 5730, 500, 820)};
  Control h11{*this, "h11", Kind::Shape, &Picture1, outline(4220, 5730, 500, 820)};

  // The hotspots over the shaded cells of the charts, one per preferred fit.
  Control Label1{*this, "Label1", Kind::Label, &Picture1, hotspot(3760, 1480, 375, 735, 3)};
  Control Label2{*this, "Label2", Kind::Label, &Picture1, hotspot(4250, 1480, 450, 735, 4)};
  Control Label3{*this, "Label3", Kind::Label, &Picture1, hotspot(5320, 1480, 375, 735, 5)};
  Control Label4{*this, "Label4", Kind::Label, &Picture1, hotspot(6280, 1480, 420, 735, 6)};
  Control Label5{*this, "Label5", Kind::Label, &Picture1, hotspot(6780, 1480, 400, 735, 7)};
  Control Label6{*this, "Label6", Kind::Label, &Picture1, hotspot(7760, 1480, 440, 735, 8)};
  Control Label7{*this, "Label7", Kind::Label, &Picture1, hotspot(8780, 1480, 375, 735, 9)};
  Control Label8{*this, "Label8", Kind::Label, &Picture1, hotspot(3240, 2400, 375, 735, 10)};
  Control Label9{*this, "Label9", Kind::Label, &Picture1, hotspot(4200, 2400, 495, 735, 11)};
  Control Label10{*this, "Label10", Kind::Label, &Picture1, hotspot(2200, 4080, 460, 735, 12)};
  Control Label11{*this, "Label11", Kind::Label, &Picture1, hotspot(4200, 4080, 495, 705, 13)};
  Control Label12{*this, "Label12", Kind::Label, &Picture1, hotspot(1680, 5760, 375, 855, 14)};
  Control Label13{*this, "Label13", Kind::Label, &Picture1, hotspot(4200, 5760, 495, 840, 15)};

  // The outlines and hotspots in their order; the i-th hotspot belongs to the i-th outline.
  const std::array<Control*, 13> shapes{&g6, &h6, &k6, &n6, &p6, &s6, &u6, &f7, &h7, &d9, &h9, &c11, &h11};
  const std::array<Control*, 13> hotspots{&Label1, &Label2,  &Label3,  &Label4,  &Label5,  &Label6, &Label7,
                                          &Label8, &Label9, &Label10, &Label11, &Label12, &Label13};

  // Handlers.
  void Option1_Click();
  void Option2_Click();
  void Picture1_Click();
  void Text1_Change();
  void 返回_Click();

  // Empties the four result boxes, writes the hint into the description box and hides every
  // outline.
  void resetFitView();
  // Hides the 13 outlines in their order.
  void hideShapes();
  // Empties the four result boxes in the order hole upper, hole lower, shaft upper, shaft lower.
  void clearDeviations();
  // What a click on the fit hotspot `index` (0 = Label1) does (fits/fit_lookup.cpp).
  void lookUpFit(int index);

 private:
  static Design outline(int left, int top, int width, int height) {
    return {.left = left, .top = top, .width = width, .height = height, .visible = false, .transparent = true,
            .foreColour = kRed, .borderWidth = 3};
  }
  static Design hotspot(int left, int top, int width, int height, int tabIndex) {
    return {.left = left, .top = top, .width = width, .height = height, .tabIndex = tabIndex, .tabStop = false,
            .transparent = true, .cursor = Cursor::Hand};
  }
};

// The hint that replaces a fit's description when the view is reset.
inline constexpr std::string_view kFitHint = "  点击优先公差配合即可得到相应的公差值。";

}  // namespace lh
