// The settings window's costs, each to the frame drawn (`frameSwapped`): opening it, from `show`
// with the window built anew each time (as after a close), the first opening of the process
// reported on its own; and switching from one section's page to another's, against a bare
// repaint of the same window in alternating rounds (goal: a switch within one frame, 16.7 ms),
// the first showing of each page in the window reported on its own; and the resident memory the
// settings and notes windows leave behind once opened and closed, once and many times, against
// idle and a bare Qt Quick window opened and closed the same way.
// Drawn on the X display when there is one, else where QT_QPA_PLATFORM says, by the renderer the
// program would choose there (bench/support/ProgramRenderer.h).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>

#include "app/dictation/AppModel.h"
#include "app/dictation/ControllerRig.h"
#include "app/notes-window/FakeNotesWindowHost.h"
#include "app/notes-window/HistoryWindowController.h"
#include "app/settings/SettingsWindowController.h"
#include "bench/support/FrameTiming.h"
#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/ProgramRenderer.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"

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

// Resident memory now, once closed windows' deferred deletions have run and the heap has handed
// its free pages back.
double settledResidentMegabytes() {
  for (int turn = 0; turn < 20; ++turn) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  ::malloc_trim(0);
  return static_cast<double>(bench::PeakMemory::statusKilobytes("VmRSS:")) / 1024.0;
}

// One child process: the idle size, then the size after `opens` rounds in which every window is
// shown to its first frame and closed, and 1 where they were drawn in software, else 0. "bare"
// opens a plain Qt Quick window of one rectangle instead: what Qt Quick and the renderer keep
// after a window, whatever it shows.
int windowsChild(const std::string& kind, int opens, bool software) {
  testing::ControllerRig rig("quillory-settings-bench");
  SettingsWindowController settings(contextOf(rig), {});
  QtScheduler scheduler;
  HistoryStore notes(HistoryStore::Options{.file = rig.dir.path() / "window-notes.json", .clock = nullptr, .write = {}});
  MemorySettingsStore frames;
  testing::FakeNotesWindowHost host;
  HistoryWindowController notesWindow({.notes = notes, .scheduler = scheduler, .defaults = frames, .host = host});
  const auto bareView = rig.dir.path() / "bare.qml";
  std::ofstream(bareView) << "import QtQuick\nRectangle { color: \"white\" }\n";
  const double idle = settledResidentMegabytes();
  const auto toFirstFrame = [](QQuickView& window) { return bench::millisecondsToFrame(window, [] {}) >= 0; };
  for (int round = 0; round < opens; ++round) {
    if (kind == "bare") {
      auto* window = new QQuickView;
      window->setResizeMode(QQuickView::SizeRootObjectToView);
      window->setSource(QUrl::fromLocalFile(QString::fromStdString(bareView.string())));
      window->resize(HistoryWindowController::kWidth, HistoryWindowController::kHeight);
      window->show();
      if (!toFirstFrame(*window)) return 1;
      window->close();
      window->deleteLater();
      continue;
    }
    settings.show();
    if (!toFirstFrame(*settings.window())) return 1;
    settings.close();
    notesWindow.show();
    if (!toFirstFrame(*notesWindow.window())) return 1;
    notesWindow.close();
  }
  std::printf("%.2f %.2f %d\n", idle, settledResidentMegabytes(), software ? 1 : 0);
  return 0;
}

// Each count in a process of its own, so that no case's windows are counted in another's. Goals:
// after every window was opened and closed, at most twice the idle size; after 16 rounds no more
// than after one (+10 %).
void BM_MemoryAfterWindows(benchmark::State& state) {
  constexpr int kMany = 16;
  for (auto _ : state) {
    const auto bareOnce = bench::runChildCase({"windows", "bare", "1"});
    const auto once = bench::runChildCase({"windows", "app", "1"});
    const auto many = bench::runChildCase({"windows", "app", std::to_string(kMany)});
    const auto bareMany = bench::runChildCase({"windows", "bare", std::to_string(kMany)});
    if (!bareOnce || !once || !many || !bareMany) {
      state.SkipWithError("a window did not draw its first frame");
      return;
    }
    const double idle = (*once)[0], afterOnce = (*once)[1], afterMany = (*many)[1];
    state.counters["idle_mb"] = idle;
    state.counters["after_once_mb"] = afterOnce;
    state.counters["after_many_mb"] = afterMany;
    state.counters["bare_idle_mb"] = (*bareOnce)[0];
    state.counters["bare_after_once_mb"] = (*bareOnce)[1];
    state.counters["bare_after_many_mb"] = (*bareMany)[1];
    const char* renderer = (*once)[2] != 0 ? "Qt Quick's software renderer" : "OpenGL";
    std::printf("GOAL resident memory after the settings and notes windows were opened and closed, at most 2x idle: "
                "%.2fx (idle %.1f MB, after %.1f MB; bare Qt Quick window opened and closed: %.1f MB, %.2fx its idle "
                "%.1f MB; drawn by %s)\n",
                afterOnce / idle, idle, afterOnce, (*bareOnce)[1], (*bareOnce)[1] / (*bareOnce)[0], (*bareOnce)[0],
                renderer);
    std::printf("GOAL resident memory after %d rounds of every window no more than after one (+10 %%): %.2fx "
                "(%.1f MB against %.1f MB; bare Qt Quick window %d times against once: %.2fx, %.1f against %.1f MB)\n",
                kMany, afterMany / afterOnce, afterMany, afterOnce, kMany, (*bareMany)[1] / (*bareOnce)[1],
                (*bareMany)[1], (*bareOnce)[1]);
    std::fflush(stdout);
  }
}
BENCHMARK(BM_MemoryAfterWindows)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  quillory::bench::drawOnTheDisplay();
  QGuiApplication app(argc, argv);
  // Each child process chooses anew, as each start of the program does.
  bool software = false;
  if (const auto probed = quillory::bench::useTheProgramsRenderer(argc, argv, &software)) return *probed;
  if (argc == 5 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "windows") == 0) {
    return quillory::windowsChild(argv[3], std::atoi(argv[4]), software);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
