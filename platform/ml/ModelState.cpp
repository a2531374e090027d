/*
 * Keeps named tensors alive between predictions in pairs of buffers and carries them through each
 * run. Construction derives the states from a function's paired inputs and outputs, checks their
 * sizes and only then allocates zeros. A prediction opens a Step, which finds or builds the Plan
 * that maps the function's inputs and outputs to slots and readies the spare buffers; the run
 * reads the current buffers, fills the spares, and commit swaps the two. Whether a buffer may be
 * written in place is decided by the use count of its owner, so shared values are replaced rather
 * than changed. descriptions_ and slots_ run in parallel, in name order, so one index serves both.
 */
#include "platform/ml/ModelState.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/ml/PredictionSupport.h"

namespace quillory::ml {
namespace {

// Gives text such as "float16 [4, 4]" for the mismatch errors; the tests compare those messages
// word for word.
std::string describe(ElementType type, const Shape& shape) {
  return std::string(elementTypeName(type)) + " " + shapeText(shape);
}

// Nothing but this state holds the buffer, so it may be written. The fence orders the writes
// after the reads of a holder on another thread that let go of it.
bool heldOnlyHere(const MultiArray& array) {
  // An array without storage also answers false, which is how callers come to allocate a buffer on
  // its first use.
  if (!array.valid() || array.owner().use_count() != 1) return false;
  std::atomic_thread_fence(std::memory_order_acquire);
  return true;
}

// Only countMismatch uses the numbers: 15 values for a state of 16 elements arrive as expected 15
// and actual 16 and read "has 16 elements, 15 values were given".
std::string stateErrorText(StateAccessError::Kind kind, const std::string& name, std::int64_t expected,
                           std::int64_t actual) {
  switch (kind) {
    case StateAccessError::Kind::unknownState: return "no state '" + name + "'";
    case StateAccessError::Kind::notFloat16: return "state '" + name + "' is not float16";
    case StateAccessError::Kind::countMismatch:
      return "state '" + name + "' has " + std::to_string(actual) + " elements, " + std::to_string(expected) +
             " values were given";
  }
  // Reached only by a value outside the enumerators, so every path returns a text.
  return "state '" + name + "'";
}

}  // namespace

// The factor 2 stands for keys and values: 3 layers of 1000 float16 values give 2 * 3 * 1000 * 2 =
// 12000 bytes.
std::int64_t keyValueCacheBytes(std::int64_t layers, std::int64_t layerValues, ElementType type) {
  return 2 * layers * layerValues * static_cast<std::int64_t>(elementSize(type));
}

// Shape [4, 4] gives 16. A product that does not fit in 64 bits becomes a ModelError that names
// the state instead of a wrapped number.
std::int64_t StateDescription::count() const {
  const auto n = MultiArray::elementCount(shape);
  if (!n) throw ModelError("state '" + name + "' of shape " + shapeText(shape) + " is too large to hold");
  return *n;
}

// The base class is initialised before the members, so the message is built from `name` before
// name_ takes it over by move.
StateAccessError::StateAccessError(Kind kind, std::string name, std::int64_t expected, std::int64_t actual)
    : ModelError(stateErrorText(kind, name, expected, actual)),
      kind_(kind),
      name_(std::move(name)),
      expected_(expected),
      actual_(actual) {}

std::vector<StateDescription> ModelState::declaredStates(const ModelDescription& description) {
  std::vector<StateDescription> states;
  for (const auto& input : description.inputs) {
    // rfind with position 0 matches only at the start of the name, so this is a prefix test and
    // "main_x" is passed over.
    if (input.name.rfind("in_", 0) != 0) continue;
    const std::string name = input.name.substr(3);
    const auto* output = description.output("out_" + name);
    if (!output) continue;
    // The input's shape is the one recorded below, so the output's is measured against it; a
    // dimension the output leaves dynamic accepts the input's size.
    if (output->elementType != input.elementType || !fits(output->shape, input.shape)) {
      throw ModelError("state '" + name + "' is read as " + describe(input.elementType, input.shape) +
                       " and written as " + describe(output->elementType, output->shape));
    }
    states.push_back({name, input.elementType, input.shape});
  }
  // state() searches by halving, so the order by name is required; it also decides which state a
  // size error names.
  std::sort(states.begin(), states.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return states;
}

// descriptions_ is computed through source_, so source_ must stay declared before it in the class.
ModelState::ModelState(std::shared_ptr<Model> source, std::int64_t engineBytes)
    : source_(std::move(source)), descriptions_(declaredStates(source_->description())) {
  const std::optional<std::int64_t> fileBytes = source_->fileBytes();
  // Without a file size no bound applies, and the 0 is never compared with anything.
  const std::int64_t bound = fileBytes ? std::max(*fileBytes, engineBytes) : 0;
  std::int64_t total = 0;
  for (const auto& d : descriptions_) {
    for (auto dimension : d.shape) {
      if (dimension < 0) throw ModelError("state '" + d.name + "' has no fixed shape");
    }
    // Follows the check for negative dimensions and runs for unbounded models too, so a size that
    // overflows is refused even when no file size is known.
    const std::optional<std::int64_t> bytes = MultiArray::denseBytes(d.shape, d.elementType);
    if (!bytes) throw ModelError("state '" + d.name + "' of shape " + shapeText(d.shape) + " is too large to hold");
    // The sum runs in name order and the state that crosses the bound is named. With states of 8,
    // 8 and 2 bytes and a bound of 17 the total goes 8, 16, 18, and the third is refused; a total
    // equal to the bound passes.
    if (fileBytes && (__builtin_add_overflow(total, *bytes, &total) || total > bound)) {
      throw ModelError("state '" + d.name + "' of " + describe(d.elementType, d.shape) +
                       " takes the model's states past the " + std::to_string(bound) + " bytes it may hold (" +
                       std::to_string(*fileBytes) + " in its file, " + std::to_string(engineBytes) +
                       " for its engine's widths)");
    }
  }
  slots_.resize(descriptions_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].input = descriptions_[i].input();
    slots_[i].output = descriptions_[i].output();
  }
  // The slots hold no storage yet, so zeroFill allocates each current buffer here; the spares wait
  // for the first Step that needs them.
  reset();
}

// A copy shares the current values (each side makes its own before writing) but never a spare.
ModelState::ModelState(const ModelState& other)
    : source_(other.source_), descriptions_(other.descriptions_), slots_(other.slots_.size()), plans_(other.plans_) {
  // The current value lands in buffers[0] whatever its place in the other state, matching the new
  // slot's `current` of 0. The plans can be copied as they are because they refer to slots by
  // index.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& theirs = other.slots_[i];
    slots_[i].buffers[0] = theirs.buffers[theirs.current];
    slots_[i].input = theirs.input;
    slots_[i].output = theirs.output;
  }
}

