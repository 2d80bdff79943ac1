#include "qtview/veil.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "qtview/key_sent_on.h"

#ifdef LH_HAVE_XCB
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <bit>

#include "qtview/x11_shared.h"
#endif

namespace lh::view {

#ifdef LH_HAVE_XCB
namespace {

using x11::Atom;
using x11::atom;
using x11::connection;
using x11::Reply;

// The side of a cover: the largest a window's may be. A child window is clipped to its parent, so
// the cover covers its window whatever size and scale that comes to have, unresized.
constexpr uint16_t kCoverSide = 32767;

// The colour as a pixel of the screen's visual (TrueColor, as Qt's windows have; bits outside the
// colour masks, a visual's alpha, set).
uint32_t pixelOf(xcb_connection_t* c, const QColor& colour) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0; xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0; xcb_visualtype_next(&visuals)) {
      const xcb_visualtype_t* v = visuals.data;
      if (v->visual_id != screen->root_visual) continue;
      const auto channel = [](int value, uint32_t mask) -> uint32_t {
        if (mask == 0) return 0;
        const int shift = std::countr_zero(mask);
        const uint32_t most = mask >> shift;
        return ((static_cast<uint32_t>(value) * most + 127) / 255) << shift;
      };
      return channel(colour.red(), v->red_mask) | channel(colour.green(), v->green_mask) |
             channel(colour.blue(), v->blue_mask) | ~(v->red_mask | v->green_mask | v->blue_mask);
    }
  }
  return colour.rgb();
}

}  // namespace
#endif

Veils& Veils::get() {
  static QPointer<Veils> veils;
  if (veils.isNull()) veils = new Veils;
  return *veils;
}

void Veils::veil(QWidget& window) {
  // (A window destroyed while veiled leaves its place.)
  std::erase_if(veiled_, [](const Veiled& v) { return v.window.isNull(); });
  for (const Veiled& v : veiled_) {
    if (v.window == &window) return;
  }
  const WId under = window.testAttribute(Qt::WA_WState_Created) ? window.internalWinId() : 0;
  veiled_.push_back({&window, veilOnScreen(&window, window.palette().color(window.backgroundRole())), under});
  // The keyboard is passed on where Qt says the window has it (else once it gets it), once the
  // program has handled what it is handling: a handler that hides a window may show the one it
  // is for after the hiding.
  QTimer::singleShot(0, this, [this, veiled = QPointer<QWidget>(&window)] {
    if (!veiled.isNull()) handOff(veiled);
  });
}

void Veils::unveil(QWidget& window) {
  std::erase_if(veiled_, [](const Veiled& v) { return v.window.isNull(); });
  for (auto it = veiled_.begin(); it != veiled_.end(); ++it) {
    if (it->window != &window) continue;
    const Veiled v = *it;
    veiled_.erase(it);
    unveilOnScreen(&window, v.under, v.cover);
    return;
  }
}

bool Veils::eventFilter(QObject* receiver, QEvent* event) {
  switch (event->type()) {
    // (The windows the program shows are followed whether or not one is veiled.)
    case QEvent::Show:
    case QEvent::Hide:
      if (!event->spontaneous() && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) {
        if (event->type() == QEvent::Show) {
          shown(static_cast<QWidget*>(receiver));
        } else {
          hidden(static_cast<QWidget*>(receiver));
        }
      }
      return false;
    case QEvent::Expose:
      if (!veiled_.empty() && receiver->isWindowType()) exposed(static_cast<QWindow*>(receiver));
      return false;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
      // (As the window receives it from the X server, before Qt passes it on to a widget.)
      if (event->spontaneous() && receiver->isWindowType()) {
        auto* window = static_cast<QWindow*>(receiver);
        if (event->type() == QEvent::KeyPress && divert(window, static_cast<QKeyEvent*>(event))) return true;
        used(window, event->type() == QEvent::MouseButtonPress);
      }
      break;
    case QEvent::KeyRelease:
      if (event->spontaneous() && receiver->isWindowType() &&
          divert(static_cast<QWindow*>(receiver), static_cast<QKeyEvent*>(event))) {
        return true;
      }
      break;
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
      // (Qt tries a key on the shortcuts before the window gets it.)
      if (diverting(QGuiApplication::focusWindow())) return true;
      break;
    default:
      break;
  }
  if (veiled_.empty()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Typed while the veiled window held the keyboard, before it went on: to the window it goes
      // to, where that is on the screen.
      if (receiver->isWindowType()) {
        if (QWindow* to = forwardKeysTo(static_cast<QWindow*>(receiver))) {
          sendKeyOn(to, static_cast<const QKeyEvent*>(event));
          return true;
        }
      }
      [[fallthrough]];
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
      // To a window or a widget: dropped where it is the veiled window's (a popup open over
      // another window takes the keys wherever the focus is). To another object (a shortcut's
      // action): dropped while the veiled window has the keyboard.
      if (receiver->isWidgetType() || receiver->isWindowType()) return inVeiled(receiver);
      return isVeiled(QGuiApplication::focusWindow());
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
      return inVeiled(receiver);
    default:
      return false;
  }
}

