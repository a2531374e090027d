// Resident memory of the on-device recogniser over a run of takes: after the first take has
// loaded the model, further takes must not make the process grow (goals: growth within 2 % of the
// size after the first take; after 16 takes no more than after one, +10 %, each beside the size
// before the first take).
#include <benchmark/benchmark.h>

#include <cstdio>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "bench/support/PeakMemory.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/recognizer/pocketsphinx/PocketSphinxRecognizer.h"

namespace quillory::recognizer {
namespace {

// A spoken sentence as the recorder writes takes (AAC in ".m4a"); empty when espeak-ng is missing.
std::filesystem::path spokenTake(const files::PrivateTempDir& dir) {
  const auto wav = dir.path() / "speech.wav";
  const std::string command = "espeak-ng -v en-us -s 140 -w '" + wav.string() +
                              "' 'please send the quarterly report to the team before friday afternoon' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  const auto take = dir.path() / "take.m4a";
  audio::writeAudioFile(take, audio::EncoderSettings::compressedTake(), audio::readAudioFile(wav, 44100, 1));
  return take;
}

bool recognizeOnce(LocaleRecognizer& english, const std::filesystem::path& take) {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false, ok = false;
  auto task = english.recognize(take, [&](std::optional<RecognitionResult> result, std::optional<RecognitionError>) {
    std::lock_guard lock(mutex);
    ok = result.has_value();
    done = true;
    finished.notify_all();
  });
  std::unique_lock lock(mutex);
  finished.wait(lock, [&] { return done; });
  return ok;
}

double residentMegabytes() { return static_cast<double>(bench::PeakMemory::statusKilobytes("VmRSS:")) / 1024.0; }

// Resident size after the first take and after the last of `takes` takes, and the growth between.
void BM_ResidentSizeOverTakes(benchmark::State& state) {
  files::PrivateTempDir dir("quillory-bench");
  const auto take = spokenTake(dir);
  if (take.empty()) {
    state.SkipWithError("espeak-ng is needed");
    return;
  }
  const int takes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    PocketSphinxRecognizer recognizer;
    auto english = recognizer.forLocale("en_US");
    const double before = residentMegabytes();
    double afterFirst = 0, highest = 0;
    for (int n = 0; n < takes; ++n) {
      if (!recognizeOnce(*english, take)) {
        state.SkipWithError("the take was not recognised");
        return;
      }
      const double now = residentMegabytes();
      if (n == 0) afterFirst = now;
      highest = std::max(highest, now);
    }
    const double last = residentMegabytes();
    state.counters["rss_before_mb"] = before;
    state.counters["rss_first_take_mb"] = afterFirst;
    state.counters["rss_last_take_mb"] = last;
    state.counters["rss_highest_mb"] = highest;
    state.counters["growth_after_first_mb"] = last - afterFirst;
    std::printf("GOAL resident size flat after the first take (growth <= 0.02x the size after it): %.3fx "
                "(%+.1f MB over %d more takes; %.1f MB after the first)\n",
                (last - afterFirst) / afterFirst, last - afterFirst, takes - 1, afterFirst);
    std::printf("GOAL resident size after %d takes no more than after one (+10 %%): %.2fx (%.1f MB against %.1f MB; "
                "before the first take %.1f MB, %.2fx after %d takes)\n",
                takes, last / afterFirst, last, afterFirst, before, last / before, takes);
    std::fflush(stdout);
  }
}
BENCHMARK(BM_ResidentSizeOverTakes)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace quillory::recognizer
