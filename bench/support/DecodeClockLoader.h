#pragma once
// A model loader for the decode loops of the synthesis benchmarks: it loads every model through
// ONNX Runtime and notes when each stateful call of the decode model (the file whose name holds
// "-Decode-") starts and ends, so that a benchmark can weigh the token loop against the time inside
// the model calls; the other models pass straight through.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/PairedRuns.h"
#include "platform/ml/Model.h"
#include "platform/ml/ModelState.h"
#include "platform/ml/OnnxModel.h"

namespace quillory::bench {

class DecodeClockLoader final : public ml::ModelLoader {
 public:
  using Clock = std::chrono::steady_clock;
  struct Call {
    Clock::time_point start, end;
  };
  class Model final : public ml::Model {
   public:
    Model(std::shared_ptr<ml::Model> inner, std::vector<Call>& calls) : inner_(std::move(inner)), calls_(calls) {}
    const ml::ModelDescription& description() const override { return inner_->description(); }
    const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
    ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
      return inner_->predict(inputs, options);
    }
    ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, ml::ModelState& state,
                                          const ml::PredictionOptions& options) override {
      const auto start = Clock::now();
      auto out = inner_->predict(inputs, state, options);
      calls_.push_back({start, Clock::now()});
      return out;
    }

   private:
    std::shared_ptr<ml::Model> inner_;
    std::vector<Call>& calls_;
  };
  std::shared_ptr<ml::Model> load(const std::filesystem::path& location, const ml::ModelConfiguration& config) const override {
    auto model = ml::onnxLoader().load(location, config);
    if (location.filename().string().find("-Decode-") == std::string::npos) return model;
    decodeFile = ml::modelFile(location, config.functionName);
    return std::make_shared<Model>(model, calls);
  }
  double loopMs() const { return std::chrono::duration<double, std::milli>(calls.back().end - calls.front().start).count(); }
  double insideMs() const {
    double total = 0;
    for (const auto& c : calls) total += std::chrono::duration<double, std::milli>(c.end - c.start).count();
    return total;
  }
  mutable std::vector<Call> calls;
  mutable std::filesystem::path decodeFile;
};

// Weighs an engine's token loop against a bare loop of as many decode steps, in alternating
// rounds, as many as the ratio needs to settle (Settling): `speak` makes one request through `loader` and answers its decode calls, `bare` runs the
// bare loop once. Prints the goal's line; false (the case skipped) when a request's step count
// changed.
template <typename Speak, typename Bare>
bool reportDecodeLoop(benchmark::State& state, const DecodeClockLoader& loader, std::size_t steps, Speak&& speak,
                      Bare&& bare, const std::string& goal) {
  double outsideMs = 0, insideMs = 0;
  const auto result = pairedMeasures(
      Settling{}, [&] { return millisecondsOf(bare); },
      [&] {
        if (speak() != steps) return -1.0;
        outsideMs += loader.loopMs() - loader.insideMs();
        insideMs += loader.insideMs();
        return loader.loopMs();
      });
  if (result.rounds == 0) {
    state.SkipWithError("the step count changed between requests");
    return false;
  }
  state.SetIterationTime(result.caseMs / 1000);
  reportPaired(state, result, goal, "bare loop of " + std::to_string(steps) + " steps");
  state.counters["outside_models_pct"] = outsideMs / insideMs * 100;
  return true;
}

}  // namespace quillory::bench
