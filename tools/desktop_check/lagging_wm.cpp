// A window manager for the desktop checks that answers every request late, as one starved of the
// processor does: each event it acts on is handled a set time after it arrived, in the order the
// events arrived. It follows ICCCM and nothing more: it maps a window asked to be mapped and
// calls it Normal (WM_STATE), configures any window as asked (managed or not, mapped or not),
// iconifies a window whose client asks for it (WM_CHANGE_STATE) and calls it Iconic, and unmaps a
// window its client withdraws (the client's synthetic UnmapNotify) and calls it Withdrawn. It
// never reparents and publishes nothing of EWMH, so a window's frame is the window itself.
//
// Real window managers differ where a map request and the client's withdrawal of the same window
// reach them together, the withdrawal queued behind the map, and where a client withdraws an
// iconic window. Each such way is a mode:
//   plain               maps the window, then unmaps it and calls it Withdrawn
//   drop                never maps the window; the withdrawal then finds nothing to do
//   map-after-withdrawal  maps the window and ignores the withdrawal: the window stays mapped
//   stale-state         maps the window, then unmaps it and leaves it called Normal
//   iconic-unanswered   as plain, but never answers the withdrawal of an iconic window: it stays
//                       unmapped and called Iconic
//   destroy             maps the window and calls it Normal, then destroys it at the withdrawal
//                       (a window manager without frames destroying the frame it made)
//
// Usage: lingheng-lagging-wm [--delay-ms N] [--mode NAME] [--log]   (default 300 ms, plain)
// The delay and the mode change while it runs through the properties _LH_LAG_MS (CARDINAL) and
// _LH_LAG_MODE (STRING, a mode's name) on the root window, so that one X server serves several;
// a new delay or mode applies to the events that arrive after the change. With --log it tells
// on stderr what it does to each window. It ends when the X server closes the connection.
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
#include <map>
#include <optional>
#include <string>

#include "desktop_check/x_atom.h"

namespace {

using Clock = std::chrono::steady_clock;

// ICCCM WM_STATE values.
constexpr uint32_t kWithdrawn = 0;
constexpr uint32_t kNormal = 1;
constexpr uint32_t kIconic = 3;

enum class Mode { Plain, Drop, MapAfterWithdrawal, StaleState, IconicUnanswered, Destroy };

constexpr struct {
  Mode mode;
  const char* name;
} kModes[] = {
    {Mode::Plain, "plain"},
    {Mode::Drop, "drop"},
    {Mode::MapAfterWithdrawal, "map-after-withdrawal"},
    {Mode::StaleState, "stale-state"},
    {Mode::IconicUnanswered, "iconic-unanswered"},
    {Mode::Destroy, "destroy"},
};

std::optional<Mode> modeNamed(const std::string& name) {
  for (const auto& m : kModes) {
    if (name == m.name) return m.mode;
  }
  return std::nullopt;
}

const char* nameOf(Mode mode) {
  for (const auto& m : kModes) {
    if (m.mode == mode) return m.name;
  }
  return "?";
}

// What a withdrawal does when its turn comes: what the client asked, or what became of it when a
// map of the same window was handled while it waited behind that map.
enum class Withdrawal { Answer, Nothing, KeepState, Destroy };

// An event to act on, and when; the mode in force when it arrived.
struct Pending {
  Clock::time_point due;
  Mode mode;
  Withdrawal withdrawal;
  xcb_generic_event_t event;
};

class LaggingManager {
 public:
  LaggingManager(xcb_connection_t* c, int delayMs, Mode mode, bool log)
      : c_(c), startDelay_(delayMs), delay_(delayMs), startMode_(mode), mode_(mode), log_(log) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    wmState_ = atom("WM_STATE");
    changeState_ = atom("WM_CHANGE_STATE");
    lag_ = atom("_LH_LAG_MS");
    lagMode_ = atom("_LH_LAG_MODE");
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
    readMode();
    std::fprintf(stderr, "lingheng-lagging-wm: managing the screen, every request handled %d ms late, mode %s\n",
                 delay_, nameOf(mode_));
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
        const Pending next = queue_.front();
        queue_.pop_front();
        act(next);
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

