// The controller's own cost of one dictation, from the stop press to the delivered text, with a
// recogniser, a cloud client and a desktop that answer at once (virtual time); and the memory
// the process holds after 1,000 dictations.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/dictation/ControllerRig.h"

namespace {

using namespace quillory;
using namespace quillory::testing;

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

struct Bench : ControllerRig {
  Bench() : ControllerRig("quillory-bench") {
    desktop.readBackResult = FieldChange::Landed;
    cloud.delay = 0;
    onDevice.delay = 0;
    defaults.set("autoCleanup", true);
    defaults.set("activeModeID", std::string("tidy"));
    model();
  }
  // Start, stop, and everything after the stop up to the delivered, checked note.
  void dictate() {
    model().toggleDictation();
    scheduler.runDue();
    model().toggleDictation();
    scheduler.runAll();
    desktop.field = std::string();
    palette.shown.clear();
  }
};

void BM_OneDictation(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) {
    bench.dictate();
    bench.cloud.calls.clear();
    bench.cloud.usage.clear();
  }
  state.counters["notes"] = static_cast<double>(bench.history->items().size());
}
BENCHMARK(BM_OneDictation)->Unit(benchmark::kMicrosecond);

void BM_MemoryAfterThousandDictations(benchmark::State& state) {
  for (auto _ : state) {
    const long before = residentKilobytes();
    Bench bench;
    for (int i = 0; i < 1000; ++i) {
      bench.dictate();
      bench.cloud.calls.clear();
      bench.cloud.usage.clear();
    }
    bench.history->flush();
    state.counters["rss_growth_kB"] = static_cast<double>(residentKilobytes() - before);
    state.counters["pending"] = static_cast<double>(bench.model().pendingQueue().size());
  }
}
BENCHMARK(BM_MemoryAfterThousandDictations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
