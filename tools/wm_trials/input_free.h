// Whether the X server would hand real input to a program now, as the trials' X watchers ask it.
#pragma once

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "trial_clock.h"

namespace {

// "ok" where the X server answers within `ms` (nobody holds it grabbed) and nobody holds the
// keyboard or the pointer; else "busy server", or "busy" with what is held ("keyboard",
// "pointer"). Asked before any other round trip, which would wait out a grab of the server.
std::string inputFree(xcb_connection_t* c, xcb_window_t root, long long ms) {
  const xcb_get_input_focus_cookie_t focus = xcb_get_input_focus(c);
  xcb_flush(c);
  const long long until = nowMs() + ms;
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  while (xcb_poll_for_reply(c, focus.sequence, &reply, &error) == 0) {
    const long long left = until - nowMs();
    if (left <= 0) {
      xcb_discard_reply(c, focus.sequence);
      return "busy server";
    }
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(std::min(left, 5LL)));
  }
  std::free(reply);
  std::free(error);
  auto keyboard = own(xcb_grab_keyboard_reply(
      c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr));
  const bool keyboardFree = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
  if (keyboardFree) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  auto pointer = own(xcb_grab_pointer_reply(
      c, xcb_grab_pointer(c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr));
  const bool pointerFree = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
  if (pointerFree) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  xcb_flush(c);
  if (keyboardFree && pointerFree) return "ok";
  return std::string("busy") + (keyboardFree ? "" : " keyboard") + (pointerFree ? "" : " pointer");
}

}  // namespace
