// The main window: the panel shared by the standard, geometric and general tolerance modes,
// the remarks and symbol boxes, and the menu bar from which every other window opens.
// Its handlers live with the subsystem that owns them: standard mode and menus here,
// the geometric mode in geometric/, the general mode in general/.
#pragma once

#include "forms/form.h"
#include "forms/program.h"
#include "main/standard/limit_tables.h"

namespace lh {

class Form1 : public Form {
 public:
  static constexpr const char* kName = "Form1";
  explicit Form1(Program& program);

  // Client area 7020 x 7365 twips below the menu bar.
  Control Frame1{*this, "Frame1", Kind::Frame, nullptr,
                 {.left = 120, .top = 120, .width = 6775, .height = 2895,
                  .text = " 尺寸.形位公差(GB/T1800.3、GB/T1801-1999、GB/T1184-1996) ", .tabIndex = 0,
                  .foreColour = kDarkBlue}};
  Control Frame4{*this, "Frame4", Kind::Frame, &Frame1,
                 {.left = 4420, .top = 200, .width = 150, .height = 2700, .tabIndex = 35}};
  Control Frame3{*this, "Frame3", Kind::Frame, nullptr,
                 {.left = 120, .top = 3160, .width = 4455, .height = 4065, .text = " 备注.说明", .tabIndex = 23,
                  .foreColour = kDarkBlue}};
  Control Frame2{*this, "Frame2", Kind::Frame, nullptr,
                 {.left = 4680, .top = 3160, .width = 2220, .height = 4065, .text = " 旧国标.新国标对照",
                  .tabIndex = 18, .foreColour = kDarkBlue}};

