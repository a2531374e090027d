#pragma once
// A streaming recogniser timed over some minutes of tones against the bare replay of its own model
// calls: one run records the inputs of every model call (the recogniser loaded through the
// RecordingLoader), the timed run records nothing, and the bare loop runs Ort::Session::Run over
// sessions of the same files with those inputs. The log-mel front end over as many chunks is
// reported on its own: it is the recogniser's work, not overhead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/PairedRuns.h"
#include "bench/support/RecordedModelCalls.h"
#include "speech/audio/AudioMelSpectrogram.h"

namespace quillory::bench {

// `stream` recognises `minutes` of tones from a fresh stream (`reset` before each timed run);
// `chunkSamples` is the recogniser's chunk length, for the front end's share. Prints a GOAL line
// under `label`.
inline void reportAgainstBareSessions(benchmark::State& state, const char* label, RecordingLoader& loader,
                                      double minutes, std::size_t chunkSamples, const std::function<void()>& reset,
                                      const std::function<std::string()>& stream) {
  loader.record(true);
  stream();
  loader.record(false);
  BareSessions bare(loader.log);
  bare.run();
  for (auto _ : state) {
    reset();
    loader.clearSeconds();
    const double engineMs = millisecondsOf([&] { benchmark::DoNotOptimize(stream()); });
    const double insideMs = loader.modelSeconds() * 1000;
    const double bareMs = millisecondsOf([&] { bare.run(); });
    sonwick::AudioMelSpectrogram mel;
    const std::vector<float> chunk(chunkSamples, 0.1f);
    const double melMs = millisecondsOf([&] {
      for (std::size_t i = 0; i < static_cast<std::size_t>(minutes * 60 * 16000) / chunkSamples; ++i) benchmark::DoNotOptimize(mel.computeFlat(chunk).mel.data());
    });
    const double outsideMs = engineMs - insideMs;
    state.SetIterationTime(engineMs / 1000);
    state.counters["outside_vs_bare_pct"] = outsideMs / bareMs * 100;
    state.counters["outside_without_mel_vs_bare_pct"] = (outsideMs - melMs) / bareMs * 100;
    state.counters["model_calls"] = static_cast<double>(bare.calls());
    std::printf("GOAL %s, %g min of tones in 100 ms buffers, time outside model calls <= 5 %% of a bare Session::Run "
                "loop over the recorded inputs: %.1f %% (%.1f %% without the log-mel front end; engine %.0f ms, inside "
                "models %.0f ms, bare loop %.0f ms, mel %.0f ms, %zu calls)\n",
                label, minutes, outsideMs / bareMs * 100, (outsideMs - melMs) / bareMs * 100, engineMs, insideMs, bareMs, melMs,
                static_cast<std::size_t>(bare.calls()));
  }
  loader.log.clear();
}

}  // namespace quillory::bench
