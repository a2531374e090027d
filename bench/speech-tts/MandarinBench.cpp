// The Mandarin HMM segmentation on jieba's tables (tools/make_mandarin_assets.py): 100 KB of
// characters against 10 KB (goal: at most 10.5 times: linear in the characters).
#include <benchmark/benchmark.h>

#include <random>

#include "bench/support/PairedRuns.h"
#include "speech/tts/frontend/mandarin/MandarinJiebaHmm.h"

namespace {

using namespace sonwick;

std::string chineseText(std::size_t bytes) {
  const std::vector<std::string> phrases = {"我们在北京大学学习", "今天天气很好", "他说中文说得非常流利",
                                            "这本书很有意思", "明天下午开会", "人工智能改变了世界"};
  std::mt19937 random(55);
  std::string text;
  while (text.size() < bytes) text += phrases[random() % phrases.size()];
  return text;
}

void BM_HmmSegmentingScales(benchmark::State& state) {
  const MandarinJiebaHmm hmm(MandarinJiebaHmmTables::load(MANDARIN_FIXTURES));
  const std::string small = chineseText(10 * 1024), large = chineseText(100 * 1024);
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { benchmark::DoNotOptimize(hmm.segment(small)); }, [&] { benchmark::DoNotOptimize(hmm.segment(large)); });
    quillory::bench::reportPaired(state, result, "Mandarin HMM segmenting of 100 KB over 10 KB, at most 10.5x", "10 KB");
  }
}
BENCHMARK(BM_HmmSegmentingScales)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
