// The outer frame of a top-level window as the X server has it: its client area's place on the
// root window grown by the frame extents the window manager publishes (_NET_FRAME_EXTENTS), in
// the screen's pixels. Shared by the desktop check and its screenshots.
#pragma once

#include <QRect>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace lh::tools {

// Empty until the window manager manages the window.
inline QRect frameOnX(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
  const char* name = "_NET_FRAME_EXTENTS";
  auto* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t extentsAtom = a != nullptr ? a->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(a);
  auto* e = xcb_get_property_reply(c, xcb_get_property(c, 0, window, extentsAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
  auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
  auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  QRect r;
  if (e != nullptr && e->format == 32 && xcb_get_property_value_length(e) == 16 && t != nullptr && g != nullptr) {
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
