// The audio path of the end-of-utterance recogniser: appending, the chunk loop, one chunk with
// the end-of-utterance update, finishing and re-arming.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/errors/DomainError.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/StreamingAsrUtils.h"
#include "speech/streaming/eou/StreamingEouAsrManager.h"

namespace sonwick {

namespace ml = quillory::ml;

// What one chunk produced, before it is committed.
struct StreamingEouAsrManager::ChunkResult {
  // Starts from caches_ and takes what the encoder returns. runChunkLocked moves it into caches_
  // once the models have succeeded and the generation still matches, so a chunk that throws does
  // not replace caches_.
  Caches caches;
  DecodeResult decoded;
  std::vector<float> features;  // only while debug features are collected
};

// Raises one of the flags that defer a re-arm (chunk in flight, loop running) for its scope.
class StreamingEouAsrManager::BusyScope {
 public:
  // Takes state_ itself, so it is built before the caller locks state_. The flag is a plain bool
  // and not a count: the scopes nested here (loop, then chunk) raise different flags, as an inner
  // scope on the same one would lower it too early.
  BusyScope(StreamingEouAsrManager& owner, bool StreamingEouAsrManager::*flag) : owner_(owner), flag_(flag) {
    std::lock_guard state(owner_.state_);
    owner_.*flag_ = true;
  }
  // Runs on a throw as well, so a cancelled loop does not leave the flag up and later re-arms
  // deferred.
  ~BusyScope() {
    std::lock_guard state(owner_.state_);
    owner_.*flag_ = false;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  StreamingEouAsrManager& owner_;
  bool StreamingEouAsrManager::*flag_;
};

void StreamingEouAsrManager::appendAudio(const AudioPcmBuffer& buffer) {
  // The conversion runs outside the lock; only the append holds it.
  std::vector<float> converted;
  StreamingAsrUtils::appendAudio(buffer, audioConverter_, converted);
  std::lock_guard state(state_);
  // Does not wait for operation_, so audio can arrive while a chunk runs: the loop works on a copy
  // and removes samples from the front, while this adds at the end.
  audioBuffer_.insert(audioBuffer_.end(), converted.begin(), converted.end());
}

void StreamingEouAsrManager::injectSilence(double seconds) {
  // NaN and infinity must not reach the cast below, where converting them to an integer is
  // undefined.
  if (!std::isfinite(seconds) || seconds < 0) throw std::invalid_argument("injectSilence needs a duration of 0 s or more");
  // Truncates to whole samples at 16 kHz: 0.5 s gives 8000, 0.00001 s gives 0.
  const auto samples = static_cast<std::size_t>(seconds * 16000.0);
  std::lock_guard state(state_);
  audioBuffer_.resize(audioBuffer_.size() + samples, 0.0f);
}

// The returned string is empty by design of the loop below: text reaches the caller through the
// partial callback and finish().
std::string StreamingEouAsrManager::process(const AudioPcmBuffer& buffer, std::stop_token stop) {
  appendAudio(buffer);
  processBufferedAudio(stop);
  return {};
}

void StreamingEouAsrManager::processBufferedAudio(std::stop_token stop) {
  std::lock_guard operation(operation_);
  // Read after operation_ is held, so a generation change during the wait for the lock does not
  // cancel this call.
  const std::uint64_t generation = currentGeneration();
  BusyScope draining(*this, &StreamingEouAsrManager::isDraining_);
  drainLocked(generation, stop, true);
}

// Needs operation_ held and state_ free. Each pass decides under state_ what to do, then runs the
// chunk without it, so that appends and callbacks can take the lock. With `applyRearms` false, as
// finish() passes it, a re-arm asked for meanwhile stays pending.
void StreamingEouAsrManager::drainLocked(std::uint64_t generation, std::stop_token stop, bool applyRearms) {
  const auto chunkSamples = static_cast<std::size_t>(geometry_.chunkSamples);
  std::vector<float> chunk;
  for (;;) {
    std::optional<bool> rearm;
    {
      std::lock_guard state(state_);
      if (generation_ != generation) throw quillory::CancelledError();
      // Looked at before the length test, so a re-arm is applied even with less than a chunk
      // buffered; the audio it puts back may fill a chunk again.
      if (applyRearms && pendingRearmKeepsTranscript_) {
        rearm = std::exchange(pendingRearmKeepsTranscript_, std::nullopt);
      } else if (audioBuffer_.size() < chunkSamples) {
        return;
      } else {
        chunk.assign(audioBuffer_.begin(), audioBuffer_.begin() + static_cast<std::ptrdiff_t>(chunkSamples));
      }
    }
    // Tests for a value, not for true: a re-arm that drops the transcript holds false and must
    // still run.
    if (rearm) {
      applyRearmLocked(*rearm);
      continue;
    }
    // Nothing has been consumed at this point, so the chunk stays in the buffer for a later call.
    if (stop.stop_requested()) throw quillory::CancelledError();
    runChunkLocked(chunk, generation);
    std::lock_guard state(state_);
    // Removes the shift, not the whole chunk, so what lies beyond the shift begins the next chunk.
    // Clamped because state_ was free while the chunk and its callbacks ran, and the buffer may
    // have become shorter.
    const auto consumed = std::min<std::size_t>(static_cast<std::size_t>(geometry_.shiftSamples), audioBuffer_.size());
    const auto end = audioBuffer_.begin() + static_cast<std::ptrdiff_t>(consumed);
    // Uses the state the chunk has just left: while an end-of-utterance candidate stands, consumed
    // audio goes to the replay tail for a re-arm to put back. It must be handed over before the
    // erase, as the span points into the buffer.
    if (eouFirstDetectedAt_) {
      replayTail_.append(std::span<const float>(audioBuffer_.data(), consumed));
    } else {
      replayTail_.clear();
    }
    audioBuffer_.erase(audioBuffer_.begin(), end);
  }
}

StreamingEouAsrManager::ChunkResult StreamingEouAsrManager::computeChunkLocked(std::span<const float> chunk) {
  if (!streamingEncoder_ || !rnntDecoder_ || !caches_) throw ASRError::notInitialized();
  ChunkResult result{*caches_, {}, {}};
  // The features stay in the reused scratch buffer; the encoder reads them from there.
  melProcessor_.computeFlatInto(melScratch_, chunk, 0);
  const std::int64_t frames = melScratch_.numFrames;
  // 128 values per frame: 10 frames make 1280 floats, passed as {1, 128, 10}.
  const std::size_t values = static_cast<std::size_t>(128 * frames);
  const ml::Shape shape{1, 128, frames};
  const auto signal = ml::MultiArray::wrap(melScratch_.mel.data(), values * sizeof(float), shape,
                                           ml::ElementType::float32, ml::MultiArray::denseStrides(shape), nullptr);
  if (debugFeatures_) result.features.assign(melScratch_.mel.data(), melScratch_.mel.data() + values);
  const std::int32_t length[] = {static_cast<std::int32_t>(frames)};

  const auto output = streamingEncoder_->predict(ml::DictionaryFeatureProvider({
      {"audio_signal", signal},
      {"audio_length", ml::MultiArray::fromInts({1}, length)},
      {"pre_cache", result.caches.pre},
      {"cache_last_channel", result.caches.channel},
      {"cache_last_time", result.caches.time},
      {"cache_last_channel_len", result.caches.length},
  }));
  // A cache the model does not return keeps its value.
  const std::pair<const char*, ml::MultiArray*> updates[] = {{"new_pre_cache", &result.caches.pre},
                                                             {"new_cache_last_channel", &result.caches.channel},
                                                             {"new_cache_last_time", &result.caches.time},
                                                             {"new_cache_last_channel_len", &result.caches.length}};
  for (const auto& [name, field] : updates) {
    if (auto value = output.featureValue(name); value && value->valid()) *field = *value;
  }
  const auto encoded = output.featureValue("encoded_output");
  // Thrown before the decoder runs, so its state stays at the previous chunk, in step with
  // caches_.
  if (!encoded || !encoded->valid()) throw ASRError::processingFailed("Missing encoder output");
  // The decoder keeps its new state only when the whole call succeeds; nothing after it fails.
  result.decoded = rnntDecoder_->decodeWithEOU(*encoded, 0, geometry_.validOutputLen);
  return result;
}

// Computes without state_, commits under it, then calls back without it. The callbacks are copied
// under the lock so that one of them may call a method that takes state_, such as rearm().
void StreamingEouAsrManager::runChunkLocked(std::span<const float> chunk, std::uint64_t generation) {
  // In flight until the callbacks have run, so that a re-arm asked for from one is deferred.
  BusyScope inFlight(*this, &StreamingEouAsrManager::chunkInFlight_);
  ChunkResult result = computeChunkLocked(chunk);

  std::optional<std::string> partialText, eouText;
  TextCallback partial, eou;
  std::optional<std::string> confirmation;
  {
    std::lock_guard state(state_);
    // A reset while the models ran: the chunk belongs to the stream that is gone.
    if (generation_ != generation) throw quillory::CancelledError();
    caches_ = std::move(result.caches);
    debugFeatureBuffer_.insert(debugFeatureBuffer_.end(), result.features.begin(), result.features.end());

    const auto& decoded = result.decoded;
    const bool hasTokens = !decoded.tokenIds.empty();
    accumulatedTokenIds_.insert(accumulatedTokenIds_.end(), decoded.tokenIds.begin(), decoded.tokenIds.end());
    if (tokenizer_) {
      for (int id : decoded.tokenIds) {
        // An id without a piece is kept as text such as "<id:7>", so the strings still line up
        // with the ids.
        accumulatedRawTokenStrings_.push_back(tokenizer_->piece(id).value_or("<id:" + std::to_string(id) + ">"));
      }
    }
    const int msPerFrame = streamingChunkSize::msPerEncoderFrame(chunkSize_);
    for (int frame : decoded.tokenFrames) {
      // processedChunks_ still counts the earlier chunks here. With 4 valid frames per chunk at 80
      // ms, frame 1 of the third chunk gives (2 * 4 + 1) * 80 = 720 ms.
      accumulatedTokenTimestampsMs_.push_back((processedChunks_ * geometry_.validOutputLen + frame) * msPerFrame);
    }
    if (tokenizer_ && hasTokens && partialCallback_) {
      partial = partialCallback_;
      // Decodes the whole transcript so far, not just the new tokens.
      partialText = tokenizer_->decode(accumulatedTokenIds_);
    }
    totalSamplesProcessed_ += geometry_.shiftSamples;
    const std::int64_t now = totalSamplesProcessed_;

    // End-of-utterance update. Tokens clear a candidate (an end-of-utterance token after text in
    // the same chunk starts none); once confirmed, only a re-arm or reset confirms again.
    if (hasTokens) {
      eouFirstDetectedAt_.reset();
    } else if (eouDetected_) {
      // Confirms nothing; it marks a start so that drainLocked collects the audio a later re-arm
      // replays.
      if (!eouFirstDetectedAt_ && decoded.eouDetected) eouFirstDetectedAt_ = now;
    } else if (eouFirstDetectedAt_ || decoded.eouDetected) {
      const std::int64_t start = eouFirstDetectedAt_.value_or(now);
      eouFirstDetectedAt_ = start;
      // The first chunk of a candidate has an elapsed time of 0. With shifts of 2560 samples (160
      // ms) and a debounce of 1280 ms, the eighth chunk after it confirms, if none brings tokens;
      // those chunks need not report an end of utterance again.
      if ((now - start) * 1000 / 16000 >= eouDebounceMs_) {
        eouDetected_ = true;
        const std::int64_t endMs = now * 1000 / 16000;
        confirmation = "EOU confirmed at chunk " + std::to_string(processedChunks_) + " (" + std::to_string(endMs) + "ms)";
        accumulatedEouTimestampsMs_.push_back(endMs);
        if (eouCallback_ && tokenizer_) {
          eou = eouCallback_;
          eouText = tokenizer_->decode(accumulatedTokenIds_);
        }
      }
    }
    ++processedChunks_;
  }
  // At most one of the two callbacks runs per chunk: a partial needs new tokens, a confirmation
  // needs a chunk without any.
  if (partial) partial(*partialText);
  if (confirmation) logger_.info(*confirmation);
  if (eou) eou(*eouText);
}

std::string StreamingEouAsrManager::finish(std::stop_token stop) {
  if (stop.stop_requested()) throw quillory::CancelledError();
  std::lock_guard operation(operation_);
  const std::uint64_t generation = currentGeneration();
  {
    std::lock_guard state(state_);
    // Drops a re-arm left over from before, which would otherwise wait for the next loop and act
    // on audio after this finish.
    pendingRearmKeepsTranscript_.reset();
  }
  {
    BusyScope draining(*this, &StreamingEouAsrManager::isDraining_);
    drainLocked(generation, stop, false);
  }
  std::vector<float> rest;
  {
    std::lock_guard state(state_);
    rest = audioBuffer_;
  }
  if (!rest.empty()) {
    // The buffer keeps the unpadded rest until the chunk has run, so a retry runs the same.
    rest.resize(static_cast<std::size_t>(geometry_.chunkSamples), 0.0f);
    runChunkLocked(rest, generation);
    std::lock_guard state(state_);
    audioBuffer_.clear();
  }
  std::lock_guard state(state_);
  if (!tokenizer_) return {};
  std::string text = tokenizer_->decode(accumulatedTokenIds_);
  // Clears the transcript alone; caches, decoder state, counters and end-of-utterance state carry
  // on. Without a tokenizer the return above leaves the ids in place too.
  accumulatedTokenIds_.clear();
  accumulatedTokenTimestampsMs_.clear();
  accumulatedRawTokenStrings_.clear();
  accumulatedEouTimestampsMs_.clear();
  return text;
}

void StreamingEouAsrManager::rearm(bool keepTranscript, std::stop_token stop) {
  {
    std::lock_guard state(state_);
    if (chunkInFlight_ || isDraining_) {
      // Returns at once, as a callback waiting for operation_ would wait for the loop that called
      // it. A second request before the loop gets here replaces the first.
      pendingRearmKeepsTranscript_ = keepTranscript;
      return;
    }
  }
  std::lock_guard operation(operation_);
  const std::uint64_t generation = currentGeneration();
  applyRearmLocked(keepTranscript);
  BusyScope draining(*this, &StreamingEouAsrManager::isDraining_);
  drainLocked(generation, stop, true);
}

// Needs operation_ held and state_ free. Model state starts afresh, and the audio consumed since
// the candidate began goes back to the front of the buffer, ahead of what has not been processed.
void StreamingEouAsrManager::applyRearmLocked(bool keepTranscript) {
  resetCachesLocked();
  if (rnntDecoder_) rnntDecoder_->resetState();
  std::lock_guard state(state_);
  const auto replayed = static_cast<std::int64_t>(replayTail_.samples.size());
  const auto chunks = static_cast<std::int64_t>(replayTail_.shiftLengths.size());
  audioBuffer_.insert(audioBuffer_.begin(), replayTail_.samples.begin(), replayTail_.samples.end());
  replayTail_.clear();
  // The replayed audio will be counted again, so both counters step back. Three shifts of 2560
  // samples take 20 chunks to 17 and 51200 samples to 43520, which keeps later timestamps on the
  // same clock.
  processedChunks_ = std::max<std::int64_t>(0, processedChunks_ - chunks);
  totalSamplesProcessed_ = std::max<std::int64_t>(0, totalSamplesProcessed_ - replayed);
  eouDetected_ = false;
  eouFirstDetectedAt_.reset();
  if (!keepTranscript) {
    accumulatedTokenIds_.clear();
    accumulatedTokenTimestampsMs_.clear();
    accumulatedRawTokenStrings_.clear();
    accumulatedEouTimestampsMs_.clear();
  }
}

}  // namespace sonwick
