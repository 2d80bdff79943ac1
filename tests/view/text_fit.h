// A check of what a window shows: every label's text is whole on the screen.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace lh::view {

// The labels of a shown window (captions of labels, check boxes and option buttons) whose text
// is cut: part of it lies under another control (not another label), or the text is wider than
// its label and runs into the label's edge. Each finding names the label, what is wrong and the
// control over it.
std::vector<std::string> clippedTexts(QWidget* window);

}  // namespace lh::view
