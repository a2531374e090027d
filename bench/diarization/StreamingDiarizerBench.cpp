// The streaming diarizers (LS-EEND, Sortformer and Nemotron-3 with the offline preset's graph, each
// with its tone model from tools/make_streaming_diarizer_tone_models.py) fed a tone conversation in
// 100 ms pieces, 60 minutes unless DIARIZATION_BENCH_MINUTES says otherwise, with the timeline
// keeping at most 1,000 frames of predictions:
// - against a bare loop over the same model session with the inputs the diarizer gave it, in
//   the same order (recorded in a first run): time outside model calls under 5 %;
// - the last sixth (10 of 60 minutes) takes at most 1.1 x the time of the first;
// - peak memory after the full length at most 1.1 x that after a sixth, each in a fresh process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "platform/files/AtomicFile.h"
#include "speech/diarization/lseend/LSEENDDiarizer.h"
#include "speech/diarization/nemotron3/Nemotron3Diarizer.h"
#include "speech/diarization/sortformer/SortformerDiarizer.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using quillory::bench::BareSessions;
using quillory::bench::CallLog;
using quillory::bench::RecordingModel;

const fs::path fixtures = fs::path(QUILLORY_ONNX_FIXTURES) / "streaming-diarizer-tone";
constexpr std::size_t piece = 1600;  // 100 ms

double minutes() {
  const char* text = std::getenv("DIARIZATION_BENCH_MINUTES");
  return text ? std::atof(text) : 60.0;
}

DiarizerTimelineConfig boundedTimeline(std::int64_t speakers, float frameSeconds) {
  auto config = DiarizerTimelineConfig::defaults(speakers, frameSeconds);
  config.maxStoredFrames = 1000;
  return config;
}

// One stream of a diarizer: pieces in, then the end.
struct Stream {
  std::function<void(std::span<const float>)> feed;
  std::function<void()> finish;
};

Stream diarizerStream(std::shared_ptr<Diarizer> diarizer) {
  return {[diarizer](std::span<const float> samples) { benchmark::DoNotOptimize(diarizer->process(samples, std::nullopt)); },
          [diarizer] { diarizer->finalizeSession(); }};
}

std::vector<float> nemotron3Silence() {
  std::error_code error;
  const auto bytes = quillory::files::readFile(fixtures / "nemotron3" / Nemotron3Models::silenceFileName, error).value();
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// A diarizer family: its tone model, the tones its slots hear, and a stream over a model.
struct Family {
  std::string name;
  fs::path model;
  std::vector<double> tones;
  std::function<Stream(std::shared_ptr<ml::Model>)> open;
};

const Family& family(const std::string& name) {
  static const Family lseend{
      "LS-EEND", fixtures / "ls-eend/ami/optimized/ami/100ms/ls_eend_ami_100ms.mlmodelc", {500.0, 1200.0, 2300.0},
      [](std::shared_ptr<ml::Model> model) {
        return diarizerStream(std::make_shared<LSEENDDiarizer>(LSEENDModel(std::move(model)), boundedTimeline(1, 0.1f)));
      }};
  static const Family sortformer{
      "Sortformer", fixtures / "sortformer/v3/fp16/Sortformer_v2.1.mlmodelc", {303.9759, 888.5449, 2023.7215},
      [](std::shared_ptr<ml::Model> model) {
        const auto config = SortformerConfig::defaultPreset();
        auto diarizer = std::make_shared<SortformerDiarizer>(config, boundedTimeline(4, config.frameDurationSeconds()));
        diarizer->initialize(SortformerModels(config, std::move(model), 0));
        return diarizerStream(diarizer);
      }};
  static const Family nemotron3{
      "Nemotron-3", fixtures / "nemotron3/monolithic/v2/Nemotron3Diarizer_offline.mlmodelc",
      {303.9759, 888.5449, 1628.9104},
      [](std::shared_ptr<ml::Model> model) {
        const auto& config = Nemotron3Config::offline();
        auto diarizer = std::make_shared<Nemotron3Diarizer>(
            config, Nemotron3Models(config, std::move(model), nemotron3Silence(), std::nullopt, 0));
        return Stream{[diarizer](std::span<const float> samples) {
                        diarizer->appendAudio(samples);
                        benchmark::DoNotOptimize(diarizer->processBufferedAudio());
                      },
                      [diarizer] { benchmark::DoNotOptimize(diarizer->finishStream()); }};
      }};
  return name == lseend.name ? lseend : name == nemotron3.name ? nemotron3 : sortformer;
}

// Three tones taking turns of 2 to 6 s with 1 s pauses, made piece by piece so that a long
// recording is never held whole.
class Conversation {
 public:
  Conversation(double totalMinutes, std::vector<double> tones)
      : total_(std::size_t(totalMinutes * 60 * 16000)), tones_(std::move(tones)) {}
  bool done() const { return at_ >= total_; }
  std::span<const float> next() {
    const auto n = std::min(piece, total_ - at_);
    for (std::size_t i = 0; i < n; ++i, ++at_) {
      if (at_ >= turnEnd_ + 16000) {
        speaker_ = random_() % tones_.size();
        turnEnd_ = at_ + 16000 * (2 + random_() % 5);
      }
      buffer_[i] = at_ < turnEnd_ ? 0.3f * float(std::sin(2 * M_PI * tones_[speaker_] * double(at_) / 16000.0)) : 0.0f;
    }
    return std::span<const float>(buffer_).first(n);
  }

 private:
  std::size_t total_, at_ = 0, turnEnd_ = 0;
  std::vector<double> tones_;
  std::size_t speaker_ = 0;
  std::mt19937 random_{5};
  std::vector<float> buffer_ = std::vector<float>(piece);
};

std::shared_ptr<ml::Model> loadGraph(const Family& f) {
  ml::ModelConfiguration configuration;
  configuration.computeUnits = ComputeUnits::cpuOnly;
  return ml::onnxLoader().load(f.model, configuration);
}

// Streams `samples` samples piece by piece; returns the seconds of each sixth of them.
template <class Source>
std::vector<double> stream(const Family& f, const std::shared_ptr<ml::Model>& model, Source& audio,
                           std::size_t samples) {
  const auto diarizer = f.open(model);
  const auto sixth = samples / 6;
  std::vector<double> sixths;
  std::size_t at = 0;
  auto start = std::chrono::steady_clock::now();
  while (at < samples) {
    const auto next = audio(at);
    diarizer.feed(next);
    const auto before = at;
    at += next.size();
    if (at / sixth != before / sixth) {
      const auto now = std::chrono::steady_clock::now();
      sixths.push_back(std::chrono::duration<double>(now - start).count());
      start = now;
    }
  }
  diarizer.finish();
  return sixths;
}

void overhead(benchmark::State& state, const Family& f) {
  const auto length = minutes();
  // Made before the timing starts: only the diarizer is timed.
  std::vector<float> samples;
  for (Conversation conversation(length, f.tones); !conversation.done();) {
    const auto next = conversation.next();
    samples.insert(samples.end(), next.begin(), next.end());
  }
  auto pieces = [&](std::size_t at) {
    return std::span<const float>(samples).subspan(at, std::min(piece, samples.size() - at));
  };
  CallLog log;
  auto recorder = std::make_shared<RecordingModel>(loadGraph(f), f.model / "model.onnx", log);
  recorder->recording = true;
  stream(f, recorder, pieces, samples.size());
  recorder->recording = false;
  BareSessions bare(log);
  std::vector<double> sixths;
  double caseMs = 0, modelMs = 0;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(3, [&] { bare.run(); }, [&] {
      recorder->seconds = 0;
      caseMs = quillory::bench::millisecondsOf([&] { sixths = stream(f, recorder, pieces, samples.size()); });
      modelMs = recorder->seconds * 1000;
    });
    quillory::bench::reportPaired(state, result, f.name + " streaming, time beside its model calls, at most 1.05x",
                                  "bare model loop");
  }
  // The same split inside the last run, free of the pairing's noise.
  const auto outside = caseMs - modelMs;
  state.counters["outside_over_inside"] = outside / modelMs;
  std::printf("%s streaming, one run: %.1f ms in model calls, %.1f ms beside them (%.2fx)\n", f.name.c_str(), modelMs,
              outside, outside / modelMs);
  if (sixths.size() >= 6) {
    const auto first = sixths.front(), last = sixths.back();
    state.counters["drift"] = last / first;
    std::printf("GOAL %s streaming, last sixth over the first, at most 1.1x: %.2fx (%.1f ms vs %.1f ms; sixths",
                f.name.c_str(), last / first, last * 1000, first * 1000);
    for (const auto t : sixths) std::printf(" %.1f", t * 1000);
    std::printf(" ms)\n");
  }
}

