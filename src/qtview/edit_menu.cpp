#include "qtview/edit_menu.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <utility>

namespace lh::view {

void useQtTranslations() {
  static bool loaded = false;
  if (std::exchange(loaded, true)) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  // The program speaks Chinese whatever the desktop's language.
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace lh::view
