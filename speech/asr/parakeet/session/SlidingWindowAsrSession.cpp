/*
 * Hands out one sliding-window recogniser and one streaming engine per audio source, kept in two
 * separate maps under one mutex. Recognisers draw on a model set that loads on first need, through
 * loadModels or createStream, and is then shared; engines load their own models and never touch
 * that set. The mutex is held for the whole of a call, loading included, so a lookup from another
 * thread waits until a slow load ends.
 */
#include "speech/asr/parakeet/session/SlidingWindowAsrSession.h"

namespace sonwick {

SlidingWindowAsrSession::SlidingWindowAsrSession(ModelLoader loader) : loader_(std::move(loader)) {
  // Calling an empty std::function would throw std::bad_function_call, so a default loader is put
  // in its place. Nothing loads here; that waits for loadModels or createStream.
  if (!loader_) {
    loader_ = [] {
      return AsrModels::downloadAndLoad(std::nullopt, std::nullopt, AsrModelVersion::v3, ParakeetEncoderPrecision::int8);
    };
  }
  logger_.info("Created new SlidingWindowAsrSession");
}

void SlidingWindowAsrSession::loadModels() {
  std::lock_guard lock(mutex_);
  if (loadedModels_) {
    logger_.info("Models already loaded, skipping initialization");
    return;
  }
  logger_.info("Loading ASR models for session...");
  // If the loader throws, loadedModels_ stays empty and the next call tries again.
  loadedModels_ = loader_();
  logger_.info("ASR models loaded successfully");
}

std::shared_ptr<SlidingWindowAsrManager> SlidingWindowAsrSession::createStream(AudioSource source,
                                                                               const SlidingWindowAsrConfig& config) {
  // Calls run one at a time, so a source never gets two recognisers.
  std::lock_guard lock(mutex_);
  if (const auto it = streams_.find(source); it != streams_.end()) {
    logger_.warning("Stream already exists for source: " + audioSourceName(source) + ". Returning existing stream.");
    return it->second;
  }
  if (!loadedModels_) {
    logger_.info("Loading ASR models for session...");
    loadedModels_ = loader_();
    logger_.info("ASR models loaded successfully");
  }
  logger_.info("Creating new stream for source: " + audioSourceName(source));
  auto stream = std::make_shared<SlidingWindowAsrManager>(config);
  stream->loadModels(*loadedModels_);
  stream->startStreaming(source);
  // Stored last, so a throw while loading or starting leaves the source free for another attempt.
  // The shared model set stays loaded, and that attempt reuses it.
  streams_[source] = stream;
  return stream;
}

std::shared_ptr<SlidingWindowAsrManager> SlidingWindowAsrSession::getStream(AudioSource source) const {
  std::lock_guard lock(mutex_);
  const auto it = streams_.find(source);
  return it == streams_.end() ? nullptr : it->second;
}

void SlidingWindowAsrSession::removeStream(AudioSource source) {
  std::lock_guard lock(mutex_);
  if (streams_.erase(source) > 0) logger_.info("Removed stream for source: " + audioSourceName(source));
}

std::map<AudioSource, std::shared_ptr<SlidingWindowAsrManager>> SlidingWindowAsrSession::activeStreams() const {
  std::lock_guard lock(mutex_);
  // The caller gets a copy of the map: later removals do not change it, and its shared pointers
  // keep the recognisers alive.
  return streams_;
}

std::shared_ptr<StreamingAsrManager> SlidingWindowAsrSession::createEngine(StreamingModelVariant variant,
                                                                          AudioSource source) {
  std::lock_guard lock(mutex_);
  if (const auto it = engines_.find(source); it != engines_.end()) {
    logger_.warning("Engine already exists for source: " + audioSourceName(source) + ". Returning existing engine.");
    return it->second;
  }
  logger_.info("Creating " + std::string(variant.displayName()) + " engine for source: " + audioSourceName(source));
  std::shared_ptr<StreamingAsrManager> engine = variant.createManager();
  engine->loadModels();
  // As with streams, the entry is made after loading, so a failed load leaves the source without
  // an engine.
  engines_[source] = engine;
  return engine;
}

std::shared_ptr<StreamingAsrManager> SlidingWindowAsrSession::getEngine(AudioSource source) const {
  std::lock_guard lock(mutex_);
  const auto it = engines_.find(source);
  return it == engines_.end() ? nullptr : it->second;
}

void SlidingWindowAsrSession::removeEngine(AudioSource source) {
  std::lock_guard lock(mutex_);
  if (engines_.erase(source) > 0) logger_.info("Removed engine for source: " + audioSourceName(source));
}

void SlidingWindowAsrSession::cleanup() {
  std::lock_guard lock(mutex_);
  logger_.info("Cleaning up SlidingWindowAsrSession...");
  // Callers may still hold shared pointers, so emptying the maps would not by itself stop a
  // recogniser or clear an engine. Both are therefore cancelled or reset before being let go.
  for (const auto& [source, stream] : streams_) {
    stream->cancel();
    logger_.info("Cancelled stream for source: " + audioSourceName(source));
  }
  for (const auto& [source, engine] : engines_) {
    // A failed reset does not stop the clean-up: the engine is dropped with the others.
    try {
      engine->reset();
    } catch (const std::exception&) {
    }
    logger_.info("Reset engine for source: " + audioSourceName(source));
  }
  streams_.clear();
  engines_.clear();
  loadedModels_.reset();
  logger_.info("SlidingWindowAsrSession cleanup complete");
}

}  // namespace sonwick
