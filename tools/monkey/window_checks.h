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
  // key naming the fault without its values.
  void (*check)(const Form& form, std::vector<Finding>& findings);
};

std::span<const WindowCheck> windowChecks();

}  // namespace lh::monkey
