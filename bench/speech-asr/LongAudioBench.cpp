// The long-audio path of the Parakeet recogniser on one hour of tone speech (the tone model set,
// real ONNX Runtime sessions), read from a 16-bit WAV file through the disk-backed source.
//
// Throughput: the whole hour through the long-audio path with 1, 2 and 4 recognisers, against the
// single-window loop over the same hour (consecutive 15 s windows, each recognised on its own, no
// overlap, planning or merging). "vs_window_loop" is the long-audio time over the loop's time;
// "outside_models_pct" is the share of the long-audio wall time not spent inside a model call
// (with several recognisers, the model time of the busiest one).
//
// Memory: the peak resident memory of the file road measured in a fresh process per length (10
// and 60 minutes), each over the process as it stood before the recognition; the goal is a peak
// that does not grow with the length. The benchmark starts this program again with
// "--peak-memory <minutes>" for each length.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "bench/support/PeakMemory.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/ml/Runtime.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/audio/AudioSampleSource.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;
using namespace sonwick::testing;
using Clock = std::chrono::steady_clock;

// Time inside the real model per calling thread.
class TimedModel final : public ml::Model {
 public:
  explicit TimedModel(std::shared_ptr<ml::Model> inner) : inner_(std::move(inner)) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
    const auto start = Clock::now();
    ml::DictionaryFeatureProvider out = inner_->predict(inputs, options);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::lock_guard lock(mutex());
    perThread()[std::this_thread::get_id()] += seconds;
    return out;
  }
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::map<std::thread::id, double>& perThread() {
    static std::map<std::thread::id, double> t;
    return t;
  }

 private:
  std::shared_ptr<ml::Model> inner_;
};

AsrModels loadModels(bool timed) {
  AsrModels models =
      AsrModels::loadLocal(toneModelFolder(), AsrModelVersion::v3, std::nullopt, ParakeetEncoderPrecision::int8);
  if (timed) {
    for (auto* slot : {&models.preprocessor, &models.encoder, &models.decoder, &models.joint}) {
      *slot = std::make_shared<TimedModel>(*slot);
    }
  }
  return models;
}

// Tone speech: a word in frames 2 to 6 of every 10, a 2 s pause every 12 s. Written sample by
// sample, so making the file raises no memory peak.
void writeSpeech(const std::filesystem::path& path, std::size_t seconds) {
  const std::size_t count = 16000 * seconds;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(static_cast<std::uint32_t>(36 + count * 2));
  out.write("WAVEfmt ", 8);
  u32(16), u16(1), u16(1), u32(16000), u32(32000), u16(2), u16(16);
  out.write("data", 4);
  u32(static_cast<std::uint32_t>(count * 2));
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t frame = i / 1280;
    double value = 0;
    if (frame % 10 >= 2 && frame % 10 < 7 && (i / 16000) % 14 < 12) {
      const double f = tones()[(frame / 10) % 5].frequency;
      value = 0.3 * std::sin(2.0 * M_PI * f * static_cast<double>(i) / 16000.0);
    }
    const auto v = static_cast<std::int16_t>(value * 32767);
    out.write(reinterpret_cast<const char*>(&v), 2);
  }
}

struct Hour {
  quillory::files::PrivateTempDir dir{"long-audio-bench"};
  std::filesystem::path file = dir.path() / "hour.wav";
  Hour() { writeSpeech(file, 3600); }
};
Hour& hour() {
  static Hour h;
  return h;
}

double singleWindowLoopSeconds(AsrManager& manager) {
  AudioSourceFactory factory;
  const auto source = factory.makeDiskBackedSource(hour().file, 16000, AudioConverter::ResamplerQuality::balanced).source;
  std::vector<float> window(ASRConstants::maxModelSamples);
  const auto start = Clock::now();
  for (std::int64_t offset = 0; offset < source.sampleCount(); offset += ASRConstants::maxModelSamples) {
    std::fill(window.begin(), window.end(), 0.0f);
    const std::int64_t n = std::min<std::int64_t>(ASRConstants::maxModelSamples, source.sampleCount() - offset);
    source.copySamples(window.data(), offset, n);
    TdtDecoderState state = TdtDecoderState::make(2);
    benchmark::DoNotOptimize(manager.transcribe(std::span<const float>(window.data(), static_cast<std::size_t>(n)), state));
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_OneHourLongAudio(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  ml::setExpectedParallelModels(workers);
  const AsrModels models = loadModels(true);
  ASRConfig config = ASRConfig::defaults();
  config.parallelChunkConcurrency = workers;
  AsrManager manager(config, models);
  AsrManager single(ASRConfig::defaults(), models);
  hour();
  double longSeconds = 0, loopSeconds = 0, outside = 0;
  for (auto _ : state) {
    loopSeconds += singleWindowLoopSeconds(single);
    TimedModel::perThread().clear();
    TdtDecoderState decoderState = TdtDecoderState::make(2);
    const auto start = Clock::now();
    benchmark::DoNotOptimize(manager.transcribe(hour().file, decoderState).text);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double busiest = 0;
    for (const auto& [thread, seconds] : TimedModel::perThread()) busiest = std::max(busiest, seconds);
    longSeconds += wall;
    outside += (wall - busiest) / wall;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["long_audio_s"] = longSeconds / n;
  state.counters["window_loop_s"] = loopSeconds / n;
  state.counters["vs_window_loop"] = longSeconds / loopSeconds;
  state.counters["outside_models_pct"] = outside / n * 100;
  ml::setExpectedParallelModels(1);
}
BENCHMARK(BM_OneHourLongAudio)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

// The peak of one file-road recognition of `minutes` of speech in a child process, in MB above the
// child's memory before the recognition.
double childPeakMegabytes(int minutes) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    const std::string arg = std::to_string(minutes);
    ::execl("/proc/self/exe", "bench_long_audio", "--peak-memory", arg.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t r; (r = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(r));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return text.empty() ? -1 : std::stod(text);
}

void BM_PeakMemoryByLength(benchmark::State& state) {
  double ten = 0, sixty = 0;
  for (auto _ : state) {
    ten = childPeakMegabytes(10);
    sixty = childPeakMegabytes(60);
  }
  state.counters["peak_10min_MB"] = ten;
  state.counters["peak_60min_MB"] = sixty;
  state.counters["peak_60_vs_10"] = sixty / ten;
}
BENCHMARK(BM_PeakMemoryByLength)->Iterations(1)->Unit(benchmark::kSecond);

int peakMemoryChild(int minutes) {
  quillory::files::PrivateTempDir dir("long-audio-peak");
  const auto file = dir.path() / "speech.wav";
  writeSpeech(file, static_cast<std::size_t>(minutes) * 60);
  AsrManager manager(ASRConfig::defaults(), loadModels(false));
  {
    // A first window builds the sessions' arenas and caches, which do not grow with the length.
    std::vector<float> warm(ASRConstants::maxModelSamples, 0.0f);
    TdtDecoderState state = TdtDecoderState::make(2);
    manager.transcribe(std::span<const float>(warm), state);
  }
  const quillory::bench::PeakMemory peak;
  TdtDecoderState state = TdtDecoderState::make(2);
  benchmark::DoNotOptimize(manager.transcribe(file, state).text);
  std::printf("%.3f\n", peak.addedPeakMegabytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--peak-memory") return peakMemoryChild(std::stoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
