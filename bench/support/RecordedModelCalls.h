#pragma once
// The baseline of an engine's overhead: the model calls the engine made, replayed with nothing
// else. `RecordingModel` stands in for a loaded model, passes every prediction on and, while
// recording, keeps a deep copy of its inputs in a shared `CallLog`; `BareSessions` opens sessions
// of the same model files, makes the recorded inputs into runtime values once, and then runs
// nothing but Session::Run in the recorded order.
//
// An input that keeps its shape and type over all of a model's calls and is large (a streaming
// encoder's caches, a decoder's key/value cache) is replayed from one buffer holding its first
// recorded value. The engine passes such a state back from the output it has just received, hot in
// the processor's caches; a replay that read every call's own copy (150 MB for 5 s of the
// end-of-utterance recogniser) would be bound by memory and slower than the engine, which a
// baseline must never be. The models' cost does not depend on the values, only on the shapes.
#include <benchmark/benchmark.h>

#include <onnxruntime_cxx_api.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/support/PairedRuns.h"
#include "platform/ml/Model.h"
#include "platform/ml/OnnxModel.h"
#include "platform/ml/OnnxSessionOptions.h"

namespace quillory::bench {

class RecordingModel;
// Every recorded call in the order the engine made it.
using CallLog = std::vector<std::pair<RecordingModel*, ml::DictionaryFeatureProvider>>;

class RecordingModel final : public ml::Model {
 public:
  RecordingModel(std::shared_ptr<ml::Model> inner, std::filesystem::path file, CallLog& log)
      : file(std::move(file)), inner_(std::move(inner)), log_(log) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
    if (recording) {
      std::map<std::string, ml::MultiArray> copy;
      for (const auto& name : inputs.featureNames()) copy[name] = inputs.featureValue(name)->copy();
      // Engines may call their models from several threads; the log is shared.
      static std::mutex logMutex;
      std::lock_guard lock(logMutex);
      log_.emplace_back(this, ml::DictionaryFeatureProvider(std::move(copy)));
    }
    const auto start = std::chrono::steady_clock::now();
    ml::DictionaryFeatureProvider out = inner_->predict(inputs, options);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
  }
  const std::shared_ptr<ml::Model>& inner() const { return inner_; }
  bool recording = false;
  double seconds = 0;  // time spent inside the real model
  const std::filesystem::path file;

 private:
  std::shared_ptr<ml::Model> inner_;
  CallLog& log_;
};

// Loads through ONNX Runtime and hands out recording wrappers that log into `log`.
class RecordingLoader final : public ml::ModelLoader {
 public:
  std::shared_ptr<ml::Model> load(const std::filesystem::path& location, const ml::ModelConfiguration& config) const override {
    auto wrapper = std::make_shared<RecordingModel>(ml::onnxLoader().load(location, config),
                                                    ml::modelFile(location, config.functionName), log);
    wrappers.push_back(wrapper);
    return wrapper;
  }
  void record(bool on) const {
    for (auto& w : wrappers) w->recording = on;
  }
  double modelSeconds() const {
    double total = 0;
    for (auto& w : wrappers) total += w->seconds;
    return total;
  }
  void clearSeconds() const {
    for (auto& w : wrappers) w->seconds = 0;
  }
  // The model loaded from a folder whose name starts with `prefix`, or null.
  const RecordingModel* loadedFrom(std::string_view prefix) const {
    for (const auto& w : wrappers) {
      if (w->file.parent_path().filename().string().starts_with(prefix)) return w.get();
    }
    return nullptr;
  }
  mutable CallLog log;
  mutable std::vector<std::shared_ptr<RecordingModel>> wrappers;
};

class BareSessions {
  struct Call;

 public:
  // Where the replay's sessions come from: its own, opened with the program's options from the
  // same files, or the engine's models' own sessions (ONNX Runtime models only; another model
  // gets one of its own). Two sessions of one file, run alike in one process, differed by 2-8 %
  // for as long as the process lived (where each copy of the weights lies in memory), a
  // difference that has nothing to do with the engine; over the engine's own sessions the
  // replay runs the very weights the engine runs.
  enum class Sessions { own, engines };

