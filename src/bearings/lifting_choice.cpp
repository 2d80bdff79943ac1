#include "bearings/lifting_choice.h"

#include "common/lookup.h"

namespace lh::lifting {

const LiftingList* liftingList(std::string_view combo) {
  const auto lists = liftingLists();
  return lookupByDisplayKey(lists, combo, [](const LiftingList& l) { return l.combo; });
}

const LiftingRow* findLiftingRow(const LiftingList& list, std::string_view text) {
  return lookupByDisplayKey(list.rows, text, [](const LiftingRow& r) { return r.key; });
}

}  // namespace lh::lifting
