// What the lag check and its window manager (lingheng-lagging-wm) say to each other through
// properties of the root window, and how both read a window's title, by which the window manager
// knows a window the program makes anew (a new window, with a new id); the names of the window
// manager's modes that a check names too.
//   _LH_LAG_MS    CARDINAL  the delay of every request, in milliseconds (the check writes it)
//   _LH_LAG_MODE  STRING    the mode: names joined by '+' (the check writes it)
//   _LH_LAG_ARM   STRING    a tag, a blank and a window's title: the window manager acts on its own
//                           once on the window of that title (the check writes it)
//   _LH_LAG_DONE  STRING    the tag of the arming acted on, a blank and the act's name (the window
//                           manager writes it when it has acted)
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "desktop_check/x_atom.h"

namespace lh::tools {

inline constexpr const char* kLagDelayProperty = "_LH_LAG_MS";
inline constexpr const char* kLagModeProperty = "_LH_LAG_MODE";
inline constexpr const char* kLagArmProperty = "_LH_LAG_ARM";
inline constexpr const char* kLagDoneProperty = "_LH_LAG_DONE";

// The atoms the check and the window manager both name: ICCCM's WM_STATE and WM_CHANGE_STATE, and
// the four properties above. Interned together, in one round trip.
struct LagAtoms {
  xcb_atom_t wmState = XCB_ATOM_NONE;
  xcb_atom_t changeState = XCB_ATOM_NONE;
  xcb_atom_t delay = XCB_ATOM_NONE;
  xcb_atom_t mode = XCB_ATOM_NONE;
  xcb_atom_t arm = XCB_ATOM_NONE;
  xcb_atom_t done = XCB_ATOM_NONE;

  explicit LagAtoms(xcb_connection_t* c) {
    const struct {
      xcb_atom_t* atom;
      const char* name;
    } names[] = {
        {&wmState, "WM_STATE"},       {&changeState, "WM_CHANGE_STATE"}, {&delay, kLagDelayProperty},
        {&mode, kLagModeProperty},    {&arm, kLagArmProperty},           {&done, kLagDoneProperty},
    };
    xcb_intern_atom_cookie_t asked[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
      asked[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i].name)), names[i].name);
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
      auto* r = xcb_intern_atom_reply(c, asked[i], nullptr);
      *names[i].atom = r != nullptr ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
      std::free(r);
    }
  }
};

// The window manager's acts of its own on a window the program keeps, and their names in a mode.
enum class LagAct { None, Lose, MapWithdrawn, DestroySettled };
inline constexpr struct {
  LagAct act;
  const char* name;
} kLagActs[] = {
    {LagAct::Lose, "lose"},
    {LagAct::MapWithdrawn, "map-withdrawn"},
    {LagAct::DestroySettled, "destroy-settled"},
};
inline const char* nameOf(LagAct act) {
  for (const auto& a : kLagActs) {
    if (a.act == act) return a.name;
  }
  return "none";
}

// The mode in which the window manager leaves what it has read unhandled until something new
// reaches it, as the check under a changing window manager starts it.
inline constexpr const char* kLagHoldRead = "hold-read";

// The bytes of an 8-bit property of any type; empty where the window has none.
inline std::string textProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                   nullptr);
  std::string text;
  if (r != nullptr && r->format == 8) {
    text.assign(static_cast<const char*>(xcb_get_property_value(r)),
                static_cast<std::size_t>(xcb_get_property_value_length(r)));
  }
  std::free(r);
  return text;
}

// A window's title: _NET_WM_NAME, else WM_NAME; empty where it has neither (or is gone).
inline std::string windowTitle(xcb_connection_t* c, xcb_window_t window) {
  static const xcb_atom_t netName = internAtom(c, "_NET_WM_NAME");
  std::string title = textProperty(c, window, netName);
  if (title.empty()) title = textProperty(c, window, XCB_ATOM_WM_NAME);
  return title;
}

}  // namespace lh::tools
