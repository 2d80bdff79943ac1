// How fast windows open, against the program's own start-up, on the offscreen platform (or the
// one LH_BENCH_PLATFORM names).
//
// Every opener of the shell (the main window's menu entries and button, the hand-offs between
// feature windows) is measured, in the order the shell lists them. Each run is a fresh process
// that measures its start-up (process start to the main window painted), then the first
// opening of one opener (the run's first feature window: it creates all eight), then the
// first showing of a second window, then switches between the two. The table gives the
// medians over the runs and each as a ratio to the start-up of the same runs.
//
// Usage: lingheng-windows-bench [RUNS]      (default 5 runs per opener)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "forms/manual_scheduler.h"
#include "forms/program.h"
#include "forms/user.h"
#include "app/setup.h"
#include "qtview/platform.h"
#include "shell/feature_windows.h"
#include "windows.h"
#include "common/every_opener.h"
#include "child_run.h"

namespace {

using lh::bench::median;
using lh::bench::nowNs;
using lh::bench::runChild;

double msSince(long long startNs) { return static_cast<double>(nowNs() - startNs) / 1e6; }

using lh::tools::Headless;
using lh::tools::Opener;
using lh::tools::findOpeners;
using lh::tools::hides;
using lh::tools::run;

// Notes the first paint of any widget of the windows it watches.
class PaintWatch : public QObject {
 public:
  std::set<QWidget*> watched;
  std::set<QWidget*> painted;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && object->isWidgetType()) {
      QWidget* top = static_cast<QWidget*>(object)->window();
      if (watched.count(top) != 0) painted.insert(top);
    }
    return false;
  }
};

