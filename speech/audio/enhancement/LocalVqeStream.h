#pragma once
// Runs a LocalVQE model over audio that arrives in pieces of any length: buffers microphone and
// reference samples until a whole model block is there, runs the model once per block with its
// recurrent state ("in_X" / "out_X") carried from block to block, drops the first 256 enhanced
// samples, and on flush pads and processes the tail, so that the output is exactly as long as
// the input.
//
// Operations take the stream's slot first: they run one after another in call order; a call
// whose stop token fires while it waits leaves the queue with CancelledError and never runs.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"

namespace sonwick {

class LocalVqeError : public std::runtime_error {
 public:
  enum class Kind { modelLoadingFailed, lengthMismatch, modelProcessingFailed, notInitialized };
  static LocalVqeError modelLoadingFailed(const std::string& message) {
    return LocalVqeError(Kind::modelLoadingFailed, "Failed to load LocalVQE model: " + message);
  }
  static LocalVqeError lengthMismatch(std::size_t mic, std::size_t reference) {
    return LocalVqeError(Kind::lengthMismatch, "LocalVQE mic (" + std::to_string(mic) + ") and reference (" +
                                                   std::to_string(reference) + ") sample counts differ");
  }
  static LocalVqeError modelProcessingFailed(const std::string& message) {
    return LocalVqeError(Kind::modelProcessingFailed, "LocalVQE processing failed: " + message);
  }
  static LocalVqeError notInitialized() { return LocalVqeError(Kind::notInitialized, "LocalVQE not initialized"); }
  Kind kind() const { return kind_; }

 private:
  LocalVqeError(Kind kind, std::string text) : std::runtime_error(std::move(text)), kind_(kind) {}
  Kind kind_;
};

class LocalVqeStream {
 public:
  static constexpr int leadInSamples = 256;

  // Checks the model's interface against `samplesPerCall`; throws LocalVqeError.
  LocalVqeStream(std::shared_ptr<quillory::ml::Model> model, int samplesPerCall);

  int stateCount() const { return static_cast<int>(stateNames_.size()); }
  const std::vector<std::string>& stateNames() const { return stateNames_; }

  // Equal-length lists in; enhanced samples out (possibly none). Throws lengthMismatch before
  // anything changes; after a processing failure the stream starts over.
  std::vector<float> enhance(std::span<const float> mic, std::span<const float> reference, std::stop_token stop = {});
  // The remaining enhanced samples; the stream is then as new.
  std::vector<float> flush(std::stop_token stop = {});
  // Forgets all audio and state.
  void reset(std::stop_token stop = {});

 private:
  friend class LocalVqeManager;
  void acquireOperation(const std::stop_token& stop);
  void releaseOperation();
  std::vector<float> enhanceLocked(std::span<const float> mic, std::span<const float> reference, const std::stop_token& stop);
  std::vector<float> flushLocked(const std::stop_token& stop);
  std::vector<float> runBlocks(const std::stop_token& stop);
  std::vector<float> dropLeadingSamples(std::vector<float> out);
  std::vector<float> runChunk(const float* mic, const float* reference, const std::stop_token& stop);
  void resetState();
  void makeZeroStates();

  std::shared_ptr<quillory::ml::Model> model_;
  int samplesPerCall_;
  quillory::ml::MultiArray micInput_;
  quillory::ml::MultiArray refInput_;
  std::vector<std::string> stateNames_;
  std::map<std::string, quillory::ml::Shape> stateShapes_;
  std::map<std::string, quillory::ml::MultiArray> states_;
  std::vector<float> pendingMic_;
  std::vector<float> pendingRef_;
  std::int64_t leadingSamplesToDrop_ = leadInSamples;
  std::int64_t samplesIn_ = 0;
  std::int64_t samplesOut_ = 0;

  std::mutex slotMutex_;
  std::condition_variable_any slotChanged_;
  bool operationInProgress_ = false;
  std::deque<std::uint64_t> operationWaiters_;
  std::uint64_t handedTo_ = 0;
  std::uint64_t nextWaiter_ = 0;
};

}  // namespace sonwick
