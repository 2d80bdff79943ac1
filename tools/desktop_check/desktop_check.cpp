// Checks the program on a real X11 desktop with a window manager: where windows appear (their
// outer frames, as the X server has them), which window is in front and has the keyboard, and
// that real key presses reach the window the program showed last; a drop-down list and the edit
// menu under real clicks and keys; the desktop a window comes up on. Run it through tools/check-desktop.sh, which starts a virtual
// X server and a window manager for it. With --placement-only, for a window manager that
// publishes nothing of EWMH (twm), it checks only where windows stand and what the model holds.
//
// Every opener of the shell is tried: the main window's menu entries and button and the
// hand-offs between feature windows.
#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/manual_scheduler.h"
#include "forms/program.h"
#include "forms/user.h"
#include "app/setup.h"
#include "qtview/pictures.h"
#include "qtview/platform.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "shell/feature_windows.h"
#include "windows.h"
#include "common/every_opener.h"
#include "desktop_check/x_atom.h"
#include "desktop_check/frame_recorder.h"
#include "desktop_check/model_timers.h"
#include "desktop_check/qt_warnings.h"
#include "desktop_check/rule_from_main.h"
#include "desktop_check/screen_pixels.h"
#include "desktop_check/tally.h"
#include "desktop_check/waits.h"
#include "desktop_check/x_frame.h"
#include "desktop_check/x_manager.h"
#include "desktop_check/x_window.h"

namespace {

using lh::tools::check;
using lh::tools::device;
using lh::tools::pixelOfTwips;
using lh::tools::ruleFromMain;
using lh::tools::scale;
using lh::tools::screenAtPixel;
using lh::tools::summary;
using lh::tools::kPlaceMs;
using lh::tools::settle;
using lh::tools::waitFor;
using lh::tools::waitQuiet;

// How long the program may take to learn where a window stands, once the window manager has
// put it there.
constexpr int kModelMs = 3000;

// Whether the model's position (twips) stands at `at` on the screen, to the screen's pixel.
bool modelStandsAt(const lh::Form& form, QPoint at) { return pixelOfTwips(form.left(), form.top()) == at; }

// How long the program may take to settle a window it placed: a window manager that answers late
// gets up to three seconds, and the program then looks a quiet time after the window last moved.
constexpr int kSettleMs = 6000;

// Every place our windows' frames stand at, from their creation on.
lh::tools::FrameRecorder* recorder = nullptr;
// Whether the window manager tells the frame it will draw before a window first appears
// (_NET_REQUEST_FRAME_EXTENTS); twm does not.
bool managerEstimates = true;

// One picture of a window's icon, as the window manager reads it.
struct IconPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> argb;  // unpremultiplied, row by row
};

// Whether every picture is the program's icon drawn for its side: the sides the package
// installs, 16 to 256, in the X server's own pixels at every scale.
bool isProgramIcon(const std::vector<IconPicture>& pictures) {
  if (pictures.empty()) return false;
  for (const IconPicture& p : pictures) {
    const int* sides = std::end(lh::view::kProgramIconSides);
    if (p.width != p.height || std::find(std::begin(lh::view::kProgramIconSides), sides, p.width) == sides) return false;
    const QImage drawn = lh::view::programIconAt(static_cast<int>(p.width)).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(drawn.constScanLine(y));
      if (!std::equal(row, row + drawn.width(), p.argb.begin() + static_cast<std::ptrdiff_t>(y) * drawn.width())) {
        return false;
      }
    }
  }
  return true;
}

bool offersEverySide(const std::vector<IconPicture>& pictures) {
  if (pictures.size() != std::size(lh::view::kProgramIconSides)) return false;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i].width != static_cast<uint32_t>(lh::view::kProgramIconSides[i])) return false;
  }
  return isProgramIcon(pictures);
}

std::string sidesText(const std::vector<IconPicture>& pictures) {
  std::string text;
  for (const IconPicture& p : pictures) {
    text += (text.empty() ? "" : ", ") + std::to_string(p.width) + (p.width == p.height ? "" : "x" + std::to_string(p.height));
  }
  return (text.empty() ? "no" : text) + " pixels";
}

// What the X server and the window manager say about our windows.
class XDesktop {
 public:
  XDesktop() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    c_ = x11 != nullptr ? x11->connection() : nullptr;
    if (c_ != nullptr) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  bool ok() const { return c_ != nullptr; }
  // Whether a window manager has taken the management of the screen's windows.
  bool managed() const { return lh::tools::someoneManagesWindows(c_, root_); }

