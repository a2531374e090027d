#pragma once
// A loaded machine-learning model behind one interface, whatever runs it (ONNX Runtime, or the
// fake backend of the tests).
//
// Compiled models keep their folder names: "Encoder.mlmodelc/" holds "model.onnx"; a model with
// several functions holds one "<function>.onnx" per function. An ".mlpackage" is loaded as it is.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/MultiArray.h"

namespace quillory::ml {

// Where a model may run. Recorded as asked; execution is on the CPU.
enum class ComputeUnits { cpuOnly, cpuAndGPU, all, cpuAndNeuralEngine };

struct ModelConfiguration {
  ComputeUnits computeUnits = ComputeUnits::all;
  bool allowLowPrecisionAccumulationOnGPU = false;
  // For a model with several functions: the one to load (absent: "model.onnx").
  std::optional<std::string> functionName;
  // Intra-op threads of this model; 0 chooses cores / expected parallel models (see Runtime.h).
  int intraOpThreads = 0;
};

// The sizes one dimension of an input may take, both ends included.
struct DimensionRange {
  std::int64_t lower = 0;
  std::int64_t upper = 0;
  bool operator==(const DimensionRange&) const = default;
};

// One input or output: name, element type, shape (-1 for a dimension fixed only at run time, which
// is also how a dimension the graph names symbolically reads: code that finds outputs by their
// shape needs graphs whose outputs declare static shapes)
// and, for inputs that accept several fixed shapes, the list of those shapes, or, for inputs
// whose dimensions each take a range of sizes, one range per dimension. The model's metadata
// declares them: "enumerated_shapes.<input>" as "1x8;1x16", "shape_range.<input>" as
// "1x8x1:108x128" (a dimension is a size or "lower:upper").
struct FeatureDescription {
  std::string name;
  ElementType elementType = ElementType::float32;
  Shape shape;
  std::vector<Shape> enumeratedShapes;
  std::vector<DimensionRange> shapeRange;
};

struct ModelMetadata {
  std::string author;
  std::string shortDescription;
  std::string version;
  std::string license;
  std::map<std::string, std::string> creatorDefined;  // every key-value pair the model carries
};

// Inputs and outputs are listed in the graph's own order, the same on every load, so whatever walks
// them (key discovery by shape, state lists) gives the same result every time.
struct ModelDescription {
  std::vector<FeatureDescription> inputs;
  std::vector<FeatureDescription> outputs;
  ModelMetadata metadata;

  const FeatureDescription* input(const std::string& name) const;
  const FeatureDescription* output(const std::string& name) const;
};

// Outputs the caller has already allocated: a prediction writes the named output into the given
// array (which must have the output's shape) and returns that array.
struct PredictionOptions {
  std::map<std::string, MultiArray> outputBackings;
};

// A failure of loading or running a model, with the runtime's description.
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ModelState;

class Model {
 public:
  virtual ~Model() = default;
  virtual const ModelDescription& description() const = 0;
  virtual const ModelConfiguration& configuration() const = 0;
  // The size of the file the model was read from, its weights included: what its states are held
  // to (ModelState.h). None for a stand-in that was read from no file (a test's), whose states are
  // not bounded.
  virtual std::optional<std::int64_t> fileBytes() const { return std::nullopt; }
  // Runs the model once. Inputs of another element type than the model's are converted.
  virtual DictionaryFeatureProvider predict(const FeatureProvider& inputs, const PredictionOptions& options = {}) = 0;
  // Runs the model with the states it declares read from `state` and updated there (see
  // ModelState.h); the state outputs are not among the returned features. Throws ModelError when
  // the model declares a state `state` lacks or declares one differently; the state is unchanged
  // when the prediction fails. This implementation copies each state output into the state's
  // spare buffer after the run; a backend that can write into it directly overrides it.
  virtual DictionaryFeatureProvider predict(const FeatureProvider& inputs, ModelState& state,
                                            const PredictionOptions& options = {});
  // Runs every input set in order.
  virtual std::vector<DictionaryFeatureProvider> predictBatch(const std::vector<DictionaryFeatureProvider>& batch,
                                                              const PredictionOptions& options = {});
};

// Loads models from files. The process uses the ONNX Runtime loader unless a component is
// given another (tests give a FakeModelLoader).
class ModelLoader {
 public:
  virtual ~ModelLoader() = default;
  // `location` is a compiled-model folder (".mlmodelc"), a package (".mlpackage") or an
  // ".onnx" file. Throws ModelError.
  virtual std::shared_ptr<Model> load(const std::filesystem::path& location, const ModelConfiguration& config) const = 0;
};

const ModelLoader& onnxLoader();

// The compile step of the other platform: a package needs none, so this returns `location`
// after checking that it holds a model. Throws ModelError.
std::filesystem::path compileModel(const std::filesystem::path& location);

// The file a compiled-model folder holds once it is complete: `compileModel(package, folder)`
// writes it last, so a folder without it is an interrupted compilation.
inline constexpr const char* compiledModelMarker = "coremldata.bin";

// Compiles a package (a folder of "model.onnx" or "<function>.onnx" graphs, or one ".onnx" file)
// into `stagingFolder`, which it creates (mode 0700) when missing: each graph as ONNX Runtime's
// optimised form under the same file name, then the marker. The caller moves the finished folder
// into place, so a loader never sees a half-written one; compilations of one package into
// separate folders may run at the same time. Throws ModelError.
void compileModel(const std::filesystem::path& package, const std::filesystem::path& stagingFolder);

// The graph file that `location` and the configuration's function name select. Throws ModelError
// when there is none.
std::filesystem::path modelFile(const std::filesystem::path& location, const std::optional<std::string>& functionName);

// The function names of a model folder ("<function>.onnx" files other than model.onnx), sorted.
std::vector<std::string> modelFunctions(const std::filesystem::path& location);

}  // namespace quillory::ml
