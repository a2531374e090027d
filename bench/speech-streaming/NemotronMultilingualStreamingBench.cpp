// The multilingual Nemotron streaming recogniser (1120 ms chunks) on its tone model set, fed
// 100 ms pieces (real ONNX Runtime sessions):
// - Against a bare loop: 2 minutes of tones recognised once while every model call's inputs are
//   recorded, then again timed; the baseline is a bare loop of Ort::Session::Run over sessions of
//   the same files with those inputs. The models carry layers of random weights at the real widths
//   (made by the build: make_nemotron_tone_models.py --wide --multilingual), so that the calls
//   cost what real ones do. The next chunk's encoding ahead is off here, so that the
//   time inside the models is the sum of the calls. Goal: the recogniser's time outside its model
//   calls at most 5 % of the bare loop's (the log-mel front end is reported on its own: it is the
//   recogniser's work, not overhead).
// - Encoding ahead on against off, on 2 minutes of tones fed 10 s at a time (a chunk is encoded
//   ahead only when the next one is already buffered), with the model calls made as slow as an
//   accelerator's (a wait of 200 us in every decoder step) and the encoder as slow as the decoding
//   of a chunk.
//   Goal: wall time with it at most 0.85 of without.
// - Peak memory for 1 and 10 minutes, each in a fresh process ("--child memory <minutes>"): the
//   peak resident memory above the level after loading. Goal: 10 minutes within 5 % of 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/RecordedModelCalls.h"
#include "bench/support/StreamingBareSessions.h"
#include "bench/support/StreamingToneRuns.h"
#include "speech/streaming/nemotron/StreamingNemotronMultilingualAsrManager.h"

namespace {

using namespace sonwick;
namespace ml = quillory::ml;

const std::filesystem::path variantFolder =
    std::filesystem::path(NEMOTRON_MULTILINGUAL_FIXTURES) / "latin" / "1120ms";
constexpr std::size_t chunkSamples = 17920;

NemotronMultilingualSwitches switches(bool ahead) {
  NemotronMultilingualSwitches s;
  s.tripleStageDisabled = !ahead;
  return s;
}

// `seconds` of the tone cycle in pieces (100 ms by default), each processed, then finish.
std::string streamTones(StreamingNemotronMultilingualAsrManager& manager, double seconds, std::size_t pieceSamples = 1600) {
  const auto total = static_cast<std::size_t>(seconds * 16000);
  const auto& cycle = quillory::bench::toneCycle();
  std::vector<float> piece(pieceSamples);
  for (std::size_t at = 0; at < total; at += pieceSamples) {
    const std::size_t n = std::min<std::size_t>(pieceSamples, total - at);
    for (std::size_t i = 0; i < n; ++i) piece[i] = cycle[(at + i) % cycle.size()];
    manager.process(std::span(piece).first(n));
  }
  return manager.finish();
}

void BM_Multilingual1120AgainstBareSessions(benchmark::State& state) {
  // Two minutes: at the real widths a 1120 ms chunk and its decoder steps cost what real ones do.
  constexpr double minutes = 2;
  quillory::bench::RecordingLoader loader;
  StreamingNemotronMultilingualAsrManager manager(std::nullopt, switches(false), loader);
  manager.loadFromShared(SharedNemotronMultilingualModels::preloadShared(
      std::filesystem::path(NEMOTRON_MULTILINGUAL_WIDE_FIXTURE) / "latin" / "1120ms", std::nullopt, std::nullopt, loader));
  quillory::bench::reportAgainstBareSessions(
      state, "Nemotron multilingual 1120 ms at the real widths", loader, minutes, chunkSamples, [&] { manager.reset(); },
      [&] { return streamTones(manager, minutes * 60); });
}
BENCHMARK(BM_Multilingual1120AgainstBareSessions)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// Models through ONNX Runtime whose calls wait as an accelerator's would: every decoder step
// `stepDelay`, the encoder `encoderDelay`. The tone models alone take some microseconds a call,
// less than handing a job to a thread.
class SlowModelLoader final : public ml::ModelLoader {
 public:
  class SlowModel final : public ml::Model {
   public:
    SlowModel(std::shared_ptr<ml::Model> inner, const std::chrono::microseconds& delay)
        : inner_(std::move(inner)), delay_(delay) {}
    const ml::ModelDescription& description() const override { return inner_->description(); }
    const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
    ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
      std::this_thread::sleep_for(delay_);
      return inner_->predict(inputs, options);
    }

