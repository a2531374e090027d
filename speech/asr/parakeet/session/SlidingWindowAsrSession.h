#pragma once
// Recognisers per audio source (the microphone and the system's audio). Sliding-window
// recognisers run over one shared Parakeet model set: at most one per source, created started.
// Apart from them, each source has at most one streaming engine of any variant of the
// catalogue, created loaded. `cleanup` cancels the sliding-window recognisers, resets the
// engines and drops the model set; the next `createStream` loads it again.
//
// Threading: every operation may be called from any thread; they run one at a time, so a source
// never gets two recognisers or two engines.
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "speech/asr/parakeet/SlidingWindowAsrManager.h"
#include "speech/streaming/StreamingAsrManager.h"
#include "speech/streaming/catalog/StreamingModelVariant.h"

namespace sonwick {

class SlidingWindowAsrSession {
 public:
  // Loads the models a recogniser is made with; by default the Parakeet v3 set (int8 encoder) of
  // the model cache, downloaded when needed.
  using ModelLoader = std::function<AsrModels()>;
  explicit SlidingWindowAsrSession(ModelLoader loader = {});

  void loadModels();
  // The source's recogniser: the existing one (`config` is then ignored), or a new one over the
  // shared models, started. Throws what loading or starting throws; nothing is kept then.
  std::shared_ptr<SlidingWindowAsrManager> createStream(AudioSource source, const SlidingWindowAsrConfig& config);
  std::shared_ptr<SlidingWindowAsrManager> getStream(AudioSource source) const;
  // Forgets the recogniser without stopping it.
  void removeStream(AudioSource source);
  std::map<AudioSource, std::shared_ptr<SlidingWindowAsrManager>> activeStreams() const;

  // The source's streaming engine: the existing one, whatever variant it was made from, or a new
  // engine of `variant` with its models loaded (downloaded when missing). Throws what loading
  // throws; nothing is kept then.
  std::shared_ptr<StreamingAsrManager> createEngine(StreamingModelVariant variant, AudioSource source);
  std::shared_ptr<StreamingAsrManager> getEngine(AudioSource source) const;
  // Forgets the engine without resetting it.
  void removeEngine(AudioSource source);

  void cleanup();

 private:
  AppLogger logger_{"SlidingWindowSession"};
  ModelLoader loader_;
  mutable std::mutex mutex_;
  std::optional<AsrModels> loadedModels_;
  std::map<AudioSource, std::shared_ptr<SlidingWindowAsrManager>> streams_;
  std::map<AudioSource, std::shared_ptr<StreamingAsrManager>> engines_;
};

}  // namespace sonwick
