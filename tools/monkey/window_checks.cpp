#include "monkey/window_checks.h"

namespace lh::monkey {

// One row per window that checks something of its own, e.g.
//   {"Form3", [](const Form& f, std::vector<Finding>& out) { ... }},
// Reach controls with f.control("Text2"); include nothing from the window's folder.
std::span<const WindowCheck> windowChecks() { return {}; }

}  // namespace lh::monkey
