/*
 * Makes each Chatterbox error from two texts: a bare payload for code to compare and a full
 * sentence that becomes `what()`. The constructor taking both is private, so the factories keep
 * kind, payload and wording together.
 */
#include "speech/tts/chatterbox/ChatterboxError.h"

#include <cstdio>

#include "speech/tts/chatterbox/ChatterboxConstants.h"

namespace sonwick {

ChatterboxError ChatterboxError::downloadFailed(const std::string& message) {
  return {Kind::downloadFailed, message, "Chatterbox download failed: " + message};
}

ChatterboxError ChatterboxError::modelNotFound(const std::string& message) {
  return {Kind::modelNotFound, message, "Chatterbox model not found: " + message};
}

ChatterboxError ChatterboxError::malformedAsset(const std::string& message) {
  return {Kind::malformedAsset, message, "Chatterbox asset is malformed: " + message};
}

// The payload is the code as passed in, while the description lists the supported codes in sorted
// order, beginning "ar, da, de".
ChatterboxError ChatterboxError::unsupportedLanguage(const std::string& language) {
  std::string supported;
  for (const auto& code : ChatterboxConstants::supportedLanguages()) {  // a sorted set
    if (!supported.empty()) supported += ", ";
    supported += code;
  }
  return {Kind::unsupportedLanguage, language,
          "Chatterbox language '" + language +
              "' is not supported by the on-device text frontend yet "
              "(needs language-specific text preprocessing). Supported: " +
              supported};
}

// 21 tokens against a budget of 20 give the payload "21/20".
ChatterboxError ChatterboxError::textTooLong(int tokens, int max) {
  return {Kind::textTooLong, std::to_string(tokens) + "/" + std::to_string(max),
          "Text tokenizes to " + std::to_string(tokens) + " BPE tokens but the usable budget is " +
              std::to_string(max) + " (the prefill window minus the voice's conditioning); split the text"};
}

ChatterboxError ChatterboxError::generationTooLong(int tokens, int max) {
  char seconds[32];
  // One flow token is two mel frames of 480 samples, so at 24 kHz 25 tokens make a second: a
  // budget of 17 prints as "0.7". Dividing by 25.0 rather than 25 keeps the fraction.
  std::snprintf(seconds, sizeof seconds, "%.1f", max / 25.0);
  return {Kind::generationTooLong, std::to_string(tokens) + "/" + std::to_string(max),
          "Generated " + std::to_string(tokens) + " speech tokens but the usable budget is " + std::to_string(max) +
              " \u2248 " + seconds +
              " s of audio (the flow bucket minus the voice's prompt tokens); split the text "
              "or load ChatterboxNanoOutputCapacity.extended (Nano only)"};
}

ChatterboxError ChatterboxError::processingFailed(const std::string& message) {
  return {Kind::processingFailed, message, "Chatterbox synthesis failed: " + message};
}

}  // namespace sonwick
