// Every warning Qt or the program prints while a desktop check runs is a failed check, shown with
// its category and text: a warning tells of something that went otherwise than Qt or the program
// meant (a window shown while Qt held it mapped, a request the X server refused), which the
// screen alone may not show. Every message also goes on to where it went before. Shared by the
// desktop checks; each installs it once, at the start of main().
#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstring>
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
    const char* category = context.category != nullptr && std::strcmp(context.category, "default") != 0
                               ? context.category
                               : "the program";
    check(false, std::string("no Qt warning: ") + category + ": " + text.toStdString());
  }
  if (previousHandler != nullptr) previousHandler(type, context, text);
}

}  // namespace detail

inline void failOnQtWarnings() { detail::previousHandler = qInstallMessageHandler(detail::countWarnings); }

}  // namespace lh::tools
