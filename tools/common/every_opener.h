// Every opener of the shell, for the tools that try each one: the window benchmark and the
// desktop check. A headless program started as at launch, and whether one opener's window
// gives way to another's.
#pragma once

#include <string>
#include <vector>

#include "forms/manual_scheduler.h"
#include "forms/program.h"
#include "shell/feature_windows.h"
#include "windows.h"

namespace lh::tools {

// An opener of the shell (a menu entry, a button or a hand-off) and the window it shows.
struct Opener {
  lh::Opener id;
  std::string window;
  std::string label;
};

inline void run(Program& program, lh::Opener id) {
  program.runHandler([&] { open(program, id); });
}

// The program as at launch, without a view, its start-up ticks delivered.
struct Headless {
  ManualScheduler scheduler;
  Program program{scheduler};
  Form* main = nullptr;
  Headless() {
    scheduler.attach(program);
    registerWindows(program);
    main = &startMainWindow(program, kHeadlessScreenWidth, kHeadlessScreenHeight);
    scheduler.tickUntilIdle();
  }
};

// Every opener the shell has.
inline std::vector<Opener> findOpeners() {
  std::vector<Opener> openers;
  for (std::size_t i = 0; i < kOpenerCount; ++i) {
    const auto id = static_cast<lh::Opener>(i);
    const std::string window(windowName(openerRow(id).target));
    openers.push_back({id, window, "#" + std::to_string(i) + " " + window});
  }
  return openers;
}

// Whether opening `second` after `first` hides the window of `first`: then the two switch.
inline bool hides(const Opener& first, const Opener& second) {
  Headless headless;
  run(headless.program, first.id);
  run(headless.program, second.id);
  return !headless.program.form(first.window).visible();
}

}  // namespace lh::tools
