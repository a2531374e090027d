// The Whisper pipeline against the bare model calls it makes, the tokenizer's throughput, and
// the peak memory of transcribing a 10-minute file.
//
// Overhead: the transcribe task runs over 30 s of tones with the tone models that carry layers of
// random weights at the tiny size's real widths (two windows, 22 decoder steps), so that the
// model calls cost what real ones do, while every model call's inputs are recorded. The decoding
// step is weighed alone, where the overhead is (the two encoder windows would dilute it): the
// baseline replays all the task's model calls with nothing but Session::Run over the engine's
// own sessions and times the decoder's calls among them, against the task's time less its
// feature and encoder calls; task and baseline run in alternating rounds, as many as the ratio
// needs to settle, in each of seven fresh processes, and the figure is their median. The package
// logs at info level, as in the program.
// BM_TenMinuteFile transcribes a 10-minute file through the facade and reports the peak resident
// memory ("peak_MB", and "added_peak_MB" above what the process held when the case began) beside
// BM_LoadTenMinuteFile, which only loads the file. Each case resets the high-water mark at its
// start, so neither reports a peak that an earlier case (the pipeline's recorded inputs) set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include "bench/support/BareSessionComparison.h"
#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/audio/TestAudio.h"
#include "whisper/core/Logging.h"
#include "whisper/facade/Murmel.h"
#include "whisper/pipeline/ToneModels.h"
#include "whisper/pipeline/TranscribeTask.h"

