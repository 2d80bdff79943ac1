#include "qtview/screen_watch.h"

#ifdef LH_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "qtview/key_sent_on.h"
#include "qtview/platform.h"
#include "qtview/x11_shared.h"
#endif

namespace lh::view {

#ifdef LH_HAVE_XCB
namespace {

using x11::Atom;
using x11::internedAtom;
using x11::managerExtents;
using x11::properties;
using x11::Reply;

// Hears, on a connection and a thread of its own, of every map of one of the program's windows that
// no window manager has a part in (override-redirect: a menu, a list, a tip) as the X server makes
// it, whatever the program's event loop is doing, and undoes at once those of windows Qt holds
// hidden: a closed menu that another client maps again (metacity, continued after it was stopped,
// maps a menu the user closed meanwhile) would otherwise stand there, unpainted over the program's
// other windows and taking their clicks, until the event loop got to the news: where the news came
// as the event loop painted a window metacity had mapped just before, once that painting was done,
// on a loaded machine at a scale of 1.5 up to a second or more. The unmap goes on Qt's own
// connection (xcb's connections serve several threads), so it comes in order with everything Qt
// asks of the X server: the event loop, about to map a window Qt shows, waits while an unmap of it
// is being asked (shown), and a window is undone only while Qt holds it hidden and unmapped
// (hidden, told once Qt has unmapped it). What the thread hears of a map it leaves alone is kept
// for the event loop (taken), which it wakes (wake): the map of a window Qt was hiding as it came,
// of one Qt shows, or of one whose hiding the thread has not been told of yet. The menu stands for
// as long as the thread takes to be given the CPU once the X server has sent it the news: what the
// event loop paints meanwhile reaches the screen first (in trials at a load of 50 to 130 on 8
// cores, 0 to 33 ms). The connection is to the display Qt uses (x11::displayName); where none can
// be named, nothing is heard here, and the event loop undoes such a map as Qt's connection brings
// its news.
class MapsHeard {
 public:
  MapsHeard(xcb_connection_t* qt, std::function<void()> wake) : qt_(qt), wake_(std::move(wake)) {
    // (The program's windows are those whose ids Qt's connection makes.)
    const xcb_setup_t* ours = xcb_get_setup(qt);
    base_ = ours->resource_id_base;
    mask_ = ours->resource_id_mask;
    const std::string display = x11::displayName();
    if (display.empty()) return;
    c_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c_) != 0) return;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_window_t root = XCB_WINDOW_NONE;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c_)); it.rem > 0; xcb_screen_next(&it)) {
      xcb_change_window_attributes(c_, it.data->root, XCB_CW_EVENT_MASK, &events);
      if (root == XCB_WINDOW_NONE) root = it.data->root;
    }
    // A window of its own, to which the word to stop is sent.
    stopWindow_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, stopWindow_, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(c_);
    thread_ = std::thread([this] { run(); });
  }
  ~MapsHeard() {
    if (thread_.joinable()) {
      stop_ = true;
      // (Sent with no event mask: to the window's maker, the thread.)
      xcb_client_message_event_t message{};
      message.response_type = XCB_CLIENT_MESSAGE;
      message.format = 32;
      message.window = stopWindow_;
      xcb_send_event(c_, 0, stopWindow_, 0, reinterpret_cast<const char*>(&message));
      xcb_flush(c_);
      thread_.join();
    }
    if (c_ != nullptr) xcb_disconnect(c_);
  }
  MapsHeard(const MapsHeard&) = delete;
  MapsHeard& operator=(const MapsHeard&) = delete;

  // The windows mapped since last taken that the thread left alone, if any.
  std::vector<xcb_window_t> take() {
    if (!heard_.exchange(false)) return {};
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(windows_, {});
  }

  // Qt holds the window hidden, and has unmapped it: a map of it by another client is undone.
  void hidden(xcb_window_t window) {
    const std::lock_guard<std::mutex> lock(mutex_);
    hidden_.insert(window);
  }
  // Qt is about to map the window, or it is gone: a map of it is left alone from now on. An unmap
  // being asked is asked before this returns, and so before Qt's map.
  void shown(xcb_window_t window) {
    const std::lock_guard<std::mutex> lock(mutex_);
    hidden_.erase(window);
  }

 private:
  void run() {
    while (xcb_generic_event_t* event = xcb_wait_for_event(c_)) {
      const Reply<xcb_generic_event_t> held(event);
      if (stop_) return;
      if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      if (map->override_redirect == 0 || (map->window & ~mask_) != base_) continue;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (hidden_.count(map->window) != 0) {
          xcb_unmap_window(qt_, map->window);
          xcb_flush(qt_);
          continue;
        }
        // (A few kept at most: each is looked at once the event loop takes them.)
        if (windows_.size() < kMostKept) windows_.push_back(map->window);
        heard_ = true;
      }
      wake_();
    }
  }

  static constexpr std::size_t kMostKept = 64;
  xcb_connection_t* qt_;
  std::function<void()> wake_;
  xcb_connection_t* c_ = nullptr;
  uint32_t base_ = 0;
  uint32_t mask_ = 0;
  xcb_window_t stopWindow_ = XCB_WINDOW_NONE;
  std::atomic<bool> stop_ = false;
  std::atomic<bool> heard_ = false;
  std::mutex mutex_;
  std::set<xcb_window_t> hidden_;      // guarded by mutex_
  std::vector<xcb_window_t> windows_;  // guarded by mutex_
  std::thread thread_;
};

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
//
// A window of Qt's that Qt holds hidden stays off the screen and takes no input: a map of it by
// another client (metacity, continued after it was stopped, maps a menu the user closed
// meanwhile) is undone as it is heard, and its pointer and key events go no further. A menu's (an
// override-redirect window's) map is heard and undone on a thread of its own (MapsHeard) as the X
// server makes it, while the event loop paints or handles anything else; a top-level window's as
// the event loop takes in the news of it.
class OnScreenWatch : public ScreenWatch, public QAbstractNativeEventFilter {
 public:
  OnScreenWatch(xcb_connection_t* c, std::function<void(WId, WindowNews, std::uint64_t)> heard,
                std::function<bool(WId)> keeps)
      : c_(c), root_(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root), heard_(std::move(heard)),
        keeps_(std::move(keeps)) {
    qApp->installNativeEventFilter(this);
    qApp->installEventFilter(this);
    for (QWindow* w : QGuiApplication::allWindows()) {
      if (w->handle() != nullptr) {
        natives_[static_cast<xcb_window_t>(w->winId())] = w;
        toldHidden(w);
      }
    }
    // (Its reply read once the selection is watched: the two in one round trip.)
    const auto inputAsked = xcb_query_extension(c_, static_cast<uint16_t>(std::strlen(kInput)), kInput);
    watchManagerSelection();
    const Reply<xcb_query_extension_reply_t> input(xcb_query_extension_reply(c_, inputAsked, nullptr));
    if (input && input->present != 0) inputOpcode_ = input->major_opcode;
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
    managerExtents.keep(false);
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
    if (const uint8_t kind = event->response_type & 0x7f; kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE) {
      toOpener(static_cast<xcb_key_press_event_t*>(message));
    }
    if (inputOfHidden(event)) return true;
    if (xfixesEvents_ != 0 && (event->response_type & 0x7f) == xfixesEvents_ + XCB_XFIXES_SELECTION_NOTIFY) {
      const auto* owner = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
      if (owner->selection == managerSelection_) newManager();
      return false;
    }
    switch (event->response_type & 0x7f) {
      case XCB_CLIENT_MESSAGE:
        told(reinterpret_cast<const xcb_client_message_event_t*>(event));
        return false;
      case 0:
        return errorOfGone(reinterpret_cast<const xcb_generic_error_t*>(event));
      case XCB_CONFIGURE_NOTIFY:
        configured(reinterpret_cast<const xcb_configure_notify_event_t*>(event));
        return false;
      case XCB_MAP_NOTIFY:
        return mapped(reinterpret_cast<const xcb_map_notify_event_t*>(event));
      case XCB_UNMAP_NOTIFY: {
        // (Not a client's word to the window manager that it withdraws a window, which the root
        // window carries.)
        const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        if ((event->response_type & 0x80) == 0 && unmap->event == unmap->window) {
          heard_(unmap->window, WindowNews::Unmapped, 0);
        }
        return false;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        properties.gone(destroyed->window);
        if (destroyed->event == destroyed->window) heard_(destroyed->window, WindowNews::Destroyed, 0);
        return false;
      }
      case XCB_REPARENT_NOTIFY: {
        const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (reparent->event == reparent->window) {
          heard_(reparent->window, WindowNews::Reparented, reparent->parent != root_ ? 1 : 0);
        }
        return false;
      }
      case XCB_PROPERTY_NOTIFY:
        propertyChanged(reinterpret_cast<const xcb_property_notify_event_t*>(event));
        return false;
      default:
        return false;
    }
  }

