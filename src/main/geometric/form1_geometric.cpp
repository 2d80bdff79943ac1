// The geometric mode of the main window: switching it on and off, the notes of the
// characteristic options, and the geometric tolerance query.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "common/lookup.h"
#include "common/numbers.h"
#include "main/geometric/geometric_notes.h"
#include "main/geometric/geometric_tables_data.h"
#include "main/form1.h"

namespace lh {
namespace {

std::array<Control*, 5> options(Form1& f) { return {&f.Op1, &f.Op2, &f.Op3, &f.Op4, &f.Op5}; }

bool isClassEntry(std::string_view text) {
  for (auto entry : kGeoClassEntries) {
    if (text == entry) return true;
  }
  return false;
}

// The panel of the geometric mode, after the options are enabled and Check1 is cleared.
// Switching the mode on runs it once; the menu entry runs it a second time.
void layOutGeometricPanel(Form1& f) {
  f.Command1.setDefault(false);
  f.Command3.setDefault(true);
  f.Command3.setVisible(true);
  f.Label11.setVisible(true);
  f.Label12.setVisible(true);
  f.Label13.setVisible(false);
  f.Text2.setLocked(true);
  f.Text2.setBackColour(kButtonFace);
  f.Text4.setBackColour(kButtonFace);
  f.Text5.setBackColour(kButtonFace);
  f.Text6.setBackColour(kWindowBackground);
  f.Command1.setVisible(false);
  f.Command2.setVisible(false);
  f.Text9.setVisible(false);
  f.Label8.setVisible(false);
  f.Text2.setText("");
  f.Text4.setText("");
  f.Text5.setText("");
  f.Text6.setText("");
  f.Text8.setText(geometricNotes());
  for (int i = 0; i < 16; ++i) f.Text3.setListEntry(i, kGeometricGrades[i]);
  f.Text3.setListIndex(6);
  f.重新输入.setEnabled(true);
  f.自由公差.setEnabled(true);
  f.形位公差.setEnabled(false);
}

// Option 1..5 chosen: its grade-usage notes, or its class note while a class is selected.
void showCharacteristicNotes(Form1& f, int option) {
  if (f.Check2.value() == 1) {
    f.Text6.setText("");
    f.Text8.setText(gradeUsageNotes(option));
  }
  if (isClassEntry(f.Text3.text())) f.Text8.setText(generalClassNote(option));
}

}  // namespace

void Form1::Check2_Click() {
  Label4.setCaption("上 偏 差:");
  Label5.setCaption("下 偏 差:");
  if (Check2.value() == 1) {
    for (Control* op : options(*this)) op->setEnabled(true);
    Check1.setValue(0);
    layOutGeometricPanel(*this);
  } else {
    for (Control* op : options(*this)) op->setValue(0);
    for (Control* op : options(*this)) op->setEnabled(false);
    // The second-size box, its label and the grade box are hidden already in this mode.
    layOutStandardPanel();
    Text6.setText("");
    Text8.setText(remarksText());
    restoreStandardLists();
  }
  Text1.setFocus();
}

void Form1::形位公差_Click() {
  Label4.setCaption("上 偏 差:");
  Label5.setCaption("下 偏 差:");
  Check1.setValue(0);
  // The entry is enabled only while Check2 is clear, so this always switches the mode on.
  Check2.setValue(1);
  for (Control* op : options(*this)) op->setEnabled(true);
  layOutGeometricPanel(*this);
}

void Form1::Op1_Click() { showCharacteristicNotes(*this, 1); }
void Form1::Op2_Click() { showCharacteristicNotes(*this, 2); }
void Form1::Op3_Click() { showCharacteristicNotes(*this, 3); }
void Form1::Op4_Click() { showCharacteristicNotes(*this, 4); }
void Form1::Op5_Click() { showCharacteristicNotes(*this, 5); }

void Form1::writeClassOrGeometricNotes() {
  if (isClassEntry(Text3.text())) {
    const std::pair<Control*, int> order[] = {{&Op2, 2}, {&Op3, 3}, {&Op4, 4}, {&Op5, 5}, {&Op1, 1}};
    for (const auto& [op, option] : order) {
      if (op->isOn()) {
        Text8.setText(generalClassNote(option));
        return;
      }
    }
  }
  if (Check2.value() == 1) Text8.setText(geometricNotes());
}

void Form1::Command3_Click() {
  const std::optional<float> size = toSingle(leadingNumber(Text1.text()));

  // A typed short form ("7", "07", "h") becomes its list entry; selecting it runs Text3_Click.
  const int typed = geoGradePositionOfTyped(Text3.text());
  if (typed >= 0) Text3.setListIndex(typed);

  const int p = Text3.listIndex();
  const bool isGrade = p >= 0 && p < kGeoSeparatorPosition;
  const bool isClass = p >= kGeoFirstClassPosition && p < kGeoFirstClassPosition + 3;
  const GeoGradeTable* grades = nullptr;
  const GeoClassTable* classes = nullptr;
  if (Op1.isOn() && isGrade) {
    grades = &kStraightnessGrades;
  } else if (Op1.isOn() && isClass) {
    classes = &kStraightnessClasses;
  } else if (Op2.isOn() && isGrade) {
    grades = &kRoundnessGrades;
  } else if (Op5.isOn() && isGrade) {
    grades = &kOrientationGrades;
  } else if (Op5.isOn() && isClass) {
    classes = &kOrientationClasses;
  } else if (Op3.isOn() && isClass) {
    classes = &kCoaxialityClasses;
  } else if (isGrade) {
    // Coaxiality and run-out share this table; it also answers with no option on, which the
    // check below then overwrites.
    grades = &kCoaxialityGrades;
  }

  if (grades != nullptr) {
    const auto value = geoGradeValue(*grades, p + 1, size);
    Text6.setText(value ? *value : "尺寸超限");
  } else if (classes != nullptr) {
    const auto value = geoClassValue(classes->classes[static_cast<std::size_t>(p - kGeoFirstClassPosition)], size);
    Text6.setText(value ? *value : "尺寸超限");
  } else {
    Text6.setText("输入有误");
  }

  // No grade at all outweighs every other answer; then a missing option.
  if (isBlankInput(Text3.text(), {"", "  ", "   ", "    ", "----"})) {
    Text6.setText("等级无效");
    return;
  }
  bool anyOption = false;
  for (Control* op : options(*this)) anyOption = anyOption || op->isOn();
  if (!anyOption) Text6.setText("未选类别");
}

}  // namespace lh
