// Every place a window's frame stands at while it is on the screen, from the window's creation on,
// as a frame recorder on the desktop would see it: a connection of its own listens on the root
// window for the creation, moves, maps and unmaps of its children (the frames a window manager
// makes, or the windows themselves where it makes none) and for the windows it takes into a frame
// or gives back to the root. It also keeps, in the order the X server told of them, when each
// child was mapped, unmapped or destroyed and when each property of the root window changed, so
// that a check can tell what happened on the screen before something else.
#pragma once

#include <QPoint>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace lh::tools {

class FrameRecorder {
 public:
  FrameRecorder() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_) != 0) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    // The root's children as they stand before the recording starts.
    if (auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)) {
      const xcb_window_t* children = xcb_query_tree_children(tree);
      for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) learnTopLevel(children[i]);
      std::free(tree);
    }
  }
  ~FrameRecorder() { xcb_disconnect(c_); }
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;

  // A mark in the recording: what happens after it counts for placesSince.
  std::uint64_t now() {
    catchUp();
    return count_;
  }

  // The places the window's frame stood at on the screen since the mark: where it was mapped, and
  // each place it moved to while mapped, in order, each once.
  std::vector<QPoint> placesSince(xcb_window_t window, std::uint64_t mark) {
    catchUp();
    std::vector<QPoint> places;
    const auto it = places_.find(window);
    if (it == places_.end()) return places;
    for (const Stood& s : it->second) {
      if (s.at > mark && (places.empty() || places.back() != s.place)) places.push_back(s.place);
    }
    return places;
  }

  // What happened to a child of the root window: mapped, unmapped (by the X server, not a client's
  // word to the window manager that it withdraws it), or destroyed.
  enum class Change { Mapped, Unmapped, Destroyed };

  // The last change of any of the windows after mark `from` and before mark `to`; nothing where
  // none of them changed.
  std::optional<Change> lastChange(const std::set<xcb_window_t>& windows, std::uint64_t from, std::uint64_t to) {
    const std::optional<std::pair<std::uint64_t, Change>> last = lastChangeMarked(windows, from, to);
    return last ? std::optional<Change>(last->second) : std::nullopt;
  }

  // The same with its mark, so that the last changes of two sets of windows can be told apart in
  // time.
  std::optional<std::pair<std::uint64_t, Change>> lastChangeMarked(const std::set<xcb_window_t>& windows,
                                                                   std::uint64_t from, std::uint64_t to) {
    catchUp();
    std::optional<std::pair<std::uint64_t, Change>> last;
    std::uint64_t lastAt = from;
    for (const xcb_window_t window : windows) {
      const auto it = changes_.find(window);
      if (it == changes_.end()) continue;
      for (const Changed& c : it->second) {
        if (c.at > lastAt && c.at < to) {
          last = std::make_pair(c.at, c.change);
          lastAt = c.at;
        }
      }
    }
    return last;
  }

  // The mark of the first change of the root window's property after mark `from`; nothing where it
  // has not changed since.
  std::optional<std::uint64_t> rootPropertyChanged(xcb_atom_t property, std::uint64_t from) {
    catchUp();
    const auto it = rootProperties_.find(property);
    if (it == rootProperties_.end()) return std::nullopt;
    for (const std::uint64_t at : it->second) {
      if (at > from) return at;
    }
    return std::nullopt;
  }

 private:
  struct TopLevel {
    QPoint place;
    bool mapped = false;
  };
  struct Stood {
    std::uint64_t at;
    QPoint place;
  };
  struct Changed {
    std::uint64_t at;
    Change change;
  };

  // Reads every event the server has sent so far: a round trip first, so that all it reported
  // before answering is in hand.
  void catchUp() {
    if (xcb_connection_has_error(c_) != 0) return;
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      take(event);
      std::free(event);
    }
  }

  void take(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (e->parent == root_) tops_[e->window] = {QPoint(e->x, e->y), false};
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (e->event != root_) break;
        TopLevel& top = tops_[e->window];
        top.place = QPoint(e->x, e->y);
        if (top.mapped) stood(e->window);
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (e->event != root_) break;
        tops_[e->window].mapped = true;
        stood(e->window);
        changes_[e->window].push_back({count_ + 1, Change::Mapped});
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        if (e->event == root_ && (event->response_type & 0x80) == 0) {
          tops_[e->window].mapped = false;
          changes_[e->window].push_back({count_ + 1, Change::Unmapped});
        }
        break;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (e->event == root_) changes_[e->window].push_back({count_ + 1, Change::Destroyed});
        tops_.erase(e->window);
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->window == root_) rootProperties_[e->atom].push_back(count_ + 1);
        break;
      }
      case XCB_REPARENT_NOTIFY: {
        // A window taken into a frame, or given back to the root window.
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (e->parent == root_) {
          frameOf_[e->window] = e->window;
          tops_[e->window] = {QPoint(e->x, e->y), false};
        } else {
          tops_.erase(e->window);
          frameOf_[e->window] = topLevelOf(e->parent);
        }
        break;
      }
      default:
        break;
    }
    ++count_;
  }

  // A child of the root window stood where it stands: for each window it frames.
  void stood(xcb_window_t top) {
    const TopLevel& t = tops_[top];
    bool framesAnother = false;
    for (const auto& [window, frame] : frameOf_) {
      if (frame != top) continue;
      places_[window].push_back({count_ + 1, t.place});
      framesAnother = framesAnother || window != top;
    }
    if (!framesAnother) places_[top].push_back({count_ + 1, t.place});
  }

  // The root's child that holds the window (asked of the server: the window manager may nest a
  // window deeper than its frame).
  xcb_window_t topLevelOf(xcb_window_t window) {
    for (int depth = 0; depth < 8; ++depth) {
      auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
      const xcb_window_t parent = tree != nullptr ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
      std::free(tree);
      if (parent == root_ || parent == XCB_WINDOW_NONE) break;
      window = parent;
    }
    return window;
  }

  void learnTopLevel(xcb_window_t window) {
    auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
    auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
    if (g != nullptr) tops_[window] = {QPoint(g->x, g->y), a != nullptr && a->map_state != XCB_MAP_STATE_UNMAPPED};
    std::free(g);
    std::free(a);
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  std::uint64_t count_ = 0;  // events taken
  std::map<xcb_window_t, TopLevel> tops_;          // the root's children
  std::map<xcb_window_t, xcb_window_t> frameOf_;   // a window's child of the root, once reparented
  std::map<xcb_window_t, std::vector<Stood>> places_;
  std::map<xcb_window_t, std::vector<Changed>> changes_;        // of the root's children
  std::map<xcb_atom_t, std::vector<std::uint64_t>> rootProperties_;  // when each changed
};

}  // namespace lh::tools
