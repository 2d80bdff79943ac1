// Times process start to first paint of the main window for lingheng and for an empty Qt
// window, on the offscreen platform, and reports the medians, their ratio and peak memory.
// Usage: lingheng-startup-bench PROGRAM_PROBE EMPTY_PROBE [RUNS]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

long long nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Run {
  double ms;
  long peakKb;
};

bool runOnce(const char* program, Run& run) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const long long start = nowNs();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  const long long shown = std::atoll(out.c_str());
  if (shown <= start) return false;
  run.ms = static_cast<double>(shown - start) / 1e6;
  run.peakKb = usage.ru_maxrss;
  return true;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM_PROBE EMPTY_PROBE [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
  std::vector<double> program, empty;
  long programPeak = 0, emptyPeak = 0;
  // Warm the caches once, then alternate so both see the same machine state.
  Run r{};
  runOnce(argv[1], r);
  runOnce(argv[2], r);
  for (int i = 0; i < runs; ++i) {
    if (!runOnce(argv[1], r)) {
      std::fprintf(stderr, "%s failed\n", argv[1]);
      return 1;
    }
    program.push_back(r.ms);
    programPeak = std::max(programPeak, r.peakKb);
    if (!runOnce(argv[2], r)) {
      std::fprintf(stderr, "%s failed\n", argv[2]);
      return 1;
    }
    empty.push_back(r.ms);
    emptyPeak = std::max(emptyPeak, r.peakKb);
  }
  const double p = median(program);
  const double e = median(empty);
  std::printf("start to main window shown, median of %d runs (offscreen platform)\n", runs);
  std::printf("  lingheng:         %8.1f ms   peak memory %6ld KiB\n", p, programPeak);
  std::printf("  empty Qt window:  %8.1f ms   peak memory %6ld KiB\n", e, emptyPeak);
  std::printf("  ratio:            %8.2f\n", p / e);
  return 0;
}
