// A window's own checks for the monkey, beside the ones every window gets (invariants.h).
// Optional: a window that needs one adds a row to the table in window_checks.cpp.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "monkey/invariants.h"

namespace lh::monkey {

struct WindowCheck {
  std::string_view window;  // "Form2"
  // Runs after every step while the window exists; appends one finding per fault, with a
  // key naming the fault without its values. Optional.
  void (*check)(const Form& form, std::vector<Finding>& findings) = nullptr;
  // True for a window whose timers finish a handler's work a tick or two later: no user acts
  // within those milliseconds, so the monkey lets the window's pending ticks come first.
  bool settlesOnTicks = false;
};

std::span<const WindowCheck> windowChecks();

}  // namespace lh::monkey
