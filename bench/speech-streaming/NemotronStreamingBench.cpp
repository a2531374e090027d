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

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"

namespace {

using namespace sonwick;
using Clock = std::chrono::steady_clock;

std::filesystem::path toneFolder() {
  return std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "nemotron-tone" / "nemotron_coreml_2240ms";
}

// A 3.2 s cycle: "hello", "wor", "ld" (tones of 440, 700 and 1100 Hz, 4, 4 and 3 frames of
// 1,280 samples), then silence.
const std::vector<float>& toneCycle() {
  static const std::vector<float> cycle = [] {
    std::vector<float> samples(40 * 1280, 0.0f);
    const std::pair<int, double> words[] = {{4, 440.0}, {4, 700.0}, {3, 1100.0}};
    std::size_t at = 0;
    for (const auto& [frames, frequency] : words) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * 1280; ++i, ++at) {
        samples[at] = static_cast<float>(0.3 * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / 16000.0));
      }
    }
    return samples;
  }();
  return cycle;
}

// `seconds` of the cycle in 100 ms buffers, each appended and processed, then finish.
std::string streamTones(StreamingNemotronAsrManager& manager, double seconds) {
  const auto total = static_cast<std::size_t>(seconds * 16000);
  AudioPcmBuffer buffer(AudioFormat::monoFloat(16000), 1600);
  for (std::size_t at = 0; at < total; at += 1600) {
    const std::size_t n = std::min<std::size_t>(1600, total - at);
    buffer.setFrameLength(static_cast<std::int64_t>(n));
    float* out = buffer.floatChannel(0);
    const auto& cycle = toneCycle();
    for (std::size_t i = 0; i < n; ++i) out[i] = cycle[(at + i) % cycle.size()];
    manager.appendAudio(buffer);
    manager.processBufferedAudio();
  }
  return manager.finish();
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
  std::map<int, double> peaks;
  for (auto _ : state) {
    for (int minutes : {1, 10}) {
      const auto numbers = quillory::bench::runChildCase({"memory", std::to_string(minutes)});
      if (!numbers || numbers->empty()) {
        state.SkipWithError("the memory case did not report");
        return;
      }
      peaks[minutes] = numbers->front();
      state.counters["peak_added_MB_" + std::to_string(minutes) + "min"] = peaks[minutes];
    }
  }
  std::printf("GOAL Nemotron 2240 ms peak memory at 10 min within 5 %% of 1 min: %.3f (10 min %.2f MB, 1 min %.2f MB)\n",
              peaks[10] / peaks[1], peaks[10], peaks[1]);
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
