// The English Nemotron streaming recogniser (2240 ms chunks) on the tone model set, fed 100 ms
// buffers (real ONNX Runtime sessions):
// - Against a bare loop: 10 minutes of tones recognised once while every model call's inputs are
//   recorded, then again timed; the baseline is a bare loop of Ort::Session::Run over sessions of
//   the same files with those inputs. Goal: the recogniser's time outside its model calls at most
//   5 % of the bare loop's (the log-mel front end is reported on its own: it is the recogniser's
//   work, not overhead).
// - Peak memory for 1 and 10 minutes, each in a fresh process ("--child memory <minutes>"): the
//   peak resident memory above the level after loading. Goal: 10 minutes within 5 % of 1.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "bench/support/StreamingToneRuns.h"
#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"

namespace {

using namespace sonwick;
using quillory::bench::streamTones;

std::filesystem::path toneFolder() {
  return std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "nemotron-tone" / "nemotron_coreml_2240ms";
}

void BM_Nemotron2240TenMinutesAgainstBareSessions(benchmark::State& state) {
  quillory::bench::RecordingLoader loader;
  StreamingNemotronAsrManager manager(std::nullopt, NemotronChunkSize::ms2240, loader);
  manager.loadModelsFrom(toneFolder());
  // One run records the model inputs for the bare loop; the timed run records nothing.
  loader.record(true);
  streamTones(manager, 600);
  loader.record(false);
  quillory::bench::BareSessions bare(loader.log);
  bare.run();
  for (auto _ : state) {
    manager.reset();
    loader.clearSeconds();
    const double engineMs = quillory::bench::millisecondsOf([&] { benchmark::DoNotOptimize(streamTones(manager, 600)); });
    const double insideMs = loader.modelSeconds() * 1000;
    const double bareMs = quillory::bench::millisecondsOf([&] { bare.run(); });
    // The log-mel front end the recogniser runs per chunk, alone over as many chunks.
    AudioMelSpectrogram mel;
    const std::vector<float> chunk(35840, 0.1f);
    const double melMs = quillory::bench::millisecondsOf([&] {
      for (int i = 0; i < 600 * 16000 / 35840; ++i) benchmark::DoNotOptimize(mel.computeFlat(chunk).mel.data());
    });
    const double outsideMs = engineMs - insideMs;
    state.SetIterationTime(engineMs / 1000);
    state.counters["outside_vs_bare_pct"] = outsideMs / bareMs * 100;
    state.counters["outside_without_mel_vs_bare_pct"] = (outsideMs - melMs) / bareMs * 100;
    state.counters["model_calls"] = static_cast<double>(bare.calls());
    std::printf("GOAL Nemotron 2240 ms, 10 min of tones in 100 ms buffers, time outside model calls <= 5 %% of a "
                "bare Session::Run loop over the recorded inputs: %.1f %% (%.1f %% without the log-mel front end; "
                "engine %.0f ms, inside models %.0f ms, bare loop %.0f ms, mel %.0f ms, %zu calls)\n",
                outsideMs / bareMs * 100, (outsideMs - melMs) / bareMs * 100, engineMs, insideMs, bareMs, melMs,
                static_cast<std::size_t>(bare.calls()));
  }
  loader.log.clear();
}
BENCHMARK(BM_Nemotron2240TenMinutesAgainstBareSessions)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// In the child: the models loaded, the high-water mark reset, then `minutes` of tones.
int memoryCase(double minutes) {
  StreamingNemotronAsrManager manager(std::nullopt, NemotronChunkSize::ms2240);
  manager.loadModelsFrom(toneFolder());
  const quillory::bench::PeakMemory memory;
  benchmark::DoNotOptimize(streamTones(manager, minutes * 60));
  std::printf("%f\n", memory.addedPeakMegabytes());
  return 0;
}

void BM_Nemotron2240PeakMemory(benchmark::State& state) {
  quillory::bench::reportPeakMemoryOneAndTenMinutes(state, "Nemotron 2240 ms");
}
BENCHMARK(BM_Nemotron2240PeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "memory") == 0) {
    return memoryCase(std::atof(argv[3]));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
