#include "qtview/platform.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>
#include <vector>

#ifdef LH_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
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
struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom), if it is set.
bool readFrameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents, QMargins& out) {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
    return false;
  }
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  out = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
  return true;
}

// Whether the running window manager offers the atom in _NET_SUPPORTED.
bool managerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
  const xcb_atom_t supported = internAtom(c, "_NET_SUPPORTED");
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->type != XCB_ATOM_ATOM) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
  for (int i = 0; i < count; ++i) {
    if (atoms[i] == atom) return true;
  }
  return false;
}

// The name the running window manager announces (_NET_SUPPORTING_WM_CHECK), or empty.
QByteArray managerName(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
  const Reply<xcb_get_property_reply_t> supporting(
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!supporting || supporting->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(supporting.get()) != 4) return {};
  const xcb_window_t manager = *static_cast<const xcb_window_t*>(xcb_get_property_value(supporting.get()));
  const Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
      c, xcb_get_property(c, 0, manager, internAtom(c, "_NET_WM_NAME"), internAtom(c, "UTF8_STRING"), 0, 64), nullptr));
  if (!name) return {};
  return QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())), xcb_get_property_value_length(name.get()));
}

// Asks the window manager to estimate the frame of a window that is not mapped yet
// (_NET_REQUEST_FRAME_EXTENTS) and waits briefly for its answer in _NET_FRAME_EXTENTS.
bool requestFrameExtents(QWidget* widget, QMargins& out) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return false;
  xcb_connection_t* c = x11->connection();
  const auto window = static_cast<xcb_window_t>(widget->winId());
  const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!geometry) return false;
  const xcb_window_t root = geometry->root;
  const xcb_atom_t request = internAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !managerSupports(c, root, request)) return false;
  if (readFrameExtents(c, window, extents, out)) return true;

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
    if (readFrameExtents(c, window, extents, out)) return true;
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

QMargins frameBeforeShowing(QWidget* window) {
#ifdef LH_HAVE_XCB
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    // The window manager counts in the screen's pixels, the widgets in Qt's logical ones, into
    // which Qt turns its own figure for the frame the same way.
    QMargins margins;
    if (requestFrameExtents(window, margins)) {
      const qreal ratio = window->devicePixelRatioF();
      const auto logical = [ratio](int pixels) { return qRound(pixels / ratio); };
      return {logical(margins.left()), logical(margins.top()), logical(margins.right()), logical(margins.bottom())};
    }
  }
#endif
  return window->windowHandle() != nullptr ? window->windowHandle()->frameMargins() : QMargins();
}

void markWithoutMinimise(QWidget* window) {
#ifdef LH_HAVE_XCB
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* c = x11->connection();
  const auto id = static_cast<xcb_window_t>(window->winId());
  const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
  if (!geometry || managerName(c, geometry->root) != QByteArrayLiteral("Openbox")) return;
  const xcb_atom_t toolbar = internAtom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, internAtom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &toolbar);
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

bool windowManagerTakesIcons() {
#ifdef LH_HAVE_XCB
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr && x11->connection() != nullptr;
#else
  return false;
#endif
}

void offerIconToWindowManager(QWidget* window, const std::vector<uint32_t>& icon) {
#ifdef LH_HAVE_XCB
  if (!windowManagerTakesIcons()) return;
  xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  // The request's header and the values, in four-byte units, within what the server takes.
  if (icon.empty() || icon.size() + 6 > xcb_get_maximum_request_length(c)) return;
  static const xcb_atom_t property = internAtom(c, "_NET_WM_ICON");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), property, XCB_ATOM_CARDINAL,
                      32, static_cast<uint32_t>(icon.size()), icon.data());
#else
  (void)window;
  (void)icon;
#endif
}

bool platformStacksWindows() {
  const QString name = QGuiApplication::platformName();
  return name != QStringLiteral("offscreen") && name != QStringLiteral("minimal");
}

}  // namespace lh::view
