#include "qtview/desktop.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QScreen>
#include <map>
#include <string>

#include "pictures/paint.h"
#include "windows.h"

namespace lh::view {

QString fontFamily(std::string_view family) {
  static std::map<std::string, QString, std::less<>> resolved;
  if (const auto it = resolved.find(family); it != resolved.end()) return it->second;
  QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
  if (!QFontDatabase::hasFamily(name) && !QFont::substitute(name).isEmpty()) name = QFont::substitute(name);
  return resolved.emplace(std::string(family), name).first->second;
}

void setUpApplication() {
  // The layouts' font is 宋体; the CJK serif face installed with the program stands in for it.
  QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
  QFont font(fontFamily("宋体"));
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
