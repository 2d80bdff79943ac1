// What the X server holds of a window that a desktop check reads, on a connection of the check's
// own: whether it is mapped, and its WM_STATE. Shared by the desktop checks.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

#include "desktop_check/x_atom.h"

namespace lh::tools {

// Mapped (viewable or not); false where it is gone.
inline bool mappedOnX(xcb_connection_t* c, xcb_window_t w) {
  auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  const bool mapped = a != nullptr && a->map_state != XCB_MAP_STATE_UNMAPPED;
  std::free(a);
  return mapped;
}

// WM_STATE as the window manager wrote it: 0 Withdrawn, 1 Normal, 3 Iconic; -1 none.
inline int wmStateOnX(xcb_connection_t* c, xcb_window_t w) {
  static const xcb_atom_t state = internAtom(c, "WM_STATE");
  auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, state, state, 0, 2), nullptr);
  const int value = r != nullptr && r->format == 32 && xcb_get_property_value_length(r) >= 4
                        ? static_cast<int>(*static_cast<const uint32_t*>(xcb_get_property_value(r)))
                        : -1;
  std::free(r);
  return value;
}

}  // namespace lh::tools