ModelState& ModelState::operator=(const ModelState& other) {
  // The copy is finished before anything is moved in, so an exception while copying leaves this
  // state as it was.
  if (this != &other) *this = ModelState(other);
  return *this;
}

const StateDescription* ModelState::state(const std::string& name) const {
  // Relies on the name order set by declaredStates. The pointer returned lies inside
  // descriptions_, which indexOf and planFor use to work out an index.
  auto it = std::lower_bound(descriptions_.begin(), descriptions_.end(), name,
                             [](const StateDescription& d, const std::string& n) { return d.name < n; });
  return it != descriptions_.end() && it->name == name ? &*it : nullptr;
}

std::size_t ModelState::indexOf(const std::string& name) const {
  const auto* d = state(name);
  if (!d) throw StateAccessError(StateAccessError::Kind::unknownState, name);
  return static_cast<std::size_t>(d - descriptions_.data());
}

const MultiArray& ModelState::value(const std::string& name) const {
  const Slot& slot = slots_[indexOf(name)];
  return slot.buffers[slot.current];
}

// Copy on write: a caller may change just part of the value, so a shared buffer is duplicated with
// its contents.
const MultiArray& ModelState::ownedCurrent(std::size_t index) {
  Slot& slot = slots_[index];
  MultiArray& current = slot.buffers[slot.current];
  if (!heldOnlyHere(current)) current = current.copy();
  return current;
}

// The spare can still be held by someone who took it with value() while it was current. A fresh
// buffer then replaces it, with no copy, since the run overwrites the whole of it.
const MultiArray& ModelState::freeSpare(std::size_t index) {
  Slot& slot = slots_[index];
  MultiArray& spare = slot.buffers[1 - slot.current];
  if (!heldOnlyHere(spare)) spare = MultiArray(descriptions_[index].shape, descriptions_[index].elementType);
  return spare;
}

// The buffer stops being the current value at the next commit that covers this state, so ask again
// after a prediction.
const MultiArray& ModelState::mutableValue(const std::string& name) { return ownedCurrent(indexOf(name)); }

