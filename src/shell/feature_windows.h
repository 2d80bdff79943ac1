// The mechanism every secondary window shares: placing it beside the main window, hiding the
// other feature windows when one opens, and showing a stored picture in a picture box.
#pragma once

#include <span>

#include "forms/program.h"
#include "shell/openers.h"
#include "shell/window_id.h"

namespace lh {

// Where a secondary window stands relative to the main window's outer position, in twips.
enum class Placement {
  Beside,     // main Left - 1400, main Top
  FitsChart,  // main Left - 2000, main Top
  About,      // main Left + 1500, main Top + 2000
};

// How far a placement stands from the main window's outer position, in twips.
struct PlacementOffset {
  int left;
  int top;
};
constexpr PlacementOffset placementOffset(Placement placement) {
  switch (placement) {
    case Placement::FitsChart:
      return {-2000, 0};
    case Placement::About:
      return {1500, 2000};
    case Placement::Beside:
      break;
  }
  return {-1400, 0};
}

// What an opener opens and which feature windows it hides, in its own order.
struct OpenerRow {
  Opener opener;
  WindowId target;
  Placement placement;
  std::array<WindowId, 7> hides;
  std::size_t hideCount;

  std::span<const WindowId> hidden() const { return {hides.data(), hideCount}; }
};

const OpenerRow& openerRow(Opener opener);

// Sets the target's Left, then its Top, from the main window's current position. Nothing is
// clamped to the screen: a window may stand partly off it.
void placeBesideMain(Form& target, Placement placement);

// Hides the feature windows that the opener hides, in that opener's order. Hiding a window
// that does not exist creates it first (its load handler runs) and leaves it hidden.
void hideFeatureWindows(Program& program, Opener opener);

// The plain opening of a feature window: place it, show it, hide the others in the opener's
// order. Returns the target.
Form& openFeatureWindow(Program& program, Opener opener);

// Shows the picture of a picture store in a picture box of the same window.
void copyPicture(Control& pictureBox, const Control& store);

}  // namespace lh
