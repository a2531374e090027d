#pragma once
// An offline recogniser timed against the bare replay of its own model calls: the recogniser's
// loaded models are wrapped in RecordingModels, one run records their inputs, and then recogniser
// and bare Session::Run loop alternate in paired rounds, as many as the ratio needs to settle
// (Settling). Reports the paired ratio against `goal`
// and the share of the recogniser's time spent outside its models.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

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

// `settling` says how many rounds: a case of a few hundred milliseconds needs more than the
// default for two runs to agree. `sessions` says whose sessions the replay runs (see BareSessions).
// `floor` is one round of the baseline over the replay, when the case must do more with the
// models' outputs than drop them (by default the replay alone).
inline void compareWithBareSessions(benchmark::State& state, const char* goal,
                                    const std::vector<std::shared_ptr<RecordingModel>>& wrappers, CallLog& log,
                                    const std::function<void()>& recognise, const Settling& settling = {},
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
  for (auto _ : state) {
    const auto result = pairedRuns(
        settling, baseline,
        [&] {
          for (auto& w : wrappers) w->seconds = 0;
          const auto start = std::chrono::steady_clock::now();
          recognise();
          whole += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          for (auto& w : wrappers) inside += w->seconds;
        });
    state.SetIterationTime(result.caseMs / 1000);
    reportPaired(state, result, goal, "bare Session::Run loop");
    state.counters["outside_models_pct"] = (whole - inside) / inside * 100;
  }
  state.counters["model_calls"] = static_cast<double>(bare.calls());
}

}  // namespace quillory::bench
