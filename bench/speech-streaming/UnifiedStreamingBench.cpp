// The unified recognisers on the tone model set: the streaming engine (2080 ms) over a minute of
// tone words in 100 ms buffers against its own model calls replayed bare, and its time outside
// them, over the tone models that carry layers of random weights at the real widths (made by the
// build: make_streaming_tone_models.py --wide), so that the calls cost what real ones do; its peak memory at
// 10 minutes against 1 minute, each in a fresh process, without and with vocabulary boosting;
// the time boosting adds per 15 s segment against that segment's decoding; and the offline
// engine's seam merging over 10 minutes against its model time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "speech/streaming/unified/StreamingUnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedToneAudio.h"
#include "speech/vocabulary/SessionWindowBoosting.h"
#include "speech/vocabulary/UnifiedVocabularyBoosting.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;
using namespace sonwick::testing;
using Clock = std::chrono::steady_clock;

using quillory::bench::RecordingLoader;

// A tone word every 1.2 s, cycling "one two three four.".
std::vector<float> toneMinutes(int minutes) {
  const std::vector<UnifiedWord> cycle{one, two, three, fo, ur, fullStop};
  const int frames = minutes * 750;
  std::vector<SpokenWord> words;
  for (int i = 0, frame = 40; frame + 5 < frames; ++i, frame += 15) words.push_back({cycle[i % 6], frame});
  return speakUnified(words, static_cast<std::size_t>(frames) * 1280);
}

// The audio as the 100 ms buffers a microphone hands over, made before anything is timed.
std::vector<AudioPcmBuffer> buffers(const std::vector<float>& audio) {
  constexpr std::size_t size = 1600;
  std::vector<AudioPcmBuffer> out;
  for (std::size_t at = 0; at < audio.size(); at += size) {
    out.push_back(pcmBuffer(audio.data() + at, std::min(size, audio.size() - at)));
  }
  return out;
}

void streamAll(StreamingUnifiedAsrManager& engine, const std::vector<AudioPcmBuffer>& audio) {
  for (const auto& buffer : audio) {
    engine.appendAudio(buffer);
    engine.processBufferedAudio();
  }
  benchmark::DoNotOptimize(engine.finish());
  benchmark::DoNotOptimize(engine.consumeTokenTimings());
}

void BM_UnifiedStreamingAgainstBareSessions(benchmark::State& state) {
  // One minute: at the real widths a 2080 ms window costs what a real one does, over a second.
  const auto samples = toneMinutes(1);
  const auto audio = buffers(samples);
  RecordingLoader loader;
  StreamingUnifiedAsrManager engine(UnifiedConfig::english(13, 13), UnifiedEncoderPrecision::int8, std::nullopt, loader);
  engine.loadModels(UNIFIED_WIDE_FIXTURE);
  loader.record(true);
  streamAll(engine, audio);
  loader.record(false);
  quillory::bench::BareSessions bare(loader.log);
  bare.run();
  double inside = 0, total = 0;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { bare.run(); },
        [&] {
          engine.reset();
          loader.clearSeconds();
          const auto start = Clock::now();
          streamAll(engine, audio);
          total += std::chrono::duration<double>(Clock::now() - start).count();
          inside += loader.modelSeconds();
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result,
                                  "Unified 2080 ms streaming at the real widths, 1 min in 100 ms buffers, time vs bare "
                                  "Session::Run loop <= 1.05",
                                  "bare Session::Run loop");
    state.counters["outside_models_pct"] = (total - inside) / inside * 100;
    std::printf("GOAL Unified 2080 ms streaming at the real widths, 1 min in 100 ms buffers, time outside model calls "
                "<= 5 %%: %.1f %% (inside the models %.2f s, total %.2f s over %d rounds)\n",
                (total - inside) / inside * 100, inside, total, result.rounds);
  }
  // The front end alone over the same windows, frames reused as the engine reuses them: the part
  // of the time outside the model calls that is signal processing rather than bookkeeping.
  const auto config = UnifiedConfig::english(13, 13);
  UnifiedMelExtractor mel(config.melFeatures, config.windowSamples());
  std::vector<float> window(static_cast<std::size_t>(config.windowSamples()));
  std::size_t windows = 0;
  const double melMs = quillory::bench::millisecondsOf([&] {
    UnifiedStreamingWindower plan{config};
    while (const auto w = plan.nextWindow(static_cast<std::int64_t>(samples.size()), true)) {
      std::fill(std::copy(samples.begin() + w->startSample, samples.begin() + w->endSample, window.begin()),
                window.end(), 0.0f);
      benchmark::DoNotOptimize(
          mel.extract(window, w->endSample - w->startSample, w->startSample / UnifiedMelExtractor::hopLength).mel.data());
      ++windows;
    }
  });
  state.counters["mel_front_end_ms"] = melMs;
  std::printf("Unified streaming: the mel front end of %zu windows takes %.1f ms\n", windows, melMs);
  state.counters["model_calls"] = static_cast<double>(bare.calls());
}
BENCHMARK(BM_UnifiedStreamingAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A one-term vocabulary over the CTC tone models.
const std::filesystem::path ctcToneFolder =
    std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "ctc-tone" / "parakeet-ctc-110m-coreml";
CustomVocabularyContext benchVocabulary() {
  CustomVocabularyContext vocabulary;
  vocabulary.terms.emplace_back("Neill");
  return vocabulary;
}

// In the child: the engine loaded (boosted or not) and the audio made, the high-water mark reset,
// then the stream. Prints the peak above the level before, MiB.
int memoryCase(int minutes, bool boosted) {
  const auto audio = buffers(toneMinutes(minutes));
  StreamingUnifiedAsrManager engine(UnifiedConfig::english(13, 13));
  engine.loadModels(unifiedToneFolder());
  if (boosted) {
    configureVocabularyBoosting(engine, benchVocabulary(), CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m));
  }
  const quillory::bench::PeakMemory memory;
  streamAll(engine, audio);
  std::printf("%f\n", memory.addedPeakMegabytes());
  return 0;
}

