// A scheduler on a simulated clock, for tests and the scenario runner: ticks are delivered
// only when asked, in the order their intervals fall due.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/program.h"

namespace lh {

class ManualScheduler : public Scheduler {
 public:
  void attach(Program& program) { program_ = &program; }

  void arm(Control& timer) override;
  void disarm(Control& timer) override;

  bool anyArmed() const { return !armed_.empty(); }
  bool isArmed(const Control& timer) const;
  std::int64_t now() const { return now_; }

  // Delivers the next due tick (advancing the clock to it); false when no timer is armed.
  bool tickOnce();
  // Delivers ticks until no timer is armed; false if that takes more than `limit` ticks.
  bool tickUntilIdle(int limit = 10000);

 private:
  struct Entry {
    Control* timer;
    std::int64_t due;
    std::uint64_t order;
  };
  Program* program_ = nullptr;
  std::vector<Entry> armed_;
  std::int64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace lh