const StateDescription& ModelState::halfState(const std::string& name) const {
  const StateDescription& d = descriptions_[indexOf(name)];
  // An unknown name has already thrown in indexOf, so it is reported as unknownState and never as
  // a wrong type.
  if (d.elementType != ElementType::float16) throw StateAccessError(StateAccessError::Kind::notFloat16, name);
  return d;
}

std::vector<std::uint16_t> ModelState::readHalves(const std::string& name) const {
  const StateDescription& d = halfState(name);
  std::vector<std::uint16_t> halves(static_cast<std::size_t>(d.count()));
  // An empty state may have no storage, and memcpy must not be given a null pointer even for zero
  // bytes.
  if (!halves.empty()) std::memcpy(halves.data(), value(name).data(), halves.size() * sizeof(std::uint16_t));
  return halves;
}

void ModelState::writeHalves(const std::string& name, std::span<const std::uint16_t> halves) {
  const StateDescription& d = halfState(name);
  const auto given = static_cast<std::int64_t>(halves.size());
  // Checked before the slot is touched, so a refused write leaves the old value whole.
  if (given != d.count()) throw StateAccessError(StateAccessError::Kind::countMismatch, name, given, d.count());
  // The whole value is replaced, so a shared buffer is swapped for a fresh one, not copied.
  Slot& slot = slots_[indexOf(name)];
  MultiArray& current = slot.buffers[slot.current];
  if (!heldOnlyHere(current)) current = MultiArray(d.shape, d.elementType);
  if (!halves.empty()) std::memcpy(current.data(), halves.data(), halves.size_bytes());
}

// Clears in place when the buffer is unshared; otherwise it takes a new array, which starts as
// zeros, and the other holders keep the old values. The spare is left alone because the next
// prediction overwrites it.
void ModelState::zeroFill(const std::string& name) {
  const std::size_t index = indexOf(name);
  Slot& slot = slots_[index];
  MultiArray& current = slot.buffers[slot.current];
  if (heldOnlyHere(current)) {
    std::memset(current.data(), 0, current.storageBytes());
  } else {
    current = MultiArray(descriptions_[index].shape, descriptions_[index].elementType);
  }
}

void ModelState::reset() {
  for (const auto& d : descriptions_) zeroFill(d.name);
}

DictionaryFeatureProvider ModelState::predict(const FeatureProvider& inputs, const PredictionOptions& options) {
  return source_->predict(inputs, *this, options);
}

// Plans are found by the address of a description, and another description may later live at that
// address, so names, types and shapes are compared again before a plan is reused.
bool ModelState::stillMatches(const Plan& plan, const ModelDescription& function) const {
  // One check serves both sides: the member pointer picks the slot's "in_S" or "out_S" name to
  // compare with.
  auto sideMatches = [&](const std::vector<FeatureDescription>& features, const std::vector<int>& slotOf,
                         std::string Slot::*name) {
    if (slotOf.size() != features.size()) return false;
    for (std::size_t i = 0; i < features.size(); ++i) {
      if (slotOf[i] < 0) continue;
      const auto slot = static_cast<std::size_t>(slotOf[i]);
      const auto& d = features[i];
      if (d.name != slots_[slot].*name || d.elementType != descriptions_[slot].elementType ||
          !fits(d.shape, descriptions_[slot].shape)) {
        return false;
      }
    }
    return true;
  };
  return sideMatches(function.inputs, plan.inputSlot, &Slot::input) &&
         sideMatches(function.outputs, plan.outputSlot, &Slot::output);
}

// The reference points into plans_, and building another plan can move or erase it, so a Step must
// be finished before the next one is made on the same state.
const ModelState::Plan& ModelState::planFor(const ModelDescription& function) {
  for (const Plan& plan : plans_) {
    if (plan.function == &function && stillMatches(plan, function)) return plan;
  }
  Plan plan;
  plan.function = &function;
  plan.inputSlot.assign(function.inputs.size(), -1);
  plan.outputSlot.assign(function.outputs.size(), -1);
  // The function may declare fewer states than are held, but each one it declares must be held
  // with the same type and a fitting shape.
  for (const auto& declared : declaredStates(function)) {
    const auto* held = state(declared.name);
    if (!held) throw ModelError("the model declares state '" + declared.name + "', which this state does not hold");
    if (held->elementType != declared.elementType || !fits(declared.shape, held->shape)) {
      throw ModelError("the model declares state '" + declared.name + "' as " +
                       describe(declared.elementType, declared.shape) + ", this state holds it as " +
                       describe(held->elementType, held->shape));
    }
    const auto slot = static_cast<int>(held - descriptions_.data());
    plan.slots.push_back(static_cast<std::size_t>(slot));
    for (std::size_t i = 0; i < function.inputs.size(); ++i) {
      if (function.inputs[i].name == slots_[static_cast<std::size_t>(slot)].input) plan.inputSlot[i] = slot;
    }
    for (std::size_t i = 0; i < function.outputs.size(); ++i) {
      if (function.outputs[i].name == slots_[static_cast<std::size_t>(slot)].output) plan.outputSlot[i] = slot;
    }
  }
  // A plan of a function that has gone (its description's place reused) is replaced, and only
  // the plans of the last few functions are kept.
  std::erase_if(plans_, [&](const Plan& p) { return p.function == &function; });
  constexpr std::size_t keptPlans = 8;
  // Drops the plan built longest ago, so at most eight remain after the push; a ninth function
  // costs a rebuild, not an error.
  if (plans_.size() >= keptPlans) plans_.erase(plans_.begin());
  plans_.push_back(std::move(plan));
  return plans_.back();
}

