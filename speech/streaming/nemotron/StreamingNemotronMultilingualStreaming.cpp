// The caller's side of a stream on the multilingual Nemotron recogniser: audio in, chunks cut
// with their look-ahead, partial transcripts out, and the finish of a stream.
#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/streaming/StreamingAsrUtils.h"
#include "speech/streaming/nemotron/StreamingNemotronMultilingualStream.h"

namespace sonwick {

// publishPartial copies the callback before it calls it, so a delivery already under way may still
// go to the old one.
void StreamingNemotronMultilingualAsrManager::setPartialCallback(TextCallback callback) {
  std::lock_guard state(state_);
  partialCallback_ = std::move(callback);
}

// Only stores the audio; the next process or finish decodes it.
void StreamingNemotronMultilingualAsrManager::appendAudio(const AudioPcmBuffer& buffer) {
  // The conversion runs outside the lock; only the append holds it.
  std::vector<float> converted;
  StreamingAsrUtils::appendAudio(buffer, audioConverter_, converted);
  std::lock_guard state(state_);
  audioBuffer_.insert(audioBuffer_.end(), converted.begin(), converted.end());
}

std::string StreamingNemotronMultilingualAsrManager::process(const AudioPcmBuffer& buffer, std::stop_token stop) {
  std::vector<float> converted;
  StreamingAsrUtils::appendAudio(buffer, audioConverter_, converted);
  return process(converted, stop);
}

// The returned string is empty on success too: text reaches the caller through the partial
// callback, getPartialTranscript or finish. Samples are buffered as they are, without the
// conversion that the buffer overload does. Locks are taken in the order operation_, then state_.
std::string StreamingNemotronMultilingualAsrManager::process(std::span<const float> samples, std::stop_token stop) {
  std::lock_guard operation(operation_);
  if (!installed_) throw ASRError::notInitialized();
  {
    std::lock_guard state(state_);
    audioBuffer_.insert(audioBuffer_.end(), samples.begin(), samples.end());
  }
  drainLocked(currentGeneration(), stop);
  return {};
}

// Decodes as long as a whole chunk is pending. With 2.5 chunks buffered, the first pass hands over
// a chunk and its successor, the second a chunk alone, and the third returns with half a chunk
// left for later audio or finish. The caller holds operation_.
void StreamingNemotronMultilingualAsrManager::drainLocked(std::uint64_t generation, std::stop_token stop) {
  const auto chunkSamples = static_cast<std::size_t>(installed_->config.chunkSamples());
  std::vector<float> chunk, next;
  for (;;) {
    {
      // The samples are copied out because appendAudio needs only state_ and may grow, and so
      // move, the buffer while the models run.
      std::lock_guard state(state_);
      if (generation_ != generation) throw quillory::CancelledError();
      const std::size_t pending = audioBuffer_.size() - audioBufferOffset_;
      if (pending < chunkSamples) return;
      const auto from = audioBuffer_.begin() + static_cast<std::ptrdiff_t>(audioBufferOffset_);
      chunk.assign(from, from + static_cast<std::ptrdiff_t>(chunkSamples));
      // The following chunk goes along when it is complete, to be encoded while this one decodes.
      if (pending >= 2 * chunkSamples) {
        next.assign(from + static_cast<std::ptrdiff_t>(chunkSamples), from + static_cast<std::ptrdiff_t>(2 * chunkSamples));
      } else {
        next.clear();
      }
    }
    // The offset moves only in commitChunk, so a chunk that is stopped here stays in the buffer.
    if (stop.stop_requested()) throw quillory::CancelledError();
    processChunkLocked(chunk, next.empty() ? std::nullopt : std::optional<std::span<const float>>(next), chunkSamples,
                       generation);
  }
}

// Takes state_ to copy the decoder state, lets it go while the models run, and leaves it to
// commitChunk to take it again, so the readers of partial text do not wait for a prediction.
void StreamingNemotronMultilingualAsrManager::processChunkLocked(std::span<const float> samples,
                                                                 std::optional<std::span<const float>> next,
                                                                 std::size_t consumed, std::uint64_t generation) {
  NemotronDecoderState decoderFrom;
  {
    std::lock_guard state(state_);
    decoderFrom = installed_->decoder->state();
  }
  ChunkOutcome outcome = decodeChunkLocked(samples, next, *stream_, decoderFrom);
  // Noted now because the outcome is moved away on the next line.
  const bool emitted = outcome.decoding && !outcome.decoding->tokenIds.empty();
  commitChunk(std::move(outcome), consumed, generation);
  // Without the rescue, text changes only when a chunk brings tokens. With it, a chunk without
  // tokens can still release held-back text or close a span, so publishPartial is called each time
  // and drops repeats itself.
  if (!switches_.blankRescueActive()) {
    if (emitted) publishPartial(false);
    return;
  }
  // The chunk is committed: a failed re-decode below leaves it decoded and consumed.
  for (NemotronBlankSpan& span : spans_.observe(samples)) closeSpanLocked(std::move(span), generation);
  publishPartial(false);
}

std::string StreamingNemotronMultilingualAsrManager::finish(std::stop_token stop) {
  if (stop.stop_requested()) throw quillory::CancelledError();
  std::lock_guard operation(operation_);
  if (!installed_) throw ASRError::notInitialized();
  const std::uint64_t generation = currentGeneration();
  // Every complete chunk first, then the rest padded with zeros.
  drainLocked(generation, stop);
  std::vector<float> rest;
  {
    std::lock_guard state(state_);
    rest.assign(audioBuffer_.begin() + static_cast<std::ptrdiff_t>(audioBufferOffset_), audioBuffer_.end());
  }
  // Less than a chunk is left after draining. With chunks of 8960 samples and 3000 left, 5960
  // zeros are added, but only 3000 samples are reported as consumed.
  if (!rest.empty()) {
    const std::size_t pending = rest.size();
    rest.resize(static_cast<std::size_t>(installed_->config.chunkSamples()), 0.0f);
    processChunkLocked(rest, std::nullopt, pending, generation);
    std::lock_guard state(state_);
    audioBuffer_.clear();
    audioBufferOffset_ = 0;
  }
  if (switches_.blankRescueActive()) {
    // No later audio will close a span that is still open, so it is closed and checked now, before
    // the last partial, which holds nothing back.
    if (auto span = spans_.closeOpenSpan()) closeSpanLocked(std::move(*span), generation);
    publishPartial(true);
  }

  std::string text;
  std::optional<std::string> language;
  {
    std::lock_guard state(state_);
    if (generation_ != generation) throw quillory::CancelledError();
    const auto decoded = tokenizer_->decode(accumulatedTokenIds_);
    NemotronDecoderState decoderState = installed_->decoder->state();
    // The language the decoder found itself goes first; the one read from the tokens only fills a
    // gap. It is written back with the state, so it outlasts this finish.
    if (!decoderState.firstDetectedLanguage) decoderState.firstDetectedLanguage = decoded.detectedLanguage;
    language = decoderState.firstDetectedLanguage;
    // The vocabulary bias starts the next stream without this one's text.
    decoderState.biasTail.clear();
    installed_->decoder->restore(std::move(decoderState));
    // Taken before the ids are cleared below, since the token count comes from them.
    lastFinish_ = {static_cast<std::int64_t>(accumulatedTokenIds_.size()), language, processedChunks_};
    // Kept for finishWithTokenTimings. A vector that was moved from has no promised content, hence
    // the clear that follows.
    lastFinishTokenTimings_ = std::move(accumulatedTokenTimings_);
    accumulatedTokenTimings_.clear();
    accumulatedTokenIds_.clear();
    lastDeliveredPartialText_.reset();
    text = decoded.text;
    if (!appendTerminalPunctuation_) return text;
  }
  return applyTerminalPunctuation(text, language);
}

// finish takes both locks itself, so it has to return before state_ is taken here.
std::pair<std::string, std::vector<TokenTiming>> StreamingNemotronMultilingualAsrManager::finishWithTokenTimings(
    std::stop_token stop) {
  std::string text = finish(stop);
  std::lock_guard state(state_);
  return {std::move(text), lastFinishTokenTimings_};
}

// The text is built under state_, but the callback runs after the lock is released, so it may ask
// for the partial transcript. process or finish still holds operation_ at that point.
void StreamingNemotronMultilingualAsrManager::publishPartial(bool final) {
  TextCallback callback;
  std::string text;
  {
    std::lock_guard state(state_);
    if (!partialCallback_ || !tokenizer_) return;
    if (switches_.blankRescueActive()) {
      // Tokens that a re-decode may still change wait; the same text is not delivered twice.
      const auto ids = final ? accumulatedTokenIds_
                             : heldBackTokenIds(accumulatedTokenIds_, accumulatedTokenTimings_,
                                                config_.langTagTokenIds, spans_.openSpan(), spans_.cutoffFrame());
      text = tokenizer_->decode(ids).text;
      // Nothing has been delivered while the optional is empty, so the first text passes even when
      // it is an empty string.
      if (lastDeliveredPartialText_ == text) return;
      lastDeliveredPartialText_ = text;
    } else {
      text = tokenizer_->decode(accumulatedTokenIds_).text;
    }
    callback = partialCallback_;
  }
  callback(text);
}

// Decodes all tokens so far, including those that publishPartial still holds back for a possible
// re-decode.
std::string StreamingNemotronMultilingualAsrManager::getPartialTranscript() const {
  std::lock_guard state(state_);
  return tokenizer_ ? tokenizer_->decode(accumulatedTokenIds_).text : std::string();
}

// Covers the running stream only: finish moves the timings out, and afterwards this is empty until
// new tokens come.
std::vector<TokenTiming> StreamingNemotronMultilingualAsrManager::getTokenTimings() const {
  std::lock_guard state(state_);
  return accumulatedTokenTimings_;
}

StreamingNemotronMultilingualAsrManager::DecodeStats StreamingNemotronMultilingualAsrManager::lastDecodeStats() const {
  std::lock_guard state(state_);
  return lastFinish_;
}

// Trims the text, capitalises its start and closes it with a mark: " hello world " becomes "Hello
// world.". Text of blanks alone is returned unchanged.
std::string StreamingNemotronMultilingualAsrManager::applyTerminalPunctuation(
    const std::string& text, const std::optional<std::string>& language) {
  const auto first = text.find_first_not_of(" \t\n\r\v\f");
  if (first == std::string::npos) return text;
  const auto last = text.find_last_not_of(" \t\n\r\v\f");
  std::string trimmed = text.substr(first, last - first + 1);
  // A whole grapheme is taken, not a byte, so an accented first letter is not cut apart. Its
  // upper-case form may differ in byte length, so the result is joined from the two parts instead
  // of being changed in place.
  const std::string head = quillory::text::graphemePrefix(trimmed, 1);
  std::string result = quillory::text::toUpper(head) + trimmed.substr(head.size());
  static const std::vector<std::string> marks{".", "!", "?", "\u3002", "\uFF01", "\uFF1F", "\u2026"};
  // The marks are compared as UTF-8 bytes, and the full-width ones take several. The size test
  // keeps the subtraction from wrapping round on a shorter text.
  const bool closed = std::any_of(marks.begin(), marks.end(), [&](const std::string& mark) {
    return result.size() >= mark.size() && result.compare(result.size() - mark.size(), mark.size(), mark) == 0;
  });
  if (!closed) {
    // Matching the start lets "zh-CN" count as well as "zh". Without a known language the plain
    // full stop is used.
    const bool cjk = language && (language->starts_with("zh") || language->starts_with("ja"));
    result += cjk ? "\u3002" : ".";
  }
  return result;
}

}  // namespace sonwick
