// The counterbore mode's two lookups: a size chosen from the list, and a size typed into the
// box and confirmed with Enter (the mode's default button lies beyond the visible area).
#include "thread_catalogue/counterbore_lookup.h"
#include "thread_catalogue/form5.h"

namespace lh {

namespace tc = thread_catalogue;

void Form5::Combo2沉孔_Click() {
  const auto captions = tc::counterboreCaptions(tc::counterboreByEntry(Combo2沉孔.text()));
  for (std::size_t i = 0; i < valueLabels.size(); ++i) valueLabels[i]->setCaption(captions[i]);
}

// A typed size in one of its accepted forms shows its row and turns the text into the list
// entry; any other text blanks the labels and stays as typed.
void Form5::C沉孔默认_Click() {
  const tc::CounterboreRow* row = tc::counterboreByTyped(Combo2沉孔.text());
  const auto captions = tc::counterboreCaptions(row);
  for (std::size_t i = 0; i < valueLabels.size(); ++i) valueLabels[i]->setCaption(captions[i]);
  if (row != nullptr) Combo2沉孔.setText(row->entry);
}

}  // namespace lh
