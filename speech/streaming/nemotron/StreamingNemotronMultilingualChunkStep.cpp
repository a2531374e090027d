// One chunk of the multilingual Nemotron recogniser: the speech gate, features staged with the
// carried mel frames, the encoder (stateful, cache-in/cache-out or split), the encoding of the
// next chunk ahead of time, the decoder, and the commit of all of it together.
#include <chrono>
#include <future>

#include "platform/errors/DomainError.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/nemotron/NemotronStaging.h"
#include "speech/streaming/nemotron/StreamingNemotronMultilingualStream.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {

// At the 16000 samples per second that the blank-span rescue divides by, 1280 samples are 0.08 s,
// the same frame length it uses for its times. A chunk skipped by the gate has no encoder output
// to count frames from, so its frames are worked out from this.
constexpr std::int64_t samplesPerEncoderFrame = 1280;

std::uint64_t nowNanos() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// An output that is absent and one that is present but not valid both come back as nullopt, so
// callers need a single test.
std::optional<ml::MultiArray> stepOutput(const ml::DictionaryFeatureProvider& result, const std::string& name) {
  auto value = result.featureValue(name);
  return value && value->valid() ? value : std::nullopt;
}

ml::MultiArray scalar(std::int32_t value) { return ml::MultiArray::fromInts({1}, std::span(&value, 1)); }

// An empty chunk counts as low, which also keeps the mean from being taken over no samples. A
// level equal to the threshold is not low.
bool belowGate(std::span<const float> samples, float threshold) {
  return samples.empty() || rootMeanSquare(samples) < threshold;
}

}  // namespace

// Runs on the prefetch pool beside the decoder, so it works on the values copied into the request
// and on no member of the manager. The encoding and all three caches must be there, because
// together they replace the stream's state; without one of them the result is nullopt and the next
// chunk is encoded in the usual way. The projection may be absent.
std::optional<StreamingNemotronMultilingualAsrManager::PrefetchedEncoding>
StreamingNemotronMultilingualAsrManager::prefetchEncode(const PrefetchRequest& request) {
  const ml::MultiArray nextMel = request.melExtractor.extract(request.nextSamples);
  ml::DictionaryFeatureProvider inputs(
      {{"mel", nemotron::stageMel(request.melCache, nextMel, request.totalMelFrames, request.melFeatures,
                                  request.preEncodeCache)},
       {"mel_length", scalar(static_cast<std::int32_t>(request.totalMelFrames))},
       {"cache_channel", request.cacheChannel},
       {"cache_time", request.cacheTime},
       {"cache_len", request.cacheLen},
       {"prompt_id", scalar(request.promptId)}});
  // New arrays for every output: they outlive this call.
  const auto result = request.encoder.prediction(inputs);
  auto encoded = stepOutput(result, "encoded");
  auto channel = stepOutput(result, "cache_channel_out");
  auto time = stepOutput(result, "cache_time_out");
  auto length = stepOutput(result, "cache_len_out");
  if (!encoded || !channel || !time || !length) return std::nullopt;
  return PrefetchedEncoding{*encoded,
                            stepOutput(result, "encoder_proj"),
                            *channel,
                            *time,
                            *length,
                            nemotron::cutMelCache(nextMel, request.melFeatures, request.preEncodeCache)};
}

