// Times process start until the main window has been painted, for lingheng, for a yardstick
// (a plain Qt window showing the main window's start-up texts in the same font) and for an
// empty Qt window, on the offscreen platform (or LH_BENCH_PLATFORM's); reports the medians, peak
// memory and the ratios to the yardstick.
// Usage: lingheng-startup-bench PROGRAM_PROBE YARDSTICK_PROBE EMPTY_PROBE [RUNS]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "forms/manual_scheduler.h"
#include "forms/program.h"
#include "windows.h"
#include "child_run.h"

namespace {

using lh::bench::median;
using lh::bench::nowNs;
using lh::bench::runChild;

int px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

std::string escaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') {
      out += "\\n";
    } else if (text[i] != '\t') {
      out += text[i];
    }
  }
  return out;
}

// Writes what the main window shows at start-up, each at its place: the titles of its menu
// bar in a strip above the client area, its captions and the texts of its boxes, and the two
// multi-line boxes.
bool writeStartTexts(const std::string& path) {
  lh::ManualScheduler scheduler;
  lh::Program program(scheduler);
  scheduler.attach(program);
  lh::registerWindows(program);
  lh::Form& main = lh::startMainWindow(program, lh::kHeadlessScreenWidth, lh::kHeadlessScreenHeight);
  constexpr int kMenuStrip = 26;  // pixels above the client area for the menu titles
  std::ofstream out(path);
  out << px(main.clientWidth()) << '\t' << px(main.clientHeight()) + kMenuStrip << '\n';
  int menuLeft = 8;
  for (const lh::Control* c : main.controls()) {
    if (c->kind() != lh::Kind::Menu || c->container() != nullptr || !c->visible()) continue;
    out << "L\t" << menuLeft << "\t4\t90\t20\t" << c->font().points << '\t' << escaped(c->caption()) << '\n';
    menuLeft += 100;
  }
  for (const lh::Control* c : main.controls()) {
    if (!c->effectivelyVisible()) continue;
    const bool box = c->kind() == lh::Kind::TextBox && c->multiLine();
    const bool line = (c->kind() == lh::Kind::TextBox && !c->multiLine()) || c->kind() == lh::Kind::ComboBox;
    const bool caption = c->kind() == lh::Kind::Label || c->kind() == lh::Kind::Frame ||
                         c->kind() == lh::Kind::Button || c->kind() == lh::Kind::CheckBox ||
                         c->kind() == lh::Kind::OptionButton;
    if (!box && !line && !caption) continue;
    const std::string& text = box || line ? c->text() : c->caption();
    if (text.empty()) continue;
    int left = c->left(), top = c->top() + kMenuStrip * 15;
    for (const lh::Control* k = c->container(); k != nullptr; k = k->container()) {
      left += k->left();
      top += k->top();
    }
    const char* kind = box ? "T" : line ? "L" : (c->wordWrap() || c->kind() == lh::Kind::CheckBox) ? "W" : "L";
    out << kind << '\t' << px(left) << '\t' << px(top) << '\t' << px(c->width()) << '\t' << px(c->height()) << '\t'
        << c->font().points << '\t' << escaped(text) << '\n';
  }
  return static_cast<bool>(out);
}

struct Run {
  double ms;
  long peakKb;
};

bool runOnce(const std::vector<std::string>& command, Run& run) {
  const long long start = nowNs();
  std::string out;
  rusage usage{};
  if (!runChild(command, "QT_QPA_PLATFORM", lh::bench::platform(), out, usage)) return false;
  const long long shown = std::atoll(out.c_str());
  if (shown <= start) return false;
  run.ms = static_cast<double>(shown - start) / 1e6;
  run.peakKb = usage.ru_maxrss;
  return true;
}

struct Subject {
  const char* label;
  std::vector<std::string> command;
  std::vector<double> ms;
  std::vector<double> peakKb;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PROGRAM_PROBE YARDSTICK_PROBE EMPTY_PROBE [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 21;
  char textsPath[] = "/tmp/lingheng-start-texts-XXXXXX";
  const int textsFd = mkstemp(textsPath);
  if (textsFd < 0 || !writeStartTexts(textsPath)) {
    std::fprintf(stderr, "cannot write the start-up texts\n");
    return 1;
  }
  close(textsFd);
  std::vector<Subject> subjects = {{"lingheng", {argv[1]}, {}, {}},
                                   {"yardstick", {argv[2], textsPath}, {}, {}},
                                   {"empty Qt window", {argv[3]}, {}, {}}};
  // Warm the caches once, then take turns so that all see the same machine state.
  Run r{};
  for (const Subject& s : subjects) runOnce(s.command, r);
  for (int i = 0; i < runs; ++i) {
    for (Subject& s : subjects) {
      if (!runOnce(s.command, r)) {
        std::fprintf(stderr, "%s failed\n", s.command[0].c_str());
        unlink(textsPath);
        return 1;
      }
      s.ms.push_back(r.ms);
      s.peakKb.push_back(static_cast<double>(r.peakKb));
    }
  }
  unlink(textsPath);
  std::printf("process start until the main window is painted, median of %d runs (%s platform)\n", runs,
              lh::bench::platform().c_str());
  for (const Subject& s : subjects) {
    std::printf("  %-16s %8.1f ms   peak memory %7.0f KiB\n", s.label, median(s.ms), median(s.peakKb));
  }
  const double time = median(subjects[0].ms) / median(subjects[1].ms);
  const double memory = median(subjects[0].peakKb) / median(subjects[1].peakKb);
  std::printf("  lingheng / yardstick: time %.2f (target 1.10), peak memory %.3f (target 1.05)\n", time, memory);
  return 0;
}
