#pragma once
// Model state: named tensors that live between predictions, such as a transformer's key/value
// cache. A function declares state S as the input "in_S" and the output "out_S" (same element type
// and shape); a prediction reads the state's value and the output becomes its next value.
//
// A state is made from one function's declarations and serves every function of the same model
// folder that declares a subset of them: a prefill function that fills the key/value cache and a
// generate function that reads and extends it share one state; a function that declares a state
// the object lacks, or one name with another element type or shape, is refused with ModelError.
// Values start as zeros of the declared element type (float16 states stay float16).
//
// Each state holds two buffers: a prediction reads the current one and writes the spare one,
// which then becomes current, so a large cache is neither reallocated nor copied per step. The
// ONNX Runtime backend binds both buffers straight into the run. An array this object hands out
// (`value`) is never overwritten: while anything still holds it, the next prediction writes into
// a fresh buffer instead (hold none in a loop that should not allocate). Copies of a ModelState
// are independent states that share the buffers until either side changes them.
//
// One owner at a time: a state is not safe for concurrent use.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ml/Model.h"

namespace quillory::ml {

struct StateDescription {
  std::string name;  // "kv_k_12", "k_cache0"
  ElementType elementType = ElementType::float32;
  Shape shape;

  std::string input() const { return "in_" + name; }
  std::string output() const { return "out_" + name; }
  std::int64_t count() const;
};

// A raw read or write the state refused. `expected` is the number of values given, `actual` the
// state's element count (for a count mismatch).
class StateAccessError : public ModelError {
 public:
  enum class Kind { unknownState, notFloat16, countMismatch };
  StateAccessError(Kind kind, std::string name, std::int64_t expected = 0, std::int64_t actual = 0);

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  std::int64_t expected() const { return expected_; }
  std::int64_t actual() const { return actual_; }

 private:
  Kind kind_;
  std::string name_;
  std::int64_t expected_;
  std::int64_t actual_;
};

// The bytes of the key and value caches of `layers` layers, `layerValues` values of `type` each:
// what a transformer engine's widths need of its model's states.
std::int64_t keyValueCacheBytes(std::int64_t layers, std::int64_t layerValues, ElementType type);

class ModelState {
  struct Plan;

 public:
  // The states a function declares: every input "in_S" with an output "out_S", by name. Throws
  // ModelError when the two sides of one state differ in element type or shape.
  static std::vector<StateDescription> declaredStates(const ModelDescription& description);

  // The states `source` declares, all zeros. Throws ModelError for a state without a fixed shape,
  // one whose element count or byte size overflows, or states larger together than the model may
  // hold: a state's shape is read from the model's file, so a file of a hundred bytes could ask
  // for any amount. They are held to the size of that file (`Model::fileBytes`, its weights
  // included, which a real model's key/value caches stay well within), or to `engineBytes`, what
  // the engine's own widths need (its layers, heads, context and head width), when that is more.
  // Each state keeps two buffers of its size.
  explicit ModelState(std::shared_ptr<Model> source, std::int64_t engineBytes = 0);
  ModelState(const ModelState& other);
  ModelState& operator=(const ModelState& other);
  ModelState(ModelState&&) noexcept = default;
  ModelState& operator=(ModelState&&) noexcept = default;

  // By name, in name order.
  const std::vector<StateDescription>& states() const { return descriptions_; }
  const StateDescription* state(const std::string& name) const;

  // The current value. Throws StateAccessError (unknownState).
  const MultiArray& value(const std::string& name) const;
  // The current value for writing in place (made this state's own first, when shared).
  const MultiArray& mutableValue(const std::string& name);
  // The raw half-precision bit patterns, in row-major order. Throws StateAccessError: unknownState,
  // notFloat16 (also for writes), countMismatch when a write gives another number of values.
  std::vector<std::uint16_t> readHalves(const std::string& name) const;
  void writeHalves(const std::string& name, std::span<const std::uint16_t> halves);
  // Back to zeros: one state, or all of them.
  void zeroFill(const std::string& name);
  void reset();

  // Predicts with the function the state was made from.
  DictionaryFeatureProvider predict(const FeatureProvider& inputs, const PredictionOptions& options = {});

  // One prediction's use of the state, for the backends: the function's declarations checked,
  // the buffers its state inputs read and its state outputs write, by the index of the input or
  // output in the function's description, and the commit that makes the written buffers the
  // current values. Dropping an uncommitted step leaves the state as it was.
  class Step {
   public:
    // Throws ModelError when `function` declares a state this object does not hold, or one with
    // another element type or shape.
    Step(ModelState& state, const ModelDescription& function);
    // The current value that input `index` reads; null for an input that is no state.
    const MultiArray* inputBuffer(std::size_t index) const;
    // The buffer that output `index` writes into; null for an output that is no state.
    const MultiArray* outputBuffer(std::size_t index) const;
    // Per input of the function: the state it reads, or -1.
    const std::vector<int>& inputStates() const;
    void commit();

   private:
    ModelState& state_;
    const Plan* plan_;
  };

 private:
  struct Slot {
    std::array<MultiArray, 2> buffers;
    int current = 0;
    std::string input, output;  // "in_S", "out_S"
  };
  // Where a function's state inputs and outputs are, found at its first prediction with this
  // state and checked again (names, types, shapes) at every one after.
  struct Plan {
    const ModelDescription* function = nullptr;
    std::vector<std::size_t> slots;  // the states it declares
    std::vector<int> inputSlot, outputSlot;  // per input and output: its state, or -1
  };
  std::size_t indexOf(const std::string& name) const;
  const MultiArray& ownedCurrent(std::size_t index);
  const MultiArray& freeSpare(std::size_t index);
  const StateDescription& halfState(const std::string& name) const;
  const Plan& planFor(const ModelDescription& function);
  bool stillMatches(const Plan& plan, const ModelDescription& function) const;

  std::shared_ptr<Model> source_;
  std::vector<StateDescription> descriptions_;
  std::vector<Slot> slots_;
  std::vector<Plan> plans_;
};

}  // namespace quillory::ml
