// What every chart of the charts window shares: its colours, the title across the top and the
// heading bands. Every chart keeps the strip below kChartFreeHeight empty: the window's lower
// button row covers it.
#pragma once

#include <string_view>

#include "forms/drawing.h"

namespace lh::charts {

inline constexpr Colour kInk = Colour::fromRgb(25, 25, 25);
inline constexpr Colour kTitleInk = Colour::fromRgb(0, 0, 150);
inline constexpr Colour kSymbolInk = Colour::fromRgb(60, 60, 60);
inline constexpr Colour kNoteInk = Colour::fromRgb(90, 40, 0);
inline constexpr Colour kHeadingFill = Colour::fromRgb(210, 224, 246);
inline constexpr Colour kStripe = Colour::fromRgb(243, 247, 253);
inline constexpr Colour kRuleColour = Colour::fromRgb(150, 165, 195);
inline constexpr Stroke kRule{kRuleColour, 1};

inline constexpr double kMargin = 6;

// A text in a box, drawn at `pixels` or smaller until it fits.
inline TextStyle textStyle(double pixels, Colour colour = kInk, HAlign h = HAlign::Left, bool bold = false) {
  return {.pixels = pixels, .bold = bold, .colour = colour, .h = h, .v = VAlign::Middle};
}

// A blank chart with its title across the top, the note on the right of it (may be empty) and a
// rule under both; returns the first free y.
double chartTitle(Drawing& d, std::string_view title, std::string_view note);

// A band across a column, with its heading.
void headingBand(Drawing& d, const Box& band, std::string_view text);

}  // namespace lh::charts
