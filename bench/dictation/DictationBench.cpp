// The controller's own cost of one dictation on the calling (main) thread, from the start press
// to the delivered text, with a recogniser, a cloud client and a desktop that answer at once
// (virtual time), as mean, median and 99th percentile (goal: the 99th percentile within one
// frame, so that no dictation makes the program stutter); and the memory 1,000 dictations add.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/dictation/ControllerRig.h"
#include "bench/support/PeakMemory.h"

namespace {

using namespace quillory;
using namespace quillory::testing;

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
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bench.dictate();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    bench.cloud.calls.clear();
    bench.cloud.usage.clear();
  }
  std::sort(micros.begin(), micros.end());
  const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["notes"] = static_cast<double>(bench.history->items().size());
  std::printf("GOAL controller's own cost of one dictation, p99 within one frame (16.7 ms): %.2f frames "
              "(p99 %.2f ms, p50 %.2f ms over %zu dictations)\n",
              at(0.99) / 16'700.0, at(0.99) / 1000, at(0.5) / 1000, micros.size());
  std::fflush(stdout);
}
BENCHMARK(BM_OneDictation)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_MemoryAfterThousandDictations(benchmark::State& state) {
  for (auto _ : state) {
    const bench::PeakMemory memory;
    Bench bench;
    for (int i = 0; i < 1000; ++i) {
      bench.dictate();
      bench.cloud.calls.clear();
      bench.cloud.usage.clear();
    }
    bench.history->flush();
    // Resident memory held after the dictations, and the highest it rose, both above what the
    // process held before the rig was made.
    state.counters["retained_MB"] = memory.retainedMegabytes();
    state.counters["peak_added_MB"] = memory.addedPeakMegabytes();
    state.counters["pending"] = static_cast<double>(bench.model().pendingQueue().size());
  }
}
BENCHMARK(BM_MemoryAfterThousandDictations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
