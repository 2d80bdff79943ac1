// Running a check in a child process, so that a crash or a hang of the model is a finding
// instead of the end of the monkey; a run's share of episodes in worker processes; and the
// watch that turns the monkey's own death into a report: the episode's seed, the command that
// ran, and a search for the shortest scenario.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lh::monkey {

enum class Outcome { Held, NotHeld, Died, Hung };

// Runs `test` in a child process with its output silenced (unless `loud`), for at most
// `seconds`: Held when it returned true, NotHeld when false, Died on a signal or a sanitizer
// report, Hung when time ran out.
Outcome isolated(const std::function<bool()>& test, int seconds, bool loud = false);

// Runs work(k) for every k below `jobs`, each in a process of its own forked from this one
// (so before any thread starts): the texts they return, in order, and whether each ended well.
struct WorkerOutput {
  std::string text;
  bool exited = true;
};
std::vector<WorkerOutput> inWorkers(int jobs, const std::function<std::string(int)>& work);

namespace death {

// Signal handlers and the sanitizers' death callback.
void install(const char* self);
void uninstall();
// The episode running now; if the program dies, the monkey starts itself again as
// `self --died SEED --length N --kind crash|hang --out DIR` to find the shortest scenario.
void prepare(std::uint64_t seed, int length, const std::string& outDir);
// The command running now, with a time limit for it.
void running(const std::string& line, int seconds);
// In a child process: die quietly with an exit code that tells how.
void enterChild();

inline constexpr int kNotHeldExit = 97;
inline constexpr int kDiedExit = 99;
inline constexpr int kHungExit = 98;

}  // namespace death
}  // namespace lh::monkey
