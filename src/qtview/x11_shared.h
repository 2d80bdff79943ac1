// What the view's X11 parts share (platform.cpp, screen_watch.cpp and veil.cpp), defined in
// x11_shared.cpp: Qt's connection to the X server, the atoms the program uses, and what is kept of
// the X server's state while a watch of the program's windows hears of its changes. Only where the
// program is built for X11.
#pragma once

#ifdef LH_HAVE_XCB

#include <xcb/xcb.h>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace lh::view::x11 {

struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// Qt's connection to the X server, where the program runs on X11; null elsewhere.
xcb_connection_t* connection();

// The name of the display Qt is connected to, for a connection of the program's own to the same X
// server: the name Qt's Xlib display was opened with (the display `-display` named, or $DISPLAY),
// where Qt has one; else the display that Qt's connection's socket reaches. Empty off X11, or where
// neither tells.
std::string displayName();
// The display a connection's socket reaches: ":N" for the X server's local socket
// (/tmp/.X11-unix/XN, in the file system or the abstract namespace), "ADDRESS:N" for an X server
// at port 6000+N of an IPv4 address. Empty for any other socket.
std::string displayOfSocket(xcb_connection_t* c);

// The atoms the program uses.
enum class Atom : std::size_t {
  WmIcon,
  FrameExtents,
  RequestFrameExtents,
  Supported,
  SupportingWmCheck,
  WmName,
  Utf8String,
  WindowType,
  WindowTypeToolbar,
  NumberOfDesktops,
  CurrentDesktop,
  WmDesktop,
  WmState,
  TimeMark,
};

// An atom, interned with every other one still missing in one round trip when first needed. An
// atom the server did not give is asked for again the next time.
xcb_atom_t atom(xcb_connection_t* c, Atom which);
// The atom if it has been interned, else XCB_ATOM_NONE (an atom not interned yet names no
// property a window of the program's has).
xcb_atom_t internedAtom(Atom which);

// The first value of a property of 32-bit values of the type, from the reply to a request for it.
std::optional<uint32_t> firstValueOf(const xcb_get_property_reply_t* reply, xcb_atom_t type);

// The first 32-bit values of properties as the X server last gave them, kept while a watch of the
// program's windows (watchWindowsOnScreen) hears the X server's news of every change of them: the
// root window's and the program's top-level windows' properties, whose changes Qt asks the X
// server to report. So a showing asks nothing of the X server that it has asked before: the news
// of a change comes before any input the user gave after it.
class PropertyCache {
 public:
  struct Key {
    xcb_window_t window;
    xcb_atom_t atom;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  void live(bool on) {
    live_ = on;
    values_.clear();
  }
  // The first values of the properties, of type `type` each: read in one round trip where not kept.
  template <std::size_t N>
  std::array<std::optional<uint32_t>, N> read(xcb_connection_t* c, const std::array<Key, N>& keys, const std::array<xcb_atom_t, N>& types) {
    std::array<std::optional<uint32_t>, N> out{};
    std::array<std::optional<xcb_get_property_cookie_t>, N> asked{};
    for (std::size_t i = 0; i < N; ++i) {
      if (keys[i].window == XCB_WINDOW_NONE) continue;
      if (const auto kept = values_.find(keys[i]); live_ && kept != values_.end()) {
        out[i] = kept->second;
      } else {
        asked[i] = xcb_get_property(c, 0, keys[i].window, keys[i].atom, types[i], 0, 1);
      }
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (!asked[i]) continue;
      const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, *asked[i], nullptr));
      out[i] = firstValueOf(reply.get(), types[i]);
      if (live_ && reply) values_[keys[i]] = out[i];
    }
    return out;
  }
  void changed(xcb_window_t window, xcb_atom_t atom) { values_.erase({window, atom}); }
  void gone(xcb_window_t window) {
    std::erase_if(values_, [window](const auto& kept) { return kept.first.window == window; });
  }

 private:
  bool live_ = false;
  std::map<Key, std::optional<uint32_t>> values_;
};
extern PropertyCache properties;

// Whether the running window manager (the one that names itself on the root window, and is named
// by its own window there) offers the atom in _NET_SUPPORTED.
bool managerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted);

// Whether the running window manager publishes the frames it draws (_NET_FRAME_EXTENTS), as it
// says on the root window: kept while a watch of the program's windows hears of every change of
// window manager (keep), until it is forgotten (forget: the window manager went away, another took
// its place, or the root window's words changed).
class ManagerExtents {
 public:
  void keep(bool on) {
    kept_ = on;
    forget();
  }
  void forget() { publishes_.reset(); }
  bool publishes(xcb_connection_t* c, xcb_window_t root);

 private:
  bool kept_ = false;
  std::optional<bool> publishes_;
};
extern ManagerExtents managerExtents;

// Withdraws the window from the window manager (ICCCM 4.1.4): unmapped, and the root window told
// so, which a window manager that does not hold the window passes by.
void withdraw(xcb_connection_t* c, xcb_window_t root, xcb_window_t window);

}  // namespace lh::view::x11

#endif  // LH_HAVE_XCB
