// How long the program takes to end after SIGTERM, on the desktop harness (run it under
// scripts/with-test-services): on the bare harness, and with a tray host (a StatusNotifierWatcher
// that takes the tray icon) and an unlocked GNOME Keyring on the session bus, as on a desktop.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "bench/shell/ProgramHarness.h"
#include "tests/desktop/TrayHost.h"

namespace {

using quillory::bench::serving;
using quillory::bench::waitUntil;

// Milliseconds from SIGTERM to the end of the program, once it shows its tray icon (when a host
// takes it) and serves its bus name.
void BM_QuitAfterSigterm(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr || std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    state.SkipWithError("run under scripts/with-test-services");
    return;
  }
  const bool desktop = state.range(0) == 1;
  quillory::bench::ScratchHome home("quillory-quit-bench");
  quillory::testing::TrayHost host;
  QDBusConnection bus = QDBusConnection::sessionBus();
  pid_t keyring = 0;
  if (desktop) {
    if (std::system("printf 'bench' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1") != 0 ||
        std::system("gdbus wait --session --timeout 20 org.freedesktop.secrets") != 0) {
      state.SkipWithError("gnome-keyring-daemon did not start");
      return;
    }
    keyring = static_cast<pid_t>(bus.interface()->servicePid("org.freedesktop.secrets").value());
    bus.registerObject("/StatusNotifierWatcher", &host,
                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    bus.registerService("org.kde.StatusNotifierWatcher");
  }
  double total = 0, worst = 0;
  int rounds = 0;
  for (auto _ : state) {
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUILLORY_PROGRAM), {});
    const int shown = host.registered.size();
    if (!program.waitForStarted(5000) || !waitUntil([] { return serving("com.brindle.Quillory"); }, 15) ||
        (desktop && !waitUntil([&] { return host.registered.size() > shown; }, 15))) {
      state.SkipWithError("the program did not come up");
      break;
    }
    waitUntil([] { return false; }, 1.0);  // settles: keys read, icon shown
    QElapsedTimer timer;
    timer.start();
    program.terminate();
    // Serves the tray host meanwhile: the program may talk to it on the way out.
    if (!waitUntil([&] { return program.state() == QProcess::NotRunning; }, 20)) {
      program.kill();
      program.waitForFinished();
      state.SkipWithError("the program did not end within 20 s");
      break;
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    state.SetIterationTime(ms / 1000);
    total += ms;
    worst = std::max(worst, ms);
    ++rounds;
  }
  if (rounds > 0) {
    state.counters["quit_ms_mean"] = total / rounds;
    state.counters["quit_ms_worst"] = worst;
  }
  if (desktop) {
    bus.unregisterService("org.kde.StatusNotifierWatcher");
    bus.unregisterObject("/StatusNotifierWatcher");
    if (keyring > 0) ::kill(keyring, SIGTERM);
  }
}
BENCHMARK(BM_QuitAfterSigterm)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

