/*
 * Turns a growing microphone buffer into confirmed and provisional text by decoding it again in
 * passes. One thread runs the loop: it copies the buffer, decides whether enough new audio has
 * come, runs the transcribe task, and sorts the resulting segments. Meanwhile the capture callback
 * refreshes the energy values, and the task's progress callback updates the current text and may
 * end a window early. All of them meet in one state record, which is edited under a recursive
 * mutex. The end of the last confirmed segment links the passes, because the next decode starts
 * there.
 */
#include "whisper/pipeline/AudioStreamTranscriber.h"

#include "platform/text/Unicode.h"
#include "whisper/core/Logging.h"
#include "whisper/core/TextUtilities.h"
#include "whisper/core/WhisperError.h"

namespace murmel {

// Members are initialised in their declared order, so the task copies the audioProcessor pointer
// before it is moved into audioProcessor_. Declaring audioProcessor_ ahead of transcribeTask_
// would hand the task a null pointer. Negative counts are raised to 0, because both are later used
// as distances from the end of a vector.
AudioStreamTranscriber::AudioStreamTranscriber(std::shared_ptr<AudioEncoding> audioEncoder,
                                               std::shared_ptr<FeatureExtracting> featureExtractor,
                                               std::shared_ptr<SegmentSeeking> segmentSeeker,
                                               std::shared_ptr<TextDecoding> textDecoder,
                                               std::shared_ptr<const WhisperTokenizer> tokenizer,
                                               std::shared_ptr<AudioProcessing> audioProcessor, DecodingOptions decodingOptions,
                                               std::int64_t requiredSegmentsForConfirmation, float silenceThreshold,
                                               std::int64_t compressionCheckWindow, bool useVAD,
                                               StateChangeCallback stateChangeCallback, sonwick::Sleeper& sleeper)
    : stateChangeCallback_(std::move(stateChangeCallback)),
      requiredSegmentsForConfirmation_(std::max<std::int64_t>(0, requiredSegmentsForConfirmation)),
      useVAD_(useVAD),
      silenceThreshold_(silenceThreshold),
      compressionCheckWindow_(std::max<std::int64_t>(0, compressionCheckWindow)),
      transcribeTask_(std::make_unique<TranscribeTask>(TranscriptionTimings{}, std::make_shared<Progress>(), audioProcessor,
                                                       std::move(audioEncoder), std::move(featureExtractor),
                                                       std::move(segmentSeeker), std::move(textDecoder), std::move(tokenizer))),
      audioProcessor_(std::move(audioProcessor)),
      decodingOptions_(std::move(decodingOptions)),
      sleeper_(sleeper) {}

AudioStreamTranscriber::~AudioStreamTranscriber() {
  // Dropping the one strong reference first makes later capture callbacks return before they touch
  // this object.
  alive_.reset();
  if (state_.isRecording) audioProcessor_->stopRecording();
}

AudioStreamTranscriber::State AudioStreamTranscriber::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

// The one path by which the state is edited. The old record is copied before the edit, and the
// callback runs under the lock, so reports arrive in the order of the changes.
void AudioStreamTranscriber::change(const std::function<void(State&)>& edit) {
  std::lock_guard lock(mutex_);
  const State old = state_;
  edit(state_);
  if (stateChangeCallback_) stateChangeCallback_(old, state_);
}

void AudioStreamTranscriber::startStreamTranscription() {
  {
    // The lock is released before the permission request, so other threads can read the state
    // while that call runs.
    std::lock_guard lock(mutex_);
    if (state_.isRecording) return;
  }
  if (!AudioProcessor::requestRecordPermission()) {
    Logging::error("Microphone access was not granted.");
    return;
  }
  // Set before the capture starts, because the loop below runs only while this flag is true.
  change([](State& s) { s.isRecording = true; });
  std::weak_ptr<bool> alive = alive_;
  // The callback ignores the samples it is given; the loop reads them from the processor's own
  // buffer.
  audioProcessor_->startRecordingLive(std::nullopt, [this, alive](const std::vector<float>&) {
    if (alive.expired()) return;
    const auto energy = audioProcessor_->relativeEnergy();
    change([&](State& s) { s.bufferEnergy = energy; });
  });
  Logging::info("Realtime transcription has started");
  while (state().isRecording) {
    try {
      transcribeNewAudio();
    } catch (const std::exception& error) {
      Logging::error("Error: " + describe(error));
      break;
    }
  }
}

void AudioStreamTranscriber::stopStreamTranscription() {
  // The loop tests this flag between passes, so a pass already under way finishes first and can
  // still change the state after this method returns.
  change([](State& s) { s.isRecording = false; });
  audioProcessor_->stopRecording();
  Logging::info("Realtime transcription has ended");
}

void AudioStreamTranscriber::transcribeNewAudio() {
  const std::vector<float> snapshot = audioProcessor_->audioSamples();
  // Counts from the buffer size at the start of the last pass, not from the last poll, so short
  // pieces add up until they exceed one second.
  const auto newSamples = static_cast<std::int64_t>(snapshot.size()) - state().lastBufferSize;
  const float newSeconds = static_cast<float>(newSamples) / 16000.0f;
  auto idle = [&] {
    // Written only when the text is empty, so that repeated idle polls do not report a state
    // change each time.
    if (state().currentText.empty()) change([](State& s) { s.currentText = "Waiting for speech..."; });
    sleeper_.sleepFor(0.1, {});
  };
  // Exactly 16000 new samples give 1.0 and still wait; 16001 start a pass.
  if (!(newSeconds > 1.0f)) {
    idle();
    return;
  }
  // lastBufferSize stays as it was here, so the skipped audio counts as new again at the next
  // poll.
  if (useVAD_ && !AudioProcessor::isVoiceDetected(audioProcessor_->relativeEnergy(), newSeconds, silenceThreshold_)) {
    Logging::debug("No voice detected, skipping transcribe");
    idle();
    return;
  }
  // Takes the size of the copy rather than of the live buffer, so audio that arrives during the
  // pass counts as new for the next one.
  change([&](State& s) { s.lastBufferSize = static_cast<std::int64_t>(snapshot.size()); });
  const auto result = transcribeSnapshot(snapshot);
  change([](State& s) { s.currentText.clear(); });
  change([](State& s) { s.unconfirmedText.clear(); });
  const auto segments = result->segments();
  const auto n = static_cast<std::size_t>(requiredSegmentsForConfirmation_);
  // With n = 2 and four segments, the first two are candidates and the last two are held back. The
  // strict comparison also keeps candidates non-empty for the back() call below, even when n is 0.
  if (segments.size() > n) {
    const std::vector<TranscriptionSegment> candidates(segments.begin(), segments.end() - static_cast<long>(n));
    const std::vector<TranscriptionSegment> remaining(segments.end() - static_cast<long>(n), segments.end());
    // A pass whose candidates end no later than the confirmed end adds nothing, but its held-back
    // segments still replace the old ones.
    if (candidates.back().end > state().lastConfirmedSegmentEndSeconds) {
      change([&](State& s) { s.lastConfirmedSegmentEndSeconds = candidates.back().end; });
      const auto confirmed = state().confirmedSegments;
      // Looks for the candidates as one unbroken run among the confirmed segments.
      const bool already = std::search(confirmed.begin(), confirmed.end(), candidates.begin(), candidates.end()) != confirmed.end();
      if (!already) change([&](State& s) { s.confirmedSegments.insert(s.confirmedSegments.end(), candidates.begin(), candidates.end()); });
    }
    change([&](State& s) { s.unconfirmedSegments = remaining; });
  } else {
    change([&](State& s) { s.unconfirmedSegments = segments; });
  }
}

std::shared_ptr<TranscriptionResult> AudioStreamTranscriber::transcribeSnapshot(const std::vector<float>& samples) {
  DecodingOptions options = decodingOptions_;
  options.clipTimestamps = {state().lastConfirmedSegmentEndSeconds};
  const std::int64_t window = compressionCheckWindow_;
  // The options and window are captured by value, so the callback does not depend on this
  // function's locals.
  return transcribeTask_->run(samples, options, [this, options, window](const TranscriptionProgress& progress) {
    applyProgress(progress);
    return earlyStopDecision(progress, options, window);
  });
}

std::optional<bool> AudioStreamTranscriber::earlyStopDecision(const TranscriptionProgress& progress,
                                                              const DecodingOptions& options, std::int64_t window) {
  // Until more tokens than the window exist, repetition is not measured; after that only the
  // newest ones count, so a varied beginning cannot hide a loop at the end.
  if (static_cast<std::int64_t>(progress.tokens.size()) > window) {
    const std::vector<std::int64_t> newest(progress.tokens.end() - window, progress.tokens.end());
    if (TextUtilities::compressionRatio(newest) > options.compressionRatioThreshold.value_or(0.0f)) return false;
  }
  if (progress.avgLogprob && options.logProbThreshold && *progress.avgLogprob < *options.logProbThreshold) return false;
  return std::nullopt;
}

void AudioStreamTranscriber::applyProgress(const TranscriptionProgress& progress) {
  // The count arrives as a floating-point number and is truncated: 1.9 becomes 1.
  const auto fallbacks = static_cast<std::int64_t>(progress.timings.totalDecodingFallbacks);
  // Held over the comparison and the edits, so no other thread changes the text in between. The
  // calls to change lock the same mutex again, which is why it is recursive.
  std::lock_guard lock(mutex_);
  // Shorter in characters, not bytes: a hypothesis in another script is not shorter for its
  // wider encoding.
  if (quillory::text::graphemeCount(progress.text) < quillory::text::graphemeCount(state_.currentText)) {
    if (fallbacks == state_.currentFallbacks) {
      change([&](State& s) { s.unconfirmedText.push_back(s.currentText); });
    } else {
      Logging::info("Fallback occured: " + std::to_string(fallbacks));
    }
  }
  change([&](State& s) { s.currentText = progress.text; });
  change([&](State& s) { s.currentFallbacks = fallbacks; });
}

}  // namespace murmel
