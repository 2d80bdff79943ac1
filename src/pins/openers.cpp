#include "pins/openers.h"

#include "shell/feature_windows.h"

namespace lh::pins {

// The pins window has no mode to prepare. The menu entry "销公差" places and shows it and hides
// the other feature windows; the keys window's "转到 销类查询" places and shows it, hides
// nothing, and then closes the keys window itself. A window that existed keeps its state.
void openWindow(Program& program, Opener opener) { openFeatureWindow(program, opener); }

}  // namespace lh::pins
