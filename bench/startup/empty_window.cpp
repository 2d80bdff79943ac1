// An empty Qt Widgets window of the main window's size: the yardstick for start-up time.
#include <QApplication>
#include <QWidget>

#include "startup/shown_probe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(468, 511);
  lh::bench::reportWhenShown(&window);
  window.show();
  return QApplication::exec();
}
