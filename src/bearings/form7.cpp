#include "bearings/form7.h"

#include "bearings/bearing_query.h"
#include "common/lookup.h"

namespace lh {

namespace {
constexpr std::string_view kShowCodes = "查看轴承代号说明";
constexpr std::string_view kShowTolerances = "查看轴承公差说明";
}  // namespace

Form7::Form7(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");
  for (auto entry : {"C级", "D级", "E级", "G级"}) Combo1.addListEntry(entry);

  Command1.onClick = [this] { Command1_Click(); };
  返回.onClick = [this] { 返回_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Combo1.onClick = [this] { Combo1_Click(); };
  Option1.onClick = [this] { Option1_Click(); };
  Option2.onClick = [this] { Option2_Click(); };
  Text2.onChange = [this] { Text2_Change(); };
  Option3.onClick = [this] { Option3_Click(); };
  Option4.onClick = [this] { Option4_Click(); };
  Option5.onClick = [this] { Option5_Click(); };
  Option6.onClick = [this] { Option6_Click(); };
  Option7.onClick = [this] { Option7_Click(); };
  Option8.onClick = [this] { Option8_Click(); };
  Option9.onClick = [this] { Option9_Click(); };
  Option10.onClick = [this] { Option10_Click(); };
  Option11.onClick = [this] { Option11_Click(); };
  Option3.onDblClick = [this] { Option3_DblClick(); };
  Option4.onDblClick = [this] { Option4_DblClick(); };
  Option5.onDblClick = [this] { Option5_DblClick(); };
  Option6.onDblClick = [this] { Option6_DblClick(); };
  Option7.onDblClick = [this] { Option7_DblClick(); };
  Option8.onDblClick = [this] { Option8_DblClick(); };
  Option9.onDblClick = [this] { Option9_DblClick(); };
  Option10.onDblClick = [this] { Option10_DblClick(); };
  Option11.onDblClick = [this] { Option11_DblClick(); };
  Combo2.onClick = [this] { Combo2_Click(); };
  Combo3.onClick = [this] { Combo3_Click(); };
  Combo4.onClick = [this] { Combo4_Click(); };
  Combo5.onClick = [this] { Combo5_Click(); };
  Combo6.onClick = [this] { Combo6_Click(); };
  Combo7.onClick = [this] { Combo7_Click(); };
}

// The caption names the text the next press shows, whatever the box shows now.
void Form7::Command1_Click() {
  if (Command1.caption() == kShowCodes) {
    Text5.setText(bearings::codeExplanationText());
    Command1.setCaption(kShowTolerances);
  } else {
    Text5.setText(bearings::standardNoteText());
    Command1.setCaption(kShowCodes);
  }
}

void Form7::返回_Click() { unload(); }

void Form7::Command2_Click() {
  Label7.setCaption("");
  const auto surface = Option1.isOn() ? bearings::Surface::Bore : bearings::Surface::Outside;
  const auto answer = bearings::queryTolerance(Text2.text(), surface, Combo1.text());
  Text3.setText(answer.upper);
  Text4.setText(answer.lower);
  Label7.setCaption(answer.message);
}

// A class chosen from the list: its notes, where the text is one of the four classes, and the
// results and message emptied in every case.
void Form7::Combo1_Click() {
  if (auto notes = bearings::classNotesText(Combo1.text())) Text5.setText(*notes);
  Text3.setText("");
  Text4.setText("");
  Label7.setCaption("");
}

// Switching between bore and outside diameter empties the results and keeps the message.
void Form7::Option1_Click() {
  Text3.setText("");
  Text4.setText("");
}

void Form7::Option2_Click() {
  Text3.setText("");
  Text4.setText("");
}

void Form7::Text2_Change() {
  Text3.setText("");
  Text4.setText("");
  Label7.setCaption("");
}

void Form7::selectBearingType(int index) {
  const auto& type = bearings::bearingTypes()[static_cast<std::size_t>(index)];
  Text5.setText(bearings::typeDescription(type, false));
  Combo16.setToolTip(type.legend);
  replaceList(Combo16, type.sizes, bearings::kSizeListCapacity);
  Combo16.setText(type.sizes.front());
}

void Form7::showTypeDescription(int index) {
  Text5.setText(bearings::typeDescription(bearings::bearingTypes()[static_cast<std::size_t>(index)], true));
}

}  // namespace lh
