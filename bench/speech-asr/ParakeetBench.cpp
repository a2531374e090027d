// The Parakeet recogniser's cost outside the model calls, session build time per model, and peak
// memory for a 10- and a 60-minute file, on the tone model set (real ONNX Runtime sessions).
//
// Overhead: one 15 s window is recognised while every model call's inputs are recorded. The
// baseline is a bare loop of Ort::Session::Run over sessions of the same files, with the recorded
// inputs made into runtime values once, before any timing; recognition and bare loop run in
// alternating rounds. Goal: the recogniser's time outside the runtime's at most a few per cent.
//
// Memory: each length runs in a fresh process of this program ("--memory-case <minutes>"), whose
// peak resident memory above the level it had before the recognition is the figure.
#include <benchmark/benchmark.h>

#include <onnxruntime_cxx_api.h>

#include <chrono>
#include <cstring>
#include <map>

#include "bench/speech-asr/ToneSpeechWav.h"
#include "bench/support/FreshProcess.h"
#include "bench/support/PairedRuns.h"
#include "bench/support/PeakMemory.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/ml/Runtime.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ToneModels.h"

namespace {

namespace ml = quillory::ml;
using namespace sonwick;
using namespace sonwick::testing;
using Clock = std::chrono::steady_clock;

class RecordingModel;
// Every recorded call in the order the recogniser made it.
std::vector<std::pair<RecordingModel*, ml::DictionaryFeatureProvider>>& callLog() {
  static std::vector<std::pair<RecordingModel*, ml::DictionaryFeatureProvider>> log;
  return log;
}

// Passes every prediction to the real model, keeping a deep copy of its inputs while recording.
class RecordingModel final : public ml::Model {
 public:
  RecordingModel(std::shared_ptr<ml::Model> inner, std::filesystem::path file)
      : inner_(std::move(inner)), file(std::move(file)) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
    if (recording) {
      std::map<std::string, ml::MultiArray> copy;
      for (const auto& name : inputs.featureNames()) copy[name] = inputs.featureValue(name)->copy();
      callLog().emplace_back(this, ml::DictionaryFeatureProvider(std::move(copy)));
    }
    const auto start = Clock::now();
    ml::DictionaryFeatureProvider out = inner_->predict(inputs, options);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    return out;
  }
  bool recording = false;
  double seconds = 0;  // time spent inside the real model
  const std::filesystem::path file;

 private:
  std::shared_ptr<ml::Model> inner_;
};

struct Recorded {
  AsrModels models;
  std::vector<std::shared_ptr<RecordingModel>> wrappers;
};

Recorded& recorded() {
  static Recorded r = [] {
    Recorded out{AsrModels::loadLocal(toneModelFolder(), AsrModelVersion::v3, std::nullopt,
                                      ParakeetEncoderPrecision::int8), {}};
    const std::pair<std::shared_ptr<ml::Model>*, const char*> slots[] = {
        {&out.models.preprocessor, "Preprocessor.mlmodelc"},
        {&out.models.encoder, "Encoder.mlmodelc"},
        {&out.models.decoder, "Decoder.mlmodelc"},
        {&out.models.joint, "JointDecisionv3.mlmodelc"}};
    for (const auto& [slot, name] : slots) {
      auto wrapper = std::make_shared<RecordingModel>(*slot, toneModelFolder() / name / "model.onnx");
      out.wrappers.push_back(wrapper);
      *slot = wrapper;
    }
    return out;
  }();
  return r;
}

// 15 s of tone words: a word every 0.8 s.
const std::vector<float>& window() {
  static const std::vector<float> samples = [] {
    std::vector<SpokenTone> words;
    for (int i = 0; i < 18; ++i) words.push_back({static_cast<ToneWord>(i % 5), 2 + 10 * i, 5});
    return speak(words, 240000);
  }();
  return samples;
}