  // The outer frame of a top-level widget, in the screen's pixels; empty until it is managed.
  QRect frame(QWidget* w) const { return lh::tools::frameOnX(c_, root_, static_cast<xcb_window_t>(w->winId())); }
  // The size of the window's client area on the screen.
  QSize clientSize(QWidget* w) const {
    QSize size;
    if (auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, static_cast<xcb_window_t>(w->winId())), nullptr)) {
      size = QSize(g->width, g->height);
      std::free(g);
    }
    return size;
  }

  // The window's gravity in WM_NORMAL_HINTS (ICCCM 4.1.2.3), by which the window manager takes a
  // position the program gives: 1 (NorthWest) for the frame's corner; 0 where it gives none.
  uint32_t gravity(QWidget* w) const {
    const std::vector<uint32_t> hints =
        cardinals(static_cast<xcb_window_t>(w->winId()), XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 18);
    constexpr uint32_t kGivesGravity = 1U << 9;  // PWinGravity
    return hints.size() == 18 && (hints[0] & kGivesGravity) != 0 ? hints[17] : 0;
  }

  // The frame of a window the window manager shows normally; empty otherwise.
  QRect shownFrame(QWidget* w) const { return w != nullptr && wmState(w) == 1 ? frame(w) : QRect(); }

  // What the X server holds of a window's client: whether it is mapped, its WM_STATE, whether
  // the window manager has framed it (for a check that fails, to say why).
  std::string clientText(QWidget* w) const {
    const auto window = static_cast<xcb_window_t>(w->winId());
    std::string text = "client ";
    if (auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr)) {
      text += a->map_state == XCB_MAP_STATE_VIEWABLE   ? "viewable"
              : a->map_state == XCB_MAP_STATE_UNMAPPED ? "unmapped"
                                                       : "unviewable";
      std::free(a);
    } else {
      text += "gone";
    }
    text += ", WM_STATE " + std::to_string(wmState(w));
    if (auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr)) {
      text += tree->parent == root_ ? ", on the root" : ", framed";
      std::free(tree);
    }
    return text;
  }


  // The part of the screen the window manager leaves to windows (_NET_WORKAREA of the current
  // desktop), or the whole screen where it says nothing.
  QRect workArea() const {
    const std::vector<uint32_t> areas = cardinals(root_, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    const std::vector<uint32_t> current = cardinals(root_, atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    const std::size_t desktop = current.empty() ? 0 : current[0];
    if (areas.size() >= 4 * (desktop + 1)) {
      const uint32_t* a = &areas[4 * desktop];
      return QRect(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3]));
    }
    QRect r;
    if (auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, root_), nullptr)) {
      r = QRect(0, 0, g->width, g->height);
      std::free(g);
    }
    return r;
  }

  // ICCCM WM_STATE: 1 normal, 3 iconic, 0 withdrawn or not managed.
  int wmState(QWidget* w) const {
    const xcb_atom_t state = atom("WM_STATE");
    std::vector<uint32_t> v = cardinals(static_cast<xcb_window_t>(w->winId()), state, state);
    return v.empty() ? 0 : static_cast<int>(v[0]);
  }

  // Whether the X server shows the window (it and every ancestor mapped).
  bool viewable(QWidget* w) const { return lh::tools::viewableOnX(c_, static_cast<xcb_window_t>(w->winId())); }

  // The window manager's desktops: how many, the one the user is on, and the one a window stands
  // on (_NET_WM_DESKTOP; 0xFFFFFFFF for every one); -1 where it tells none.
  long desktops() const { return first(cardinals(root_, atom("_NET_NUMBER_OF_DESKTOPS"), XCB_ATOM_CARDINAL)); }
  long currentDesktop() const { return first(cardinals(root_, atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL)); }
  long desktopOf(QWidget* w) const {
    return first(cardinals(static_cast<xcb_window_t>(w->winId()), atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL));
  }
  // Asks the window manager, as a pager does, to move a window to a desktop, or the user to one.
  void moveToDesktop(QWidget* w, uint32_t desktop) const {
    ask(static_cast<xcb_window_t>(w->winId()), atom("_NET_WM_DESKTOP"), {desktop, 2});
  }
  void goToDesktop(uint32_t desktop) const { ask(root_, atom("_NET_CURRENT_DESKTOP"), {desktop, XCB_CURRENT_TIME}); }

  bool isActive(QWidget* w) const {
    std::vector<uint32_t> v = cardinals(root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return !v.empty() && v[0] == static_cast<uint32_t>(w->winId());
  }

  // Whether `w` stands above every other shown window of ours in the window manager's stacking.
  bool isInFront(QWidget* w, const std::vector<QWidget*>& ours) const {
    std::vector<uint32_t> v = cardinals(root_, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
      for (QWidget* o : ours) {
        if (*it == static_cast<uint32_t>(o->winId()) && wmState(o) == 1) return o == w;
      }
    }
    return false;
  }

  // Whether the window manager lets the user minimise the window (_NET_WM_ALLOWED_ACTIONS).
  bool mayMinimise(QWidget* w) const {
    const xcb_atom_t minimise = atom("_NET_WM_ACTION_MINIMIZE");
    for (uint32_t a : cardinals(static_cast<xcb_window_t>(w->winId()), atom("_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM)) {
      if (a == minimise) return true;
    }
    return false;
  }

  // Waits until the window manager has handled what was asked of it before (a request to
  // minimise, say): it answers a request for the frame it would draw around a new window
  // (_NET_REQUEST_FRAME_EXTENTS) in its turn. Whether it answered.
  bool managerCaughtUp() const {
    const xcb_window_t probe = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = probe;
    message.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c_);
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    const bool answered = waitFor([&] { return !cardinals(probe, extents, XCB_ATOM_CARDINAL).empty(); }, kPlaceMs);
    xcb_destroy_window(c_, probe);
    xcb_flush(c_);
    return answered;
  }

  // Whether a window manager that speaks EWMH runs (it announces itself on the root window).
  bool managerRunning() const {
    return !cardinals(root_, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty() &&
           !cardinals(root_, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM).empty();
  }

  // The pictures the window offers the window manager as its icon (_NET_WM_ICON: width, height
  // and the pixels of each picture; up to 16 MB of them).
  std::vector<IconPicture> icon(xcb_window_t w) const {
    std::vector<IconPicture> pictures;
    const std::vector<uint32_t> v = cardinals(w, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 1 << 22);
    for (std::size_t i = 0; i + 1 < v.size();) {
      IconPicture p{v[i], v[i + 1], {}};
      const std::size_t count = static_cast<std::size_t>(p.width) * p.height;
      if (count > v.size() - i - 2) break;
      p.argb.assign(v.begin() + static_cast<std::ptrdiff_t>(i + 2), v.begin() + static_cast<std::ptrdiff_t>(i + 2 + count));
      pictures.push_back(std::move(p));
      i += 2 + count;
    }
    return pictures;
  }
  std::vector<IconPicture> icon(QWidget* w) const { return icon(static_cast<xcb_window_t>(w->winId())); }

  std::string windowId(QWidget* w) const { return std::to_string(static_cast<unsigned long>(w->winId())); }

  // The WM_CLASS (instance and class names) of each managed window of the process `pid`.
  std::vector<std::pair<std::string, std::string>> classesOf(qint64 pid) const {
    std::vector<std::pair<std::string, std::string>> classes;
    for (const uint32_t w : cardinals(root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
      const std::vector<uint32_t> owner = cardinals(w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
      if (owner.empty() || owner[0] != pid) continue;
      auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
      if (r != nullptr && r->format == 8) {
        const std::string names(static_cast<const char*>(xcb_get_property_value(r)),
                                static_cast<std::size_t>(xcb_get_property_value_length(r)));
        const std::string instance = names.substr(0, names.find('\0'));
        const std::string rest = names.substr(std::min(names.size(), instance.size() + 1));
        classes.emplace_back(instance, rest.substr(0, rest.find('\0')));
      }
      std::free(r);
    }
    return classes;
  }

 private:
  xcb_atom_t atom(const char* name) const { return lh::tools::internAtom(c_, name); }
  static long first(const std::vector<uint32_t>& values) { return values.empty() ? -1 : static_cast<long>(values[0]); }
  // A client message to the root window about `w`, as EWMH has clients and pagers send them.
  void ask(xcb_window_t w, xcb_atom_t type, std::initializer_list<uint32_t> values) const {
    lh::tools::askWindowManager(c_, root_, w, type, values);
  }
  std::vector<uint32_t> cardinals(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint32_t most = 1024) const {
    return lh::tools::valuesOnX(c_, w, property, type, most);
  }

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
};

// The icon each window offered as the X server announced that it was mapped, read then: the
// moment the window manager shows the window's frame.
class IconAtMap : public QAbstractNativeEventFilter {
 public:
  explicit IconAtMap(const XDesktop& x) : x_(x) { qApp->installNativeEventFilter(this); }
  ~IconAtMap() override { qApp->removeNativeEventFilter(this); }
  IconAtMap(const IconAtMap&) = delete;
  IconAtMap& operator=(const IconAtMap&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      if (map->event == map->window) atMap_[map->window] = x_.icon(map->window);
    } else if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
      // The server may give a destroyed window's number to a later one.
      atMap_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
    }
    return false;
  }

  bool mapped(QWidget* w) const { return atMap_.count(static_cast<xcb_window_t>(w->winId())) != 0; }
  // What the window offered when last mapped; nothing if it has not been mapped.
  std::vector<IconPicture> of(QWidget* w) const {
    const auto it = atMap_.find(static_cast<xcb_window_t>(w->winId()));
    return it != atMap_.end() ? it->second : std::vector<IconPicture>{};
  }

 private:
  const XDesktop& x_;
  std::map<xcb_window_t, std::vector<IconPicture>> atMap_;
};

// The window was mapped with the program's own icon, and offers it at every side once painted.
void checkIcon(const XDesktop& x, const IconAtMap& atMap, QWidget* w, const std::string& what) {
  // The server's word that the window is mapped may still wait in the queue of events while the
  // window manager already reports it shown.
  const bool seen = waitFor([&] { return atMap.mapped(w); }, 5000);
  const std::vector<IconPicture> mapped = atMap.of(w);
  check(seen && isProgramIcon(mapped), what + " is mapped with the program's icon at " + sidesText(mapped));
  std::vector<IconPicture> offered;
  const bool every = waitFor([&] { return offersEverySide(offered = x.icon(w)); }, 3000);
  check(every, what + " offers the program's icon at " + sidesText(offered));
}

// Real input and window-manager requests, as a user's would arrive.
bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

// A real mouse click at a point of a widget, at the pixel of the screen where Qt shows it.
bool clickAt(QWidget* w, QPoint at, int button) {
  const QPoint p = device(w->mapToGlobal(at));
  return xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                  QString::number(button)});
}

