// The lifting mode's choice handlers: a list's text selects a row of its table, which sets
// all sixteen value labels; the other lists go back to their titles.
#include "bearings/form7.h"
#include "bearings/lifting_choice.h"

namespace lh {

void Form7::liftingChoice(int index) {
  const auto lists = lifting::liftingLists();
  const auto& list = lists[static_cast<std::size_t>(index)];
  if (const auto* row = lifting::findLiftingRow(list, liftingCombos[static_cast<std::size_t>(index)]->text())) {
    for (std::size_t i = 0; i < valueLabels.size(); ++i) valueLabels[i]->setCaption(row->captions[i]);
  }
  for (std::size_t i = 0; i < liftingCombos.size(); ++i) {
    if (static_cast<int>(i) != index) liftingCombos[i]->setText(lists[i].title);
  }
}

}  // namespace lh