// Works on a copy of the stream state and hands the result back, so a caller can commit it with
// commitChunk or, like the blank-span rescue, drop the stream part. The caller holds the operation
// lock but not state_, which is taken here for a moment.
StreamingNemotronMultilingualAsrManager::ChunkOutcome StreamingNemotronMultilingualAsrManager::decodeChunkLocked(
    std::span<const float> samples, std::optional<std::span<const float>> next, const StreamState& from,
    const NemotronDecoderState& decoderFrom) {
  if (!installed_) throw ASRError::notInitialized();
  Installed& m = *installed_;
  const auto& config = m.config;
  ChunkOutcome outcome{from, std::nullopt, {}};
  StreamState& s = outcome.stream;
  Counters& counted = outcome.increments;
  counted.chunkCount = 1;

  // The speech gate: from the hang-over'th low chunk in a row on, chunks are skipped unread.
  const float gate = switches_.vadRmsThreshold;
  // A threshold of zero or less turns the gate off. With vadHangoverChunks at 3, the first two low
  // chunks in a row are still decoded (runs 1 and 2), the third and later ones are skipped, and
  // one louder chunk sets the run back to 0.
  if (gate > 0) {
    if (!belowGate(samples, gate)) {
      s.lowChunkRun = 0;
    } else if (++s.lowChunkRun >= switches_.vadHangoverChunks) {
      counted.vadSkipCount = 1;
      // The skipped audio still takes up time: without this step the tokens after a pause would be
      // stamped too early. A chunk of 8960 samples moves the base by 7 frames. The encoder caches
      // stay as the last encoded chunk left them.
      s.absoluteFrameBase += static_cast<std::int64_t>(samples.size()) / samplesPerEncoderFrame;
      return outcome;
    }
  }

  std::int32_t promptId = 0;
  {
    // Read once, so this chunk's encoding and the one made ahead below are given the same prompt.
    std::lock_guard state(state_);
    promptId = currentPromptId_;
  }
  const std::uint64_t prepStart = nowNanos();
  ml::MultiArray encoded;
  std::optional<ml::MultiArray> encoderProj;
  // The caches and the mel cache were already moved past this chunk when the record was stored, so
  // only the encoding is taken here. The record is cleared so that the following chunk cannot pick
  // it up again.
  if (s.prefetched) {
    encoded = std::move(s.prefetched->encoded);
    encoderProj = std::move(s.prefetched->encoderProj);
    s.prefetched.reset();
    counted.prepNanos = nowNanos() - prepStart;
  } else {
    const ml::MultiArray chunkMel = m.melExtractor.extract(samples);
    const std::uint64_t encodeStart = nowNanos();
    counted.prepNanos = encodeStart - prepStart;
    ml::DictionaryFeatureProvider inputs(
        {{"mel", nemotron::stageMel(s.melCache, chunkMel, config.totalMelFrames, config.melFeatures,
                                    config.preEncodeCache)},
         {"mel_length", scalar(static_cast<std::int32_t>(config.totalMelFrames))},
         {"cache_len", s.cacheLen},
         {"prompt_id", scalar(promptId)}});
    ml::DictionaryFeatureProvider result;
    if (s.encoderState) {
      // The state tensors hold the channel and time caches.
      result = s.encoderState->predict(inputs, m.encoderOptions);
      if (auto length = stepOutput(result, "cache_len_out")) s.cacheLen = *length;
    } else {
      inputs.set("cache_channel", s.cacheChannel);
      inputs.set("cache_time", s.cacheTime);
      // A single encoder model writes into the preallocated outputs of encoderOptions; the split
      // encoder is called without them.
      result = m.encoderModel ? m.encoderModel->predict(inputs, m.encoderOptions) : m.encoder.prediction(inputs);
      // A cache the encoder does not return keeps its value.
      if (auto v = stepOutput(result, "cache_channel_out")) s.cacheChannel = *v;
      if (auto v = stepOutput(result, "cache_time_out")) s.cacheTime = *v;
      if (auto v = stepOutput(result, "cache_len_out")) s.cacheLen = *v;
    }
    auto frames = stepOutput(result, "encoded");
    if (!frames) throw ASRError::processingFailed("Encoder failed to produce output");
    encoded = std::move(*frames);
    encoderProj = stepOutput(result, "encoder_proj");
    counted.encNanos = nowNanos() - encodeStart;
    // Replaced only after stageMel has read the old frames, which belong in front of this chunk's
    // mel.
    s.melCache = nemotron::cutMelCache(chunkMel, config.melFeatures, config.preEncodeCache);
  }
  if (encoded.rank() != 3) throw ASRError::processingFailed("Encoder output is not [1, D, T]");

  // The next chunk's encoding runs beside this chunk's decoding, from the state after this chunk.
  std::future<std::optional<PrefetchedEncoding>> prefetch;
  std::stop_source prefetchStop;
  // A stateful encoder keeps its caches in its own tensors, which a request of copied arrays
  // cannot carry. A low next chunk may be skipped by the gate, and encoding it ahead would move
  // the caches over audio that is then left out; if it is decoded after all, it is encoded when it
  // comes.
  if (next && !switches_.tripleStageDisabled && !s.encoderState && !(gate > 0 && belowGate(*next, gate))) {
    PrefetchRequest request{{next->begin(), next->end()}, s.cacheChannel, s.cacheTime, s.cacheLen, s.melCache,
                            m.prefetchMelExtractor, promptId, config.totalMelFrames, config.melFeatures,
                            config.preEncodeCache, m.encoder};
    auto promise = std::make_shared<std::promise<std::optional<PrefetchedEncoding>>>();
    prefetch = promise->get_future();
    prefetchPool_.submit(
        [request = std::make_shared<const PrefetchRequest>(std::move(request)), promise](std::stop_token stop) {
          // Each way through the task sets the promise, so the wait and the get below come to an
          // end once it has run.
          if (stop.stop_requested()) return promise->set_value(std::nullopt);
          try {
            promise->set_value(prefetchEncode(*request));
          } catch (...) {
            promise->set_exception(std::current_exception());
          }
        },
        prefetchStop);
  }

  // The decoder reads frames row after row.
  const std::int64_t frameCount = encoded.shape()[2], width = encoded.shape()[1];
  // The encoder output is laid out [1, D, T]; here frame t becomes one row of width D that starts
  // at t * width.
  std::vector<float> frames(static_cast<std::size_t>(frameCount * width));
  for (std::int64_t t = 0; t < frameCount; ++t) nemotron::stageEncoderFrame(frames.data() + t * width, encoded, t);
  std::vector<float> projection;
  // The projection is used only when it has one row for each encoder frame. Otherwise the decoder
  // is given an empty one.
  if (encoderProj && encoderProj->rank() == 3 && encoderProj->shape()[1] == frameCount) {
    const std::int64_t projWidth = encoderProj->shape()[2];
    projection.resize(static_cast<std::size_t>(frameCount * projWidth));
    for (std::int64_t t = 0; t < frameCount; ++t) {
      nemotron::stageProjFrame(projection.data() + t * projWidth, *encoderProj, t);
    }
  }
  try {
    outcome.decoding =
        m.decoder->decodeChunk({frames, frameCount, width, projection, s.absoluteFrameBase}, decoderFrom);
  } catch (...) {
    // The encoding ahead must be over before this call gives up the operation lock, or it would
    // still be using the encoder while other work starts. A task that has not begun ends at once,
    // one that is running is waited for, and the decoder's error is the one passed on.
    if (prefetch.valid()) {
      prefetchStop.request_stop();
      prefetch.wait();
    }
    throw;
  }

  if (prefetch.valid()) {
    try {
      // get() waits for the task. The arrays are copied into the stream before the record is
      // moved. With no record, the stream keeps the state after this chunk, which is what the next
      // chunk needs to be encoded normally.
      if (auto record = prefetch.get()) {
        s.cacheChannel = record->cacheChannel;
        s.cacheTime = record->cacheTime;
        s.cacheLen = record->cacheLen;
        s.melCache = record->newMelCache;
        s.prefetched = std::move(*record);
      }
    } catch (const std::exception&) {
      // The next chunk is encoded when it comes, from the state after this one.
      logger_.warning("Encoding the next chunk ahead failed: " + quillory::describe(std::current_exception()));
    }
  }
  // Moved only after decoding, which needs the number of this chunk's first frame. With a base of
  // 14 and 7 frames, the next chunk starts at 21.
  s.absoluteFrameBase += frameCount;
  return outcome;
}

