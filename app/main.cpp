// lingheng: the desktop program. Starts the main window centred on the screen.
#include <QApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/setup.h"
#include "qtview/platform.h"

#ifdef LH_STARTUP_PROBE
#include "startup/shown_probe.h"
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Buffers of 128 KiB and more are mapped apart and go back to the system when freed. Left to
  // itself, glibc raises that bound to the largest such buffer freed, and later ones of that size
  // stay in the heap for the program's life (the font engines read tables into 512 KiB buffers).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
