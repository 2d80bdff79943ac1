// The drawing of the pins window: twelve pin types in two columns of six rows, each with its
// printed name and standards and a dimensioned sketch, and the note on the shear stress. The
// hotspots of the window lie over the printed names; the right part stays blank for the lists
// and result boxes.
#pragma once

#include <array>
#include <string_view>

#include "forms/drawing.h"
#include "pins/pin_choice_data.h"

namespace lh::pins {

inline constexpr std::string_view kPinsDrawing = "pins";
inline constexpr int kPinsDrawingWidth = 636;
inline constexpr int kPinsDrawingHeight = 460;

struct TwipsBox {
  int left;
  int top;
  int width;
  int height;
};

// A hotspot: its control, its rectangle in the picture box (twips) and the type it chooses.
struct PinHotspot {
  std::string_view control;
  TwipsBox box;
  std::string_view type;
};

inline constexpr std::array<PinHotspot, 10> kHotspots = {{
    {"Label5", {240, 480, 1020, 735}, kCylindricalPin},
    {"Label6", {240, 1440, 1335, 735}, kInternalThreadCylindricalPin},
    {"Label7", {240, 2520, 1215, 495}, kThreadedCylindricalPin},
    {"Label8", {240, 3360, 1215, 735}, kSpringPin},
    {"Label10", {240, 5415, 1275, 630}, kClevisPin},
    {"Label11", {3885, 520, 900, 615}, kTaperPin},
    {"Label12", {3885, 1440, 975, 735}, kInternalThreadTaperPin},
    {"Label13", {3885, 2400, 1020, 675}, kThreadedEndTaperPin},
    {"Label14", {3885, 3420, 975, 615}, kSplitTaperPin},
    {"Label16", {4005, 5400, 780, 615}, kSplitPin},
}};

Drawing pinsDrawing();

}  // namespace lh::pins
