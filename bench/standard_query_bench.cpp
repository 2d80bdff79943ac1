// One standard tolerance query on the headless model: set size, letter and grade, press the
// query button, read both result boxes.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "forms/manual_scheduler.h"
#include "forms/program.h"
#include "forms/user.h"
#include "main/form1.h"
#include "windows.h"

namespace {

struct Query {
  std::string_view size;
  int letter;  // list position in Text2
  int grade;   // list position in Text3
};

// A mix of shafts, holes, symmetric zones and large sizes, so no single path is measured.
constexpr Query kQueries[] = {
    {"25", 10, 6},   // h7
    {"2", 0, 0},     // a1
    {"190", 47, 6},  // T7
    {"10", 11, 8},   // js9
    {"9500", 20, 15}, // u16
    {"50", 42, 8},   // M9
};

void BM_StandardQuery(benchmark::State& state) {
  lh::ManualScheduler scheduler;
  lh::Program program(scheduler);
  scheduler.attach(program);
  lh::registerWindows(program);
  lh::startMainWindow(program, lh::kHeadlessScreenWidth, lh::kHeadlessScreenHeight);
  scheduler.tickUntilIdle();
  auto& form = program.get<lh::Form1>();

  std::size_t i = 0;
  for (auto _ : state) {
    const Query& q = kQueries[i++ % std::size(kQueries)];
    form.Text1.setText(q.size);
    form.Text2.setListIndex(q.letter);
    form.Text3.setListIndex(q.grade);
    form.Command1.raiseClick();
    std::string upper = form.Text4.text();
    std::string lower = form.Text5.text();
    benchmark::DoNotOptimize(upper);
    benchmark::DoNotOptimize(lower);
  }
}
BENCHMARK(BM_StandardQuery)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
