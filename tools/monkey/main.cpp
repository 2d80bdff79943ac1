// lingheng-monkey: a seeded random user over every window, checking the invariants after
// every step. Every finding is printed with its seed and the shortest scenario file that
// reproduces it (also written under --out).
//
//   lingheng-monkey [--events N] [--seed N] [--length N] [--jobs N] [--out DIR] [--no-replays] [--verbose]
//   lingheng-monkey --episode SEED [--length N]      one episode again, by its seed
//
// Exits 1 when anything was found.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "forms/form.h"
#include "monkey/isolate.h"
#include "monkey/monkey.h"
#include "shell/openers.h"

// Sanitizer reports end in abort(), where the death watch takes over.
extern "C" const char* __asan_default_options() { return "abort_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }

namespace {

using namespace lh;
using namespace lh::monkey;

struct Options {
  std::uint64_t events = 20000;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  int length = 200;
  int jobs = 1;
  bool replays = true;
  bool verbose = false;
  std::string out = "monkey-findings";
  std::optional<std::uint64_t> episode;
  std::optional<std::uint64_t> died;
  std::string kind = "crash";
};

std::uint64_t episodeSeed(std::uint64_t runSeed, std::uint64_t index) {
  return mix(runSeed ^ mix(index + 1)) % 1000000000000000ull;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Prints the finding with its seed and scenario, and writes the scenario file.
void report(const Options& o, std::uint64_t seed, const std::string& headline, const std::string& scenario) {
  std::filesystem::create_directories(o.out);
  const auto path = std::filesystem::path(o.out) / ("finding-" + std::to_string(seed) + ".scn");
  std::ofstream(path, std::ios::binary) << scenario;
  std::ostringstream block;
  block << "\nmonkey: FINDING " << headline << "\n"
        << "  seed " << seed << " (lingheng-monkey --episode " << seed << ")\n"
        << "  shortest scenario, written to " << path.string() << ":\n"
        << "----\n"
        << scenario << "----\n";
  std::cout << block.str() << std::flush;
}

// Minimises an episode's finding in child processes and reports it.
void minimiseAndReport(const Options& o, std::uint64_t seed, const EpisodeResult& r) {
  const Finding& found = *r.finding;
  death::running("", 0);
  std::vector<std::string> lines(r.lines.begin(),
                                 r.lines.begin() + static_cast<std::ptrdiff_t>(std::min(r.lines.size(), found.step + 1)));
  auto reproduces = [&](const std::vector<std::string>& candidate) {
    return isolated(
               [&] {
                 const auto f = recheck(candidate, found);
                 return f && f->key == found.key;
               },
               120) == Outcome::Held;
  };
  if (!reproduces(lines)) lines = r.lines;  // a replay finding needs the whole episode
  const auto shortest = reproduces(lines) ? minimise(lines, reproduces) : lines;
  std::optional<Finding> again;
  if (isolated([&] { return recheck(shortest, found).has_value(); }, 120) == Outcome::Held) again = recheck(shortest, found);
  const Finding& shown = again && again->key == found.key ? *again : found;
  report(o, seed, "[" + shown.key + "] " + shown.message, scenarioFile(seed, again ? shortest : r.lines, shown));
}

// After the monkey died in an episode: find the commands again, then the shortest that still
// kill the program (or hang it), in child processes.
int afterDeath(const Options& o) {
  const std::uint64_t seed = *o.died;
  const Outcome kind = o.kind == "hang" ? Outcome::Hung : Outcome::Died;
  const int limit = kind == Outcome::Hung ? 20 : 300;
  // The episode again, its commands sent to us before each runs.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return 2;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    death::enterChild();
    Coverage ignored;
    EpisodeOptions eo;
    eo.length = o.length;
    eo.replays = o.replays;
    ::alarm(static_cast<unsigned>(limit));
    runEpisode(seed, eo, ignored, [&](const std::string& line) {
      const std::string record = std::to_string(line.size()) + "\n" + line;
      std::size_t done = 0;
      while (done < record.size()) {
        const ssize_t w = ::write(pipeFds[1], record.data() + done, record.size() - done);
        if (w <= 0) _exit(3);
        done += static_cast<std::size_t>(w);
      }
    });
    _exit(0);
  }
  ::close(pipeFds[1]);
  std::string data;
  char buf[65536];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) data.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < data.size();) {
    const auto nl = data.find('\n', at);
    const std::size_t n = std::stoul(data.substr(at, nl - at));
    lines.push_back(data.substr(nl + 1, n));
    at = nl + 1 + n;
  }
  // Which run dies: the commands as generated, or one of their replays.
  auto dies = [&](const std::vector<std::string>& candidate, std::optional<Variant> variant) {
    return isolated(
               [&] {
                 if (variant) {
                   compareVariant(candidate, *variant);
                 } else {
                   checkLines(candidate);
                 }
                 return false;
               },
               limit) == kind;
  };
  std::optional<std::optional<Variant>> which;
  if (dies(lines, std::nullopt)) {
    which = std::optional<Variant>();
  } else {
    for (Variant v : kVariants) {
      if (dies(lines, v)) {
        which = v;
        break;
      }
    }
  }
  if (!which) {
    std::cout << "monkey: the episode of seed " << seed << " ran through without dying this time:\n"
              << joinLines(lines) << std::flush;
    return 1;
  }
  const auto shortest = minimise(lines, [&](const std::vector<std::string>& c) { return dies(c, *which); });
  Finding f;
  f.key = kind == Outcome::Hung ? "hang" : "death";
  f.message = kind == Outcome::Hung ? "the program hung (no answer within " + std::to_string(limit) + " s)"
                                    : "the program died (a signal, or the sanitizer report above)";
  f.step = shortest.empty() ? 0 : shortest.size() - 1;
  if (*which) {
    f.replay = variantName(**which);
    f.reproducer = variantCommands(shortest, **which);
  }
  // Once more with its report shown.
  const auto& shownLines = f.reproducer.empty() ? shortest : f.reproducer;
  isolated(
      [&] {
        checkLines(shownLines);
        return true;
      },
      limit, true);
  report(o, seed, "[" + f.key + "] " + f.message, scenarioFile(seed, shortest, f));
  return 1;
}

