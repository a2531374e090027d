// From the press of the record shortcut to the start of recording (the program's stream showing up
// on the sound server), on X11 against a bare recorder (BareRecorder.cpp: a key grab that opens a
// record stream), and in a Wayland session against the same on X11, on the desktop harness (run it under
// scripts/with-test-services, or through scripts/bench).
// - X11: the shortcut pressed through XTest and taken by the program's grab.
// - sway: its portal offers no global shortcuts, so the shortcut is the desktop's own binding of
//   "quillory start-dictation". The harness's sway runs as a user of its own, whose programs cannot
//   reach this session bus, so the command is run here as sway runs it: what the figure leaves out
//   is sway's way from the key to the exec.
// - KWin: KDE's portal holds the shortcut; the press is typed on KWin's keyboard through the portal.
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
#include "platform/files/PrivateTempDir.h"
#include "tests/desktop/KWinSession.h"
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
    // The loop runs too: a portal keyboard sends each key once the portal answered the one before.
    QCoreApplication::processEvents();
    events.waitForReadyRead(1);
    seen += events.readAll();
    started = seen.contains("'new' on source-output");
  }
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  events.kill();
  events.waitForFinished(1000);
  return started ? ms : -1;
}

// The program started with `environment` (its session bus is `bus`), `settle` seconds given to it
// (a portal binds its shortcuts after it answers), one press timed, the program ended.
double oneRound(const QProcessEnvironment& environment, const std::function<bool()>& press,
                const QDBusConnection& bus = QDBusConnection::sessionBus(), double settle = 0) {
  QProcess program;
  program.setProcessEnvironment(environment);
  if (const std::string problem = testing::startProgram(program, bus); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return -1;
  }
  testing::pumpEvents(settle);
  const double ms = toRecording(press);
  program.terminate();
  testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10);
  return ms;
}

// The bare recorder started, the same press timed, the recorder ended.
double bareRound(const std::function<bool()>& press) {
  QProcess bare;
  bare.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  bare.start(QStringLiteral(QUILLORY_BARE_RECORDER), {});
  if (!bare.waitForStarted(5000) || !testing::waitUntil([&] { return bare.canReadLine(); }, 10)) {
    std::fprintf(stderr, "the bare recorder did not start\n");
    return -1;
  }
  testing::pumpEvents(0.3);  // as long as a started program is given
  const double ms = toRecording(press);
  bare.terminate();
  testing::waitUntil([&] { return bare.state() == QProcess::NotRunning; }, 10);
  return ms;
}

// A home of the benchmark's own whose settings dictate locally.
struct BenchHome {
  testing::ScopedHome home;
  BenchHome() {
    std::filesystem::create_directories(paths::appConfigDir());
    std::ofstream(paths::appConfigDir() / "settings.json")
        << R"({"transcriptionRoute": "local", "language": "en", "hasCompletedOnboarding": true})";
  }
};

// X11: the program's first take after it started against the bare recorder's. Goal: within 1.5x.
void BM_X11ShortcutAgainstBareRecorder(benchmark::State& state) {
  if (!testing::desktopProblem().empty()) {
    state.SkipWithError("needs the desktop harness (scripts/with-test-services)");
    return;
  }
  BenchHome home;
  X11GlobalKeys xtest;
  const QProcessEnvironment x11 = QProcessEnvironment::systemEnvironment();
  auto pressX11 = [&] { return xtest.postKey(keys::kSpace, keys::Control | keys::Option); };
  bench::PairedResult result;
  for (auto _ : state) {
    result = bench::pairedMeasures(
        static_cast<int>(state.range(0)), [&] { return bareRound(pressX11); }, [&] { return oneRound(x11, pressX11); });
    state.SetIterationTime(result.caseMs / 1000.0);
  }
  if (result.rounds == 0) {
    state.SkipWithError("a press never started a recording");
    return;
  }
  bench::reportPaired(state, result, "X11 shortcut to recording, first take, within 1.5x a bare recorder",
                      "bare key grab opening a record stream");
}
BENCHMARK(BM_X11ShortcutAgainstBareRecorder)->Arg(9)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ShortcutToRecording(benchmark::State& state) {
  const QByteArray display = qgetenv("QUILLORY_TEST_WAYLAND_DISPLAY");
  if (display.isEmpty() || !testing::desktopProblem().empty()) {
    state.SkipWithError("needs the desktop harness with its headless sway (scripts/with-test-services)");
    return;
  }
  BenchHome home;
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

// KWin: the program binds the shortcut through KDE's portal (GlobalShortcuts), and the press is
// typed on the compositor's keyboard through a portal keyboard session of the benchmark's own, so
// it takes the user's way: KWin, its global shortcuts, the portal, the program.
void BM_KWinShortcutToRecording(benchmark::State& state) {
  if (!testing::desktopProblem().empty()) {
    state.SkipWithError("needs the desktop harness (scripts/with-test-services)");
    return;
  }
  BenchHome home;
  files::PrivateTempDir folder{"quillory-kwin-shortcut"};
  testing::KWinSession kwin(folder.path() / "kwin");
  if (!kwin.problem().empty()) {
    state.SkipWithError(kwin.problem().c_str());
    return;
  }
  const QDBusConnection bus = kwin.bus();
  portal::PortalKeyboard user(bus, folder.path() / "user-restore-token");
  if (!testing::waitUntil([&] { return user.state() == portal::PortalKeyboard::State::Ready; }, 15)) {
    state.SkipWithError("the portal's keyboard did not start for the benchmark");
    return;
  }
  X11GlobalKeys xtest;
  const QProcessEnvironment x11 = QProcessEnvironment::systemEnvironment();
  QProcessEnvironment kde = x11;
  kde.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromStdString(kwin.display()));
  kde.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(kwin.busAddress()));
  kde.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
  kde.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
  kde.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));  // its windows on XWayland
  kde.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
  auto pressX11 = [&] { return xtest.postKey(keys::kSpace, keys::Control | keys::Option); };
  // Timed from the keys going down; they come up once the recording has started.
  auto pressKWin = [&] {
    const double ms = oneRound(kde, [&] { return testing::recordShortcutKeys(user, true); }, bus, 1.0);
    testing::recordShortcutKeys(user, false);
    testing::pumpEvents(0.1);
    return ms;
  };
  bench::PairedResult result;
  for (auto _ : state) {
    result = bench::pairedMeasures(static_cast<int>(state.range(0)), [&] { return oneRound(x11, pressX11); }, pressKWin);
    state.SetIterationTime(result.caseMs / 1000.0);
  }
  if (result.rounds == 0) {
    state.SkipWithError("a press never started a recording");
    return;
  }
  bench::reportPaired(state, result, "Wayland shortcut to recording (KWin) within 1.2x X11", "X11 (Xvfb, XTest)");
}
BENCHMARK(BM_KWinShortcutToRecording)->Arg(7)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