   private:
    std::shared_ptr<ml::Model> inner_;
    const std::chrono::microseconds& delay_;
  };
  std::shared_ptr<ml::Model> load(const std::filesystem::path& location, const ml::ModelConfiguration& config) const override {
    const bool encoder = location.filename().string().starts_with("encoder");
    return std::make_shared<SlowModel>(ml::onnxLoader().load(location, config), encoder ? encoderDelay : stepDelay);
  }
  std::chrono::microseconds stepDelay{200}, encoderDelay{0};
};

void BM_Multilingual1120EncodingAheadOnAgainstOff(benchmark::State& state) {
  SlowModelLoader loader;
  const auto models = SharedNemotronMultilingualModels::preloadShared(variantFolder, std::nullopt, std::nullopt, loader);
  StreamingNemotronMultilingualAsrManager ahead(std::nullopt, switches(true), loader);
  StreamingNemotronMultilingualAsrManager inTurn(std::nullopt, switches(false), loader);
  ahead.loadFromShared(models);
  inTurn.loadFromShared(models);
  // The encoder waits as long as a chunk's decoding takes.
  streamTones(inTurn, 120, 160000);
  const auto counters = inTurn.counters();
  loader.encoderDelay = std::chrono::microseconds(counters.decNanos / 1000 / static_cast<std::uint64_t>(counters.chunkCount));
  for (auto _ : state) {
    const auto time = [&](StreamingNemotronMultilingualAsrManager& manager) {
      manager.reset();
      return quillory::bench::millisecondsOf([&] { benchmark::DoNotOptimize(streamTones(manager, 120, 160000)); });
    };
    const auto result = quillory::bench::pairedMeasures(5, [&] { return time(inTurn); }, [&] { return time(ahead); });
    state.SetIterationTime(result.caseMs / 1000);
    state.counters["ahead_vs_in_turn"] = result.ratio;
    std::printf("GOAL Nemotron multilingual 1120 ms, 2 min of tones in 10 s pieces, decoder steps of 200 us, encoder as slow as a "
                "chunk's decoding (%lld us), "
                "wall time with the next chunk encoded ahead <= 0.85 of without: %.2f (ahead %.0f ms, in turn %.0f ms, "
                "median of %d rounds)\n",
                static_cast<long long>(loader.encoderDelay.count()), result.ratio, result.caseMs, result.baselineMs,
                result.rounds);
  }
}
BENCHMARK(BM_Multilingual1120EncodingAheadOnAgainstOff)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// In the child: the models loaded, the high-water mark reset, then `minutes` of tones.
int memoryCase(double minutes) {
  StreamingNemotronMultilingualAsrManager manager(std::nullopt, switches(true));
  manager.loadFromShared(SharedNemotronMultilingualModels::preloadShared(variantFolder));
  const quillory::bench::PeakMemory memory;
  benchmark::DoNotOptimize(streamTones(manager, minutes * 60));
  std::printf("%f\n", memory.addedPeakMegabytes());
  return 0;
}

void BM_Multilingual1120PeakMemory(benchmark::State& state) {
  quillory::bench::reportPeakMemoryOneAndTenMinutes(state, "Nemotron multilingual 1120 ms");
}
BENCHMARK(BM_Multilingual1120PeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return quillory::bench::runStreamingBenchmarks(argc, argv, memoryCase); }
