#pragma once
// What the streaming recognisers' benchmarks share: a cycle of tone words, streaming it into a
// recogniser as 100 ms buffers, and the peak-memory comparison of 1 and 10 minutes in fresh
// processes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/support/FreshProcess.h"
#include "speech/audio/AudioPcmBuffer.h"

namespace quillory::bench {

// A 3.2 s cycle: "hello", "wor", "ld" (tones of 440, 700 and 1100 Hz, 4, 4 and 3 frames of
// 1,280 samples), then silence. Made once, so that the streams time no sine.
inline const std::vector<float>& toneCycle() {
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
template <class Recogniser>
std::string streamTones(Recogniser& recogniser, double seconds) {
  const auto total = static_cast<std::size_t>(seconds * 16000);
  sonwick::AudioPcmBuffer buffer(sonwick::AudioFormat::monoFloat(16000), 1600);
  for (std::size_t at = 0; at < total; at += 1600) {
    const std::size_t n = std::min<std::size_t>(1600, total - at);
    buffer.setFrameLength(static_cast<std::int64_t>(n));
    float* out = buffer.floatChannel(0);
    const auto& cycle = toneCycle();
    for (std::size_t i = 0; i < n; ++i) out[i] = cycle[(at + i) % cycle.size()];
    recogniser.appendAudio(buffer);
    recogniser.processBufferedAudio();
  }
  return recogniser.finish();
}

// Runs the child cases "memory 1" and "memory 10" (each printing the peak memory it added) and
// reports their ratio under `label`.
inline void reportPeakMemoryOneAndTenMinutes(benchmark::State& state, const char* label) {
  std::map<int, double> peaks;
  for (auto _ : state) {
    for (int minutes : {1, 10}) {
      const auto numbers = runChildCase({"memory", std::to_string(minutes)});
      if (!numbers || numbers->empty()) {
        state.SkipWithError("the memory case did not report");
        return;
      }
      peaks[minutes] = numbers->front();
      state.counters["peak_added_MB_" + std::to_string(minutes) + "min"] = peaks[minutes];
    }
  }
  std::printf("GOAL %s peak memory at 10 min within 5 %% of 1 min: %.3f (10 min %.2f MB, 1 min %.2f MB)\n", label,
              peaks[10] / peaks[1], peaks[10], peaks[1]);
}

// The main of a streaming benchmark whose fresh-process case "--child memory <minutes>" is
// `memoryCase`.
inline int runStreamingBenchmarks(int argc, char** argv, int (*memoryCase)(double minutes)) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "memory") == 0) {
    return memoryCase(std::atof(argv[3]));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace quillory::bench
