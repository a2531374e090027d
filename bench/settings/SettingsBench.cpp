// The storage page's measurement of a folder tree of 10,000 files: the measurement itself (on
// its worker) against a bare walk of the tree, and the longest stall of the main thread while the
// page measures, read as the largest gap between the ticks of a 1 ms timer on the main thread
// (goal: within one frame), beside the same timer with nothing measuring.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <fstream>

#include "app/audio/AudioStore.h"
#include "app/audio/MainThread.h"
#include "app/notes-model/HistoryStore.h"
#include "app/settings/StorageSettingsModel.h"
#include "bench/support/PairedRuns.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

constexpr int kFiles = 10'000;

// An application folder of 10,000 files: recordings, waiting takes and model files.
struct Tree {
  files::PrivateTempDir dir;
  std::filesystem::path app = dir.path() / "Brindle";
  Tree() {
    for (const char* folder : {"Audio", "Pending", "Models/parakeet/a", "Models/parakeet/b"}) {
      std::filesystem::create_directories(app / folder);
    }
    const char* folders[] = {"Audio", "Pending", "Models/parakeet/a", "Models/parakeet/b"};
    for (int i = 0; i < kFiles; ++i) {
      std::ofstream(app / folders[i % 4] / ("f" + std::to_string(i))) << std::string(100 + i % 5000, 'x');
    }
    std::ofstream(app / "history.json") << "{}";
  }
};

Tree& tree() {
  static Tree t;
  return t;
}

// A bare walk of the same tree that sums the file sizes: the floor of a measurement.
std::uintmax_t bareWalk(const std::filesystem::path& folder) {
  std::uintmax_t total = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) total += entry.file_size(error);
  }
  return total;
}

void BM_MeasureTenThousandFiles(benchmark::State& state) {
  for (auto _ : state) {
    const auto result = bench::pairedRuns(
        9, [] { benchmark::DoNotOptimize(bareWalk(tree().app)); },
        [] { benchmark::DoNotOptimize(StorageReport::measure(tree().app)); });
    bench::reportPaired(state, result, "measuring 10,000 files <= 1.5x a bare walk of the tree",
                        "bare recursive_directory_iterator walk");
  }
}
BENCHMARK(BM_MeasureTenThousandFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

// The largest gap between the ticks of a 1 ms timer on the main thread while `busy` is true.
template <class Busy>
double longestGapWhile(Busy&& busy) {
  double longest = 0;
  QElapsedTimer gap;
  gap.start();
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, double(gap.restart())); });
  tick.start();
  while (busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  return longest;
}

void BM_MainThreadWhilePageMeasures(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench-settings";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  VirtualScheduler clock;
  HistoryStore history{HistoryStore::Options{tree().app / "history.json", &clock,
                                             [](const std::filesystem::path&, std::string_view) {}}};
  AudioStore audio{tree().app};
  double longest = 0, bareLongest = 0;
  for (auto _ : state) {
    StorageSettingsModel model(history, audio, tree().app, {}, clock, [] { return Calendar("UTC", "en_US"); },
                               qtMainThread());
    QElapsedTimer measuring;
    measuring.start();
    model.setShown(true);
    longest = std::max(longest, longestGapWhile([&] { return !model.hasReport(); }));
    // The same timer for as long, with nothing measuring: what the machine's load alone costs.
    const qint64 lasted = measuring.elapsed();
    QElapsedTimer idle;
    idle.start();
    bareLongest = std::max(bareLongest, longestGapWhile([&] { return idle.elapsed() < lasted; }));
  }
  state.counters["longest_main_thread_stall_ms"] = longest;
  state.counters["bare_longest_gap_ms"] = bareLongest;
  std::printf("GOAL main thread while the storage page measures 10,000 files, longest stall within one frame "
              "(16.7 ms): %.2f frames (%.0f ms; the same timer with nothing measuring %.0f ms)\n",
              longest / 16.7, longest, bareLongest);
  std::fflush(stdout);
}
BENCHMARK(BM_MainThreadWhilePageMeasures)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace quillory

BENCHMARK_MAIN();
