// The notes box of the cone window: the grade notes of each state, the list of Morse tapers,
// and the button that switches between the notes and the Morse list.
#pragma once

#include <string>
#include <string_view>

namespace lh::cones {

// The toggle button's two captions; each names what the next press shows.
inline constexpr std::string_view kShowMorseCaption = "查看莫氏锥度说明";
inline constexpr std::string_view kShowNotesCaption = "查看锥度公差说明";

// The seven Morse tapers, three lines each (number, taper, cone angle), separated by a line of
// twelve hyphens; 27 lines joined by CR LF.
std::string morseTaperList();

// One press of the toggle, given its current caption: the caption "查看莫氏锥度说明" shows the
// Morse list; any other shows the fitted-cone notes, whichever state the window is in.
struct NotesPress {
  std::string notes;
  std::string_view caption;  // the caption after the press
};
NotesPress pressNotesToggle(std::string_view caption);

}  // namespace lh::cones
