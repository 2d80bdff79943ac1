// lingheng: the desktop program. Starts the main window centred on the screen.
#include <QApplication>

#include "app/setup.h"
#include "qtview/platform.h"

#ifdef LH_STARTUP_PROBE
#include "startup/shown_probe.h"
#endif

int main(int argc, char** argv) {
  // The windowing platform, the application, then the program's own settings: the face that
  // stands in for 宋体, the style and the pictures.
  lh::view::choosePlatformPlugin();
  QApplication app(argc, argv);
  lh::app::setUpApplication();
  // The windows and their view; the main window loads and appears centred on the screen.
  lh::app::Desktop desktop;
#ifdef LH_STARTUP_PROBE
  lh::bench::reportWhenShown(desktop.view().window(desktop.main()));
#endif
  return QApplication::exec();
}
