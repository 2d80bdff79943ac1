#include "qtview/platform.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <utility>
#include <vector>

#ifdef LH_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <cstring>
#include <map>
#include <memory>
#include <string>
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
};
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
};
static_assert(std::size(kAtomNames) == static_cast<std::size_t>(Atom::WmState) + 1, "a name for every atom");
std::array<xcb_atom_t, std::size(kAtomNames)> atoms{};  // XCB_ATOM_NONE until interned

// An atom, interned with every other one still missing in one round trip when first needed. An
// atom the server did not give is asked for again the next time.
xcb_atom_t atom(xcb_connection_t* c, Atom which) {
  const auto index = static_cast<std::size_t>(which);
  if (atoms[index] != XCB_ATOM_NONE) return atoms[index];
  std::array<xcb_intern_atom_cookie_t, std::size(kAtomNames)> cookies{};
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (atoms[i] == XCB_ATOM_NONE) {
      cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    }
  }
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (atoms[i] != XCB_ATOM_NONE) continue;
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
    if (reply) atoms[i] = reply->atom;
  }
  return atoms[index];
}

// Where the last picture of an icon's first `count` values starts.
std::size_t lastPictureAt(std::span<const uint32_t> icon, std::size_t count) {
  std::size_t last = 0;
  for (std::size_t at = 0; at + 1 < count; at += 2 + static_cast<std::size_t>(icon[at]) * icon[at + 1]) last = at;
  return last;
}

// Qt's connection to the X server, where the program runs on X11.
xcb_connection_t* connection() {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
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

// The first value of a property of 32-bit values of the type, from the reply to a request for it.
std::optional<uint32_t> firstValueOf(const xcb_get_property_reply_t* reply, xcb_atom_t type) {
  if (reply == nullptr || reply->type != type || reply->format != 32 || xcb_get_property_value_length(reply) < 4) {
    return std::nullopt;
  }
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply));
}

// A desktop number that stands for every desktop (EWMH).
constexpr uint32_t kEveryDesktop = 0xFFFFFFFF;

// The first 32-bit values of properties as the X server last gave them, kept while a watch of the
// program's windows (OnScreenWatch) hears the X server's news of every change of them: the root
// window's and the program's top-level windows' properties, whose changes Qt asks the X server to
// report. So a showing asks nothing of the X server that it has asked before: the news of a change
// comes before any input the user gave after it.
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
PropertyCache properties;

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

// Whether the window manager that names itself on the root window runs: _NET_SUPPORTING_WM_CHECK
// names a window of its own that names itself too. One that went away leaves its words on the root
// window, and the frame extents it published on the windows it framed.
bool managerRuns(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t check = atom(c, Atom::SupportingWmCheck);
  const auto named = [&](xcb_window_t on) -> std::optional<xcb_window_t> {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, on, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return firstValueOf(reply.get(), XCB_ATOM_WINDOW);
  };
  const std::optional<xcb_window_t> manager = named(root);
  return manager && named(*manager) == manager;
}

// Whether the running window manager offers the atom in _NET_SUPPORTED.
bool managerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted) {
  if (!managerRuns(c, root)) return false;
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, atom(c, Atom::Supported), XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->type != XCB_ATOM_ATOM) return false;
  const auto* offered = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
  for (int i = 0; i < count; ++i) {
    if (offered[i] == wanted) return true;
  }
  return false;
}

