// From exec to the bus name, and the memory the program then holds at rest, on the desktop harness
// (run it under scripts/with-test-services, or through scripts/bench). Both programs are timed to
// the same end: their name owned on the session bus, where "quillory start-dictation" finds the
// program (its start then goes on: the shortcut's grab, the tray icon). The baseline is a bare Qt
// program owning a name, started and measured the same way in alternating rounds. Goal: the name
// within 1.2x the bare program's time. The resting figures are read once the tray icon shows.
#include <benchmark/benchmark.h>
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
#include <set>
#include <string>

#include "bench/support/PairedRuns.h"
#include "bench/shell/ProgramHarness.h"
#include "tests/desktop/TrayHost.h"

namespace {

constexpr const char* kBareName = "com.brindle.QuilloryBenchBare";
constexpr const char* kProgramName = "com.brindle.Quillory";

using quillory::bench::serving;
using quillory::bench::waitUntil;

// What a process holds: its resident set, and its proportional share of it (each shared page
// divided among the processes that map it, so libraries other programs also map count in part).
struct Resting {
  double rssMiB = 0;
  double pssMiB = 0;
  int threads = 0;
  int sharedObjects = 0;
  std::set<std::string> objects;  // the shared objects mapped, by path
};

Resting restingOf(qint64 pid) {
  Resting out;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) out.rssMiB = std::stod(line.substr(6)) / 1024.0;
    if (line.rfind("Threads:", 0) == 0) out.threads = std::stoi(line.substr(8));
  }
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  while (std::getline(rollup, line)) {
    if (line.rfind("Pss:", 0) == 0) out.pssMiB = std::stod(line.substr(4)) / 1024.0;
  }
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  while (std::getline(maps, line)) {
    const auto slash = line.find('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) out.objects.insert(line.substr(slash));
  }
  out.sharedObjects = static_cast<int>(out.objects.size());
  return out;
}

class Harness {
 public:
  Harness() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.registerObject("/StatusNotifierWatcher", &host_,
                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    bus.registerService("org.kde.StatusNotifierWatcher");
  }
  ~Harness() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService("org.kde.StatusNotifierWatcher");
    bus.unregisterObject("/StatusNotifierWatcher");
  }

  // Milliseconds from start to ready; the resting figures a second later, and (for the program)
  // those after one take, recorded for two seconds through "start-dictation". Negative on failure.
  // `preload`: shared objects the dynamic loader maps into the program before it starts.
  double start(bool bare, Resting* resting = nullptr, Resting* afterTake = nullptr, const QString& preload = {}) {
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Both on the harness's X display, as on a desktop (an offscreen platform has no tray).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!preload.isEmpty()) environment.insert(QStringLiteral("LD_PRELOAD"), preload);
    program.setProcessEnvironment(environment);
    const int icons = static_cast<int>(host_.registered.size());
    QElapsedTimer timer;
    timer.start();
    if (bare) {
      program.start(QStringLiteral(QUILLORY_BARE_PROGRAM), {QString::fromLatin1(kBareName)});
    } else {
      program.start(QStringLiteral(QUILLORY_PROGRAM), {});
    }
    const char* name = bare ? kBareName : kProgramName;
    const bool ready = program.waitForStarted(5000) && waitUntil([&] { return serving(name); }, 15, 1);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // The program's start goes on past its name (the shortcut's grab, the tray icon): what it
    // holds at rest is read once its icon is there.
    if (ready && !bare && (resting != nullptr || afterTake != nullptr)) {
      waitUntil([&] { return host_.registered.size() > icons; }, 15, 1);
    }
    if (ready && resting != nullptr) {
      waitUntil([] { return false; }, 1.0);
      *resting = restingOf(program.processId());
    }
    if (ready && afterTake != nullptr) {
      QProcess::execute(QStringLiteral(QUILLORY_PROGRAM), {QStringLiteral("start-dictation")});
      waitUntil([] { return false; }, 2.0);
      QProcess::execute(QStringLiteral(QUILLORY_PROGRAM), {QStringLiteral("start-dictation")});
      waitUntil([] { return false; }, 5.0);  // the pill shows the outcome, then goes
      *afterTake = restingOf(program.processId());
    }
    program.terminate();
    if (!waitUntil([&] { return program.state() == QProcess::NotRunning; }, 20)) {
      program.kill();
      program.waitForFinished();
    }
    return ready ? ms : -1;
  }

 private:
  quillory::testing::TrayHost host_;
};

