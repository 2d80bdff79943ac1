// The bearing drawing of the bearings window: nine rows of bearing sections under the brackets
// 向心轴承 and 推力轴承, each row with its type button on its left part and its row mark
// (单列, 双列, 单向) on its right; at the top right the headings of the size list. The right
// half stays blank for the description box and the tolerance panel.
#pragma once

#include "forms/drawing.h"

namespace lh::bearings {

inline constexpr int kPictureWidth = 636;
inline constexpr int kPictureHeight = 460;

Drawing bearingDrawing();

}  // namespace lh::bearings
