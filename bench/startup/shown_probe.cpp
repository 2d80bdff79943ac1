#include "startup/shown_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace lh::bench {
namespace {

// The first paint of the window starts it; when the event loop is back, the window and all
// its controls have been painted and the time is printed.
class ShownFilter : public QObject {
 public:
  explicit ShownFilter(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      QTimer::singleShot(0, qApp, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return false;
  }

 private:
  bool done_ = false;
};

}  // namespace

// The filter belongs to the window and goes with it.
void reportWhenShown(QWidget* window) { window->installEventFilter(new ShownFilter(window)); }

}  // namespace lh::bench