bool haveDesktop(benchmark::State& state) {
  if (std::getenv("DISPLAY") != nullptr && std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
  state.SkipWithError("run under scripts/with-test-services");
  return false;
}

void BM_ColdStartToReady(benchmark::State& state) {
  if (!haveDesktop(state)) return;
  quillory::bench::ScratchHome home("quillory-start-bench");
  Harness harness;
  harness.start(false);  // the first start of all writes the program's files and warms the disk cache
  for (auto _ : state) {
    // Each side counts from its start to its ready, not the end of the program that follows.
    // Rounds until the median ratio settles: a start is a few tens of milliseconds on a shared
    // machine, where single rounds swing by half.
    const auto result = quillory::bench::pairedMeasures(
        quillory::bench::Settling{}, [&] { return harness.start(true); }, [&] { return harness.start(false); });
    if (result.rounds == 0) {
      state.SkipWithError("a program did not come up");
      return;
    }
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "start to the bus name, time vs a bare Qt program owning one <= 1.2",
                                  "bare program");
  }
}
BENCHMARK(BM_ColdStartToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleMemory(benchmark::State& state) {
  if (!haveDesktop(state)) return;
  quillory::bench::ScratchHome home("quillory-start-bench");
  Harness harness;
  Resting program, bare, afterTake, bareWithObjects;
  QStringList extra;
  for (auto _ : state) {
    if (harness.start(true, &bare) < 0 || harness.start(false, &program, &afterTake) < 0) {
      state.SkipWithError("a program did not come up");
      return;
    }
    // The bare program with the system libraries the program maps at rest beyond it: how much of
    // the difference mapping them makes, the most opening them later could take off.
    for (const auto& object : program.objects) {
      const bool system = object.starts_with("/lib/") || object.starts_with("/usr/lib/");
      if (system && !bare.objects.contains(object)) extra << QString::fromStdString(object);
    }
    if (harness.start(true, &bareWithObjects, nullptr, extra.join(QLatin1Char(':'))) < 0) {
      state.SkipWithError("the bare program did not come up with the program's libraries");
      return;
    }
  }
  state.counters["rss_MiB"] = program.rssMiB;
  state.counters["pss_MiB"] = program.pssMiB;
  state.counters["bare_rss_MiB"] = bare.rssMiB;
  state.counters["bare_pss_MiB"] = bare.pssMiB;
  state.counters["after_take_rss_MiB"] = afterTake.rssMiB;
  state.counters["after_take_pss_MiB"] = afterTake.pssMiB;
  state.counters["threads"] = program.threads;
  state.counters["shared_objects"] = program.sharedObjects;
  std::printf("GOAL idle memory vs a bare Qt program: %.2fx resident, %.2fx proportional (bare %.0f MiB resident, "
              "%.0f MiB proportional, %d threads, %d shared objects; program %.0f MiB, %.0f MiB, %d threads, %d "
              "shared objects)\n",
              program.rssMiB / bare.rssMiB, program.pssMiB / bare.pssMiB, bare.rssMiB, bare.pssMiB, bare.threads,
              bare.sharedObjects, program.rssMiB, program.pssMiB, program.threads, program.sharedObjects);
  std::printf("bare program with the %lld system libraries more that the program maps at rest: %.1f MiB resident, "
              "%.1f MiB proportional (+%.1f MiB, +%.1f MiB over bare; the program +%.1f MiB, +%.1f MiB)\n",
              static_cast<long long>(extra.size()), bareWithObjects.rssMiB, bareWithObjects.pssMiB,
              bareWithObjects.rssMiB - bare.rssMiB, bareWithObjects.pssMiB - bare.pssMiB, program.rssMiB - bare.rssMiB,
              program.pssMiB - bare.pssMiB);
  for (const auto& object : extra) std::printf("  %s\n", qPrintable(object));
  std::printf("memory at rest after one take: %.0f MiB resident, %.0f MiB proportional, %d threads, %d shared "
              "objects\n",
              afterTake.rssMiB, afterTake.pssMiB, afterTake.threads, afterTake.sharedObjects);
}
BENCHMARK(BM_IdleMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
