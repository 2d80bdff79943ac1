#include "qtview/platform.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <QtGlobal>

namespace lh::view {
namespace {

// Whether an X11 platform plugin lies in one of the folders Qt searches for plugins.
bool xcbPluginAvailable() {
  QStringList roots;
  const QString fromEnvironment = qEnvironmentVariable("QT_PLUGIN_PATH");
  if (!fromEnvironment.isEmpty()) roots += fromEnvironment.split(QDir::listSeparator(), Qt::SkipEmptyParts);
  roots += QLibraryInfo::path(QLibraryInfo::PluginsPath);
  for (const QString& root : roots) {
    const QDir platforms(root + QStringLiteral("/platforms"));
    if (!platforms.entryList({QStringLiteral("*qxcb*")}, QDir::Files).isEmpty()) return true;
  }
  return false;
}

}  // namespace

void choosePlatformPlugin() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (!wayland || qEnvironmentVariableIsEmpty("DISPLAY")) return;
  if (!xcbPluginAvailable()) return;
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
}

}  // namespace lh::view
