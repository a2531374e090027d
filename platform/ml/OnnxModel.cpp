#include "platform/ml/OnnxModel.h"

#include <onnxruntime_cxx_api.h>

#include <cstdlib>
#include <mutex>
#include <span>
#include <sstream>

#include "platform/files/AtomicFile.h"
#include "platform/library/LazyLibrary.h"
#include "platform/ml/ModelState.h"
#include "platform/ml/OnnxSessionOptions.h"
#include "platform/ml/PredictionSupport.h"

namespace quillory::ml {

// ONNX Runtime's C++ API calls everything through the table of functions that its one exported
// entry hands out (built with ORT_API_MANUAL_INIT, so that nothing is called at start).
void loadOnnxRuntime() {
  static const bool loaded = [] {
    static const LazyLibrary library({QUILLORY_ONNXRUNTIME_SONAME});
    using GetApiBase = const OrtApiBase* (*)();
    const auto getApiBase = reinterpret_cast<GetApiBase>(library.symbol("OrtGetApiBase"));
    const OrtApi* api = getApiBase()->GetApi(ORT_API_VERSION);
    if (api == nullptr) {
      throw LibraryUnavailable(std::string(QUILLORY_ONNXRUNTIME_SONAME) + " does not offer API version " +
                               std::to_string(ORT_API_VERSION));
    }
    Ort::InitApi(api);
    return true;
  }();
  (void)loaded;
}

namespace {

// ONNX Runtime starts a usage-report service with its first environment unless this variable is
// set: a thread of its own that lives until the runtime's exit handlers (where it still reads what
// they free), keeps a database of events under ~/.cache/Microsoft, reads /etc/machine-id and sends
// the events over HTTPS where it finds certificates. The program reports nothing, so it is set before the
// runtime is opened, at static initialisation, while the process runs one thread (setenv is not
// safe beside threads that read the environment); a value the user set stays.
[[maybe_unused]] const bool runtimeReportsOff = ::setenv("ORT_DISABLE_TELEMETRY", "1", 0) == 0;

// The runtime's environment, held by every session and released with the last of them, so that
// it goes while the process runs, after the sessions and never before one: left to the exit
// handlers, it was freed while a session that a thread still held kept its workers running.
std::shared_ptr<Ort::Env> environment() {
  struct Shared {
    std::mutex mutex;
    std::weak_ptr<Ort::Env> env;
  };
  // Never destroyed: a session released on another thread while the process exits still finds it.
  static auto* const shared = new Shared;
  std::lock_guard lock(shared->mutex);
  std::shared_ptr<Ort::Env> env = shared->env.lock();
  if (!env) {
    env = std::make_shared<Ort::Env>(ORT_LOGGING_LEVEL_ERROR, "quillory");
    shared->env = env;
  }
  return env;
}

std::optional<ElementType> fromOrt(ONNXTensorElementDataType type) {
  switch (type) {
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT: return ElementType::float32;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT16: return ElementType::float16;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_DOUBLE: return ElementType::float64;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT32: return ElementType::int32;
    default: return std::nullopt;
  }
}

ONNXTensorElementDataType toOrt(ElementType type) {
  switch (type) {
    case ElementType::float32: return ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT;
    case ElementType::float16: return ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT16;
    case ElementType::float64: return ONNX_TENSOR_ELEMENT_DATA_TYPE_DOUBLE;
    case ElementType::int32: return ONNX_TENSOR_ELEMENT_DATA_TYPE_INT32;
  }
  return ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT;
}

// "1x8;1x16" -> [[1, 8], [1, 16]]
std::vector<Shape> parseShapes(const std::string& text) {
  std::vector<Shape> shapes;
  std::stringstream all(text);
  std::string item;
  while (std::getline(all, item, ';')) {
    Shape shape;
    std::stringstream dims(item);
    std::string dim;
    while (std::getline(dims, dim, 'x')) {
      try {
        shape.push_back(std::stoll(dim));
      } catch (const std::exception&) {
        throw ModelError("malformed enumerated shape '" + item + "' in model metadata");
      }
    }
    if (!shape.empty()) shapes.push_back(std::move(shape));
  }
  return shapes;
}

std::vector<DimensionRange> parseShapeRange(const std::string& text) {
  std::vector<DimensionRange> ranges;
  std::stringstream dims(text);
  std::string dim;
  while (std::getline(dims, dim, 'x')) {
    try {
      const auto colon = dim.find(':');
      std::size_t used = 0;
      DimensionRange range;
      range.lower = std::stoll(dim.substr(0, colon), &used);
      if (used != (colon == std::string::npos ? dim.size() : colon)) throw std::invalid_argument(dim);
      range.upper = range.lower;
      if (colon != std::string::npos) {
        const std::string upper = dim.substr(colon + 1);
        range.upper = std::stoll(upper, &used);
        if (used != upper.size()) throw std::invalid_argument(dim);
      }
      if (range.lower < 0 || range.upper < range.lower) throw std::invalid_argument(dim);
      ranges.push_back(range);
    } catch (const std::exception&) {
      throw ModelError("malformed shape range '" + text + "' in model metadata");
    }
  }
  return ranges;
}

bool overlaps(const MultiArray& a, const MultiArray& b) {
  const auto* aStart = static_cast<const std::byte*>(a.data());
  const auto* bStart = static_cast<const std::byte*>(b.data());
  return aStart < bStart + b.storageBytes() && bStart < aStart + a.storageBytes();
}

// A pre-bound array the runtime can write into itself: of the output's element type and shape,
// row-major without gaps, and apart from every input (which the run must not see change).
bool bindsInPlace(const MultiArray& array, const FeatureDescription& output, std::span<const MultiArray* const> inputs) {
  if (!array.valid() || array.elementType() != output.elementType || !array.isContiguous()) return false;
  for (const MultiArray* input : inputs) {
    if (overlaps(array, *input)) return false;
  }
  return fits(output.shape, array.shape());
}

}  // namespace

// The environment is the first member, so it is released after the session.
struct OnnxModel::Session {
  std::shared_ptr<Ort::Env> environment;
  Ort::Session session{nullptr};
  Ort::MemoryInfo memory{nullptr};  // the processor's memory, where every array handed to a run lies
  std::vector<std::string> inputNames;
  std::vector<std::string> outputNames;
  std::vector<const char*> inputNamePointers, outputNamePointers;  // into the names above
};

OnnxModel::OnnxModel(const std::filesystem::path& file, ModelConfiguration config)
    : config_(std::move(config)) {
  try {
    loadOnnxRuntime();
  } catch (const LibraryUnavailable& e) {
    throw ModelError(std::string("ONNX Runtime cannot be loaded: ") + e.what());
  }
  // Made only now: even an empty session is released through the runtime's function table.
  session_ = std::make_unique<Session>();
  try {
    session_->environment = environment();
    session_->session = Ort::Session(*session_->environment, file.c_str(), programSessionOptions(config_));
    std::error_code sizeError;
    fileBytes_ = static_cast<std::int64_t>(std::filesystem::file_size(file, sizeError));
    if (sizeError) throw ModelError("cannot read the size of model " + file.string() + ": " + sizeError.message());
    session_->memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);

    Ort::AllocatorWithDefaultOptions allocator;
    Ort::ModelMetadata metadata = session_->session.GetModelMetadata();
    auto& md = description_.metadata;
    std::vector<Ort::AllocatedStringPtr> keys = metadata.GetCustomMetadataMapKeysAllocated(allocator);
    for (auto& key : keys) {
      auto val = metadata.LookupCustomMetadataMapAllocated(key.get(), allocator);
      md.creatorDefined[key.get()] = val ? val.get() : "";
    }
    auto lookup = [&](const char* key) -> std::string {
      auto it = md.creatorDefined.find(key);
      return it == md.creatorDefined.end() ? std::string() : it->second;
    };
    md.author = lookup("author");
    if (md.author.empty()) md.author = metadata.GetProducerNameAllocated(allocator).get();
    md.shortDescription = lookup("description");
    if (md.shortDescription.empty()) md.shortDescription = metadata.GetDescriptionAllocated(allocator).get();
    md.version = lookup("version");
    if (md.version.empty() && metadata.GetVersion() != 0) md.version = std::to_string(metadata.GetVersion());
    md.license = lookup("license");

    auto describe = [&](Ort::TypeInfo info, std::string name) {
      if (info.GetONNXType() != ONNX_TYPE_TENSOR) throw ModelError("feature '" + name + "' is not a tensor");
      auto tensor = info.GetTensorTypeAndShapeInfo();
      auto type = fromOrt(tensor.GetElementType());
      if (!type) throw ModelError("feature '" + name + "' has an unsupported element type");
      FeatureDescription d;
      d.name = std::move(name);
      d.elementType = *type;
      d.shape = tensor.GetShape();
      return d;
    };
    for (std::size_t i = 0; i < session_->session.GetInputCount(); ++i) {
      std::string name = session_->session.GetInputNameAllocated(i, allocator).get();
      auto d = describe(session_->session.GetInputTypeInfo(i), name);
      if (auto shapes = lookup(("enumerated_shapes." + name).c_str()); !shapes.empty()) {
        d.enumeratedShapes = parseShapes(shapes);
      }
      if (auto range = lookup(("shape_range." + name).c_str()); !range.empty()) d.shapeRange = parseShapeRange(range);
      session_->inputNames.push_back(name);
      description_.inputs.push_back(std::move(d));
    }
    for (std::size_t i = 0; i < session_->session.GetOutputCount(); ++i) {
      std::string name = session_->session.GetOutputNameAllocated(i, allocator).get();
      description_.outputs.push_back(describe(session_->session.GetOutputTypeInfo(i), name));
      session_->outputNames.push_back(name);
    }
    for (const auto& name : session_->inputNames) session_->inputNamePointers.push_back(name.c_str());
    for (const auto& name : session_->outputNames) session_->outputNamePointers.push_back(name.c_str());
  } catch (const Ort::Exception& e) {
    throw ModelError(e.what());
  }
}