QMenu* openMenu() {
  QMenu* menu = nullptr;
  waitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3000);
  return menu;
}

using lh::tools::Headless;
using lh::tools::Opener;
using lh::tools::findOpeners;
using lh::tools::hides;
using lh::tools::run;

std::string text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }
std::string text(const QRect& r) { return text(r.topLeft()); }

// Waits until the window's frame has stood still for a while (or the time is up): the window
// manager or the program may still be moving it.
void waitStill(const XDesktop& x, QWidget* w) {
  waitQuiet<QRect>([&] { return x.shownFrame(w); });
}

// Waits until the window is shown normally with its frame at `at`, or the time for the window
// manager is up, and then until the frame stands still.
void waitPlaced(const XDesktop& x, QWidget* w, QPoint at) {
  waitFor([&] {
    const QRect frame = x.shownFrame(w);
    return !frame.isNull() && frame.topLeft() == at;
  }, kPlaceMs);
  waitStill(x, w);
}

// Twice the distance of the frame's centre from the area's, each way: centred to half a pixel,
// each is -1, 0 or 1.
QPoint offCentreTwice(const QRect& frame, const QRect& area) {
  return {2 * frame.x() - (2 * area.x() + area.width() - frame.width()),
          2 * frame.y() - (2 * area.y() + area.height() - frame.height())};
}
bool centredIn(const QRect& frame, const QRect& area) {
  const QPoint twice = offCentreTwice(frame, area);
  return !frame.isNull() && !area.isNull() && std::abs(twice.x()) <= 1 && std::abs(twice.y()) <= 1;
}

// What of the main window stands centred in the work area: its frame, where the window manager
// tells the frame it will draw before the window first appears; else, for want of it, a rectangle
// of its client area's size at the frame's corner, the frame drawn around the client area where a
// window without one would be centred.
QRect centredPart(const XDesktop& x, QWidget* mainWindow) {
  const QRect frame = x.shownFrame(mainWindow);
  if (managerEstimates || frame.isNull()) return frame;
  return {frame.topLeft(), x.clientSize(mainWindow)};
}

// Moves the main window as a user would, so that its frame stands at `to`, and waits until it
// stands still there. A window manager may put the frame elsewhere than a request for the
// client window says (twm takes it for the frame's inside corner): the request is then
// corrected by the difference.
bool moveMainWindow(const XDesktop& x, QWidget* w, QPoint to) {
  QPoint request = to;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QRect before = x.shownFrame(w);
    if (!xdotool({QStringLiteral("windowmove"), QString::fromStdString(x.windowId(w)), QString::number(request.x()),
                  QString::number(request.y())})) {
      return false;
    }
    waitFor([&] {
      const QRect now = x.shownFrame(w);
      return !now.isNull() && (now.topLeft() == to || now != before);
    }, kPlaceMs);
    waitStill(x, w);
    const QRect now = x.shownFrame(w);
    if (now.isNull()) return false;
    if (now.topLeft() == to) return true;
    request += to - now.topLeft();
  }
  return false;
}

std::string twipsText(const lh::Form& form) { return std::to_string(form.left()) + "," + std::to_string(form.top()); }

std::string placesText(const std::vector<QPoint>& places) {
  std::string passed;
  for (const QPoint& p : places) passed += " " + text(p);
  return passed.empty() ? std::string(" no new place") : passed;
}

// The window stands on its rule from the main window's frame, to the screen's pixel, and has stood
// nowhere else on the screen since the mark; the model holds where it stands and the main
// window's twips moved by the rule (a window placed from the main window keeps them, whatever
// pixel it stands on), and still does once the program has settled it, and the main window has
// not moved. The window manager takes the program's positions for the frame's (NorthWest
// gravity). Gives the places the frame stood at since the mark.
std::vector<QPoint> checkPlaced(const XDesktop& x, lh::view::View& view, lh::Form& form, lh::Placement placement,
                                const std::string& what, std::uint64_t since) {
  QWidget* w = view.window(form);
  lh::Form& mainForm = lh::mainWindow(view.program());
  QWidget* mainWindow = view.window(mainForm);
  const QRect main = x.shownFrame(mainWindow);
  const QPoint rule = ruleFromMain(main.topLeft(), placement);
  if (w != nullptr) waitPlaced(x, w, rule);
  const QRect frame = x.shownFrame(w);
  if (w != nullptr && frame.isNull()) {
    // Not shown in the window manager's time: say what stands, and when it comes, if it does.
    std::string late = x.clientText(w) + "; the program " + (w->isVisible() ? "shows" : "hides") + " it" +
                       (view.onItsWay(form) ? ", on its way" : "");
    QElapsedTimer t;
    t.start();
    const bool came = waitFor([&] { return !x.shownFrame(w).isNull(); }, 60000);
    late += came ? "; shown " + std::to_string(t.elapsed()) + " ms later, " + x.clientText(w)
                 : std::string("; not shown a minute later");
    std::printf("      %s: %s\n", form.name().c_str(), late.c_str());
  }
  check(!frame.isNull() && !main.isNull() && frame.topLeft() == rule,
        what + ": " + form.name() + " frame at " + text(frame) + ", rule " + text(rule) + " from the main window at " +
            text(main) + " (screen pixels)");
  check(waitFor([&] { return modelStandsAt(form, frame.topLeft()); }, kModelMs),
        what + ": the model holds where " + form.name() + " stands (" + twipsText(form) + " twips)");
  const lh::PlacementOffset offset = lh::placementOffset(placement);
  check(waitFor([&] {
          return form.left() == mainForm.left() + offset.left && form.top() == mainForm.top() + offset.top;
        }, kModelMs),
        what + ": the model holds " + form.name() + " at the main window's twips moved by its rule (" +
            twipsText(form) + " twips, the main window at " + twipsText(mainForm) + ", the rule " +
            std::to_string(offset.left) + "," + std::to_string(offset.top) + ")");
  if (w != nullptr) {
    const uint32_t gravity = x.gravity(w);
    check(gravity == 1, what + ": " + form.name() + " asks the window manager to take its positions for its frame's "
                                                    "(gravity " + std::to_string(gravity) + ", NorthWest 1)");
  }
  const QPoint twips(form.left(), form.top());
  const bool settled = waitFor([&] { return !view.onItsWay(form) && !view.onItsWay(mainForm); }, kSettleMs);
  const QRect after = x.shownFrame(w);
  check(settled && !after.isNull() && QPoint(form.left(), form.top()) == twips && after.topLeft() == frame.topLeft(),
        what + ": " + form.name() + " keeps its place and its twips once the program has settled it (" +
            (settled ? "settled" : "not settled") + ", frame at " + text(after) + ", " + twipsText(form) + " twips)");
  const QRect mainAfter = x.shownFrame(mainWindow);
  check(!mainAfter.isNull() && mainAfter.topLeft() == main.topLeft(),
        what + ": the main window stays at " + text(main) + " (" + text(mainAfter) + ")");
  std::vector<QPoint> places;
  if (w != nullptr) places = recorder->placesSince(static_cast<xcb_window_t>(w->winId()), since);
  check(std::all_of(places.begin(), places.end(), [&](const QPoint& p) { return p == rule; }),
        what + ": " + form.name() + " stands nowhere but on its rule " + text(rule) + " once mapped, its frame at" +
            placesText(places));
  return places;
}

