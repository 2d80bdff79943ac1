// The two drawings of the centre-hole mode: the 60° centre holes (types A, B, C and R) and the
// 75° and 90° centre holes (forms A, B and D), each with the table along its bottom edge whose
// value cells lie under the window's 13 value labels. The left panel stays free for the type
// buttons and the size box.
#pragma once

#include "forms/drawing.h"

namespace lh::keys {

inline constexpr int kCentreHoleDrawingWidth = 636;
inline constexpr int kCentreHoleDrawingHeight = 460;

Drawing centreHoles60();
Drawing centreHoles7590();

}  // namespace lh::keys
