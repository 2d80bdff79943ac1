#include "monkey/window_checks.h"

namespace lh::monkey {

// One row per window that checks something of its own, e.g.
//   {.window = "Form3", .check = [](const Form& f, std::vector<Finding>& out) { ... }},
// Reach controls with f.control("Text2"); include nothing from the window's folder.
std::span<const WindowCheck> windowChecks() {
  static const WindowCheck kChecks[] = {
      // The pins window refills its length list and the diameter text at its two timer ticks
      // after a diameter choice; a length chosen before them would come from the old list.
      {.window = "FormX", .settlesOnTicks = true},
      // The thread catalogue answers a size choice at the tick that follows it (Timer1, 100 ms)
      // and finishes the trapezoidal deviations at another (Timer2, 10 ms); a command before
      // them would have the tick answer the old choice.
      {.window = "Form5", .settlesOnTicks = true},
  };
  return kChecks;
}

}  // namespace lh::monkey
