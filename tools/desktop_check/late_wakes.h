// How late a loaded machine wakes a thread: a thread of the check's own asks to wake every few
// milliseconds and notes how late it woke each time. Every step of putting a window right (the X
// server, the window manager and the program each woken by the one before) waits as long for the
// processor, so that a check may allow a loaded machine that much more time, and an idle one none.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace lh::tools {

class LateWakes {
 public:
  using Clock = std::chrono::steady_clock;

  LateWakes() : thread_([this] { watch(); }) {}
  ~LateWakes() {
    ending_ = true;
    thread_.join();
  }
  LateWakes(const LateWakes&) = delete;
  LateWakes& operator=(const LateWakes&) = delete;

  // What the machine's load adds to `steps` steps of work that each wait for a wake, since `from`:
  // each as late as the wakes were on average, and one as late as the latest; in milliseconds.
  int allowanceMs(Clock::time_point from, int steps) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    double sum = 0;
    double latest = 0;
    int count = 0;
    for (const Wake& w : wakes_) {
      if (w.at < from) continue;
      sum += w.lateMs;
      latest = std::max(latest, w.lateMs);
      ++count;
    }
    if (count == 0) return 0;
    return static_cast<int>(steps * sum / count + latest + 0.5);
  }

 private:
  struct Wake {
    Clock::time_point at;
    double lateMs;
  };
  static constexpr std::chrono::milliseconds kEvery{5};
  // The wakes kept: a minute's.
  static constexpr std::chrono::seconds kKept{60};

  void watch() {
    while (!ending_) {
      const Clock::time_point asked = Clock::now();
      std::this_thread::sleep_for(kEvery);
      const Clock::time_point woke = Clock::now();
      const double late = std::chrono::duration<double, std::milli>(woke - asked - kEvery).count();
      const std::lock_guard<std::mutex> lock(mutex_);
      wakes_.push_back({woke, std::max(0.0, late)});
      while (!wakes_.empty() && woke - wakes_.front().at > kKept) wakes_.pop_front();
    }
  }

  mutable std::mutex mutex_;
  std::deque<Wake> wakes_;
  std::atomic<bool> ending_{false};
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace lh::tools
