#include "cones/cone_notes.h"

#include <vector>

#include "common/text.h"
#include "cones/cone_data.h"

namespace lh::cones {

std::string morseTaperList() {
  std::vector<std::string_view> lines;
  for (const auto& taper : kMorseTapers) {
    if (!lines.empty()) lines.push_back("------------");
    lines.push_back(taper.number);
    lines.push_back(taper.taper);
    lines.push_back(taper.angle);
  }
  return joinLines(lines);
}

NotesPress pressNotesToggle(std::string_view caption) {
  if (caption == kShowMorseCaption) return {morseTaperList(), kShowNotesCaption};
  return {std::string(kFittedConeNotes), kShowMorseCaption};
}

}  // namespace lh::cones
