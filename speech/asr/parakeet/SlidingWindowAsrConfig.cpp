/*
 * Builds recogniser configurations, converts their durations to sample counts and creates the
 * recogniser's errors. A configuration starts from the member defaults, is adjusted by a preset or
 * by copying, and is checked only when `validate` is called. That check adds up the three
 * converted durations and throws one of the errors built here when the sum is too large.
 */
#include "speech/asr/parakeet/SlidingWindowAsrConfig.h"

#include "platform/errors/DomainError.h"
#include "speech/runtime/StringUtils.h"

namespace sonwick {

namespace {
// The cast drops any fraction of a sample: 2.0 s gives 32000, while 0.5 / 16000 s gives 0.
std::int64_t samples(double seconds) { return static_cast<std::int64_t>(seconds * 16000); }
}  // namespace

SlidingWindowAsrError SlidingWindowAsrError::streamAlreadyExists(AudioSource source) {
  return {Kind::streamAlreadyExists, "A stream already exists for source: " + audioSourceName(source)};
}
// The cause is kept twice, as text in the message and as the exception itself, so a caller can
// still rethrow it through `underlying`.
SlidingWindowAsrError SlidingWindowAsrError::audioBufferProcessingFailed(std::exception_ptr underlying) {
  return {Kind::audioBufferProcessingFailed, "Audio buffer processing failed: " + quillory::describe(underlying),
          underlying};
}
SlidingWindowAsrError SlidingWindowAsrError::audioConversionFailed(std::exception_ptr underlying) {
  return {Kind::audioConversionFailed, "Audio conversion failed: " + quillory::describe(underlying), underlying};
}
SlidingWindowAsrError SlidingWindowAsrError::modelProcessingFailed(std::exception_ptr underlying) {
  return {Kind::modelProcessingFailed, "Model processing failed: " + quillory::describe(underlying), underlying};
}
SlidingWindowAsrError SlidingWindowAsrError::invalidConfiguration(const std::string& message) {
  return {Kind::invalidConfiguration, "Invalid configuration: " + message};
}
SlidingWindowAsrError SlidingWindowAsrError::modelsNotLoaded() {
  return {Kind::modelsNotLoaded, "ASR models have not been loaded"};
}
SlidingWindowAsrError SlidingWindowAsrError::bufferOverflow() {
  return {Kind::bufferOverflow, "Audio buffer overflow occurred"};
}

SlidingWindowAsrConfig SlidingWindowAsrConfig::defaults() { return {}; }

SlidingWindowAsrConfig SlidingWindowAsrConfig::streaming() {
  SlidingWindowAsrConfig c;
  c.hypothesisChunkSeconds = 1.0;
  c.confirmationThreshold = 0.80;
  return c;
}

SlidingWindowAsrConfig SlidingWindowAsrConfig::custom(double chunkDuration, double confirmationThreshold) {
  SlidingWindowAsrConfig c;
  c.chunkSeconds = chunkDuration;
  // A chunk of 1.5 s gives 0.75 and one of 2.0 s or more gives 1.0. Both contexts keep their 2 s,
  // so a chunk of 11.5 s makes 248000 samples, which is rejected by `validate` and not here.
  c.hypothesisChunkSeconds = chunkDuration * 0.5 < 1.0 ? chunkDuration * 0.5 : 1.0;
  c.confirmationThreshold = confirmationThreshold;
  return c;
}

SlidingWindowAsrConfig SlidingWindowAsrConfig::applying(const TdtConfig& tdt) const {
  SlidingWindowAsrConfig c = *this;
  c.tdtConfig = tdt;
  return c;
}

// Passing an empty optional clears a language set earlier.
SlidingWindowAsrConfig SlidingWindowAsrConfig::applying(std::optional<Language> value) const {
  SlidingWindowAsrConfig c = *this;
  c.language = value;
  return c;
}

std::int64_t SlidingWindowAsrConfig::leftSamples() const { return samples(leftContextSeconds); }
std::int64_t SlidingWindowAsrConfig::chunkSamples() const { return samples(chunkSeconds); }
std::int64_t SlidingWindowAsrConfig::rightSamples() const { return samples(rightContextSeconds); }

ASRConfig SlidingWindowAsrConfig::asrConfig() const {
  ASRConfig c = ASRConfig::defaults();
  // Only the decoder settings are carried over; `language` does not travel this way.
  c.tdtConfig = tdtConfig.value_or(TdtConfig::defaults());
  return c;
}

void SlidingWindowAsrConfig::validate() const {
  const std::int64_t window = windowSamples();
  // Exactly 240000 samples pass, which is what the defaults use: 32000 + 176000 + 32000.
  if (window <= ASRConstants::maxModelSamples) return;
  using StringUtils::shortestDecimal;
  throw SlidingWindowAsrError::invalidConfiguration(
      "leftContextSeconds + chunkSeconds + rightContextSeconds = " +
      shortestDecimal(leftContextSeconds + chunkSeconds + rightContextSeconds) + "s (" + std::to_string(window) +
      " samples) exceeds the model's maximum input of " + shortestDecimal(15.0) + "s (240000 samples at 16 kHz)");
}

}  // namespace sonwick
