// A check of what a window shows: every text whole and in its place.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace lh::view {

// What is wrong with the texts of a shown window, one finding a line, each naming the control:
// - a caption (of a label, check box or option button) broken into more lines than its label
//   shows, or a line of it cut by the label's bottom edge;
// - a character of a caption cut at the label's edge or at a control laid over it, or hidden
//   under such a control (a label that a control covers whole is hidden, not cut);
// - a drop-down entry that its list is too narrow for (elided or cut);
// - a list whose entries are padded with blanks into columns that do not line up (a character
//   is half an em wide, a wide one a whole em, as in the font the layouts were drawn for).
std::vector<std::string> textFaults(QWidget* window);

}  // namespace lh::view
