#include "qtview/platform.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <utility>
#include <vector>

#ifdef LH_HAVE_XCB
#include <xcb/xcb.h>

#include <array>

#include "qtview/x11_shared.h"
#endif

namespace lh::view {
namespace {

// Whether an X11 platform plugin lies in one of the folders Qt searches for plugins.
bool xcbPluginAvailable() {
  QStringList roots;
  const QString fromEnvironment = qEnvironmentVariable("QT_PLUGIN_PATH");
  if (!fromEnvironment.isEmpty()) roots += fromEnvironment.split(QDir::listSeparator(), Qt::SkipEmptyParts);
  roots += QLibraryInfo::path(QLibraryInfo::PluginsPath);
  for (const QString& root : roots) {
    const QDir platforms(root + QStringLiteral("/platforms"));
    if (!platforms.entryList({QStringLiteral("*qxcb*")}, QDir::Files).isEmpty()) return true;
  }
  return false;
}

#ifdef LH_HAVE_XCB
using x11::Atom;
using x11::atom;
using x11::connection;
using x11::firstValueOf;
using x11::managerExtents;
using x11::managerSupports;
using x11::properties;
using x11::Reply;

// Where the last picture of an icon's first `count` values starts.
std::size_t lastPictureAt(std::span<const uint32_t> icon, std::size_t count) {
  std::size_t last = 0;
  for (std::size_t at = 0; at + 1 < count; at += 2 + static_cast<std::size_t>(icon[at]) * icon[at + 1]) last = at;
  return last;
}

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom) from the reply to a request for it.
bool frameExtentsOf(const xcb_get_property_reply_t* reply, QMargins& out) {
  if (reply == nullptr || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
      xcb_get_property_value_length(reply) != 16) {
    return false;
  }
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
  out = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
  return true;
}

xcb_get_property_cookie_t askFrameExtents(xcb_connection_t* c, xcb_window_t window) {
  return xcb_get_property(c, 0, window, atom(c, Atom::FrameExtents), XCB_ATOM_CARDINAL, 0, 4);
}

bool readFrameExtents(xcb_connection_t* c, xcb_window_t window, QMargins& out) {
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, askFrameExtents(c, window), nullptr));
  return frameExtentsOf(reply.get(), out);
}

// A desktop number that stands for every desktop (EWMH).
constexpr uint32_t kEveryDesktop = 0xFFFFFFFF;

// The frame a window manager that publishes no extents draws: the window's ancestor just below the
// root window, found from the window's parent up, a round trip for each level. Empty where the
// root is the parent (no window manager has framed the window); false where the X server does not
// tell.
bool frameBelowRoot(xcb_connection_t* c, xcb_window_t parent, xcb_window_t root, Reply<xcb_get_geometry_reply_t>& frame) {
  for (int depth = 0; parent != root && parent != XCB_WINDOW_NONE && depth < 8; ++depth) {
    const auto geometryAsked = xcb_get_geometry(c, parent);
    const auto upAsked = xcb_query_tree(c, parent);
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryAsked, nullptr));
    const Reply<xcb_query_tree_reply_t> up(xcb_query_tree_reply(c, upAsked, nullptr));
    if (!geometry || !up) return false;
    if (up->parent == root) frame = std::move(geometry);
    parent = up->parent;
  }
  return true;
}

// The name the running window manager announces (_NET_SUPPORTING_WM_CHECK), or empty.
QByteArray managerName(xcb_connection_t* c, xcb_window_t root) {
  const Reply<xcb_get_property_reply_t> supporting(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, atom(c, Atom::SupportingWmCheck), XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!supporting || supporting->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(supporting.get()) != 4) return {};
  const xcb_window_t manager = *static_cast<const xcb_window_t*>(xcb_get_property_value(supporting.get()));
  const Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
      c, xcb_get_property(c, 0, manager, atom(c, Atom::WmName), atom(c, Atom::Utf8String), 0, 64), nullptr));
  if (!name) return {};
  return QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())), xcb_get_property_value_length(name.get()));
}

