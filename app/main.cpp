// lingheng: the desktop program. Starts the main window centred on the screen.
#include <QApplication>

#include "qtview/desktop.h"
#include "qtview/platform.h"

#ifdef LH_STARTUP_PROBE
#include "startup/shown_probe.h"
#endif

int main(int argc, char** argv) {
  lh::view::choosePlatformPlugin();
  QApplication app(argc, argv);
  lh::view::setUpApplication();
  lh::view::Desktop desktop;
#ifdef LH_STARTUP_PROBE
  lh::bench::reportWhenShown(desktop.view().window(desktop.main()));
#endif
  return QApplication::exec();
}
