// StyleTTS2 on a text of about 1,000 characters (several phoneme chunks), over models of the real
// widths with random weights: the manager's time, reference analysis and phonemizing included,
// against the bare replay of its own model calls (a Session::Run loop over sessions of the same
// files fed the recorded inputs), in paired rounds. Goal: at most 5 % above.
#include <benchmark/benchmark.h>

#include "bench/support/BareSessionComparison.h"
#include "speech/tts/styletts2/StyleTTS2Manager.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;

const std::string& thousandCharacters() {
  static const std::string text = [] {
    std::string all;
    while (all.size() < 1000) all += "The committee met on Tuesday, and after a long discussion it agreed on the plan. ";
    return all;
  }();
  return text;
}

void BM_StyleTTS2AgainstBareSessions(benchmark::State& state) {
  const std::filesystem::path fixture(STYLETTS2_WIDE_FIXTURE);
  quillory::bench::RecordingLoader loader;
  StyleTTS2Manager manager(fixture, ml::ComputeUnits::cpuOnly, loader);
  manager.initialize();
  quillory::bench::compareWithBareSessions(
      state, "StyleTTS2 1,000 characters, time vs bare Session::Run loop <= 1.05", loader.wrappers, loader.log, [&] {
        benchmark::DoNotOptimize(manager.synthesize(thousandCharacters(), fixture / "reference.wav").data());
      });
}
BENCHMARK(BM_StyleTTS2AgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
