// The counterbore mode's drawing: five ways of seating a bolt, screw or nut in a spot face,
// counterbore or countersink, each in section with its dimension symbols, and the symbol
// table whose size cells lie under the mode's twelve value labels.
#pragma once

#include "forms/drawing.h"

namespace lh::thread_catalogue {

Drawing counterboreDrawing();

}  // namespace lh::thread_catalogue