ModelState::Step::Step(ModelState& state, const ModelDescription& function)
    : state_(state), plan_(&state.planFor(function)) {
  // Runs after planFor has accepted the function, so a refused one changes no buffer. Spares of
  // states the function does not declare are left as they are.
  for (std::size_t slot : plan_->slots) state.freeSpare(slot);
}

const std::vector<int>& ModelState::Step::inputStates() const { return plan_->inputSlot; }

const MultiArray* ModelState::Step::inputBuffer(std::size_t index) const {
  const int slot = plan_->inputSlot.at(index);
  if (slot < 0) return nullptr;
  const Slot& s = state_.slots_[static_cast<std::size_t>(slot)];
  return &s.buffers[s.current];
}

const MultiArray* ModelState::Step::outputBuffer(std::size_t index) const {
  const int slot = plan_->outputSlot.at(index);
  if (slot < 0) return nullptr;
  const Slot& s = state_.slots_[static_cast<std::size_t>(slot)];
  // With `current` 0 this is buffers[1]. After commit the same call would name the other buffer,
  // so outputs must be written before it.
  return &s.buffers[1 - s.current];
}

// Only the declared states swap; a function that declares just the cache leaves the others on
// their present buffers.
void ModelState::Step::commit() {
  for (std::size_t slot : plan_->slots) {
    Slot& s = state_.slots_[slot];
    s.current = 1 - s.current;
  }
}

// The copying path: the model's own outputs are copied into the spare buffers.
DictionaryFeatureProvider Model::predict(const FeatureProvider& inputs, ModelState& state,
                                         const PredictionOptions& options) {
  const ModelDescription& function = description();
  // Made before the run, so a function that does not match the state is refused without running
  // the model.
  ModelState::Step step(state, function);
  std::map<std::string, MultiArray> stateInputs;
  for (std::size_t i = 0; i < function.inputs.size(); ++i) {
    if (const MultiArray* value = step.inputBuffer(i)) stateInputs.emplace(function.inputs[i].name, *value);
  }
  PredictionOptions withoutStates = options;
  for (std::size_t i = 0; i < function.outputs.size(); ++i) {
    // State outputs go to the spare buffers, so a caller's backing array under such a name is not
    // passed on.
    if (step.outputBuffer(i)) withoutStates.outputBackings.erase(function.outputs[i].name);
  }
  // Calls the overload without a state, which the concrete model supplies.
  DictionaryFeatureProvider result = predict(StateInputsProvider(inputs, stateInputs), withoutStates);
  stateInputs.clear();  // no longer held, so a later step may write these buffers
  std::map<std::string, MultiArray> outputs = result.features();
  for (std::size_t i = 0; i < function.outputs.size(); ++i) {
    const MultiArray* buffer = step.outputBuffer(i);
    if (!buffer) continue;
    const std::string& name = function.outputs[i].name;
    auto it = outputs.find(name);
    if (it == outputs.end()) throw ModelError("the model returned no state output '" + name + "'");
    if (it->second.shape() != buffer->shape()) {
      throw ModelError("the model returned state output '" + name + "' as " +
                       describe(it->second.elementType(), it->second.shape()) + ", the state holds " +
                       describe(buffer->elementType(), buffer->shape()));
    }
    copyElements(it->second, *buffer);
    // Taken out so that the caller gets only the ordinary outputs.
    outputs.erase(it);
  }
  // Comes after every copy: if the second state output is absent, the first has only reached its
  // spare and all current values stand.
  step.commit();
  return DictionaryFeatureProvider(std::move(outputs));
}

}  // namespace quillory::ml
