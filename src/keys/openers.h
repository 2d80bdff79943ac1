// How the window of this folder is opened: its set-up for each opener that targets it.
#pragma once

#include "forms/program.h"
#include "shell/openers.h"

namespace lh::keys {

void openWindow(Program& program, Opener opener);

}  // namespace lh::keys
