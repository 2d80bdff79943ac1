#include "metric_threads/openers.h"

#include "shell/feature_windows.h"

namespace lh::metric_threads {

// No set-up of its own yet: placed, shown, the other feature windows hidden.
void openWindow(Program& program, Opener opener) { openFeatureWindow(program, opener); }

}  // namespace lh::metric_threads
