#include "keys/centre_hole_lookup.h"

namespace lh::keys {

const CentreHoleType* findCentreHoleType(std::string_view button) {
  for (const auto& type : centreHoleTypes()) {
    if (type.button == button) return &type;
  }
  return nullptr;
}

const CentreHoleRow* findCentreHoleRow(std::string_view text, bool option2On, bool option3On) {
  for (const auto& row : centreHoleRows()) {
    if (row.key != text) continue;
    if (row.needsOption == 2 && !option2On) continue;
    if (row.needsOption == 3 && !option3On) continue;
    return &row;
  }
  return nullptr;
}

std::string_view centreHoleCaption(std::string_view stored) { return stored.empty() ? " " : stored; }

}  // namespace lh::keys
