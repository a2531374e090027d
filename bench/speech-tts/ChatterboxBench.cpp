// Chatterbox and Chatterbox Nano over models of the real widths (hidden sizes, heads, head width,
// context, vocabularies, buckets) with two decoder layers of random weights
// (tools/make_chatterbox_tone_models.py --wide):
// - Nano request peak memory against the loaded models plus one decode state. Goal: within 10 %.
// - the multilingual token loop (from the first decode call to the end of the last) against a bare
//   ONNX Runtime I/O-binding loop over a session of the same decode model, as many steps. Goal: at
//   most 5 % above.
// - the multilingual step 900 against step 10 (from one decode call to the next). Goal: within
//   10 %, so that nothing grows with the history or the alignment rows.
// The multilingual speech of these models never ends: each request runs to the context and then
// fails its flow budget (generationTooLong), which the benchmarks expect.
#include <benchmark/benchmark.h>

#include <onnxruntime_cxx_api.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/DecodeClockLoader.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "platform/ml/ModelState.h"
#include "platform/ml/OnnxModel.h"
#include "platform/ml/OnnxSessionOptions.h"
#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/ChatterboxManager.h"
#include "speech/tts/chatterbox/ChatterboxNanoManager.h"

namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using namespace sonwick;
using Clock = std::chrono::steady_clock;

const fs::path kFixture{CHATTERBOX_WIDE_FIXTURE};
constexpr int kLayers = 2;  // of the real 30 (multilingual) and 12 (Nano)

ChatterboxGeometry wideGeometry() {
  auto g = ChatterboxGeometry::multilingual();
  g.layerCount = kLayers;
  return g;
}

ChatterboxNanoGeometry wideNanoGeometry() {
  auto g = ChatterboxNanoGeometry::nano();
  g.layerCount = kLayers;
  g.textVocabSize = 300;  // the rows of the small tokenizer's table
  return g;
}

using quillory::bench::DecodeClockLoader;

struct Multilingual {
  DecodeClockLoader loader;
  ChatterboxManager manager{{kFixture, wideGeometry(), &loader}};
  Multilingual() { manager.initialize(); }
  // One request to the end of the context; answers the decode calls it made.
  std::size_t speak() {
    loader.calls.clear();
    try {
      benchmark::DoNotOptimize(manager.synthesize("hi there, the other one.", "en").samples.data());
    } catch (const ChatterboxError&) {
      // generationTooLong after the token loop: these models' speech never ends.
    }
    return loader.calls.size();
  }
};

// The least the token loop needs: the decode session run `steps` times over two fixed I/O
// bindings whose state buffers swap roles each step, the position written in place.
class BareDecodeLoop {
 public:
  BareDecodeLoop(const fs::path& file, const ChatterboxGeometry& g)
      : env_((ml::loadOnnxRuntime(), ORT_LOGGING_LEVEL_ERROR), "bench"),
        session_(env_, file.c_str(), ml::programSessionOptions({})),
        embeds_(static_cast<std::size_t>(2 * g.hiddenSize), 0.01F),
        logits_(static_cast<std::size_t>(2 * g.outputVocabSize)),
        attention_(static_cast<std::size_t>(3 * g.maxContext)) {
    const Ort::MemoryInfo memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
    const std::vector<std::int64_t> cache{2, g.kvHeads, g.maxContext, g.headDim};
    const std::vector<std::int64_t> embedShape{2, 1, g.hiddenSize}, one{1}, logitShape{2, g.outputVocabSize},
        attentionShape{3, g.maxContext};
    for (auto& side : states_) {
      for (int i = 0; i < 2 * g.layerCount; ++i) side.emplace_back(static_cast<std::size_t>(g.layerCacheCount()));
    }
    for (int b = 0; b < 2; ++b) {
      Ort::IoBinding& binding = bindings_.emplace_back(session_);
      binding.BindInput("inputs_embeds", Ort::Value::CreateTensor(memory, embeds_.data(), embeds_.size(), embedShape.data(), 3));
      binding.BindInput("cur_len", Ort::Value::CreateTensor(memory, &position_, 1, one.data(), 1));
      binding.BindOutput("logits", Ort::Value::CreateTensor(memory, logits_.data(), logits_.size(), logitShape.data(), 2));
      binding.BindOutput("align_attn",
                         Ort::Value::CreateTensor(memory, attention_.data(), attention_.size(), attentionShape.data(), 2));
      for (int layer = 0; layer < g.layerCount; ++layer) {
        for (int s = 0; s < 2; ++s) {
          const std::string name = std::string(s == 0 ? "kv_k_" : "kv_v_") + std::to_string(layer);
          auto& in = states_[b][static_cast<std::size_t>(2 * layer + s)];
          auto& out = states_[1 - b][static_cast<std::size_t>(2 * layer + s)];
          binding.BindInput(("in_" + name).c_str(), tensor(memory, in, cache));
          binding.BindOutput(("out_" + name).c_str(), tensor(memory, out, cache));
        }
      }
    }
  }
  void run(std::size_t steps, int firstPosition) {
    for (std::size_t k = 0; k < steps; ++k) {
      position_ = firstPosition + static_cast<int>(k);
      session_.Run(Ort::RunOptions{nullptr}, bindings_[k % 2]);
    }
  }

