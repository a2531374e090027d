// The audio path of the English Nemotron recogniser: appending, the chunk loop, one chunk
// (features, encoder, greedy decoding) with its commit, and finishing.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/errors/DomainError.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/StreamingAsrUtils.h"
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"
#include "speech/streaming/nemotron/StreamingNemotronModels.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {

// These three outputs are stream state, so computeChunkLocked leaves them out of what the encoder
// listener receives.
const std::set<std::string>& cacheOutputs() {
  static const std::set<std::string> names{"cache_channel_out", "cache_time_out", "cache_len_out"};
  return names;
}

// A missing output and an invalid one both come back as nullopt, so callers need a single test
// before they use the tensor.
std::optional<ml::MultiArray> loopOutput(const ml::DictionaryFeatureProvider& result, const std::string& name) {
  auto value = result.featureValue(name);
  return value && value->valid() ? value : std::nullopt;
}

// Column `index` of the last axis of a [1, D, T] float tensor, as a new [1, D, 1] tensor.
ml::MultiArray column(const ml::MultiArray& tensor, std::int64_t index) {
  const std::int64_t depth = tensor.shape()[1];
  ml::MultiArray out({1, depth, 1}, ml::ElementType::float32);
  float* to = out.dataAs<float>();
  if (tensor.elementType() == ml::ElementType::float32) {
    // Reading by strides also handles tensors with gaps in storage. For a packed [1, 4, 3] tensor
    // the strides are 12, 3 and 1, so column 2 reads elements 2, 5, 8 and 11.
    const float* from = tensor.dataAs<const float>() + index * tensor.strides()[2];
    const std::int64_t stride = tensor.strides()[1];
    for (std::int64_t d = 0; d < depth; ++d) to[d] = from[d * stride];
  } else {
    for (std::int64_t d = 0; d < depth; ++d) to[d] = static_cast<float>(tensor.at(std::array{0L, d, index}));
  }
  return out;
}

// The index of the largest element in storage order; ties go to the lowest index.
std::int64_t argmax(const ml::MultiArray& logits) {
  // The pointer walk over count() values is valid only when they lie side by side as floats; other
  // tensors are first turned into a float vector. The offset found is the token id.
  if (logits.elementType() == ml::ElementType::float32 && logits.isContiguous()) {
    const float* values = logits.dataAs<const float>();
    return std::max_element(values, values + logits.count()) - values;
  }
  const auto values = logits.toFloats();
  return std::max_element(values.begin(), values.end()) - values.begin();
}

}  // namespace

// What one chunk produced, before it is committed.
struct StreamingNemotronAsrManager::ChunkResult {
  // A copy of the stream, advanced by this chunk; runChunkLocked moves it into stream_ when the
  // chunk is committed.
  StreamState stream;
  std::vector<int> tokenIds;
  std::vector<TokenTiming> timings;
  std::map<std::string, ml::MultiArray> encoderOutputs;
  std::int64_t frames = 0;
};

// Takes only state_, so audio can arrive while a chunk runs. New samples go to the end, while a
// commit erases from the front.
void StreamingNemotronAsrManager::appendAudio(const AudioPcmBuffer& buffer) {
  // The conversion runs outside the lock; only the append holds it.
  std::vector<float> converted;
  StreamingAsrUtils::appendAudio(buffer, audioConverter_, converted);
  std::lock_guard state(state_);
  audioBuffer_.insert(audioBuffer_.end(), converted.begin(), converted.end());
}

std::string StreamingNemotronAsrManager::process(const AudioPcmBuffer& buffer, std::stop_token stop) {
  {
    // The check comes before the append, so a call without models throws and leaves no audio
    // behind. The lock is released here because processBufferedAudio takes it itself.
    std::lock_guard operation(operation_);
    if (!models_) throw ASRError::notInitialized();
  }
  appendAudio(buffer);
  processBufferedAudio(stop);
  // The text is not returned here; it reaches the caller through the partial callback and finish.
  return {};
}

void StreamingNemotronAsrManager::processBufferedAudio(std::stop_token stop) {
  std::lock_guard operation(operation_);
  if (!models_) throw ASRError::notInitialized();
  drainLocked(currentGeneration(), stop);
}

