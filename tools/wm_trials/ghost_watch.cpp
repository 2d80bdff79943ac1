// Watches the program's menus that another client maps again once the program has closed them, and
// the program's paints of its windows while such a menu stands, on the X server's clock: the maps
// and unmaps of the program's override-redirect windows (its menus, lists and tips) and every
// change of the pixels of its other windows (XDamage, each reported with the server's time).
//
// Build:  g++ -std=c++20 -O2 -o ghost_watch ghost_watch.cpp $(pkg-config --cflags --libs xcb xcb-damage)
// Run:    ghost_watch LOG_FILE   (on $DISPLAY; commands on stdin, one answer line each on stdout)
//
// The program's windows are those whose WM_CLASS names lingheng. Times are ms of the X server's
// clock from the watch's start: a paint's is the one the server gives it; a map's or an unmap's is
// the moment the watch reads its news, taken on the server's clock (Xvfb's is the machine's
// monotonic clock: the watch measures the difference at its start, and logs it). Run at a real-time
// priority (chrt), the watch reads the news as the server sends it, whatever else loads the machine.
// Which came first of a paint and a map or an unmap does not depend on that: the server sends the
// watch its news in the order it makes it.
//
// Commands:
//   ready MS          waits until a top-level window of the program is viewable: "ok ID" or "timeout"
//   count             how many top-level windows the program has made (those destroyed since too)
//   created N MS      waits until the program has made N top-level windows: "ok" or "timeout"
//   free MS           "ok" if the X server answers within MS and nobody holds the keyboard or the
//                     pointer grabbed; "busy ..." otherwise
//   mark TEXT         writes TEXT into the log; answers the time. "mark continued" starts what
//                     `report` tells of
//   quiet MS LIMIT    waits until none of the program's menus has stood mapped since the last
//                     "mark continued" for MS, nor has any of its windows been painted, mapped or
//                     unmapped meanwhile (at most LIMIT ms): "ok T" or "timeout"
//   report            of every map of a menu of the program since the last "mark continued": one
//                     line, the menus mapped (ghosts=N), then for each "map=T unmap=T standing=MS
//                     paints=N" and the paints of the program's other windows while it stood
//                     (window title @ time); "unmap=-" where it still stands
//   quit
#include <time.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "command_lines.h"
#include "input_free.h"

namespace {

// The machine's monotonic clock in ms, as Xvfb's own clock counts (32 bits).
uint32_t monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000);
}

struct Window {
  bool overrideRedirect = false;
  bool program = false;
  bool mapped = false;
  std::string title;
};

// What the log keeps, for `report`.
struct Happening {
  enum Kind { Map, Unmap, Paint, Continued } kind;
  long long at;
  xcb_window_t window;
};

