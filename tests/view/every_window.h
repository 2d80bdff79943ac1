// Every window of the program as the view shows it: the main window in each of its modes, then
// the window of each opener of the shell, each in a session of its own.
#pragma once

#include <functional>

#include "forms/program.h"
#include "qtview/view.h"

namespace lh::tests {

// Calls `visit` for every control of every shown window, in each of those sessions.
void forEachShownControl(const std::function<void(view::View&, Form&, Control&)>& visit);

}  // namespace lh::tests
