// From the press of the record shortcut to the start of recording (the program's stream showing up
// on the sound server), in a Wayland session against the same on X11, on the desktop harness (run
// it under scripts/with-test-services, or through scripts/bench).
// - X11: the shortcut pressed through XTest and taken by the program's grab.
// - sway: its portal offers no global shortcuts, so the shortcut is the desktop's own binding of
//   "quillory start-dictation". The harness's sway runs as a user of its own, whose programs cannot
//   reach this session bus, so the command is run here as sway runs it: what the figure leaves out
//   is sway's way from the key to the exec.
// One program owns the bus name at a time: each round starts it for one case and then for the
// other, in alternating order, and times only the shortcut. Goal: the Wayland path within 1.2x
// the X11 one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/main/ProgramDictation.h"
#include "bench/support/PairedRuns.h"
#include "platform/input/KeyCodes.h"
#include "platform/files/Paths.h"
#include "platform/input/x11/X11GlobalKeys.h"

namespace quillory {
namespace {

// Milliseconds from `press` to the first new recording stream on the sound server; negative when
// none came within 10 s.
double toRecording(const std::function<bool()>& press) {
  QProcess events;
  events.start(QStringLiteral("pactl"), {QStringLiteral("subscribe")});
  if (!events.waitForStarted(5000)) return -1;
  testing::pumpEvents(0.2);  // subscribed before the press
  events.readAll();
  QElapsedTimer timer;
  timer.start();
  if (!press()) return -1;
  bool started = false;
  QByteArray seen;
  while (!started && timer.elapsed() < 10000) {
    events.waitForReadyRead(1);
    seen += events.readAll();
    started = seen.contains("'new' on source-output");
  }
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  events.kill();
  events.waitForFinished(1000);
  return started ? ms : -1;
}

// The program started with `environment`, one press timed, the program ended.
double oneRound(const QProcessEnvironment& environment, const std::function<bool()>& press) {
  QProcess program;
  program.setProcessEnvironment(environment);
  if (const std::string problem = testing::startProgram(program); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return -1;
  }
  const double ms = toRecording(press);
  program.terminate();
  testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10);
  return ms;
}

void BM_ShortcutToRecording(benchmark::State& state) {
  const QByteArray display = qgetenv("QUILLORY_TEST_WAYLAND_DISPLAY");
  if (display.isEmpty() || !testing::desktopProblem().empty()) {
    state.SkipWithError("needs the desktop harness with its headless sway (scripts/with-test-services)");
    return;
  }
  testing::ScopedHome home;
  std::filesystem::create_directories(paths::appConfigDir());
  std::ofstream(paths::appConfigDir() / "settings.json")
      << R"({"transcriptionRoute": "local", "language": "en", "hasCompletedOnboarding": true})";
  X11GlobalKeys xtest;
  const QProcessEnvironment x11 = QProcessEnvironment::systemEnvironment();
  QProcessEnvironment wayland = x11;
  wayland.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(display));
  wayland.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
  wayland.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));  // its windows on XWayland
  auto pressX11 = [&] { return xtest.postKey(keys::kSpace, keys::Control | keys::Option); };
  auto runCommand = [] {
    return QProcess::startDetached(QStringLiteral(QUILLORY_PROGRAM), {QStringLiteral("start-dictation")});
  };
  bench::PairedResult result;
  for (auto _ : state) {
    result = bench::pairedMeasures(
        static_cast<int>(state.range(0)), [&] { return oneRound(x11, pressX11); },
        [&] { return oneRound(wayland, runCommand); });
    state.SetIterationTime(result.caseMs / 1000.0);
  }
  if (result.rounds == 0) {
    state.SkipWithError("a press never started a recording");
    return;
  }
  bench::reportPaired(state, result, "Wayland shortcut to recording (sway) within 1.2x X11", "X11 (Xvfb, XTest)");
}
BENCHMARK(BM_ShortcutToRecording)->Arg(7)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
