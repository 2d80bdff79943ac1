// A recorder on the root window for the window-manager trials: it follows the program's windows as
// the X server reports them (creation, reparenting, maps, unmaps, withdrawals, destruction, every
// WM_STATE write, moves and resizes in their parent, and whether each is viewable) and answers the
// driver's questions about them.
//
// Build:  g++ -std=c++20 -O2 -o recorder recorder.cpp $(pkg-config --cflags --libs xcb)
// Run:    recorder LOG_FILE      (on $DISPLAY; commands on stdin, one answer line each on stdout)
//
// Commands:
//   now                      the time in ms since the recorder started
//   mark TEXT                writes TEXT into the log; answers the time
//   expect LABEL             the next top-level window of the program (WM_CLASS lingheng, not a
//                            popup) to appear is LABEL: they are told apart by the order they are
//                            made in, as their titles may be alike
//   opening LABEL            the driver opens LABEL's window now: a window the program makes while
//                            that one is gone is LABEL's, made anew
//   id LABEL                 the window's id (0x...) or "none"
//   wm MS                    waits until some client redirects the root's children (a window
//                            manager runs): "ok T" or "timeout"
//   probe MS                 maps a small window of its own and waits until the window manager has
//                            mapped it, then destroys it: "ok T ELAPSED" or "timeout ELAPSED"
//   wait COND MS             waits until COND holds: "ok ELAPSED SINCE" (SINCE: the time COND has
//                            held from) or "timeout ELAPSED STATE"
//   hold COND MS             "ok" if COND holds for the whole MS, "broke ELAPSED STATE" otherwise
//   title LABEL              the window's title as it stands
//   free MS                  "ok" if the X server answers within MS and nobody holds the keyboard
//                            or the pointer grabbed; "busy ..." otherwise
//   popups                   how many times the program's popups (its menus) were shown, when
//                            the last went, how many are on the screen
//   state                    what the screen shows of the program's windows
//   count KIND LABEL         how many events of a kind (map, unmap, withdraw, destroy, reparent,
//                            wmstate) the log holds for the window
//   owner                    the window owning the selection WM_S0 (the window manager's), 0x0
//                            for none
//   focus                    which window has the keyboard: the label of the program's window
//                            it is or stands in, else its id (0x0 none, 0x1 the pointer's root)
//   quit
// COND: terms joined by commas, each LABEL:viewable, LABEL:hidden (not viewable, or absent),
// LABEL:normal (WM_STATE Normal), LABEL:mapped, LABEL:unmapped, LABEL:destroyed, menus=N /
// menus>=N (the program's menus and other popups on the screen), shown>=N (popups shown so far),
// LABEL:desktop=N (its _NET_WM_DESKTOP), desktop=N (the root's _NET_CURRENT_DESKTOP), desktops>=N
// (_NET_NUMBER_OF_DESKTOPS), LABEL@DX/DY (its frame's top left stands DX, DY pixels from the main
// window's), wm=none / wm=running (whether a client redirects the root's children), owner!=ID
// (WM_S0 is owned by another window than ID).
// A frame is the client area grown by the frame extents the window manager publishes
// (_NET_FRAME_EXTENTS), while a window manager that publishes EWMH runs and the window stands in
// a frame; otherwise the window's ancestor just below the root with its border (twm's frame, or
// the window itself without a window manager), as the desktop check has it.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "command_lines.h"
#include "input_free.h"
#include "trial_clock.h"

