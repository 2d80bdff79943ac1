/*
 * Carries out what the view's X11 parts share: it finds Qt's connection and the display it
 * reaches, interns the program's atoms in batches and keeps them, tells whether the running window
 * manager offers an atom, and withdraws a window. atom() interns lazily and fills the table;
 * internedAtom() only reads it, so it gives XCB_ATOM_NONE until some atom() call has run.
 * managerSupports() first checks through managerRuns() that the manager named on the root window
 * still runs. ManagerExtents keeps that answer only while kept.
 */
#include "qtview/x11_shared.h"

#ifdef LH_HAVE_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>

// Last: Xlib's macros would stand in the way of the headers above.
#include <X11/Xlib.h>

namespace lh::view::x11 {
namespace {

// The names in the order of Atom: an Atom's index picks its name here and its value in atoms.
constexpr const char* kAtomNames[] = {
    "_NET_WM_ICON",
    "_NET_FRAME_EXTENTS",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_NUMBER_OF_DESKTOPS",
    "_NET_CURRENT_DESKTOP",
    "_NET_WM_DESKTOP",
    "WM_STATE",
    "_LINGHENG_TIME_MARK",
};
// The build fails where a name is added or missing against the enumeration, whose last member is
// TimeMark.
static_assert(std::size(kAtomNames) == static_cast<std::size_t>(Atom::TimeMark) + 1, "a name for every atom");
std::array<xcb_atom_t, std::size(kAtomNames)> atoms{};  // XCB_ATOM_NONE until interned

// Whether the window manager that names itself on the root window runs: _NET_SUPPORTING_WM_CHECK
// names a window of its own that names itself too. One that went away leaves its words on the root
// window, and the frame extents it published on the windows it framed.
bool managerRuns(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t check = atom(c, Atom::SupportingWmCheck);
  // The first WINDOW value of _NET_SUPPORTING_WM_CHECK on a window; nothing where the property is
  // absent, of another type, or the window is gone and the reply null.
  const auto named = [&](xcb_window_t on) -> std::optional<xcb_window_t> {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, on, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return firstValueOf(reply.get(), XCB_ATOM_WINDOW);
  };
  const std::optional<xcb_window_t> manager = named(root);
  // A departed manager's property left on the root names a window that no longer exists, or that
  // does not name itself, so it counts for nothing.
  return manager && named(*manager) == manager;
}

}  // namespace

PropertyCache properties;
ManagerExtents managerExtents;

xcb_connection_t* connection() {
  // Off the xcb platform there is no X connection to give.
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

std::string displayName() {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return {};
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return {};
  // Xlib's DisplayString is the name the display was opened with; only where Qt has no Xlib
  // display does the socket tell.
  if (Display* display = x11->display(); display != nullptr && DisplayString(display) != nullptr) {
    return DisplayString(display);
  }
  return x11->connection() != nullptr ? displayOfSocket(x11->connection()) : std::string();
}

std::string displayOfSocket(xcb_connection_t* c) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // getpeername sets length to the size of the peer's address, which bounds the path below.
  if (getpeername(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  if (address.ss_family == AF_UNIX) {
    const auto* local = reinterpret_cast<const sockaddr_un*>(&address);
    // The path's length comes from the address length, not a terminating byte, since an abstract
    // address has none; it is capped at sun_path's size. Example: "/tmp/.X11-unix/X1" gives ":1".
    const auto pathLength = static_cast<std::size_t>(length) - offsetof(sockaddr_un, sun_path);
    std::string_view path(local->sun_path, std::min(pathLength, sizeof local->sun_path));
    // (An abstract address starts with a 0 byte; a path in the file system may end with one.)
    if (!path.empty() && path.front() == '\0') path.remove_prefix(1);
    if (const auto end = path.find('\0'); end != std::string_view::npos) path = path.substr(0, end);
    constexpr std::string_view kLocal = "/tmp/.X11-unix/X";
    if (!path.starts_with(kLocal)) return {};
    const std::string_view number = path.substr(kLocal.size());
    unsigned n = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    // Only an all-digit number passes: "X" or "X1.lock" give nothing.
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) return {};
    return ":" + std::string(number);
  }
  if (address.ss_family == AF_INET) {
    const auto* ip = reinterpret_cast<const sockaddr_in*>(&address);
    const unsigned port = ntohs(ip->sin_port);
    char host[INET_ADDRSTRLEN] = {};
    // Port 6000+N is display N: port 6001 gives "HOST:1". A port below 6000 names no display.
    if (port < 6000 || inet_ntop(AF_INET, &ip->sin_addr, host, sizeof host) == nullptr) return {};
    return std::string(host) + ":" + std::to_string(port - 6000);
  }
  return {};
}

xcb_atom_t atom(xcb_connection_t* c, Atom which) {
  const auto index = static_cast<std::size_t>(which);
  // A kept atom costs no round trip.
  if (atoms[index] != XCB_ATOM_NONE) return atoms[index];
  std::array<xcb_intern_atom_cookie_t, std::size(kAtomNames)> cookies{};
  // Every request is sent before any reply is awaited, so all missing atoms are interned in one
  // round trip.
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (atoms[i] == XCB_ATOM_NONE) {
      cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    }
  }
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (atoms[i] != XCB_ATOM_NONE) continue;
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
    // A failed reply leaves the atom XCB_ATOM_NONE, to be asked for again at the next call.
    if (reply) atoms[i] = reply->atom;
  }
  return atoms[index];
}

xcb_atom_t internedAtom(Atom which) { return atoms[static_cast<std::size_t>(which)]; }

std::optional<uint32_t> firstValueOf(const xcb_get_property_reply_t* reply, xcb_atom_t type) {
  // Needs format 32 and at least 4 bytes, one whole value; anything else, a null reply included,
  // gives nothing.
  if (reply == nullptr || reply->type != type || reply->format != 32 || xcb_get_property_value_length(reply) < 4) {
    return std::nullopt;
  }
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply));
}

bool managerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted) {
  if (!managerRuns(c, root)) return false;
  // At most 4096 values of _NET_SUPPORTED are read; an atom past them is not found.
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, atom(c, Atom::Supported), XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->type != XCB_ATOM_ATOM) return false;
  const auto* offered = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes, so dividing by the atom's size gives the number of atoms.
  const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
  for (int i = 0; i < count; ++i) {
    if (offered[i] == wanted) return true;
  }
  return false;
}

bool ManagerExtents::publishes(xcb_connection_t* c, xcb_window_t root) {
  // Only a kept answer is used; before the first read, or after forget(), the server is asked
  // again.
  if (kept_ && publishes_) return *publishes_;
  const bool publishes = managerSupports(c, root, atom(c, Atom::FrameExtents));
  // Kept only while keep(true) holds; otherwise every call asks the server.
  if (kept_) publishes_ = publishes;
  return publishes;
}

void withdraw(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
  // An unmap alone does not tell a window manager of a withdrawal, above all for a window already
  // unmapped; the synthetic UnmapNotify sent to the root window does.
  xcb_unmap_window(c, window);
  // The X server sends an event as 32 bytes.
  std::array<char, 32> bytes{};
  xcb_unmap_notify_event_t event{};
  event.response_type = XCB_UNMAP_NOTIFY;
  event.event = root;
  event.window = window;
  event.from_configure = 0;
  std::memcpy(bytes.data(), &event, sizeof event);
  // Delivered to the clients selecting substructure notify or redirect on the root window, which
  // is where a window manager listens.
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, bytes.data());
}

}  // namespace lh::view::x11

#endif  // LH_HAVE_XCB