OnnxModel::~OnnxModel() = default;

Ort::Session& OnnxModel::session() const { return session_->session; }

DictionaryFeatureProvider OnnxModel::predict(const FeatureProvider& inputs, const PredictionOptions& options) {
  return run(prepareInputs(description_, inputs), options, nullptr);
}

DictionaryFeatureProvider OnnxModel::predict(const FeatureProvider& inputs, ModelState& state,
                                             const PredictionOptions& options) {
  ModelState::Step step(state, description_);
  DictionaryFeatureProvider result = run(prepareInputs(description_, inputs, step.inputStates()), options, &step);
  step.commit();
  return result;
}

// Every input and the outputs that have a buffer already (state outputs, pre-bound arrays of the
// output's element type) are handed to the run in place; the runtime allocates the others. One
// plain Session::Run with the values in the session's order: an I/O binding made per call cost
// the streaming encoders a few per cent of their run time. Around the run a call allocates little
// (one array of values, one of the arrays they are made over, the returned features), as the
// engines that run a small model thousands of times a request pay it on every call.
DictionaryFeatureProvider OnnxModel::run(const std::vector<MultiArray>& prepared, const PredictionOptions& options,
                                         const ModelState::Step* step) {
  try {
    const std::size_t inputCount = description_.inputs.size();
    const std::size_t outputCount = description_.outputs.size();
    auto tensorOver = [&](const MultiArray& array) {
      const std::size_t bytes = static_cast<std::size_t>(array.count()) * elementSize(array.elementType());
      return Ort::Value::CreateTensor(session_->memory, array.data(), bytes, array.shape().data(), array.shape().size(),
                                      toOrt(array.elementType()));
    };
    // The inputs, then the outputs; an empty output value is one the runtime allocates, an output
    // array null one it allocated.
    std::vector<const MultiArray*> arrays(inputCount + outputCount, nullptr);
    std::vector<Ort::Value> values;
    values.reserve(inputCount + outputCount);
    for (std::size_t i = 0; i < inputCount; ++i) {
      const MultiArray* state = step ? step->inputBuffer(i) : nullptr;
      arrays[i] = state ? state : &prepared[i];
      values.push_back(tensorOver(*arrays[i]));
    }
    const std::span<const MultiArray* const> inputs(arrays.data(), inputCount);

    std::map<std::string, MultiArray> outputs;
    PredictionOptions copiedBackings;  // pre-bound arrays the runtime cannot write into itself
    for (std::size_t i = 0; i < outputCount; ++i) {
      const auto& d = description_.outputs[i];
      const MultiArray* target = step ? step->outputBuffer(i) : nullptr;
      const bool returned = target == nullptr;
      if (!target && !options.outputBackings.empty()) {
        if (auto backing = options.outputBackings.find(d.name); backing != options.outputBackings.end()) {
          if (bindsInPlace(backing->second, d, inputs)) {
            target = &backing->second;
          } else {
            copiedBackings.outputBackings.insert(*backing);
          }
        }
      }
      arrays[inputCount + i] = target;
      if (target) {
        values.push_back(tensorOver(*target));
        if (returned) outputs.emplace(d.name, *target);
      } else {
        values.emplace_back(nullptr);
      }
    }
    session_->session.Run(Ort::RunOptions{nullptr}, session_->inputNamePointers.data(), values.data(), inputCount,
                          session_->outputNamePointers.data(), values.data() + inputCount, outputCount);

    for (std::size_t i = 0; i < outputCount; ++i) {
      if (arrays[inputCount + i]) continue;
      const std::string& name = description_.outputs[i].name;
      Ort::Value& result = values[inputCount + i];
      auto info = result.GetTensorTypeAndShapeInfo();
      auto type = fromOrt(info.GetElementType());
      if (!type) throw ModelError("output '" + name + "' has an unsupported element type");
      Shape shape = info.GetShape();
      void* data = result.GetTensorMutableRawData();
      const std::size_t bytes = info.GetElementCount() * elementSize(*type);
      // The array keeps the runtime's tensor alive: no copy of the output.
      auto holder = std::make_shared<Ort::Value>(std::move(result));
      Shape strides = MultiArray::denseStrides(shape);
      outputs.emplace(name, MultiArray::wrap(data, bytes, std::move(shape), *type, std::move(strides), holder));
    }
    applyOutputBackings(outputs, copiedBackings);
    return DictionaryFeatureProvider(std::move(outputs));
  } catch (const Ort::Exception& e) {
    throw ModelError(e.what());
  }
}

