#include "startup/shown_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace lh::bench {
namespace {

class ShownFilter : public QObject {
 public:
  explicit ShownFilter(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fflush(stdout);
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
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
