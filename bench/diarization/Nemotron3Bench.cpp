// The Nemotron-3 diarizer streaming a tone conversation (tools/make_streaming_diarizer_tone_models.py:
// every speaker a tone) in 100 ms pieces, 60 minutes unless DIARIZATION_BENCH_MINUTES says
// otherwise, with the offline preset's graph:
// - the stream against a bare loop over the same graph session with the inputs the diarizer gave
//   it, in its order (recorded in a first run): time outside model calls under 5 %;
// - the last 10 minutes of the stream take at most 1.1 x the time of the first 10;
// - peak memory of the full length at most 1.1 x that of a sixth of it (10 of 60 minutes), each in
//   a fresh process, the audio made piece by piece.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>

#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/diarization/nemotron3/Nemotron3Diarizer.h"

namespace sonwick {

namespace {

namespace fs = std::filesystem;
using quillory::bench::BareSessions;
using quillory::bench::CallLog;
using quillory::bench::RecordingModel;

const fs::path fixtures = fs::path(QUILLORY_ONNX_FIXTURES) / "streaming-diarizer-tone" / "nemotron3";
constexpr std::size_t piece = 1600;  // 100 ms
// The tone graphs' speakers: tones at the centres of mel bands 12, 24, 37, 50, 62, 75, 88, 104.
constexpr double tones[] = {303.9759, 584.569, 888.5449, 1219.6234, 1628.9104, 2228.6467, 3049.1954, 4484.842};

double benchMinutes() {
  const char* text = std::getenv("DIARIZATION_BENCH_MINUTES");
  return text ? std::atof(text) : 60.0;
}

// Four of the eight speakers taking turns of 3 to 8 s with pauses, made 100 ms at a time.
class Conversation {
 public:
  explicit Conversation(double minutes) : total_(std::size_t(minutes * 60 * 16000)) {
    std::mt19937 random(5);
    std::size_t at = 0;
    while (at < total_) {
      const auto length = std::size_t(3 + random() % 6) * 16000;
      turns_.push_back({int(random() % 4) * 2, at, std::min(total_, at + length)});
      at += length + 8000;
    }
  }
  std::size_t samples() const { return total_; }
  // Samples `from` ..< from + count.
  void render(std::size_t from, std::vector<float>& out) const {
    while (next_ < turns_.size() && turns_[next_].end <= from) ++next_;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const auto t = from + i;
      const auto& turn = turns_[std::min(next_, turns_.size() - 1)];
      out[i] = t >= turn.start && t < turn.end
                   ? 0.3f * float(std::sin(2 * M_PI * tones[turn.speaker] * double(t) / 16000.0))
                   : 0.0f;
    }
  }

