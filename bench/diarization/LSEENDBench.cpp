// The LS-EEND diarizer streaming a tone conversation in 100 ms pieces (its tone model from
// tools/make_streaming_diarizer_tone_models.py), 60 minutes unless DIARIZATION_BENCH_MINUTES says
// otherwise, with the timeline keeping at most 1,000 frames of predictions:
// - against a bare loop over the same model session with the inputs the diarizer gave it, in
//   the same order (recorded in a first run): time outside model calls under 5 %;
// - the last sixth (10 of 60 minutes) takes at most 1.1 x the time of the first;
// - peak memory after the full length at most 1.1 x that after 10 minutes, each in a fresh
//   process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "speech/diarization/lseend/LSEENDDiarizer.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using quillory::bench::BareSessions;
using quillory::bench::CallLog;
using quillory::bench::RecordingModel;

const fs::path modelFolder = fs::path(QUILLORY_ONNX_FIXTURES) /
                             "streaming-diarizer-tone/ls-eend/ami/optimized/ami/100ms/ls_eend_ami_100ms.mlmodelc";
constexpr std::size_t piece = 1600;  // 100 ms
constexpr double tones[] = {500.0, 1200.0, 2300.0};

double minutes() {
  const char* text = std::getenv("DIARIZATION_BENCH_MINUTES");
  return text ? std::atof(text) : 60.0;
}

// Three tones taking turns of 2 to 6 s with 1 s pauses, made piece by piece so that a long
// recording is never held whole.
class Conversation {
 public:
  explicit Conversation(double totalMinutes) : total_(std::size_t(totalMinutes * 60 * 16000)) {}
  bool done() const { return at_ >= total_; }
  std::size_t position() const { return at_; }
  std::span<const float> next() {
    const auto n = std::min(piece, total_ - at_);
    for (std::size_t i = 0; i < n; ++i, ++at_) {
      if (at_ >= turnEnd_ + 16000) {
        speaker_ = int(random_() % 3);
        turnEnd_ = at_ + 16000 * (2 + random_() % 5);
      }
      buffer_[i] = at_ < turnEnd_ ? 0.3f * float(std::sin(2 * M_PI * tones[speaker_] * double(at_) / 16000.0)) : 0.0f;
    }
    return std::span<const float>(buffer_).first(n);
  }

 private:
  std::size_t total_, at_ = 0, turnEnd_ = 0;
  int speaker_ = 0;
  std::mt19937 random_{5};
  std::vector<float> buffer_ = std::vector<float>(piece);
};

DiarizerTimelineConfig boundedTimeline() {
  auto config = DiarizerTimelineConfig::defaults(1, 0.1f);
  config.maxStoredFrames = 1000;
  return config;
}

std::shared_ptr<ml::Model> loadGraph() {
  ml::ModelConfiguration configuration;
  configuration.computeUnits = ComputeUnits::cpuOnly;
  return ml::onnxLoader().load(modelFolder, configuration);
}

// Streams the conversation in 100 ms pieces; returns the seconds of each sixth of
// it (10 minutes of 60).
template <class Source>
std::vector<double> stream(const std::shared_ptr<ml::Model>& model, Source& audio, std::size_t samples) {
  LSEENDDiarizer diarizer(LSEENDModel(model), boundedTimeline());
  const auto sixth = samples / 6;
  std::vector<double> sixths;
  std::size_t at = 0;
  auto start = std::chrono::steady_clock::now();
  while (at < samples) {
    const auto next = audio(at);
    benchmark::DoNotOptimize(diarizer.process(next, std::nullopt));
    const auto before = at;
    at += next.size();
    if (at / sixth != before / sixth) {
      const auto now = std::chrono::steady_clock::now();
      sixths.push_back(std::chrono::duration<double>(now - start).count());
      start = now;
    }
  }
  diarizer.finalizeSession();
  return sixths;
}

std::size_t samplesOf(double length) { return std::size_t(length * 60 * 16000); }

