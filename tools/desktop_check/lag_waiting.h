// What lingheng-lagging-wm tells a check of the requests in its queue, started with --tell-waiting:
//   _LH_LAG_WAITING  WINDOW[]  the windows it neither manages (it has written no WM_STATE on them)
//                              nor is asked to map, whose configure requests wait in its queue: a
//                              program's questions, as the program's probe windows ask them
// A check waits for that state, as it waits for _LH_LAG_DONE. Started with --tell-late:
//   _LH_LAG_LATE     CARDINAL  on its selection window (where it owns the selection, else on the
//                              root window): the milliseconds by which its handlings have come
//                              later than their turns (each its delay after the request reached
//                              it), added up, as a loaded machine keeps it from its turns; a check
//                              allows a bound that much more.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "desktop_check/x_atom.h"

namespace lh::tools {

inline constexpr const char* kLagWaitingProperty = "_LH_LAG_WAITING";
inline constexpr const char* kLagLateProperty = "_LH_LAG_LATE";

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

// The milliseconds the window manager says its handlings came late, written on the window; 0 where
// it says nothing.
inline int lateHandlingsMs(xcb_connection_t* c, xcb_window_t window) {
  static const xcb_atom_t property = internAtom(c, kLagLateProperty);
  auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  int ms = 0;
  if (r != nullptr && r->format == 32 && xcb_get_property_value_length(r) == 4) {
    ms = static_cast<int>(*static_cast<const uint32_t*>(xcb_get_property_value(r)));
  }
  std::free(r);
  return ms;
}

}  // namespace lh::tools
