// The rows of the two continuation ticks of the diameter choice: the first serves spring pins
// (with their wall thickness), clevis pins (with their split-pin hole) and split taper pins;
// the second serves taper pins, internal-thread taper pins and threaded-end taper pins.
#pragma once

#include <span>

#include "pins/pin_rows.h"

namespace lh::pins {

std::span<const PinLengthRow> firstTickRows();   // 54 rows
std::span<const PinLengthRow> secondTickRows();  // 34 rows

}  // namespace lh::pins
