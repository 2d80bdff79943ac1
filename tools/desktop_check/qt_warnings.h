// Every warning Qt or the program prints while a desktop check runs is a failed check, shown with
// its category, its text and the calls it came from: a warning tells of something that went
// otherwise than Qt or the program meant (a window shown while Qt held it mapped, a request the X
// server refused), which the screen alone may not show. Every message also goes on to where it
// went before. Shared by the desktop checks; each installs it once, at the start of main().
#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <string>

#include "desktop_check/tally.h"

namespace lh::tools {

namespace detail {

inline QtMessageHandler previousHandler = nullptr;

inline void countWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
    // (Qt may print from a thread of its own.)
    static std::mutex one;
    const std::lock_guard<std::mutex> lock(one);
    check(false, "no Qt warning: " + qFormatLogMessage(type, context, text).toStdString());
  }
  if (previousHandler != nullptr) previousHandler(type, context, text);
}

}  // namespace detail

inline void failOnQtWarnings() {
  // A warning names the calls it came from (Qt's own by name), so that one seen once can be
  // followed; QT_MESSAGE_PATTERN, where set, has the last word.
  qSetMessagePattern(QStringLiteral(
      "%{if-category}%{category}: %{endif}%{message}"
      "%{if-warning} (from %{backtrace depth=20 separator=\" < \"})%{endif}"
      "%{if-critical} (from %{backtrace depth=20 separator=\" < \"})%{endif}"));
  detail::previousHandler = qInstallMessageHandler(detail::countWarnings);
}

}  // namespace lh::tools