  Control Label1{*this, "Label1", Kind::Label, &Frame1,
                 {.left = 280, .top = 300, .width = 855, .height = 255, .text = "基本尺寸", .tabIndex = 2}};
  Control Text1{*this, "Text1", Kind::TextBox, &Frame1,
                {.left = 240, .top = 560, .width = 880, .height = 315, .tabIndex = 1, .maxLength = 6}};
  Control Text2{*this, "Text2", Kind::ComboBox, &Frame1,
                {.left = 1240, .top = 560, .width = 735, .height = 330, .text = " h", .tabIndex = 22}};
  Control Text3{*this, "Text3", Kind::ComboBox, &Frame1,
                {.left = 2040, .top = 560, .width = 780, .height = 330, .text = " 7级", .tabIndex = 21}};
  Control Check1{*this, "Check1", Kind::CheckBox, &Frame1,
                 {.left = 3000, .top = 400, .width = 1215, .height = 615, .text = "自由公差 铸锻焊件", .tabIndex = 16,
                  .foreColour = kDarkBlue}};
  Control Label8{*this, "Label8", Kind::Label, &Frame1,
                 {.left = 280, .top = 1080, .width = 975, .height = 255, .text = "截面尺寸:", .tabIndex = 31,
                  .visible = false, .foreColour = kDarkRed}};
  Control Text9{*this, "Text9", Kind::TextBox, &Frame1,
                {.left = 1240, .top = 1020, .width = 1575, .height = 315, .text = "填锻件截面尺寸", .tabIndex = 30,
                 .visible = false, .maxLength = 14, .foreColour = kDarkRed}};
  Control Combo1{*this, "Combo1", Kind::ComboBox, &Frame1,
                 {.left = 1240, .top = 1020, .width = 1575, .height = 330, .text = "CT12", .tabIndex = 33,
                  .visible = false, .foreColour = kDarkRed}};
  Control Label4{*this, "Label4", Kind::Label, &Frame1,
                 {.left = 280, .top = 1500, .width = 975, .height = 255, .text = "上 偏 差:", .tabIndex = 6}};
  Control Text4{*this, "Text4", Kind::TextBox, &Frame1,
                {.left = 1240, .top = 1440, .width = 975, .height = 315, .tabIndex = 4, .locked = true,
                 .backColour = kWhite}};
  Control Label9{*this, "Label9", Kind::Label, &Frame1,
                 {.left = 2300, .top = 1440, .width = 375, .height = 255, .text = "mm", .tabIndex = 26,
                  .font = {"宋体", 14.25}}};
  Control Label5{*this, "Label5", Kind::Label, &Frame1,
                 {.left = 280, .top = 1915, .width = 975, .height = 255, .text = "下 偏 差:", .tabIndex = 7}};
  Control Text5{*this, "Text5", Kind::TextBox, &Frame1,
                {.left = 1240, .top = 1840, .width = 975, .height = 315, .tabIndex = 5, .locked = true}};
  Control Label10{*this, "Label10", Kind::Label, &Frame1,
                  {.left = 2300, .top = 1830, .width = 375, .height = 255, .text = "mm", .tabIndex = 27,
                   .font = {"宋体", 14.25}}};
  Control Label6{*this, "Label6", Kind::Label, &Frame1,
                 {.left = 280, .top = 2345, .width = 975, .height = 255, .text = "形位公差:", .tabIndex = 14}};
  Control Text6{*this, "Text6", Kind::TextBox, &Frame1,
                {.left = 1240, .top = 2280, .width = 975, .height = 315, .tabIndex = 13, .locked = true,
                 .maxLength = 8, .backColour = kButtonFace}};
  Control Label11{*this, "Label11", Kind::Label, &Frame1,
                  {.left = 2240, .top = 2265, .width = 255, .height = 255, .text = "μ", .tabIndex = 28,
                   .transparent = true, .font = {"宋体", 14.25}}};
  Control Label12{*this, "Label12", Kind::Label, &Frame1,
                  {.left = 2450, .top = 2240, .width = 255, .height = 255, .text = "m", .tabIndex = 29,
                   .transparent = true, .font = {"宋体", 14.25}}};
  Control Label13{*this, "Label13", Kind::Label, &Frame1,
                  {.left = 2300, .top = 2240, .width = 375, .height = 255, .text = "mm", .tabIndex = 32,
                   .visible = false, .font = {"宋体", 14.25}}};
  Control Command1{*this, "Command1", Kind::Button, &Frame1,
                   {.left = 3060, .top = 1400, .width = 1095, .height = 350, .text = "公差查询", .tabIndex = 25,
                    .isDefault = true}};
  Control Command2{*this, "Command2", Kind::Button, &Frame1,
                   {.left = 3060, .top = 1400, .width = 1095, .height = 350, .text = "公差查询", .tabIndex = 17,
                    .visible = false}};
  Control Command3{*this, "Command3", Kind::Button, &Frame1,
                   {.left = 3060, .top = 1400, .width = 1095, .height = 350, .text = "公差查询", .tabIndex = 20,
                    .visible = false}};
  Control Command4{*this, "Command4", Kind::Button, &Frame1,
                   {.left = 3060, .top = 1830, .width = 1095, .height = 350, .text = "尺寸清零", .tabIndex = 15,
                    .isCancel = true}};
  Control Command5{*this, "Command5", Kind::Button, &Frame1,
                   {.left = 3060, .top = 2260, .width = 1095, .height = 350, .text = "优先配合", .tabIndex = 34}};
  Control Check2{*this, "Check2", Kind::CheckBox, &Frame1,
                 {.left = 4760, .top = 520, .width = 1815, .height = 375, .text = "加工件形位公差", .tabIndex = 3,
                  .foreColour = kDarkBlue}};
  Control Op1{*this, "Op1", Kind::OptionButton, &Frame1,
              {.left = 4760, .top = 960, .width = 1815, .height = 255, .text = "直线度、平面度", .tabIndex = 8,
               .enabled = false, .toolTip = "范围1～10000"}};
  Control Op2{*this, "Op2", Kind::OptionButton, &Frame1,
              {.left = 4760, .top = 1310, .width = 1815, .height = 255, .text = "圆  度、圆柱度", .tabIndex = 9,
               .enabled = false, .toolTip = "范围1～500"}};
  Control Op3{*this, "Op3", Kind::OptionButton, &Frame1,
              {.left = 4760, .top = 1660, .width = 1815, .height = 255, .text = "同轴度、对称度", .tabIndex = 11,
               .enabled = false, .toolTip = "范围1～10000"}};
  Control Op4{*this, "Op4", Kind::OptionButton, &Frame1,
              {.left = 4760, .top = 2010, .width = 1815, .height = 255, .text = "圆跳动、全跳动", .tabIndex = 12,
               .enabled = false, .toolTip = "范围1～10000"}};
  Control Op5{*this, "Op5", Kind::OptionButton, &Frame1,
              {.left = 4760, .top = 2360, .width = 1815, .height = 255, .text = "平行垂直倾斜度", .tabIndex = 10,
               .enabled = false, .toolTip = "范围1～10000"}};
  Control Timer1{*this, "Timer1", Kind::Timer, nullptr, {.enabled = true, .interval = 50}};
  Control Timer2{*this, "Timer2", Kind::Timer, nullptr, {.enabled = false, .interval = 50}};

