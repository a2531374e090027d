// A step of a transformer-sized key/value cache through ModelState: 24 layers of float16 key and
// value caches ([1, 4, 256, 64] each, 48 states, 6 MiB a step) that the model passes through,
// against the least a runtime loop over a session of the same file can do: one I/O binding of two
// preallocated buffers per cache, swapped after every run. Both sides copy the caches inside the
// run alike; what differs is what the state object does around it. Goals: at most 5 % more time
// per step, and peak memory after 1,000 steps within 5 % of that after 10 (nothing grows).
#include <benchmark/benchmark.h>

#include <onnxruntime_cxx_api.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "platform/ml/ModelState.h"
#include "platform/ml/OnnxModel.h"
#include "platform/ml/OnnxSessionOptions.h"

namespace {

namespace ml = quillory::ml;

const std::filesystem::path modelFolder = std::filesystem::path(QUILLORY_ONNX_FIXTURES) / "CacheLayers24.mlmodelc";
constexpr int stepsPerRound = 40;
// The fixture's caches: 24 layers of [1, 4, 256, 64] float16 keys and values, more than its file.
const std::int64_t cacheBytes = ml::keyValueCacheBytes(24, 4 * 256 * 64, ml::ElementType::float16);

ml::DictionaryFeatureProvider stepInput() {
  return ml::DictionaryFeatureProvider({{"x", ml::MultiArray::fromFloats({1, 32}, std::vector<float>(32, 0.5f))}});
}

// The bare loop: a session with the program's options, the caches in two buffer sets swapped by hand.
class BareBindingLoop {
 public:
  explicit BareBindingLoop(const ml::ModelDescription& description)
      : env_((ml::loadOnnxRuntime(), ORT_LOGGING_LEVEL_ERROR), "bench"), session_(nullptr) {
    session_ = Ort::Session(env_, (modelFolder / "model.onnx").c_str(), ml::programSessionOptions({}));
    for (const auto& state : ml::ModelState::declaredStates(description)) {
      caches_.push_back({state.input(), state.output(),
                         {ml::MultiArray(state.shape, state.elementType), ml::MultiArray(state.shape, state.elementType)}});
    }
  }

  void step() {
    Ort::IoBinding binding(session_);
    binding.BindInput("x", tensor(x_));
    for (auto& cache : caches_) {
      binding.BindInput(cache.input.c_str(), tensor(cache.buffers[cache.current]));
      binding.BindOutput(cache.output.c_str(), tensor(cache.buffers[1 - cache.current]));
    }
    binding.BindOutput("y", memory_);
    session_.Run(Ort::RunOptions{nullptr}, binding);
    benchmark::DoNotOptimize(binding.GetOutputValues());
    for (auto& cache : caches_) cache.current = 1 - cache.current;
  }

 private:
  struct Cache {
    std::string input, output;
    std::array<ml::MultiArray, 2> buffers;
    int current = 0;
  };
  Ort::Value tensor(const ml::MultiArray& array) {
    const auto type = array.elementType() == ml::ElementType::float16 ? ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT16
                                                                      : ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT;
    return Ort::Value::CreateTensor(memory_, array.data(), array.storageBytes(), array.shape().data(),
                                    array.shape().size(), type);
  }

  Ort::Env env_;
  Ort::Session session_;
  Ort::MemoryInfo memory_ = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
  ml::MultiArray x_ = ml::MultiArray::fromFloats({1, 32}, std::vector<float>(32, 0.5f));
  std::vector<Cache> caches_;
};

void BM_StateStepAgainstBareBinding(benchmark::State& state) {
  auto model = ml::onnxLoader().load(modelFolder, {});
  ml::ModelState cache(model, cacheBytes);
  BareBindingLoop bare(model->description());
  const auto input = stepInput();
  for (int i = 0; i < 5; ++i) {  // warm both
    bare.step();
    model->predict(input, cache);
  }
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        9,
        [&] {
          for (int i = 0; i < stepsPerRound; ++i) bare.step();
        },
        [&] {
          for (int i = 0; i < stepsPerRound; ++i) benchmark::DoNotOptimize(model->predict(input, cache));
        });
    quillory::bench::reportPaired(state, result, "24-layer float16 cache step through ModelState, at most 1.05x",
                                  "bare I/O-binding loop");
  }
}
BENCHMARK(BM_StateStepAgainstBareBinding)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StatePeakMemoryOverSteps(benchmark::State& state) {
  for (auto _ : state) {
    const quillory::bench::PeakMemory memory;
    auto model = ml::onnxLoader().load(modelFolder, {});
    ml::ModelState cache(model, cacheBytes);
    const auto input = stepInput();
    for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(model->predict(input, cache));
    const double after10 = memory.addedPeakMegabytes();
    for (int i = 10; i < 1000; ++i) benchmark::DoNotOptimize(model->predict(input, cache));
    const double after1000 = memory.addedPeakMegabytes();
    state.counters["peak_10_mb"] = after10;
    state.counters["peak_1000_mb"] = after1000;
    std::printf("GOAL 24-layer cache peak memory after 1000 steps within 5 %% of after 10: %.3f (1000 steps %.2f MB, "
                "10 steps %.2f MB)\n",
                after1000 / after10, after1000, after10);
    std::fflush(stdout);
  }
}
BENCHMARK(BM_StatePeakMemoryOverSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
