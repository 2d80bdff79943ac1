// What the program's event loop does, as a trial sees it from inside the program: loaded into it
// with LD_PRELOAD (by ghost.sh --trace), it writes to the file LH_GHOST_TRACE names, in ms of the
// machine's monotonic clock (the clock of Xvfb's times), when the event loop waits for something
// to do and when it wakes, the X server's news of maps, unmaps, exposures and configurations of the
// program's windows as the event loop takes them, and the events that paint a window or lead to a
// painting: exposures and update requests of windows, the painting of each top-level widget (its
// own paint event, the first of a painting), resizes and moves, showings and hidings, and keys.
// The program itself is unchanged: the trace starts itself as the application object is made.
//
// Build:  g++ -std=c++20 -O2 -shared -fPIC -o ghost_trace.so ghost_trace.cpp
//             $(pkg-config --cflags --libs Qt6Widgets xcb)   (on one line)
#include <time.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

FILE* out = nullptr;

uint32_t monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000);
}

void line(const std::string& text) {
  std::fprintf(out, "%u %s\n", monotonicMs(), text.c_str());
  std::fflush(out);
}

std::string hex(uint32_t w) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%x", w);
  return b;
}

// The receiver: a top-level widget or a window, by its native window and its title.
std::string named(QObject* o) {
  if (o->isWidgetType()) {
    auto* w = static_cast<QWidget*>(o);
    return std::string(w->metaObject()->className()) + " " + hex(static_cast<uint32_t>(w->internalWinId())) + " " +
           w->windowTitle().toStdString();
  }
  auto* w = static_cast<QWindow*>(o);
  return std::string(w->metaObject()->className()) + " " +
         hex(w->handle() != nullptr ? static_cast<uint32_t>(w->winId()) : 0) + " " + w->title().toStdString();
}

class Trace : public QObject, public QAbstractNativeEventFilter {
 public:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    const bool window = receiver->isWindowType();
    const bool topWidget = receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow();
    if (!window && !topWidget) return false;
    const char* what = nullptr;
    switch (event->type()) {
      case QEvent::Expose: what = "Expose"; break;
      case QEvent::UpdateRequest: what = "UpdateRequest"; break;
      case QEvent::Paint: what = "Paint"; break;
      case QEvent::Resize: what = "Resize"; break;
      case QEvent::Move: what = "Move"; break;
      case QEvent::Show: what = "Show"; break;
      case QEvent::Hide: what = "Hide"; break;
      case QEvent::KeyPress: what = "KeyPress"; break;
      case QEvent::WindowActivate: what = "Activate"; break;
      default: return false;
    }
    line(std::string(what) + " " + named(receiver));
    return false;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    switch (e->response_type & 0x7f) {
      case XCB_MAP_NOTIFY: {
        const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
        if (m->event == m->window) line("x map " + hex(m->window));
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto* u = reinterpret_cast<const xcb_unmap_notify_event_t*>(e);
        if (u->event == u->window) line("x unmap " + hex(u->window));
        break;
      }
      case XCB_EXPOSE: {
        const auto* x = reinterpret_cast<const xcb_expose_event_t*>(e);
        line("x expose " + hex(x->window) + " count " + std::to_string(x->count));
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        if (c->event == c->window) {
          line("x configure " + hex(c->window) + " " + std::to_string(c->width) + "x" + std::to_string(c->height));
        }
        break;
      }
      default:
        break;
    }
    return false;
  }
};

void start() {
  const char* file = std::getenv("LH_GHOST_TRACE");
  if (file == nullptr || (out = std::fopen(file, "w")) == nullptr) return;
  auto* trace = new Trace;
  qApp->installEventFilter(trace);
  // Once the event loop's dispatcher is there.
  QTimer::singleShot(0, [trace] {
    QCoreApplication::instance()->installNativeEventFilter(trace);
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] { line("idle"); });
    QObject::connect(d, &QAbstractEventDispatcher::awake, [] { line("awake"); });
    line("trace started");
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