  Control Text8{*this, "Text8", Kind::TextBox, &Frame3,
                {.left = 240, .top = 360, .width = 3975, .height = 3540, .tabIndex = 24, .locked = true,
                 .multiLine = true, .scrollBar = true, .foreColour = kDarkBlue}};
  Control Text7{*this, "Text7", Kind::TextBox, &Frame2,
                {.left = 200, .top = 360, .width = 1815, .height = 3540, .tabIndex = 19, .locked = true,
                 .multiLine = true, .scrollBar = true}};

  // The menu bar.
  Control 文件{*this, "文件", Kind::Menu, nullptr, {.text = "文件菜单  "}};
  Control 自由公差{*this, "自由公差", Kind::Menu, &文件, {.text = "自由公差"}};
  Control 形位公差{*this, "形位公差", Kind::Menu, &文件, {.text = "形位公差"}};
  Control 间隔1{*this, "间隔1", Kind::Menu, &文件, {.text = "-"}};
  Control 重新输入{*this, "重新输入", Kind::Menu, &文件, {.text = "标准公差", .enabled = false}};
  Control 间隔2{*this, "间隔2", Kind::Menu, &文件, {.text = "-"}};
  Control 退出程序{*this, "退出程序", Kind::Menu, &文件, {.text = "退出程序"}};
  Control 扩展{*this, "扩展", Kind::Menu, nullptr, {.text = "扩展查询  "}};
  Control 螺纹公差{*this, "螺纹公差", Kind::Menu, &扩展, {.text = "螺纹公差"}};
  Control 螺纹要素{*this, "螺纹要素", Kind::Menu, &螺纹公差, {.text = "普通螺纹"}};
  Control 欧美螺纹{*this, "欧美螺纹", Kind::Menu, &螺纹公差, {.text = "螺纹分类"}};
  Control 键公差{*this, "键公差", Kind::Menu, &扩展, {.text = "销键公差"}};
  Control 销公差分支{*this, "销公差分支", Kind::Menu, &键公差, {.text = "销公差"}};
  Control 键公差分支{*this, "键公差分支", Kind::Menu, &键公差, {.text = "键公差"}};
  Control 轴承公差{*this, "轴承公差", Kind::Menu, &扩展, {.text = "轴承公差"}};
  Control 链带公差{*this, "链带公差", Kind::Menu, &扩展, {.text = "链轮带轮", .enabled = false}};
  Control 蜗轮公差{*this, "蜗轮公差", Kind::Menu, &扩展, {.text = "齿轮蜗轮", .enabled = false}};
  Control 附录{*this, "附录", Kind::Menu, nullptr, {.text = "附录资料  "}};
  Control 结构要素{*this, "结构要素", Kind::Menu, &附录, {.text = "结构要素"}};
  Control 螺钉沉孔{*this, "螺钉沉孔", Kind::Menu, &结构要素, {.text = "沉头孔"}};
  Control 中心孔{*this, "中心孔", Kind::Menu, &结构要素, {.text = "中心孔"}};
  Control 退刀槽{*this, "退刀槽", Kind::Menu, &结构要素, {.text = "退刀槽", .enabled = false}};
  Control 挡圈槽{*this, "挡圈槽", Kind::Menu, &结构要素, {.text = "挡圈槽", .enabled = false}};
  Control 密封槽{*this, "密封槽", Kind::Menu, &结构要素, {.text = "密封槽", .enabled = false}};
  Control 锥角参数{*this, "锥角参数", Kind::Menu, &附录, {.text = "锥角参数"}};
  Control 吊装要素{*this, "吊装要素", Kind::Menu, &附录, {.text = "吊装参数"}};
  Control 材料密度{*this, "材料密度", Kind::Menu, &附录, {.text = "材料密度"}};
  Control 计量单位{*this, "计量单位", Kind::Menu, &附录, {.text = "计量单位"}};
  Control 帮助菜单{*this, "帮助菜单", Kind::Menu, nullptr, {.text = "帮助菜单"}};
  Control 关于软件{*this, "关于软件", Kind::Menu, &帮助菜单, {.text = "关于软件"}};
  Control 期待关注{*this, "期待关注", Kind::Menu, &帮助菜单, {.text = "期待关注"}};