  // The mode named on the root window, or the one from the command line where none is; a name
  // of no mode leaves the mode as it was.
  void readMode() {
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, lagMode_, XCB_ATOM_STRING, 0, 64), nullptr);
    if (r != nullptr && r->format == 8 && xcb_get_property_value_length(r) > 0) {
      const std::string name(static_cast<const char*>(xcb_get_property_value(r)),
                             static_cast<std::size_t>(xcb_get_property_value_length(r)));
      if (const std::optional<Mode> mode = modeNamed(name)) {
        mode_ = *mode;
      } else {
        std::fprintf(stderr, "lingheng-lagging-wm: no mode %s, staying %s\n", name.c_str(), nameOf(mode_));
      }
    } else {
      mode_ = startMode_;
    }
    std::free(r);
  }

  // An event as it arrives: a change of the delay or mode at once, a request, a withdrawal or a
  // request to iconify into the queue, anything else (errors of requests for windows gone
  // meanwhile too) passed by.
  void take(const xcb_generic_event_t& event) {
    const uint8_t type = event.response_type & 0x7f;
    const bool synthetic = (event.response_type & 0x80) != 0;
    bool queued = false;
    switch (type) {
      case XCB_PROPERTY_NOTIFY: {
        const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (property.window == root_ && property.atom == lag_) readLag();
        if (property.window == root_ && property.atom == lagMode_) readMode();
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
      case XCB_CLIENT_MESSAGE: {
        // A client asks for its window to be iconified (ICCCM 4.1.4).
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        queued = message.type == changeState_ && message.format == 32 && message.data.data32[0] == kIconic;
        break;
      }
      case XCB_DESTROY_NOTIFY:
        state_.erase(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
        break;
      default:
        break;
    }
    if (queued) queue_.push_back({Clock::now() + std::chrono::milliseconds(delay_), mode_, Withdrawal::Answer, event});
  }

  // The withdrawal of the window that waits first in the queue, if any.
  Pending* waitingWithdrawal(xcb_window_t window) {
    for (Pending& p : queue_) {
      if ((p.event.response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
          reinterpret_cast<const xcb_unmap_notify_event_t&>(p.event).window == window) {
        return &p;
      }
    }
    return nullptr;
  }

  void setState(xcb_window_t window, uint32_t state) {
    const uint32_t value[] = {state, XCB_WINDOW_NONE};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, wmState_, wmState_, 32, 2, value);
    state_[window] = state;
  }

  void say(const char* what, xcb_window_t window, Mode mode) const {
    if (!log_) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "lingheng-lagging-wm %lld: 0x%x %s (%s)\n", static_cast<long long>(ms), window, what,
                 nameOf(mode));
  }

  void act(const Pending& p) {
    const xcb_generic_event_t& event = p.event;
    switch (event.response_type & 0x7f) {
      case XCB_MAP_REQUEST: {
        const xcb_window_t window = reinterpret_cast<const xcb_map_request_event_t&>(event).window;
        Pending* withdrawal = waitingWithdrawal(window);
        if (withdrawal != nullptr) {
          switch (p.mode) {
            case Mode::Plain:
            case Mode::IconicUnanswered:
              break;
            case Mode::Drop:
              withdrawal->withdrawal = Withdrawal::Nothing;
              say("map dropped, a withdrawal waits behind it", window, p.mode);
              return;
            case Mode::MapAfterWithdrawal:
              withdrawal->withdrawal = Withdrawal::Nothing;
              break;
            case Mode::StaleState:
              withdrawal->withdrawal = Withdrawal::KeepState;
              break;
            case Mode::Destroy:
              withdrawal->withdrawal = Withdrawal::Destroy;
              break;
          }
        }
        xcb_map_window(c_, window);
        setState(window, kNormal);
        say(withdrawal != nullptr ? "mapped, Normal, a withdrawal waits behind it" : "mapped, Normal", window, p.mode);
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
      case XCB_CLIENT_MESSAGE: {
        const xcb_window_t window = reinterpret_cast<const xcb_client_message_event_t&>(event).window;
        const auto it = state_.find(window);
        if (it == state_.end() || it->second != kNormal) break;
        xcb_unmap_window(c_, window);
        setState(window, kIconic);
        say("iconified, Iconic", window, p.mode);
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        const xcb_window_t window = reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window;
        switch (p.withdrawal) {
          case Withdrawal::Answer: {
            const auto it = state_.find(window);
            if (p.mode == Mode::IconicUnanswered && it != state_.end() && it->second == kIconic) {
              say("withdrawal of an iconic window left unanswered", window, p.mode);
              break;
            }
            xcb_unmap_window(c_, window);
            setState(window, kWithdrawn);
            say("unmapped, Withdrawn", window, p.mode);
            break;
          }
          case Withdrawal::Nothing:
            say("withdrawal ignored", window, p.mode);
            break;
          case Withdrawal::KeepState:
            xcb_unmap_window(c_, window);
            say("unmapped, WM_STATE left as it was", window, p.mode);
            break;
          case Withdrawal::Destroy:
            xcb_delete_property(c_, window, wmState_);
            xcb_destroy_window(c_, window);
            state_.erase(window);
            say("destroyed", window, p.mode);
            break;
        }
        break;
      }
      default:
        break;
    }
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_atom_t wmState_ = XCB_ATOM_NONE;
  xcb_atom_t changeState_ = XCB_ATOM_NONE;
  xcb_atom_t lag_ = XCB_ATOM_NONE;
  xcb_atom_t lagMode_ = XCB_ATOM_NONE;
  const int startDelay_;
  int delay_;
  const Mode startMode_;
  Mode mode_;
  const bool log_;
  std::deque<Pending> queue_;
  std::map<xcb_window_t, uint32_t> state_;  // the WM_STATE last written to each window
};

}  // namespace

int main(int argc, char** argv) {
  int delayMs = 300;
  Mode mode = Mode::Plain;
  bool log = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--delay-ms" && i + 1 < argc) {
      delayMs = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--mode" && i + 1 < argc && modeNamed(argv[i + 1])) {
      mode = *modeNamed(argv[++i]);
    } else if (arg == "--log") {
      log = true;
    } else {
      std::string names;
      for (const auto& m : kModes) names += std::string(names.empty() ? "" : "|") + m.name;
      std::fprintf(stderr, "usage: %s [--delay-ms N] [--mode %s] [--log]\n", argv[0], names.c_str());
      return 2;
    }
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) {
    std::fprintf(stderr, "lingheng-lagging-wm: no X11 display\n");
    xcb_disconnect(c);
    return 2;
  }
  LaggingManager manager(c, delayMs, mode, log);
  if (!manager.manage()) {
    std::fprintf(stderr, "lingheng-lagging-wm: another window manager runs\n");
    xcb_disconnect(c);
    return 1;
  }
  manager.run();
  xcb_disconnect(c);
  return 0;
}
