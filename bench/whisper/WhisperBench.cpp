// The Whisper pipeline against the bare model calls it makes, the tokenizer's throughput, and
// the peak memory of transcribing a 10-minute file.
//
// BM_TranscribeWindow runs the transcribe task over 30 s of tones with the tone model set;
// BM_BareModelCalls runs the same three models on the same inputs, as many windows and decoder
// steps as the task made, and nothing else. Their ratio is the pipeline's own overhead.
// BM_TenMinuteFile transcribes a 10-minute file through the facade and reports the peak resident
// memory ("peak_MB") beside BM_LoadTenMinuteFile, which only loads the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/audio/TestAudio.h"
#include "whisper/facade/Murmel.h"
#include "whisper/pipeline/ModelRecords.h"
#include "whisper/pipeline/ToneModels.h"
#include "whisper/pipeline/TranscribeTask.h"

namespace {

using namespace murmel;
namespace ml = quillory::ml;

testing::ToneModels& models() {
  static testing::ToneModels m;
  return m;
}

std::vector<float> window() {
  return testing::toneAudio(30, {{400, 1, 3}, {800, 5, 7}, {1200, 10, 12}, {1600, 15, 17}, {2000, 20, 22}, {400, 25, 27}});
}

double decoderSteps = 0;
double encoderRuns = 0;

void BM_TranscribeWindow(benchmark::State& state) {
  const auto audio = window();
  auto& m = models();
  const LogLevel level = Logging::level();
  if (state.range(0) == 0) Logging::setLevel(LogLevel::none);
  for (auto _ : state) {
    TranscribeTask task({}, nullptr, nullptr, m.audioEncoder, m.featureExtractor, std::make_shared<SegmentSeeker>(),
                        m.textDecoder, m.tokenizer);
    auto result = task.run(audio);
    decoderSteps = result->timings().totalDecodingLoops;
    encoderRuns = result->timings().totalEncodingRuns;
    benchmark::DoNotOptimize(result);
  }
  Logging::setLevel(level);
  state.counters["decoder_steps"] = decoderSteps;
  state.counters["windows"] = encoderRuns;
}
// Argument 1: with the package's info lines; 0: with the package logger silenced.
BENCHMARK(BM_TranscribeWindow)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BareModelCalls(benchmark::State& state) {
  const auto audio = window();
  auto& m = models();
  DecodingInputs inputs = m.textDecoder->prepareDecoderInputs({50258});
  const auto steps = static_cast<int>(decoderSteps > 0 ? decoderSteps : 20);
  const auto windows = static_cast<int>(encoderRuns > 0 ? encoderRuns : 1);
  for (auto _ : state) {
    std::optional<ml::MultiArray> encoded;
    for (int w = 0; w < windows; ++w) {
      auto padded = ml::MultiArray::fromFloats({480000}, audio);
      auto mel = m.featureExtractor->model()->predict(MelSpectrogramInput(padded)).featureValue("melspectrogram_features");
      encoded = m.audioEncoder->model()->predict(AudioEncoderInput(*mel)).featureValue("encoder_output_embeds");
    }
    for (int t = 0; t < steps; ++t) {
      inputs.cacheLength.setValue(0, t);
      auto out = m.textDecoder->model()->predict(TextDecoderInput(inputs.inputIds, inputs.cacheLength, inputs.keyCache,
                                                                  inputs.valueCache, inputs.kvCacheUpdateMask, *encoded,
                                                                  inputs.decoderKeyPaddingMask));
      benchmark::DoNotOptimize(out);
    }
  }
}
BENCHMARK(BM_BareModelCalls)->Unit(benchmark::kMillisecond);

std::string sampleText() {
  std::string text;
  for (int i = 0; i < 200; ++i) text += " the quick brown fox jumps over the lazy dog, café naïve 中文 12345.";
  return text;
}

void BM_TokenizerEncode(benchmark::State& state) {
  const std::string text = sampleText();
  for (auto _ : state) benchmark::DoNotOptimize(models().tokenizer->encode(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TokenizerEncode);

void BM_TokenizerDecode(benchmark::State& state) {
  const std::string text = sampleText();
  const auto tokens = models().tokenizer->encode(text);
  for (auto _ : state) benchmark::DoNotOptimize(models().tokenizer->decode(tokens));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["tokens"] = static_cast<double>(tokens.size());
}
BENCHMARK(BM_TokenizerDecode);

// A plain copy of the same text byte by byte into a vector: the floor any tokenizer is above.
void BM_PlainByteCopy(benchmark::State& state) {
  const std::string text = sampleText();
  for (auto _ : state) {
    std::vector<std::int64_t> bytes(text.begin(), text.end());
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainByteCopy);

std::filesystem::path tenMinuteFile(const std::filesystem::path& folder) {
  const auto file = folder / "ten-minutes.wav";
  std::vector<testing::Tone> tones;
  for (int s = 0; s < 600; s += 4) tones.push_back({400.0f + 400.0f * float((s / 4) % 5), float(s) + 0.5f, float(s) + 2.0f});
  std::vector<std::int16_t> pcm;
  for (float v : testing::toneAudio(600, tones)) pcm.push_back(static_cast<std::int16_t>(v * 32767));
  sonwick::testaudio::writeWav(file, 16000, 1, pcm);
  return file;
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

void BM_LoadTenMinuteFile(benchmark::State& state) {
  quillory::files::PrivateTempDir dir("whisper-bench");
  const auto file = tenMinuteFile(dir.path());
  for (auto _ : state) benchmark::DoNotOptimize(AudioProcessor::loadAudioAsFloatArray(file));
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_LoadTenMinuteFile)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TenMinuteFile(benchmark::State& state) {
  quillory::files::PrivateTempDir dir("whisper-bench");
  const auto file = tenMinuteFile(dir.path());
  MurmelConfig config;
  config.modelFolder = testing::toneFolder();
  auto murmel = Murmel::create(config);
  for (auto _ : state) benchmark::DoNotOptimize(murmel->transcribe(file));
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_TenMinuteFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
