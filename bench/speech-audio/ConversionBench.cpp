// Conversion of one hour of 44.1 kHz stereo audio, as FLAC and as AAC (made with the ffmpeg program
// in a private temporary folder), to 16 kHz mono float: the library's whole-file conversion
// against FFmpeg decoding and resampling the same file on its own (the reader and swresample
// straight into one array), in alternating rounds; then the peak resident memory each adds.
// Goal: at most 1.2x FFmpeg's time. The disk-backed source, which streams block by block, is
// timed and measured on its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/media/AudioReader.h"
#include "speech/audio/AudioConverter.h"
#include "speech/audio/AudioSampleSource.h"

namespace {

const quillory::files::PrivateTempDir& folder() {
  static quillory::files::PrivateTempDir dir("speech-conversion-bench");
  return dir;
}

// One hour of a tone with `codec` into `name`; empty when ffmpeg failed.
std::filesystem::path makeInput(const std::string& name, const std::string& codec) {
  auto file = folder().path() / name;
  const std::string command = "ffmpeg -loglevel error -y -f lavfi -i 'sine=frequency=440:sample_rate=44100:duration=3600' "
                              "-ac 2 " + codec + " '" + file.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  return file;
}

const std::filesystem::path& input(const std::string& kind) {
  static const std::filesystem::path flac = makeInput("one-hour.flac", "-c:a flac");
  static const std::filesystem::path aac = makeInput("one-hour.m4a", "-c:a aac -b:a 128k");
  return kind == "aac" ? aac : flac;
}

// FFmpeg on its own: every frame decoded and resampled to 16 kHz mono by swresample, into one
// array.
std::vector<float> ffmpegDecode(const std::filesystem::path& path) {
  quillory::media::AudioReader reader(path);
  quillory::media::SampleConverter converter(reader, 16000, 1);
  // Room for the whole result from the start, so that growing the array adds nothing to the peak.
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(reader.frameCount() * 16000 / reader.sampleRate()) + 16384);
  while (const AVFrame* frame = reader.nextFrame()) converter.convert(frame, out);
  converter.convert(nullptr, out);
  return out;
}

void BM_ConvertToArray(benchmark::State& state, const std::string& kind) {
  const auto& path = input(kind);
  if (path.empty()) {
    state.SkipWithError("ffmpeg could not make the input file");
    return;
  }
  sonwick::AudioConverter converter;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        3, [&] { benchmark::DoNotOptimize(ffmpegDecode(path).data()); },
        [&] { benchmark::DoNotOptimize(converter.resampleAudioFile(path).data()); });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, kind + " -> 16 kHz array, time vs FFmpeg <= 1.2", "FFmpeg decode");
  }
}

void BM_ConvertToArrayMemory(benchmark::State& state, const std::string& kind) {
  const auto& path = input(kind);
  if (path.empty()) {
    state.SkipWithError("ffmpeg could not make the input file");
    return;
  }
  sonwick::AudioConverter converter;
  for (auto _ : state) {
    double baseline = 0, added = 0;
    {
      const quillory::bench::PeakMemory memory;
      benchmark::DoNotOptimize(ffmpegDecode(path).data());
      baseline = memory.addedPeakMegabytes();
    }
    {
      const quillory::bench::PeakMemory memory;
      benchmark::DoNotOptimize(converter.resampleAudioFile(path).data());
      added = memory.addedPeakMegabytes();
    }
    state.counters["peak_added_MB"] = added;
    state.counters["baseline_peak_added_MB"] = baseline;
    state.counters["ratio"] = added / baseline;
    std::printf("GOAL %s -> 16 kHz array, peak memory vs FFmpeg: %.2fx (FFmpeg decode %.0f MB, case %.0f MB)\n",
                kind.c_str(), added / baseline, baseline, added);
  }
}

void BM_StreamToDiskBackedSource(benchmark::State& state) {
  const auto& path = input("flac");
  if (path.empty()) {
    state.SkipWithError("ffmpeg could not make the input file");
    return;
  }
  sonwick::AudioSourceFactory factory;
  const quillory::bench::PeakMemory memory;
  for (auto _ : state) {
    auto made = factory.makeDiskBackedSource(path, 16000, sonwick::AudioConverter::ResamplerQuality::balanced);
    benchmark::DoNotOptimize(made.source.sampleCount());
    made.source.cleanup();
  }
  state.counters["peak_added_MB"] = memory.addedPeakMegabytes();
}

}  // namespace

BENCHMARK_CAPTURE(BM_ConvertToArray, flac, std::string("flac"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ConvertToArray, aac, std::string("aac"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ConvertToArrayMemory, flac, std::string("flac"))->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ConvertToArrayMemory, aac, std::string("aac"))->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_StreamToDiskBackedSource)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
