// Reading typed numbers and writing numbers as text, independent of the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lh {

// The lenient reading of a typed number (blanks ignored, optional sign, digits with one
// decimal point, an E or D exponent, or "&H" / "&O" integers). A text that does not begin
// with a number reads as 0.
//
// A number that cannot be held at all is reported as std::nullopt ("out of range") instead of
// ending the program or yielding infinity: a decimal beyond the double range ('1E309') and a
// hexadecimal or octal integer above 32 bits. Every lookup treats nullopt as out of range,
// open-ended last ranges included. A decimal too small for a double reads as 0.
std::optional<double> leadingNumber(std::string_view text);

// Rounds a read value to single precision for callers that keep single precision; a value
// beyond the single range is out of range (nullopt) as well.
std::optional<float> toSingle(std::optional<double> value);

// The default number-to-text conversion: at most 7 significant digits for single precision,
// 15 for double, plain decimal notation ("0.5", "-5.65", "270"), never an exponent. A
// magnitude that would need an exponent is written out in full ("100000000000000000000",
// "0.00001"), which is exact to the rounded digits. Non-finite values give the empty text.
std::string numberText(float value);
std::string numberText(double value);

// A limit deviation in millimetres as a signed text with a zero before the point
// ("+0.025", "-0.2708", "0", "+1.25", "-19"). The value is first taken as its
// single-precision text reads back, so no binary noise decides its form. A non-finite value
// gives the empty text, like numberText.
std::string formatSignedMm(float value);

// Reads back a text that numberText produced (plain decimal: a minus sign, digits, one
// point); nullopt when it is not one ("inf", "nan", an exponent, blanks, a plus sign).
std::optional<double> parsePlainDecimal(std::string_view text);

}  // namespace lh
