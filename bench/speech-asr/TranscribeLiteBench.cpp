// The Transcribe Lite recogniser on 10 minutes of tones through its tone model set (real ONNX
// Runtime sessions): 15 encoder windows and 15 CTC-head windows.
//
// Time: the recogniser against a bare loop of Ort::Session::Run over sessions of the same files,
// fed the inputs the recogniser gave its models (recorded once, made into runtime values before
// any timing), in alternating rounds. Goal: the recogniser's time at most 5 % above the bare
// loop. The mel front end is the recogniser's own work (no model computes it), so its time alone
// over the same recording is printed beside the figure.
//
// Speaker turns: the recogniser with the Nemotron-3 diarizer's offline tone graph beside it, on
// the same 10 minutes, against the longer of the transcription alone and the diarization alone,
// each timed in the same rounds. Goal on 2 or more cores: at most 1.1 times the longer one.
//
// Memory: in a fresh process, with the models loaded and warmed up, the peak resident memory the
// call adds, against the stitched encoder states (1280 floats per 80 ms). Goal: at most twice.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "bench/support/BareSessionComparison.h"
#include "bench/support/FreshProcess.h"
#include "bench/support/PeakMemory.h"
#include "platform/files/AtomicFile.h"
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteConfig.h"
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteManager.h"
#include "speech/asr/transcribe-lite/TranscribeLiteToneAudio.h"

