// A request of a check's own that the window manager carries out in its turn, after everything it
// had before: a configure request of an unmapped window of the check's, which it does not manage
// and so passes on to the X server (at once where none runs). The window's new width tells that
// it did. Shared by the desktop checks.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

#include "desktop_check/waits.h"

namespace lh::tools {

class ManagerProbe {
 public:
  explicit ManagerProbe(xcb_connection_t* c) : c_(c) {}
  ManagerProbe(const ManagerProbe&) = delete;
  ManagerProbe& operator=(const ManagerProbe&) = delete;

  // Hands the window manager the request.
  void ask() {
    if (window_ == XCB_WINDOW_NONE) {
      window_ = xcb_generate_id(c_);
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
      xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                        XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    width_ = 2 + (++asked_ % 1000);
    xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_WIDTH, &width_);
    xcb_flush(c_);
  }

  // Hands it the request and waits until it has carried it out: then it has handled everything it
  // had before (one just started has taken up every window there is). Whether it did within `ms`.
  bool caughtUp(int ms) {
    ask();
    return waitFor([&] {
      auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window_), nullptr);
      const bool done = g != nullptr && g->width == width_;
      std::free(g);
      return done;
    }, ms);
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  uint32_t asked_ = 0;
  uint32_t width_ = 0;
};

}  // namespace lh::tools
