// LuxTTS on a text of 1,000 tokens after a 5 s prompt of 50 tokens (21 continuation spans), over
// models of the real tensor sizes with random weights (tools/make_luxtts_tone_models.py --wide):
// - the manager's time against the bare replay of its own model calls, in paired rounds. Goal:
//   at most 5 % above.
// - span planning, pause analysis of every pass and the crossfaded joins, done alone on the same
//   spans and pass lengths, against the model time of the synthesis. Goal: at most 2 % of it.
// - the last span's time against the first's (from one text-encoder call to the next). Goal:
//   within 10 %, so that nothing grows with the text already spoken.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>

#include "bench/support/BareSessionComparison.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/audio/AudioWAV.h"
#include "speech/tts/luxtts/LuxTtsConstants.h"
#include "speech/tts/luxtts/LuxTtsContinuation.h"
#include "speech/tts/luxtts/LuxTtsManager.h"

namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
namespace cont = sonwick::LuxTtsContinuation;
using namespace sonwick;

constexpr int kSpace = 1, kPhone = 11;  // ids of the tone vocabulary

std::vector<int> thousandTokens() {
  std::vector<int> ids;
  for (int i = 0; i < 1000; ++i) ids.push_back(i % 6 == 5 ? kSpace : kPhone + i % 20);
  return ids;
}

struct Prompt {
  quillory::files::PrivateTempDir folder{"luxtts-bench"};
  fs::path file = folder.path() / "prompt.wav";
  Prompt() {
    std::vector<float> samples(120000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.4F * std::sin(0.05F * static_cast<float>(i));
    const auto bytes = AudioWAV::data(samples, 24000, false);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
};

LuxTtsConfig wideConfig() { return {fs::path(LUXTTS_WIDE_FIXTURE), "gpu", ml::ComputeUnits::cpuOnly, std::nullopt}; }

struct Engine {
  Prompt prompt;
  quillory::bench::RecordingLoader loader;
  LuxTtsManager manager{wideConfig(), loader};
  Engine() { manager.initialize(); }
  LuxTtsSynthesisResult speak() {
    return manager.synthesizeTokenIds(thousandTokens(), prompt.file, std::vector<int>(50, kPhone), {.maxRedraws = 0});
  }
};

void BM_LuxTtsAgainstBareSessions(benchmark::State& state) {
  Engine engine;
  engine.speak();  // loads the vocoder bucket
  quillory::bench::compareWithBareSessions(state, "LuxTTS 1,000 tokens, time vs bare Session::Run loop <= 1.05",
                                           engine.loader.wrappers, engine.loader.log,
                                           [&] { benchmark::DoNotOptimize(engine.speak().samples.data()); });
}
BENCHMARK(BM_LuxTtsAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LuxTtsPlanningAgainstModelTime(benchmark::State& state) {
  Engine engine;
  const auto reference = engine.speak();
  // The work outside the models, alone: the plan, one pause analysis per pass and the joins.
  const cont::TokenSet pauses{2, 3, 4, 5, 6, 7, 8};
  cont::TokenSet boundaries = pauses;
  boundaries.insert(kSpace);
  const int limit = cont::spanTokenLimit(469, 50, 1.0);
  const auto spans = cont::balancedSpans(thousandTokens(), limit, boundaries);
  const std::size_t passSamples = static_cast<std::size_t>(reference.generatedFrames / static_cast<int>(spans.size()) - 1) *
                                  LuxTtsConstants::hop48k;
  std::vector<float> pass(passSamples);
  for (std::size_t i = 0; i < pass.size(); ++i) pass[i] = 0.3F * std::sin(0.0491F * static_cast<float>(i));
  for (auto _ : state) {
    const auto result = quillory::bench::pairedMeasures(
        3,
        [&] {
          for (auto& w : engine.loader.wrappers) w->seconds = 0;
          engine.speak();
          return engine.loader.modelSeconds() * 1000;
        },
        [&] {
          return quillory::bench::millisecondsOf([&] {
            const auto planned = cont::balancedSpans(thousandTokens(), limit, boundaries);
            std::vector<int> lengths;
            for (const auto& span : planned) lengths.push_back(static_cast<int>(span.size()));
            benchmark::DoNotOptimize(cont::allowedPausesPerSpan(lengths, {}).data());
            std::vector<float> output;
            output.reserve(static_cast<std::size_t>(1000 * (469.0 / 50) * LuxTtsConstants::hop48k * 1.05));
            for (const auto& span : planned) {
              const auto speech = cont::speechRuns(pass, LuxTtsConstants::outputSampleRate);
              benchmark::DoNotOptimize(cont::pauseCount(speech, LuxTtsConstants::outputSampleRate));
              benchmark::DoNotOptimize(cont::interiorPauseCount(span, pauses, boundaries));
              cont::appendCrossfaded(pass, output, LuxTtsConstants::crossfadeSamples);
            }
            benchmark::DoNotOptimize(output.data());
          });
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result,
                                  "LuxTTS planning, pause analysis and crossfades of 1,000 tokens vs model time <= 0.02",
                                  "model calls of the synthesis");
  }
}
BENCHMARK(BM_LuxTtsPlanningAgainstModelTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Notes when each pass begins: the text encoder runs first in every pass.
class PassClockLoader final : public ml::ModelLoader {
 public:
  class Model final : public ml::Model {
   public:
    Model(std::shared_ptr<ml::Model> inner, std::vector<std::chrono::steady_clock::time_point>* starts)
        : inner_(std::move(inner)), starts_(starts) {}
    const ml::ModelDescription& description() const override { return inner_->description(); }
    const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
    ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
      if (starts_) starts_->push_back(std::chrono::steady_clock::now());
      return inner_->predict(inputs, options);
    }
    using ml::Model::predict;

   private:
    std::shared_ptr<ml::Model> inner_;
    std::vector<std::chrono::steady_clock::time_point>* starts_;
  };
  std::shared_ptr<ml::Model> load(const fs::path& location, const ml::ModelConfiguration& config) const override {
    const bool encoder = location.filename() == "TextEncoder.mlmodelc";
    return std::make_shared<Model>(ml::onnxLoader().load(location, config), encoder ? &starts : nullptr);
  }
  mutable std::vector<std::chrono::steady_clock::time_point> starts;
};

void BM_LuxTtsLastSpanAgainstFirst(benchmark::State& state) {
  Prompt prompt;
  PassClockLoader loader;
  LuxTtsManager manager(wideConfig(), loader);
  manager.initialize();
  const auto speak = [&] {
    loader.starts.clear();
    manager.synthesizeTokenIds(thousandTokens(), prompt.file, std::vector<int>(50, kPhone), {.maxRedraws = 0});
    const auto end = std::chrono::steady_clock::now();
    const double first = std::chrono::duration<double, std::milli>(loader.starts[1] - loader.starts[0]).count();
    const double last = std::chrono::duration<double, std::milli>(end - loader.starts.back()).count();
    return std::pair{first, last};
  };
  speak();  // loads the vocoder bucket
  for (auto _ : state) {
    std::vector<double> ratios, firsts, lasts;
    for (int round = 0; round < 5; ++round) {
      const auto [first, last] = speak();
      ratios.push_back(last / first);
      firsts.push_back(first);
      lasts.push_back(last);
    }
    const quillory::bench::PairedResult result{quillory::bench::median(ratios), quillory::bench::median(firsts),
                                               quillory::bench::median(lasts), 5};
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "LuxTTS last of 21 spans vs the first <= 1.10", "first span");
  }
}
BENCHMARK(BM_LuxTtsLastSpanAgainstFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