namespace {

struct Window {
  xcb_window_t id = 0;
  bool overrideRedirect = false;
  bool classKnown = false;  // WM_CLASS read (and found or not)
  bool program = false;
  std::string instance, klass, title, label;
  bool mapped = false;
  bool viewable = false;
  bool destroyed = false;
  xcb_window_t parent = 0;
  int wmState = -1;  // -1: no WM_STATE
  int width = 0, height = 0;  // of the client window, when first known as the program's
  int x = 0, y = 0, configuredWidth = 0, configuredHeight = 0;  // in its parent, as last configured
  long long viewChanged = 0, stateChanged = 0, mapChanged = 0;
  std::map<std::string, int> counts;
};

class Recorder {
 public:
  explicit Recorder(FILE* log) : log_(log) {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_) != 0) {
      std::fprintf(stderr, "recorder: no X server\n");
      std::exit(2);
    }
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    root_ = screen_->root;
    wmState_ = atom("WM_STATE");
    netWmName_ = atom("_NET_WM_NAME");
    utf8_ = atom("UTF8_STRING");
    userTime_ = atom("_NET_WM_USER_TIME");
    wmDesktop_ = atom("_NET_WM_DESKTOP");
    currentDesktop_ = atom("_NET_CURRENT_DESKTOP");
    desktopCount_ = atom("_NET_NUMBER_OF_DESKTOPS");
    frameExtents_ = atom("_NET_FRAME_EXTENTS");
    supportingCheck_ = atom("_NET_SUPPORTING_WM_CHECK");
    wmSelection_ = atom("WM_S0");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    if (auto tree = own(xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr))) {
      const xcb_window_t* children = xcb_query_tree_children(tree.get());
      for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto a = own(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr));
        learn(children[i], a && a->override_redirect != 0);
      }
    }
    xcb_flush(c_);
  }

  int run() {
    CommandLines input;
    for (;;) {
      takeEvents();
      refreshViewable();
      if (command_) advance();
      // One command at a time: the next line is taken once the last has answered.
      while (!command_) {
        const std::optional<std::string> line = input.next();
        if (!line) break;
        if (!start(*line)) return 0;
        if (command_) {
          takeEvents();
          refreshViewable();
          advance();
        }
      }
      if (!command_ && !input.open()) return 0;
      if (!input.wait(c_, !command_, command_ ? 5 : 50)) {
        logLine("the X server went away");
        return 1;
      }
    }
  }

 private:
  struct Command {
    std::string verb, cond;
    long long started = 0, limit = 0;
    xcb_window_t probe = 0;
    bool heldNot = false;  // the condition was seen not to hold during this command
  };

  xcb_atom_t atom(const char* name) {
    auto r = own(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  void logLine(const std::string& text) {
    std::fprintf(log_, "%6lld %s\n", nowMs(), text.c_str());
    std::fflush(log_);
  }

  static std::string hex(xcb_window_t w) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%x", w);
    return b;
  }

  std::string name(const Window& w) const { return (w.label.empty() ? "?" : w.label) + " " + hex(w.id); }

  void answer(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
  }

  void learn(xcb_window_t id, bool overrideRedirect) {
    Window& w = windows_[id];
    w.id = id;
    w.parent = root_;
    w.overrideRedirect = overrideRedirect;
    order_.push_back(id);
    if (!overrideRedirect) {
      const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_change_window_attributes(c_, id, XCB_CW_EVENT_MASK, &mask);
    }
    readIdentity(w);
  }

  std::optional<std::string> property(xcb_window_t id, xcb_atom_t prop, xcb_atom_t type) {
    auto r = own(xcb_get_property_reply(c_, xcb_get_property(c_, 0, id, prop, type, 0, 4096), nullptr));
    if (!r || r->type == XCB_ATOM_NONE) return std::nullopt;
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
  }

  // The first 32-bit value of a property of the type.
  std::optional<uint32_t> value32(xcb_window_t id, xcb_atom_t prop, xcb_atom_t type) {
    auto r = own(xcb_get_property_reply(c_, xcb_get_property(c_, 0, id, prop, type, 0, 1), nullptr));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4) return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
  }

  // Whether a window manager that publishes EWMH runs: the root names a window that names itself
  // (the property outlives a window manager that was killed, its window does not).
  bool ewmhManagerRuns() {
    const std::optional<uint32_t> check = value32(root_, supportingCheck_, XCB_ATOM_WINDOW);
    return check && *check != 0 && value32(*check, supportingCheck_, XCB_ATOM_WINDOW) == check;
  }

  bool managerRuns() {
    auto a = own(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, root_), nullptr));
    return a && (a->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
  }

  xcb_window_t selectionOwner() {
    auto r = own(xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, wmSelection_), nullptr));
    return r ? r->owner : 0;
  }

  struct Frame {
    int x = 0, y = 0;
  };

  // The top left of the window's frame on the screen, while the window is viewable.
  std::optional<Frame> frameOf(const Window& w) {
    if (!w.viewable || w.destroyed) return std::nullopt;
    xcb_window_t top = w.id;
    for (;;) {
      auto tree = own(xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr));
      if (!tree) return std::nullopt;
      if (tree->parent == root_) break;
      top = tree->parent;
    }
    if (top != w.id && ewmhManagerRuns()) {
      auto e = own(xcb_get_property_reply(c_, xcb_get_property(c_, 0, w.id, frameExtents_, XCB_ATOM_CARDINAL, 0, 4), nullptr));
      if (e && e->format == 32 && xcb_get_property_value_length(e.get()) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(e.get()));
        auto t = own(xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w.id, root_, 0, 0), nullptr));
        if (!t) return std::nullopt;
        return Frame{t->dst_x - static_cast<int>(v[0]), t->dst_y - static_cast<int>(v[2])};
      }
    }
    auto g = own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, top), nullptr));
    if (!g) return std::nullopt;
    return Frame{g->x, g->y};
  }

  void readIdentity(Window& w) {
    if (!w.classKnown) {
      if (auto cls = property(w.id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING)) {
        w.classKnown = true;
        const std::size_t nul = cls->find('\0');
        w.instance = cls->substr(0, nul);
        w.klass = nul == std::string::npos ? "" : cls->substr(nul + 1);
        if (!w.klass.empty() && w.klass.back() == '\0') w.klass.pop_back();
        w.program = w.instance == "lingheng" || w.klass == "lingheng";
      }
    }
    if (!w.program || w.overrideRedirect) return;
    if (w.label.empty()) assignLabel(w);
    std::optional<std::string> title = property(w.id, netWmName_, utf8_);
    if (!title) title = property(w.id, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
    if (title && *title != w.title) {
      w.title = *title;
      logLine("title " + name(w) + " \"" + w.title + "\"");
    }
  }

  // The program's windows are told apart by the order it makes them in: each takes the next
  // label the driver said to expect. A window the program makes anew takes the label of the one
  // the driver is opening where that one is gone (the program lets go of a window it hides before
  // the window manager is done mapping it, and makes it anew at its next showing), else that of
  // the destroyed one of its size (one the window manager destroyed); the label then names the new
  // window.
  void assignLabel(Window& w) {
    std::string at;
    if (auto g = own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w.id), nullptr))) {
      w.width = g->width;
      w.height = g->height;
      at = " at " + std::to_string(g->x) + "," + std::to_string(g->y);
    }
    // The size hints' flags (USPosition 1, PPosition 4) and gravity (NorthWest 1, Static 10).
    if (auto h = property(w.id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS); h && h->size() >= 72) {
      uint32_t hints[18];
      std::memcpy(hints, h->data(), sizeof hints);
      at += " hints " + std::to_string(hints[0]) + " gravity " + std::to_string(hints[17]);
    }
    const Window* anewFor = nullptr;
    for (xcb_window_t id : order_) {
      const Window& old = windows_[id];
      if (old.program && old.destroyed && !old.label.empty() && old.width == w.width && old.height == w.height) {
        anewFor = &old;
      }
    }
    const Window* opening = opening_.empty() ? nullptr : byLabel(opening_);
    if (opening != nullptr && opening->destroyed) anewFor = opening;
    if (!expected_.empty()) {
      w.label = expected_.front();
      expected_.pop_front();
    } else if (anewFor != nullptr) {
      w.label = anewFor->label;
      logLine("window " + hex(w.id) + " made anew for " + name(*anewFor));
    } else {
      w.label = "new" + std::to_string(++unexpected_);
    }
    // Where it stands when it is first known as the program's.
    auto a = own(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w.id), nullptr));
    w.viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    w.mapped = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
    if (auto s = property(w.id, wmState_, wmState_); s && s->size() >= 4) {
      std::memcpy(&w.wmState, s->data(), 4);
    }
    logLine("window " + name(w) + " class " + w.instance + "." + w.klass + at + (w.mapped ? " (mapped already)" : ""));
  }

  Window* program(xcb_window_t id) {
    auto it = windows_.find(id);
    if (it == windows_.end() || !it->second.program || it->second.label.empty()) return nullptr;
    return &it->second;
  }

  void note(Window& w, const std::string& kind, const std::string& text) {
    ++w.counts[kind];
    logLine(text);
  }

  void takeEvents() {
    while (auto event = own(xcb_poll_for_event(c_))) take(event.get());
  }

  void take(const xcb_generic_event_t* event) {
    const bool synthetic = (event->response_type & 0x80) != 0;
    switch (event->response_type & 0x7f) {
      case 0: {
        const auto* e = reinterpret_cast<const xcb_generic_error_t*>(event);
        if (e->error_code != XCB_WINDOW && e->error_code != XCB_DRAWABLE) {
          logLine("X error " + std::to_string(e->error_code) + " of request " + std::to_string(e->major_code));
        }
        break;
      }
      case XCB_CREATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (e->parent == root_ && windows_.count(e->window) == 0) learn(e->window, e->override_redirect != 0);
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        auto it = windows_.find(e->window);
        if (it == windows_.end()) break;
        Window& w = it->second;
        if (e->atom == XCB_ATOM_WM_CLASS || e->atom == XCB_ATOM_WM_NAME || e->atom == netWmName_) {
          readIdentity(w);
        } else if (e->atom == wmState_ && program(w.id) != nullptr) {
          int value = -1;
          if (e->state == XCB_PROPERTY_NEW_VALUE) {
            if (auto s = property(w.id, wmState_, wmState_); s && s->size() >= 4) std::memcpy(&value, s->data(), 4);
          }
          w.wmState = value;
          w.stateChanged = nowMs();
          note(w, "wmstate", "wmstate " + name(w) + (value < 0 ? " deleted" : " " + std::to_string(value)));
        }
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (probeMapped(e->window)) break;
        auto it = windows_.find(e->window);
        if (it == windows_.end()) break;
        Window& w = it->second;
        if (w.overrideRedirect) {
          if (!w.classKnown) readIdentity(w);
          if (w.program && !w.mapped) {
            w.mapped = true;
            ++popupsShown_;
            logLine("popup shown " + hex(w.id));
          }
          break;
        }
        if (program(w.id) != nullptr && !w.mapped) {
          w.mapped = true;
          w.mapChanged = nowMs();
          note(w, "map", "map " + name(w));
        }
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        auto it = windows_.find(e->window);
        if (it == windows_.end()) break;
        Window& w = it->second;
        if (w.overrideRedirect) {
          if (w.program && w.mapped) {
            w.mapped = false;
            lastPopupGone_ = nowMs();
            logLine("popup gone " + hex(w.id));
          }
          break;
        }
        if (program(w.id) == nullptr) break;
        if (synthetic) {
          note(w, "withdraw", "withdraw " + name(w) + " (the program's synthetic UnmapNotify)");
        } else if (w.mapped) {
          w.mapped = false;
          w.mapChanged = nowMs();
          note(w, "unmap", "unmap " + name(w));
        }
        break;
      }
      case XCB_REPARENT_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        auto it = windows_.find(e->window);
        if (it == windows_.end() || it->second.parent == e->parent) break;
        it->second.parent = e->parent;
        if (Window* w = program(e->window)) note(*w, "reparent", "reparent " + name(*w) + " into " + hex(e->parent));
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (e->event != e->window) break;  // the root's news of a child: also told to the child
        Window* w = program(e->window);
        if (w == nullptr ||
            (w->x == e->x && w->y == e->y && w->configuredWidth == e->width && w->configuredHeight == e->height)) {
          break;
        }
        w->x = e->x;
        w->y = e->y;
        w->configuredWidth = e->width;
        w->configuredHeight = e->height;
        logLine("configure " + name(*w) + " " + std::to_string(e->x) + "," + std::to_string(e->y) + " " +
                std::to_string(e->width) + "x" + std::to_string(e->height) + (synthetic ? " (synthetic)" : "") +
                (w->parent == root_ ? " on the root" : " in its frame"));
        break;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        auto it = windows_.find(e->window);
        if (it == windows_.end() || it->second.destroyed) break;
        Window& w = it->second;
        w.destroyed = true;
        w.mapped = false;
        if (w.viewable) w.viewChanged = nowMs();
        w.viewable = false;
        if (program(w.id) != nullptr) note(w, "destroy", "destroy " + name(w));
        break;
      }
      default:
        break;
    }
  }

  // Whether each of the program's windows can be seen: it and every window it stands in mapped.
  void refreshViewable() {
    std::vector<std::pair<Window*, xcb_get_window_attributes_cookie_t>> asks;
    for (auto& [id, w] : windows_) {
      if (!w.program || w.overrideRedirect || w.destroyed || w.label.empty()) continue;
      asks.emplace_back(&w, xcb_get_window_attributes(c_, id));
    }
    for (auto& [w, cookie] : asks) {
      auto a = own(xcb_get_window_attributes_reply(c_, cookie, nullptr));
      if (!a) continue;  // gone: its DestroyNotify is on its way
      const bool viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
      if (viewable != w->viewable) {
        w->viewable = viewable;
        w->viewChanged = nowMs();
        logLine((viewable ? "viewable " : "not viewable ") + name(*w));
      }
    }
  }

  bool probeMapped(xcb_window_t id) {
    if (!command_ || command_->probe != id) return false;
    probeAnswered_ = true;
    return true;
  }

  Window* byLabel(const std::string& label) {
    Window* found = nullptr;
    for (xcb_window_t id : order_) {
      Window& w = windows_[id];
      if (w.label == label) found = &w;
    }
    return found;
  }

  int popups() const {
    int n = 0;
    for (const auto& [id, w] : windows_) n += w.overrideRedirect && w.program && w.mapped && !w.destroyed ? 1 : 0;
    return n;
  }

  // Whether the condition holds, and since when (the latest change among its terms).
  bool holds(const std::string& cond, long long& since) {
    since = 0;
    std::stringstream terms(cond);
    std::string term;
    while (std::getline(terms, term, ',')) {
      if (term.rfind("shown>=", 0) == 0) {
        if (popupsShown_ < std::atoi(term.c_str() + 7)) return false;
        continue;
      }
      if (term.rfind("desktop=", 0) == 0 || term.rfind("desktops>=", 0) == 0) {
        const bool count = term[7] == 's';
        const std::optional<uint32_t> n = value32(root_, count ? desktopCount_ : currentDesktop_, XCB_ATOM_CARDINAL);
        const long long want = std::atoll(term.c_str() + term.find_first_of("0123456789"));
        if (!n || (count ? *n < want : *n != want)) return false;
        continue;
      }
      if (term == "wm=none" || term == "wm=running") {
        if (managerRuns() != (term == "wm=running")) return false;
        continue;
      }
      if (term.rfind("owner!=", 0) == 0) {
        if (selectionOwner() == std::strtoul(term.c_str() + 7, nullptr, 0)) return false;
        continue;
      }
      if (const std::size_t at = term.find('@'); at != std::string::npos) {
        const Window* w = byLabel(term.substr(0, at));
        const Window* main = byLabel("main");
        const std::size_t slash = term.find('/', at);
        if (w == nullptr || main == nullptr || slash == std::string::npos) return false;
        const std::optional<Frame> f = frameOf(*w), m = frameOf(*main);
        if (!f || !m || f->x - m->x != std::atoi(term.c_str() + at + 1) || f->y - m->y != std::atoi(term.c_str() + slash + 1)) {
          return false;
        }
        continue;
      }
      if (term.rfind("menus", 0) == 0) {
        const bool atLeast = term.find(">=") != std::string::npos;
        const int n = std::atoi(term.c_str() + term.find_first_of("0123456789"));
        if (atLeast ? popups() < n : popups() != n) return false;
        continue;
      }
      const std::size_t colon = term.find(':');
      if (colon == std::string::npos) return false;
      const std::string label = term.substr(0, colon), what = term.substr(colon + 1);
      const Window* w = byLabel(label);
      bool ok = false;
      long long at = 0;
      if (what == "viewable") {
        ok = w != nullptr && w->viewable;
        at = ok ? w->viewChanged : 0;
      } else if (what == "hidden") {
        ok = w == nullptr || !w->viewable;
        at = w != nullptr ? w->viewChanged : 0;
      } else if (what == "normal") {
        ok = w != nullptr && !w->destroyed && w->wmState == 1;
        at = ok ? w->stateChanged : 0;
      } else if (what == "mapped") {
        ok = w != nullptr && w->mapped;
        at = ok ? w->mapChanged : 0;
      } else if (what == "unmapped") {
        ok = w == nullptr || !w->mapped;
        at = w != nullptr ? w->mapChanged : 0;
      } else if (what == "destroyed") {
        ok = w != nullptr && w->destroyed;
      } else if (what.rfind("desktop=", 0) == 0) {
        ok = w != nullptr && !w->destroyed &&
             value32(w->id, wmDesktop_, XCB_ATOM_CARDINAL) == static_cast<uint32_t>(std::atoll(what.c_str() + 8));
      }
      if (!ok) return false;
      since = std::max(since, at);
    }
    return true;
  }

  std::string focusHolder() {
    auto f = own(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    if (!f) return "unknown";
    for (xcb_window_t w = f->focus; w > 1 && w != root_;) {
      if (const Window* p = program(w)) return p->label + " " + hex(p->id);
      auto tree = own(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
      if (!tree) break;
      w = tree->parent;
    }
    return hex(f->focus);
  }

  static std::string signedText(int n) { return (n < 0 ? "" : "+") + std::to_string(n); }

  std::string state() {
    std::string s;
    std::vector<const Window*> shown;
    for (xcb_window_t id : order_) {
      const Window& w = windows_[id];
      if (!w.program || w.label.empty()) continue;
      if (w.destroyed && byLabel(w.label) != &w) {
        if (!s.empty()) s += ' ';
        s += w.label + "(made anew)=destroyed";
        continue;
      }
      if (!s.empty()) s += ' ';
      s += w.label + "=";
      if (w.destroyed) {
        s += "destroyed";
        continue;
      }
      s += w.viewable ? "viewable" : (w.mapped ? "mapped-unviewable" : "unmapped");
      s += w.wmState < 0 ? "/no-WM_STATE" : "/WM_STATE" + std::to_string(w.wmState);
      if (const std::optional<uint32_t> d = value32(w.id, wmDesktop_, XCB_ATOM_CARDINAL)) s += "/desktop" + std::to_string(*d);
      if (const std::optional<Frame> f = frameOf(w)) {
        s += "/frame" + std::to_string(f->x) + "," + std::to_string(f->y);
        const Window* main = byLabel("main");
        const std::optional<Frame> m = main != nullptr && main != &w ? frameOf(*main) : std::nullopt;
        if (m) s += "(main" + signedText(f->x - m->x) + "," + signedText(f->y - m->y) + ")";
      }
    }
    const int p = popups();
    if (p > 0) s += " popups=" + std::to_string(p);
    if (const std::optional<uint32_t> d = value32(root_, currentDesktop_, XCB_ATOM_CARDINAL)) {
      s += " desktop=" + std::to_string(*d);
    }
    s += managerRuns() ? " wm=running" : " wm=none";
    return s;
  }

  bool start(const std::string& line) {
    std::stringstream in(line);
    std::string verb;
    in >> verb;
    if (verb.empty()) return true;
    if (verb == "quit") return false;
    if (verb == "now") {
      answer(std::to_string(nowMs()));
    } else if (verb == "mark") {
      std::string rest;
      std::getline(in, rest);
      logLine("mark" + rest);
      answer(std::to_string(nowMs()));
    } else if (verb == "expect") {
      std::string label;
      in >> label;
      expected_.push_back(label);
      answer("ok");
    } else if (verb == "opening") {
      in >> opening_;
      answer("ok");
    } else if (verb == "id") {
      std::string label;
      in >> label;
      const Window* w = byLabel(label);
      answer(w != nullptr ? hex(w->id) : "none");
    } else if (verb == "title") {
      std::string label;
      in >> label;
      const Window* w = byLabel(label);
      answer(w != nullptr ? w->title : "none");
    } else if (verb == "free") {
      long long ms = 0;
      in >> ms;
      const std::string state = inputFree(c_, root_, ms);
      if (state == "busy server") {
        logLine("the X server is held by another client");
      } else if (state != "ok") {
        logLine("held by another client: " + state.substr(5));
      }
      answer(state);
    } else if (verb == "popups") {
      answer(std::to_string(popupsShown_) + " " + std::to_string(lastPopupGone_) + " " + std::to_string(popups()));
    } else if (verb == "focus") {
      answer(focusHolder());
    } else if (verb == "owner") {
      answer(hex(selectionOwner()));
    } else if (verb == "state") {
      answer(state());
    } else if (verb == "count") {
      std::string kind, label;
      in >> kind >> label;
      int n = 0;
      for (xcb_window_t id : order_) {
        const Window& w = windows_[id];
        if (w.label == label) {
          auto it = w.counts.find(kind);
          n += it == w.counts.end() ? 0 : it->second;
        }
      }
      answer(std::to_string(n));
    } else if (verb == "wm" || verb == "probe" || verb == "wait" || verb == "hold") {
      Command c;
      c.verb = verb;
      if (verb == "wait" || verb == "hold") in >> c.cond;
      long long ms = 0;
      in >> ms;
      c.started = nowMs();
      c.limit = ms;
      if (verb == "probe") {
        c.probe = makeProbe();
        probeAnswered_ = false;
      }
      command_ = c;
    } else {
      answer("error: unknown command " + verb);
    }
    return true;
  }


  xcb_window_t makeProbe() {
    const xcb_window_t id = xcb_generate_id(c_);
    const uint32_t values[] = {screen_->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, id, root_, 0, 1000, 24, 24, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char name[] = "wm trial probe";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
    const char cls[] = "wmprobe\0WmProbe";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof cls, cls);
    // It takes no keyboard: the program keeps it while the window manager answers the probe.
    const uint32_t hints[9] = {1, 0, 1, 0, 0, 0, 0, 0, 0};  // InputHint, input False, NormalState
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    // Placed by the program, in the bottom left corner, away from the pointer.
    uint32_t size[18] = {};
    size[0] = 1 | 4;  // USPosition, PPosition
    size[1] = 0;
    size[2] = 1000;
    size[3] = 24;
    size[4] = 24;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, size);
    const uint32_t zero = 0;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, userTime_, XCB_ATOM_CARDINAL, 32, 1, &zero);
    xcb_map_window(c_, id);
    xcb_flush(c_);
    return id;
  }

  void advance() {
    Command& c = *command_;
    const long long elapsed = nowMs() - c.started;
    if (c.verb == "wm") {
      auto a = own(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, root_), nullptr));
      if (a && (a->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0) {
        answer("ok " + std::to_string(nowMs()));
      } else if (elapsed >= c.limit) {
        answer("timeout");
      } else {
        return;
      }
    } else if (c.verb == "probe") {
      if (probeAnswered_) {
        logLine("probe answered after " + std::to_string(elapsed) + " ms");
        answer("ok " + std::to_string(nowMs()) + " " + std::to_string(elapsed));
      } else if (elapsed >= c.limit) {
        logLine("probe unanswered after " + std::to_string(elapsed) + " ms");
        answer("timeout " + std::to_string(elapsed));
      } else {
        return;
      }
      xcb_destroy_window(c_, c.probe);
      xcb_flush(c_);
    } else if (c.verb == "wait") {
      long long since = 0;
      if (holds(c.cond, since)) {
        // Terms that keep no time of their change (a desktop, a frame) hold from when they were
        // first seen to, once the condition was seen not to hold.
        if (c.heldNot) since = std::max(since, nowMs());
        answer("ok " + std::to_string(elapsed) + " " + std::to_string(since));
      } else if (elapsed >= c.limit) {
        answer("timeout " + std::to_string(elapsed) + " " + state());
      } else {
        c.heldNot = true;
        return;
      }
    } else if (c.verb == "hold") {
      long long since = 0;
      if (!holds(c.cond, since)) {
        logLine("no longer " + c.cond + ": " + state());
        answer("broke " + std::to_string(elapsed) + " " + state());
      } else if (elapsed >= c.limit) {
        answer("ok");
      } else {
        return;
      }
    }
    command_.reset();
  }

  FILE* log_;
  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t wmState_ = 0, netWmName_ = 0, utf8_ = 0, userTime_ = 0;
  xcb_atom_t wmDesktop_ = 0, currentDesktop_ = 0, desktopCount_ = 0, frameExtents_ = 0, supportingCheck_ = 0;
  xcb_atom_t wmSelection_ = 0;
  std::map<xcb_window_t, Window> windows_;
  std::vector<xcb_window_t> order_;
  std::deque<std::string> expected_;
  std::string opening_;  // the label of the window the driver is opening
  int unexpected_ = 0;
  std::optional<Command> command_;
  bool probeAnswered_ = false;
  int popupsShown_ = 0;
  long long lastPopupGone_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LOG_FILE\n", argv[0]);
    return 2;
  }
  FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  nowMs();
  Recorder recorder(log);
  return recorder.run();
}
