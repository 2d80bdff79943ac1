// The lookups of the pins window: the set-up of a type text, the shear load of one pin, the
// length row of a type and diameter, and the large-end diameter of taper pins. Texts in, texts
// out; the window's handlers read their controls, call these and write the results.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pins/pin_choice_data.h"
#include "pins/pin_rows.h"

namespace lh::pins {

// The set-up of the first type whose text equals the given text whole (blanks included), or
// nullptr.
const PinTypeSetup* findPinType(std::string_view typeText);

// The shear load of one pin of diameter d mm, d² × 246.46799256632 / 4 N, as its number text
// cut after the second decimal (not rounded) and followed by " N". Empty for a load that is
// not finite.
std::string computedShearLoad(double d);

// What the shear-load box shows after a diameter choice. nullopt: the box keeps its text (a
// spring-pin diameter without a row). Spring pins take their load from their table, split pins
// show none; every other type takes the formula, with the diameter text read whole as a number.
// A diameter text that is not a number as a whole empties the box.
std::optional<std::string> shearLoadText(std::string_view typeText, std::string_view diameterText);

// The first row of the chain whose type and diameter texts both equal the given texts whole,
// or nullptr.
const PinLengthRow* findLengthRow(std::span<const PinLengthRow> rows, std::string_view typeText,
                                  std::string_view diameterText);

// The large-end diameter of a taper pin after a length choice: d + L/50, for threaded-end taper
// pins d + (L - x)/50 with x from the deduction table (0 for a diameter without a row); d and L
// are the numbers the diameter and length texts begin with. nullopt when the type is no taper
// type (the box keeps its text); the empty text when either text begins with no number.
std::optional<std::string> largeEndDiameter(std::string_view typeText, std::string_view diameterText,
                                            std::string_view lengthText);

// The number a whole text is, in plain decimal form (optional sign, digits with at most one
// point, optional exponent), or nullopt: blanks, other characters or a value beyond the double
// range make it no number.
std::optional<double> wholeNumber(std::string_view text);

// The number a text begins with, read leniently (blanks ignored, as a typed number is read),
// or nullopt when it begins with no number or the number is beyond range.
std::optional<double> startingNumber(std::string_view text);

}  // namespace lh::pins
