/*
 * Maps the recogniser's settings to the fixed values its other parts consume. Precision names are
 * written by one switch and read back by searching it, so both directions agree. The prompt
 * builder and the pause preset check their input and throw, so no caller receives a prompt for an
 * untrained pair.
 */
#include "speech/asr/canary/CanaryConfig.h"

#include <limits>

#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {

namespace canaryPrecision {
std::string rawValue(CanaryPrecision precision) {
  switch (precision) {
    case CanaryPrecision::fp16: return "fp16";
    case CanaryPrecision::int8: return "int8";
    case CanaryPrecision::int4: break;
  }
  return "int4";
}

// Compares with the output of rawValue, so the spellings live in one place. A new precision must
// also be added to allCases, or its name could be written but not read back.
std::optional<CanaryPrecision> fromRawValue(std::string_view raw) {
  for (const auto precision : allCases) {
    if (rawValue(precision) == raw) return precision;
  }
  return std::nullopt;
}

std::string encoderName(CanaryPrecision precision) {
  switch (precision) {
    case CanaryPrecision::fp16: return "Encoder";
    case CanaryPrecision::int8: return "EncoderInt8";
    case CanaryPrecision::int4: break;
  }
  return "EncoderInt4";
}

std::string decoderName(CanaryPrecision precision) {
  switch (precision) {
    case CanaryPrecision::fp16: return "Decoder";
    case CanaryPrecision::int8: return "DecoderInt8";
    case CanaryPrecision::int4: break;
  }
  return "DecoderInt4";
}
}  // namespace canaryPrecision

namespace CanaryConfig {
std::vector<std::int32_t> makePrompt(CanaryLanguage source, CanaryLanguage target, bool pnc) {
  // Only pairs that differ and have English on neither side are refused: de to de and de to en
  // pass, de to fr throws.
  if (source != CanaryLanguage::english && target != CanaryLanguage::english && source != target) {
    throw ASRError::processingFailed("canary-1b-v2 only supports translation to or from English; " +
                                     canaryLanguage::rawValue(source) + "\u2192" + canaryLanguage::rawValue(target) +
                                     " is not a trained task");
  }
  // Only slots 4, 5 and 6, counted from 0, vary: German to English without punctuation puts 78, 64
  // and 6 there.
  return {16053, 7, 4, 16, canaryLanguage::tokenId(source), canaryLanguage::tokenId(target), pnc ? 5 : 6, 9, 11, 13};
}

VadSegmentationConfig vadSegmentation(double minSilence) {
  VadSegmentationConfig config;
  config.minSpeechDuration = 0.15;
  config.minSilenceDuration = minSilence;
  config.maxSpeechDuration = std::numeric_limits<double>::infinity();
  config.speechPadding = 0.1;
  config.silenceThresholdForSplit = 0.3f;
  config.negativeThreshold = std::nullopt;
  config.negativeThresholdOffset = 0.15f;
  config.minSilenceAtMaxSpeech = 0.098;
  config.useMaxPossibleSilenceAtMaxSpeech = true;
  // Runs once every field is set, and is the step that rejects a negative or NaN minSilence.
  config.validate();
  return config;
}
}  // namespace CanaryConfig

}  // namespace sonwick
