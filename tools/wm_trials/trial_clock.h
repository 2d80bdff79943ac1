// What the trials' X watchers share: a clock in ms from the watcher's start, and a holder of the
// X server's replies, which are freed with free().
#pragma once

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

long long nowMs() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> own(T* p) {
  return Reply<T>(p, &std::free);
}

}  // namespace