// The recorded calls against sessions of their own: inputs made into runtime values once, then
// nothing but Session::Run in the recorded order.
class BareSessions {
 public:
  BareSessions() : env_(ORT_LOGGING_LEVEL_ERROR, "bench") {
    Ort::SessionOptions options;
    options.SetIntraOpNumThreads(ml::intraOpThreads(0));
    options.SetInterOpNumThreads(1);
    options.SetExecutionMode(ExecutionMode::ORT_SEQUENTIAL);
    options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_ENABLE_ALL);
    const Ort::MemoryInfo memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
    Ort::AllocatorWithDefaultOptions allocator;
    for (const auto& [model, inputs] : callLog()) {
      auto session = sessions_.find(model);
      if (session == sessions_.end()) {
        Model made{Ort::Session(env_, model->file.c_str(), options), {}, {}};
        for (std::size_t i = 0; i < made.session.GetInputCount(); ++i)
          made.inputNames.push_back(made.session.GetInputNameAllocated(i, allocator).get());
        for (std::size_t i = 0; i < made.session.GetOutputCount(); ++i)
          made.outputNames.push_back(made.session.GetOutputNameAllocated(i, allocator).get());
        session = sessions_.emplace(model, std::move(made)).first;
      }
      Call call{&session->second, {}, {}, {}};
      for (const auto& name : session->second.inputNames) {
        call.arrays.push_back(*inputs.featureValue(name));
        const ml::MultiArray& array = call.arrays.back();
        call.values.push_back(Ort::Value::CreateTensor(
            memory, array.data(), static_cast<std::size_t>(array.count()) * ml::elementSize(array.elementType()),
            array.shape().data(), array.shape().size(), ortType(array.elementType())));
      }
      for (const auto& name : session->second.inputNames) call.inputNames.push_back(name.c_str());
      for (const auto& name : session->second.outputNames) call.outputNames.push_back(name.c_str());
      calls_.push_back(std::move(call));
    }
  }

  void run() {
    for (Call& call : calls_) {
      auto outputs = call.model->session.Run(Ort::RunOptions{nullptr}, call.inputNames.data(), call.values.data(),
                                             call.values.size(), call.outputNames.data(), call.outputNames.size());
      benchmark::DoNotOptimize(outputs.data());
    }
  }
  std::size_t calls() const { return calls_.size(); }

 private:
  static ONNXTensorElementDataType ortType(ml::ElementType type) {
    switch (type) {
      case ml::ElementType::float16: return ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT16;
      case ml::ElementType::float64: return ONNX_TENSOR_ELEMENT_DATA_TYPE_DOUBLE;
      case ml::ElementType::int32: return ONNX_TENSOR_ELEMENT_DATA_TYPE_INT32;
      case ml::ElementType::float32: break;
    }
    return ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT;
  }
  struct Model {
    Ort::Session session;
    std::vector<std::string> inputNames, outputNames;
  };
  struct Call {
    Model* model;
    std::vector<ml::MultiArray> arrays;  // the recorded inputs the values point into
    std::vector<Ort::Value> values;
    std::vector<const char*> inputNames, outputNames;
  };
  Ort::Env env_;
  std::map<RecordingModel*, Model> sessions_;
  std::vector<Call> calls_;
};

void BM_RecogniserWindowAgainstBareSessions(benchmark::State& state) {
  Recorded& r = recorded();
  AsrManager manager(ASRConfig::defaults(), r.models);
  {
    callLog().clear();
    for (auto& w : r.wrappers) w->recording = true;
    TdtDecoderState warm = TdtDecoderState::make(2);
    manager.transcribe(std::span<const float>(window()), warm);
    for (auto& w : r.wrappers) w->recording = false;
  }
  BareSessions bare;
  bare.run();  // the sessions' first run allocates their buffers
  double inside = 0, recogniser = 0;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        15, [&] { bare.run(); },
        [&] {
          for (auto& w : r.wrappers) w->seconds = 0;
          const auto start = Clock::now();
          TdtDecoderState decoderState = TdtDecoderState::make(2);
          benchmark::DoNotOptimize(manager.transcribe(std::span<const float>(window()), decoderState).text);
          recogniser += std::chrono::duration<double>(Clock::now() - start).count();
          for (auto& w : r.wrappers) inside += w->seconds;
        });
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result, "Parakeet 15 s window, time vs bare Session::Run loop <= 1.05",
                                  "bare Session::Run loop");
    state.counters["outside_models_pct"] = (recogniser - inside) / inside * 100;
  }
  state.counters["model_calls"] = static_cast<double>(bare.calls());
}
BENCHMARK(BM_RecogniserWindowAgainstBareSessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SessionBuild(benchmark::State& state) {
  static const char* names[] = {"Preprocessor.mlmodelc", "Encoder.mlmodelc", "Decoder.mlmodelc",
                                "JointDecisionv3.mlmodelc"};
  const char* name = names[state.range(0)];
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(ml::onnxLoader().load(toneModelFolder() / name, {}));
}
BENCHMARK(BM_SessionBuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// In the child: the models loaded, the high-water mark reset, then the file through the file
// road (disk-backed source, overlapping windows). Prints the peak above the level before, MiB.
int memoryCase(const std::filesystem::path& file) {
  AsrManager manager(ASRConfig::defaults(), recorded().models);
  const quillory::bench::PeakMemory memory;
  TdtDecoderState decoderState = TdtDecoderState::make(2);
  benchmark::DoNotOptimize(manager.transcribe(file, decoderState).text);
  std::printf("%f\n", memory.addedPeakMegabytes());
  return 0;
}

// Peak memory of a 10- and of a 60-minute file, each in a fresh process.
void BM_FilePeakMemory(benchmark::State& state) {
  quillory::files::PrivateTempDir dir("parakeet-bench");
  std::map<int, double> peaks;
  for (auto _ : state) {
    for (int minutes : {10, 60}) {
      const auto file = dir.path() / ("tone-" + std::to_string(minutes) + ".wav");
      quillory::bench::writeToneSpeechWav(file, 60 * static_cast<std::size_t>(minutes), false);
      const auto numbers = quillory::bench::runChildCase({"memory", file.string()});
      std::filesystem::remove(file);
      if (!numbers) {
        state.SkipWithError("the memory case did not report");
        return;
      }
      peaks[minutes] = numbers->front();
      state.counters["peak_added_MB_" + std::to_string(minutes) + "min"] = peaks[minutes];
    }
  }
  std::printf("GOAL Parakeet peak memory independent of length: 60 min %.1f MB, 10 min %.1f MB (%+.1f MB)\n",
              peaks[60], peaks[10], peaks[60] - peaks[10]);
}
BENCHMARK(BM_FilePeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "memory") == 0) {
    return memoryCase(argv[3]);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
