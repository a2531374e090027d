// The Parakeet recogniser's cost outside the model calls, session build time per model, and peak
// memory for a 10-minute file, on the tone model set (real ONNX Runtime sessions).
//
// Overhead: one 15 s window is recognised while every model call's inputs are recorded. Per window,
// "overhead_pct" is the recogniser's time outside its model calls (state, buffers, frame copies,
// checks, text and timings) relative to the time inside them; "bare_loop_ms" is a loop that calls
// the same sessions with exactly the recorded inputs, in the same order, and "vs_bare_pct" compares
// the whole recognition with it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/runtime/SystemInfo.h"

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

// A 10-minute 16-bit WAV through the file road (disk-backed source, overlapping windows).
void BM_TenMinuteFilePeakMemory(benchmark::State& state) {
  quillory::files::PrivateTempDir dir("parakeet-bench");
  const std::size_t count = 16000ull * 600;
  {
    // Written sample by sample so that making the file raises no memory peak: a tone word in
    // frames 2 to 6 of every 10.
    std::ofstream out(dir.path() / "ten-minutes.wav", std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(static_cast<std::uint32_t>(36 + count * 2));
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(16000), u32(32000), u16(2), u16(16);
    out.write("data", 4);
    u32(static_cast<std::uint32_t>(count * 2));
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t frame = i / 1280;
      double value = 0;
      if (frame % 10 >= 2 && frame % 10 < 7) {
        const double f = tones()[(frame / 10) % 5].frequency;
        value = 0.3 * std::sin(2.0 * M_PI * f * static_cast<double>(i) / 16000.0);
      }
      const auto v = static_cast<std::int16_t>(value * 32767);
      out.write(reinterpret_cast<const char*>(&v), 2);
    }
  }
  AsrManager manager(ASRConfig::defaults(), recorded().models);
  const double before = static_cast<double>(SystemInfo::peakResidentMemoryBytes().value_or(0));
  for (auto _ : state) {
    TdtDecoderState decoderState = TdtDecoderState::make(2);
    benchmark::DoNotOptimize(manager.transcribe(dir.path() / "ten-minutes.wav", decoderState).text);
  }
  const double after = static_cast<double>(SystemInfo::peakResidentMemoryBytes().value_or(0));
  state.counters["peak_rss_MB"] = after / (1024.0 * 1024.0);
  state.counters["peak_rise_MB"] = (after - before) / (1024.0 * 1024.0);
}
BENCHMARK(BM_TenMinuteFilePeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
