// Whether a window manager runs on the X server, learnt without taking its place: the root
// window's event masks, as the server reports them for every client together, hold the
// redirection of the root's children that exactly one client, the window manager, may select.
// Shared by the desktop checks; nothing in them asks the root for that redirection itself, but
// the window manager written for a check.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>

namespace lh::tools {

inline bool someoneManagesWindows(xcb_connection_t* c, xcb_window_t root) {
  auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
  const bool managed =
      attributes != nullptr && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
  std::free(attributes);
  return managed;
}

}  // namespace lh::tools