// The caller holds operation_ and has checked models_. Runs whole chunks until less than one is
// buffered: with two and a half chunks, two run and the half stays for later audio or for finish.
void StreamingNemotronAsrManager::drainLocked(std::uint64_t generation, std::stop_token stop) {
  const auto chunkSamples = static_cast<std::size_t>(models_->config.chunkSamples());
  std::vector<float> chunk;
  for (;;) {
    {
      std::lock_guard state(state_);
      // Tested before the size, so a changed generation ends in CancelledError even if the buffer
      // is now too short for a chunk.
      if (generation_ != generation) throw quillory::CancelledError();
      if (audioBuffer_.size() < chunkSamples) return;
      // The samples are copied, not taken out. runChunkLocked erases them at its commit, so a
      // failed or cancelled chunk can run again from the same audio.
      chunk.assign(audioBuffer_.begin(), audioBuffer_.begin() + static_cast<std::ptrdiff_t>(chunkSamples));
    }
    if (stop.stop_requested()) throw quillory::CancelledError();
    runChunkLocked(chunk, chunk.size(), generation);
  }
}

// Runs the models on a copy of the stream and leaves stream_ as it is, so an exception at any step
// loses no state. The caller must hold operation_, which keeps models_ and stream_ in place.
StreamingNemotronAsrManager::ChunkResult StreamingNemotronAsrManager::computeChunkLocked(
    std::span<const float> chunk) const {
  if (!models_ || !stream_) throw ASRError::notInitialized();
  const Models& m = *models_;
  const auto& config = m.config;
  ChunkResult result{*stream_, {}, {}, {}, 0};
  StreamState& next = result.stream;

  // The mel window: the kept frames of the previous chunk, then this chunk's frames.
  const ml::MultiArray mel = m.melExtractor.extract(chunk);
  const std::int64_t melFrames = mel.shape()[2];
  const std::int64_t bins = config.melFeatures, window = config.totalMelFrames, pre = config.preEncodeCache;
  // Fewer bins would make the row copies below read past the end of mel. Extra bins are ignored,
  // since only the first melFeatures rows are copied.
  if (mel.shape()[1] < bins) throw ASRError::processingFailed("Mel front end gave fewer bins than the model takes");
  ml::MultiArray input({1, bins, window}, ml::ElementType::float32);
  float* to = input.dataAs<float>();
  const float* from = mel.dataAs<const float>();
  // Each bin is one row. The rows are window frames apart in the input but as long as the cache
  // itself in the source, so the two offsets differ. The first chunk of a stream has no cache.
  if (next.melCache) {
    const std::int64_t cached = std::min(next.melCache->shape()[2], pre);
    const float* kept = next.melCache->dataAs<const float>();
    for (std::int64_t b = 0; b < bins; ++b) {
      std::memcpy(to + b * window, kept + b * next.melCache->shape()[2], static_cast<std::size_t>(cached) * sizeof(float));
    }
  }
  // With a window of 10, a cache of 3 and 8 mel frames, 7 frames go to columns 3 to 9. The eighth
  // reaches the encoder through the cache of the next window.
  const std::int64_t fresh = std::max<std::int64_t>(0, std::min(window - pre, melFrames));
  for (std::int64_t b = 0; b < bins; ++b) {
    std::memcpy(to + b * window + pre, from + b * melFrames, static_cast<std::size_t>(fresh) * sizeof(float));
  }
  const std::int32_t length[] = {static_cast<std::int32_t>(window)};

  ml::DictionaryFeatureProvider inputs({{"mel", input},
                                        {"mel_length", ml::MultiArray::fromInts({1}, length)},
                                        {"cache_channel", next.cacheChannel},
                                        {"cache_time", next.cacheTime},
                                        {"cache_len", next.cacheLen}});
  for (const auto& [name, value] : next.encoderState) inputs.set(name, value);
  const auto encoded = m.encoder->predict(inputs);
  // A cache the encoder does not return keeps its value.
  if (auto v = loopOutput(encoded, "cache_channel_out")) next.cacheChannel = *v;
  if (auto v = loopOutput(encoded, "cache_time_out")) next.cacheTime = *v;
  if (auto v = loopOutput(encoded, "cache_len_out")) next.cacheLen = *v;
  // Unlike the caches above, a declared state must come back, or the chunk fails. It is read by
  // its output name and stored under its input name, ready to be fed to the next chunk.
  if (m.encoderState) {
    for (const auto& s : m.encoderState->states()) {
      auto v = loopOutput(encoded, s.output());
      if (!v) throw ASRError::processingFailed("Encoder returned no state " + s.output());
      next.encoderState[s.input()] = *v;
    }
  }
  const auto frames = loopOutput(encoded, "encoded");
  if (!frames) throw ASRError::processingFailed("Encoder failed to produce output");

  // The last frames of this chunk (also those the window did not take) lead the next window.
  const std::int64_t keep = std::min(melFrames, pre);
  ml::MultiArray melCache({1, bins, keep}, ml::ElementType::float32);
  for (std::int64_t b = 0; b < bins; ++b) {
    // Copies the tail of each row: with 8 mel frames and 3 to keep, frames 5, 6 and 7. A chunk
    // shorter than the cache gives a shorter tensor, which is why the next chunk asks the cache
    // for its own length.
    std::memcpy(melCache.dataAs<float>() + b * keep, from + b * melFrames + (melFrames - keep),
                static_cast<std::size_t>(keep) * sizeof(float));
  }
  next.melCache = std::move(melCache);

  for (const auto& [name, value] : encoded.features()) {
    if (!cacheOutputs().contains(name)) result.encoderOutputs.emplace(name, value);
  }

  // Greedy decoding, frame by frame.
  const std::int64_t count = frames->shape().size() == 3 ? frames->shape()[2] : 0;
  // An encoded output that does not have three dimensions counts as zero frames, so the chunk
  // commits without tokens.
  result.frames = count;
  // One provider and token tensor for every step of the chunk: a prediction reads its inputs
  // while it runs and keeps none of them.
  const std::int32_t one[] = {1};
  const ml::MultiArray token({1, 1}, ml::ElementType::int32);
  ml::DictionaryFeatureProvider step({{"token", token}, {"token_length", ml::MultiArray::fromInts({1}, one)}});
  std::shared_ptr<const Tokenizer> tokenizer;
  {
    // The shared pointer is copied under the lock, so the lookups below run without it and the
    // tokenizer lives until the chunk is done.
    std::lock_guard state(state_);
    tokenizer = tokenizer_;
  }
  for (std::int64_t t = 0; t < count; ++t) {
    const ml::MultiArray frame = column(*frames, t);
    if (m.decoderJoint) step.set("encoder", frame);
    // The limit ends a frame on which the model never answers blank; each pass either adds a token
    // or leaves the loop.
    for (int emitted = 0; emitted < maxSymbolsPerFrame;) {
      // Written in place: the provider was given this tensor once, and the next prediction reads
      // the new value through it.
      token.dataAs<std::int32_t>()[0] = next.lastToken;
      step.set("h_in", next.hState);
      step.set("c_in", next.cState);
      std::optional<ml::MultiArray> logits, h, c;
      if (m.decoderJoint) {
        const auto out = m.decoderJoint->predict(step);
        logits = loopOutput(out, "logits"), h = loopOutput(out, "h_out"), c = loopOutput(out, "c_out");
        if (!logits || !h || !c) throw ASRError::processingFailed("Fused decoder_joint failed");
      } else {
        // Without the fused model the decoder runs first, and the joint then combines the first
        // column of its output with the encoder frame.
        const auto out = m.decoder->predict(step);
        const auto decoded = loopOutput(out, "decoder_out");
        h = loopOutput(out, "h_out"), c = loopOutput(out, "c_out");
        if (!decoded || !h || !c) throw ASRError::processingFailed("Decoder failed");
        const auto joined = m.joint->predict(
            ml::DictionaryFeatureProvider({{"encoder", frame}, {"decoder", column(*decoded, 0)}}));
        logits = loopOutput(joined, "logits");
        if (!logits) throw ASRError::processingFailed("Joint failed");
      }
      const std::int64_t k = argmax(*logits);
      // Blank ends the frame and drops this step's h and c, so the next frame starts from the
      // state after the last real token.
      if (k == config.blankIdx) break;
      // Times count from the start of the stream. With a base of 14 and t = 3 the token starts at
      // 17 encoder frames; tokens from the same frame share start and end.
      const double start = static_cast<double>(next.absoluteFrameBase + t) * secondsPerEncoderFrame;
      std::string piece = tokenizer ? tokenizer->piece(k).value_or("") : "";
      result.tokenIds.push_back(static_cast<int>(k));
      result.timings.push_back({std::move(piece), k, start, start + secondsPerEncoderFrame, 1.0f});
      next.hState = *h;
      next.cState = *c;
      next.lastToken = static_cast<std::int32_t>(k);
      ++emitted;
    }
  }
  // Blank frames count too, which keeps the times of later chunks in step with the audio.
  next.absoluteFrameBase += count;
  return result;
}

