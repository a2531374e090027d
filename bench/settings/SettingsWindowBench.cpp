// The settings window's costs, each to the frame drawn (`frameSwapped`): opening it, from `show`
// with the window built anew each time (as after a close), the first opening of the process
// reported on its own; and switching from one section's page to another's, against a bare
// repaint of the same window in alternating rounds (goal: a switch within one frame, 16.7 ms),
// the first showing of each page in the window reported on its own. The memory the windows leave
// behind is measured on the program itself (bench/shell/WindowsMemoryBench.cpp).
// Drawn on the X display when there is one, else where QT_QPA_PLATFORM says, by the renderer the
// program would choose there (bench/support/ProgramRenderer.h).
#include <benchmark/benchmark.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>

#include "app/dictation/AppModel.h"
#include "app/dictation/ControllerRig.h"
#include "app/settings/SettingsWindowController.h"
#include "bench/support/FrameTiming.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/ProgramRenderer.h"

namespace quillory {
namespace {

SettingsContext contextOf(testing::ControllerRig& rig) {
  AppModel& app = rig.model();
  return SettingsContext{.app = app,
                         .settings = app.settingsModel(),
                         .permissions = app.permissionsModel(),
                         .notes = app.notesModel(),
                         .history = *rig.history,
                         .audio = *rig.audio,
                         .usage = *rig.usage,
                         .requestLog = *rig.log,
                         .scheduler = rig.scheduler};
}

void BM_ShowToFirstFrame(benchmark::State& state) {
  testing::ControllerRig rig("quillory-settings-bench");
  SettingsWindowController controller(contextOf(rig), {});
  auto openOnce = [&] {
    QElapsedTimer timer;
    timer.start();
    controller.show();
    QQuickView* window = controller.window();
    const double shown = double(timer.nsecsElapsed()) / 1e6;
    const double ms = shown + bench::millisecondsToFrame(*window, [] {});
    controller.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
  };
  const double first = openOnce();  // the engine's types and the kit load once per process
  for (auto _ : state) state.SetIterationTime(openOnce() / 1000);
  state.counters["first_open_ms"] = first;
}
BENCHMARK(BM_ShowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Every listed section in turn, from the General page, against a repaint of the window. Once up,
// the window makes the other sections' pages ahead in the gaps between frames and keeps them: the
// longest repaint of its first second (while that goes on) and the first switch to each section
// after it are reported on their own, the goal holds the switches after those.
void BM_PageSwitch(benchmark::State& state) {
  testing::ControllerRig rig("quillory-settings-bench");
  SettingsWindowController controller(contextOf(rig), {});
  controller.show();
  QQuickView& window = *controller.window();
  bench::millisecondsToFrame(window, [] {});
  // The longest repaint of a second: the window's first (pages made ahead meanwhile), then the
  // next one, with nothing left to make, as its baseline.
  const auto longestRepaintOfASecond = [&] {
    double longest = 0;
    QElapsedTimer second;
    second.start();
    while (second.elapsed() < 1000) longest = std::max(longest, bench::millisecondsToFrame(window, [&] { window.update(); }));
    return longest;
  };
  const double worstEarlyRepaintMs = longestRepaintOfASecond();
  const double worstQuietRepaintMs = longestRepaintOfASecond();
  SettingsWindowModel& navigation = *controller.navigation();
  struct Worst {
    double ms = 0, baselineMs = 0;
    std::string name;
    void take(double time, double baseline, const std::string& section) {
      if (time <= ms) return;
      ms = time;
      baselineMs = baseline;
      name = section;
    }
  };
  for (auto _ : state) {
    Worst worst, worstFirst;
    for (SettingsSection section : navigation.visibleSections()) {
      if (section == SettingsSection::general) continue;
      const std::string name(rawName(section));
      const double firstBaseline = bench::millisecondsToFrame(window, [&] { window.update(); });
      const double first = bench::millisecondsToFrame(window, [&] { navigation.select(section); });
      state.counters["first_switch_ms_" + name] = first;
      worstFirst.take(first, firstBaseline, name);
      // Alternating rounds: a bare repaint, then the switch (from General, reached untimed).
      std::vector<double> switches, repaints;
      for (int round = 0; round < 5; ++round) {
        repaints.push_back(bench::millisecondsToFrame(window, [&] { window.update(); }));
        bench::millisecondsToFrame(window, [&] { navigation.select(SettingsSection::general); });
        switches.push_back(bench::millisecondsToFrame(window, [&] { navigation.select(section); }));
      }
      const double ms = quillory::bench::median(switches);
      state.counters["switch_ms_" + name] = ms;
      worst.take(ms, quillory::bench::median(repaints), name);
    }
    state.SetIterationTime(worst.ms / 1000);
    state.counters["worst_switch_ms"] = worst.ms;
    state.counters["worst_first_switch_ms"] = worstFirst.ms;
    state.counters["worst_repaint_first_second_ms"] = worstEarlyRepaintMs;
    state.counters["worst_repaint_quiet_second_ms"] = worstQuietRepaintMs;
    std::printf("GOAL settings page switch within one frame (16.7 ms): worst %s %.1f ms = %.2f frames "
                "(bare repaint %.1f ms)\n",
                worst.name.c_str(), worst.ms, worst.ms / 16.7, worst.baselineMs);
    std::printf("GOAL settings page first shown in the window, within one frame (16.7 ms): worst %s %.1f ms = "
                "%.2f frames (bare repaint %.1f ms)\n",
                worstFirst.name.c_str(), worstFirst.ms, worstFirst.ms / 16.7, worstFirst.baselineMs);
    std::printf("GOAL settings window's first second, pages made ahead meanwhile, every frame within one (16.7 ms): "
                "longest repaint %.1f ms = %.2f frames (longest of the next second, nothing being made: %.1f ms)\n",
                worstEarlyRepaintMs, worstEarlyRepaintMs / 16.7, worstQuietRepaintMs);
    std::fflush(stdout);
  }
  controller.close();
}
BENCHMARK(BM_PageSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  quillory::bench::drawOnTheDisplay();
  QGuiApplication app(argc, argv);
  if (const auto probed = quillory::bench::useTheProgramsRenderer(argc, argv)) return *probed;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