void checkActive(const XDesktop& x, lh::app::Desktop& d, lh::Form& form, const std::string& what) {
  QWidget* w = d.view().window(form);
  std::vector<QWidget*> ours;
  for (lh::Form* f : d.program().windows()) {
    if (QWidget* o = d.view().window(*f); o != nullptr && o->isVisible()) ours.push_back(o);
  }
  check(w != nullptr && waitFor([&] { return x.isActive(w) && x.isInFront(w, ours); }),
        what + ": " + form.name() + " is in front and has the keyboard");
}

// The control that should have the keyboard when a window is first shown: where the window's
// code put the focus, else the first control in tab order that takes it.
const lh::Control* firstFocus(const lh::Form& form) {
  if (const lh::Control* focus = form.focus()) return focus;
  const lh::Control* first = nullptr;
  for (const lh::Control* c : form.controls()) {
    switch (c->kind()) {
      case lh::Kind::TextBox:
      case lh::Kind::ComboBox:
      case lh::Kind::Button:
      case lh::Kind::CheckBox:
      case lh::Kind::OptionButton:
      case lh::Kind::PictureBox:
        break;
      default:
        continue;
    }
    if (c->tabIndex() < 0 || !c->tabStop() || !c->enabled() || !c->effectivelyVisible()) continue;
    if (first == nullptr || c->tabIndex() < first->tabIndex()) first = c;
  }
  return first;
}

// The control whose widget has the keyboard focus, by the view's name for it.
std::string focusedControl() {
  const QWidget* w = QApplication::focusWidget();
  while (w != nullptr && !w->objectName().contains(QLatin1Char('.'))) w = w->parentWidget();
  return w != nullptr ? w->objectName().toStdString() : std::string("nothing");
}

// Notes, as each window of the program first appears, which control should then take the
// keyboard: the window's state at that moment decides it, not what its opener shows after (the
// opener may still put the focus elsewhere by code).
class FirstFocusWatch : public QObject {
 public:
  explicit FirstFocusWatch(lh::app::Desktop& d) : d_(d) { qApp->installEventFilter(this); }
  ~FirstFocusWatch() override { qApp->removeEventFilter(this); }
  FirstFocusWatch(const FirstFocusWatch&) = delete;
  FirstFocusWatch& operator=(const FirstFocusWatch&) = delete;

  // The control noted for the window, or null.
  const lh::Control* expected(const lh::Form& form) const {
    const auto it = noted_.find(form.name());
    return it != noted_.end() ? it->second : nullptr;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    for (lh::Form* form : d_.program().windows()) {
      if (d_.view().window(*form) == watched && !noted_.count(form->name())) noted_[form->name()] = firstFocus(*form);
    }
    return false;
  }

 private:
  lh::app::Desktop& d_;
  std::map<std::string, const lh::Control*> noted_;
};

// Tells when the release of a key has reached the program: what a press of it does is done then.
class KeyReleaseWatch : public QObject {
 public:
  explicit KeyReleaseWatch(int key) : key_(key) { qApp->installEventFilter(this); }
  ~KeyReleaseWatch() override { qApp->removeEventFilter(this); }
  KeyReleaseWatch(const KeyReleaseWatch&) = delete;
  KeyReleaseWatch& operator=(const KeyReleaseWatch&) = delete;

  bool released() const { return released_; }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (key->key() == key_ && !key->isAutoRepeat()) released_ = true;
    }
    return false;
  }

 private:
  const int key_;
  bool released_ = false;
};

// The keyboard is in the control noted when the window first appeared; returns that control.
const lh::Control* checkFirstFocus(const FirstFocusWatch& watch, lh::Form& form, const std::string& what) {
  const lh::Control* expected = form.focus() != nullptr ? form.focus() : watch.expected(form);
  const std::string name = expected != nullptr ? form.name() + "." + expected->name() : std::string("nothing");
  check(waitFor([&] { return focusedControl() == name; }, 2000),
        what + ": the keyboard is in " + focusedControl() + ", first in tab order " + name);
  return expected;
}

// Opens through the opener and returns the window it showed.
lh::Form* open(lh::app::Desktop& d, const Opener& opener) {
  run(d.program(), opener.id);
  return d.program().find(opener.window);
}

// Starts the program and waits until its main window stands centred and still.
std::unique_ptr<lh::app::Desktop> startDesktop(const XDesktop& x) {
  auto d = std::make_unique<lh::app::Desktop>();
  QWidget* w = d->view().window(d->main());
  waitFor([&] { return centredIn(centredPart(x, w), x.workArea()); }, kPlaceMs);
  waitStill(x, w);
  // The main window's continuation timers have run.
  waitFor([&] { return !lh::tools::anyTimerArmed(d->program()); }, 5000);
  return d;
}

// The middle button pastes the desktop's selection into the main window's size box (at most six
// characters) as into Qt's own box of that length: cut to fit, a step of its own that Undo takes
// back alone.
void checkMiddleButtonPaste(lh::app::Desktop& d) {
  QWidget window;
  auto* qts = new QLineEdit(&window);
  qts->setMaxLength(6);
  qts->setGeometry(10, 10, 120, 24);
  window.resize(140, 44);
  window.show();
  auto* ours = qobject_cast<QLineEdit*>(d.view().widget(*d.main().control("Text1")));
  if (ours == nullptr || !waitFor([&] { return window.isVisible() && window.windowHandle()->isExposed(); }, 5000)) {
    check(false, "the size box and Qt's own box are on the desktop");
    return;
  }
  const auto steps = [](QLineEdit* box) {
    std::vector<std::string> shown;
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(box->window()->winId())});
    clickAt(box, QPoint(box->width() - 4, box->height() / 2), 1);
    waitFor([&] { return box->hasFocus(); }, 3000);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
    xdotool({QStringLiteral("type"), QStringLiteral("801")});
    waitFor([&] { return box->text() == QStringLiteral("801"); }, 3000);
    shown.push_back(box->text().toStdString());
    QGuiApplication::clipboard()->setText(QStringLiteral("23456789"), QClipboard::Selection);
    clickAt(box, QPoint(box->width() - 4, box->height() / 2), 2);
    waitFor([&] { return box->text() != QStringLiteral("801"); }, 3000);
    shown.push_back(box->text().toStdString());
    const QString pasted = box->text();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")});
    waitFor([&] { return box->text() != pasted; }, 3000);
    shown.push_back(box->text().toStdString());
    return shown;
  };
  const std::vector<std::string> expected = steps(qts);
  const std::vector<std::string> got = steps(ours);
  const auto joined = [](const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += "\"" + t + "\" ";
    return out;
  };
  check(got == expected && expected.size() == 3 && expected[1] == "801234",
        "the middle button pastes into the size box as into Qt's own: " + joined(got) + "(Qt's: " + joined(expected) + ")");
}

