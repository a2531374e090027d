#pragma once
// Sliding-window recognisers per audio source (the microphone and the system's audio) over one
// shared Parakeet model set: at most one recogniser per source, created started. `cleanup`
// cancels them and drops the model set; the next `createStream` loads it again.
//
// Threading: every operation may be called from any thread; they run one at a time.
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "speech/asr/parakeet/SlidingWindowAsrManager.h"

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
  void cleanup();

 private:
  AppLogger logger_{"SlidingWindowSession"};
  ModelLoader loader_;
  mutable std::mutex mutex_;
  std::optional<AsrModels> loadedModels_;
  std::map<AudioSource, std::shared_ptr<SlidingWindowAsrManager>> streams_;
};

}  // namespace sonwick