// Whether the running window manager publishes the frames it draws (_NET_FRAME_EXTENTS): where a
// watch of the program's windows hears of every change of window manager, known until the next.
struct {
  bool kept = false;
  std::optional<bool> publishes;
} extentsOfManager;
bool managerPublishesExtents(xcb_connection_t* c, xcb_window_t root) {
  if (extentsOfManager.kept && extentsOfManager.publishes) return *extentsOfManager.publishes;
  const bool publishes = managerSupports(c, root, atom(c, Atom::FrameExtents));
  if (extentsOfManager.kept) extentsOfManager.publishes = publishes;
  return publishes;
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

// Hears the X server's news of the program's windows: moves, maps and unmaps, reparentings and
// destructions, and the properties the window manager writes about them; and puts the program's
// questions to the window manager.
//
// A question is a configure request of a probe window of the program's own, unmapped and never
// managed, to a width that numbers the question. A window manager holds the redirection of the
// root's children, so the request reaches it in the order of everything the program asked before,
// and it carries out such a request for a window it does not manage as asked, in its turn (twm,
// openbox, xfwm4, fluxbox, icewm, metacity, marco, mutter and kwin_x11 all do, and the X server
// itself where none runs); the X server's word that the probe took that width is the answer.
// (A request for a window's frame extents, _NET_REQUEST_FRAME_EXTENTS, is answered in order too,
// but not by twm, marco and kwin_x11, which do not offer it, nor by fluxbox, which does.)
// A question asked again (a nudge, below) goes to a probe of its own: a window manager that
// carries out only the latest of a window's configure requests waiting together drops the one
// held back in favour of the later, and would let each nudge take the place of the last.
class OnScreenWatch : public ScreenWatch, public QAbstractNativeEventFilter {
 public:
  OnScreenWatch(xcb_connection_t* c, std::function<void(WId, WindowNews, std::uint64_t)> heard)
      : c_(c), root_(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root), heard_(std::move(heard)) {
    qApp->installNativeEventFilter(this);
    watchManagerSelection();
    properties.live(true);
    askAgain_.setSingleShot(true);
    askAgain_.setInterval(kAskAgainMs);
    QObject::connect(&askAgain_, &QTimer::timeout, this, [this] {
      // Only while a question the program waits for is unanswered, and one nudge at a time: a
      // window manager that answers slower than that, but answers, would have them queue behind
      // each other, and hold up what the program asks after them.
      const auto nudge = [](const OnItsWay& q) { return q.nudge; };
      if (onTheirWay_.empty() || std::any_of(onTheirWay_.begin(), onTheirWay_.end(), nudge)) return;
      send(++lastAsked_, true);
    });
  }
  ~OnScreenWatch() override {
    qApp->removeNativeEventFilter(this);
    properties.live(false);
    extentsOfManager = {};
    for (const xcb_window_t probe : probes_) {
      if (probe != XCB_WINDOW_NONE) xcb_destroy_window(c_, probe);
    }
    xcb_flush(c_);
  }
  OnScreenWatch(const OnScreenWatch&) = delete;
  OnScreenWatch& operator=(const OnScreenWatch&) = delete;

  std::uint64_t ask() override {
    if (pending_ == 0) {
      pending_ = ++lastAsked_;
      QTimer::singleShot(0, this, [this] { sendQuestion(); });
    }
    return pending_;
  }

  void gone(WId window) override {
    properties.gone(static_cast<xcb_window_t>(window));
    gone_.push_back(static_cast<xcb_window_t>(window));
    if (gone_.size() > kGoneKept) gone_.erase(gone_.begin());
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (xfixesEvents_ != 0 && (event->response_type & 0x7f) == xfixesEvents_ + XCB_XFIXES_SELECTION_NOTIFY) {
      const auto* owner = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
      if (owner->selection == managerSelection_) newManager();
      return false;
    }
    switch (event->response_type & 0x7f) {
      case XCB_CLIENT_MESSAGE: {
        // The new window manager has taken over: the question asked when it took the selection may
        // have reached the one it replaced, which left with its queue.
        const auto* told = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (told->window == root_ && told->format == 32 && managerAnnounced_ != XCB_ATOM_NONE &&
            told->type == managerAnnounced_ && told->data.data32[1] == managerSelection_) {
          newManager();
        }
        break;
      }
      case 0: {
        // What the X server says of a request to a window that is gone (one the window manager
        // destroyed, while the program's requests to it were on their way) is no fault.
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
        return std::find(gone_.begin(), gone_.end(), error->resource_id) != gone_.end();
      }
      case XCB_CONFIGURE_NOTIFY: {
        // The window's own configuration, or the window manager's word that it moved the frame;
        // of the probe, an answer.
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (configure->event != configure->window) break;
        if (const auto probe = std::find(probes_.begin(), probes_.end(), configure->window);
            configure->window != XCB_WINDOW_NONE && probe != probes_.end()) {
          answered(probe == probes_.begin() + kNudgeProbe, configure->width);
        } else {
          heard_(configure->window, WindowNews::Moved, 0);
        }
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (map->event == map->window) {
          heard_(map->window, WindowNews::Mapped, 0);
          // The question asked on the news of a map goes at once, before Qt paints the window:
          // its answer tells that the window manager is done mapping it.
          sendQuestion();
          // Qt holds a window it has hidden unmapped from that moment. The news of a map it made
          // before, taken in after the hide (a menu shown and closed by keys faster than the news
          // came), would have it hold the window mapped until the news of its unmap, right behind,
          // came too: a showing in between finds it so, and Qt says so on the standard error.
          // Qt does not hear of such a map; the unmap behind it leaves the window as Qt holds it.
          // (A window manager's map of a window the program hides is the conversation's to undo.)
          if (hiddenByQt(map->window)) return true;
        }
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        // (Not a client's word to the window manager that it withdraws a window, which the root
        // window carries.)
        const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        if ((event->response_type & 0x80) == 0 && unmap->event == unmap->window) {
          heard_(unmap->window, WindowNews::Unmapped, 0);
        }
        break;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        properties.gone(destroyed->window);
        if (destroyed->event == destroyed->window) heard_(destroyed->window, WindowNews::Destroyed, 0);
        break;
      }
      case XCB_REPARENT_NOTIFY: {
        const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (reparent->event == reparent->window) {
          heard_(reparent->window, WindowNews::Reparented, reparent->parent != root_ ? 1 : 0);
        }
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        // (An atom not interned yet names no property a window of ours has.)
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        properties.changed(property->window, property->atom);
        const xcb_atom_t extents = atoms[static_cast<std::size_t>(Atom::FrameExtents)];
        const xcb_atom_t state = atoms[static_cast<std::size_t>(Atom::WmState)];
        // A window manager names itself, and says what it offers, on the root window: a new one
        // may do so after it has taken the selection.
        // Where every window stands is looked at again, as it may be told otherwise now.
        if (property->window == root_ && property->atom != XCB_ATOM_NONE &&
            (property->atom == atoms[static_cast<std::size_t>(Atom::Supported)] ||
             property->atom == atoms[static_cast<std::size_t>(Atom::SupportingWmCheck)])) {
          extentsOfManager.publishes.reset();
          heard_(0, WindowNews::Moved, 0);
        }
        if (extents != XCB_ATOM_NONE && property->atom == extents) {
          heard_(property->window, WindowNews::FrameExtents, 0);
        } else if (state != XCB_ATOM_NONE && property->atom == state) {
          heard_(property->window, WindowNews::ManagerState, 0);
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  // The widths a question may give the probe, one for each of as many questions on their way.
  static constexpr std::uint64_t kWidths = 4096;
  // A question unanswered this long is asked again (a nudge), and again as long after that nudge
  // is answered while a question the program waits for is still unanswered: a window manager may
  // leave requests it has read unhandled until something new reaches it (openbox, just after it
  // has taken another's place), and the answer to the new question tells of every one before. One
  // that is stopped handles them all once continued.
  static constexpr int kAskAgainMs = 1000;
  static constexpr std::size_t kGoneKept = 64;

  // Whether the window is one of Qt's that Qt holds hidden.
  static bool hiddenByQt(xcb_window_t id) {
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [id](const QWindow* w) {
      return w->handle() != nullptr && w->winId() == id && !w->isVisible();
    });
  }

  // Hears of every change of the owner of the window manager selection of the screen (ICCCM 2.8),
  // where the X server has the extension XFIXES.
  void watchManagerSelection() {
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c_, &xcb_xfixes_id);
    if (xfixes == nullptr || xfixes->present == 0) return;
    // (A client must say which version it speaks before it asks anything of the extension.)
    std::free(xcb_xfixes_query_version_reply(c_, xcb_xfixes_query_version(c_, 5, 0), nullptr));
    int screen = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c_)); it.rem > 0 && it.data->root != root_;
         xcb_screen_next(&it)) {
      ++screen;
    }
    const std::string name = "WM_S" + std::to_string(screen);
    // Asked together, in one round trip.
    const auto selectionAsked = xcb_intern_atom(c_, 0, static_cast<uint16_t>(name.size()), name.c_str());
    const auto managerAsked = xcb_intern_atom(c_, 0, 7, "MANAGER");
    const auto rootAsked = xcb_get_window_attributes(c_, root_);
    const Reply<xcb_intern_atom_reply_t> selection(xcb_intern_atom_reply(c_, selectionAsked, nullptr));
    const Reply<xcb_intern_atom_reply_t> manager(xcb_intern_atom_reply(c_, managerAsked, nullptr));
    const Reply<xcb_get_window_attributes_reply_t> rootAttributes(xcb_get_window_attributes_reply(c_, rootAsked, nullptr));
    if (!selection) return;
    managerSelection_ = selection->atom;
    // A new owner of the selection tells the clients through the root window once it has taken
    // over (ICCCM 2.8, MANAGER), which the X server sends to those that hear of the root window's
    // structure.
    if (manager && rootAttributes) {
      managerAnnounced_ = manager->atom;
      if ((rootAttributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY) == 0) {
        const uint32_t mask = rootAttributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
      }
    }
    xfixesEvents_ = xfixes->first_event;
    extentsOfManager = {true, std::nullopt};
    xcb_xfixes_select_selection_input(c_, root_, managerSelection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c_);
  }

  // The questions asked while the program handled the events in hand go as one, after everything
  // the program asked of the X server meanwhile.
  void sendQuestion() {
    const std::uint64_t question = std::exchange(pending_, 0);
    if (question != 0) send(question, false);
  }

  // Another window manager took the place of the one there was. A nudge on its way to the one
  // that went is never answered, and would hold back every nudge after it: it is forgotten (the
  // program's own questions stay, answered by the next answer to come).
  void newManager() {
    extentsOfManager.publishes.reset();
    std::erase_if(onTheirWay_, [](const OnItsWay& q) { return q.nudge; });
    heard_(0, WindowNews::ManagerChanged, 0);
  }

  // Puts the question to the window manager through the probe for the program's questions, or
  // through the one for nudges.
  void send(std::uint64_t question, bool nudge) {
    xcb_window_t& probe = probes_[nudge ? kNudgeProbe : kQuestionProbe];
    if (probe == XCB_WINDOW_NONE) {
      probe = xcb_generate_id(c_);
      const uint32_t values[] = {0, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
      xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe, root_, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                        XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    }
    const auto width = static_cast<uint32_t>(1 + question % kWidths);
    xcb_configure_window(c_, probe, XCB_CONFIG_WINDOW_WIDTH, &width);
    xcb_flush(c_);
    onTheirWay_.push_back({question, nudge});
    if (!askAgain_.isActive()) askAgain_.start();
  }

  // A probe took `width`: the question that gave it that width is answered, and so every one
  // asked before it.
  void answered(bool nudge, uint16_t width) {
    const auto it = std::find_if(onTheirWay_.begin(), onTheirWay_.end(), [nudge, width](const OnItsWay& q) {
      return q.nudge == nudge && 1 + q.question % kWidths == width;
    });
    if (it == onTheirWay_.end()) return;
    const std::uint64_t question = it->question;
    onTheirWay_.erase(onTheirWay_.begin(), it + 1);
    // Asked again a while after the oldest question on its way, if that goes unanswered.
    if (onTheirWay_.empty()) {
      askAgain_.stop();
    } else {
      askAgain_.start();
    }
    heard_(0, WindowNews::Answered, question);
  }

  xcb_connection_t* c_;
  xcb_window_t root_;
  std::function<void(WId, WindowNews, std::uint64_t)> heard_;
  // The probes: for the program's questions, and for nudges.
  static constexpr std::size_t kQuestionProbe = 0;
  static constexpr std::size_t kNudgeProbe = 1;
  std::array<xcb_window_t, 2> probes_{XCB_WINDOW_NONE, XCB_WINDOW_NONE};
  std::uint64_t lastAsked_ = 0;
  struct OnItsWay {
    std::uint64_t question;
    bool nudge;  // asked again for a question unanswered, not for the program
  };
  std::uint64_t pending_ = 0;  // the question to go once the events in hand are handled
  std::deque<OnItsWay> onTheirWay_;
  std::vector<xcb_window_t> gone_;
  QTimer askAgain_;
  xcb_atom_t managerSelection_ = XCB_ATOM_NONE;
  xcb_atom_t managerAnnounced_ = XCB_ATOM_NONE;  // MANAGER
  uint8_t xfixesEvents_ = 0;  // the first event number of XFIXES; 0 where the server has none
};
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
      (extentsWritten || managerPublishesExtents(c, root))) {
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

void veilOnScreen(QWidget* window, bool veiled, const QWidget* keyboardTo) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return;
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
  if (shape != nullptr && shape->present != 0) {
    // An input region of no rectangles: the pointer passes the window by, to what lies under it
    // (the window manager's frame). No mask: the input region is the whole window again. The
    // bounding region stays whole, so that the window keeps its place on the screen and is
    // repainted where another window leaves it.
    if (veiled) {
      xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0, nullptr);
    } else {
      xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_PIXMAP_NONE);
    }
  }
  if (veiled && keyboardTo != nullptr && keyboardTo != window && keyboardTo->testAttribute(Qt::WA_WState_Created)) {
    // The keyboard is passed on only while the veiled window holds it (a client may move the focus
    // among its own windows then), and only to a window on the screen (the X server refuses any
    // other). The current time: the window manager gave the focus at a time of its own, which
    // the program may not have seen.
    const auto to = static_cast<xcb_window_t>(keyboardTo->internalWinId());
    const xcb_get_input_focus_cookie_t focusCookie = xcb_get_input_focus(c);
    const xcb_get_window_attributes_cookie_t toCookie = xcb_get_window_attributes(c, to);
    const Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, focusCookie, nullptr));
    const Reply<xcb_get_window_attributes_reply_t> target(xcb_get_window_attributes_reply(c, toCookie, nullptr));
    if (focus && focus->focus == id && target && target->map_state == XCB_MAP_STATE_VIEWABLE) {
      xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, to, XCB_CURRENT_TIME);
    }
  }
  xcb_flush(c);