class Watch {
 public:
  explicit Watch(FILE* log) : log_(log) {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_) != 0) {
      std::fprintf(stderr, "ghost_watch: no X server\n");
      std::exit(2);
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    auto damage = own(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &xcb_damage_id);
    if (!damage || ext == nullptr || ext->present == 0) {
      std::fprintf(stderr, "ghost_watch: the X server has no DAMAGE\n");
      std::exit(2);
    }
    damageEvent_ = ext->first_event + XCB_DAMAGE_NOTIFY;
    clockOffset();
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    // The windows there already: the root's children, and those in the window manager's frames.
    for (const xcb_window_t top : children(root_)) {
      learn(top);
      for (const xcb_window_t inner : children(top)) learn(inner);
    }
    xcb_flush(c_);
  }

  int run() {
    CommandLines input;
    for (;;) {
      takeEvents();
      if (command_) advance();
      while (!command_) {
        const std::optional<std::string> line = input.next();
        if (!line) break;
        if (!start(*line)) return 0;
        if (command_) advance();
      }
      if (!command_ && !input.open()) return 0;
      if (!input.wait(c_, !command_, command_ ? 5 : 100)) {
        logLine("the X server went away");
        return 1;
      }
    }
  }

 private:
  struct Command {
    std::string verb;
    long long started = 0, limit = 0, quietMs = 0;
    int count = 0;
  };

  // The server's time now, in ms from the watch's start.
  long long now() const { return static_cast<int32_t>(monotonicMs() + offset_ - start_); }
  long long fromServer(uint32_t t) const { return static_cast<int32_t>(t - start_); }

  // The server's clock against the machine's monotonic one: a property written on a window of the
  // watch's own, whose news carries the server's time, read against the middle of the round trip.
  void clockOffset() {
    const xcb_window_t w = xcb_generate_id(c_);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const uint32_t before = monotonicMs();
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(c_);
    uint32_t server = 0;
    while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
      const auto held = own(e);
      if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        server = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
        break;
      }
    }
    const uint32_t after = monotonicMs();
    xcb_destroy_window(c_, w);
    offset_ = server - (before + (after - before) / 2);
    start_ = server;
    logLine("clock: the server's time is the monotonic clock's " + std::to_string(static_cast<int32_t>(offset_)) +
            " ms (round trip " + std::to_string(after - before) + " ms); the log's 0 is the server's " +
            std::to_string(start_));
  }

  std::vector<xcb_window_t> children(xcb_window_t w) {
    std::vector<xcb_window_t> out;
    if (auto tree = own(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr))) {
      const xcb_window_t* kids = xcb_query_tree_children(tree.get());
      out.assign(kids, kids + xcb_query_tree_children_length(tree.get()));
    }
    return out;
  }

  static std::string hex(xcb_window_t w) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%x", w);
    return b;
  }

  void logLine(const std::string& text) {
    std::fprintf(log_, "%7lld %s\n", start_ == 0 ? 0LL : now(), text.c_str());
    std::fflush(log_);
  }
  void logAt(long long at, const std::string& text) {
    std::fprintf(log_, "%7lld %s\n", at, text.c_str());
    std::fflush(log_);
  }

  void answer(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
  }

  std::string name(xcb_window_t id) const {
    const auto it = windows_.find(id);
    const std::string title = it != windows_.end() ? it->second.title : std::string();
    return hex(id) + (title.empty() ? "" : " " + title);
  }

  // A window seen for the first time: its news heard, and whether it is the program's read.
  void learn(xcb_window_t id) {
    if (windows_.count(id) != 0) return;
    Window& w = windows_[id];
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, id, XCB_CW_EVENT_MASK, &mask);
    auto a = own(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr));
    if (!a) return;
    w.overrideRedirect = a->override_redirect != 0;
    w.mapped = a->map_state != XCB_MAP_STATE_UNMAPPED;
    readClass(id);
  }

  void readClass(xcb_window_t id) {
    Window& w = windows_[id];
    if (w.program) return;
    auto r = own(xcb_get_property_reply(c_, xcb_get_property(c_, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
                                        nullptr));
    if (!r || xcb_get_property_value_length(r.get()) <= 0) return;
    const std::string cls(static_cast<const char*>(xcb_get_property_value(r.get())),
                          static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
    if (cls.find("lingheng") == std::string::npos) return;
    w.program = true;
    if (!w.overrideRedirect) ++made_;
    readTitle(id);
    // Every change of its pixels, each with the server's time.
    xcb_damage_create(c_, xcb_generate_id(c_), id, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    logLine(std::string(w.overrideRedirect ? "popup " : "window ") + name(id) + (w.mapped ? " (mapped)" : ""));
  }

  void readTitle(xcb_window_t id) {
    static const xcb_atom_t netName = [this] {
      auto r = own(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, 12, "_NET_WM_NAME"), nullptr));
      return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }();
    auto r = own(xcb_get_property_reply(c_, xcb_get_property(c_, 0, id, netName, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                                        nullptr));
    if (!r) return;
    windows_[id].title.assign(static_cast<const char*>(xcb_get_property_value(r.get())),
                              static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
  }

  void takeEvents() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      const auto held = own(e);
      const long long at = now();
      const uint8_t type = e->response_type & 0x7f;
      if (type == damageEvent_) {
        const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
        const auto it = windows_.find(d->drawable);
        if (it == windows_.end() || !it->second.program) continue;
        const long long t = fromServer(d->timestamp);
        // One paint: the rectangles of one window within a few ms of each other.
        long long& last = lastPaint_[d->drawable];
        if (last == 0 || t - last > kPaintGapMs) {
          logAt(t, "paint " + name(d->drawable) + " " + std::to_string(d->area.width) + "x" +
                       std::to_string(d->area.height) + "+" + std::to_string(d->area.x) + "+" +
                       std::to_string(d->area.y) + " (news read at " + std::to_string(at) + ")");
          happenings_.push_back({Happening::Paint, t, d->drawable});
          lastEvent_ = std::max(lastEvent_, at);
        }
        last = t;
        continue;
      }
      switch (type) {
        case XCB_CREATE_NOTIFY: {
          const auto* c = reinterpret_cast<const xcb_create_notify_event_t*>(e);
          learn(c->window);
          break;
        }
        case XCB_REPARENT_NOTIFY: {
          const auto* r = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
          learn(r->window);
          break;
        }
        case XCB_PROPERTY_NOTIFY: {
          const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
          if (p->atom == XCB_ATOM_WM_CLASS) readClass(p->window);
          if (windows_[p->window].program && p->atom != XCB_ATOM_WM_CLASS) readTitle(p->window);
          break;
        }
        case XCB_MAP_NOTIFY: {
          const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
          // (Heard twice where the root's children are watched too: once is enough.)
          Window& w = windows_[m->window];
          if (w.mapped) break;
          w.mapped = true;
          w.overrideRedirect = m->override_redirect != 0;
          if (!w.program) readClass(m->window);
          if (!w.program) break;
          logAt(at, std::string(w.overrideRedirect ? "map popup " : "map ") + name(m->window));
          if (w.overrideRedirect) happenings_.push_back({Happening::Map, at, m->window});
          lastEvent_ = at;
          break;
        }
        case XCB_UNMAP_NOTIFY: {
          const auto* u = reinterpret_cast<const xcb_unmap_notify_event_t*>(e);
          Window& w = windows_[u->window];
          if (!w.mapped) break;
          w.mapped = false;
          if (!w.program) break;
          logAt(at, std::string(w.overrideRedirect ? "unmap popup " : "unmap ") + name(u->window));
          if (w.overrideRedirect) happenings_.push_back({Happening::Unmap, at, u->window});
          lastEvent_ = at;
          break;
        }
        case XCB_DESTROY_NOTIFY: {
          const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
          windows_.erase(d->window);
          break;
        }
        default:
          break;
      }
    }
    xcb_flush(c_);
  }

  bool start(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb.empty()) return true;
    if (verb == "quit") return false;
    if (verb == "mark") {
      std::string rest;
      std::getline(in, rest);
      const long long at = now();
      logAt(at, "mark" + rest);
      if (rest == " continued") {
        continued_ = at;
        happenings_.push_back({Happening::Continued, at, 0});
      }
      answer(std::to_string(at));
    } else if (verb == "free") {
      long long ms = 0;
      in >> ms;
      answer(inputFree(c_, root_, ms));
    } else if (verb == "count") {
      answer(std::to_string(topLevels()));
    } else if (verb == "report") {
      answer(report());
    } else if (verb == "ready" || verb == "created" || verb == "quiet") {
      Command c;
      c.verb = verb;
      if (verb == "created") in >> c.count;
      if (verb == "quiet") in >> c.quietMs;
      in >> c.limit;
      c.started = now();
      command_ = c;
    } else {
      answer("error: unknown command " + verb);
    }
    return true;
  }

  void advance() {
    const Command& c = *command_;
    const long long t = now();
    if (c.verb == "ready") {
      for (const auto& [id, w] : windows_) {
        if (!w.program || w.overrideRedirect || !w.mapped) continue;
        auto a = own(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr));
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) {
          command_.reset();
          answer("ok " + hex(id));
          return;
        }
      }
    } else if (c.verb == "created") {
      if (topLevels() >= c.count) {
        command_.reset();
        answer("ok");
        return;
      }
    } else if (c.verb == "quiet") {
      const bool standing = std::any_of(windows_.begin(), windows_.end(), [](const auto& w) {
        return w.second.program && w.second.overrideRedirect && w.second.mapped;
      });
      if (!standing && t - std::max(lastEvent_, c.started) >= c.quietMs) {
        command_.reset();
        answer("ok " + std::to_string(t));
        return;
      }
    }
    if (t - c.started >= c.limit) {
      command_.reset();
      answer("timeout");
    }
  }

  int topLevels() const { return made_; }

  std::string report() const {
    std::ostringstream out;
    int ghosts = 0;
    std::ostringstream each;
    std::size_t from = 0;
    for (std::size_t i = 0; i < happenings_.size(); ++i) {
      if (happenings_[i].kind == Happening::Continued) from = i;
    }
    for (std::size_t i = from; i < happenings_.size(); ++i) {
      const Happening& h = happenings_[i];
      if (h.kind != Happening::Map) continue;
      ++ghosts;
      std::optional<long long> unmapped;
      std::vector<std::string> paints;
      for (std::size_t j = i + 1; j < happenings_.size(); ++j) {
        const Happening& k = happenings_[j];
        if (k.kind == Happening::Unmap && k.window == h.window) {
          unmapped = k.at;
          break;
        }
        if (k.kind == Happening::Paint && k.window != h.window) {
          const auto it = windows_.find(k.window);
          if (it != windows_.end() && it->second.overrideRedirect) continue;
          paints.push_back((it != windows_.end() && !it->second.title.empty() ? it->second.title : hex(k.window)) + "@" +
                           std::to_string(k.at - continued_));
        }
      }
      each << "; " << name(h.window) << " map=" << (h.at - continued_)
           << " unmap=" << (unmapped ? std::to_string(*unmapped - continued_) : std::string("-"))
           << " standing=" << (unmapped ? std::to_string(*unmapped - h.at) : std::string("-"))
           << " paints=" << paints.size();
      for (const std::string& p : paints) each << " " << p;
    }
    out << "ghosts=" << ghosts << each.str();
    return out.str();
  }


  static constexpr long long kPaintGapMs = 5;

  FILE* log_;
  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
  uint8_t damageEvent_ = 0;
  uint32_t offset_ = 0;
  uint32_t start_ = 0;
  std::map<xcb_window_t, Window> windows_;
  std::map<xcb_window_t, long long> lastPaint_;
  std::vector<Happening> happenings_;
  long long continued_ = 0;
  long long lastEvent_ = 0;
  int made_ = 0;  // the program's top-level windows made so far, those destroyed since included
  std::optional<Command> command_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ghost_watch LOG_FILE\n");
    return 2;
  }
  FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  Watch watch(log);
  return watch.run();
}
