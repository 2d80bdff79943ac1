// For the start-up benchmark: prints the monotonic time at which a window has been painted for
// the first time (it and every control in it), then ends the program.
#pragma once

#include <QWidget>

namespace lh::bench {

void reportWhenShown(QWidget* window);

}  // namespace lh::bench
