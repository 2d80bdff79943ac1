// The edit menu that text boxes and the text of drop-down lists offer (right button, Menu key):
// Qt's own, in Chinese.
#pragma once

namespace lh::view {

// Loads Qt's own Chinese strings (the edit menus' entries), once; called as the first edit menu
// opens, so that start-up does not read them.
void useQtTranslations();

}  // namespace lh::view
