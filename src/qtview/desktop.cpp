#include "qtview/desktop.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

#include "pictures/paint.h"
#include "windows.h"

namespace lh::view {

void setUpApplication() {
  QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(10.5);
  QApplication::setFont(font);
  pictures::registerAll();
}

Desktop::Desktop() : program_(scheduler_), view_(program_) {
  scheduler_.attach(program_);
  registerWindows(program_);
  view_.centreOnScreen("Form1");
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  main_ = &startMainWindow(program_, area.width() * 15, area.height() * 15);
}

Desktop::~Desktop() = default;

}  // namespace lh::view
