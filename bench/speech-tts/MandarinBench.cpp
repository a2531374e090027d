// The Mandarin front end on the generated assets (tools/make_mandarin_assets.py):
// - the HMM segmentation on jieba's tables, and the whole pipeline on the pinyin dictionary and
//   those tables: 100 KB of text against 10 KB (goal: at most 10.5 times: linear in the text);
// - the polyphone stage over a g2pW model of the real widths with random weights (--wide) against
//   the bare replay of its own model calls (a Session::Run loop over a session of the same file
//   fed the recorded inputs), in paired rounds. Goal: at most 5 % above.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/support/BareSessionComparison.h"
#include "bench/support/PairedRuns.h"
#include "platform/text/Unicode.h"
#include "speech/tts/frontend/mandarin/MandarinG2P.h"
#include "speech/tts/frontend/mandarin/MandarinJiebaHmm.h"

namespace {

using namespace sonwick;

std::string chineseText(std::size_t bytes, bool punctuated = false) {
  const std::vector<std::string> phrases = {"我们在北京大学学习", "今天天气很好", "他说中文说得非常流利",
                                            "这本书很有意思",     "明天下午开会", "人工智能改变了世界"};
  std::mt19937 random(55);
  std::string text;
  while (text.size() < bytes) {
    text += phrases[random() % phrases.size()];
    if (punctuated) text += random() % 2 ? "，" : "。";
  }
  return text;
}

// Each side segments its text several times, so that the 10 KB side is not a fraction of a
// millisecond, where a loaded machine's scheduling decides the figure.
void segmentTimes(const MandarinJiebaHmm& hmm, const std::string& text) {
  for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(hmm.segment(text));
}

void BM_HmmSegmentingScales(benchmark::State& state) {
  const MandarinJiebaHmm hmm(MandarinJiebaHmmTables::load(MANDARIN_FIXTURES));
  const std::string small = chineseText(10 * 1024), large = chineseText(100 * 1024);
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { segmentTimes(hmm, small); }, [&] { segmentTimes(hmm, large); });
    quillory::bench::reportPaired(state, result, "Mandarin HMM segmenting of 100 KB over 10 KB, at most 10.5x", "10 KB");
  }
}
BENCHMARK(BM_HmmSegmentingScales)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PipelineScales(benchmark::State& state) {
  const std::filesystem::path assets = MANDARIN_FIXTURES;
  const MandarinG2P g2p(MandarinPinyinDict::load(assets / "pinyin_single.bin", assets / "pinyin_phrases.bin"),
                        MandarinJiebaHmm(MandarinJiebaHmmTables::load(assets)), nullptr);
  const std::string small = chineseText(10 * 1024, true), large = chineseText(100 * 1024, true);
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { benchmark::DoNotOptimize(g2p.phonemize(small)); }, [&] { benchmark::DoNotOptimize(g2p.phonemize(large)); });
    quillory::bench::reportPaired(state, result, "Mandarin pipeline on 100 KB over 10 KB, at most 10.5x", "10 KB");
  }
}
BENCHMARK(BM_PipelineScales)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PolyphoneStageAgainstBareSessions(benchmark::State& state) {
  quillory::bench::RecordingLoader loader;
  const auto model = MandarinG2pwModel::load(MANDARIN_WIDE_FIXTURE, loader);
  // A sentence of a few hundred characters with a polyphone every few characters, each a target.
  const auto chars = quillory::text::graphemes(chineseText(900) + "行长重得为好中行长重得为好中");
  std::vector<int> targets;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (model->catalog().candidates(chars[i])) targets.push_back(static_cast<int>(i));
  }
  state.counters["targets"] = static_cast<double>(targets.size());
  quillory::bench::compareWithBareSessions(state, "Mandarin polyphone stage vs bare Session::Run loop <= 1.05",
                                           loader.wrappers, loader.log,
                                           [&] { benchmark::DoNotOptimize(model->disambiguate(chars, targets, {})); });
}
BENCHMARK(BM_PolyphoneStageAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
