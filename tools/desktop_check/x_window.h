// What the X server holds of a window that a desktop check reads, on a connection of the check's
// own: whether it is mapped, its WM_STATE and other properties of 32-bit values; and the requests a
// check sends the window manager as a pager does. Shared by the desktop checks.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "desktop_check/x_atom.h"

namespace lh::tools {

// Mapped (viewable or not); false where it is gone.
inline bool mappedOnX(xcb_connection_t* c, xcb_window_t w) {
  auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  const bool mapped = a != nullptr && a->map_state != XCB_MAP_STATE_UNMAPPED;
  std::free(a);
  return mapped;
}

// Viewable: mapped, and every ancestor mapped (the X server gives such a window the focus).
inline bool viewableOnX(xcb_connection_t* c, xcb_window_t w) {
  auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  const bool viewable = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(a);
  return viewable;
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

// The first `most` values of a property of 32-bit values of the type; none where it has none.
inline std::vector<uint32_t> valuesOnX(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                       uint32_t most = 1024) {
  std::vector<uint32_t> out;
  auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, most), nullptr);
  if (r != nullptr && r->format == 32) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
    out.assign(v, v + xcb_get_property_value_length(r) / 4);
  }
  std::free(r);
  return out;
}

// The first value of a property of 32-bit values of the type; -1 where it has none.
inline int firstValueOnX(xcb_connection_t* c, xcb_window_t w, const char* property, xcb_atom_t type) {
  const std::vector<uint32_t> v = valuesOnX(c, w, internAtom(c, property), type, 1);
  return v.empty() ? -1 : static_cast<int>(v[0]);
}

// A client message to the root window about `w`, as EWMH has clients and pagers send them.
inline void askWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, xcb_atom_t type,
                             std::initializer_list<uint32_t> data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = w;
  message.type = type;
  std::copy(data.begin(), data.end(), message.data.data32);
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
}

}  // namespace lh::tools