 private:
  // A click or a key there would act on a menu the user closed, or on a window the program hides:
  // whether the event is such, and goes no further. Keys are the exception while a popup is open:
  // Qt gives them to that popup whatever window the X server named, as it must to keys typed into a
  // menu that the keys before them closed (the server names the menu that held the keyboard when
  // they were typed).
  bool inputOfHidden(const xcb_generic_event_t* event) const {
    const xcb_window_t to = inputWindow(event);
    return to != XCB_WINDOW_NONE && hiddenByQt(to) != nullptr &&
           !(isKey(event) && QApplication::activePopupWidget() != nullptr);
  }

  // Keys typed into a popup (a menu, a list) after the key that closed it, faster than the program
  // handled that one, are for the window the popup was opened for: the X server names the popup,
  // which held the keyboard grabbed when they were typed, and gives the keyboard back to that window
  // as the popup closes. Qt hands a key to the window that holds the keyboard as it takes the key in
  // (the popup while it is open, which has every key, whatever window it names), else to the window
  // the key names, and drops a key named for a window it has let go of (a popup's native window, as
  // the popup closes): a key named for a popup is named for its opener as it comes, and one Qt
  // handed to a popup that has closed since is sent on there (keyOfClosedPopup).
  void toOpener(xcb_key_press_event_t* key) const {
    QWindow* opener = nullptr;
    if (const auto it = natives_.find(key->event); it != natives_.end()) {
      if (it->second != nullptr && it->second->type() == Qt::Popup) opener = openerOf(it->second);
    } else {
      for (const auto& [id, to] : popupsGone_) {
        if (id == key->event) opener = to;
      }
    }
    if (opener == nullptr || opener->handle() == nullptr) return;
    key->event = static_cast<xcb_window_t>(opener->winId());
    key->child = XCB_WINDOW_NONE;
  }

