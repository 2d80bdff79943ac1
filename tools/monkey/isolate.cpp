#include "monkey/isolate.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace lh::monkey {

std::vector<WorkerOutput> inWorkers(int jobs, const std::function<std::string(int)>& work) {
  std::vector<std::pair<pid_t, int>> workers;
  std::vector<WorkerOutput> outputs(static_cast<std::size_t>(std::max(jobs, 0)));
  for (int k = 0; k < jobs; ++k) {
    int fds[2];
    if (::pipe(fds) != 0) {
      outputs[static_cast<std::size_t>(k)].exited = false;
      workers.emplace_back(-1, -1);
      continue;
    }
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      const std::string s = work(k);
      std::size_t done = 0;
      while (done < s.size()) {
        const ssize_t w = ::write(fds[1], s.data() + done, s.size() - done);
        if (w <= 0) break;
        done += static_cast<std::size_t>(w);
      }
      std::cout.flush();
      _exit(0);
    }
    ::close(fds[1]);
    workers.emplace_back(pid, fds[0]);
  }
  for (std::size_t k = 0; k < workers.size(); ++k) {
    const auto [pid, fd] = workers[k];
    if (pid < 0) continue;
    std::string& data = outputs[k].text;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) data.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) outputs[k].exited = false;
  }
  return outputs;
}

namespace death {
namespace {

volatile sig_atomic_t inChild = 0;
volatile sig_atomic_t dying = 0;
char selfPath[4096] = "/proc/self/exe";
char seedText[32] = "0";
char lengthText[32] = "200";
char outText[1024] = ".";
char lineText[512] = "";
char hang[] = "hang";
char crash[] = "crash";

void say(const char* s) {
  const std::size_t n = std::strlen(s);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = ::write(2, s + done, n - done);
    if (w <= 0) return;
    done += static_cast<std::size_t>(w);
  }
}

void onDeath(bool hung) {
  if (inChild) _exit(hung ? kHungExit : kDiedExit);
  if (dying) _exit(kDiedExit);
  dying = 1;
  say(hung ? "\nmonkey: FINDING the program hung" : "\nmonkey: FINDING the program died");
  say(" in the episode of seed ");
  say(seedText);
  say(", running: ");
  say(lineText);
  say("\nmonkey: looking for the shortest scenario that does it again...\n");
  char dashDied[] = "--died";
  char dashLength[] = "--length";
  char dashKind[] = "--kind";
  char dashOut[] = "--out";
  char* argv[] = {selfPath, dashDied, seedText, dashLength, lengthText, dashKind, hung ? hang : crash,
                  dashOut, outText, nullptr};
  ::execv(selfPath, argv);
  say("monkey: could not start the search\n");
  _exit(kDiedExit);
}

void onSignal(int signal) { onDeath(signal == SIGALRM); }
void onSanitizerDeath() { onDeath(false); }

void copy(char* to, std::size_t size, const std::string& from) {
  const std::size_t n = std::min(size - 1, from.size());
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

}  // namespace

void install(const char* self) {
  copy(selfPath, sizeof selfPath, self);
  // Stack overflows need a stack of their own to be reported.
  static char altStack[1 << 16];
  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  ::sigaltstack(&ss, nullptr);
  struct sigaction sa{};
  sa.sa_handler = onSignal;
  sa.sa_flags = SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGABRT, &sa, nullptr);
  ::sigaction(SIGALRM, &sa, nullptr);
  if (__sanitizer_set_death_callback != nullptr) {
    // The sanitizers report memory faults themselves, then die through the callback.
    __sanitizer_set_death_callback(onSanitizerDeath);
  } else {
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::sigaction(s, &sa, nullptr);
  }
}

void uninstall() {
  ::alarm(0);
  struct sigaction sa{};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int s : {SIGABRT, SIGALRM, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::sigaction(s, &sa, nullptr);
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(nullptr);
}

void prepare(std::uint64_t seed, int length, const std::string& outDir) {
  copy(seedText, sizeof seedText, std::to_string(seed));
  copy(lengthText, sizeof lengthText, std::to_string(length));
  copy(outText, sizeof outText, outDir);
  lineText[0] = '\0';
}

void running(const std::string& line, int seconds) {
  copy(lineText, sizeof lineText, line.size() > 200 ? line.substr(0, 200) + "..." : line);
  ::alarm(static_cast<unsigned>(seconds));
}

void enterChild() { inChild = 1; }

}  // namespace death

Outcome isolated(const std::function<bool()>& test, int seconds, bool loud) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    death::enterChild();
    if (!loud) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::alarm(static_cast<unsigned>(seconds));
    const bool held = test();
    std::fflush(nullptr);
    _exit(held ? 0 : death::kNotHeldExit);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case 0:
        return Outcome::Held;
      case death::kNotHeldExit:
        return Outcome::NotHeld;
      case death::kHungExit:
        return Outcome::Hung;
      default:
        return Outcome::Died;
    }
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? Outcome::Hung : Outcome::Died;
}

}  // namespace lh::monkey
