#pragma once
// The one interface through which every streaming recogniser of the speech package is driven,
// and three optional interfaces some recognisers add.
//
// A stream: `loadModels` once, then `appendAudio` and `processBufferedAudio` as audio arrives
// (reading the running transcript or receiving it through the callback), `finish`, then `reset`
// for another stream or `cleanup`. Engines share nothing with each other.
//
// Threading: every operation may be called from any thread. `appendAudio`, the callback setter
// and the readers never wait for a model; the operations that run models (process, finish,
// reset, cleanup) run one at a time. The partial-transcript callback is called on the thread
// that runs the chunk and must not call back into the engine's model-running operations.
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "speech/audio/AudioPcmBuffer.h"

namespace sonwick {

class StreamingAsrManager {
 public:
  using PartialTranscriptCallback = std::function<void(const std::string& text)>;

  virtual ~StreamingAsrManager() = default;

  // Human-readable name of the engine and its configuration.
  virtual std::string displayName() const = 0;
  // Fetches the variant's model files into the model cache when missing and loads them; must
  // complete before audio is processed.
  virtual void loadModels(std::stop_token stop = {}) = 0;
  // Converts the buffer to 16 kHz mono float and appends it to the pending audio; runs no
  // model. A conversion failure is thrown and nothing is appended.
  virtual void appendAudio(const AudioPcmBuffer& buffer) = 0;
  // Runs the models over the pending audio as far as the engine's chunking allows.
  virtual void processBufferedAudio(std::stop_token stop = {}) = 0;
  // Processes what remains and returns the final transcript.
  virtual std::string finish(std::stop_token stop = {}) = 0;
  // Back to the state right after loading: pending audio, transcript and streaming state
  // cleared; models and callbacks kept.
  virtual void reset() = 0;
  // Resets and releases the loaded models.
  virtual void cleanup() noexcept = 0;
  // Replaces the receiver of the running transcript.
  virtual void setPartialTranscriptCallback(PartialTranscriptCallback callback) = 0;
  virtual std::string getPartialTranscript() const = 0;
};

// Start time in milliseconds of every token of the running transcript, in token order.
class StreamingAsrTokenTimestampProvider {
 public:
  virtual ~StreamingAsrTokenTimestampProvider() = default;
  virtual std::vector<std::int64_t> getTokenTimestampsMs() const = 0;
};

// The vocabulary piece of every token of the running transcript, in token order.
class StreamingAsrRawTokenProvider {
 public:
  virtual ~StreamingAsrRawTokenProvider() = default;
  virtual std::vector<std::string> getRawTokenStrings() const = 0;
};

// Stream time in milliseconds of every confirmed end of utterance since the last reset, finish
// or re-arm that dropped the transcript.
class StreamingAsrEouProvider {
 public:
  virtual ~StreamingAsrEouProvider() = default;
  virtual std::vector<std::int64_t> getEouTimestampsMs() const = 0;
};

// The engine's optional interfaces, or null when it does not provide them.
inline StreamingAsrTokenTimestampProvider* tokenTimestampProvider(StreamingAsrManager& engine) {
  return dynamic_cast<StreamingAsrTokenTimestampProvider*>(&engine);
}
inline StreamingAsrRawTokenProvider* rawTokenProvider(StreamingAsrManager& engine) {
  return dynamic_cast<StreamingAsrRawTokenProvider*>(&engine);
}
inline StreamingAsrEouProvider* eouProvider(StreamingAsrManager& engine) {
  return dynamic_cast<StreamingAsrEouProvider*>(&engine);
}

}  // namespace sonwick
