// The program's windows, registered by name so that the first reference creates each.
#pragma once

#include "forms/program.h"

namespace lh {

void registerWindows(Program& program);

// Outer frame of a window around its client area, in twips, for placing it before the
// platform reports its real frame (borders, caption and, for the main window, the menu bar).
inline constexpr int kFrameExtraWidth = 120;
inline constexpr int kFrameExtraHeight = 705;

// The screen the headless runner pretends to have: 1280 x 1024 pixels.
inline constexpr int kHeadlessScreenWidth = 1280 * 15;
inline constexpr int kHeadlessScreenHeight = 1024 * 15;

// Program start: creates the main window (its load handler runs), centres it on a screen of
// the given size in twips, shows it and puts the focus into the size box.
Form& startMainWindow(Program& program, int screenWidth, int screenHeight);

}  // namespace lh