void peakMemory(benchmark::State& state, const Family& f) {
  const double full = minutes();
  for (auto _ : state) {
    const auto small = quillory::bench::runChildCase({"streaming-memory", f.name, std::to_string(full / 6)});
    const auto large = quillory::bench::runChildCase({"streaming-memory", f.name, std::to_string(full)});
    if (!small || !large) {
      state.SkipWithError("memory child failed");
      return;
    }
    const double ratio = large->front() / small->front();
    state.counters["ratio"] = ratio;
    std::printf("GOAL %s peak memory at %.1f min over %.1f min, at most 1.1x: %.2fx (%.1f MiB vs %.1f MiB)\n",
                f.name.c_str(), full, full / 6, ratio, large->front(), small->front());
  }
}

void BM_LSEENDStreamingOverhead(benchmark::State& state) { overhead(state, family("LS-EEND")); }
void BM_LSEENDPeakMemory(benchmark::State& state) { peakMemory(state, family("LS-EEND")); }
void BM_SortformerStreamingOverhead(benchmark::State& state) { overhead(state, family("Sortformer")); }
void BM_SortformerPeakMemory(benchmark::State& state) { peakMemory(state, family("Sortformer")); }
BENCHMARK(BM_LSEENDStreamingOverhead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LSEENDPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortformerStreamingOverhead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortformerPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_Nemotron3StreamingOverhead(benchmark::State& state) { overhead(state, family("Nemotron-3")); }
void BM_Nemotron3PeakMemory(benchmark::State& state) { peakMemory(state, family("Nemotron-3")); }
BENCHMARK(BM_Nemotron3StreamingOverhead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nemotron3PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A fresh process's case: the peak memory a stream of `length` minutes adds.
int streamingMemoryChild(const std::string& name, double length) {
  const auto& f = family(name);
  const auto model = loadGraph(f);
  quillory::bench::PeakMemory peak;
  Conversation conversation(length, f.tones);
  auto pieces = [&](std::size_t) { return conversation.next(); };
  stream(f, model, pieces, std::size_t(length * 60 * 16000));
  std::printf("%f\n", peak.addedPeakMegabytes());
  return 0;
}

}  // namespace sonwick