// Stream, decoder state, tokens, counters and buffer position change under one lock after the
// generation check, so readers see a chunk either whole or not at all.
void StreamingNemotronMultilingualAsrManager::commitChunk(ChunkOutcome&& outcome, std::size_t consumed,
                                                          std::uint64_t generation) {
  std::lock_guard state(state_);
  // A reset while the models ran: the chunk belongs to the stream that is gone.
  if (generation_ != generation) throw quillory::CancelledError();
  *stream_ = std::move(outcome.stream);
  // A chunk skipped by the gate has no decoding: its audio is consumed and counted, but it adds no
  // tokens and does not raise processedChunks_.
  if (outcome.decoding) {
    installed_->decoder->commit(*outcome.decoding);
    accumulatedTokenIds_.insert(accumulatedTokenIds_.end(), outcome.decoding->tokenIds.begin(),
                                outcome.decoding->tokenIds.end());
    accumulatedTokenTimings_.insert(accumulatedTokenTimings_.end(), outcome.decoding->timings.begin(),
                                    outcome.decoding->timings.end());
    ++processedChunks_;
  }
  const Counters& add = outcome.increments;
  counters_.prepNanos += add.prepNanos;
  counters_.encNanos += add.encNanos;
  counters_.chunkCount += add.chunkCount;
  counters_.vadSkipCount += add.vadSkipCount;
  // For the padded last chunk this is the number of real samples, not the chunk length, so the
  // offset does not run past the buffer.
  audioBufferOffset_ += consumed;
  const std::size_t chunkSamples = static_cast<std::size_t>(config_.chunkSamples());
  // Decoded samples are dropped from the front once they pass 16 chunks.
  if (audioBufferOffset_ > 16 * chunkSamples) {
    audioBuffer_.erase(audioBuffer_.begin(), audioBuffer_.begin() + static_cast<std::ptrdiff_t>(audioBufferOffset_));
    audioBufferOffset_ = 0;
  }
}

}  // namespace sonwick
