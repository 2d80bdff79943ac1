// How a desktop check writes what it saw: a note between its verdicts, a pixel, and a window's
// place in the model. Shared by the desktop checks.
#pragma once

#include <QPoint>

#include <cstdio>
#include <string>

#include "forms/form.h"

namespace lh::tools {

inline void note(const std::string& text) {
  std::printf("      %s\n", text.c_str());
  std::fflush(stdout);
}

inline std::string text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }
inline std::string twipsText(const lh::Form& form) {
  return std::to_string(form.left()) + "," + std::to_string(form.top());
}

}  // namespace lh::tools