namespace {

class OnnxLoader final : public ModelLoader {
 public:
  std::shared_ptr<Model> load(const std::filesystem::path& location, const ModelConfiguration& config) const override {
    return std::make_shared<OnnxModel>(modelFile(location, config.functionName), config);
  }
};

}  // namespace

const ModelLoader& onnxLoader() {
  static const OnnxLoader loader;
  return loader;
}

void compileModel(const std::filesystem::path& package, const std::filesystem::path& stagingFolder) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::path, std::string>> graphs;  // source, file name in the compiled folder
  std::error_code error;
  if (fs::is_regular_file(package, error) && package.extension() == ".onnx") {
    graphs.emplace_back(package, "model.onnx");
  } else if (fs::is_directory(package, error)) {
    if (fs::is_regular_file(package / "model.onnx", error)) graphs.emplace_back(package / "model.onnx", "model.onnx");
    for (const auto& function : modelFunctions(package)) {
      graphs.emplace_back(package / (function + ".onnx"), function + ".onnx");
    }
  }
  if (graphs.empty()) throw ModelError("cannot compile model at " + package.string() + ": no ONNX graph found");
  try {
    loadOnnxRuntime();
  } catch (const LibraryUnavailable& e) {
    throw ModelError(std::string("ONNX Runtime cannot be loaded: ") + e.what());
  }
  files::createPrivateFolders(stagingFolder, error);
  if (error) throw ModelError("cannot create " + stagingFolder.string() + ": " + error.message());
  fs::remove(stagingFolder / compiledModelMarker, error);  // incomplete again until this compilation ends
  try {
    const std::shared_ptr<Ort::Env> env = environment();
    for (const auto& [source, name] : graphs) {
      // The extended level leaves out the layout changes for this machine's processor, so the
      // saved graph stays valid on another; loading applies every optimisation again.
      Ort::SessionOptions options;
      options.SetIntraOpNumThreads(1);
      options.SetGraphOptimizationLevel(GraphOptimizationLevel::ORT_ENABLE_EXTENDED);
      const fs::path target = stagingFolder / name;
      options.SetOptimizedModelFilePath(target.c_str());
      Ort::Session(*env, source.c_str(), options);
      files::restrictToOwner(target);
    }
  } catch (const Ort::Exception& e) {
    throw ModelError("cannot compile model at " + package.string() + ": " + e.what());
  }
  try {
    files::writeAtomically(stagingFolder / compiledModelMarker,
                           "compiled by ONNX Runtime (API " + std::to_string(ORT_API_VERSION) + ") from " + package.string() + "\n");
  } catch (const std::system_error& e) {
    throw ModelError("cannot complete compiled model in " + stagingFolder.string() + ": " + e.what());
  }
}

}  // namespace quillory::ml
