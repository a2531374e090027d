// The Japanese front end on mecab-ipadic (rewritten by tools/make_mecab_fixture.sh --ipadic),
// each figure beside its baseline in the same run:
// - segmenting 100 KB of text line by line against libmecab's own lattice over the same files
//   (goal: at most 2 times);
// - resident memory added by loading the dictionary against the size of its files, which are
//   mapped and read in place (goal: under 10 %);
// - a run of 100,000 katakana letters against one of 10,000 (goal: at most 10.5 times: the
//   unknown-word run is found once, not from every letter again).
#include <benchmark/benchmark.h>
#include <mecab.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "speech/tts/frontend/japanese/JapaneseG2P.h"

namespace {

using namespace sonwick;
namespace fs = std::filesystem;

const fs::path kFolder = MECAB_IPADIC;

// About 100 KB of everyday sentences, one a line.
std::vector<std::string> sampleLines(std::size_t bytes) {
  const std::vector<std::string> sentences = {
      "私は東京タワーに行きます。", "学校で三千円のコーヒーを買った。", "今日は、いい天気ですね！",
      "彼女は駅の前で友達を待っていました。", "新しいパソコンを使って日本語の勉強をしています。",
      "明日の会議は午後二時から始まる予定です。", "この本はとても面白かったので、もう一度読みたい。",
      "雨が降りそうなので、傘を持って出かけましょう。", "インターネットで調べたら、すぐに答えが見つかった。",
      "週末には家族と一緒に山へハイキングに行った。"};
  std::mt19937 random(55);
  std::vector<std::string> lines;
  std::size_t total = 0;
  while (total < bytes) {
    std::string line = sentences[random() % sentences.size()] + sentences[random() % sentences.size()];
    total += line.size();
    lines.push_back(std::move(line));
  }
  return lines;
}

// A figure of /proc/self/status in KiB: "VmRSS:" for all resident memory, "RssAnon:" for the
// process's own (not file pages).
std::uint64_t statusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoull(line.substr(field.size()));
  }
  return 0;
}

void BM_SegmentingAgainstLibmecab(benchmark::State& state) {
  const auto lines = sampleLines(100 * 1024);
  const auto g2p = JapaneseG2P::load(kFolder);
  const std::string arguments = "-d " + kFolder.string();
  mecab_t* mecab = mecab_new2(arguments.c_str());
  if (mecab == nullptr) {
    state.SkipWithError("libmecab cannot open the dictionary");
    return;
  }
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        7,
        [&] {
          for (const auto& line : lines) {
            std::size_t words = 0;
            for (const mecab_node_t* node = mecab_sparse_tonode(mecab, line.c_str()); node != nullptr;
                 node = node->next) {
              words += node->length + (node->feature != nullptr ? std::strlen(node->feature) : 0);
            }
            benchmark::DoNotOptimize(words);
          }
        },
        [&] {
          for (const auto& line : lines) benchmark::DoNotOptimize(g2p->tokenizer().tokenize(line));
        });
    quillory::bench::reportPaired(state, result, "Japanese segmenting of 100 KB against libmecab, at most 2x",
                                  "libmecab");
  }
  mecab_destroy(mecab);
}
BENCHMARK(BM_SegmentingAgainstLibmecab)->Iterations(1)->Unit(benchmark::kMillisecond);

int loadingMemoryChild() {
  const std::uint64_t before = statusKilobytes("VmRSS:"), anonBefore = statusKilobytes("RssAnon:");
  const auto g2p = JapaneseG2P::load(kFolder);
  benchmark::DoNotOptimize(g2p.get());
  std::printf("%llu %llu\n", static_cast<unsigned long long>(statusKilobytes("VmRSS:") - before),
              static_cast<unsigned long long>(statusKilobytes("RssAnon:") - anonBefore));
  return 0;
}

void BM_ResidentMemoryAfterLoading(benchmark::State& state) {
  std::uint64_t files = 0;
  for (const char* name : {"sys.dic", "unk.dic", "char.bin", "matrix.bin", "ja_words.txt"}) {
    files += fs::file_size(kFolder / name);
  }
  for (auto _ : state) {
    const auto added = quillory::bench::runChildCase({"loading-memory"});
    if (!added || added->size() != 2) {
      state.SkipWithError("memory child failed");
      return;
    }
    const double share = added->front() * 1024 / static_cast<double>(files);
    state.counters["share"] = share;
    // The file pages count from the first byte read of each file: the page cache may hand them
    // over in large blocks (2 MiB here), so the process's own pages are shown beside.
    std::printf("GOAL resident memory after loading the Japanese dictionary, under 10%% of its files: %.1f%% "
                "(%.0f KiB of %.0f KiB; %.0f KiB of it not file pages)\n",
                share * 100, added->front(), static_cast<double>(files) / 1024, (*added)[1]);
  }
}
BENCHMARK(BM_ResidentMemoryAfterLoading)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LongRunOfOneCategory(benchmark::State& state) {
  const auto g2p = JapaneseG2P::load(kFolder);
  const auto run = [](int letters) {
    std::string text;
    for (int k = 0; k < letters; ++k) text += "ア";
    return text;
  };
  const std::string small = run(10000), large = run(100000);
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        5, [&] { benchmark::DoNotOptimize(g2p->tokenizer().tokenize(small)); },
        [&] { benchmark::DoNotOptimize(g2p->tokenizer().tokenize(large)); });
    quillory::bench::reportPaired(state, result, "a 100,000-letter katakana run over a 10,000 one, at most 10.5x",
                                  "10,000 letters");
  }
}
BENCHMARK(BM_LongRunOfOneCategory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "loading-memory") == 0) {
    return loadingMemoryChild();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
