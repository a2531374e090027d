#pragma once
// An offline recogniser timed against the bare replay of its own model calls: the recogniser's
// loaded models are wrapped in RecordingModels, one run records their inputs, and then recogniser
// and bare Session::Run loop alternate in paired rounds, as many as the ratio needs to settle
// (Settling). Reports the paired ratio against `goal` (or the median of several fresh processes'
// ratios) and the share of the recogniser's time spent outside its models.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/RecordedModelCalls.h"

namespace quillory::bench {

// Replaces the model in `slot` with a RecordingModel over it; `folder` is its compiled model.
inline std::shared_ptr<RecordingModel> wrapModel(std::shared_ptr<ml::Model>& slot, const std::filesystem::path& folder,
                                                 CallLog& log) {
  auto wrapper = std::make_shared<RecordingModel>(slot, folder / "model.onnx", log);
  slot = wrapper;
  return wrapper;
}

// The paired rounds of a case against the bare replay of its model calls, and the share of the
// case's time spent outside its models.
struct BareSessionResult {
  PairedResult paired;
  double outsidePercent = 0;
  std::size_t calls = 0;  // model calls of one case
};

// `settling` says how many rounds: a case of a few hundred milliseconds needs more than the
// default for two runs to agree. `sessions` says whose sessions the replay runs (see BareSessions).
// `floor` is one round of the baseline over the replay, when the case must do more with the
// models' outputs than drop them (by default the replay alone).
inline BareSessionResult measureAgainstBareSessions(const std::vector<std::shared_ptr<RecordingModel>>& wrappers,
                                                    CallLog& log, const std::function<void()>& recognise,
                                                    const Settling& settling = {},
                                                    BareSessions::Sessions sessions = BareSessions::Sessions::own,
                                                    const std::function<void(BareSessions&)>& floor = {}) {
  log.clear();
  for (auto& w : wrappers) w->recording = true;
  recognise();
  for (auto& w : wrappers) w->recording = false;
  BareSessions bare(log, {}, sessions);
  const auto baseline = [&] { floor ? floor(bare) : bare.run(); };
  baseline();
  double inside = 0, whole = 0;
  const auto result = pairedRuns(settling, baseline, [&] {
    for (auto& w : wrappers) w->seconds = 0;
    const auto start = std::chrono::steady_clock::now();
    recognise();
    whole += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& w : wrappers) inside += w->seconds;
  });
  return {result, (whole - inside) / inside * 100, bare.calls()};
}

// measureAgainstBareSessions reported against `goal`.
inline void compareWithBareSessions(benchmark::State& state, const char* goal,
                                    const std::vector<std::shared_ptr<RecordingModel>>& wrappers, CallLog& log,
                                    const std::function<void()>& recognise, const Settling& settling = {},
                                    BareSessions::Sessions sessions = BareSessions::Sessions::own,
                                    const std::function<void(BareSessions&)>& floor = {}) {
  for (auto _ : state) {
    const auto result = measureAgainstBareSessions(wrappers, log, recognise, settling, sessions, floor);
    state.SetIterationTime(result.paired.caseMs / 1000);
    reportPaired(state, result.paired, goal, "bare Session::Run loop");
    state.counters["outside_models_pct"] = result.outsidePercent;
    state.counters["model_calls"] = static_cast<double>(result.calls);
  }
}

// The same comparison in `processes` fresh processes of the benchmark program, each running its
// own paired rounds ("--child <childCase>" prints measureAgainstBareSessions' ratio, baseline
// and case milliseconds and outside share, as printBareSessionResult does), reported as the median
// of the processes' ratios. The case's calls and the replay's, over the very same sessions, were
// seen to differ by up to a tenth for the life of a process, either way round (where the
// runtime's buffers and threads happen to lie), so that one process's figure, however many its
// rounds, swings from run to run; the median of several does not.
inline void compareInFreshProcesses(benchmark::State& state, const char* goal, const std::string& childCase,
                                    int processes) {
  for (auto _ : state) {
    std::vector<double> ratios, baselines, cases, outside;
    std::string each;
    for (int p = 0; p < processes; ++p) {
      const auto numbers = runChildCase({childCase});
      if (!numbers || numbers->size() != 4) {
        state.SkipWithError("comparison child failed");
        return;
      }
      ratios.push_back(numbers->at(0));
      baselines.push_back(numbers->at(1));
      cases.push_back(numbers->at(2));
      outside.push_back(numbers->at(3));
      char shown[16];
      std::snprintf(shown, sizeof shown, "%s%.3f", p ? " " : "", numbers->at(0));
      each += shown;
    }
    const double ratio = median(ratios);
    state.SetIterationTime(median(cases) / 1000);
    state.counters["ratio"] = ratio;
    state.counters["baseline_ms"] = median(baselines);
    state.counters["case_ms"] = median(cases);
    state.counters["outside_models_pct"] = median(outside);
    std::printf("GOAL %s: %.2fx (median of %d fresh processes' paired medians: %s; bare Session::Run loop %.1f ms, "
                "case %.1f ms, outside the models %.1f %%)\n",
                goal, ratio, processes, each.c_str(), median(baselines), median(cases), median(outside));
    std::fflush(stdout);
  }
}

// A child's line for compareInFreshProcesses.
inline void printBareSessionResult(const BareSessionResult& result) {
  std::printf("%f %f %f %f\n", result.paired.ratio, result.paired.baselineMs, result.paired.caseMs,
              result.outsidePercent);
}

}  // namespace quillory::bench
