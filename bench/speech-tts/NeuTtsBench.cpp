// NeuTTS over models of the real widths (prefill window, context, key/value heads and head width,
// a vocabulary of 65,536 speech tokens and the text and special ones) with two decoder layers of
// random weights (tools/make_neutts_tone_models.py --wide):
// - the token loop (from the first decode call to the end of the last) against a bare ONNX
//   Runtime I/O-binding loop over a session of the same decode model, as many steps: what the
//   engine adds per token (reading the logits, the top-k pass, the draw, the inputs) outside the
//   model calls. Goal: at most 5 % above.
// The decode model asks for the end of speech from step 400 on, so each request runs 400 steps.
#include <benchmark/benchmark.h>

#include <onnxruntime_cxx_api.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/DecodeClockLoader.h"
#include "bench/support/PairedRuns.h"
#include "platform/ml/ModelState.h"
#include "platform/ml/OnnxModel.h"
#include "platform/ml/OnnxSessionOptions.h"
#include "speech/tts/neutts/NeuTtsManager.h"

namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using namespace sonwick;
using Clock = std::chrono::steady_clock;

const fs::path kFixture{NEUTTS_WIDE_FIXTURE};
constexpr int kLayers = 2;       // of the real 28
constexpr int kVocabulary = 512 + 65'536;  // text and special tokens, then the speech tokens

NeuTtsGeometry wideGeometry() {
  auto g = NeuTtsGeometry::neuTts2e();
  g.layerCount = kLayers;
  return g;
}

using quillory::bench::DecodeClockLoader;

struct Engine {
  DecodeClockLoader loader;
  NeuTtsManager manager{{kFixture, wideGeometry(), &loader}};
  Engine() { manager.initialize(); }
  // One request; answers the decode calls it made.
  std::size_t speak() {
    loader.calls.clear();
    benchmark::DoNotOptimize(
        manager.synthesize("hi there", "emily", "neutral", NeuTtsConstants::temperature, NeuTtsConstants::topK, 7)
            .samples.data());
    return loader.calls.size();
  }
};

// The least the token loop needs: the decode session run `steps` times over two fixed I/O
// bindings whose state buffers swap roles each step, the token and position written in place.
class BareDecodeLoop {
 public:
  BareDecodeLoop(const fs::path& file, const NeuTtsGeometry& g)
      : env_((ml::loadOnnxRuntime(), ORT_LOGGING_LEVEL_ERROR), "bench"),
        session_(env_, file.c_str(), ml::programSessionOptions({})),
        logits_(static_cast<std::size_t>(kVocabulary)) {
    const Ort::MemoryInfo memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
    const std::vector<std::int64_t> cache{1, g.kvHeads, g.maxContext, g.headDim};
    const std::vector<std::int64_t> tokenShape{1, 1}, one{1}, logitShape{kVocabulary};
    for (auto& side : states_) {
      for (int i = 0; i < 2 * g.layerCount; ++i) side.emplace_back(static_cast<std::size_t>(g.layerCacheCount()));
    }
    for (int b = 0; b < 2; ++b) {
      Ort::IoBinding& binding = bindings_.emplace_back(session_);
      binding.BindInput("input_ids", Ort::Value::CreateTensor(memory, &token_, 1, tokenShape.data(), 2));
      binding.BindInput("cur_len", Ort::Value::CreateTensor(memory, &position_, 1, one.data(), 1));
      binding.BindOutput("logits", Ort::Value::CreateTensor(memory, logits_.data(), logits_.size(), logitShape.data(), 1));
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
      token_ = 516 + static_cast<std::int32_t>(k % 2) * 2;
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
  std::vector<float> logits_;
  std::int32_t token_ = 0;
  std::int32_t position_ = 0;
  std::vector<std::vector<Ort::Float16_t>> states_[2];
  std::vector<Ort::IoBinding> bindings_;
};

void BM_NeuTtsDecodeAgainstBareLoop(benchmark::State& state) {
  Engine engine;
  const std::size_t steps = engine.speak();
  BareDecodeLoop bare(engine.loader.decodeFile, wideGeometry());
  bare.run(steps, 12);
  for (auto _ : state) {
    if (!quillory::bench::reportDecodeLoop(
            state, engine.loader, steps, [&] { return engine.speak(); }, [&] { bare.run(steps, 12); },
            "NeuTTS token loop vs bare I/O-binding decode loop <= 1.05")) {
      return;
    }
    state.counters["steps"] = static_cast<double>(steps);
  }
}
BENCHMARK(BM_NeuTtsDecodeAgainstBareLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