Veils::Veils() : QObject(qApp) {
  // (Installed after the view's own filter, so asked before it: a key it would take for Enter or
  // Esc of a veiled window goes no further.)
  qApp->installEventFilter(this);
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) { focusMoved(now); });
}

void Veils::focusMoved(QWindow* now) {
  clickedAway_ = nullptr;
  for (const Veiled& v : veiled_) {
    if (!v.window.isNull() && v.window->windowHandle() == now) {
      handOff(v.window);
      return;
    }
  }
  if (now == nullptr) return;
  std::erase_if(had_, [now](const QPointer<QWindow>& w) { return w.isNull() || w == now; });
  had_.push_back(now);
  hadAt_ = now_;
  // The window that has it is on its way no more, nor is one the user has seen on the screen and
  // left the keyboard elsewhere.
  std::erase_if(coming_, [now](const Coming& c) {
    const QWidget* w = c.window;
    return w == nullptr || w->windowHandle() == now || (w->windowHandle() != nullptr && w->windowHandle()->isExposed());
  });
}

bool Veils::diverting(const QWindow* focus) const {
  return !clickedAway_.isNull() && focus != nullptr && clickedAway_ != focus && !isVeiled(focus) &&
         QApplication::activePopupWidget() == nullptr;
}

bool Veils::divert(QWindow* receiver, const QKeyEvent* key) {
  if (receiver != QGuiApplication::focusWindow() || !diverting(receiver)) return false;
  // The user clicked in another window of the program's and typed at once, before the window
  // manager gave it the keyboard: the keys are for it, where it is on the screen, or for the window
  // the program shows in its place once that is; meanwhile they reach no window. Where the click
  // hid the window and the program shows none in its place, they go where the keyboard is.
  QWindow* to = nullptr;
  if (clickedAway_->isVisible() && !isVeiled(clickedAway_)) {
    if (clickedAway_->isExposed()) to = clickedAway_;
  } else if (const Coming* coming = onItsWay(nullptr); coming != nullptr && coming->at > clickedAwayAt_) {
    if (coming->window->windowHandle() != nullptr && coming->window->windowHandle()->isExposed()) {
      to = coming->window->windowHandle();
    }
  } else {
    clickedAway_ = nullptr;
    return false;
  }
  if (to != nullptr) sendKeyOn(to, key);
  return true;
}

QWindow* Veils::forwardKeysTo(const QWindow* receiver) const {
  if (receiver != QGuiApplication::focusWindow()) return nullptr;
  for (const Veiled& v : veiled_) {
    if (v.window.isNull() || v.window->windowHandle() != receiver) continue;
    const Handoff to = keyboardTo(v.window);
    return to.to != nullptr ? to.to->windowHandle() : nullptr;
  }
  return nullptr;
}