// Computes a chunk, then commits stream, tokens, timings and buffer under one lock, so readers see
// all of it or nothing. `consumed` is the number of real samples and is smaller than the chunk
// when finish has padded it.
void StreamingNemotronAsrManager::runChunkLocked(std::span<const float> chunk, std::size_t consumed,
                                                 std::uint64_t generation) {
  ChunkResult result = computeChunkLocked(chunk);
  TextCallback partial;
  EncoderOutputCallback listener;
  std::string text;
  std::int64_t frameBase = 0;
  {
    std::lock_guard state(state_);
    // A reset while the models ran: the chunk belongs to the stream that is gone.
    if (generation_ != generation) throw quillory::CancelledError();
    // Read before the stream is replaced, since the listener needs the position of this chunk's
    // first frame, not of the next one.
    frameBase = stream_->absoluteFrameBase;
    stream_ = std::move(result.stream);
    accumulatedTokenIds_.insert(accumulatedTokenIds_.end(), result.tokenIds.begin(), result.tokenIds.end());
    accumulatedTokenTimings_.insert(accumulatedTokenTimings_.end(), result.timings.begin(), result.timings.end());
    audioBuffer_.erase(audioBuffer_.begin(),
                       audioBuffer_.begin() + static_cast<std::ptrdiff_t>(std::min(consumed, audioBuffer_.size())));
    listener = onEncoderOutput_;
    // The partial text covers all tokens gathered so far, not just the new ones, and is skipped
    // when the chunk added none.
    if (!result.tokenIds.empty() && partialCallback_ && tokenizer_) {
      partial = partialCallback_;
      text = tokenizer_->decode(accumulatedTokenIds_);
    }
  }
  // The callbacks run after state_ is released, so they may call methods that take it, such as
  // appendAudio. operation_ is still held by the caller.
  if (listener) listener(result.encoderOutputs, {0, result.frames}, frameBase);
  if (partial) partial(text);
}

