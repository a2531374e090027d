// Conversion of a one-hour compressed file (44.1 kHz stereo FLAC, made with the ffmpeg program
// in a private temporary folder) to 16 kHz mono float: time, and the peak resident memory the
// conversion adds, whole-array and through the disk-backed source that streams block by block.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/files/PrivateTempDir.h"
#include "speech/audio/AudioConverter.h"
#include "speech/audio/AudioSampleSource.h"
#include "bench/support/PeakMemory.h"

namespace {

const quillory::files::PrivateTempDir& folder() {
  static quillory::files::PrivateTempDir dir("speech-conversion-bench");
  return dir;
}

const std::filesystem::path& oneHourFlac() {
  static const std::filesystem::path path = [] {
    auto file = folder().path() / "one-hour.flac";
    const std::string command = "ffmpeg -loglevel error -y -f lavfi -i 'sine=frequency=440:sample_rate=44100:duration=3600' "
                                "-ac 2 -c:a flac '" + file.string() + "'";
    if (std::system(command.c_str()) != 0) return std::filesystem::path();
    return file;
  }();
  return path;
}

void BM_StreamToDiskBackedSource(benchmark::State& state) {
  if (oneHourFlac().empty()) {
    state.SkipWithError("ffmpeg could not make the input file");
    return;
  }
  sonwick::AudioSourceFactory factory;
  const quillory::bench::PeakMemory memory;
  for (auto _ : state) {
    auto made = factory.makeDiskBackedSource(oneHourFlac(), 16000, sonwick::AudioConverter::ResamplerQuality::balanced);
    benchmark::DoNotOptimize(made.source.sampleCount());
    made.source.cleanup();
  }
  state.counters["peak_added_MB"] = memory.addedPeakMegabytes();
}

void BM_ConvertWholeFileToArray(benchmark::State& state) {
  if (oneHourFlac().empty()) {
    state.SkipWithError("ffmpeg could not make the input file");
    return;
  }
  sonwick::AudioConverter converter;
  const quillory::bench::PeakMemory memory;
  for (auto _ : state) {
    auto samples = converter.resampleAudioFile(oneHourFlac());
    benchmark::DoNotOptimize(samples.data());
  }
  state.counters["peak_added_MB"] = memory.addedPeakMegabytes();
}

}  // namespace

BENCHMARK(BM_StreamToDiskBackedSource)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ConvertWholeFileToArray)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
