// The long-audio path of the Parakeet recogniser on one hour of tone speech (the tone model set,
// real ONNX Runtime sessions), read from a 16-bit WAV file through the disk-backed source.
//
// Throughput: the whole hour through the long-audio path with 1, 2 and 4 recognisers, against the
// single-window loop over the same hour (consecutive 15 s windows, each recognised on its own, no
// overlap, planning or merging). "vs_window_loop" is the long-audio time over the loop's time;
// "outside_models_pct" is the share of the long-audio wall time not spent inside a model call
// (with several recognisers, the model time of the busiest one).
//
// Peak memory by length is measured by ParakeetBench.cpp.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "bench/speech-asr/ToneSpeechWav.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/ml/Runtime.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/audio/AudioSampleSource.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;
using namespace sonwick::testing;
using Clock = std::chrono::steady_clock;

// Time inside the real model per calling thread.
class TimedModel final : public ml::Model {
 public:
  explicit TimedModel(std::shared_ptr<ml::Model> inner) : inner_(std::move(inner)) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
    const auto start = Clock::now();
    ml::DictionaryFeatureProvider out = inner_->predict(inputs, options);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::lock_guard lock(mutex());
    perThread()[std::this_thread::get_id()] += seconds;
    return out;
  }
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::map<std::thread::id, double>& perThread() {
    static std::map<std::thread::id, double> t;
    return t;
  }

 private:
  std::shared_ptr<ml::Model> inner_;
};

AsrModels loadModels(bool timed) {
  AsrModels models =
      AsrModels::loadLocal(toneModelFolder(), AsrModelVersion::v3, std::nullopt, ParakeetEncoderPrecision::int8);
  if (timed) {
    for (auto* slot : {&models.preprocessor, &models.encoder, &models.decoder, &models.joint}) {
      *slot = std::make_shared<TimedModel>(*slot);
    }
  }
  return models;
}

struct Hour {
  quillory::files::PrivateTempDir dir{"long-audio-bench"};
  std::filesystem::path file = dir.path() / "hour.wav";
  Hour() { quillory::bench::writeToneSpeechWav(file, 3600, true); }
};
Hour& hour() {
  static Hour h;
  return h;
}

double singleWindowLoopSeconds(AsrManager& manager) {
  AudioSourceFactory factory;
  const auto source = factory.makeDiskBackedSource(hour().file, 16000, AudioConverter::ResamplerQuality::balanced).source;
  std::vector<float> window(ASRConstants::maxModelSamples);
  const auto start = Clock::now();
  for (std::int64_t offset = 0; offset < source.sampleCount(); offset += ASRConstants::maxModelSamples) {
    std::fill(window.begin(), window.end(), 0.0f);
    const std::int64_t n = std::min<std::int64_t>(ASRConstants::maxModelSamples, source.sampleCount() - offset);
    source.copySamples(window.data(), offset, n);
    TdtDecoderState state = TdtDecoderState::make(2);
    benchmark::DoNotOptimize(manager.transcribe(std::span<const float>(window.data(), static_cast<std::size_t>(n)), state));
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_OneHourLongAudio(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  ml::setExpectedParallelModels(workers);
  const AsrModels models = loadModels(true);
  ASRConfig config = ASRConfig::defaults();
  config.parallelChunkConcurrency = workers;
  AsrManager manager(config, models);
  AsrManager single(ASRConfig::defaults(), models);
  hour();
  double longSeconds = 0, loopSeconds = 0, outside = 0;
  for (auto _ : state) {
    loopSeconds += singleWindowLoopSeconds(single);
    TimedModel::perThread().clear();
    TdtDecoderState decoderState = TdtDecoderState::make(2);
    const auto start = Clock::now();
    benchmark::DoNotOptimize(manager.transcribe(hour().file, decoderState).text);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double busiest = 0;
    for (const auto& [thread, seconds] : TimedModel::perThread()) busiest = std::max(busiest, seconds);
    longSeconds += wall;
    outside += (wall - busiest) / wall;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["long_audio_s"] = longSeconds / n;
  state.counters["window_loop_s"] = loopSeconds / n;
  state.counters["vs_window_loop"] = longSeconds / loopSeconds;
  state.counters["outside_models_pct"] = outside / n * 100;
  ml::setExpectedParallelModels(1);
}
BENCHMARK(BM_OneHourLongAudio)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
