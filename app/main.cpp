// lingheng: the desktop program. Starts the main window centred on the screen.
#include <QApplication>
#include <QFont>
#include <QScreen>

#include "pictures/paint.h"
#include "qtview/platform.h"
#include "qtview/view.h"
#include "windows.h"

#ifdef LH_STARTUP_PROBE
#include "startup/shown_probe.h"
#endif

int main(int argc, char** argv) {
  lh::view::choosePlatformPlugin();
  QApplication app(argc, argv);
  QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(10.5);
  QApplication::setFont(font);
  lh::pictures::registerAll();

  lh::view::QtScheduler scheduler;
  lh::Program program(scheduler);
  scheduler.attach(program);
  lh::registerWindows(program);
  lh::view::View view(program);

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  lh::Form& main = lh::startMainWindow(program, area.width() * 15, area.height() * 15);
  view.centreOnScreen(main);
#ifdef LH_STARTUP_PROBE
  lh::bench::reportWhenShown(view.window(main));
#endif
  return QApplication::exec();
}