namespace {

namespace ml = quillory::ml;
namespace fs = std::filesystem;
using namespace sonwick;
using quillory::bench::RecordingModel;

constexpr std::size_t tenMinutesOfFrames = 7500;  // 80 ms frames

const std::vector<float>& tenMinutes() {
  static const std::vector<float> audio =
      testing::liteToneAudio(testing::liteToneCycle(tenMinutesOfFrames), tenMinutesOfFrames);
  return audio;
}

NemotronTranscribeLiteModels toneModels() {
  return NemotronTranscribeLiteModels::load(testing::liteToneFolder(), ml::ComputeUnits::cpuOnly);
}

void BM_TranscribeLiteTenMinutesAgainstBareSessions(benchmark::State& state) {
  const fs::path coreml = testing::liteToneFolder() / "coreml";
  auto models = toneModels();
  quillory::bench::CallLog log;
  const std::vector<std::shared_ptr<RecordingModel>> wrappers{
      quillory::bench::wrapModel(models.encoder, coreml / "lite_encoder_w48.mlmodelc", log),
      quillory::bench::wrapModel(models.ctcHead, coreml / "lite_ctc_head_w48.mlmodelc", log)};
  NemotronTranscribeLiteManager manager(std::move(models));
  quillory::bench::compareWithBareSessions(
      state, "Transcribe Lite 10 min of tones, time vs bare Session::Run loop <= 1.05", wrappers, log,
      [&] { benchmark::DoNotOptimize(manager.transcribe(tenMinutes()).words.size()); });

  // The front end alone over the same recording, with the set's tables.
  const auto loaded = toneModels();
  AudioMelSpectrogram::Config config;
  config.window = loaded.melWindow;
  config.filterbank = loaded.melFilterbank;
  AudioMelSpectrogram mel(config);
  AudioMelSpectrogram::FlatResult features;
  const int frames = static_cast<int>(tenMinutes().size() / 160);
  std::vector<double> melTimes;
  for (int round = 0; round < 3; ++round) {
    melTimes.push_back(quillory::bench::millisecondsOf([&] {
      mel.computeFlatTransposedInto(features, tenMinutes(), 0, AudioMelSpectrogram::PaddingMode::center, frames + 1);
    }));
  }
  const double melMs = quillory::bench::median(melTimes);
  state.counters["mel_front_end_ms"] = melMs;
  // Against the tone models' fraction of a millisecond per call the front end is most of the time
  // outside the models, so it is printed beside the goal.
  std::printf("Transcribe Lite: the mel front end over the same 10 min takes %.1f ms\n", melMs);
}
BENCHMARK(BM_TranscribeLiteTenMinutesAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The diarizer over a graph loaded once: a fresh diarizer for each recording, as a call makes.
NemotronTranscribeLiteManager::SpeakerDiarization toneDiarization() {
  const fs::path folder = fs::path(QUILLORY_FIXTURES) / "onnx" / "streaming-diarizer-tone" / "nemotron3";
  std::error_code error;
  const auto bytes = quillory::files::readFile(folder / Nemotron3Models::silenceFileName, error).value();
  std::vector<float> silence(bytes.size() / sizeof(float));
  std::memcpy(silence.data(), bytes.data(), silence.size() * sizeof(float));
  const auto& config = Nemotron3Config::offline();
  std::shared_ptr<ml::Model> model =
      ml::onnxLoader().load(folder / "monolithic/v2" / config.modelFileName, ml::ModelConfiguration{});
  return [model, silence](std::span<const float> audio, std::stop_token) {
    const auto& config = Nemotron3Config::offline();
    Nemotron3Diarizer diarizer(config, Nemotron3Models(config, model, silence, std::nullopt, 0));
    return diarizer.processComplete(audio);
  };
}

void BM_TranscribeLiteSpeakerTurnsAgainstTheLongerBranch(benchmark::State& state) {
  if (std::thread::hardware_concurrency() < 2) {
    state.SkipWithError("needs two cores");
    return;
  }
  NemotronTranscribeLiteManager manager(toneModels());
  const auto diarize = toneDiarization();
  manager.warmup();
  benchmark::DoNotOptimize(manager.transcribeWithSpeakers(tenMinutes(), diarize).words.size());
  double transcribeMs = 0, diarizeMs = 0;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedMeasures(
        9,
        [&] {
          transcribeMs = quillory::bench::millisecondsOf(
              [&] { benchmark::DoNotOptimize(manager.transcribe(tenMinutes()).words.size()); });
          diarizeMs = quillory::bench::millisecondsOf(
              [&] { benchmark::DoNotOptimize(diarize(tenMinutes(), {}).frameCount); });
          return std::max(transcribeMs, diarizeMs);
        },
        [&] {
          return quillory::bench::millisecondsOf(
              [&] { benchmark::DoNotOptimize(manager.transcribeWithSpeakers(tenMinutes(), diarize).words.size()); });
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result,
                                  "Transcribe Lite speaker turns 10 min, time vs the longer of transcription and "
                                  "diarization alone <= 1.1",
                                  "longer branch");
  }
  state.counters["transcription_ms"] = transcribeMs;
  state.counters["diarization_ms"] = diarizeMs;
}
BENCHMARK(BM_TranscribeLiteSpeakerTurnsAgainstTheLongerBranch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// In the child: the models loaded and warmed up and the audio made, the high-water mark reset,
// then one call. Prints the peak added and the stitched states, MiB.
int memoryCase() {
  NemotronTranscribeLiteManager manager(toneModels());
  manager.warmup();
  const auto& audio = tenMinutes();
  const quillory::bench::PeakMemory memory;
  benchmark::DoNotOptimize(manager.transcribe(audio).words.size());
  const double encoderFrames = double((audio.size() / 160 + 7) / 8);
  std::printf("%f %f\n", memory.addedPeakMegabytes(),
              encoderFrames * double(NemotronTranscribeLiteConfig::encoderChannels) * sizeof(float) / 1048576.0);
  return 0;
}

void BM_TranscribeLitePeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    const auto numbers = quillory::bench::runChildCase({"memory"});
    if (!numbers || numbers->size() != 2) {
      state.SkipWithError("the memory case did not report");
      return;
    }
    const double peak = (*numbers)[0], states = (*numbers)[1];
    state.counters["peak_added_MB"] = peak;
    state.counters["stitched_states_MB"] = states;
    std::printf("GOAL Transcribe Lite 10 min, peak memory above the loaded models vs the stitched states <= 2: %.2fx "
                "(peak %.1f MB, states %.1f MB)\n",
                peak / states, peak, states);
  }
}
BENCHMARK(BM_TranscribeLitePeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "memory") == 0) return memoryCase();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
