// Whether a process is stopped (SIGSTOP), as the kernel has it: a desktop check that stops a
// window manager waits for that state. Shared by the desktop checks.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/types.h>

namespace lh::tools {

inline bool processStopped(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  // (The state follows the command's name, which may hold blanks, in parentheses.)
  const qsizetype after = line.lastIndexOf(')');
  return after >= 0 && line.size() > after + 2 && line[after + 2] == 'T';
}

}  // namespace lh::tools
