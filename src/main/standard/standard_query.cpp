// The standard tolerance query: upper and lower limit deviations of a basic size for a
// deviation letter and a grade, from the two limit tables; and the staged fill of those tables.
#include <optional>
#include <string>
#include <string_view>

#include "common/lookup.h"
#include "common/numbers.h"
#include "main/form1.h"
#include "main/standard/letter_notes.h"
#include "main/standard/standard_limits.h"

namespace lh {
namespace {

// The list position of the letter entry that a typed text stands for, or -1. Accepted are the
// entry itself, the bare letter of a one-letter entry (" a" from "a", " A" from "A"), and for
// the two-letter hole entries the capital followed by the small letter ("Cd" for "CD").
int typedLetterPosition(std::string_view text) {
  for (int i = 0; i < letter::kCount; ++i) {
    const std::string_view entry = kDeviationLetters[i];
    if (text == entry) return i;
    if (entry[0] == ' ') {
      if (text == entry.substr(1)) return i;
    } else if (entry[0] >= 'A' && entry[0] <= 'Z') {
      if (text.size() == 2 && text[0] == entry[0] && text[1] == static_cast<char>(entry[1] - 'A' + 'a')) return i;
    }
  }
  return -1;
}

// The typed grade forms and the list position each selects: "01", "1级" and "1" for " 1级"
// up to " 9级"; "10级" and "10" for "10级" up to "16级". " 7级" typed by hand is not one of them.
struct GradeForm {
  std::string_view text;
  int position;
};
constexpr GradeForm kGradeForms[] = {
    {"01", 0},   {"1级", 0},  {"1", 0},   {"02", 1},   {"2级", 1},  {"2", 1},   {"03", 2},   {"3级", 2},
    {"3", 2},    {"04", 3},   {"4级", 3},  {"4", 3},   {"05", 4},   {"5级", 4},  {"5", 4},   {"06", 5},
    {"6级", 5},  {"6", 5},    {"07", 6},   {"7级", 6},  {"7", 6},    {"08", 7},   {"8级", 7},  {"8", 7},
    {"09", 8},   {"9级", 8},  {"9", 8},    {"10级", 9}, {"10", 9},   {"11级", 10}, {"11", 10}, {"12级", 11},
    {"12", 11},  {"13级", 12}, {"13", 12}, {"14级", 13}, {"14", 13}, {"15级", 14}, {"15", 14}, {"16级", 15},
    {"16", 15},
};

int typedGradePosition(std::string_view text) {
  const GradeForm* form = lookupByDisplayKey(kGradeForms, text, [](const GradeForm& f) { return f.text; });
  return form != nullptr ? form->position : -1;
}

}  // namespace

void Form1::fillToleranceTable() { limitTables.fillTolerances(); }

void Form1::fillDeviationStage1() { limitTables.fillDeviationStage(1); }

void Form1::Timer1_Timer() {
  limitTables.fillDeviationStage(2);
  Timer1.setEnabled(false);
  Timer2.setEnabled(true);
}

void Form1::Timer2_Timer() {
  limitTables.fillDeviationStage(3);
  Timer2.setEnabled(false);
}

void Form1::runPendingDeviationStages() {
  limitTables.fillDeviationStage(1);
  if (!limitTables.stageFilled(2)) {
    limitTables.fillDeviationStage(2);
    Timer1.setEnabled(false);
  }
  if (!limitTables.stageFilled(3)) {
    limitTables.fillDeviationStage(3);
    Timer2.setEnabled(false);
  }
}

void Form1::Command1_Click() {
  runPendingDeviationStages();

  // The size, in single precision; unreadable or beyond the single range is out of range.
  const std::optional<float> size = toSingle(leadingNumber(Text1.text()));

  // A typed letter selects its entry (Text2_Click runs) and brings up the letter's note.
  const int letterPosition = typedLetterPosition(Text2.text());
  if (letterPosition >= 0) {
    Text2.setListIndex(letterPosition);
    if (const auto note = letterNote(kDeviationLetters[letterPosition])) Text8.setText(*note);
  }

  // A typed grade selects its entry (Text3_Click runs).
  const int gradePosition = typedGradePosition(Text3.text());
  if (gradePosition >= 0) Text3.setListIndex(gradePosition);

  const int selected = Text3.listIndex();
  const int grade = selected >= 0 && selected < LimitTables::kGrades ? selected + 1 : 0;
  const int letterIndex = indexByDisplayKey(kDeviationLetters, Text2.text());
  const LimitTexts limits = standardLimits(limitTables, size, letterIndex, grade);
  Text4.setText(limits.upper);
  Text5.setText(limits.lower);
}

}  // namespace lh
