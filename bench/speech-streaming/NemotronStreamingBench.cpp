// The English Nemotron streaming recogniser (2240 ms chunks) on the tone model set, fed 100 ms
// buffers (real ONNX Runtime sessions):
// - Against a bare loop: 2 minutes of tones recognised once while every model call's inputs are
//   recorded, then again timed; the baseline is a bare loop of Ort::Session::Run over sessions of
//   the same files with those inputs. The models carry layers of random weights at the real widths
//   (made by the build: make_nemotron_tone_models.py --wide), so that the calls cost what real ones
//   do. Goal: the recogniser's time outside its model calls at most 5 % of the bare loop's (the
//   log-mel front end is reported on its own: it is the recogniser's work, not overhead).
// - Peak memory for 1 and 10 minutes, each in a fresh process ("--child memory <minutes>"): the
//   peak resident memory above the level after loading. Goal: 10 minutes within 5 % of 1.
#include <benchmark/benchmark.h>


#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "bench/support/StreamingBareSessions.h"
#include "bench/support/StreamingToneRuns.h"
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"

namespace {

using namespace sonwick;
using quillory::bench::streamTones;

std::filesystem::path toneFolder() {
  return std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "nemotron-tone" / "nemotron_coreml_2240ms";
}

void BM_Nemotron2240AgainstBareSessions(benchmark::State& state) {
  // Two minutes: at the real widths a 2240 ms chunk and its decoder steps cost what real ones do.
  constexpr double minutes = 2;
  quillory::bench::RecordingLoader loader;
  StreamingNemotronAsrManager manager(std::nullopt, NemotronChunkSize::ms2240, loader);
  manager.loadModelsFrom(NEMOTRON_WIDE_FIXTURE);
  quillory::bench::reportAgainstBareSessions(state, "Nemotron 2240 ms at the real widths", loader, minutes, 35840,
                                             [&] { manager.reset(); }, [&] { return streamTones(manager, minutes * 60); });
}
BENCHMARK(BM_Nemotron2240AgainstBareSessions)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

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

int main(int argc, char** argv) { return quillory::bench::runStreamingBenchmarks(argc, argv, memoryCase); }