struct Totals {
  Coverage coverage;
  std::map<std::string, int> findings;  // key -> times seen
  bool died = false;
};

// Runs this worker's share of the episodes.
void work(const Options& o, int worker, Totals& totals) {
  const std::uint64_t budget = o.events / static_cast<std::uint64_t>(o.jobs) +
                               (static_cast<std::uint64_t>(worker) < o.events % static_cast<std::uint64_t>(o.jobs) ? 1 : 0);
  EpisodeOptions eo;
  eo.length = o.length;
  eo.replays = o.replays;
  const std::uint64_t start = totals.coverage.events;
  for (std::uint64_t i = static_cast<std::uint64_t>(worker); totals.coverage.events - start < budget;
       i += static_cast<std::uint64_t>(o.jobs)) {
    const std::uint64_t seed = episodeSeed(o.seed, i);
    const std::uint64_t left = budget - (totals.coverage.events - start);
    eo.length = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(o.length), left));
    death::prepare(seed, eo.length, o.out);
    const auto r = runEpisode(seed, eo, totals.coverage, [](const std::string& line) { death::running(line, 120); });
    death::running("", 0);
    if (!r.finding) continue;
    if (totals.findings[r.finding->key]++ > 0) continue;
    minimiseAndReport(o, seed, r);
  }
}

void writeTotals(std::ostream& out, const Totals& t) {
  out << "events " << t.coverage.events << "\nepisodes " << t.coverage.episodes << "\n";
  for (const auto& s : t.coverage.windowsReached) out << "W " << s << "\n";
  for (const auto& s : t.coverage.controlsSeen) out << "S " << s << "\n";
  for (const auto& s : t.coverage.controlsReachable) out << "R " << s << "\n";
  for (const auto& s : t.coverage.controlsTouched) out << "T " << s << "\n";
  for (const auto& s : t.coverage.openersReached) out << "O " << s << "\n";
  for (const auto& [k, n] : t.findings) out << "F " << n << " " << k << "\n";
}

void readTotals(std::istream& in, Totals& t) {
  std::string tag;
  while (in >> tag) {
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (tag == "events") t.coverage.events += std::stoull(rest);
    if (tag == "episodes") t.coverage.episodes += std::stoull(rest);
    if (tag == "W") t.coverage.windowsReached.insert(rest);
    if (tag == "S") t.coverage.controlsSeen.insert(rest);
    if (tag == "R") t.coverage.controlsReachable.insert(rest);
    if (tag == "T") t.coverage.controlsTouched.insert(rest);
    if (tag == "O") t.coverage.openersReached.insert(rest);
    if (tag == "F") {
      const auto sp = rest.find(' ');
      t.findings[rest.substr(sp + 1)] += std::stoi(rest.substr(0, sp));
    }
  }
}

