#include "pins/formx.h"

#include <string_view>

#include "common/lookup.h"
#include "pins/continuation_data.h"
#include "pins/pin_choice_data.h"
#include "pins/pin_lookup.h"
#include "shell/openers.h"

namespace lh {

namespace {

// The label of a result box shows the box's enabled state.
Colour labelColour(bool boxEnabled) { return boxEnabled ? kWindowText : kGrayText; }

constexpr std::string_view kEmptyEntry[] = {""};

}  // namespace

FormX::FormX(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");

  for (auto type : pins::pinTypeList()) Combo1.addListEntry(type);

  Combo1.onChange = [this] { Combo1_Change(); };
  Combo1.onClick = [this] { Combo1_Click(); };
  Combo2.onClick = [this] { Combo2_Click(); };
  Combo3.onClick = [this] { Combo3_Click(); };
  Timer1.onTimer = [this] { Timer1_Timer(); };
  Timer2.onTimer = [this] { Timer2_Timer(); };
  Command1.onClick = [this] { Command1_Click(); };
  返回.onClick = [this] { 返回_Click(); };
  for (std::size_t i = 0; i < hotspots.size(); ++i) hotspots[i]->onClick = [this, i] { hotspotClick(i); };
}

void FormX::Form_Load() { Text5.setText(pins::kIntroduction); }

void FormX::Combo1_Change() { chooseType(); }
void FormX::Combo1_Click() { chooseType(); }

void FormX::hotspotClick(std::size_t index) { Combo1.setText(pins::kHotspots[index].type); }

// Empties the results of the last lookup, then sets the window up for the type whose text
// Combo1 shows: the caption and state of the result boxes, the diameters, the description.
// A text that is no type text leaves the set-up of the last type standing.
void FormX::chooseType() {
  Combo2.setText("");
  Combo3.setText("");
  Text2.setText("");
  replaceList(Combo3, kEmptyEntry, pins::kLengthListCapacity);
  if (const auto* setup = pins::findPinType(Combo1.text())) {
    Label2.setCaption(setup->caption);
    replaceList(Combo2, setup->diameters, pins::kDiameterListCapacity);
    Text2.setEnabled(setup->text2Enabled);
    Label2.setForeColour(labelColour(Text2.enabled()));
    Text1.setEnabled(setup->text1Enabled);
    Label3.setForeColour(labelColour(Text1.enabled()));
    Text5.setText(setup->description);
  }
  Text1.setText("");
}

// The diameter choice: the shear load, the thread size and lengths of the types served here;
// the other types get their lengths from the continuation ticks, which read the lists again
// when they run.
void FormX::Combo2_Click() {
  Text2.setText("");
  Combo3.setText("");
  if (const auto load = pins::shearLoadText(Combo1.text(), Combo2.text())) Text1.setText(*load);
  if (const auto* row = pins::findLengthRow(pins::diameterChoiceRows(), Combo1.text(), Combo2.text())) {
    applyLengthRow(*row);
  }
  Timer1.setEnabled(true);
}

void FormX::applyLengthRow(const pins::PinLengthRow& row) {
  if (row.secondary) Text2.setText(*row.secondary);
  replaceList(Combo3, row.lengths, pins::kLengthListCapacity);
}

// Spring pins (with their wall thickness), clevis pins (with their split-pin hole) and split
// taper pins; then hands over to the second tick.
void FormX::Timer1_Timer() {
  if (const auto* row = pins::findLengthRow(pins::firstTickRows(), Combo1.text(), Combo2.text())) {
    applyLengthRow(*row);
  }
  Timer1.setEnabled(false);
  Timer2.setEnabled(true);
}

// Taper pins, internal-thread taper pins and threaded-end taper pins.
void FormX::Timer2_Timer() {
  if (const auto* row = pins::findLengthRow(pins::secondTickRows(), Combo1.text(), Combo2.text())) {
    applyLengthRow(*row);
  }
  Timer2.setEnabled(false);
}

// The length choice: the large-end diameter of the taper types; other types keep Text2.
void FormX::Combo3_Click() {
  if (const auto diameter = pins::largeEndDiameter(Combo1.text(), Combo2.text(), Combo3.text())) {
    Text2.setText(*diameter);
  }
}

// "转到 键类查询": the keys window in its key mode, then this window closes.
void FormX::Command1_Click() {
  open(program(), Opener::FormX_Command1);
  unload();
}

void FormX::返回_Click() { unload(); }

}  // namespace lh