// The main window's letter box on the desktop: the Menu key and the right button on its text
// open the edit menu, in Chinese, at the box, and the right button on its button or frame at the
// pointer, with no list dropped down; its button drops the list down below the box, a plain list
// with the model's entry in view.
void checkListAndEditMenu(lh::app::Desktop& d) {
  lh::Control& letter = *d.main().control("Text2");
  auto* combo = qobject_cast<lh::view::Combo*>(d.view().widget(letter));
  if (combo == nullptr) {
    check(false, "the letter box is a drop-down list");
    return;
  }
  QWidget* window = combo->window();
  xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window->winId())});
  clickAt(combo->editor(), QPoint(3, combo->editor()->height() / 2), 1);
  check(waitFor([&] { return combo->hasFocus(); }, 3000), "a click into the letter box gives it the keyboard");
  const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
  for (const bool byKey : {true, false}) {
    const std::string how = byKey ? "the Menu key" : "the right button";
    if (byKey) {
      xdotool({QStringLiteral("key"), QStringLiteral("Menu")});
    } else {
      clickAt(combo->editor(), QPoint(combo->editor()->width() / 2, combo->editor()->height() / 2), 3);
    }
    QMenu* menu = openMenu();
    check(menu != nullptr, how + " opens the letter box's edit menu");
    if (menu == nullptr) continue;
    const QString first = menu->actions().isEmpty() ? QString() : menu->actions().front()->text();
    check(first.startsWith(QStringLiteral("撤消")), how + ": the edit menu is in Chinese (" + first.toStdString() + ")");
    check(box.contains(menu->geometry().topLeft()), how + ": the edit menu opens at the box");
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    waitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000);
  }
  const QRect arrow(combo->width() - 12, 0, 12, combo->height());
  const QPoint frame(combo->editor()->x() - 1, combo->height() / 2);
  for (const auto& [where, at] : {std::pair{"button", arrow.center()}, std::pair{"frame", frame}}) {
    const std::string how = std::string("the right button on the letter box's ") + where;
    clickAt(combo, at, 3);
    QMenu* menu = openMenu();
    check(menu != nullptr, how + " opens its edit menu");
    if (menu == nullptr) continue;
    check(device(menu->geometry().topLeft()) == device(combo->mapToGlobal(at)),
          how + ": the edit menu opens at the pointer (" + text(device(menu->geometry().topLeft())) + ", clicked at " +
              text(device(combo->mapToGlobal(at))) + ")");
    check(!combo->view()->isVisible(), how + ": no list drops down");
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    waitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000);
  }
  clickAt(combo, arrow.center(), 1);
  QAbstractItemView* list = combo->view();
  check(waitFor([&] { return list->isVisible(); }, 3000), "the letter box's button drops its list down");
  if (!list->isVisible()) return;
  const QRect dropped(list->mapToGlobal(QPoint(0, 0)), list->size());
  check(dropped.top() >= box.bottom(), "the list drops down below its box");
  const QRect current = list->visualRect(list->currentIndex());
  check(list->currentIndex().row() == letter.listIndex() && list->viewport()->rect().contains(current),
        "the list opens with the model's entry in view");
  check(list->viewport()->height() % list->visualRect(list->model()->index(0, 0)).height() == 0,
        "the list shows whole rows");
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  waitFor([&] { return !list->isVisible(); }, 3000);
}

// The program's windows carry the class that its menu entry names (StartupWMClass), so that a
// dock groups them under the entry: the program itself is started and its main window read.
void checkWindowClass(const XDesktop& x) {
  std::string wanted;
  std::ifstream entry(LH_DESKTOP_ENTRY);
  for (std::string line; std::getline(entry, line);) {
    if (line.rfind("StartupWMClass=", 0) == 0) wanted = line.substr(std::strlen("StartupWMClass="));
  }
  check(!wanted.empty(), std::string("the menu entry names its windows' class: ") + LH_DESKTOP_ENTRY);
  QProcess program;
  program.start(QStringLiteral(LH_PROGRAM), {});
  std::vector<std::pair<std::string, std::string>> classes;
  // A bound that catches a program that hangs or never shows its window: under the sanitizers on
  // a busy machine it takes some 20 s to show it.
  constexpr int kProgramShowsMs = 120000;
  const bool appeared = program.waitForStarted() && waitFor([&] {
    return !(classes = x.classesOf(program.processId())).empty() || program.state() == QProcess::NotRunning;
  }, kProgramShowsMs) && !classes.empty();
  check(appeared, "the program's main window appears" +
                      (program.state() == QProcess::NotRunning
                           ? " (the program ended, exit code " + std::to_string(program.exitCode()) + ": " +
                                 program.readAllStandardError().left(2000).toStdString() + ")"
                           : std::string()));
  for (const auto& [instance, name] : classes) {
    check(instance == wanted && name == wanted, "the program's main window has WM_CLASS " + instance + ", " + name +
                                                    ": the menu entry's StartupWMClass " + wanted);
  }
  program.terminate();
  if (!program.waitForFinished(5000)) program.kill();
  program.waitForFinished();
}

// A window shown on the first desktop and one withdrawn there; the main window then moved to the
// second desktop and the user with it, as a pager moves them. The opener of each puts its window
// on the main window's desktop, shown normally, on its rule from the main window, in front with the
// keyboard, and the user stays there. The main window and the user go back to the first desktop.
void checkDesktops(const XDesktop& x, lh::app::Desktop& d, const Opener& withdrawn, const Opener& shown) {
  const long desktops = x.desktops();
  check(desktops >= 2, "the window manager keeps several desktops (" + std::to_string(desktops) + ")");
  if (desktops < 2) return;
  QWidget* mainWindow = d.view().window(d.main());
  const auto windowOf = [&](const Opener& opener) {
    const lh::Form* f = d.program().find(opener.window);
    return f != nullptr ? d.view().window(*f) : nullptr;
  };
  open(d, withdrawn);
  open(d, shown);
  QWidget* hidden = windowOf(withdrawn);
  QWidget* left = windowOf(shown);
  check(hidden != nullptr && left != nullptr && waitFor([&] {
          return x.desktopOf(left) == 0 && !x.shownFrame(left).isNull() && x.wmState(hidden) == 0;
        }, kPlaceMs),
        "on the first desktop the window of " + shown.label + " is shown and that of " + withdrawn.label + " withdrawn");
  if (hidden == nullptr || left == nullptr) return;
  const QRect mainFrame = x.shownFrame(mainWindow);
  const auto moveMainAndUser = [&](long to) {
    x.moveToDesktop(mainWindow, static_cast<uint32_t>(to));
    x.goToDesktop(static_cast<uint32_t>(to));
    // (The program learns the main window's desktop from the X server's news of it, which a
    // user's click would come behind; the check's openings come from no click, and so wait for it.)
    return waitFor([&] {
      return x.desktopOf(mainWindow) == to && x.currentDesktop() == to && x.shownFrame(mainWindow) == mainFrame;
    }, kPlaceMs) && waitFor([&] { return !d.view().onItsWay(d.main()); }, kSettleMs) &&
           waitFor([&] { return lh::view::desktopBeside(mainWindow) == static_cast<std::uint32_t>(to); }, kPlaceMs);
  };
  check(moveMainAndUser(1) && waitFor([&] { return !x.viewable(left); }, kPlaceMs),
        "the main window moved to the second desktop and the user with it, the window of " + shown.label +
            " left on the first");
  for (const auto& [opener, how] : {std::pair{&shown, "shown"}, std::pair{&withdrawn, "withdrawn"}}) {
    const std::string what = opener->label + ", " + how + " on the first desktop, chosen on the second";
    const std::uint64_t since = recorder->now();
    lh::Form* f = open(d, *opener);
    QWidget* w = f != nullptr ? d.view().window(*f) : nullptr;
    const bool came =
        w != nullptr && waitFor([&] { return x.desktopOf(w) == 1 && x.viewable(w) && x.wmState(w) == 1; }, kPlaceMs);
    check(came, what + ": its window comes to the main window's desktop 1, viewable and Normal (" +
                    (w != nullptr ? "desktop " + std::to_string(x.desktopOf(w)) + ", " + x.clientText(w) : "no window") +
                    ")");
    if (w == nullptr) continue;
    checkPlaced(x, d.view(), *f, lh::openerRow(opener->id).placement, what, since);
    checkActive(x, d, *f, what);
    const long user = x.currentDesktop();
    const long ofMain = x.desktopOf(mainWindow);
    check(user == 1 && ofMain == 1, what + ": the user stays on the main window's desktop 1 (the user on " +
                                        std::to_string(user) + ", the main window on " + std::to_string(ofMain) + ")");
  }
  check(moveMainAndUser(0), "the main window and the user back on the first desktop");
}

