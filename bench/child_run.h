// What the benchmarks that time fresh processes share: a monotonic clock, the median of a
// series, and running a child process that reports on its standard output.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace lh::bench {

inline long long nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The platform the measured programs run on: offscreen, or the one LH_BENCH_PLATFORM names (xcb
// on a desktop: tools/check-desktop.sh --run starts one).
inline std::string platform() {
  const char* named = std::getenv("LH_BENCH_PLATFORM");
  return named != nullptr && *named != '\0' ? named : "offscreen";
}

// Runs `command` with one more environment variable, its standard error discarded; `out` gets
// what it printed and `usage` its resource use. False unless it ran and exited with 0.
inline bool runChild(const std::vector<std::string>& command, const char* envName, const std::string& envValue,
                     std::string& out, rusage& usage) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    setenv(envName, envValue.c_str(), 1);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  out.clear();
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  return wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace lh::bench
