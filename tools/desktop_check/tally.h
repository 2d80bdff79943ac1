// The verdicts of a desktop check: a line for each, "ok  " or "FAIL" and what was checked, and
// a last line with the counts. Shared by the desktop checks.
#pragma once

#include <cstdio>
#include <string>

namespace lh::tools {

inline int failures = 0;
inline int passes = 0;

inline void check(bool ok, const std::string& what) {
  std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  ok ? ++passes : ++failures;
}

// The last line, and the exit status.
inline int summary() {
  std::printf("%d passed, %d failed\n", passes, failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace lh::tools
