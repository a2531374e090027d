// The multilingual Nemotron decoder on mostly blank audio: 10 minutes of encoder frames (one
// token every 4 s, 1120 ms chunks of 14 frames) decoded in speculative windows of 8 frames and,
// as the baseline, by the per-frame loop over the same frames with the same step models.
// Goal: the windows make at most a third of the per-frame loop's step-model predictions (counted,
// not timed; the times are reported alongside).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/support/PairedRuns.h"
#include "speech/streaming/nemotron/NemotronMultilingualDecoder.h"

namespace {

using namespace sonwick;
namespace ml = quillory::ml;

constexpr std::int64_t width = 16, vocab = 12, chunkFrames = 14, projection = 640;
constexpr std::int64_t frames = 10 * 60 * 1000 / 80;

SharedNemotronMultilingualModels toneModels() {
  const std::filesystem::path folder = NEMOTRON_DECODER_FIXTURE;
  SharedNemotronMultilingualModels m;
  m.config.vocabSize = vocab;
  m.config.blankIdx = vocab;
  m.config.encoderDim = width;
  m.config.decoderHidden = 4;
  m.config.decoderLayers = 2;
  m.tokenizer = std::make_shared<NemotronMultilingualTokenizer>(folder / "tokenizer.json", std::set<std::int64_t>{});
  const auto load = [&](const char* name) { return ml::onnxLoader().load(folder / (std::string(name) + ".mlmodelc"), {}); };
  m.decoderJoint = load("decoder_joint");
  m.decoder = load("decoder");
  m.joint = load("joint");
  m.jointNoEncProjBatched = load("joint_noencproj_batched");
  return m;
}

struct Run {
  std::vector<int> tokens;
  std::int64_t predictions = 0;
};

Run decodeAll(NemotronMultilingualDecoder& decoder, const std::vector<float>& encoded,
              const std::vector<float>& projected) {
  Run run;
  decoder.reset();
  for (std::int64_t start = 0; start < frames; start += chunkFrames) {
    const std::int64_t count = std::min(chunkFrames, frames - start);
    const NemotronEncodedChunk chunk{std::span(encoded).subspan(start * width, count * width), count, width,
                                     std::span(projected).subspan(start * projection, count * projection), start};
    const auto result = decoder.decodeChunk(chunk, decoder.state());
    run.tokens.insert(run.tokens.end(), result.tokenIds.begin(), result.tokenIds.end());
    run.predictions += result.counters.stepPredictions;
    decoder.commit(result);
  }
  return run;
}

void BM_NemotronDecoderWindowsAgainstPerFrameLoop(benchmark::State& state) {
  std::vector<float> encoded(static_cast<std::size_t>(frames * width)), projected(static_cast<std::size_t>(frames * projection));
  for (std::int64_t t = 25; t < frames; t += 50) {
    const std::int64_t token = (t / 50) % 8;  // ids 0 to 7, never the same twice in a row
    encoded[static_cast<std::size_t>(t * width + token)] = 1;
    projected[static_cast<std::size_t>(t * projection + token)] = 1;
  }
  const auto models = toneModels();
  NemotronMultilingualDecoder windows(models, {false, true});
  NemotronMultilingualDecoder perFrame(models, {false, false});
  for (auto _ : state) {
    Run a, b;
    const double windowMs = quillory::bench::millisecondsOf([&] { a = decodeAll(windows, encoded, projected); });
    const double frameMs = quillory::bench::millisecondsOf([&] { b = decodeAll(perFrame, encoded, projected); });
    if (a.tokens != b.tokens) state.SkipWithError("the two ways decoded different tokens");
    const double ratio = static_cast<double>(a.predictions) / static_cast<double>(b.predictions);
    state.SetIterationTime(windowMs / 1000);
    state.counters["predictions_vs_per_frame"] = ratio;
    std::printf("GOAL Nemotron decoder, 10 min of mostly blank frames, speculative windows' step predictions <= 1/3 "
                "of the per-frame loop's: %.3f (%lld vs %lld predictions, %zu tokens; %.0f ms vs %.0f ms)\n",
                ratio, static_cast<long long>(a.predictions), static_cast<long long>(b.predictions), a.tokens.size(),
                windowMs, frameMs);
  }
}
BENCHMARK(BM_NemotronDecoderWindowsAgainstPerFrameLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