// Runs the action and the event loop until every window it newly shows has been painted.
double timeUntilPainted(lh::app::Desktop& desktop, PaintWatch& watch, lh::Opener opener) {
  std::set<const lh::Form*> before;
  for (lh::Form* form : desktop.program().windows()) {
    if (form->visible()) before.insert(form);
  }
  watch.watched.clear();
  watch.painted.clear();
  // Every top-level widget that exists now or later may be the one shown: watch them all.
  const long long start = nowNs();
  for (QWidget* w : QApplication::topLevelWidgets()) watch.watched.insert(w);
  run(desktop.program(), opener);
  std::set<QWidget*> shown;
  for (lh::Form* form : desktop.program().windows()) {
    if (form->visible() && before.count(form) == 0) shown.insert(desktop.view().window(*form));
  }
  for (QWidget* w : shown) watch.watched.insert(w);
  QElapsedTimer guard;
  guard.start();
  while (std::any_of(shown.begin(), shown.end(), [&](QWidget* w) { return watch.painted.count(w) == 0; })) {
    if (guard.elapsed() > 5000) return -1;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return msSince(start);
}

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One run: start-up, the first opening of `first`, the first showing of `second`, switches.
int child(int argc, char** argv, long long startNs, lh::Opener a, lh::Opener b) {
  qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(lh::bench::platform()));
  QApplication app(argc, argv);
  lh::app::setUpApplication();
  PaintWatch watch;
  app.installEventFilter(&watch);
  lh::app::Desktop desktop;
  QWidget* main = desktop.view().window(desktop.main());
  watch.watched.insert(main);
  while (watch.painted.count(main) == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  const double startup = msSince(startNs);
  settle(250);  // the main window's continuation timers finish, as they do before any user acts

  const double firstOpening = timeUntilPainted(desktop, watch, a);
  settle(20);
  const double secondOpening = timeUntilPainted(desktop, watch, b);
  settle(20);
  std::vector<double> switches;
  for (int i = 0; i < 6; ++i) {
    switches.push_back(timeUntilPainted(desktop, watch, i % 2 == 0 ? a : b));
    settle(20);
  }
  std::sort(switches.begin(), switches.end());
  std::printf("%.3f %.3f %.3f %.3f\n", startup, firstOpening, secondOpening, switches[switches.size() / 2]);
  return firstOpening < 0 || secondOpening < 0 || switches.front() < 0 ? 1 : 0;
}

struct Figures {
  double startup, first, second, switching;
};

bool runPair(const char* self, lh::Opener firstId, lh::Opener secondId, Figures& out) {
  const std::vector<std::string> command = {self, "--run", std::to_string(static_cast<int>(firstId)),
                                            std::to_string(static_cast<int>(secondId))};
  std::string text;
  rusage usage{};
  if (!runChild(command, "LH_BENCH_T0", std::to_string(nowNs()), text, usage)) return false;
  return std::sscanf(text.c_str(), "%lf %lf %lf %lf", &out.startup, &out.first, &out.second, &out.switching) == 4;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--run") {
    const char* t0 = std::getenv("LH_BENCH_T0");
    const long long start = t0 != nullptr ? std::atoll(t0) : nowNs();
    int qtArgc = 1;
    return child(qtArgc, argv, start, static_cast<lh::Opener>(std::atoi(argv[2])),
                 static_cast<lh::Opener>(std::atoi(argv[3])));
  }
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::vector<Opener> openers = findOpeners();
  if (openers.size() < 2) {
    std::fprintf(stderr, "fewer than two openers found\n");
    return 1;
  }
  std::vector<double> startups;
  std::printf("window openings on the %s platform, medians of %d runs per opener\n\n", lh::bench::platform().c_str(),
              runs);
  std::printf("%-8s %-8s %9s %7s %9s %7s %9s %7s\n", "opener", "partner", "first ms", "ratio", "later ms", "ratio",
              "switch ms", "ratio");
  struct Row {
    std::vector<double> startup, first, second, switching;
  };
  double worstFirst = 0, worstSwitch = 0;
  for (std::size_t i = 0; i < openers.size(); ++i) {
    // The partner opens another window that hides this one, so that the two switch; a window
    // that no opener hides (the about window) has no switch.
    std::size_t j = (i + 1) % openers.size();
    while (j != i && (openers[j].window == openers[i].window || !hides(openers[i], openers[j]))) {
      j = (j + 1) % openers.size();
    }
    const bool switches = j != i;
    if (!switches) j = (i + 1) % openers.size();
    Row row;
    for (int r = 0; r < runs; ++r) {
      Figures f{};
      if (!runPair(argv[0], openers[i].id, openers[j].id, f)) {
        std::fprintf(stderr, "run for opener %s failed\n", openers[i].label.c_str());
        return 1;
      }
      row.startup.push_back(f.startup);
      row.first.push_back(f.first);
      row.second.push_back(f.second);
      row.switching.push_back(f.switching);
      startups.push_back(f.startup);
    }
    const double s = median(row.startup);
    const double first = median(row.first) / s, later = median(row.second) / s, sw = median(row.switching) / s;
    worstFirst = std::max(worstFirst, first);
    std::printf("%-8s %-8s %9.1f %7.2f %9.1f %7.2f", openers[i].label.c_str(), openers[j].window.c_str(),
                median(row.first), first, median(row.second), later);
    if (switches) {
      worstSwitch = std::max(worstSwitch, sw);
      std::printf(" %9.1f %7.2f\n", median(row.switching), sw);
    } else {
      std::printf(" %9s %7s\n", "-", "-");
    }
  }
  std::printf("\nstart-up (process start to the main window painted): %.1f ms, median of %zu runs\n",
              median(startups), startups.size());
  std::printf("\"first\": the opener as the run's first (it creates every feature window); \"later\": the first\n"
              "showing of the partner's window after it; \"switch\": the two open each other's shown-before window.\n"
              "Openers are numbered as the shell lists them; the window is the one each shows.\n");
  std::printf("worst first opening %.2f x start-up (target 0.50), worst switch %.2f x start-up (target 0.20)\n",
              worstFirst, worstSwitch);
  return 0;
}
