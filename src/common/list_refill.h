// The list refill of the metric thread window's pitch box: it sets its placeholder between the
// writes and the removals and removes only empty positions, never position 0.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

namespace lh {

// Writes the entries by position from 0 (a write just past the end appends) and the empty text
// at the remaining positions up to the capacity; then sets the list's text to the placeholder
// (which raises the list's Change when the text differs); then, from position capacity-1 down
// to 1, removes every position that holds the empty text. Position 0 always stays, so a refill
// without entries leaves one empty entry.
// List is any type with listCount(), listEntry(int), setListEntry(int, text),
// removeListEntry(int) and setText(text); Entries any indexed range of texts.
template <class List, class Entries = std::span<const std::string_view>>
void replaceListKeepingFirst(List& list, const Entries& entries, int capacity, std::string_view placeholder) {
  for (int i = 0; i < capacity; ++i) {
    list.setListEntry(i, i < static_cast<int>(std::size(entries)) ? std::string_view(entries[static_cast<std::size_t>(i)])
                                                               : std::string_view());
  }
  list.setText(placeholder);
  for (int i = capacity - 1; i >= 1; --i) {
    if (i < list.listCount() && list.listEntry(i).empty()) list.removeListEntry(i);
  }
}

}  // namespace lh
