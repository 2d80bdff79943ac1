// The trapezoidal and buttress families: their hotspots, the size list Combo2, the grade list
// and the pitch-diameter tolerance query with its continuation tick.
#include <string>

#include "common/lookup.h"
#include "thread_catalogue/form5.h"
#include "thread_catalogue/trapezoidal_lookup.h"

namespace lh {

namespace tc = thread_catalogue;

void Form5::梯形螺纹_Click() { showToleranceFamily(tc::kTrapezoidal); }

void Form5::锯齿形螺纹_Click() { showToleranceFamily(tc::kButtress); }

// A new tolerance query for the family: the panel shown and emptied, no size yet, the grade
// list for the check box's kind of thread with a grade-7 class selected, the family's sizes
// in Combo2, its notes in the shortened description box, and the query button as default.
void Form5::showToleranceFamily(std::int16_t family) {
  dropPendingTicks();
  Text1.setHeight(2655);
  Label2.setVisible(true);
  Label3.setVisible(true);
  Label4.setVisible(true);
  Text2.setVisible(true);
  Text3.setVisible(true);
  Text4.setVisible(true);
  Text2.setText("");
  Text3.setText("");
  Text4.setText("");
  Command1.setEnabled(true);
  auto& state = tolerance();
  state.family = family;
  state.diameter = 0;
  state.pitch = 0;
  fillGradeList();
  C内螺纹.setEnabled(true);
  C梯形等级.setEnabled(true);
  Combo2.setVisible(true);
  Combo1.setVisible(false);
  Combo2沉孔.setVisible(false);
  const bool trapezoidal = family == tc::kTrapezoidal;
  if (trapezoidal) {
    replaceList(Combo2, tc::kTrapezoidalEntries, static_cast<int>(tc::kTrapezoidalEntries.size()));
  } else {
    replaceList(Combo2, tc::kButtressEntries, static_cast<int>(tc::kTrapezoidalEntries.size()));
  }
  Combo2.setText(trapezoidal ? "公制梯形螺纹" : "锯齿形螺纹");
  Text1.setText(trapezoidal ? tc::kTrapezoidalNote : tc::kButtressNote);
  Command1.setDefault(true);
  // Over the counterbore drawing the description box is hidden: the focus stays where it is.
  if (Text1.effectivelyVisible()) Text1.setFocus();
}

// Writes the grade list over its six positions, selects the default grade (its click empties
// the deviation boxes and sets grade 7), then removes the surplus positions from the top.
void Form5::fillGradeList() {
  const auto list = tc::gradeList(tolerance().family, C内螺纹.value() == 1);
  if (!list) return;
  const int n = static_cast<int>(list->entries.size());
  for (int i = 0; i < tc::kGradeListCapacity; ++i) {
    C梯形等级.setListEntry(i, i < n ? list->entries[static_cast<std::size_t>(i)] : std::string_view());
  }
  C梯形等级.setListIndex(list->selected);
  for (int i = tc::kGradeListCapacity - 1; i >= n; --i) C梯形等级.removeListEntry(i);
}

// A size from the list: the old deviations go, the size is recorded, its diameters shown.
void Form5::Combo2_Click() {
  Text3.setText("");
  Text4.setText("");
  const tc::SizeRow* row = tc::findSizeRow(Combo2.text());
  if (row == nullptr) return;
  auto& state = tolerance();
  state.diameter = static_cast<std::int16_t>(row->diameter);
  state.pitch = row->pitch;
  Text1.setText(tc::sizeText(*row));
  Text2.setText(row->pitchDiameter);
}

void Form5::C内螺纹_Click() {
  Text3.setText("");
  Text4.setText("");
  fillGradeList();
}

void Form5::C梯形等级_Click() {
  Text3.setText("");
  Text4.setText("");
  if (const auto grade = tc::gradeNumber(C梯形等级.text())) tolerance().grade = static_cast<std::int16_t>(*grade);
}

// The query answers internal threads itself and leaves external threads to its tick. A class
// typed into the grade box is first made the list's selection, so the class shown, the grade
// and the result agree; a class the list does not hold gives no result.
void Form5::Command1_Click() {
  bool knownClass = C梯形等级.listIndex() >= 0;
  if (!knownClass) {
    const auto& list = C梯形等级.list();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] == C梯形等级.text()) {
        C梯形等级.setListIndex(static_cast<int>(i));
        knownClass = true;
        break;
      }
    }
  }
  const auto& state = tolerance();
  const bool internal = C内螺纹.value() == 1;
  if (internal && (state.family == tc::kTrapezoidal || state.family == tc::kButtress)) {
    if (const auto dev = tc::internalDeviations(state.family, state.diameter, state.pitch, C梯形等级.text())) {
      setDeviation(Text4, dev->lower);
      setDeviation(Text3, dev->upper);
    } else {
      // No row for this size and class: no earlier result may stand beside it.
      Text3.setText("");
      Text4.setText("");
    }
  }
  if ((state.diameter == 0 && state.pitch == 0) || !knownClass) {
    Text3.setText("");
    Text4.setText("");
  }
  Timer2.setEnabled(true);
}

// The continuation: the external deviations (es from the class column, the lower deviation es
// minus Td2 of the grade), then both boxes in their signed three-decimal form.
void Form5::Timer2_Timer() {
  const auto& state = tolerance();
  const bool external = C内螺纹.value() != 1;
  const int position = C梯形等级.listIndex();
  if (external && position >= 0 && (state.family == tc::kTrapezoidal || state.family == tc::kButtress)) {
    if (const auto es = tc::externalUpper(state.family, position, state.pitch)) setDeviation(Text3, *es);
    if (const auto td2 = tc::externalTolerance(state.diameter, state.pitch, state.grade)) {
      setDeviation(Text4, tc::externalLower(Text3.text(), *td2));
    }
  }
  setDeviation(Text3, tc::threeDecimalText(Text3.text()));
  setDeviation(Text4, tc::threeDecimalText(Text4.text()));
  Timer2.setEnabled(false);
}

}  // namespace lh
