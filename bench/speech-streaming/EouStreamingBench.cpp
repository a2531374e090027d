// The end-of-utterance recogniser (160 ms chunks), fed 100 ms buffers (real ONNX Runtime
// sessions). The two time cases run over the tone models that carry layers of random weights at
// the real widths (made by the build: make_streaming_tone_models.py --wide), so that the model
// calls cost what real ones do; the memory case over the tone set:
// - Overhead over 10 minutes: the recogniser's wall time against the time spent inside its model
//   calls. Goal: outside the models at most 5 %.
// - Against a bare loop: a 5 s stretch is recognised while every model call's inputs are
//   recorded; the baseline is a bare loop of Ort::Session::Run over sessions of the same files
//   with those inputs, in alternating rounds with the recogniser; with the program's intra-op
//   threads and with one.
// - Peak memory for 1 and 10 minutes, each in a fresh process ("--child memory <minutes>"): the
//   peak resident memory above the level after loading. Goal: 10 minutes within 5 % of 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "bench/support/StreamingToneRuns.h"
#include "speech/streaming/eou/StreamingEouAsrManager.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;
using Clock = std::chrono::steady_clock;

std::filesystem::path toneFolder() {
  return std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "streaming-tone" / "parakeet-eou-streaming" / "160ms";
}

std::filesystem::path wideFolder() { return EOU_WIDE_FIXTURE; }

using quillory::bench::RecordingLoader;
using quillory::bench::streamTones;
using quillory::bench::toneCycle;

StreamingEouConfig eou160() {
  StreamingEouConfig config;
  config.chunkSize = StreamingChunkSize::ms160;
  config.fusedDecoder = false;
  return config;
}

void BM_Eou160TenMinutesOutsideModels(benchmark::State& state) {
  RecordingLoader loader;
  StreamingEouAsrManager manager(eou160(), loader);
  manager.loadModelsFrom(wideFolder());
  streamTones(manager, 2);  // the sessions' first runs allocate their buffers
  for (auto _ : state) {
    manager.reset();
    loader.clearSeconds();
    const auto start = Clock::now();
    benchmark::DoNotOptimize(streamTones(manager, 600));
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    const double inside = loader.modelSeconds();
    const double outside = (total - inside) / inside * 100;
    // The log-mel front end the recogniser runs per chunk, alone over as many chunks.
    AudioMelSpectrogram mel;
    const std::vector<float> chunk(toneCycle().begin(), toneCycle().begin() + 2560);
    const double melSeconds = quillory::bench::millisecondsOf([&] {
      for (int i = 0; i < 600 * 16000 / 1280; ++i) benchmark::DoNotOptimize(mel.computeFlat(chunk).mel.data());
    }) / 1000;
    state.SetIterationTime(total);
    state.counters["outside_models_pct"] = outside;
    state.counters["mel_pct"] = melSeconds / inside * 100;
    std::printf("GOAL EOU 160 ms at the real widths, 10 min of tones in 100 ms buffers, time outside model calls <= 5 %%: %.1f %% "
                "(inside the models %.2f s, total %.2f s; the log-mel front end alone %.1f %% of model time)\n",
                outside, inside, total, melSeconds / inside * 100);
  }
}
BENCHMARK(BM_Eou160TenMinutesOutsideModels)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// With the program's intra-op threads (Arg 0) and with one (Arg 1): on a shared, loaded machine
// the scheduling of many worker threads moves both sides by more than the engine's own work, so
// the single-threaded figure is the steadier measure of what the engine adds.
void BM_Eou160AgainstBareSessions(benchmark::State& state) {
  StreamingEouConfig config = eou160();
  config.configuration.intraOpThreads = static_cast<int>(state.range(0));
  RecordingLoader loader;
  StreamingEouAsrManager manager(config, loader);
  manager.loadModelsFrom(wideFolder());
  loader.log.clear();
  loader.record(true);
  streamTones(manager, 5);
  loader.record(false);
  quillory::bench::BareSessions bare(loader.log, config.configuration);
  bare.run();
  const std::string threads = state.range(0) == 0 ? "the program's intra-op threads" : "one intra-op thread";
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        15, [&] { bare.run(); },
        [&] {
          manager.reset();
          benchmark::DoNotOptimize(streamTones(manager, 5));
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(
        state, result, "EOU 160 ms at the real widths, 5 s of tones, " + threads + ", time vs bare Session::Run loop <= 1.05",
        "bare Session::Run loop");
  }
  state.counters["model_calls"] = static_cast<double>(bare.calls());
  loader.log.clear();
}
BENCHMARK(BM_Eou160AgainstBareSessions)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// In the child: the models loaded, the high-water mark reset, then `minutes` of tones.
int memoryCase(double minutes) {
  StreamingEouAsrManager manager(eou160());
  manager.loadModelsFrom(toneFolder());
  const quillory::bench::PeakMemory memory;
  benchmark::DoNotOptimize(streamTones(manager, minutes * 60));
  std::printf("%f\n", memory.addedPeakMegabytes());
  return 0;
}

void BM_Eou160PeakMemory(benchmark::State& state) {
  quillory::bench::reportPeakMemoryOneAndTenMinutes(state, "EOU 160 ms");
}
BENCHMARK(BM_Eou160PeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return quillory::bench::runStreamingBenchmarks(argc, argv, memoryCase); }
