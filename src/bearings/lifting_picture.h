// The lifting drawing of the bearings window: eye bolt, eye nut and two wire-rope sections in
// the top row, cast and welded lifting lugs in the middle row, and along the bottom the table
// whose heading row is drawn and whose value row is the sixteen value labels.
#pragma once

#include "forms/drawing.h"

namespace lh::lifting {

inline constexpr int kPictureWidth = 636;
inline constexpr int kPictureHeight = 460;

Drawing liftingDrawing();

}  // namespace lh::lifting