 private:
  static Ort::Value tensor(const Ort::MemoryInfo& memory, std::vector<Ort::Float16_t>& buffer,
                           const std::vector<std::int64_t>& shape) {
    return Ort::Value::CreateTensor(memory, buffer.data(), buffer.size() * sizeof(Ort::Float16_t), shape.data(),
                                    shape.size(), ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT16);
  }
  Ort::Env env_;
  Ort::Session session_;
  std::vector<float> embeds_, logits_, attention_;
  std::int32_t position_ = 0;
  std::vector<std::vector<Ort::Float16_t>> states_[2];
  std::vector<Ort::IoBinding> bindings_;
};

void BM_ChatterboxNanoRequestPeakMemory(benchmark::State& state) {
  const auto g = wideNanoGeometry();
  ml::loadOnnxRuntime();  // the runtime library itself is not part of the models
  const quillory::bench::PeakMemory beforeLoad;
  ChatterboxNanoManager manager({ChatterboxNanoOutputCapacity::standard, kFixture, g, &ml::onnxLoader()});
  manager.initialize();
  const double modelsMb = beforeLoad.retainedMegabytes();
  benchmark::DoNotOptimize(manager.synthesize("hi there").samples.data());  // the runtime's first-run buffers
  const double stateMb = static_cast<double>(2 * g.layerCount * g.layerCacheCount() * 2) / (1024.0 * 1024.0);
  for (auto _ : state) {
    const quillory::bench::PeakMemory request;
    const auto audio = manager.synthesize("hi there");
    benchmark::DoNotOptimize(audio.samples.data());
    const double addedMb = request.addedPeakMegabytes();
    const double ratio = (modelsMb + addedMb) / (modelsMb + stateMb);
    state.counters["ratio"] = ratio;
    state.counters["request_added_mb"] = addedMb;
    std::printf("GOAL Chatterbox Nano request peak vs models + one state (%d layers at the real widths) <= 1.10: "
                "%.2fx (models %.1f MiB, one state %.1f MiB, request added %.1f MiB, %zu samples)\n",
                g.layerCount, ratio, modelsMb, stateMb, addedMb, audio.samples.size());
    std::fflush(stdout);
  }
}
BENCHMARK(BM_ChatterboxNanoRequestPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChatterboxDecodeAgainstBareLoop(benchmark::State& state) {
  Multilingual engine;
  const std::size_t steps = engine.speak();
  BareDecodeLoop bare(engine.loader.decodeFile, wideGeometry());
  bare.run(steps, 100);
  for (auto _ : state) {
    if (!quillory::bench::reportDecodeLoop(
            state, engine.loader, steps, [&] { return engine.speak(); }, [&] { bare.run(steps, 100); },
            "Chatterbox token loop vs bare I/O-binding decode loop <= 1.05")) {
      return;
    }
  }
}
BENCHMARK(BM_ChatterboxDecodeAgainstBareLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The time of step k: from its decode call's start to the next one's, the engine's own work
// between them included; the median over the 11 steps around k evens out the scheduler.
double stepMs(const std::vector<DecodeClockLoader::Call>& calls, std::size_t k) {
  std::vector<double> around;
  for (std::size_t i = k - 5; i <= k + 5; ++i) {
    around.push_back(std::chrono::duration<double, std::milli>(calls[i + 1].start - calls[i].start).count());
  }
  return quillory::bench::median(around);
}

void BM_ChatterboxStep900AgainstStep10(benchmark::State& state) {
  Multilingual engine;
  if (engine.speak() < 910) {
    state.SkipWithError("fewer than 910 decode steps");
    return;
  }
  for (auto _ : state) {
    std::vector<double> ratios, early, late;
    for (int round = 0; round < 3; ++round) {
      engine.speak();
      early.push_back(stepMs(engine.loader.calls, 10));
      late.push_back(stepMs(engine.loader.calls, 900));
      ratios.push_back(late.back() / early.back());
    }
    const quillory::bench::PairedResult result{quillory::bench::median(ratios), quillory::bench::median(early),
                                               quillory::bench::median(late), 3};
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "Chatterbox step 900 vs step 10 <= 1.10", "step 10");
  }
}
BENCHMARK(BM_ChatterboxStep900AgainstStep10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
