// The monkey: a seeded random user of the headless model. It finds the windows, controls,
// list entries, hotspots and openers in the model itself, acts through the scenario runner's
// commands (so every run is a scenario file), and checks the invariants after each step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "monkey/invariants.h"
#include "monkey/random.h"
#include "scenario/scenario.h"

namespace lh::monkey {

// A fresh program driven by runner commands, checked after every step.
class Run {
 public:
  explicit Run(bool recordHashes = false);
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Runs one command and checks the invariants; the first finding of this step, if any.
  std::optional<Finding> step(const std::string& line);

  Program& program() { return session_.program(); }
  scenario::Session& session() { return session_; }
  // The visible state's hash after each step, and whether a timer was pending, when recording.
  const std::vector<std::uint64_t>& hashes() const { return hashes_; }
  const std::vector<bool>& quiet() const { return quiet_; }
  // The last step's finding was the runner's error.
  bool runnerError() const { return runnerError_; }

 private:
  scenario::Session session_;
  Checker checker_;
  std::vector<std::string> typed_;
  std::vector<std::uint64_t> hashes_;
  std::vector<bool> quiet_;
  bool recordHashes_;
  bool runnerError_ = false;
  int lineNo_ = 0;
};

// A text as a quoted word of the runner's language.
std::string quoted(const std::string& text);

// What a run of the monkey reached.
struct Coverage {
  std::uint64_t events = 0;
  std::uint64_t episodes = 0;
  std::set<std::string> windowsReached;   // shown at some point
  std::set<std::string> controlsSeen;     // every control of a reached window, as "Form2.Text1"
  std::set<std::string> controlsReachable;  // the user could reach it at some point
  std::set<std::string> controlsTouched;  // acted on while the user could reach it
  std::set<std::string> openersReached;   // ran and showed their target
  void merge(const Coverage& other);
};

// The openers by name as the monkey recognises them in a command: a main-window entry or
// button by its control name, a hand-off as "FormN_Control".
std::string_view openerName(Opener opener);

// Chooses the next command from what the program shows now.
class Generator {
 public:
  explicit Generator(std::uint64_t seed);
  // Empty when there is nothing left to do (the program has ended).
  std::string next(Program& program, const ManualScheduler& scheduler, Coverage& coverage);
  // A text a user might type into a box of this window.
  std::string text(const Form& window);

 private:
  std::string number();
  std::string harvested(const Form& window);
  std::string listEntry(const Form& window);
  std::string junk();
  Rng rng_;
};

struct EpisodeResult {
  std::vector<std::string> lines;  // every command run, up to the finding
  std::optional<Finding> finding;
};

struct EpisodeOptions {
  int length = 200;
  bool replays = true;  // run the episode again (as it was, without ticks, with ticks) and compare
};

// One episode: a fresh program, `length` commands, stopping at the first finding.
// `beforeStep` hears each command before it runs (to leave a trace if the program dies).
EpisodeResult runEpisode(std::uint64_t seed, const EpisodeOptions& options, Coverage& coverage,
                         const std::function<void(const std::string&)>& beforeStep = {});

// The variants of a run that must show the same state: the same commands again (compared
// after every command), and the same commands with the timers' ticks delivered after every
// one of them (compared wherever neither run has a timer pending, and at the end, when
// both have had their ticks). A timer may continue a handler's work at its tick; what it
// may not do is make the answer depend on when the ticks came.
enum class Variant { Again, WithTicks };
inline constexpr Variant kVariants[] = {Variant::Again, Variant::WithTicks};
std::string_view variantName(Variant variant);

// The states a run of commands went through.
struct Trace {
  std::vector<std::uint64_t> hashes;  // after each command
  std::vector<bool> quiet;            // no timer pending after it
  std::optional<Finding> finding;     // the run stopped there
  bool runnerError = false;           // a command could not be carried out (finding holds it)
};
Trace trace(const std::vector<std::string>& lines);

// The variant's commands (with the final tick).
std::vector<std::string> variantCommands(const std::vector<std::string>& lines, Variant variant);

// Runs the commands and the variant, each in a fresh program, and compares them; a finding
// of either run, or the first difference. `original`, when given, is trace(lines + tick).
std::optional<Finding> compareVariant(const std::vector<std::string>& lines, Variant variant,
                                      const Trace* original = nullptr);

// Runs the commands in a fresh program: the first finding of a step; then, when no step
// fails, the first finding of the given variants.
std::optional<Finding> checkLines(const std::vector<std::string>& lines, std::span<const Variant> variants = {});
// The same check for a finding's kind: its variant only when it came from one.
std::optional<Finding> recheck(const std::vector<std::string>& lines, const Finding& like);

// The shortest list of commands (and shortest typed texts) for which `reproduces` still holds.
using Predicate = std::function<bool(const std::vector<std::string>&)>;
std::vector<std::string> minimise(std::vector<std::string> lines, const Predicate& reproduces);

// A scenario file that reproduces the finding: a header, the commands, the lines that show it.
std::string scenarioFile(std::uint64_t seed, const std::vector<std::string>& lines, const Finding& finding);

}  // namespace lh::monkey
