// Whether the model still has a timer armed: a window's continuation (the main window fills its
// tables in steps after it first appears) is done once none is. Shared by the desktop checks,
// which wait for that rather than for a time.
#pragma once

#include "forms/control.h"
#include "forms/form.h"
#include "forms/program.h"

namespace lh::tools {

// A timer is armed while it is enabled with an interval, as the program arms it.
inline bool anyTimerArmed(const Program& program) {
  for (const Form* form : program.windows()) {
    for (const Control* c : form->controls()) {
      if (c->kind() == Kind::Timer && c->enabled() && c->interval() > 0) return true;
    }
  }
  return false;
}

}  // namespace lh::tools