// Asks the window manager to estimate the frame of a window that is not mapped yet
// (_NET_REQUEST_FRAME_EXTENTS) and waits briefly for its answer in _NET_FRAME_EXTENTS; gives the
// window's size on the screen with it.
bool requestFrameExtents(QWidget* widget, QMargins& out, QSize& size) {
  xcb_connection_t* c = connection();
  if (c == nullptr) return false;
  const auto window = static_cast<xcb_window_t>(widget->winId());
  const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!geometry) return false;
  size = QSize(geometry->width, geometry->height);
  const xcb_window_t root = geometry->root;
  const xcb_atom_t request = atom(c, Atom::RequestFrameExtents);
  if (request == XCB_ATOM_NONE || atom(c, Atom::FrameExtents) == XCB_ATOM_NONE || !managerSupports(c, root, request)) {
    return false;
  }
  if (readFrameExtents(c, window, out)) return true;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 1000) {
    if (readFrameExtents(c, window, out)) return true;
    QThread::usleep(500);
  }
  return false;
}
#endif

}  // namespace

void choosePlatformPlugin() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (!wayland || qEnvironmentVariableIsEmpty("DISPLAY")) return;
  if (!xcbPluginAvailable()) return;
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
}

bool placesInScreenPixels() {
#ifdef LH_HAVE_XCB
  return connection() != nullptr;
#else
  return false;
#endif
}

std::optional<FrameOnScreen> frameOnScreenBeforeShowing(QWidget* window) {
#ifdef LH_HAVE_XCB
  QMargins margins;
  QSize size;
  if (requestFrameExtents(window, margins, size)) return FrameOnScreen{QPoint(), margins, size.grownBy(margins)};
#else
  (void)window;
#endif
  return std::nullopt;
}

std::optional<FrameOnScreen> frameOnScreen(const QWidget* window, bool extentsWritten) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  if (id == XCB_WINDOW_NONE) return std::nullopt;
  // Every question in one round trip once the screen's root window is known.
  static xcb_window_t root = XCB_WINDOW_NONE;
  const auto attributesAsked = xcb_get_window_attributes(c, id);
  const auto geometryAsked = xcb_get_geometry(c, id);
  const auto extentsAsked = askFrameExtents(c, id);
  const auto treeAsked = xcb_query_tree(c, id);
  std::optional<xcb_translate_coordinates_cookie_t> placeAsked;
  if (root != XCB_WINDOW_NONE) placeAsked = xcb_translate_coordinates(c, id, root, 0, 0);
  const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
  const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryAsked, nullptr));
  const Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(c, extentsAsked, nullptr));
  const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeAsked, nullptr));
  if (geometry && geometry->root != root) {
    if (placeAsked) xcb_discard_reply(c, placeAsked->sequence);
    root = geometry->root;
    placeAsked = xcb_translate_coordinates(c, id, root, 0, 0);
  }
  const Reply<xcb_translate_coordinates_reply_t> place(
      placeAsked ? xcb_translate_coordinates_reply(c, *placeAsked, nullptr) : nullptr);
  if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry || !place || !tree) return std::nullopt;
  // The client area with its own border, on the screen.
  const QRect client(place->dst_x - geometry->border_width, place->dst_y - geometry->border_width,
                     geometry->width + 2 * geometry->border_width, geometry->height + 2 * geometry->border_width);
  QMargins margins;
  // (Extents count only where a window manager that publishes them runs and has framed the window:
  // one that went away leaves them behind.)
  if (tree->parent != root && frameExtentsOf(extents.get(), margins) &&
      (extentsWritten || managerExtents.publishes(c, root))) {
    return FrameOnScreen{client.topLeft() - QPoint(margins.left(), margins.top()), margins, client.size().grownBy(margins)};
  }
  // A window manager that publishes no extents still frames the window: the frame is the client's
  // ancestor just below the root window, the client itself where no window manager reparents it.
  QRect outer = client;
  int border = 0;
  Reply<xcb_get_geometry_reply_t> frame;
  if (!frameBelowRoot(c, tree->parent, root, frame)) return std::nullopt;
  if (frame) {
    // A child of the root stands at its position on the screen, its border included.
    outer = QRect(frame->x, frame->y, frame->width + 2 * frame->border_width, frame->height + 2 * frame->border_width);
    border = frame->border_width;
  }
  margins = QMargins(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                     outer.bottom() - client.bottom());
  return FrameOnScreen{outer.topLeft(), margins, outer.size(), border};
#else
  (void)window;
  (void)extentsWritten;
  return std::nullopt;
#endif
}

