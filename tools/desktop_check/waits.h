// Waits on a real desktop, by the clock: for the state a check expects, or for a time in which
// nothing changes. A window manager takes its own time to put a window where it belongs, more
// on a loaded machine, so no wait counts reads. Shared by the desktop check and its screenshots.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace lh::tools {

// How long a frame must stand still before it counts as come to rest.
constexpr int kQuietMs = 400;
// How long a window manager may take to put a window where it belongs.
constexpr int kPlaceMs = 8000;

// Runs the event loop a moment; the pause leaves the processor to the window manager.
inline void turnEventLoop() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QThread::msleep(2);
}

// Runs the event loop until the condition holds or the time is up; whether it held.
inline bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    turnEventLoop();
  }
  return true;
}

// Runs the event loop for a time.
inline void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) turnEventLoop();
}

// Runs the event loop until what `read` gives has not changed for `quietMs`, or `ms` have passed;
// whether it came to rest.
template <class Value>
bool waitQuiet(const std::function<Value()>& read, int quietMs = kQuietMs, int ms = kPlaceMs) {
  QElapsedTimer total;
  total.start();
  QElapsedTimer still;
  still.start();
  Value last = read();
  while (still.elapsed() < quietMs) {
    if (total.elapsed() > ms) return false;
    turnEventLoop();
    Value now = read();
    if (now != last) {
      last = std::move(now);
      still.restart();
    }
  }
  return true;
}

}  // namespace lh::tools
