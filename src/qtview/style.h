// The view's style: the platform's, with the few changes the windows' layouts need.
#pragma once

#include <QStyle>

namespace lh::view {

// A new style object, for QApplication::setStyle (which takes it over).
QStyle* makeStyle();

}  // namespace lh::view
