// For the start-up benchmark: prints the monotonic time at which a window is first painted,
// then ends the program.
#pragma once

#include <QWidget>

namespace lh::bench {

void reportWhenShown(QWidget* window);

}  // namespace lh::bench
