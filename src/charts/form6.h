// The charts window: unit conversion tables, SI prefixes, the Greek alphabet and area and
// volume formulae as pictures. Each chart button shows one stored chart in the picture box.
#pragma once

#include "forms/form.h"
#include "forms/program.h"
#include "charts/unit_charts_data.h"

namespace lh {

class Form6 : public Form {
 public:
  static constexpr const char* kName = "Form6";
  explicit Form6(Program& program);

  // The picture box comes first so that both button rows lie above it. It takes no clicks.
  Control Picture1{*this, "Picture1", Kind::PictureBox, nullptr,
                   {.left = 120, .top = 480, .width = 9615, .height = 6615, .tabIndex = 9, .enabled = false,
                    .picture = charts::kInitialLengthChart}};

  Control Command1{*this, "Command1", Kind::Button, nullptr,
                   {.left = 120, .top = 120, .width = 1215, .height = 375, .text = "长度单位", .tabIndex = 0}};
  Control Command2{*this, "Command2", Kind::Button, nullptr,
                   {.left = 1320, .top = 120, .width = 1215, .height = 375, .text = "面积单位", .tabIndex = 1}};
  Control Command3{*this, "Command3", Kind::Button, nullptr,
                   {.left = 2520, .top = 120, .width = 1215, .height = 375, .text = "体积单位", .tabIndex = 2}};
  Control Command4{*this, "Command4", Kind::Button, nullptr,
                   {.left = 3720, .top = 120, .width = 1215, .height = 375, .text = "质量单位", .tabIndex = 3}};
  Control Command5{*this, "Command5", Kind::Button, nullptr,
                   {.left = 4920, .top = 120, .width = 1215, .height = 375, .text = "力学.功率", .tabIndex = 4}};
  Control Command6{*this, "Command6", Kind::Button, nullptr,
                   {.left = 6120, .top = 120, .width = 1215, .height = 375, .text = "温度.热能", .tabIndex = 5}};
  Control Command7{*this, "Command7", Kind::Button, nullptr,
                   {.left = 7320, .top = 120, .width = 1215, .height = 375, .text = "国际词头", .tabIndex = 6}};
  Control Command8{*this, "Command8", Kind::Button, nullptr,
                   {.left = 8520, .top = 120, .width = 1215, .height = 375, .text = "希腊字母", .tabIndex = 7}};
  Control 返回{*this, "返回", Kind::Button, nullptr,
               {.left = 8080, .top = 7200, .width = 1620, .height = 375, .text = "返回 主窗口", .tabIndex = 8,
                .isCancel = true}};
  Control Command9{*this, "Command9", Kind::Button, nullptr,
                   {.left = 150, .top = 6690, .width = 1820, .height = 375, .text = "三角/多边形面积", .tabIndex = 10}};
  Control Command10{*this, "Command10", Kind::Button, nullptr,
                    {.left = 1950, .top = 6690, .width = 1460, .height = 375, .text = "圆/扇形面积", .tabIndex = 11}};
  Control Command11{*this, "Command11", Kind::Button, nullptr,
                    {.left = 3390, .top = 6690, .width = 1500, .height = 375, .text = "几何曲线面积", .tabIndex = 12}};
  Control Command12{*this, "Command12", Kind::Button, nullptr,
                    {.left = 4880, .top = 6690, .width = 1620, .height = 375, .text = "棱柱/棱锥体积", .tabIndex = 13}};
  Control Command13{*this, "Command13", Kind::Button, nullptr,
                    {.left = 6480, .top = 6690, .width = 1620, .height = 375, .text = "圆柱/圆锥体积", .tabIndex = 14}};
  Control Command14{*this, "Command14", Kind::Button, nullptr,
                    {.left = 8090, .top = 6690, .width = 1620, .height = 375, .text = "几何曲线体积", .tabIndex = 15}};

  // Picture stores: the unit charts hidden below the client area, the formula charts shown
  // but right of it.
  Control Image1{*this, "Image1", Kind::Image, nullptr,
                 {.left = 120, .top = 7920, .width = 9615, .height = 6615, .visible = false,
                  .picture = charts::kLengthChart}};
  Control Image2{*this, "Image2", Kind::Image, nullptr,
                 {.left = 240, .top = 7920, .width = 9615, .height = 6615, .visible = false,
                  .picture = charts::kAreaChart}};
  Control Image3{*this, "Image3", Kind::Image, nullptr,
                 {.left = 360, .top = 7920, .width = 9615, .height = 6615, .visible = false,
                  .picture = charts::kVolumeChart}};
  Control Image4{*this, "Image4", Kind::Image, nullptr,
                 {.left = 480, .top = 7920, .width = 9615, .height = 6615, .visible = false,
                  .picture = charts::kMassChart}};
  Control Image5{*this, "Image5", Kind::Image, nullptr,
                 {.left = 600, .top = 7920, .width = 9615, .height = 6615, .visible = false,
                  .picture = charts::kMechanicsChart}};
  Control Image6{*this, "Image6", Kind::Image, nullptr,
                 {.left = 720, .top = 7920, .width = 9615, .height = 6615, .visible = false,
                  .picture = charts::kHeatChart}};
  Control Image7{*this, "Image7", Kind::Image, nullptr,
                 {.left = 840, .top = 7920, .width = 9615, .height = 6615, .visible = false,
                  .picture = charts::kPrefixChart}};
  Control Image8{*this, "Image8", Kind::Image, nullptr,
                 {.left = 960, .top = 7920, .width = 9615, .height = 6615, .visible = false,
                  .picture = charts::kGreekChart}};
  Control Image11{*this, "Image11", Kind::Image, nullptr,
                  {.left = 10320, .top = 480, .width = 9615, .height = 6615, .picture = charts::kPolygonAreaChart}};
  Control Image12{*this, "Image12", Kind::Image, nullptr,
                  {.left = 10440, .top = 480, .width = 9615, .height = 6615, .picture = charts::kCircleAreaChart}};
  Control Image13{*this, "Image13", Kind::Image, nullptr,
                  {.left = 10560, .top = 480, .width = 9615, .height = 6615, .picture = charts::kCurveAreaChart}};
  Control Image21{*this, "Image21", Kind::Image, nullptr,
                  {.left = 10680, .top = 480, .width = 9615, .height = 6615, .picture = charts::kPrismVolumeChart}};
  Control Image22{*this, "Image22", Kind::Image, nullptr,
                  {.left = 10800, .top = 480, .width = 9615, .height = 6615,
                   .picture = charts::kCylinderVolumeChart}};
  Control Image23{*this, "Image23", Kind::Image, nullptr,
                  {.left = 10920, .top = 480, .width = 9615, .height = 6615, .picture = charts::kCurvedVolumeChart}};

  void 返回_Click();
};

}  // namespace lh