int runAll(const Options& o) {
  const auto began = std::chrono::steady_clock::now();
  std::cout << "monkey: " << o.events << " events, seed " << o.seed << ", episodes of " << o.length << " commands"
            << (o.replays ? ", each replayed" : "") << ", " << o.jobs << " job(s)\n"
            << std::flush;
  Totals totals;
  if (o.jobs == 1) {
    work(o, 0, totals);
  } else {
    const auto outputs = inWorkers(o.jobs, [&](int k) {
      Totals mine;
      work(o, k, mine);
      death::uninstall();
      std::ostringstream text;
      writeTotals(text, mine);
      return text.str();
    });
    for (const WorkerOutput& out : outputs) {
      if (!out.exited) totals.died = true;
      std::istringstream in(out.text);
      readTotals(in, totals);
    }
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  const Coverage& c = totals.coverage;
  std::cout << "\nmonkey: " << c.events << " events in " << c.episodes << " episodes, seed " << o.seed << ", "
            << static_cast<long long>(seconds) << " s\n";
  std::cout << "  windows reached: " << c.windowsReached.size() << " (";
  for (const auto& w : c.windowsReached) std::cout << (w == *c.windowsReached.begin() ? "" : " ") << w;
  std::cout << ")\n";
  std::cout << "  openers reached: " << c.openersReached.size() << " of " << kOpenerCount;
  std::string missing;
  for (std::size_t i = 0; i < kOpenerCount; ++i) {
    const std::string name(openerName(static_cast<Opener>(i)));
    if (!c.openersReached.contains(name)) missing += " " + name;
  }
  std::cout << (missing.empty() ? "" : " (not:" + missing + ")") << "\n";
  std::cout << "  controls touched: " << c.controlsTouched.size() << " of " << c.controlsReachable.size()
            << " reachable, " << c.controlsSeen.size() << " in the windows reached\n";
  if (o.verbose) {
    std::cout << "  reachable, never touched:";
    for (const auto& s : c.controlsReachable) {
      if (!c.controlsTouched.contains(s)) std::cout << " " << s;
    }
    std::cout << "\n  never reachable:";
    for (const auto& s : c.controlsSeen) {
      if (!c.controlsReachable.contains(s)) std::cout << " " << s;
    }
    std::cout << "\n";
  }
  std::size_t count = 0;
  for (const auto& [k, n] : totals.findings) count += static_cast<std::size_t>(n);
  std::cout << "  findings: " << totals.findings.size() << (totals.died ? " (and a death: see above)" : "");
  if (!totals.findings.empty()) std::cout << " distinct, " << count << " in all";
  std::cout << "\n";
  for (const auto& [k, n] : totals.findings) std::cout << "    " << n << " x " << k << "\n";
  return totals.findings.empty() && !totals.died ? 0 : 1;
}

int oneEpisode(const Options& o) {
  Coverage coverage;
  EpisodeOptions eo;
  eo.length = o.length;
  eo.replays = o.replays;
  death::prepare(*o.episode, o.length, o.out);
  const auto r = runEpisode(*o.episode, eo, coverage, [](const std::string& line) { death::running(line, 120); });
  death::running("", 0);
  if (!r.finding) {
    std::cout << joinLines(r.lines) << "monkey: the episode of seed " << *o.episode << " ran " << r.lines.size()
              << " commands without a finding\n";
    return 0;
  }
  minimiseAndReport(o, *o.episode, r);
  return 1;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--events") {
      o.events = std::stoull(value());
    } else if (a == "--seed") {
      o.seed = std::stoull(value());
      o.seedGiven = true;
    } else if (a == "--length") {
      o.length = std::stoi(value());
    } else if (a == "--jobs") {
      o.jobs = std::max(1, std::stoi(value()));
    } else if (a == "--out") {
      o.out = value();
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--no-replays") {
      o.replays = false;
    } else if (a == "--episode") {
      o.episode = std::stoull(value());
    } else if (a == "--died") {
      o.died = std::stoull(value());
    } else if (a == "--kind") {
      o.kind = value();
    } else {
      return false;
    }
  }
  return o.length > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  try {
    if (!parse(argc, argv, o)) {
      std::cerr << "usage: lingheng-monkey [--events N] [--seed N] [--length N] [--jobs N] [--out DIR] [--no-replays]"
                   " [--verbose]\n"
                   "       lingheng-monkey --episode SEED [--length N]\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "lingheng-monkey: " << e.what() << "\n";
    return 2;
  }
  if (!o.seedGiven) {
    o.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ull;
  }
  if (o.died) return afterDeath(o);
  death::install("/proc/self/exe");
  const int rc = o.episode ? oneEpisode(o) : runAll(o);
  death::uninstall();
  return rc;
}
