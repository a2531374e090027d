/*
 * Feeds live audio to a recurrent model in fixed blocks and carries the model's state from one
 * block to the next. Input gathers in two pending buffers of equal length; whole blocks run
 * through the model, the lead-in is dropped from the front of the output, and flush pads the rest
 * with zeros to bring out the remaining samples. A slot handed on in order of arrival lets one
 * operation at a time touch the buffers, states and counters, so methods that use them run only
 * between acquireOperation and releaseOperation.
 */
#include "speech/audio/enhancement/LocalVqeStream.h"

#include <algorithm>
#include <cstring>

#include "speech/runtime/Errors.h"

namespace sonwick {
namespace ml = quillory::ml;

LocalVqeStream::LocalVqeStream(std::shared_ptr<ml::Model> model, int samplesPerCall)
    : model_(std::move(model)), samplesPerCall_(samplesPerCall) {
  const auto& d = model_->description();
  const auto* mic = d.input("mic");
  const auto* ref = d.input("ref");
  if (!mic || !ref) throw LocalVqeError::modelLoadingFailed("model lacks 'mic'/'ref' inputs");
  // A shape without a known element count gives -1, which matches no block size and is refused
  // just below.
  const std::int64_t product = ml::MultiArray::elementCount(mic->shape).value_or(-1);
  if (product != samplesPerCall_ || ref->shape != mic->shape) {
    throw LocalVqeError::modelLoadingFailed("model consumes " + std::to_string(product) + " samples per call, expected " +
                                            std::to_string(samplesPerCall_));
  }
  micInput_ = ml::MultiArray(mic->shape, ml::ElementType::float32);
  refInput_ = ml::MultiArray(ref->shape, ml::ElementType::float32);
  // State tensors are found by name: an input "in_x" needs an output "out_x", and the shared part
  // "x" becomes the key. A fixed shape is needed because the first block gets zeros of that shape.
  for (const auto& input : d.inputs) {
    if (input.name.rfind("in_", 0) != 0) continue;
    const std::string base = input.name.substr(3);
    if (!d.output("out_" + base)) throw LocalVqeError::modelLoadingFailed("state '" + base + "' has no matching output");
    for (auto dim : input.shape) {
      if (dim < 0) throw LocalVqeError::modelLoadingFailed("state '" + base + "' has no fixed shape");
    }
    stateNames_.push_back(base);
    stateShapes_[base] = input.shape;
  }
  if (stateNames_.empty()) throw LocalVqeError::modelLoadingFailed("model exposes no in_*/out_* state tensors");
  std::sort(stateNames_.begin(), stateNames_.end());
  makeZeroStates();
}

void LocalVqeStream::makeZeroStates() {
  states_.clear();
  for (const auto& name : stateNames_) {
    auto it = stateShapes_.find(name);
    if (it != stateShapes_.end()) states_[name] = ml::MultiArray(it->second, ml::ElementType::float32);
  }
}

// Takes the slot or queues for it. On return the caller owns the slot and must release it; when
// this throws, it owns nothing.
void LocalVqeStream::acquireOperation(const std::stop_token& stop) {
  std::unique_lock lock(slotMutex_);
  if (stop.stop_requested()) throw CancelledError();
  if (!operationInProgress_) {
    operationInProgress_ = true;
    return;
  }
  const std::uint64_t id = ++nextWaiter_;
  operationWaiters_.push_back(id);
  // Returns the predicate's value, so a stop that comes after the handover still gives true. The
  // caller then owns the slot, which is why the public methods check the token again and release.
  const bool handed = slotChanged_.wait(lock, stop, [&] { return handedTo_ == id; });
  if (!handed) {
    // Withdrawn before the slot reached it.
    operationWaiters_.erase(std::find(operationWaiters_.begin(), operationWaiters_.end(), id));
    throw CancelledError();
  }
  // Clears the handover mark; operationInProgress_ has stayed true throughout, so no newcomer
  // could slip in ahead of the queue.
  handedTo_ = 0;
}

void LocalVqeStream::releaseOperation() {
  std::lock_guard lock(slotMutex_);
  if (operationWaiters_.empty()) {
    operationInProgress_ = false;
    return;
  }
  // Hand the slot straight to the oldest waiter; it stays in progress.
  handedTo_ = operationWaiters_.front();
  operationWaiters_.pop_front();
  // All waiters share one condition variable, and only the one whose id was named may go on, so
  // waking a single arbitrary one could miss it.
  slotChanged_.notify_all();
}

std::vector<float> LocalVqeStream::enhance(std::span<const float> mic, std::span<const float> reference,
                                           std::stop_token stop) {
  // Checked before the slot is taken, so a mismatch leaves the stream's state as it was.
  if (mic.size() != reference.size()) throw LocalVqeError::lengthMismatch(mic.size(), reference.size());
  acquireOperation(stop);
  if (stop.stop_requested()) {
    releaseOperation();
    throw CancelledError();
  }
  try {
    auto out = enhanceLocked(mic, reference, stop);
    releaseOperation();
    return out;
  } catch (...) {
    // A failure midway leaves states advanced past blocks that are still pending, so the stream
    // starts afresh instead of running them twice. The reset comes before the release, or the next
    // owner could see the half-done state.
    resetState();
    releaseOperation();
    throw;
  }
}

// Ends the signal: returns what is still owed and leaves the stream ready for a new one. A failure
// or a stop during the run also resets it.
std::vector<float> LocalVqeStream::flush(std::stop_token stop) {
  acquireOperation(stop);
  if (stop.stop_requested()) {
    releaseOperation();
    throw CancelledError();
  }
  try {
    auto out = flushLocked(stop);
    releaseOperation();
    return out;
  } catch (...) {
    resetState();
    releaseOperation();
    throw;
  }
}

void LocalVqeStream::reset(std::stop_token stop) {
  acquireOperation(stop);
  if (stop.stop_requested()) {
    releaseOperation();
    throw CancelledError();
  }
  resetState();
  releaseOperation();
}

void LocalVqeStream::resetState() {
  // Empty states are enough here, as runChunk makes the zero tensors before the next block.
  states_.clear();
  pendingMic_.clear();
  pendingRef_.clear();
  leadingSamplesToDrop_ = leadInSamples;
  samplesIn_ = 0;
  samplesOut_ = 0;
}

// Needs at least one whole block pending. With 600 samples and blocks of 256, it runs the blocks
// ending at 256 and 512 and keeps the last 88 for the next call.
std::vector<float> LocalVqeStream::runBlocks(const std::stop_token& stop) {
  std::vector<float> out;
  const std::size_t n = static_cast<std::size_t>(samplesPerCall_);
  std::size_t end = n;
  for (;;) {
    auto block = runChunk(pendingMic_.data() + end - n, pendingRef_.data() + end - n, stop);
    out.insert(out.end(), block.begin(), block.end());
    if (pendingMic_.size() - end < n) {
      // Trimmed once per call, after all whole blocks ran.
      pendingMic_.erase(pendingMic_.begin(), pendingMic_.begin() + static_cast<std::ptrdiff_t>(end));
      pendingRef_.erase(pendingRef_.begin(), pendingRef_.begin() + static_cast<std::ptrdiff_t>(end));
      return out;
    }
    end += n;
  }
}

std::vector<float> LocalVqeStream::enhanceLocked(std::span<const float> mic, std::span<const float> reference,
                                                 const std::stop_token& stop) {
  pendingMic_.insert(pendingMic_.end(), mic.begin(), mic.end());
  pendingRef_.insert(pendingRef_.end(), reference.begin(), reference.end());
  samplesIn_ += static_cast<std::int64_t>(mic.size());
  // Too little for a block: the samples wait, and the caller gets an empty result.
  if (pendingMic_.size() < static_cast<std::size_t>(samplesPerCall_)) return dropLeadingSamples({});
  return dropLeadingSamples(runBlocks(stop));
}

std::vector<float> LocalVqeStream::flushLocked(const std::stop_token& stop) {
  // Samples taken in but not yet given back; this is what makes the total output match the total
  // input.
  const std::int64_t remaining = samplesIn_ - samplesOut_;
  if (remaining < 1) {
    resetState();
    return {};
  }
  const std::int64_t c = static_cast<std::int64_t>(pendingMic_.size());
  const std::int64_t n = samplesPerCall_;
  // Rounds the pending samples plus the lead-in up to whole blocks: if they come to 300 and n is
  // 256, the target is 256 * (555 / 256) = 512. The extra zeros push the delayed end of the signal
  // out of the model.
  const std::int64_t target = n * ((c + leadInSamples + n - 1) / n);
  pendingMic_.resize(static_cast<std::size_t>(target), 0.0f);
  pendingRef_.resize(static_cast<std::size_t>(target), 0.0f);
  std::vector<float> out = dropLeadingSamples(runBlocks(stop));
  // Output made from the padding is cut off, so only the owed samples are returned.
  if (static_cast<std::int64_t>(out.size()) > remaining) out.resize(static_cast<std::size_t>(remaining));
  resetState();
  return out;
}

// The drop may spread over several calls: with 300 samples left to drop, a first output of 256
// vanishes whole and the next loses 44. Only samples that are really returned count in
// samplesOut_.
std::vector<float> LocalVqeStream::dropLeadingSamples(std::vector<float> out) {
  if (leadingSamplesToDrop_ > 0) {
    const std::int64_t k = std::min<std::int64_t>(static_cast<std::int64_t>(out.size()), leadingSamplesToDrop_);
    out.erase(out.begin(), out.begin() + k);
    leadingSamplesToDrop_ -= k;
  }
  samplesOut_ += static_cast<std::int64_t>(out.size());
  return out;
}

std::vector<float> LocalVqeStream::runChunk(const float* mic, const float* reference, const std::stop_token& stop) {
  if (stop.stop_requested()) throw CancelledError();
  if (states_.empty()) makeZeroStates();
  const std::size_t n = static_cast<std::size_t>(samplesPerCall_);
  std::memcpy(micInput_.data(), mic, n * sizeof(float));
  std::memcpy(refInput_.data(), reference, n * sizeof(float));
  ml::DictionaryFeatureProvider inputs({{"mic", micInput_}, {"ref", refInput_}});
  for (const auto& name : stateNames_) {
    auto it = states_.find(name);
    if (it != states_.end()) inputs.set("in_" + name, it->second);
  }
  ml::DictionaryFeatureProvider outputs;
  try {
    outputs = model_->predict(inputs);
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& e) {
    // A prediction that fails after a stop was requested is reported as cancelled, not as a model
    // error.
    if (stop.stop_requested()) throw CancelledError();
    throw LocalVqeError::modelProcessingFailed(e.what());
  }
  if (stop.stop_requested()) throw CancelledError();
  for (const auto& name : stateNames_) {
    auto state = outputs.featureValue("out_" + name);
    if (!state || !state->valid()) throw LocalVqeError::modelProcessingFailed("missing state output '" + name + "'");
    states_[name] = *state;  // the next block's input, without a copy
  }
  auto enhanced = outputs.featureValue("enhanced");
  if (!enhanced || !enhanced->valid()) throw LocalVqeError::modelProcessingFailed("missing 'enhanced' output");
  // Always a full block: if the model returns fewer samples the rest stays zero, and extra ones
  // are ignored, which keeps the sample count in step with the input.
  std::vector<float> block(n, 0.0f);
  const std::size_t available = std::min<std::size_t>(n, static_cast<std::size_t>(enhanced->count()));
  if (enhanced->elementType() == ml::ElementType::float32 && enhanced->isContiguous()) {
    std::memcpy(block.data(), enhanced->data(), available * sizeof(float));
  } else {
    // Other element types or strided layouts cannot be copied as raw bytes, so they are read value
    // by value.
    for (std::size_t i = 0; i < available; ++i) block[i] = static_cast<float>(enhanced->value(static_cast<std::int64_t>(i)));
  }
  return block;
}

}  // namespace sonwick
