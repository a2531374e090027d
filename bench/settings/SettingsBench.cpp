// The storage page's measurement of a folder tree of 10,000 files: the measurement itself (on
// its worker), and the longest stall of the main thread while the page measures, read as the
// largest gap between the ticks of a 1 ms timer on the main thread.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <fstream>

#include "app/audio/AudioStore.h"
#include "app/audio/MainThread.h"
#include "app/notes-model/HistoryStore.h"
#include "app/settings/StorageSettingsModel.h"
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

void BM_MeasureTenThousandFiles(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(StorageReport::measure(tree().app));
}
BENCHMARK(BM_MeasureTenThousandFiles)->Unit(benchmark::kMillisecond);

void BM_MainThreadWhilePageMeasures(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench-settings";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  VirtualScheduler clock;
  HistoryStore history{HistoryStore::Options{tree().app / "history.json", &clock,
                                             [](const std::filesystem::path&, std::string_view) {}}};
  AudioStore audio{tree().app};
  double longest = 0;
  for (auto _ : state) {
    StorageSettingsModel model(history, audio, tree().app, {}, clock, Calendar("UTC", "en_US"), qtMainThread());
    QElapsedTimer gap;
    gap.start();
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, double(gap.restart())); });
    tick.start();
    while (!model.hasReport()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  state.counters["longest_main_thread_stall_ms"] = longest;
}
BENCHMARK(BM_MainThreadWhilePageMeasures)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace quillory

BENCHMARK_MAIN();