void Veils::shown(QWidget* window) {
  // (The program's windows only: not its menus, lists or tips.)
  const Qt::WindowType type = window->windowType();
  if (type != Qt::Window && type != Qt::Dialog) return;
  std::erase_if(coming_, [window](const Coming& c) { return c.window.isNull() || c.window == window; });
  coming_.push_back({window, ++now_});
}

void Veils::hidden(QWidget* window) {
  std::erase_if(coming_, [window](const Coming& c) { return c.window.isNull() || c.window == window; });
}

void Veils::used(QWindow* window, bool clicked) {
  // (The program's windows only: a key or click the X server gives a menu or a list is no going on
  // in a window, nor one to pass the keyboard to.)
  if (window->type() != Qt::Window && window->type() != Qt::Dialog) return;
  if (isVeiled(window)) return;
  used_ = window;
  usedAt_ = ++now_;
  if (clicked) {
    // (A click where the keyboard is ends what a click elsewhere began.)
    clickedAway_ = window != QGuiApplication::focusWindow() ? window : nullptr;
    clickedAwayAt_ = usedAt_;
  }
  // The user went on in a window of the program's while a veiled one holds the keyboard: it is
  // passed on (keyboardTo), once the program has handled the press.
  for (const Veiled& v : veiled_) {
    if (v.window.isNull() || v.window->windowHandle() != QGuiApplication::focusWindow()) continue;
    QTimer::singleShot(0, this, [this, veiled = v.window] {
      if (!veiled.isNull()) handOff(veiled);
    });
    return;
  }
}

void Veils::exposed(QWindow* window) {
  if (!window->isExposed()) return;
  // A window came on the screen (the one on its way, say): a veiled window holding the keyboard
  // passes it on.
  for (const Veiled& v : veiled_) {
    if (!v.window.isNull() && v.window->windowHandle() != nullptr &&
        v.window->windowHandle() == QGuiApplication::focusWindow()) {
      handOff(v.window);
      return;
    }
  }
}

void Veils::handOff(QWidget* veiled) {
  if (veiled->windowHandle() == nullptr || veiled->windowHandle() != QGuiApplication::focusWindow() ||
      !isVeiled(veiled->windowHandle())) {
    return;
  }
  const Handoff to = keyboardTo(veiled);
  if (to.to != nullptr) passKeyboardOnScreen(veiled, to.to);
}

Veils::Handoff Veils::keyboardTo(const QWidget* veiled) const {
  if (const Coming* coming = onItsWay(veiled)) {
    if (coming->window->windowHandle() != nullptr && coming->window->windowHandle()->isExposed()) {
      return {coming->window, false};
    }
    if (QWidget* user = usedSince(coming->at, veiled)) return {user, false};
    return {nullptr, true};
  }
  // None on its way: the window the user clicked or typed in after the keyboard last came to a
  // window not veiled (a click a window manager has not answered with the keyboard yet), else the
  // one that had the keyboard last.
  if (QWidget* user = usedSince(hadAt_, veiled)) return {user, false};
  for (auto it = had_.rbegin(); it != had_.rend(); ++it) {
    QWindow* w = *it;
    if (w == nullptr || !w->isExposed() || isVeiled(w)) continue;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != veiled && top->windowHandle() == w && top->isVisible()) return {top, false};
    }
  }
  return {};
}

const Veils::Coming* Veils::onItsWay(const QWidget* veiled) const {
  for (auto it = coming_.rbegin(); it != coming_.rend(); ++it) {
    const QWidget* w = it->window;
    if (w != nullptr && w != veiled && w->isVisible() && !isVeiled(w->windowHandle())) return &*it;
  }
  return nullptr;
}

QWidget* Veils::usedSince(std::uint64_t since, const QWidget* veiled) const {
  if (used_.isNull() || usedAt_ <= since || !used_->isExposed() || isVeiled(used_)) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top != veiled && top->windowHandle() == used_ && top->isVisible()) return top;
  }
  return nullptr;
}

bool Veils::isVeiled(const QWindow* w) const {
  if (w == nullptr) return false;
  return std::any_of(veiled_.begin(), veiled_.end(),
                     [w](const Veiled& v) { return !v.window.isNull() && v.window->windowHandle() == w; });
}