  // Whether the key, handed to a popup that has closed since while no popup is open, went on to
  // the window the popup was opened for.
  static bool keyOfClosedPopup(QObject* receiver, const QKeyEvent* key) {
    if (!key->spontaneous() || !receiver->isWindowType() || QApplication::activePopupWidget() != nullptr) return false;
    const auto* popup = static_cast<const QWindow*>(receiver);
    if (popup->type() != Qt::Popup || popup->isVisible()) return false;
    QWindow* opener = openerOf(popup);
    if (opener == nullptr || !opener->isVisible()) return false;
    sendKeyOn(opener, key);
    return true;
  }

  // The window a popup was opened for: below the popups it was opened from.
  static QWindow* openerOf(const QWindow* popup) {
    QWindow* w = popup->transientParent();
    while (w != nullptr && w->type() == Qt::Popup) w = w->transientParent();
    return w;
  }

  // The new window manager has taken over: the question asked when it took the selection may have
  // reached the one it replaced, which left with its queue.
  void told(const xcb_client_message_event_t* message) {
    if (message->window == root_ && message->format == 32 && managerAnnounced_ != XCB_ATOM_NONE &&
        message->type == managerAnnounced_ && message->data.data32[1] == managerSelection_) {
      newManager();
    }
  }

  // What the X server says of a request to a window that is gone (one the window manager
  // destroyed, while the program's requests to it were on their way) is no fault: whether the error
  // is such, and goes no further.
  bool errorOfGone(const xcb_generic_error_t* error) const {
    return std::find(gone_.begin(), gone_.end(), error->resource_id) != gone_.end();
  }

