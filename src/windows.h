// The one list of the program's windows: their registration, the dispatch of every opener to
// its window's set-up, and the drawings each window shows. Used by the app, the scenario
// runner and the tests.
#pragma once

#include <span>
#include <string_view>

#include "forms/drawing.h"
#include "forms/program.h"
#include "shell/window_id.h"

namespace lh {

void registerWindows(Program& program);

// A picture drawn from data: its name as the model uses it, the window that shows it, its
// size in logical pixels and the function that builds its content.
struct DrawnPicture {
  std::string_view name;
  WindowId window;
  int width;
  int height;
  Drawing (*make)();
};
std::span<const DrawnPicture> drawnPictures();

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
