#include "main/form1.h"

#include "common/text.h"

namespace lh {

Form1::Form1(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0(厚载工程卷) ", 7020, 7365, "window", {.minimizeButton = true, .taskbarEntry = true, .hasMenu = true});

  for (auto letter : kDeviationLetters) Text2.addListEntry(letter);
  for (auto grade : kStandardGrades) Text3.addListEntry(grade);
  for (auto grade : {"CT8", "CT9", "CT10", "CT11", "CT12", "CT13", "CT14", "CT15", "CT16"}) Combo1.addListEntry(grade);
  Text7.setText(symbolTableText());

  Text1.onChange = [this] { Text1_Change(); };
  Text2.onChange = [this] { Text2_Change(); };
  Text2.onClick = [this] { Text2_Click(); };
  Text3.onChange = [this] { Text3_Change(); };
  Text3.onClick = [this] { Text3_Click(); };
  Text9.onChange = [this] { Text9_Change(); };
  Text9.onClick = [this] { Text9_Click(); };
  Combo1.onClick = [this] { Combo1_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  Command4.onClick = [this] { Command4_Click(); };
  Command5.onClick = [this] { Command5_Click(); };
  Check1.onClick = [this] { Check1_Click(); };
  Check2.onClick = [this] { Check2_Click(); };
  Op1.onClick = [this] { Op1_Click(); };
  Op2.onClick = [this] { Op2_Click(); };
  Op3.onClick = [this] { Op3_Click(); };
  Op4.onClick = [this] { Op4_Click(); };
  Op5.onClick = [this] { Op5_Click(); };
  Timer1.onTimer = [this] { Timer1_Timer(); };
  Timer2.onTimer = [this] { Timer2_Timer(); };

  自由公差.onClick = [this] { 自由公差_Click(); };
  形位公差.onClick = [this] { 形位公差_Click(); };
  重新输入.onClick = [this] { 重新输入_Click(); };
  退出程序.onClick = [this] { 退出程序_Click(); };
  螺纹要素.onClick = [this] { 螺纹要素_Click(); };
  欧美螺纹.onClick = [this] { 欧美螺纹_Click(); };
  销公差分支.onClick = [this] { 销公差分支_Click(); };
  键公差分支.onClick = [this] { 键公差分支_Click(); };
  轴承公差.onClick = [this] { 轴承公差_Click(); };
  螺钉沉孔.onClick = [this] { 螺钉沉孔_Click(); };
  中心孔.onClick = [this] { 中心孔_Click(); };
  锥角参数.onClick = [this] { 锥角参数_Click(); };
  吊装要素.onClick = [this] { 吊装要素_Click(); };
  材料密度.onClick = [this] { 材料密度_Click(); };
  计量单位.onClick = [this] { 计量单位_Click(); };
  关于软件.onClick = [this] { 关于软件_Click(); };
  期待关注.onClick = [this] { 期待关注_Click(); };

  // Keyboard focus starts in the size box (tab index 1 after the frame).
  Text1.setFocus();
}

const std::string& remarksText() {
  static const std::string text = joinLines({
      "    厚载工程卷翎衡通览宝典可查询10米内的加工公差、铸锻件公差，20米内的自由公差，50米内的焊接公差。",
      "",
      "    最新公差级别分为01、0至18级,本软件仅提供了常见的1至16级数据。",
      "",
      "    常规公差配合：",
      "",
      "    孔轴游合选:H/g",
      "    孔轴滑合选:H/h",
      "    穿销带键选:H/j",
      "    嵌入铜套选:H/n",
      "    红装压入选:H/r",
      "",
      " 孔轴配合一般采用基孔制的同级配合.",
  });
  return text;
}

const std::string& symbolTableText() {
  struct Pair {
    std::string_view oldSymbol;
    std::string_view newZones;
  };
  static constexpr Pair shafts[] = {
      {"d", "h6"},      {"d1", "h5"},    {"d3", "h7"},     {"d4", "h8/h9"}, {"d5", "h10"},   {"d6", "h11"},
      {"d7", "h12/h13"}, {"db", "g6"},   {"db1", "g5"},    {"dc", "f7"},    {"dc1", "f5/f6"}, {"dc3", "f8"},
      {"dc4", "f9"},    {"dc6", "d11"},  {"dc7", "c12/c13"}, {"dd", "e8"},  {"dd6", "c10/c11"}, {"de", "d8"},
      {"de4", "d9/d10"}, {"de6", "a11/b11"}, {"df", "c8"},  {"ga", "n6"},    {"gb", "m6"},    {"gc", "k6"},
      {"gd", "j6"},     {"ga1", "n5"},   {"gb1", "m5"},    {"gc1", "k5"},   {"gd1", "j5"},   {"ga3", "n7"},
      {"gb3", "m7"},    {"gc3", "k7"},   {"gd3", "j7/js7"}, {"ja4", "□"},   {"jb1", "s5"},   {"jb3", "u8"},
      {"jb4", "□"},     {"jc1", "r5"},   {"jc3", "s7"},    {"jc4", "□"},    {"jd", "u5/u6"}, {"je", "r6/s6"},
      {"je4", "□"},     {"jf", "r6"},
  };
  static constexpr Pair holes[] = {
      {"D", "H7"},      {"D1", "H6"},    {"D3", "H8"},      {"D4", "H8/H9"},  {"D5", "H11"},   {"D6", "D11"},
      {"D7", "H11/H12"}, {"Db", "G7"},   {"Db1", "G6"},     {"Dc", "F8"},     {"Dc1", "F7"},   {"Dc4", "F9"},
      {"Dc6", "D11"},   {"Dc7", "□"},    {"Dd", "E8/E9"},   {"Dd6", "B11/C11"}, {"De", "D8/D9"}, {"De4", "D9/D10"},
      {"De6", "A11/B11"}, {"Ga", "N7"},  {"Gb", "M7"},      {"Gc", "K7"},     {"Gd", "J7"},    {"Ga1", "N6"},
      {"Gb1", "M6"},    {"Gc1", "K6"},   {"Gd1", "J6"},     {"Ga3", "N8"},    {"Gb3", "M8"},   {"Gc3", "K8"},
      {"Gd3", "J8"},    {"Jb3", "U8"},   {"Jd", "U7/S7"},   {"Je", "R7/R8"},
  };
  static const std::string text = [] {
    std::string out;
    auto addLines = [&out](const auto& pairs) {
      for (const auto& p : pairs) {
        out += p.oldSymbol;
        out.append(3 - p.oldSymbol.size(), ' ');
        out += "----";
        out += p.newZones;
        out += "\r\n";
      }
    };
    out += "轴用公差对照表\r\n";
    addLines(shafts);
    out += "--------------\r\n";
    out += "孔用公差对照表\r\n";
    addLines(holes);
    return out;
  }();
  return text;
}

void Form1::clearResults() {
  Text4.setText("");
  Text5.setText("");
  Text6.setText("");
}

void Form1::Text1_Change() { clearResults(); }
void Form1::Text2_Change() { clearResults(); }
void Form1::Text2_Click() { clearResults(); }
void Form1::Text3_Change() { clearResults(); }

void Form1::Form_Load() {
  Text2.setListIndex(10);
  Text3.setListIndex(6);
  Text8.setText(remarksText());
  fillToleranceTable();
  fillDeviationStage1();
}

void Form1::重新输入_Click() {
  Label4.setCaption("上 偏 差:");
  Label5.setCaption("下 偏 差:");
  Check1.setValue(0);
  Check2.setValue(0);
  for (Control* op : {&Op1, &Op2, &Op3, &Op4, &Op5}) op->setValue(0);
  for (Control* op : {&Op1, &Op2, &Op3, &Op4, &Op5}) op->setEnabled(false);
  layOutStandardPanel();
  restoreStandardLists();
  Label6.setCaption("形位公差:");
  Text8.setText(remarksText());
}

void Form1::layOutStandardPanel() {
  Command3.setDefault(false);
  Command1.setDefault(true);
  Command1.setVisible(true);
  Text2.setLocked(false);
  Text2.setBackColour(kWindowBackground);
  Text4.setBackColour(kWindowBackground);
  Text5.setBackColour(kWindowBackground);
  Text6.setBackColour(kButtonFace);
  Command2.setVisible(false);
  Command3.setVisible(false);
  Text9.setVisible(false);
  Label8.setVisible(false);
  Label11.setVisible(true);
  Label12.setVisible(true);
  Label13.setVisible(false);
  Combo1.setVisible(false);
}

// The sixteen grades by position (a write just past the end appends), " h" and " 7级"
// selected (their click handlers run), and the mode menu entries of the standard mode.
void Form1::restoreStandardLists() {
  for (int i = 0; i < 16; ++i) Text3.setListEntry(i, kStandardGrades[i]);
  Text2.setListIndex(10);
  Text3.setListIndex(6);
  重新输入.setEnabled(false);
  自由公差.setEnabled(true);
  形位公差.setEnabled(true);
}

void Form1::Command4_Click() {
  Text1.setText("");
  Text4.setText("");
  Text5.setText("");
  Text6.setText("");
  Text9.setText("");
  Text1.setFocus();
}

// Closing the main window, by its close box or otherwise, ends the program at once.
void Form1::Form_QueryUnload() { program().end(); }
void Form1::closeRequested() { Form_QueryUnload(); }
void Form1::退出程序_Click() { program().end(); }

}  // namespace lh
