// Speed and accuracy of the audio layer: capture to a compressed file, levelling and slicing of a
// ten-minute recording, and the resampler against a reference tone. The baseline of the timings
// is real time, the pace of the microphone: capture must cost a small part of one core (goal: at
// most 0.05x real time) and work on a take must be much faster than listening to it (goal: at
// least 10x real time); the resampler must stay clear of what a 16-bit recording can hold (goal:
// a signal-to-error ratio of at least 90 dB).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/CompressedRecorder.h"
#include "platform/audio/FakeAudioInput.h"
#include "platform/audio/Leveling.h"
#include "platform/audio/MediaSlicing.h"
#include "platform/audio/Resampler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory::audio {
namespace {

std::vector<float> sine(int rate, double seconds, double hz, float amplitude) {
  std::vector<float> samples(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * double(i) / rate));
  }
  return samples;
}

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void reportRealTime(const char* what, double timesRealTime) {
  std::printf("GOAL %s >= 10x real time: %.1fx real time\n", what, timesRealTime);
  std::fflush(stdout);
}

// A ten-minute quiet take in the compressed format, made once.
const std::filesystem::path& tenMinuteTake() {
  static files::PrivateTempDir dir("quillory-bench");
  static const std::filesystem::path path = [] {
    auto file = dir.path() / "ten-minutes.m4a";
    writeAudioFile(file, EncoderSettings::compressedTake(), {44100, 1, sine(44100, 600, 220, 0.02f)});
    return file;
  }();
  return path;
}

// CPU time spent per second of captured audio, from the device's buffers to the finished AAC
// file (conversion from 48 kHz, encoding, metering, writing).
void BM_CaptureToFile(benchmark::State& state) {
  files::PrivateTempDir dir("quillory-bench");
  const double seconds = 60;
  std::vector<float> block = sine(48000, 4096.0 / 48000, 440, 0.3f);
  double cpuPerSecond = 0;
  for (auto _ : state) {
    FakeAudioInput input;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    double cpuStart = processCpuSeconds();
    CompressedRecorder recorder(input, dir.path() / "take.m4a", EncoderSettings::compressedTake(),
                                [&](bool, const std::string&) {
                                  std::lock_guard lock(mutex);
                                  finished = true;
                                  done.notify_all();
                                });
    recorder.record();
    for (double at = 0; at < seconds; at += 4096.0 / 48000) input.push(block);
    recorder.stop();
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
    cpuPerSecond = (processCpuSeconds() - cpuStart) / seconds;
  }
  state.counters["cpu_ms_per_audio_second"] = cpuPerSecond * 1000;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * seconds * 48000));
  std::printf("GOAL capture to file, processor time <= 0.05x real time: %.3fx (%.1f ms per second of audio)\n",
              cpuPerSecond, cpuPerSecond * 1000);
  std::fflush(stdout);
}
BENCHMARK(BM_CaptureToFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LevelTenMinuteTake(benchmark::State& state) {
  files::PrivateTempDir dir("quillory-bench");
  double worked = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = dir.path() / "take.m4a";
    std::filesystem::copy_file(tenMinuteTake(), copy, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(boostQuietRecording(copy));
    worked += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["audio_seconds_per_second"] =
      benchmark::Counter(600.0 * double(state.iterations()), benchmark::Counter::kIsRate);
  reportRealTime("levelling a ten-minute take", 600.0 * double(state.iterations()) / worked);
}
BENCHMARK(BM_LevelTenMinuteTake)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_SliceTenMinuteTake(benchmark::State& state) {
  files::PrivateTempDir dir("quillory-bench");
  auto pieces = pieceRanges(600, 480);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      exportSound(tenMinuteTake(), dir.path() / ("piece-" + std::to_string(i) + ".m4a"), pieces[i]);
    }
  }
  const double worked = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["audio_seconds_per_second"] =
      benchmark::Counter(600.0 * double(state.iterations()), benchmark::Counter::kIsRate);
  reportRealTime("slicing a ten-minute take", 600.0 * double(state.iterations()) / worked);
}
BENCHMARK(BM_SliceTenMinuteTake)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Converts a 1 kHz reference tone from the device rate to the live rate in capture-sized
// chunks and reports the signal-to-error ratio against the ideal tone at the live rate.
void BM_ResamplerAccuracy(benchmark::State& state) {
  const int inRate = static_cast<int>(state.range(0));
  const double hz = 1000;
  std::vector<float> input = sine(inRate, 2.0, hz, 0.5f);
  double snr = 0;
  for (auto _ : state) {
    Resampler resampler(inRate, 1, 24000, 1);
    std::vector<float> out;
    for (std::size_t at = 0; at < input.size(); at += 4096) {
      auto part = resampler.process(input.data() + at, std::min<std::size_t>(4096, input.size() - at));
      out.insert(out.end(), part.begin(), part.end());
    }
    state.PauseTiming();
    // Compare the steady middle second, at the delay that fits best.
    double best = 0;
    for (int delay = 0; delay < 64; ++delay) {
      double signal = 0, error = 0;
      for (int i = 12000; i < 36000 && i + delay < int(out.size()); ++i) {
        double ideal = 0.5 * std::sin(2 * M_PI * hz * i / 24000.0);
        double diff = out[i + delay] - ideal;
        signal += ideal * ideal;
        error += diff * diff;
      }
      if (error > 0) best = std::max(best, 10 * std::log10(signal / error));
    }
    snr = best;
    state.ResumeTiming();
  }
  state.counters["snr_db"] = snr;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  std::printf("GOAL resampler %d Hz to 24000 Hz, signal-to-error >= 90 dB against the ideal tone: %.1f dB\n",
              inRate, snr);
  std::fflush(stdout);
}
BENCHMARK(BM_ResamplerAccuracy)->Arg(48000)->Arg(44100)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory::audio