// A stop request is honoured at the start and between whole chunks; the padded last chunk runs
// without a further check.
std::string StreamingNemotronAsrManager::finish(std::stop_token stop) {
  if (stop.stop_requested()) throw quillory::CancelledError();
  std::lock_guard operation(operation_);
  if (!models_) throw ASRError::notInitialized();
  const std::uint64_t generation = currentGeneration();
  drainLocked(generation, stop);
  std::vector<float> rest;
  {
    std::lock_guard state(state_);
    rest = audioBuffer_;
  }
  if (!rest.empty()) {
    // The buffer keeps the unpadded rest until the chunk has run, so a retry runs the same.
    const std::size_t pending = rest.size();
    // With chunks of 8000 samples and 3000 left, 5000 zeros are added, while the commit erases
    // just the 3000 real ones.
    rest.resize(static_cast<std::size_t>(models_->config.chunkSamples()), 0.0f);
    runChunkLocked(rest, pending, generation);
  }
  std::lock_guard state(state_);
  std::string text = tokenizer_ ? tokenizer_->decode(accumulatedTokenIds_) : std::string();
  // A moved-from vector has no promised content, hence the explicit clear. The stream itself is
  // not reset here, so its frame count runs on.
  lastFinishTokenTimings_ = std::move(accumulatedTokenTimings_);
  accumulatedTokenTimings_.clear();
  accumulatedTokenIds_.clear();
  return text;
}

std::pair<std::string, std::vector<TokenTiming>> StreamingNemotronAsrManager::finishWithTokenTimings(
    std::stop_token stop) {
  // finish must return before state_ is taken, because it locks state_ itself and fills the
  // timings read here.
  std::string text = finish(stop);
  std::lock_guard state(state_);
  return {std::move(text), lastFinishTokenTimings_};
}

}  // namespace sonwick
