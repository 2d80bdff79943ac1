#include "forms/manual_scheduler.h"

#include <algorithm>

namespace lh {

void ManualScheduler::arm(Control& timer) {
  disarm(timer);
  armed_.push_back({&timer, now_ + timer.interval(), nextOrder_++});
}

void ManualScheduler::disarm(Control& timer) {
  std::erase_if(armed_, [&](const Entry& e) { return e.timer == &timer; });
}

bool ManualScheduler::isArmed(const Control& timer) const {
  return std::any_of(armed_.begin(), armed_.end(), [&](const Entry& e) { return e.timer == &timer; });
}

bool ManualScheduler::tickOnce() {
  if (armed_.empty() || program_ == nullptr) return false;
  const auto next = std::min_element(armed_.begin(), armed_.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  Control* timer = next->timer;
  now_ = std::max(now_, next->due);
  // A periodic timer that stays armed falls due again one interval later.
  next->due = now_ + timer->interval();
  next->order = nextOrder_++;
  program_->deliverTick(*timer);
  return true;
}

bool ManualScheduler::tickUntilIdle(int limit) {
  for (int i = 0; i < limit; ++i) {
    if (!tickOnce()) return true;
  }
  return armed_.empty();
}

}  // namespace lh
