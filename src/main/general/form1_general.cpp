// The general mode of the main window: switching it on and off, the class panel that relabels
// the window for the chosen class, the second-size box Text9 and the general query.
#include <iterator>
#include <optional>
#include <string>

#include "common/lookup.h"
#include "common/numbers.h"
#include "main/general/general_rules_data.h"
#include "main/form1.h"

namespace lh {
namespace {

// Texts of Text9 that are no size: the prompts the class panel writes and the messages of the query.
constexpr std::string_view kSectionPrompt = "填锻件截面尺寸";
constexpr std::string_view kMaximumPrompt = "填铸件最大尺寸";
constexpr std::string_view kSectionMissing = "未填截面尺寸";
constexpr std::string_view kMaximumMissing = "未填最大尺寸";

constexpr int kClassListCapacity = 16;

}  // namespace

void Form1::Check1_Click() {
  Label4.setCaption("上 偏 差:");
  Label5.setCaption("下 偏 差:");
  if (Check1.value() == 1) {
    for (Control* op : {&Op1, &Op2, &Op3, &Op4, &Op5}) op->setValue(0);
    for (Control* op : {&Op1, &Op2, &Op3, &Op4, &Op5}) op->setEnabled(false);
    Check2.setValue(0);  // from the geometric mode: its handler lays out the standard mode first
    setUpGeneralPanel();
  } else {
    layOutStandardPanel();
    restoreStandardLists();
  }
  // Command2 is shown exactly when the mode was switched on, also after a nested Check2_Click.
  if (Command2.visible()) {
    Label6.setCaption("角度公差:");
    Text8.setText(machiningNotes());
  } else {
    Label6.setCaption("形位公差:");
    Text8.setText(remarksText());
  }
  Text1.setFocus();
}

// The set-up shared by Check1_Click and the menu entry: query button, locked letter box, units,
// the class list with "中等" chosen, empty results and the mode menu entries.
void Form1::setUpGeneralPanel() {
  Command1.setDefault(false);
  Command2.setDefault(true);
  Command2.setVisible(true);
  Text2.setLocked(true);
  Text2.setBackColour(kButtonFace);
  Command1.setVisible(false);
  Command3.setVisible(false);
  Label11.setVisible(false);
  Label12.setVisible(false);
  Label13.setVisible(true);
  replaceList(Text3, kGeneralClasses, kClassListCapacity);
  Text2.setText("");
  Text3.setListIndex(kMachinedMedium);
  clearResults();
  重新输入.setEnabled(true);
  自由公差.setEnabled(false);
  形位公差.setEnabled(true);
}

void Form1::自由公差_Click() {
  Label4.setCaption("上 偏 差:");
  Label5.setCaption("下 偏 差:");
  for (Control* op : {&Op1, &Op2, &Op3, &Op4, &Op5}) op->setValue(0);
  for (Control* op : {&Op1, &Op2, &Op3, &Op4, &Op5}) op->setEnabled(false);
  Check1.setValue(1);  // the entry is enabled only while Check1 is off, so Check1_Click runs here
  Check2.setValue(0);
  setUpGeneralPanel();
}

void Form1::Combo1_Click() { clearResults(); }

void Form1::Text3_Click() {
  clearResults();
  const std::string chosen = Text3.text();
  if (chosen == "锻压") {
    Label1.setCaption("长度尺寸");
    Label4.setCaption("长度公差:");
    Label5.setCaption("截面公差:");
    Label6.setCaption("         ");
    Text6.setBackColour(kButtonFace);
    Label8.setCaption("截面尺寸:");
    Label8.setVisible(true);
    Text9.setText(kSectionPrompt);
    Text9.setVisible(true);
    Combo1.setVisible(false);
    Text8.setText(forgedNotes());
  } else if (chosen == "焊接") {
    Label1.setCaption("基本尺寸");
    Label4.setCaption("轮廓公差:");
    Label5.setCaption("位置公差:");
    Label6.setCaption("角度公差:");
    Text6.setBackColour(kWindowBackground);
    Label8.setVisible(false);
    Text9.setVisible(false);
    Combo1.setVisible(false);
    Text8.setText(weldedNotes());
  } else if (chosen == "铸钢") {
    Label1.setCaption("基本尺寸");
    Label4.setCaption("壁厚上差:");
    Label5.setCaption("壁厚下差:");
    Label6.setCaption("尺寸公差:");
    Text6.setBackColour(kWindowBackground);
    Label8.setCaption("最大尺寸:");
    Label8.setVisible(true);
    Text9.setText(kMaximumPrompt);
    Text9.setVisible(true);
    Combo1.setVisible(false);
    Text8.setText(castSteelNotes());
  } else if (chosen == "铸铁") {
    Label1.setCaption("基本尺寸");
    Label4.setCaption("壁厚公差:");
    Label5.setCaption("尺寸公差:");
    Label6.setCaption("精度分析:");
    Text6.setBackColour(kWindowBackground);
    Label8.setCaption("精度等级:");
    Label8.setVisible(true);
    Text9.setVisible(false);
    Combo1.setVisible(true);
    Text8.setText(castIronNotes());
  } else if (chosen == "精密" || chosen == "中等" || chosen == "粗糙" || chosen.empty()) {
    Label1.setCaption("基本尺寸");
    Label4.setCaption("上 偏 差:");
    Label5.setCaption("下 偏 差:");
    Label6.setCaption("角度公差:");
    Text6.setBackColour(kWindowBackground);
    Label8.setVisible(false);
    Text9.setVisible(false);
    Combo1.setVisible(false);
    Text8.setText(machiningNotes());
  }
  writeClassOrGeometricNotes();
}

void Form1::Text9_Change() { clearResults(); }

void Form1::Text9_Click() {
  if (isBlankInput(Text9.text(), {kMaximumMissing, kSectionMissing, kMaximumPrompt, kSectionPrompt})) {
    Text9.setText("");
    clearResults();
  }
}

void Form1::Command2_Click() {
  const std::optional<float> size = toSingle(leadingNumber(Text1.text()));
  const std::optional<double> secondarySize = leadingNumber(Text9.text());
  const std::string chosen = Text3.text();
  // The rules go by the selected position, and only while Text3 still shows that class: a typed
  // text clears the position, so no rule answers for a class the box no longer shows.
  int position = Text3.listIndex();
  if (position < 0 || position >= static_cast<int>(std::size(kGeneralClasses)) ||
      chosen != kGeneralClasses[static_cast<std::size_t>(position)]) {
    position = -1;
  }
  if (const GeneralRule* rule = findGeneralRule(position, size, secondarySize, Combo1.text())) {
    Text4.setText(rule->text4);
    Text5.setText(rule->text5);
    if (rule->writesText6) Text6.setText(rule->text6);
    return;
  }

  // No rule: one message, by the first check that holds.
  if (Text1.text().empty()) {
    Text4.setText("未填尺寸");
    Text5.setText("未填尺寸");
  } else if (chosen == "锻压" && isBlankInput(Text9.text(), {"", kSectionPrompt, kSectionMissing})) {
    Text9.setText(kSectionMissing);
    Text4.setText("数据填全");
    Text5.setText("数据填全");
  } else if (chosen == "铸钢" && isBlankInput(Text9.text(), {"", kMaximumPrompt, kMaximumMissing})) {
    Text9.setText(kMaximumMissing);
    Text4.setText("数据填全");
    Text5.setText("数据填全");
  } else if (chosen.empty()) {
    Text6.setText("等级无效");
  } else {
    Text4.setText("数据无效");
    Text5.setText("数据无效");
  }
}

}  // namespace lh
