// A window manager for the desktop checks that answers every request late, as one starved of the
// processor does: each event it acts on is handled a set time after it arrived, in the order the
// events arrived. It follows ICCCM and nothing more: it maps a window asked to be mapped and
// calls it Normal (WM_STATE), configures a window as asked, and unmaps a window its client
// withdraws (the client's synthetic UnmapNotify) and calls it Withdrawn. It never reparents and
// publishes nothing of EWMH, so a window's frame is the window itself.
//
// Usage: lingheng-lagging-wm [--delay-ms N]   (default 300)
// The delay changes while it runs through the CARDINAL property _LH_LAG_MS on the root window,
// so that one X server serves several delays; a new delay applies to the events that arrive
// after the change. It ends when the X server closes the connection.
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>

#include "desktop_check/x_atom.h"

namespace {

using Clock = std::chrono::steady_clock;

// ICCCM WM_STATE values.
constexpr uint32_t kWithdrawn = 0;
constexpr uint32_t kNormal = 1;

// An event to act on, and when.
struct Pending {
  Clock::time_point due;
  xcb_generic_event_t event;
};

class LaggingManager {
 public:
  LaggingManager(xcb_connection_t* c, int delayMs) : c_(c), startDelay_(delayMs), delay_(delayMs) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    wmState_ = atom("WM_STATE");
    lag_ = atom("_LH_LAG_MS");
  }

  // Takes the management of the screen's windows; false if another window manager has it.
  bool manage() {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                          XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_generic_error_t* error =
        xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask));
    std::free(error);
    if (error != nullptr) return false;
    readLag();
    std::fprintf(stderr, "lingheng-lagging-wm: managing the screen, every request handled %d ms late\n", delay_);
    return true;
  }

  // Takes events and acts on each when it is due, until the connection closes.
  void run() {
    const int fd = xcb_get_file_descriptor(c_);
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        take(*event);
        std::free(event);
      }
      if (xcb_connection_has_error(c_) != 0) return;
      while (!queue_.empty() && Clock::now() >= queue_.front().due) {
        act(queue_.front().event);
        queue_.pop_front();
      }
      xcb_flush(c_);
      int timeout = -1;
      if (!queue_.empty()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(queue_.front().due - Clock::now());
        timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
      }
      pollfd wait{fd, POLLIN, 0};
      poll(&wait, 1, timeout);
    }
  }

 private:
  xcb_atom_t atom(const char* name) { return lh::tools::internAtom(c_, name); }

  // The delay set on the root window, or the one from the command line where none is.
  void readLag() {
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, lag_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    delay_ = startDelay_;
    if (r != nullptr && r->format == 32 && xcb_get_property_value_length(r) == 4) {
      const uint32_t ms = *static_cast<const uint32_t*>(xcb_get_property_value(r));
      delay_ = static_cast<int>(std::min<uint32_t>(ms, 600000));
    }
    std::free(r);
  }

  // An event as it arrives: a change of the delay at once, a request or a withdrawal into the
  // queue, anything else (errors of requests for windows gone meanwhile too) passed by.
  void take(const xcb_generic_event_t& event) {
    const uint8_t type = event.response_type & 0x7f;
    const bool synthetic = (event.response_type & 0x80) != 0;
    bool queued = false;
    switch (type) {
      case XCB_PROPERTY_NOTIFY: {
        const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (property.window == root_ && property.atom == lag_) readLag();
        break;
      }
      case XCB_MAP_REQUEST:
      case XCB_CONFIGURE_REQUEST:
        queued = true;
        break;
      case XCB_UNMAP_NOTIFY:
        // A client withdraws a window by unmapping it and telling the root window so (ICCCM
        // 4.1.4); the server's own word of an unmapping is not acted on.
        queued = synthetic && reinterpret_cast<const xcb_unmap_notify_event_t&>(event).event == root_;
        break;
      default:
        break;
    }
    if (queued) queue_.push_back({Clock::now() + std::chrono::milliseconds(delay_), event});
  }

  void setState(xcb_window_t window, uint32_t state) {
    const uint32_t value[] = {state, XCB_WINDOW_NONE};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, wmState_, wmState_, 32, 2, value);
  }

  void act(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
      case XCB_MAP_REQUEST: {
        const xcb_window_t window = reinterpret_cast<const xcb_map_request_event_t&>(event).window;
        xcb_map_window(c_, window);
        setState(window, kNormal);
        break;
      }
      case XCB_CONFIGURE_REQUEST: {
        const auto& request = reinterpret_cast<const xcb_configure_request_event_t&>(event);
        // The values the request asks for, in the order of their bits in the mask.
        const struct {
          uint16_t bit;
          uint32_t value;
        } fields[] = {
            {XCB_CONFIG_WINDOW_X, static_cast<uint32_t>(request.x)},
            {XCB_CONFIG_WINDOW_Y, static_cast<uint32_t>(request.y)},
            {XCB_CONFIG_WINDOW_WIDTH, request.width},
            {XCB_CONFIG_WINDOW_HEIGHT, request.height},
            {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width},
            {XCB_CONFIG_WINDOW_SIBLING, request.sibling},
            {XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode},
        };
        uint32_t values[std::size(fields)];
        std::size_t count = 0;
        for (const auto& field : fields) {
          if ((request.value_mask & field.bit) != 0) values[count++] = field.value;
        }
        xcb_configure_window(c_, request.window, request.value_mask, values);
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        const xcb_window_t window = reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window;
        xcb_unmap_window(c_, window);
        setState(window, kWithdrawn);
        break;
      }
      default:
        break;
    }
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_atom_t wmState_ = XCB_ATOM_NONE;
  xcb_atom_t lag_ = XCB_ATOM_NONE;
  const int startDelay_;
  int delay_;
  std::deque<Pending> queue_;
};

}  // namespace

int main(int argc, char** argv) {
  int delayMs = 300;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--delay-ms" && i + 1 < argc) {
      delayMs = std::max(0, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--delay-ms N]\n", argv[0]);
      return 2;
    }
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) {
    std::fprintf(stderr, "lingheng-lagging-wm: no X11 display\n");
    xcb_disconnect(c);
    return 2;
  }
  LaggingManager manager(c, delayMs);
  if (!manager.manage()) {
    std::fprintf(stderr, "lingheng-lagging-wm: another window manager runs\n");
    xcb_disconnect(c);
    return 1;
  }
  manager.run();
  xcb_disconnect(c);
  return 0;
}
