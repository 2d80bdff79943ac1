// The keys drawing of the keys window: keyway sections of hub and shaft, the flat, guide and
// taper keys, the key forms, the permissible stresses, and the table of symbols whose value
// cells lie under the window's ten value labels.
#pragma once

#include "forms/drawing.h"

namespace lh::keys {

inline constexpr int kKeyDrawingWidth = 636;
inline constexpr int kKeyDrawingHeight = 460;

Drawing keyDrawing();

}  // namespace lh::keys