#else
  (void)window;
  (void)veiled;
  (void)keyboardTo;
#endif
}

void forgetManagerOnScreen() {
#ifdef LH_HAVE_XCB
  extentsOfManager.publishes.reset();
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
  if (tree->parent != tree->root && frameExtentsOf(extents.get(), margins) && managerPublishesExtents(c, tree->root)) {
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

std::unique_ptr<ScreenWatch> watchWindowsOnScreen(std::function<void(WId, WindowNews, std::uint64_t)> heard) {
#ifdef LH_HAVE_XCB
  if (xcb_connection_t* c = connection()) {
    // WM_STATE and the frame extents interned, so that the watch knows them when they change.
    atom(c, Atom::WmState);
    return std::make_unique<OnScreenWatch>(c, std::move(heard));
  }
#else
  (void)heard;
#endif
  return nullptr;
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
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_unmap_window(c, id);
  // The X server sends an event as 32 bytes.
  std::array<char, 32> bytes{};
  xcb_unmap_notify_event_t event{};
  event.response_type = XCB_UNMAP_NOTIFY;
  event.event = root;
  event.window = id;
  event.from_configure = 0;
  std::memcpy(bytes.data(), &event, sizeof event);
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, bytes.data());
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

void putOnDesktop(QWidget* window, std::uint32_t desktop) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return;
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  const xcb_atom_t onDesktop = atom(c, Atom::WmDesktop);
  // A window Qt shows that the window manager holds is moved by a request; any other is withdrawn,
  // or will be once the window manager has handled the program's withdrawal of it.
  bool held = false;
  if (window->isVisible()) {
    const xcb_atom_t state = atom(c, Atom::WmState);
    const auto [managerState, standsOn] =
        properties.read<2>(c, {{{id, state}, {id, onDesktop}}}, {state, XCB_ATOM_CARDINAL});
    constexpr uint32_t kNormal = 1;
    constexpr uint32_t kIconic = 3;
    held = managerState == kNormal || managerState == kIconic;
    if (held && (standsOn == desktop || standsOn == kEveryDesktop)) return;
  }
  if (held) {
    // Asked as a program asks (source indication 1), not as a pager.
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
  } else {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, onDesktop, XCB_ATOM_CARDINAL, 32, 1, &desktop);
  }
  xcb_flush(c);
#else
  (void)window;
  (void)desktop;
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
  const xcb_atom_t property = atom(c, Atom::WmIcon);
  if (property == XCB_ATOM_NONE) return;
  // The request's header takes six of the four-byte units the server counts its requests in.
  constexpr std::size_t kHeader = 6;
  const std::size_t most = xcb_get_maximum_request_length(c);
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
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), property, XCB_ATOM_CARDINAL,
                      32, static_cast<uint32_t>(count), icon.data());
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
