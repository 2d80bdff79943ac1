// Waits until a window manager manages the X server's screen: the root window's event masks hold
// the redirection of its children, which only a window manager selects. A window shown from then
// on is the window manager's to map. Used by tools/check-desktop.sh before it runs anything on
// its desktop.
//
// Usage: lingheng-wait-for-wm [SECONDS]   (default 120: a bound that
// catches a window manager that never starts, not one slow to start on a busy machine)
// Exits 0 once a window manager manages the screen, 1 if none does in time, 2 without a display.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "desktop_check/x_manager.h"

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 120;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) {
    std::fprintf(stderr, "lingheng-wait-for-wm: no X11 display\n");
    xcb_disconnect(c);
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool managed = false;
  while (!(managed = lh::tools::someoneManagesWindows(c, root)) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  xcb_disconnect(c);
  if (!managed) std::fprintf(stderr, "lingheng-wait-for-wm: no window manager manages the screen\n");
  return managed ? 0 : 1;
}
