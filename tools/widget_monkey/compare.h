// What the widgets show against what the model holds: every property the user can see, for
// every control of every window whose widgets are made, and each window's caption, showing and
// place.
#pragma once

#include <string>
#include <vector>

#include "forms/program.h"
#include "qtview/view.h"

namespace lh::widget_monkey {

struct Difference {
  std::string key;      // "Form5.Combo2沉孔 listindex": one fault, without the values
  std::string message;  // the same with what the widget shows and what the model holds
  // Where a window stands on the screen, or whether it is shown while the view waits for the
  // window manager: what the window manager may still be changing.
  bool windowPlace = false;
};

std::vector<Difference> differences(const view::View& view, const Program& program);

}  // namespace lh::widget_monkey
