#include "fits/fit_lookup.h"

#include "common/lookup.h"
#include "common/numbers.h"
#include "fits/form3.h"

namespace lh {
namespace fits {

const FitRow* findFitRow(const FitTable& table, std::optional<double> size) {
  const int step = findStep(table.bounds, size);
  if (step < 1 || static_cast<std::size_t>(step) > table.rows.size()) return nullptr;
  return &table.rows[static_cast<std::size_t>(step - 1)];
}

}  // namespace fits

// A fit hotspot: describe the fit, outline its cell, then write the deviations of the size's
// step on the current basis. A size in no step empties the size box, whose change handler
// then resets the whole view (unless the box was empty already).
void Form3::lookUpFit(int index) {
  const fits::FitEntry& fit = fits::fitEntries()[static_cast<std::size_t>(index)];
  Control* own = shapes[static_cast<std::size_t>(index)];

  Text6.setText(fit.description);

  const bool holeBasis = Option2.isOn();
  const fits::FitTable* table = holeBasis ? &fit.hole : (fit.shaft ? &*fit.shaft : nullptr);
  own->setVisible(table != nullptr);
  for (Control* shape : shapes) {
    if (shape != own) shape->setVisible(false);
  }

  const std::optional<double> size = leadingNumber(Text1.text());

  if (table == nullptr) {
    // A fit offered on the hole basis only (H7/n6), clicked on the shaft basis: nothing is
    // looked up and the size box stays as it is; the results go.
    if (Option1.isOn()) clearDeviations();
    return;
  }

  if (const fits::FitRow* row = fits::findFitRow(*table, size)) {
    Text2.setText(row->holeUpper);
    Text3.setText(row->holeLower);
    Text4.setText(row->shaftUpper);
    Text5.setText(row->shaftLower);
    return;
  }
  Text1.setText("");
}

}  // namespace lh
