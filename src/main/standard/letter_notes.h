// Usage notes of the deviation letters, written into the remarks box by the standard query.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace lh {

struct LetterNote {
  std::string_view entry;  // the letter's list entry, as shown (" a", "cd", " A", "CD")
  std::string_view text;   // lines joined by CR LF
};

// The notes in list order; za to zc and ZA to ZC have none.
std::span<const LetterNote> letterNotes();

// The note of a list entry, found by its exact display text; nullopt when it has none.
std::optional<std::string_view> letterNote(std::string_view entry);

}  // namespace lh
