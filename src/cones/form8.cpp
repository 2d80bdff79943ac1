#include "cones/form8.h"

#include "common/lookup.h"
#include "cones/cone_data.h"
#include "cones/cone_notes.h"
#include "cones/cone_query.h"

namespace lh {

namespace {
// The grade list never holds more than the ten fitted grades.
constexpr int kGradeListCapacity = cones::kFittedGrades;
constexpr std::string_view kFittedDefaultGrade = " 6级";
constexpr std::string_view kFreeDefaultGrade = " 4级";
}  // namespace

Form8::Form8(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");
  Check1.onClick = [this] { Check1_Click(); };
  Text1.onChange = [this] { Text1_Change(); };
  Combo1.onChange = [this] { Combo1_Change(); };
  Combo1.onClick = [this] { Combo1_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  Commandzy.onClick = [this] { Commandzy_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  返回.onClick = [this] { 返回_Click(); };
}

// The window starts with the fitted grades, " 6级" and their notes; the check box, the buttons
// and the size box stay as created.
void Form8::Form_Load() {
  for (std::string_view grade : cones::kFittedGradeList) Combo1.addListEntry(grade);
  Combo1.setText(kFittedDefaultGrade);
  Text5.setText(cones::kFittedConeNotes);
}

// Ticked: free cones (four grades, " 4级", their query button); clear: fitted cones (ten
// grades, " 6级"). The size stays; the result goes.
void Form8::Check1_Click() {
  if (Check1.value() == 1) {
    replaceList(Combo1, cones::kFreeGradeList, kGradeListCapacity);
    Combo1.setText(kFreeDefaultGrade);
    Command1.setDefault(false);
    Commandzy.setDefault(true);
    Commandzy.setVisible(true);
    Command1.setVisible(false);
    Text5.setText(cones::kFreeConeNotes);
  } else {
    replaceList(Combo1, cones::kFittedGradeList, kGradeListCapacity);
    Combo1.setText(kFittedDefaultGrade);
    Commandzy.setDefault(false);
    Command1.setDefault(true);
    Command1.setVisible(true);
    Commandzy.setVisible(false);
    Text5.setText(cones::kFittedConeNotes);
  }
  Text1.setFocus();
  Text3.setText("");
}

void Form8::Text1_Change() { Text3.setText(""); }

void Form8::Combo1_Change() { Text3.setText(""); }

void Form8::Combo1_Click() { Text3.setText(""); }

void Form8::Command1_Click() { Text3.setText(cones::fittedConeAnswer(Text1.text(), Combo1.text())); }

void Form8::Commandzy_Click() { Text3.setText(cones::freeConeAnswer(Text1.text(), Combo1.text())); }

// The caption names what the next press shows: the Morse tapers, or the fitted-cone notes.
void Form8::Command2_Click() {
  const auto press = cones::pressNotesToggle(Command2.caption());
  Text5.setText(press.notes);
  Command2.setCaption(press.caption);
}

void Form8::返回_Click() { unload(); }

}  // namespace lh