void forgetManagerOnScreen() {
#ifdef LH_HAVE_XCB
  managerExtents.forget();
#endif
}

void placeFrameOnScreen(QWidget* window, QPoint pixel) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr) return;
  // The X server's coordinates are 16-bit.
  const auto coordinate = [](int v) { return static_cast<uint32_t>(std::clamp(v, -32768, 32767)); };
  const uint32_t values[] = {coordinate(pixel.x()), coordinate(pixel.y())};
  xcb_configure_window(c, static_cast<xcb_window_t>(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  xcb_flush(c);
#else
  (void)window;
  (void)pixel;
#endif
}

void resizeOnScreen(QWidget* window, QSize pixels) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr) return;
  const uint32_t values[] = {static_cast<uint32_t>(std::clamp(pixels.width(), 1, 32767)),
                             static_cast<uint32_t>(std::clamp(pixels.height(), 1, 32767))};
  xcb_configure_window(c, static_cast<xcb_window_t>(window->winId()), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  xcb_flush(c);
#else
  (void)window;
  (void)pixels;
#endif
}

std::optional<int> frameBorderOnScreen(const QWidget* window) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  if (id == XCB_WINDOW_NONE) return std::nullopt;
  const auto extentsAsked = askFrameExtents(c, id);
  const auto treeAsked = xcb_query_tree(c, id);
  const Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(c, extentsAsked, nullptr));
  const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeAsked, nullptr));
  if (!tree) return std::nullopt;
  QMargins margins;
  if (tree->parent != tree->root && frameExtentsOf(extents.get(), margins) && managerExtents.publishes(c, tree->root)) {
    return 0;
  }
  Reply<xcb_get_geometry_reply_t> frame;
  if (!frameBelowRoot(c, tree->parent, tree->root, frame)) return std::nullopt;
  return frame ? static_cast<int>(frame->border_width) : 0;
#else
  (void)window;
  return std::nullopt;
#endif
}

void mapOnScreen(QWidget* window) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return;
  xcb_map_window(c, static_cast<xcb_window_t>(window->internalWinId()));
  xcb_flush(c);
#else
  (void)window;
#endif
}

void withdrawOnScreen(QWidget* window) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return;
  x11::withdraw(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, static_cast<xcb_window_t>(window->internalWinId()));
  xcb_flush(c);
#else
  (void)window;
#endif
}

int managerStateOnScreen(const QWidget* window) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return -1;
  const xcb_atom_t state = atom(c, Atom::WmState);
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window->internalWinId()), state, state, 0, 2), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return -1;
  return static_cast<int>(*static_cast<const uint32_t*>(xcb_get_property_value(reply.get())));
#else
  (void)window;
  return -1;
#endif
}

std::optional<std::uint32_t> desktopBeside(const QWidget* main) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_window_t mainId = XCB_WINDOW_NONE;
  if (main != nullptr && main->testAttribute(Qt::WA_WState_Created)) mainId = static_cast<xcb_window_t>(main->internalWinId());
  const auto [desktops, ofMain, shown] = properties.read<3>(
      c, {{{root, atom(c, Atom::NumberOfDesktops)}, {mainId, atom(c, Atom::WmDesktop)}, {root, atom(c, Atom::CurrentDesktop)}}},
      {XCB_ATOM_CARDINAL, XCB_ATOM_CARDINAL, XCB_ATOM_CARDINAL});
  if (!desktops || *desktops < 2) return std::nullopt;
  if (ofMain && *ofMain < *desktops) return *ofMain;
  if (shown && *shown < *desktops) return *shown;
#else
  (void)main;
#endif
  return std::nullopt;
}

void putOnDesktop(QWidget* window, std::uint32_t desktop, bool whateverItSays) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return;
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  const xcb_atom_t onDesktop = atom(c, Atom::WmDesktop);
  const bool shown = window->isVisible();
  bool held = false;
  if (shown) {
    const xcb_atom_t state = atom(c, Atom::WmState);
    const auto [managerState, standsOn] =
        properties.read<2>(c, {{{id, state}, {id, onDesktop}}}, {state, XCB_ATOM_CARDINAL});
    constexpr uint32_t kNormal = 1;
    constexpr uint32_t kIconic = 3;
    held = managerState == kNormal || managerState == kIconic;
    if (held && (standsOn == kEveryDesktop || (standsOn == desktop && !whateverItSays))) return;
  }
  // Read as the window manager takes the window up: a window Qt hides, withdrawn or to be withdrawn
  // once the window manager has handled the program's withdrawal, or one Qt shows that it has not
  // taken up, or holds without a state of its own.
  if (!held) xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, onDesktop, XCB_ATOM_CARDINAL, 32, 1, &desktop);
  if (shown) {
    // Asked as a program asks (source indication 1), not as a pager. A window manager that holds
    // no such window takes no heed; one that takes it up from a map still on its way hears this
    // after the map.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = onDesktop;
    message.data.data32[0] = desktop;
    message.data.data32[1] = 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
  }
  xcb_flush(c);
