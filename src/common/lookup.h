// Range steps, exact key lookups, blank tests, list refills and magnitude cuts.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// How the end ranges of a step table behave. By default every range is bound(k-1) < x <= bound(k).
struct StepOptions {
  bool closedFirst = false;  // the first range also holds its lower bound
  bool openLast = false;     // the last range has no upper bound
};

// The step k (1..n) whose range holds x, testing ascending from the first; 0 when x lies in
// no step. Bounds are compared in the precision of x. An unreadable value (nullopt) lies in
// no step, also where the last range is open.
int findStep(std::span<const double> bounds, double x, StepOptions options = {});
int findStep(std::span<const double> bounds, float x, StepOptions options = {});
int findStep(std::span<const double> bounds, std::optional<double> x, StepOptions options = {});
int findStep(std::span<const double> bounds, std::optional<float> x, StepOptions options = {});

// The first row whose display key equals the text exactly (no trimming, no case folding).
template <class Rows, class KeyOf>
auto lookupByDisplayKey(const Rows& rows, std::string_view text, KeyOf keyOf) -> decltype(&*std::begin(rows)) {
  for (const auto& row : rows) {
    if (std::string_view(keyOf(row)) == text) return &row;
  }
  return nullptr;
}

// Position of the first key equal to the text, or -1.
int indexByDisplayKey(std::span<const std::string_view> keys, std::string_view text);

// True when the text equals one member of the blank set exactly.
bool isBlankInput(std::string_view text, std::initializer_list<std::string_view> blankSet);
bool isBlankInput(std::string_view text, std::span<const std::string_view> blankSet);

// The usual blank set: the empty text and one to four blanks.
inline constexpr std::string_view kBlankUpToFour[] = {"", " ", "  ", "   ", "    "};

// Refills a drop-down list of the given capacity: the entries are written by position from 0
// (a write at the position just past the end appends), the remaining positions up to the
// capacity get the empty text, and positions capacity-1 down to the number of entries are
// removed one by one. Raises no event and leaves the list's text and selection alone.
// List is any type with listCount(), setListEntry(int, text) and removeListEntry(int); Entries
// any indexed range of texts.
template <class List, class Entries = std::span<const std::string_view>>
void replaceList(List& list, const Entries& entries, int capacity) {
  const int n = static_cast<int>(std::size(entries));
  for (int i = 0; i < n; ++i) list.setListEntry(i, std::string_view(entries[static_cast<std::size_t>(i)]));
  for (int i = n; i < capacity; ++i) list.setListEntry(i, "");
  for (int i = capacity - 1; i >= n; --i) {
    if (i < list.listCount()) list.removeListEntry(i);
  }
}

// One band of a magnitude cut: values below `below` (and at or above the previous band's
// bound) keep `chars` characters.
struct MagnitudeBand {
  double below;
  std::size_t chars;
};

// Keeps the first n characters of a number's text, n chosen by the first band whose bound
// lies above the text's value (read by leadingNumber). Truncates, never rounds. A text whose
// value lies in no band, or cannot be read, is returned unchanged.
std::string cutByMagnitude(std::string_view text, std::span<const MagnitudeBand> bands);

}  // namespace lh
