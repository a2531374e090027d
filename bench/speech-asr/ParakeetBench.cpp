// The Parakeet recogniser's cost outside the model calls and session build time per model, on the
// tone model set (real ONNX Runtime sessions). Long audio and its peak memory: LongAudioBench.cpp.
//
// Overhead: one 15 s window is recognised while every model call's inputs are recorded. Per window,
// "overhead_pct" is the recogniser's time outside its model calls (state, buffers, frame copies,
// checks, text and timings) relative to the time inside them; "bare_loop_ms" is a loop that calls
// the same sessions with exactly the recorded inputs, in the same order, and "vs_bare_pct" compares
// the whole recognition with it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ToneModels.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;
using namespace sonwick::testing;
using Clock = std::chrono::steady_clock;

class RecordingModel;
// Every recorded call in the order the recogniser made it.
std::vector<std::pair<RecordingModel*, ml::DictionaryFeatureProvider>>& callLog() {
  static std::vector<std::pair<RecordingModel*, ml::DictionaryFeatureProvider>> log;
  return log;
}

// Passes every prediction to the real model, keeping a deep copy of its inputs while recording.
class RecordingModel final : public ml::Model {
 public:
  explicit RecordingModel(std::shared_ptr<ml::Model> inner) : inner_(std::move(inner)) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
    if (recording) {
      std::map<std::string, ml::MultiArray> copy;
      for (const auto& name : inputs.featureNames()) copy[name] = inputs.featureValue(name)->copy();
      callLog().emplace_back(this, ml::DictionaryFeatureProvider(std::move(copy)));
    }
    const auto start = Clock::now();
    ml::DictionaryFeatureProvider out = inner_->predict(inputs, options);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    return out;
  }
  bool recording = false;
  double seconds = 0;  // time spent inside the real model
  ml::Model& inner() { return *inner_; }

 private:
  std::shared_ptr<ml::Model> inner_;
};

struct Recorded {
  AsrModels models;
  std::vector<std::shared_ptr<RecordingModel>> wrappers;
};

Recorded& recorded() {
  static Recorded r = [] {
    Recorded out{AsrModels::loadLocal(toneModelFolder(), AsrModelVersion::v3, std::nullopt,
                                      ParakeetEncoderPrecision::int8), {}};
    for (auto* slot : {&out.models.preprocessor, &out.models.encoder, &out.models.decoder, &out.models.joint}) {
      auto wrapper = std::make_shared<RecordingModel>(*slot);
      out.wrappers.push_back(wrapper);
      *slot = wrapper;
    }
    return out;
  }();
  return r;
}

// 15 s of tone words: a word every 0.8 s.
const std::vector<float>& window() {
  static const std::vector<float> samples = [] {
    std::vector<SpokenTone> words;
    for (int i = 0; i < 18; ++i) words.push_back({static_cast<ToneWord>(i % 5), 2 + 10 * i, 5});
    return speak(words, 240000);
  }();
  return samples;
}

void BM_RecogniserWindowAgainstBareSessions(benchmark::State& state) {
  Recorded& r = recorded();
  AsrManager manager(ASRConfig::defaults(), r.models);
  {
    callLog().clear();
    for (auto& w : r.wrappers) w->recording = true;
    TdtDecoderState warm = TdtDecoderState::make(2);
    manager.transcribe(std::span<const float>(window()), warm);
    for (auto& w : r.wrappers) w->recording = false;
  }
  double recogniserSeconds = 0, insideSeconds = 0, bareSeconds = 0;
  std::size_t calls = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    calls = 0;
    for (const auto& [model, inputs] : callLog()) {
      benchmark::DoNotOptimize(model->inner().predict(inputs, {}));
      ++calls;
    }
    const auto c = Clock::now();
    for (auto& w : r.wrappers) w->seconds = 0;
    const auto a = Clock::now();
    TdtDecoderState decoderState = TdtDecoderState::make(2);
    benchmark::DoNotOptimize(manager.transcribe(std::span<const float>(window()), decoderState).text);
    const auto b = Clock::now();
    for (auto& w : r.wrappers) insideSeconds += w->seconds;
    recogniserSeconds += std::chrono::duration<double>(b - a).count();
    bareSeconds += std::chrono::duration<double>(c - start).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["recogniser_ms"] = recogniserSeconds / n * 1e3;
  state.counters["models_inside_ms"] = insideSeconds / n * 1e3;
  state.counters["bare_loop_ms"] = bareSeconds / n * 1e3;
  state.counters["overhead_pct"] = (recogniserSeconds - insideSeconds) / insideSeconds * 100;
  state.counters["vs_bare_pct"] = (recogniserSeconds - bareSeconds) / bareSeconds * 100;
  state.counters["model_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_RecogniserWindowAgainstBareSessions)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_SessionBuild(benchmark::State& state) {
  static const char* names[] = {"Preprocessor.mlmodelc", "Encoder.mlmodelc", "Decoder.mlmodelc",
                                "JointDecisionv3.mlmodelc"};
  const char* name = names[state.range(0)];
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(ml::onnxLoader().load(toneModelFolder() / name, {}));
}
BENCHMARK(BM_SessionBuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