  // The window's own configuration, or the window manager's word that it moved the frame; of the
  // probe, an answer.
  void configured(const xcb_configure_notify_event_t* configure) {
    if (configure->event != configure->window) return;
    if (const auto probe = std::find(probes_.begin(), probes_.end(), configure->window);
        configure->window != XCB_WINDOW_NONE && probe != probes_.end()) {
      answered(probe == probes_.begin() + kNudgeProbe, configure->width);
    } else {
      heard_(configure->window, WindowNews::Moved, 0);
    }
  }

  // A window mapped; whether the news goes no further (a map of a window Qt holds hidden).
  bool mapped(const xcb_map_notify_event_t* map) {
    if (map->event != map->window) return false;
    heard_(map->window, WindowNews::Mapped, 0);
    // The question asked on the news of a map goes at once, before Qt paints the window: its
    // answer tells that the window manager is done mapping it.
    sendQuestion();
    // Qt holds a window it has hidden unmapped from that moment. The news of a map it made before,
    // taken in after the hide (a menu shown and closed by keys faster than the news came), would
    // have it hold the window mapped until the news of its unmap, right behind, came too: a
    // showing in between finds it so, and Qt says so on the standard error. Qt does not hear of
    // such a map. Made by another client, the map would leave the window on the screen,
    // unpainted, over the program's other windows, and taking their clicks: it is undone at once
    // (of a map of Qt's own, the unmap is already done). Asked on Qt's connection now, the unmap
    // comes before any showing Qt asks for later, and a showing Qt asked for before would have it
    // hold the window shown, not hidden. (A map of a window the conversation keeps is the
    // conversation's to undo.)
    const QWindow* hidden = hiddenByQt(map->window);
    if (hidden == nullptr) return false;
    if (!keeps_(map->window)) takeOff(map->window, map->override_redirect != 0 || !hidden->isTopLevel());
    return true;
  }

  // A property of a window of the program's, or of the root window, changed.
  void propertyChanged(const xcb_property_notify_event_t* property) {
    // (An atom not interned yet names no property a window of ours has.)
    properties.changed(property->window, property->atom);
    const xcb_atom_t extents = internedAtom(Atom::FrameExtents);
    const xcb_atom_t state = internedAtom(Atom::WmState);
    // A window manager names itself, and says what it offers, on the root window: a new one may do
    // so after it has taken the selection. Where every window stands is looked at again, as it may
    // be told otherwise now.
    if (property->window == root_ && property->atom != XCB_ATOM_NONE &&
        (property->atom == internedAtom(Atom::Supported) || property->atom == internedAtom(Atom::SupportingWmCheck))) {
      forgetManagerOnScreen();
      heard_(0, WindowNews::Moved, 0);
    }
    if (extents != XCB_ATOM_NONE && property->atom == extents) {
      heard_(property->window, WindowNews::FrameExtents, 0);
    } else if (state != XCB_ATOM_NONE && property->atom == state) {
      heard_(property->window, WindowNews::ManagerState, 0);
    }
  }

  // The widths a question may give the probe, one for each of as many questions on their way.
  static constexpr std::uint64_t kWidths = 4096;
  // A question unanswered this long is asked again (a nudge), and again as long after that nudge
  // is answered while a question the program waits for is still unanswered: a window manager may
  // leave requests it has read unhandled until something new reaches it (openbox, just after it
  // has taken another's place), and the answer to the new question tells of every one before. One
  // that is stopped handles them all once continued.
  static constexpr int kAskAgainMs = 1000;
  static constexpr std::size_t kGoneKept = 64;

