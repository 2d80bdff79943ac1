#include "qtview/veil.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#ifdef LH_HAVE_XCB
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "qtview/x11_shared.h"
#endif

namespace lh::view {

#ifdef LH_HAVE_XCB
using x11::Atom;
using x11::atom;
using x11::connection;
using x11::Reply;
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
  auto* cover = new QWidget(&window);
  cover->setAutoFillBackground(true);
  cover->setPalette(QPalette(window.palette().color(window.backgroundRole())));
  cover->setFocusPolicy(Qt::NoFocus);
  cover->setAttribute(Qt::WA_TransparentForMouseEvents);
  cover->setGeometry(window.rect());
  cover->raise();
  cover->show();
  // Painted over the window's picture now, before anything else the program does.
  cover->repaint();
  veiled_.push_back({&window, cover});
  // The keyboard is passed on at once where Qt says the window has it, else once it gets it.
  const bool hasKeyboard = window.windowHandle() != nullptr && window.windowHandle() == QGuiApplication::focusWindow();
  veilOnScreen(&window, true, hasKeyboard ? keyboardTo(&window) : nullptr);
}

void Veils::unveil(QWidget& window) {
  std::erase_if(veiled_, [](const Veiled& v) { return v.window.isNull(); });
  for (auto it = veiled_.begin(); it != veiled_.end(); ++it) {
    if (it->window != &window) continue;
    delete it->cover.data();
    veiled_.erase(it);
    veilOnScreen(&window, false);
    return;
  }
}

bool Veils::eventFilter(QObject* receiver, QEvent* event) {
  if (veiled_.empty()) return false;
  switch (event->type()) {
    case QEvent::Resize:
      // The cover stays as large as its window.
      for (const Veiled& v : veiled_) {
        if (v.window == receiver && !v.cover.isNull()) v.cover->setGeometry(v.window->rect());
      }
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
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
  for (const Veiled& v : veiled_) {
    if (!v.window.isNull() && v.window->windowHandle() == now) {
      veilOnScreen(v.window, true, keyboardTo(v.window));
      return;
    }
  }
  if (now == nullptr) return;
  had_.erase(std::remove_if(had_.begin(), had_.end(), [now](const QPointer<QWindow>& w) { return w.isNull() || w == now; }),
             had_.end());
  had_.push_back(now);
}

QWidget* Veils::keyboardTo(const QWidget* veiled) const {
  for (auto it = had_.rbegin(); it != had_.rend(); ++it) {
    QWindow* w = *it;
    if (w == nullptr || !w->isExposed() || isVeiled(w)) continue;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != veiled && top->windowHandle() == w && top->isVisible()) return top;
    }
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
      // Qt is told the time of this move: it activates a window later at the time of the last
      // event it heard, and the X server refuses a focus older than this move (where the window
      // manager offers no _NET_ACTIVE_WINDOW, Qt sets the focus itself). A property of the
      // receiving window is appended nothing to and deleted again, and the X server tells Qt
      // each change with its time.
      if (const xcb_atom_t mark = atom(c, Atom::TimeMark); mark != XCB_ATOM_NONE) {
        xcb_change_property(c, XCB_PROP_MODE_APPEND, to, mark, XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_delete_property(c, to, mark);
      }
    }
  }
  xcb_flush(c);
#else
  (void)window;
  (void)veiled;
  (void)keyboardTo;
#endif
}

}  // namespace lh::view