  // ONNX Runtime is opened (it is not linked) before the environment is made. `config` is the
  // configuration the engine loaded its models with.
  explicit BareSessions(const CallLog& log, const ml::ModelConfiguration& config = {}, Sessions sessions = Sessions::own)
      : env_((ml::loadOnnxRuntime(), ORT_LOGGING_LEVEL_ERROR), "bench") {
    // The options of the program's own sessions.
    const Ort::SessionOptions options = ml::programSessionOptions(config);
    const Ort::MemoryInfo memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
    Ort::AllocatorWithDefaultOptions allocator;
    const auto shared = sharedStates(log);
    for (const auto& [model, inputs] : log) {
      auto session = sessions_.find(model);
      if (session == sessions_.end()) {
        session = sessions_.try_emplace(model).first;
        Model& made = session->second;
        const auto* engines = sessions == Sessions::engines ? dynamic_cast<const ml::OnnxModel*>(model->inner().get()) : nullptr;
        if (engines) {
          made.session = &engines->session();
        } else {
          made.own = Ort::Session(env_, model->file.c_str(), options);
          made.session = &made.own;
        }
        for (std::size_t i = 0; i < made.session->GetInputCount(); ++i)
          made.inputNames.push_back(made.session->GetInputNameAllocated(i, allocator).get());
        for (std::size_t i = 0; i < made.session->GetOutputCount(); ++i)
          made.outputNames.push_back(made.session->GetOutputNameAllocated(i, allocator).get());
      }
      Call call{&session->second, model, {}, {}, {}, {}};
      for (const auto& name : session->second.inputNames) {
        const auto state = shared.find({model, name});
        call.arrays.push_back(state != shared.end() ? state->second : *inputs.featureValue(name));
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
    for (Call& call : calls_) runCall(call);
  }
  // What a floor does with a replayed call's outputs besides running it (the work on a model's
  // outputs that the case cannot avoid either, such as gathering audio into a result the caller
  // owns): the model the call was made to, its output names and values in the session's order.
  using Take = std::function<void(const RecordingModel& model, const std::vector<std::string>& names,
                                  std::vector<Ort::Value>& outputs)>;
  // The values of a replayed float output; throws for another element type.
  static std::span<const float> floats(const Ort::Value& output) {
    const auto info = output.GetTensorTypeAndShapeInfo();
    if (info.GetElementType() != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT) throw std::runtime_error("an output is not float");
    return {output.GetTensorData<float>(), info.GetElementCount()};
  }
  // The values of the float output `name` among a Take's outputs.
  static std::span<const float> floats(const std::vector<std::string>& names, const std::vector<Ort::Value>& outputs,
                                       std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return floats(outputs.at(i));
    }
    throw std::runtime_error("no output " + std::string(name));
  }
  // Every call in order, as run(), each call's outputs handed to `take` before they are released.
  void run(const Take& take) {
    for (Call& call : calls_) {
      auto outputs = runOutputs(call);
      take(*call.recorded, call.model->outputNames, outputs);
    }
  }
  // Every call in order, as run(), and the milliseconds of those of `timed` alone: each of its
  // calls comes after the calls that came before it in the engine (an encoder's, say), which leave
  // the caches and the runtime's threads as the engine's own calls find them.
  double runTiming(const RecordingModel* timed) {
    double ms = 0;
    for (Call& call : calls_) {
      if (call.recorded == timed) {
        ms += millisecondsOf([&] { runCall(call); });
      } else {
        runCall(call);
      }
    }
    return ms;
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
  // The large inputs of unchanging shape and type, by model and name, each holding the value of
  // its first call; arrays copied from it share its storage.
  static std::map<std::pair<RecordingModel*, std::string>, ml::MultiArray> sharedStates(const CallLog& log) {
    constexpr std::size_t kLargeBytes = 64 * 1024;
    std::map<std::pair<RecordingModel*, std::string>, ml::MultiArray> first;
    std::map<std::pair<RecordingModel*, std::string>, bool> unchanged;
    for (const auto& [model, inputs] : log) {
      for (const auto& name : inputs.featureNames()) {
        const ml::MultiArray array = *inputs.featureValue(name);
        const auto key = std::make_pair(model, name);
        const auto seen = first.find(key);
        if (seen == first.end()) {
          first.emplace(key, array);
          unchanged[key] = static_cast<std::size_t>(array.count()) * ml::elementSize(array.elementType()) >= kLargeBytes;
        } else if (seen->second.shape() != array.shape() || seen->second.elementType() != array.elementType()) {
          unchanged[key] = false;
        }
      }
    }
    std::erase_if(first, [&](const auto& entry) { return !unchanged[entry.first]; });
    return first;
  }
  struct Model {
    Ort::Session own{nullptr};        // empty over the engine's session
    Ort::Session* session = nullptr;  // `own` or the engine's
    std::vector<std::string> inputNames, outputNames;
  };
  struct Call {
    Model* model;
    const RecordingModel* recorded;      // the engine's model the call was made to
    std::vector<ml::MultiArray> arrays;  // the recorded inputs the values point into
    std::vector<Ort::Value> values;
    std::vector<const char*> inputNames, outputNames;
  };
  static std::vector<Ort::Value> runOutputs(Call& call) {
    return call.model->session->Run(Ort::RunOptions{nullptr}, call.inputNames.data(), call.values.data(),
                                    call.values.size(), call.outputNames.data(), call.outputNames.size());
  }
  static void runCall(Call& call) {
    auto outputs = runOutputs(call);
    benchmark::DoNotOptimize(outputs.data());
  }
  Ort::Env env_;
  std::map<RecordingModel*, Model> sessions_;
  std::vector<Call> calls_;
};

}  // namespace quillory::bench
