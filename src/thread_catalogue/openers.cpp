#include "thread_catalogue/openers.h"

#include "shell/feature_windows.h"

namespace lh::thread_catalogue {

// No set-up of its own yet: placed, shown, the other feature windows hidden.
void openWindow(Program& program, Opener opener) { openFeatureWindow(program, opener); }

}  // namespace lh::thread_catalogue
