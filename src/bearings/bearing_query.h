// The computations of the bearings window's bearing mode: the tolerance query of the panel, the
// notes of a precision class, and the texts the type buttons and the note button write.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bearings/bearing_data.h"

namespace lh::bearings {

// What the tolerance query writes: the upper and lower deviation boxes and the message line.
// A result comes with an empty message; a message comes with both boxes empty.
struct ToleranceAnswer {
  std::string upper;
  std::string lower;
  std::string message;
  bool operator==(const ToleranceAnswer&) const = default;
};

// The query for the typed size text, the surface and the class text. The checks run in this
// order and a later failure replaces an earlier answer: no row for the class ("等级有误!"),
// an empty class ("未选择精度等级!"), a size outside 3 to 500 mm, one too large to read
// included ("尺寸超出范围!"), an empty or all-blank size ("未填轴承尺寸!").
ToleranceAnswer queryTolerance(std::string_view sizeText, Surface surface, std::string_view classText);

// The notes of the class whose key equals the text exactly, lines joined by CR LF; none for
// any other text.
std::optional<std::string> classNotesText(std::string_view classText);

// A type's description as its click (or double click) writes it: the title, then the lines,
// joined by CR LF.
std::string typeDescription(const BearingType& type, bool doubleClick);

// The tolerance-standard note and the code explanation, lines joined by CR LF.
std::string standardNoteText();
std::string codeExplanationText();

}  // namespace lh::bearings
