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

FitAnswer answerFit(const FitEntry& fit, bool holeBasis, std::string_view sizeText) {
  const FitTable* table = holeBasis ? &fit.hole : (fit.shaft ? &*fit.shaft : nullptr);
  if (table == nullptr) return {FitAnswer::Kind::NotOnThisBasis};
  const FitRow* row = findFitRow(*table, leadingNumber(sizeText));
  return row != nullptr ? FitAnswer{FitAnswer::Kind::Found, row} : FitAnswer{FitAnswer::Kind::OutOfRange};
}

}  // namespace fits

// A fit hotspot: describe the fit, outline its cell, then write the deviations of the size's
// step on the current basis. A size in no step empties the size box, whose change handler
// then resets the whole view (unless the box was empty already).
void Form3::lookUpFit(int index) {
  const fits::FitEntry& fit = fits::fitEntries()[static_cast<std::size_t>(index)];
  Control* own = shapes[static_cast<std::size_t>(index)];

  Text6.setText(fit.description);

  const fits::FitAnswer answer = fits::answerFit(fit, Option2.isOn(), Text1.text());
  own->setVisible(answer.kind != fits::FitAnswer::Kind::NotOnThisBasis);
  for (Control* shape : shapes) {
    if (shape != own) shape->setVisible(false);
  }

  switch (answer.kind) {
    case fits::FitAnswer::Kind::NotOnThisBasis:
      // A fit offered on the hole basis only (H7/n6), clicked on the shaft basis: nothing is
      // looked up and the size box stays as it is; the results go.
      if (Option1.isOn()) clearDeviations();
      return;
    case fits::FitAnswer::Kind::Found:
      Text2.setText(answer.row->holeUpper);
      Text3.setText(answer.row->holeLower);
      Text4.setText(answer.row->shaftUpper);
      Text5.setText(answer.row->shaftLower);
      return;
    case fits::FitAnswer::Kind::OutOfRange:
      Text1.setText("");
      return;
  }
}

}  // namespace lh