namespace {

using namespace murmel;
namespace ml = quillory::ml;
using quillory::bench::RecordingModel;

testing::ToneModels& models() {
  static testing::ToneModels m;
  return m;
}

std::vector<float> window() {
  return testing::toneAudio(30, {{400, 1, 3}, {800, 5, 7}, {1200, 10, 12}, {1600, 15, 17}, {2000, 20, 22}, {400, 25, 27}});
}

// One fresh process's paired rounds of the decoding step against its bare replay (the child of
// BM_PipelineAgainstBareSessions), printed as compareInFreshProcesses reads them.
int decodingRoundsChild() {
  const auto audio = window();
  const std::filesystem::path folder = WHISPER_WIDE_FIXTURE;
  testing::ToneModels m(folder);
  quillory::bench::CallLog log;
  std::vector<std::shared_ptr<RecordingModel>> wrappers;
  const std::pair<WhisperMLModel*, const char*> slots[] = {{m.featureExtractor.get(), "MelSpectrogram.mlmodelc"},
                                                           {m.audioEncoder.get(), "AudioEncoder.mlmodelc"},
                                                           {m.textDecoder.get(), "TextDecoder.mlmodelc"}};
  for (const auto& [slot, name] : slots) {
    wrappers.push_back(std::make_shared<RecordingModel>(slot->model(), folder / name / "model.onnx", log));
    slot->setModel(wrappers.back());
  }
  Logging::setLevel(LogLevel::info);
  auto transcribe = [&] {
    TranscribeTask task({}, nullptr, nullptr, m.audioEncoder, m.featureExtractor, std::make_shared<SegmentSeeker>(),
                        m.textDecoder, m.tokenizer);
    return task.run(audio);
  };
  for (auto& w : wrappers) w->recording = true;
  transcribe();
  for (auto& w : wrappers) w->recording = false;
  // The decoding step alone: the decoder's calls timed in a bare replay of all the task's calls,
  // each in its place after the window's feature and encoder calls, against the task less the
  // time of its feature and encoder calls (all the rest of the task counts against its decoding).
  // A replay of the decoder's calls alone ran them back to back, each finding what the one before
  // left in the caches and the runtime's threads awake, where the task's first steps of a window
  // follow its encoder: that replay was 6-10 % faster per call than the same calls in their place.
  // The replay runs over the engine's own sessions: a second session of the same file put its
  // copy of the weights elsewhere in memory, and two such copies ran the same calls 2-8 % apart
  // for the life of the process, either way round, which hid the engine's own cost. Over the
  // same sessions the engine's decoder calls take what the replayed ones take; the replay keeps
  // feeding one constant cache, where the engine writes each step's update into its cache (a
  // replay that also wrote the updates and picked the likeliest token, in plain loops, was
  // slower than the engine's vectorised filters and prefetched cache writes, so no floor).
  RecordingModel* const decoder = wrappers[2].get();
  quillory::bench::BareSessions bare(log, {}, quillory::bench::BareSessions::Sessions::engines);
  bare.run();
  double inside = 0, decoding = 0;
  const auto result = quillory::bench::pairedMeasures(
      quillory::bench::Settling{.least = 21, .most = 61, .budgetSeconds = 20}, [&] { return bare.runTiming(decoder); },
      [&] {
        for (auto& w : wrappers) w->seconds = 0;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(transcribe());
        const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double step = whole - wrappers[0]->seconds - wrappers[1]->seconds;
        decoding += step;
        inside += decoder->seconds;
        return step * 1000;
      });
  quillory::bench::printBareSessionResult({result, (decoding - inside) / inside * 100, bare.calls()});
  return 0;
}

// The figure is the median of seven fresh processes, each running the paired rounds above: one
// process's ratio moves with where the runtime happens to place the weights and buffers of its
// sessions, 2-4 % between processes for the life of each (1.02-1.055x over eleven runs of one
// process each), which no number of rounds inside one process evens out. "Outside the models"
// is the task's decoding time outside the decoder's calls.
void BM_PipelineAgainstBareSessions(benchmark::State& state) {
  quillory::bench::compareInFreshProcesses(
      state, "Whisper decoding at the real widths, time vs bare decoder Session::Run loop <= 1.05",
      "decoding-rounds", 7);
}
BENCHMARK(BM_PipelineAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

std::string sampleText() {
  std::string text;
  for (int i = 0; i < 200; ++i) text += " the quick brown fox jumps over the lazy dog, café naïve 中文 12345.";
  return text;
}

void BM_TokenizerEncode(benchmark::State& state) {
  const std::string text = sampleText();
  for (auto _ : state) benchmark::DoNotOptimize(models().tokenizer->encode(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TokenizerEncode);

void BM_TokenizerDecode(benchmark::State& state) {
  const std::string text = sampleText();
  const auto tokens = models().tokenizer->encode(text);
  for (auto _ : state) benchmark::DoNotOptimize(models().tokenizer->decode(tokens));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["tokens"] = static_cast<double>(tokens.size());
}
BENCHMARK(BM_TokenizerDecode);

// A plain copy of the same text byte by byte into a vector: the floor any tokenizer is above.
void BM_PlainByteCopy(benchmark::State& state) {
  const std::string text = sampleText();
  for (auto _ : state) {
    std::vector<std::int64_t> bytes(text.begin(), text.end());
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainByteCopy);

std::filesystem::path tenMinuteFile(const std::filesystem::path& folder) {
  const auto file = folder / "ten-minutes.wav";
  std::vector<testing::Tone> tones;
  for (int s = 0; s < 600; s += 4) tones.push_back({400.0f + 400.0f * float((s / 4) % 5), float(s) + 0.5f, float(s) + 2.0f});
  std::vector<std::int16_t> pcm;
  for (float v : testing::toneAudio(600, tones)) pcm.push_back(static_cast<std::int16_t>(v * 32767));
  sonwick::testaudio::writeWav(file, 16000, 1, pcm);
  return file;
}

void BM_LoadTenMinuteFile(benchmark::State& state) {
  quillory::files::PrivateTempDir dir("whisper-bench");
  const auto file = tenMinuteFile(dir.path());
  const quillory::bench::PeakMemory peak;
  for (auto _ : state) benchmark::DoNotOptimize(AudioProcessor::loadAudioAsFloatArray(file));
  state.counters["peak_MB"] = peak.peakMegabytes();
  state.counters["added_peak_MB"] = peak.addedPeakMegabytes();
}
BENCHMARK(BM_LoadTenMinuteFile)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TenMinuteFile(benchmark::State& state) {
  quillory::files::PrivateTempDir dir("whisper-bench");
  const auto file = tenMinuteFile(dir.path());
  MurmelConfig config;
  config.modelFolder = testing::toneFolder();
  const quillory::bench::PeakMemory peak;
  auto murmel = Murmel::create(config);
  for (auto _ : state) benchmark::DoNotOptimize(murmel->transcribe(file));
  state.counters["peak_MB"] = peak.peakMegabytes();
  state.counters["added_peak_MB"] = peak.addedPeakMegabytes();
}
BENCHMARK(BM_TenMinuteFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (quillory::bench::isChildCase(argc, argv, "decoding-rounds")) return decodingRoundsChild();
  return quillory::bench::runBenchmarks(argc, argv);
}
