#include "bearings/openers.h"

#include "bearings/bearing_query.h"
#include "bearings/form7.h"
#include "bearings/lifting_data.h"
#include "shell/feature_windows.h"

namespace lh::bearings {

namespace {

// "轴承公差": the bearing mode. The selected type, the size list's entries and legend, the
// tolerance panel, the caption of Command1 and everything of the lifting mode stay as they are.
void bearingMode(Program& program, Opener opener) {
  Form7& w = program.get<Form7>();
  placeBesideMain(w, Placement::Beside);
  w.Text5.setText(standardNoteText());
  w.Combo16.setText("");
  w.show();
  hideFeatureWindows(program, opener);
  for (Control* list : w.liftingCombos) list->setVisible(false);
  for (Control* button : w.typeButtons) button->setVisible(true);
  for (Control* c : {&w.Combo16, &w.Frame1, &w.Label1, &w.Label6, &w.Label7}) c->setVisible(true);
  for (Control* label : w.valueLabels) label->setVisible(false);
  for (Control* c : {&w.Text1, &w.Text5, &w.Text11, &w.Command1, &w.Command2}) c->setVisible(true);
  w.Text2.setFocus();
  copyPicture(w.Picture1, w.轴承参数);
}

// "吊装参数": the lifting mode. The value labels keep the last choice's captions; the lists get
// their entries (rewritten in place, never twice) and their titles.
void liftingMode(Program& program, Opener opener) {
  Form7& w = program.get<Form7>();
  placeBesideMain(w, Placement::Beside);
  w.show();
  hideFeatureWindows(program, opener);
  for (Control* list : w.liftingCombos) list->setVisible(true);
  for (Control* button : w.typeButtons) button->setVisible(false);
  for (Control* c : {&w.Combo16, &w.Frame1, &w.Label1, &w.Label6, &w.Label7}) c->setVisible(false);
  for (Control* label : w.valueLabels) label->setVisible(true);
  for (Control* c : {&w.Text1, &w.Text5, &w.Text11, &w.Command1, &w.Command2}) c->setVisible(false);
  copyPicture(w.Picture1, w.吊装参数);

  const auto lists = lifting::liftingLists();
  // Entries list after list in this order: bolts, nuts, ordinary ropes, important ropes,
  // welded lugs, cast lugs (indices into Combo2..Combo7).
  for (std::size_t index : {0u, 1u, 4u, 5u, 3u, 2u}) {
    const auto& entries = lists[index].entries;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      w.liftingCombos[index]->setListEntry(static_cast<int>(k), entries[k]);
    }
  }
  for (std::size_t index = 0; index < lists.size(); ++index) w.liftingCombos[index]->setText(lists[index].title);
}

}  // namespace

void openWindow(Program& program, Opener opener) {
  if (opener == Opener::吊装要素) {
    liftingMode(program, opener);
  } else {
    bearingMode(program, opener);
  }
}

}  // namespace lh::bearings