 private:
  struct Turn {
    int speaker;
    std::size_t start, end;
  };
  std::size_t total_;
  std::vector<Turn> turns_;
  mutable std::size_t next_ = 0;
};

const Nemotron3Config& preset() { return Nemotron3Config::offline(); }

fs::path graphFile() { return fixtures / preset().hubSubdirectory() / preset().modelFileName / "model.onnx"; }

Nemotron3Models loadModels(const quillory::files::PrivateTempDir& dir) {
  const auto& config = preset();
  if (!fs::exists(dir.path() / config.modelFileName)) {
    fs::create_directory_symlink(graphFile().parent_path(), dir.path() / config.modelFileName);
    fs::copy_file(fixtures / Nemotron3Models::silenceFileName, dir.path() / Nemotron3Models::silenceFileName);
  }
  return Nemotron3Models::load(config, dir.path());
}

// Streams `samples` samples that `source` gives piece by piece and returns the frames handed
// out; `first` and `last` receive the seconds spent on the first and the last sixth.
std::int64_t stream(Nemotron3Diarizer& diarizer, std::size_t samples,
                    const std::function<void(std::size_t, std::vector<float>&)>& source, double* first = nullptr,
                    double* last = nullptr) {
  diarizer.reset();
  std::vector<float> buffer(piece);
  std::int64_t frames = 0;
  const auto sixth = samples / 6;
  for (std::size_t at = 0; at < samples; at += piece) {
    buffer.resize(std::min(piece, samples - at));
    source(at, buffer);
    const auto start = std::chrono::steady_clock::now();
    diarizer.appendAudio(buffer);
    for (const auto& r : diarizer.processBufferedAudio()) frames += r.frameCount;
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (first && at < sixth) *first += seconds;
    if (last && at >= samples - sixth) *last += seconds;
  }
  for (const auto& r : diarizer.finishStream()) frames += r.frameCount;
  return frames;
}

void BM_Nemotron3StreamOverhead(benchmark::State& state) {
  const Conversation conversation(benchMinutes());
  std::vector<float> audio(conversation.samples());
  conversation.render(0, audio);
  const auto fromAudio = [&](std::size_t at, std::vector<float>& out) {
    std::copy_n(audio.begin() + std::ptrdiff_t(at), out.size(), out.begin());
  };
  quillory::files::PrivateTempDir dir{"nemotron3-bench"};
  auto models = loadModels(dir);
  CallLog log;
  auto recorder = std::make_shared<RecordingModel>(models.model, graphFile(), log);
  {
    auto recorded = models;
    recorded.model = recorder;
    recorder->recording = true;
    Nemotron3Diarizer diarizer(preset(), recorded);
    stream(diarizer, audio.size(), fromAudio);
    recorder->recording = false;
  }
  BareSessions bare(log);
  Nemotron3Diarizer diarizer(preset(), models);
  std::vector<double> firsts, lasts;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { bare.run(); },
        [&] {
          double first = 0, last = 0;
          benchmark::DoNotOptimize(stream(diarizer, audio.size(), fromAudio, &first, &last));
          firsts.push_back(first);
          lasts.push_back(last);
        });
    quillory::bench::reportPaired(state, result, "Nemotron-3 stream, time beside its model calls, at most 1.05x",
                                  "bare model loop of " + std::to_string(bare.calls()) + " calls");
  }
  // What the log-mel features of the same audio cost alone, for reading the figure above.
  AudioMelSpectrogram mel;
  std::vector<double> melRuns;
  for (int round = 0; round < 3; ++round)
    melRuns.push_back(
        quillory::bench::millisecondsOf([&] { benchmark::DoNotOptimize(mel.computeFlatTransposed(audio)); }));
  const double melMs = quillory::bench::median(melRuns);
  std::printf("Nemotron-3 stream: the log-mel features of the same audio alone take %.1f ms\n", melMs);
  // The fastest of each sixth over the runs: what the work costs, less the other load of a shared
  // machine.
  const double first = *std::min_element(firsts.begin(), firsts.end());
  const double last = *std::min_element(lasts.begin(), lasts.end());
  state.counters["drift"] = last / first;
  std::printf("GOAL Nemotron-3 stream, last sixth over the first, at most 1.1x: %.2fx (fastest of %zu runs: %.1f ms vs %.1f ms)\n",
              last / first, firsts.size(), last * 1000, first * 1000);
}
BENCHMARK(BM_Nemotron3StreamOverhead)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Nemotron3StreamPeakMemory(benchmark::State& state) {
  const double full = benchMinutes();
  for (auto _ : state) {
    const auto small = quillory::bench::runChildCase({"nemotron3-memory", std::to_string(full / 6)});
    const auto large = quillory::bench::runChildCase({"nemotron3-memory", std::to_string(full)});
    if (!small || !large) {
      state.SkipWithError("memory child failed");
      return;
    }
    const double ratio = large->front() / small->front();
    state.counters["ratio"] = ratio;
    std::printf("GOAL Nemotron-3 stream peak memory at %.1f min over %.1f min, at most 1.1x: %.2fx (%.1f MiB vs %.1f MiB)\n",
                full, full / 6, ratio, large->front(), small->front());
  }
}
BENCHMARK(BM_Nemotron3StreamPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int nemotron3MemoryChild(double minutes) {
  quillory::files::PrivateTempDir dir{"nemotron3-bench"};
  const Conversation conversation(minutes);
  quillory::bench::PeakMemory peak;
  Nemotron3Diarizer diarizer(preset(), loadModels(dir));
  benchmark::DoNotOptimize(
      stream(diarizer, conversation.samples(), [&](std::size_t at, std::vector<float>& out) { conversation.render(at, out); }));
  std::printf("%f\n", peak.addedPeakMegabytes());
  return 0;
}

}  // namespace sonwick