bool Veils::inVeiled(const QObject* receiver) const {
  if (receiver->isWidgetType()) {
    const QWidget* top = static_cast<const QWidget*>(receiver)->window();
    return std::any_of(veiled_.begin(), veiled_.end(), [top](const Veiled& v) { return v.window == top; });
  }
  if (receiver->isWindowType()) return isVeiled(static_cast<const QWindow*>(receiver));
  return false;
}

WId veilOnScreen(QWidget* window, const QColor& colour) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return 0;
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  // Made last of the window's children, mapped over them all (Qt draws its widgets in the window
  // itself, which its children clip).
  const xcb_window_t cover = xcb_generate_id(c);
  const uint32_t background = pixelOf(c, colour);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, cover, id, 0, 0, kCoverSide, kCoverSide, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &background);
  xcb_map_window(c, cover);
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
  if (shape != nullptr && shape->present != 0) {
    // An input region of no rectangles: the pointer passes the window (and its cover) by.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0, nullptr);
  }
  xcb_flush(c);
  return cover;
#else
  (void)window;
  (void)colour;
  return 0;
#endif
}

void unveilOnScreen(QWidget* window, WId under, WId cover) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || cover == 0 || !window->testAttribute(Qt::WA_WState_Created) || window->internalWinId() != under) {
    return;
  }
  // (A window manager may have destroyed the window with its frame: the X server's word that the
  // requests found no window is no fault, and goes no further.)
  xcb_discard_reply(c, xcb_destroy_window_checked(c, static_cast<xcb_window_t>(cover)).sequence);
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
  if (shape != nullptr && shape->present != 0) {
    // No mask: the input region is the whole window again.
    xcb_discard_reply(
        c, xcb_shape_mask_checked(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, static_cast<xcb_window_t>(under), 0, 0,
                                  XCB_PIXMAP_NONE)
               .sequence);
  }
  xcb_flush(c);
#else
  (void)window;
  (void)under;
  (void)cover;
#endif
}

void passKeyboardOnScreen(const QWidget* from, const QWidget* to) {
#ifdef LH_HAVE_XCB
  xcb_connection_t* c = connection();
  if (c == nullptr || to == from || !from->testAttribute(Qt::WA_WState_Created) ||
      !to->testAttribute(Qt::WA_WState_Created)) {
    return;
  }
  const auto fromId = static_cast<xcb_window_t>(from->internalWinId());
  // The keyboard is passed on only while the veiled window holds it (a client may move the focus
  // among its own windows then), and only to a window on the screen (the X server refuses any
  // other). The current time: the window manager gave the focus at a time of its own, which
  // the program may not have seen.
  const auto toId = static_cast<xcb_window_t>(to->internalWinId());
  const xcb_get_input_focus_cookie_t focusCookie = xcb_get_input_focus(c);
  const xcb_get_window_attributes_cookie_t toCookie = xcb_get_window_attributes(c, toId);
  const Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, focusCookie, nullptr));
  const Reply<xcb_get_window_attributes_reply_t> target(xcb_get_window_attributes_reply(c, toCookie, nullptr));
  if (focus && focus->focus == fromId && target && target->map_state == XCB_MAP_STATE_VIEWABLE) {
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, toId, XCB_CURRENT_TIME);
    // Qt is told the time of this move: it activates a window later at the time of the last
    // event it heard, and the X server refuses a focus older than this move (where the window
    // manager offers no _NET_ACTIVE_WINDOW, Qt sets the focus itself). A property of the
    // receiving window is appended nothing to and deleted again, and the X server tells Qt
    // each change with its time.
    if (const xcb_atom_t mark = atom(c, Atom::TimeMark); mark != XCB_ATOM_NONE) {
      xcb_change_property(c, XCB_PROP_MODE_APPEND, toId, mark, XCB_ATOM_INTEGER, 32, 0, nullptr);
      xcb_delete_property(c, toId, mark);
    }
  }
  xcb_flush(c);
#else
  (void)from;
  (void)to;
#endif
}

}  // namespace lh::view
