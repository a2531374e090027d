// The settings window's costs, each to the frame drawn (`frameSwapped`): opening it, from `show`
// with the window built anew each time (as after a close), the first opening of the process
// reported on its own; and switching from one section's page to another's, against a bare
// repaint of the same window in alternating rounds (goal: a switch within one frame, 16.7 ms).
// Run with a display (or QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>

#include "app/dictation/AppModel.h"
#include "bench/support/PairedRuns.h"
#include "app/dictation/ControllerRig.h"
#include "app/settings/SettingsWindowController.h"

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

// Milliseconds from `change` to the next frame the window draws.
template <class Change>
double msToFrame(QQuickWindow& window, Change&& change) {
  bool drawn = false;
  const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
  QElapsedTimer timer;
  timer.start();
  change();
  while (!drawn && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QObject::disconnect(connection);
  return double(timer.nsecsElapsed()) / 1e6;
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
    const double ms = shown + msToFrame(*window, [] {});
    controller.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
  };
  const double first = openOnce();  // the engine's types and the kit load once per process
  for (auto _ : state) state.SetIterationTime(openOnce() / 1000);
  state.counters["first_open_ms"] = first;
}
BENCHMARK(BM_ShowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Every listed section in turn, from the General page, against a repaint of the window.
void BM_PageSwitch(benchmark::State& state) {
  testing::ControllerRig rig("quillory-settings-bench");
  SettingsWindowController controller(contextOf(rig), {});
  controller.show();
  QQuickView& window = *controller.window();
  msToFrame(window, [] {});
  SettingsWindowModel& navigation = *controller.navigation();
  for (auto _ : state) {
    double worst = 0, worstBaseline = 0;
    std::string worstName;
    for (SettingsSection section : navigation.visibleSections()) {
      if (section == SettingsSection::general) continue;
      // Alternating rounds: a bare repaint, then the switch (from General, reached untimed).
      std::vector<double> switches, repaints;
      for (int round = 0; round < 5; ++round) {
        repaints.push_back(msToFrame(window, [&] { window.update(); }));
        msToFrame(window, [&] { navigation.select(SettingsSection::general); });
        switches.push_back(msToFrame(window, [&] { navigation.select(section); }));
      }
      const double ms = quillory::bench::median(switches);
      state.counters["switch_ms_" + std::string(rawName(section))] = ms;
      if (ms > worst) {
        worst = ms;
        worstBaseline = quillory::bench::median(repaints);
        worstName = rawName(section);
      }
    }
    state.SetIterationTime(worst / 1000);
    state.counters["worst_switch_ms"] = worst;
    std::printf("GOAL settings page switch within one frame (16.7 ms): worst %s %.1f ms = %.2f frames "
                "(bare repaint %.1f ms)\n",
                worstName.c_str(), worst, worst / 16.7, worstBaseline);
  }
  controller.close();
}
BENCHMARK(BM_PageSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