void BM_UnifiedStreamingPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    for (const bool boosted : {false, true}) {
      const std::string which = boosted ? "boosted" : "plain";
      std::map<int, double> peaks;
      for (int minutes : {1, 10}) {
        const auto numbers = quillory::bench::runChildCase({"memory", std::to_string(minutes), which});
        if (!numbers) {
          state.SkipWithError("the memory case did not report");
          return;
        }
        peaks[minutes] = numbers->front();
        state.counters["peak_added_MB_" + std::to_string(minutes) + "min_" + which] = peaks[minutes];
      }
      std::printf("GOAL Unified streaming%s peak memory at 10 min within 5 %% of 1 min: %.3fx (10 min %.1f MB, 1 min "
                  "%.1f MB above the loaded engine)\n",
                  boosted ? " with vocabulary boosting" : "", peaks[10] / peaks[1], peaks[10], peaks[1]);
    }
  }
}
BENCHMARK(BM_UnifiedStreamingPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

// Counts the segments the engine hands to the session and times the session's rescoring.
class CountingBoosting final : public WindowVocabularyBoosting {
 public:
  explicit CountingBoosting(std::shared_ptr<const WindowVocabularyBoosting> session) : session_(std::move(session)) {}
  std::size_t termCount() const override { return session_->termCount(); }
  std::optional<WindowRescore> rescore(const std::string& text, const std::vector<TokenTiming>& timings,
                                       std::span<const float> samples, std::stop_token stop) const override {
    ++segments;
    const auto start = Clock::now();
    auto out = session_->rescore(text, timings, samples, stop);
    sessionMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return out;
  }
  std::string preservingOuterPunctuation(const std::string& replacement,
                                         const std::vector<std::string>& words) const override {
    return session_->preservingOuterPunctuation(replacement, words);
  }
  mutable int segments = 0;
  mutable double sessionMs = 0;

 private:
  std::shared_ptr<const WindowVocabularyBoosting> session_;
};

// The same 10 minutes through two engines, one without boosting (the baseline: the segments'
// decoding) and one with it, in alternating rounds.
void BM_UnifiedStreamingBoostingPerSegment(benchmark::State& state) {
  const auto audio = buffers(toneMinutes(10));
  StreamingUnifiedAsrManager plain(UnifiedConfig::english(13, 13));
  plain.loadModels(unifiedToneFolder());
  StreamingUnifiedAsrManager boosted(UnifiedConfig::english(13, 13));
  boosted.loadModels(unifiedToneFolder());
  auto counting = std::make_shared<CountingBoosting>(std::make_shared<const SessionWindowBoosting>(
      benchVocabulary(), CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m),
      VocabularyBoostingSession::itnDefaultConfig(), VocabularyBoostingSession::Thresholds{}));
  boosted.configureVocabularyBoosting(counting);
  for (auto _ : state) {
    int segments = 0;
    double sessionMs = 0;
    const auto result = quillory::bench::pairedRuns(
        5,
        [&] {
          plain.reset();
          streamAll(plain, audio);
        },
        [&] {
          boosted.reset();
          counting->segments = 0;
          counting->sessionMs = 0;
          streamAll(boosted, audio);
          segments = counting->segments;
          sessionMs = counting->sessionMs;
        });
    state.SetIterationTime(result.caseMs / 1000);
    const double addedMs = (result.caseMs - result.baselineMs) / segments;
    state.counters["segments"] = segments;
    state.counters["added_ms_per_segment"] = addedMs;
    // The session's keyword spotting and rescoring (CTC models included) is most of the added time;
    // the rest is the engine's own work for boosting: holding tokens and audio, cutting segments.
    const double engineMs = (result.caseMs - result.baselineMs - sessionMs) / segments;
    state.counters["engine_ms_per_segment"] = engineMs;
    std::printf("GOAL Unified streaming vocabulary boosting, added time per 15 s segment as a share of its decoding: "
                "%.3f (median of %d paired rounds; %d segments, %.2f ms added per segment, of which %.2f ms in the "
                "session's rescoring and %.2f ms in the engine; decoding %.2f ms per segment)\n",
                result.ratio - 1, result.rounds, segments, addedMs, sessionMs / segments, engineMs,
                result.baselineMs / segments);
  }
}
BENCHMARK(BM_UnifiedStreamingBoostingPerSegment)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The offline engine's windows, decoded one by one through the engine (each under 15 s, so no
// seam), then folded with the seam functions the engine uses over 10 minutes.
void BM_UnifiedOfflineSeamMerging(benchmark::State& state) {
  const auto audio = toneMinutes(10);
  RecordingLoader loader;
  UnifiedAsrManager engine(UnifiedConfig::english(13, 13), UnifiedEncoderPrecision::int8, std::nullopt, loader);
  engine.loadModels(unifiedToneFolder());
  Tokenizer tokenizer(unifiedToneFolder() / "vocab.json");
  Vocabulary vocabulary;
  for (const auto& [id, piece] : tokenizer.vocabulary()) vocabulary.emplace(static_cast<int>(id), piece);
  const auto& layout = engine.layout();
  const auto starts = layout.windowStarts(static_cast<std::int64_t>(audio.size()));
  std::vector<ChunkProcessor::TokenList> windows;
  std::vector<ChunkProcessor::WindowFrames> frames;
  loader.clearSeconds();
  const auto all = Clock::now();
  for (const auto start : starts) {
    const auto end = std::min<std::int64_t>(static_cast<std::int64_t>(audio.size()), start + layout.batchWindowSamples());
    const auto result = engine.transcribeWithTimings(std::span(audio).subspan(start, end - start));
    ChunkProcessor::TokenList tokens;
    for (const auto& t : result.tokenTimings) {
      tokens.push_back({static_cast<int>(t.tokenId), static_cast<int>(std::lround(t.startTime / 0.08)) +
                                                         static_cast<int>(start / 1280), t.confidence, 0});
    }
    windows.push_back(std::move(tokens));
    frames.push_back({start / 1280, end / 1280});
  }
  const double engineSeconds = std::chrono::duration<double>(Clock::now() - all).count();
  const double modelSeconds = loader.modelSeconds();
  const auto wordStarts = ChunkProcessor::boundaryTokenIds(vocabulary);
  const auto fold = ChunkProcessor::caseFoldMap(vocabulary);
  double mergeSeconds = 0;
  for (auto _ : state) {
    constexpr int rounds = 20;
    const auto start = Clock::now();
    for (int round = 0; round < rounds; ++round) {
      ChunkProcessor::TokenList merged = windows[0];
      for (std::size_t i = 1; i < windows.size(); ++i) {
        merged = ChunkProcessor::mergeSeam(merged, windows[i], wordStarts, fold, std::nullopt,
                                           std::pair{frames[i - 1], frames[i]}, UnifiedAsrManager::overlapSeconds);
      }
      ChunkProcessor::sortByTimestamp(merged);
      benchmark::DoNotOptimize(ChunkProcessor::dedupeSeamWords(merged, vocabulary, UnifiedAsrManager::overlapSeconds));
    }
    mergeSeconds = std::chrono::duration<double>(Clock::now() - start).count() / rounds;
  }
  state.counters["merge_ms"] = mergeSeconds * 1000;
  state.counters["model_ms"] = modelSeconds * 1000;
  std::printf("GOAL Unified offline 10 min, seam merging vs model time <= 0.01: %.5fx (merging %.3f ms, models %.1f ms, "
              "engine %.1f ms, %zu windows)\n",
              mergeSeconds / modelSeconds, mergeSeconds * 1000, modelSeconds * 1000, engineSeconds * 1000,
              windows.size());
}
BENCHMARK(BM_UnifiedOfflineSeamMerging)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "memory") == 0) {
    return memoryCase(std::atoi(argv[3]), std::strcmp(argv[4], "boosted") == 0);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