// The first two openers, by their places in the list, whose windows differ and where the second
// hides the window of the first; the list's size for the first where there are none.
std::pair<std::size_t, std::size_t> hidingPair(const std::vector<Opener>& openers) {
  for (std::size_t a = 0; a < openers.size(); ++a) {
    for (std::size_t b = 0; b < openers.size(); ++b) {
      if (openers[a].window != openers[b].window && hides(openers[a], openers[b])) return {a, b};
    }
  }
  return {openers.size(), openers.size()};
}

// On a desktop of two screens, the second twice as dense (QT_SCREEN_SCALE_FACTORS): a window
// dragged to the denser screen and back shows whole on each, and its opener then puts it on its
// rule from the main window again, by its frame's corner, shown and after being hidden.
int checkTwoDensities(const XDesktop& x, const std::vector<Opener>& openers) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* denser = nullptr;
  for (QScreen* screen : screens) {
    if (screen->devicePixelRatio() > scale() && screen->geometry().left() >= QGuiApplication::primaryScreen()->geometry().right()) {
      denser = screen;
    }
  }
  std::string seen;
  for (QScreen* screen : screens) {
    seen += " " + screen->name().toStdString() + " " + text(screen->geometry()) + " " +
            std::to_string(screen->geometry().width()) + "x" + std::to_string(screen->geometry().height()) + " at " +
            QString::number(screen->devicePixelRatio()).toStdString() + ";";
  }
  check(denser != nullptr, "a screen denser than the first stands right of it (screens:" + seen + ")");
  if (denser == nullptr) return summary();
  const auto [firstAt, secondAt] = hidingPair(openers);
  if (firstAt == openers.size()) return 1;
  const Opener& first = openers[firstAt];
  const Opener& second = openers[secondAt];
  auto d = startDesktop(x);
  std::uint64_t since = recorder->now();
  lh::Form* f = open(*d, second);
  if (f == nullptr) return 1;
  checkPlaced(x, d->view(), *f, lh::openerRow(second.id).placement, "first " + second.label, since);
  QWidget* w = d->view().window(*f);
  const QRect home = x.shownFrame(w);
  const QSize logical = w->size();
  // Dragged as the user drags a window: its frame moved by the window manager.
  const auto dragTo = [&](QPoint to, double density, const std::string& where) {
    xdotool({QStringLiteral("windowmove"), QString::fromStdString(x.windowId(w)), QString::number(to.x()),
             QString::number(to.y())});
    const QSize whole(static_cast<int>(std::lround(logical.width() * density)),
                      static_cast<int>(std::lround(logical.height() * density)));
    const bool shownWhole = waitFor(
        [&] { return w->devicePixelRatioF() == density && x.clientSize(w) == whole && w->size() == logical; }, kPlaceMs);
    check(shownWhole,
          second.label + " dragged to " + where + " shows whole there: " + std::to_string(x.clientSize(w).width()) +
              "x" + std::to_string(x.clientSize(w).height()) + " screen pixels, " + std::to_string(w->width()) + "x" +
              std::to_string(w->height()) + " at " + QString::number(w->devicePixelRatioF()).toStdString() +
              " (its own size " + std::to_string(logical.width()) + "x" + std::to_string(logical.height()) + ")");
    waitStill(x, w);
  };
  dragTo(denser->geometry().topLeft() + QPoint(100, 100), denser->devicePixelRatio(), "the denser screen");
  dragTo(home.topLeft() + QPoint(0, 40), scale(), "the first screen again");
  since = recorder->now();
  if (lh::Form* again = open(*d, second)) {
    checkPlaced(x, d->view(), *again, lh::openerRow(second.id).placement,
                "placed again after a drag over two densities " + second.label, since);
  }
  dragTo(denser->geometry().topLeft() + QPoint(100, 100), denser->devicePixelRatio(), "the denser screen again");
  dragTo(home.topLeft() + QPoint(0, 40), scale(), "the first screen once more");
  open(*d, first);
  waitFor([&] { return x.shownFrame(w).isNull(); }, kPlaceMs);
  since = recorder->now();
  if (lh::Form* again = open(*d, second)) {
    checkPlaced(x, d->view(), *again, lh::openerRow(second.id).placement,
                "hidden and shown again after a drag over two densities " + second.label, since);
  }
  // The main window dragged to the denser screen: the windows opened from it stand on their rules
  // there, in that screen's pixels, whole, a window shown before on the first screen as well as
  // one shown there for the first time; and so they do again once it is back on the first.
  QWidget* mainWindow = d->view().window(d->main());
  for (const QScreen* to : {denser, QGuiApplication::primaryScreen()}) {
    const std::string where = to == denser ? "the denser screen" : "the first screen again";
    xdotool({QStringLiteral("windowmove"), QString::fromStdString(x.windowId(mainWindow)),
             QString::number(to->geometry().left() + 300), QString::number(100)});
    check(waitFor([&] { return mainWindow->devicePixelRatioF() == to->devicePixelRatio(); }, kPlaceMs),
          "the main window dragged to " + where);
    waitStill(x, mainWindow);
    waitFor([&] { return !d->view().onItsWay(d->main()); }, kSettleMs);
    // Windows open from where the model holds the main window, which must first learn the drop.
    const QPoint dropped = x.shownFrame(mainWindow).topLeft();
    check(waitFor([&] { return modelStandsAt(d->main(), dropped); }, kSettleMs),
          "the model holds the main window dragged to " + where + " at " + text(dropped) + " (" +
              twipsText(d->main()) + " twips)");
    for (const Opener* opener : {&second, &first, &openers.back()}) {
      since = recorder->now();
      if (lh::Form* opened = open(*d, *opener)) {
        const std::string what = "opened from the main window on " + where + " " + opener->label;
        checkPlaced(x, d->view(), *opened, lh::openerRow(opener->id).placement, what, since);
        // Whole: its own size in that screen's pixels on the X server, and so in Qt's logical
        // pixels, once it has taken that size again (a window moved to a screen of another density
        // passes through another size).
        QWidget* shown = d->view().window(*opened);
        const QSize own = shown->minimumSize();
        const QSize whole = own * to->devicePixelRatio();
        const bool isWhole = waitFor([&] {
          return shown->devicePixelRatioF() == to->devicePixelRatio() && x.clientSize(shown) == whole &&
                 shown->size() == own;
        }, kPlaceMs);
        check(isWhole, what + ": " + opened->name() + " whole, " + std::to_string(x.clientSize(shown).width()) + "x" +
                           std::to_string(x.clientSize(shown).height()) + " screen pixels, " +
                           std::to_string(shown->width()) + "x" + std::to_string(shown->height()) + " at " +
                           QString::number(shown->devicePixelRatioF()).toStdString() + " (its own size " +
                           std::to_string(own.width()) + "x" + std::to_string(own.height()) + ")");
      }
    }
  }
  return summary();
}

}  // namespace

