// The keys window's centre-hole mode: the choice of a centre-hole type and of a size.
#include "common/lookup.h"
#include "keys/centre_hole_lookup.h"
#include "keys/form4.h"
#include "shell/feature_windows.h"

namespace lh {

void Form4::chooseCentreHoleType(int option) {
  const auto* type = keys::findCentreHoleType("Option" + std::to_string(option));
  if (type == nullptr) return;
  copyPicture(Picture1, type->drawing == keys::kDrawing7590 ? 顶尖7590 : I顶尖);
  replaceList(Combo1, type->sizes, keys::kCentreHoleListCapacity);
  Combo1.setText(keys::kCentreHoleSizePlaceholder);
  for (Control* cell : centreHoleCells) cell->setCaption("");
}

void Form4::Option1_Click() { chooseCentreHoleType(1); }
void Form4::Option2_Click() { chooseCentreHoleType(2); }
void Form4::Option3_Click() { chooseCentreHoleType(3); }
void Form4::Option4_Click() { chooseCentreHoleType(4); }
void Form4::Option5_Click() { chooseCentreHoleType(5); }
void Form4::Option6_Click() { chooseCentreHoleType(6); }

// A size writes all 13 cells, so nothing of an earlier size remains; a text without a row puts
// the placeholder back and leaves the cells.
void Form4::Combo1_Click() {
  const auto* row = keys::findCentreHoleRow(Combo1.text(), Option2.isOn(), Option3.isOn());
  if (row == nullptr) {
    Combo1.setText(keys::kCentreHoleSizePlaceholder);
    return;
  }
  for (std::size_t i = 0; i < centreHoleCells.size(); ++i) {
    centreHoleCells[i]->setCaption(keys::centreHoleCaption(row->cells[i]));
  }
}

}  // namespace lh
