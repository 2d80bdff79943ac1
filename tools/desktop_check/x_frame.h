// The outer frame of a top-level window as the X server has it, in the screen's pixels: its
// client area's place on the root window grown by the frame extents the window manager
// publishes (_NET_FRAME_EXTENTS); where it publishes none (twm, or no window manager), the
// window's ancestor just below the root window with its border. Shared by the desktop check and
// its screenshots.
#pragma once

#include <QRect>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "desktop_check/x_atom.h"
#include "desktop_check/x_window.h"

namespace lh::tools {

// The outer rectangle of the window's ancestor just below the root window (the window itself
// when the root is its parent), border included; empty unless the window is shown.
inline QRect topAncestorOnX(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
  if (!viewableOnX(c, window)) return {};
  xcb_window_t top = window;
  for (;;) {
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
    const xcb_window_t parent = tree != nullptr ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
    std::free(tree);
    if (parent == XCB_WINDOW_NONE) return {};
    if (parent == root) break;
    top = parent;
  }
  QRect r;
  if (auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr)) {
    r = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    std::free(g);
  }
  return r;
}

// Empty until the window manager manages the window (without one, until the window is shown).
inline QRect frameOnX(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
  const xcb_atom_t extentsAtom = internAtom(c, "_NET_FRAME_EXTENTS");
  auto* e = xcb_get_property_reply(c, xcb_get_property(c, 0, window, extentsAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
  const bool published = e != nullptr && e->format == 32 && xcb_get_property_value_length(e) == 16;
  if (!published) {
    std::free(e);
    return topAncestorOnX(c, root, window);
  }
  auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
  auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  QRect r;
  if (t != nullptr && g != nullptr) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(e));
    const int left = static_cast<int>(v[0]), right = static_cast<int>(v[1]);
    const int top = static_cast<int>(v[2]), bottom = static_cast<int>(v[3]);
    r = QRect(t->dst_x - left, t->dst_y - top, g->width + left + right, g->height + top + bottom);
  }
  std::free(e);
  std::free(t);
  std::free(g);
  return r;
}

}  // namespace lh::tools
