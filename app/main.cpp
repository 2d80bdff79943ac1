// lingheng: the desktop program. Starts the main window centred on the screen.
#include <QApplication>
#include <QFont>
#include <QScreen>

#include "main_window/windows.h"
#include "qtview/view.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));

  lh::view::QtScheduler scheduler;
  lh::Program program(scheduler);
  scheduler.attach(program);
  lh::registerWindows(program);
  lh::view::View view(program);

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  lh::Form& main = lh::startMainWindow(program, area.width() * 15, area.height() * 15);
  view.centreOnScreen(main);
  return QApplication::exec();
}