int main(int argc, char** argv) {
  lh::tools::failOnQtWarnings();
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  lh::app::setUpApplication();
  const XDesktop x;
  if (!x.ok()) {
    std::fprintf(stderr, "no X11 display\n");
    return 2;
  }
  // With --placement-only, for a window manager that publishes nothing of EWMH (twm): where
  // windows stand and what the model holds of it, and nothing of which window is active or in
  // front, of icons, minimising or the keyboard.
  const bool placementOnly = app.arguments().contains(QStringLiteral("--placement-only"));
  // The window manager has announced itself and answers requests (a window manager that has
  // just started may announce itself before it handles them); one that announces nothing has at
  // least taken the management of the screen's windows.
  QWidget probe;
  if (!waitFor([&] {
        return placementOnly ? x.managed()
                             : x.managerRunning() && lh::view::frameOnScreenBeforeShowing(&probe).has_value();
      }, 20000)) {
    std::fprintf(stderr, "no window manager runs on the display\n");
    return 2;
  }
  managerEstimates = lh::view::frameOnScreenBeforeShowing(&probe).has_value();
  lh::tools::FrameRecorder frames;
  recorder = &frames;
  const std::vector<Opener> openers = findOpeners();
  check(openers.size() >= 2, "the main window has openers (" + std::to_string(openers.size()) + ")");
  if (openers.size() < 2) return 1;
  if (app.arguments().contains(QStringLiteral("--two-densities"))) return checkTwoDensities(x, openers);

  // Every window of the program, as it is mapped.
  const IconAtMap iconAtMap(x);

  // The main window stands in the centre of the screen's work area by its outer size, as the
  // X server and the window manager have them, to half a pixel, and has stood nowhere else since
  // it appeared.
  {
    const std::uint64_t since = recorder->now();
    auto d = startDesktop(x);
    QWidget* w = d->view().window(d->main());
    const QRect frame = x.shownFrame(w);
    const QRect centred = centredPart(x, w);
    const QRect area = x.workArea();
    check(centredIn(centred, area),
          "main window frame " + text(frame) + " " + std::to_string(frame.width()) + "x" +
              std::to_string(frame.height()) + (managerEstimates ? "" : ", its client area's size " +
              std::to_string(centred.width()) + "x" + std::to_string(centred.height()) + " at its corner,") +
              " centred in the work area " + text(area) + " " + std::to_string(area.width()) + "x" +
              std::to_string(area.height()) + " (screen pixels)");
    check(waitFor([&] { return modelStandsAt(d->main(), frame.topLeft()); }, kModelMs),
          "the model holds the main window's outer position (" + twipsText(d->main()) + " twips)");
    const bool settled = waitFor([&] { return !d->view().onItsWay(d->main()); }, kSettleMs);
    check(settled && modelStandsAt(d->main(), frame.topLeft()) && x.shownFrame(w).topLeft() == frame.topLeft(),
          "once the program has settled it the main window stays and the model holds it (" +
              std::to_string(d->main().left()) + "," + std::to_string(d->main().top()) + " twips)");
    const std::vector<QPoint> places = recorder->placesSince(static_cast<xcb_window_t>(w->winId()), since);
    check(!places.empty() && std::all_of(places.begin(), places.end(), [&](const QPoint& p) { return p == frame.topLeft(); }),
          "the main window stands nowhere but in the centre once mapped, its frame at" + placesText(places));
    if (!placementOnly) {
      checkActive(x, *d, d->main(), "start");
      checkIcon(x, iconAtMap, w, "the main window");
    }
  }
  if (!placementOnly) checkWindowClass(x);

  // Each opener as the first of a run: the window appears at its place on its first showing.
  // The keyboard is then in the first control in tab order that takes it, or where the window's
  // code put it; Space pressed at once presses a button only if that is one.
  for (const Opener& opener : openers) {
    const std::uint64_t since = recorder->now();
    auto d = startDesktop(x);
    const FirstFocusWatch watch(*d);
    lh::Form* form = open(*d, opener);
    check(form != nullptr, opener.label + " opens " + opener.window);
    if (form == nullptr) continue;
    checkPlaced(x, d->view(), *form, lh::openerRow(opener.id).placement, "first " + opener.label, since);
    if (placementOnly) continue;
    checkActive(x, *d, *form, "first " + opener.label);
    checkIcon(x, iconAtMap, d->view().window(*form), "first " + opener.label + ": " + form->name());
    const lh::Control* focus = checkFirstFocus(watch, *form, "first " + opener.label);
    if (focus == nullptr || focus->kind() == lh::Kind::Button) continue;
    const std::string name = form->name();
    const KeyReleaseWatch space(Qt::Key_Space);
    xdotool({QStringLiteral("key"), QStringLiteral("space")});
    waitFor([&] { return space.released(); }, 3000);
    check(d->program().exists(name) && form->visible(), "Space right after " + opener.label + " leaves " + name + " shown");
  }

  // Two feature windows that hide each other, shown again, after a move of the main window,
  // after being minimised; the about window and the keyboard.
  const auto [firstAt, secondAt] = hidingPair(openers);
  check(firstAt < openers.size(), "two feature windows that hide each other");
  if (firstAt == openers.size()) return 1;
  const Opener& first = openers[firstAt];
  const Opener& second = openers[secondAt];
  auto d = startDesktop(x);
  lh::Form& main = d->main();
  // Each opening handled by the window manager before the next: its window shown, and the one it
  // hides withdrawn. (Reading the second window before it first appears asks for its id, which
  // makes its native window behind the view's back; the view makes it anew where the model puts
  // it, and the checks of its placement below hold it to that.)
  const auto shownAlone = [&](const Opener& shown, const Opener& hidden) {
    waitFor([&] {
      return !x.shownFrame(d->view().window(shown.window)).isNull() &&
             x.shownFrame(d->view().window(hidden.window)).isNull();
    }, kPlaceMs);
  };
  open(*d, first);
  shownAlone(first, second);
  open(*d, second);
  shownAlone(second, first);
  const std::uint64_t again = recorder->now();
  if (lh::Form* f = open(*d, first)) {
    checkPlaced(x, d->view(), *f, lh::openerRow(first.id).placement, "again " + first.label, again);
    if (!placementOnly) checkActive(x, *d, *f, "again " + first.label);
  }

  // The main window moved to places that cover every remainder of its left and top edges in the
  // screen's pixels at the scales 1 to 2 in quarters (the pixel of a logical pixel repeats every
  // seven at 1.75); the windows opened from it stand on their rules from where it is.
  QWidget* mainWindow = d->view().window(main);
  const Opener* aboutOpener = nullptr;
  for (const Opener& opener : openers) {
    if (aboutOpener == nullptr && lh::openerRow(opener.id).placement == lh::Placement::About) aboutOpener = &opener;
  }
  check(aboutOpener != nullptr, "an opener of the about window");
  for (int step = 0; step < 7; ++step) {
    const QPoint to(300 + step, 150 + step);
    const std::string where = text(to);
    check(moveMainWindow(x, mainWindow, to), "the main window moved to " + where);
    check(waitFor([&] { return modelStandsAt(main, to); }, kModelMs),
          "the model holds the moved main window's outer position " + where + " (" + std::to_string(main.left()) +
              "," + std::to_string(main.top()) + " twips)");
    // A feature window, and the about window, which stays open and is placed again where it
    // stands: its frame goes there in one step, through no other place.
    for (const Opener* opener : {step % 2 == 0 ? &second : &first, aboutOpener}) {
      if (opener == nullptr) continue;
      const lh::Form* shown = d->program().find(opener->window);
      const bool wasShown = shown != nullptr && shown->visible() && !x.shownFrame(d->view().window(*shown)).isNull();
      const std::uint64_t since = recorder->now();
      lh::Form* f = open(*d, *opener);
      if (f == nullptr) continue;
      const std::string what = "after the move to " + where + " " + opener->label;
      const std::vector<QPoint> places = checkPlaced(x, d->view(), *f, lh::openerRow(opener->id).placement, what, since);
      if (wasShown) check(!places.empty(), what + ": " + f->name() + " moves to its place, its frame at" + placesText(places));
    }
    check(modelStandsAt(main, to), "the model holds the main window at " + where + " once its windows have settled (" +
                                       std::to_string(main.left()) + "," + std::to_string(main.top()) + " twips)");
  }

  // Windows that hand over to each other at once, or a few milliseconds apart, as a handler that
  // hides one and shows the other may: each stands at its place and the model keeps it.
  for (const int apart : {0, 10, 20}) {
    const std::string when = " " + std::to_string(apart) + " ms after ";
    std::uint64_t since = recorder->now();
    run(d->program(), lh::Opener::键公差分支);
    settle(apart);
    run(d->program(), lh::Opener::Form4_Command1);
    if (lh::Form* pins = d->program().find("FormX")) {
      checkPlaced(x, d->view(), *pins, lh::Placement::Beside, "the pins window" + when + "the keys window", since);
    }
    since = recorder->now();
    run(d->program(), lh::Opener::FormX_Command1);
    settle(apart);
    run(d->program(), lh::Opener::Form4_Command1);
    if (lh::Form* pins = d->program().find("FormX")) {
      checkPlaced(x, d->view(), *pins, lh::Placement::Beside, "the pins window again" + when + "the keys window", since);
    }
  }
  // A window minimised, then hidden by another opener while minimised, and shown again by its
  // own opener: it stands on its rule, placed before the window manager shows it again.
  if (lh::Form* f = open(*d, first)) {
    QWidget* w = d->view().window(*f);
    waitPlaced(x, w, ruleFromMain(x.shownFrame(mainWindow).topLeft(), lh::openerRow(first.id).placement));
    // (Minimised as the program knows it too: Qt reads the window manager's word in its turn.)
    check(xdotool({QStringLiteral("windowminimize"), QString::fromStdString(x.windowId(w))}) &&
              waitFor([&] { return x.wmState(w) == 3 && (w->windowState() & Qt::WindowMinimized) != 0; }),
          first.label + " minimised");
    open(*d, second);
    check(waitFor([&] { return x.wmState(w) == 0; }, kPlaceMs), first.label + " hidden while minimised");
    const std::uint64_t since = recorder->now();
    if (lh::Form* shown = open(*d, first)) {
      checkPlaced(x, d->view(), *shown, lh::openerRow(first.id).placement,
                  "minimised, hidden and shown again " + first.label, since);
    }
  }

  // Every entry of the main window chosen twice in quick succession, as a double click on it
  // does, and again a moment later, its window closed before: the window stands on its rule,
  // placed the second time with the frame the window manager drew around it by then.
  for (const Opener& opener : openers) {
    if (opener.id >= lh::Opener::Form2_返回螺纹一) continue;
    for (const int apart : {0, 60}) {
      if (lh::Form* shown = d->program().find(opener.window)) {
        lh::user::close(*shown);
        waitFor([&] { return !d->program().exists(opener.window); }, 3000);
      }
      const std::uint64_t since = recorder->now();
      open(*d, opener);
      settle(apart);
      if (lh::Form* f = open(*d, opener)) {
        checkPlaced(x, d->view(), *f, lh::openerRow(opener.id).placement,
                    "twice " + std::to_string(apart) + " ms apart " + opener.label, since);
      }
    }
  }

  {
    const std::uint64_t since = recorder->now();
    if (lh::Form* f = open(*d, second)) {
      checkPlaced(x, d->view(), *f, lh::openerRow(second.id).placement,
                  "after the hand-overs and double clicks " + second.label, since);
    }
  }

  // What follows needs what a window manager without EWMH lacks: minimising, the active window,
  // the keyboard.
  if (placementOnly) return summary();

  // A minimised window that its opener shows again comes back at its place, in front.
  if (lh::Form* f = d->program().find(second.window)) {
    QWidget* w = d->view().window(*f);
    check(xdotool({QStringLiteral("windowminimize"), QString::fromStdString(x.windowId(w))}) &&
              waitFor([&] { return x.wmState(w) == 3; }),
          second.label + " minimised");
    const std::uint64_t since = recorder->now();
    open(*d, second);
    check(waitFor([&] { return x.wmState(w) == 1; }), second.label + " restored by its opener");
    checkPlaced(x, d->view(), *f, lh::openerRow(second.id).placement, "restored " + second.label, since);
    checkActive(x, *d, *f, "restored " + second.label);
  }

  // A window that no feature window hides (the about window) takes the keyboard when shown:
  // Esc closes it and leaves the size typed into the main window alone.
  for (const Opener& opener : openers) {
    if (opener.window == first.window || hides(opener, first)) continue;
    lh::Control& size = *main.control("Text1");
    lh::user::type(size, "25");
    const std::uint64_t since = recorder->now();
    lh::Form* about = open(*d, opener);
    if (about == nullptr) continue;
    checkPlaced(x, d->view(), *about, lh::openerRow(opener.id).placement, opener.label, since);
    checkActive(x, *d, *about, opener.label);
    // A window without a minimise button: the window manager offers no minimising, and a request
    // to minimise it leaves it shown.
    if (!about->style().minimizeButton) {
      QWidget* w = d->view().window(*about);
      check(!x.mayMinimise(w), "the window manager offers no minimising of " + opener.window);
      xdotool({QStringLiteral("windowminimize"), QString::fromStdString(x.windowId(w))});
      const bool answered = x.managerCaughtUp();
      check(answered && x.wmState(w) == 1 && !x.shownFrame(w).isNull(),
            opener.window + " stays shown after a request to minimise it, once the window manager has handled it");
    }
    check(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}) &&
              waitFor([&] { return !d->program().exists(opener.window); }),
          "Esc closes the window of " + opener.label);
    check(size.text() == "25", "the typed size survives the Esc (" + size.text() + ")");

    // Shown again after the user clicked the main window: in front again, with the keyboard.
    open(*d, opener);
    about = d->program().find(opener.window);
    if (about == nullptr) continue;
    waitPlaced(x, d->view().window(*about),
               ruleFromMain(x.shownFrame(mainWindow).topLeft(), lh::openerRow(opener.id).placement));
    // The program asks for a window it shows to be activated once it learns that the window is
    // mapped, which on a busy machine can be after the frame stands: the click comes after that.
    QWidget* shownAgain = d->view().window(*about);
    check(waitFor([&] { return shownAgain != nullptr && shownAgain->isActiveWindow(); }),
          opener.label + " shown again has the keyboard before the main window is clicked");
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromStdString(x.windowId(mainWindow))});
    checkActive(x, *d, main, "main window activated");
    open(*d, opener);
    checkActive(x, *d, *about, opener.label + " again");
    break;
  }

  checkListAndEditMenu(*d);
  checkMiddleButtonPaste(*d);
  checkDesktops(x, *d, first, second);

  return summary();
}