#else
  (void)window;
  (void)desktop;
  (void)whateverItSays;
#endif
}

void markWithoutMinimise(QWidget* window) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
  if (!geometry || managerName(c, geometry->root) != QByteArrayLiteral("Openbox")) return;
  const xcb_atom_t toolbar = atom(c, Atom::WindowTypeToolbar);
  const xcb_atom_t type = atom(c, Atom::WindowType);
  if (toolbar == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &toolbar);
  xcb_flush(c);
#else
  (void)window;
#endif
}

std::vector<uint32_t> windowManagerIcon(std::span<const int> sides, const std::function<QImage(int side)>& paint) {
  std::size_t count = 0;
  for (const int side : sides) count += 2 + static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  std::vector<uint32_t> values;
  values.reserve(count);
  for (const int side : sides) {
    QImage picture = paint(side);
    picture.convertTo(QImage::Format_ARGB32);
    values.push_back(static_cast<uint32_t>(picture.width()));
    values.push_back(static_cast<uint32_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
      values.insert(values.end(), row, row + picture.width());
    }
  }
  return values;
}

std::size_t iconValuesThatFit(std::span<const uint32_t> icon, std::size_t most) {
  std::size_t fits = 0;
  for (std::size_t at = 0; at + 1 < icon.size();) {
    const std::size_t next = at + 2 + static_cast<std::size_t>(icon[at]) * icon[at + 1];
    if (next > icon.size() || next > most) break;
    fits = next;
    at = next;
  }
  return fits;
}

bool windowManagerTakesIcons() {
#ifdef LH_HAVE_XCB
  return connection() != nullptr;
#else
  return false;
#endif
}

void offerIconToWindowManager(QWidget* window, const std::vector<uint32_t>& icon) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || icon.empty()) return;
  offerIconOnConnection(c, static_cast<uint32_t>(window->winId()), icon);
#else
  (void)window;
  (void)icon;
#endif
}

void offerIconOnConnection(xcb_connection_t* c, std::uint32_t window, const std::vector<uint32_t>& icon) {
#ifdef LH_HAVE_XCB
  if (c == nullptr || icon.empty()) return;
  const xcb_atom_t property = atom(c, Atom::WmIcon);
  if (property == XCB_ATOM_NONE) return;
  // The request's header takes six of the four-byte units the server counts its requests in.
  constexpr std::size_t kHeader = 6;
  const std::size_t most = xcb_get_maximum_request_length(c);
  // xcb gives the largest request of a broken connection (another client killed it) as 0: nothing
  // is said of the icon there, since Qt reports the broken connection itself and ends. Asked after
  // the length, so that a connection found broken as the length is read counts too.
  if (xcb_connection_has_error(c) != 0) return;
  const std::size_t count = most > kHeader ? iconValuesThatFit(icon, most - kHeader) : 0;
  if (count < icon.size()) {
    static bool warned = false;
    if (!std::exchange(warned, true)) {
      if (count == 0) {
        qWarning("lingheng: the X server takes requests of at most %zu bytes: the windows' icon is not offered",
                 most * 4);
      } else {
        qWarning("lingheng: the X server takes requests of at most %zu bytes: the windows' icon is offered at %d "
                 "pixels at the most",
                 most * 4, static_cast<int>(icon[lastPictureAt(icon, count)]));
      }
    }
    if (count == 0) return;
  }
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, static_cast<uint32_t>(count),
                      icon.data());
#else
  (void)c;
  (void)window;
  (void)icon;
#endif
}

bool platformStacksWindows() {
  const QString name = QGuiApplication::platformName();
  return name != QStringLiteral("offscreen") && name != QStringLiteral("minimal");
}

}  // namespace lh::view