void BM_LSEENDStreamingOverhead(benchmark::State& state) {
  const auto length = minutes();
  // Made before the timing starts: only the diarizer is timed.
  std::vector<float> samples;
  for (Conversation conversation(length); !conversation.done();) {
    const auto next = conversation.next();
    samples.insert(samples.end(), next.begin(), next.end());
  }
  auto pieces = [&](std::size_t at) {
    return std::span<const float>(samples).subspan(at, std::min(piece, samples.size() - at));
  };
  CallLog log;
  auto recorder = std::make_shared<RecordingModel>(loadGraph(), modelFolder / "model.onnx", log);
  recorder->recording = true;
  stream(recorder, pieces, samples.size());
  recorder->recording = false;
  BareSessions bare(log);
  std::vector<double> sixths;
  double lastCaseMs = 0, lastModelMs = 0;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(3, [&] { bare.run(); }, [&] {
      recorder->seconds = 0;
      lastCaseMs = quillory::bench::millisecondsOf([&] { sixths = stream(recorder, pieces, samples.size()); });
      lastModelMs = recorder->seconds * 1000;
    });
    quillory::bench::reportPaired(state, result, "LS-EEND streaming, time beside its model calls, at most 1.05x",
                                  "bare model loop");
    // The same split inside one run, free of the pairing's noise, and what of the time beside the
    // model is the log-mel front end (the feature provider alone over the same pieces).
    const LSEENDModel metadataOnly(recorder);
    const auto frontEnd = quillory::bench::millisecondsOf([&] {
      LSEENDFeatureProvider provider(metadataOnly.metadata());
      for (std::size_t at = 0; at < samples.size(); at += piece) {
        provider.enqueueAudio(pieces(at), std::nullopt, true);
        while (provider.emitNextChunk()) {
        }
      }
    });
    const auto outside = lastCaseMs - lastModelMs;
    state.counters["outside_over_inside"] = outside / lastModelMs;
    std::printf("LS-EEND streaming, one run: %.1f ms in model calls, %.1f ms beside them (%.2fx); the front end "
                "alone takes %.1f ms\n",
                lastModelMs, outside, outside / lastModelMs, frontEnd);
  }
  if (sixths.size() >= 6) {
    const auto first = sixths.front(), last = sixths.back();
    state.counters["drift"] = last / first;
    std::printf("GOAL LS-EEND streaming, last sixth over the first, at most 1.1x: %.2fx (%.1f ms vs %.1f ms; sixths",
                last / first, last * 1000, first * 1000);
    for (const auto t : sixths) std::printf(" %.1f", t * 1000);
    std::printf(" ms)\n");
  }
}
BENCHMARK(BM_LSEENDStreamingOverhead)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LSEENDPeakMemory(benchmark::State& state) {
  const double full = minutes();
  for (auto _ : state) {
    const auto small = quillory::bench::runChildCase({"lseend-memory", std::to_string(full / 6)});
    const auto large = quillory::bench::runChildCase({"lseend-memory", std::to_string(full)});
    if (!small || !large) {
      state.SkipWithError("memory child failed");
      return;
    }
    const double ratio = large->front() / small->front();
    state.counters["ratio"] = ratio;
    std::printf("GOAL LS-EEND peak memory at %.1f min over %.1f min, at most 1.1x: %.2fx (%.1f MiB vs %.1f MiB)\n", full,
                full / 6, ratio, large->front(), small->front());
  }
}
BENCHMARK(BM_LSEENDPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A fresh process's case: the peak memory a stream of `length` minutes adds.
int lseendMemoryChild(double length) {
  const auto model = loadGraph();
  quillory::bench::PeakMemory peak;
  Conversation conversation(length);
  auto pieces = [&](std::size_t) { return conversation.next(); };
  stream(model, pieces, samplesOf(length));
  std::printf("%f\n", peak.addedPeakMegabytes());
  return 0;
}

}  // namespace sonwick
