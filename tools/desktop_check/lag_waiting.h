// What lingheng-lagging-wm started with --tell-waiting tells a check of the requests in its queue:
//   _LH_LAG_WAITING  WINDOW[]  the windows it neither manages (it has written no WM_STATE on them)
//                              nor is asked to map, whose configure requests wait in its queue: a
//                              program's questions, as the program's probe windows ask them
// A check waits for that state, as it waits for _LH_LAG_DONE.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

#include "desktop_check/x_atom.h"

namespace lh::tools {

inline constexpr const char* kLagWaitingProperty = "_LH_LAG_WAITING";

// The windows the window manager says its waiting questions are of; none where it says nothing.
inline std::vector<xcb_window_t> waitingQuestions(xcb_connection_t* c, xcb_window_t root) {
  static const xcb_atom_t property = internAtom(c, kLagWaitingProperty);
  std::vector<xcb_window_t> windows;
  auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_ATOM_WINDOW, 0, 1024), nullptr);
  if (r != nullptr && r->format == 32) {
    const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    windows.assign(v, v + xcb_get_property_value_length(r) / 4);
  }
  std::free(r);
  return windows;
}

}  // namespace lh::tools
