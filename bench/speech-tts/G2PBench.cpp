// The English neural grapheme-to-phoneme model on 1,000 words, over models with random weights of
// a real model's widths (tools/make_g2p_models.py --wide), against the bare replay of its own model
// calls (a Session::Run loop over sessions of the same files fed the recorded inputs), in paired
// rounds. Goal: the time outside model calls under 5 % (a ratio of at most 1.05).
#include <benchmark/benchmark.h>

#include <random>

#include "bench/support/BareSessionComparison.h"
#include "speech/tts/frontend/g2p/G2PModel.h"

namespace {

std::vector<std::string> thousandWords() {
  std::mt19937 random(51);
  std::uniform_int_distribution<int> length(3, 10), letter(0, 25);
  std::vector<std::string> words(1000);
  for (auto& word : words) {
    for (int i = length(random); i > 0; --i) word.push_back(static_cast<char>('a' + letter(random)));
  }
  return words;
}

void BM_G2PAgainstBareSessions(benchmark::State& state) {
  quillory::bench::RecordingLoader loader;
  sonwick::neuralG2P::Surroundings surroundings;
  surroundings.loader = &loader;
  sonwick::G2PModel model(std::filesystem::path(G2P_WIDE_FIXTURE), surroundings);
  model.ensureModelsAvailable();
  const auto words = thousandWords();
  quillory::bench::compareWithBareSessions(state, "G2P on 1,000 words, time vs bare Session::Run loop <= 1.05",
                                           loader.wrappers, loader.log, [&] {
                                             for (const auto& word : words) benchmark::DoNotOptimize(model.phonemize(word));
                                           });
}
BENCHMARK(BM_G2PAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
