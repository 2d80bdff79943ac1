#include "charts/openers.h"

#include "shell/feature_windows.h"

namespace lh::charts {

// The charts window has no set-up of its own: it keeps the chart it showed last.
void openWindow(Program& program, Opener opener) { openFeatureWindow(program, opener); }

}  // namespace lh::charts