  // Start-up, standard mode, clearing and exit (main/form1.cpp).
  void Form_Load() override;
  void closeRequested() override;  // Form_QueryUnload: ends the program
  void Form_QueryUnload();
  void 重新输入_Click();
  void 退出程序_Click();
  void Command4_Click();
  void Text1_Change();
  void Text2_Change();
  void Text2_Click();
  void Text3_Change();
  void clearResults();
  // Shared by every way back to the standard mode. The panel's look (buttons, colours, units,
  // the second-size box) raises no event; the lists and selections come after it, then the
  // mode menu entries.
  void layOutStandardPanel();
  void restoreStandardLists();

  // The standard query and its staged tables (main/standard/standard_query.cpp).
  LimitTables limitTables;
  void fillToleranceTable();
  void fillDeviationStage1();
  // Runs the deviation stages whose timers have not ticked yet and disarms those timers, so a
  // query never reads cells that are still empty.
  void runPendingDeviationStages();
  void Command1_Click();
  void Timer1_Timer();
  void Timer2_Timer();

  // The geometric mode (main/geometric/form1_geometric.cpp).
  void Check2_Click();
  void 形位公差_Click();
  void Op1_Click();
  void Op2_Click();
  void Op3_Click();
  void Op4_Click();
  void Op5_Click();
  void Command3_Click();
  // The last step of Text3_Click: the option's class note for " H级", " K级" or " L级" when an
  // option is on, else the geometric notes while the geometric mode is on.
  void writeClassOrGeometricNotes();

  // The general mode (main/general/form1_general.cpp).
  void Check1_Click();
  void 自由公差_Click();
  void Combo1_Click();
  void Command2_Click();
  void Text3_Click();
  void Text9_Change();
  void Text9_Click();
  // The general-mode set-up shared by Check1_Click and the menu entry 自由公差.
  void setUpGeneralPanel();

  // Openers of the secondary windows (main/openers.cpp).
  void Command5_Click();
  void 螺纹要素_Click();
  void 欧美螺纹_Click();
  void 销公差分支_Click();
  void 键公差分支_Click();
  void 轴承公差_Click();
  void 螺钉沉孔_Click();
  void 中心孔_Click();
  void 锥角参数_Click();
  void 吊装要素_Click();
  void 材料密度_Click();
  void 计量单位_Click();
  void 关于软件_Click();
  void 期待关注_Click();
};

// The grade lists of Text3.
inline constexpr std::string_view kStandardGrades[] = {" 1级", " 2级", " 3级", " 4级", " 5级", " 6级", " 7级", " 8级",
                                                       " 9级", "10级", "11级", "12级", "13级", "14级", "15级", "16级"};
// The deviation letters of Text2, shafts first.
inline constexpr std::string_view kDeviationLetters[] = {
    " a", " b", " c", "cd", " d", " e", "ef", " f", "fg", " g", " h", "js", " j", " k", " m", " n", " p", " r", " s",
    " t", " u", " v", " x", " y", " z", "za", "zb", "zc", " A", " B", " C", "CD", " D", " E", "EF", " F", "FG", " G",
    " H", "JS", " J", " K", " M", " N", " P", " R", " S", " T", " U", " V", " X", " Y", " Z", "ZA", "ZB", "ZC"};

// The remarks text of the standard mode.
const std::string& remarksText();
// The old-to-new fit symbol table shown in Text7.
const std::string& symbolTableText();

}  // namespace lh
