// What finding a cached multilingual Nemotron variant adds to loading it: downloadVariant on a
// complete variant of the tone repository (checks that the encoder and every step model are
// complete, the vocabulary check) against preloadShared of the same folder, which follows it in
// downloadAndPreloadShared. No network is used. The tone models load far faster than real ones,
// so the ratio is an upper bound of what a real variant sees.
#include <benchmark/benchmark.h>

#include "bench/support/PairedRuns.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "speech/streaming/nemotron/SharedNemotronMultilingualModels.h"

namespace {

namespace fs = std::filesystem;
using sonwick::SharedNemotronMultilingualModels;

const fs::path toneRepository = NEMOTRON_MULTILINGUAL_FIXTURES;
constexpr int callsPerRound = 20;

std::string readText(const fs::path& file) {
  std::error_code error;
  return quillory::files::readFile(file, error).value_or("");
}

void BM_CachedVariantAgainstLoadingIt(benchmark::State& state) {
  const quillory::files::PrivateTempDir root;
  const auto folder = root.path() / "nemotron-multilingual" / "latin" / "1120ms";
  fs::create_directories(folder.parent_path());
  fs::copy(toneRepository / "latin" / "1120ms", folder, fs::copy_options::recursive);
  fs::copy(toneRepository / "encoder-v2" / "1120ms" / "encoder_v2.mlmodelc", folder / "encoder_v2.mlmodelc",
           fs::copy_options::recursive);
  // The vocabulary as the hub serves it now, without the stray "<blank>" that a cached copy is repaired for.
  auto vocabulary = *quillory::json::parse(readText(folder / "tokenizer.json"));
  vocabulary.erase("31");
  quillory::files::writeAtomically(folder / "tokenizer.json", vocabulary.dump());

  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        7,
        [&] {
          for (int i = 0; i < callsPerRound; ++i) benchmark::DoNotOptimize(SharedNemotronMultilingualModels::preloadShared(folder));
        },
        [&] {
          for (int i = 0; i < callsPerRound; ++i) {
            benchmark::DoNotOptimize(SharedNemotronMultilingualModels::downloadVariant("en", 1120, root.path(), true));
          }
        });
    quillory::bench::reportPaired(state, result,
                                  "cached multilingual variant, downloadVariant against loading the set, at most 0.1x",
                                  "preloadShared");
  }
}
BENCHMARK(BM_CachedVariantAgainstLoadingIt)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
