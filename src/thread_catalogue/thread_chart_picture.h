// The chart of thread types that the catalogue mode shows: a tree from 螺纹 over its groups to
// nineteen thread types with their designations, the types the window answers framed (red
// with size data, magenta without), each frame under its hotspot.
#pragma once

#include "forms/drawing.h"

namespace lh::thread_catalogue {

inline constexpr int kPictureWidth = 636;
inline constexpr int kPictureHeight = 460;

Drawing threadChart();

}  // namespace lh::thread_catalogue