  static constexpr const char* kInput = "XInputExtension";

  // The window, one of Qt's, if Qt holds it hidden; else null. Asked of every pointer and key
  // event: looked up among the native windows kept, and whether it is hidden asked of Qt then, so
  // that a window shown, hidden, destroyed or made anew is told right at every event.
  const QWindow* hiddenByQt(xcb_window_t id) const {
    const auto it = natives_.find(id);
    if (it == natives_.end()) return nullptr;
    const QWindow* w = it->second;
    return w != nullptr && w->handle() != nullptr && !w->isVisible() ? w : nullptr;
  }

  // Keeps Qt's windows by their native windows, each from its native window's making to its
  // destruction, as Qt tells the window itself (QPlatformSurfaceEvent), and tells the thread that
  // hears maps which of them Qt holds hidden: a window Qt shows is told shown as Qt sends it its
  // show event, before Qt maps it; one Qt hides, hidden as Qt sends it its hide event, once Qt has
  // unmapped it. Before a window is painted (its update or its exposure), undoes the maps that
  // thread left to the event loop; sends keys of a closed popup on to its opener.
  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::UpdateRequest:
      case QEvent::Expose:
        undoMapsHeard();
        return false;
      case QEvent::Show:
      case QEvent::Hide:
        if (receiver->isWindowType()) toldHidden(static_cast<QWindow*>(receiver));
        return false;
      case QEvent::PlatformSurface:
        break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return keyOfClosedPopup(receiver, static_cast<QKeyEvent*>(event));
      default:
        return false;
    }
    if (!receiver->isWindowType()) return false;
    auto* window = static_cast<QWindow*>(receiver);
    if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
      if (window->handle() != nullptr) {
        natives_[static_cast<xcb_window_t>(window->winId())] = window;
        toldHidden(window);
      }
    } else {
      if (window->type() == Qt::Popup && window->handle() != nullptr) {
        popupsGone_.emplace_back(static_cast<xcb_window_t>(window->winId()), openerOf(window));
        if (popupsGone_.size() > kGoneKept) popupsGone_.pop_front();
      }
      for (auto it = natives_.begin(); it != natives_.end();) {
        if (it->second == window || it->second.isNull()) {
          mapsHeard_.shown(it->first);
          it = natives_.erase(it);
        } else {
          ++it;
        }
      }
    }
    return false;
  }

  // Tells the thread that hears maps whether Qt holds the window hidden, where the window is not
  // one whose conversation the caller keeps.
  void toldHidden(QWindow* window) {
    if (window->handle() == nullptr) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!window->isVisible() && !keeps_(id)) {
      mapsHeard_.hidden(id);
    } else {
      mapsHeard_.shown(id);
    }
  }

  // Undoes the maps heard of windows Qt holds hidden that still stand mapped (most maps heard are
  // Qt's own, of windows it shows, or hid since: nothing is asked of the X server for them but
  // where they stand, and nothing more where they are unmapped).
  void undoMapsHeard() {
    std::vector<std::pair<xcb_window_t, xcb_get_window_attributes_cookie_t>> asked;
    for (const xcb_window_t window : mapsHeard_.take()) {
      if (hiddenByQt(window) != nullptr && !keeps_(window)) {
        asked.emplace_back(window, xcb_get_window_attributes(c_, window));
      }
    }
    for (const auto& [window, cookie] : asked) {
      const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(c_, cookie, nullptr));
      if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED && hiddenByQt(window) != nullptr) {
        takeOff(window, true);
      }
    }
  }

  // Whether the event is a key's, of the core protocol or of XInput 2.
  bool isKey(const xcb_generic_event_t* event) const {
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) return true;
    if (type != XCB_GE_GENERIC || inputOpcode_ == 0) return false;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    // XInput 2's KeyPress and KeyRelease.
    return generic->extension == inputOpcode_ && (generic->event_type == 2 || generic->event_type == 3);
  }

  // The window a pointer or key event is for; none for any other event. Qt takes the pointer's
  // events through XInput 2 where the server has it, the keys' as the core protocol's.
  xcb_window_t inputWindow(const xcb_generic_event_t* event) const {
    switch (event->response_type & 0x7f) {
      case XCB_KEY_PRESS:
      case XCB_KEY_RELEASE:
      case XCB_BUTTON_PRESS:
      case XCB_BUTTON_RELEASE:
      case XCB_MOTION_NOTIFY:
        return reinterpret_cast<const xcb_key_press_event_t*>(event)->event;
      case XCB_ENTER_NOTIFY:
      case XCB_LEAVE_NOTIFY:
        return reinterpret_cast<const xcb_enter_notify_event_t*>(event)->event;
      case XCB_GE_GENERIC: {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (inputOpcode_ == 0 || generic->extension != inputOpcode_) return XCB_WINDOW_NONE;
        // XInput 2's key, button, motion, enter, leave, touch and gesture events; each names its
        // window 24 bytes in, after its type, device, time, detail and root window.
        constexpr std::array<uint16_t, 16> kWithWindow = {2, 3, 4, 5, 6, 7, 8, 18, 19, 20, 27, 28, 29, 30, 31, 32};
        if (std::find(kWithWindow.begin(), kWithWindow.end(), generic->event_type) == kWithWindow.end()) {
          return XCB_WINDOW_NONE;
        }
        xcb_window_t window = XCB_WINDOW_NONE;
        std::memcpy(&window, reinterpret_cast<const char*>(event) + 24, sizeof window);
        return window;
      }
      default:
        return XCB_WINDOW_NONE;
    }
  }

  // Takes a window of Qt's that another client mapped while Qt holds it hidden off the screen
  // again: unmapped, or, where a window manager may hold it (a top-level window not
  // override-redirect), withdrawn.
  void takeOff(xcb_window_t window, bool unmanaged) {
    if (unmanaged) {
      xcb_unmap_window(c_, window);
    } else {
      x11::withdraw(c_, root_, window);
    }
    xcb_flush(c_);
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
    managerExtents.keep(true);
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
    forgetManagerOnScreen();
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
  std::function<bool(WId)> keeps_;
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
  std::map<xcb_window_t, QPointer<QWindow>> natives_;  // Qt's windows that have their native windows
  // Popups' native windows Qt let go of, the last last, and the windows they were opened for.
  std::deque<std::pair<xcb_window_t, QPointer<QWindow>>> popupsGone_;
  // (Woken by the thread for a map it left to the event loop: looked at as soon as the event loop
  // turns, if nothing paints before.)
  MapsHeard mapsHeard_{c_, [this] { QMetaObject::invokeMethod(this, [this] { undoMapsHeard(); }, Qt::QueuedConnection); }};
  QTimer askAgain_;
  xcb_atom_t managerSelection_ = XCB_ATOM_NONE;
  xcb_atom_t managerAnnounced_ = XCB_ATOM_NONE;  // MANAGER
  uint8_t xfixesEvents_ = 0;  // the first event number of XFIXES; 0 where the server has none
  uint8_t inputOpcode_ = 0;   // XInput's major opcode, which its events carry; 0 where the server has none
};

}  // namespace
#endif

std::unique_ptr<ScreenWatch> watchWindowsOnScreen(std::function<void(WId, WindowNews, std::uint64_t)> heard,
                                                  std::function<bool(WId)> keeps) {
#ifdef LH_HAVE_XCB
  if (xcb_connection_t* c = x11::connection()) {
    // WM_STATE and the frame extents interned, so that the watch knows them when they change.
    x11::atom(c, Atom::WmState);
    return std::make_unique<OnScreenWatch>(c, std::move(heard), std::move(keeps));
  }
#else
  (void)heard;
  (void)keeps;
#endif
  return nullptr;
}

}  // namespace lh::view
