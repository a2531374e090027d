/*
 * Builds the engine's errors, one factory per kind. Each factory joins fixed text with the
 * caller's payload and returns the result by value, so the caller decides whether to throw it. The
 * braced returns reach the private constructor, which is possible because the factories are
 * members. LuxTtsErrorTest.cpp compares these texts character by character, so a change of wording
 * must be made in both places.
 */
#include "speech/tts/luxtts/LuxTtsError.h"

namespace sonwick {

LuxTtsError LuxTtsError::downloadFailed(const std::string& detail) {
  return {Kind::downloadFailed, "LuxTTS model download failed: " + detail};
}
LuxTtsError LuxTtsError::modelFileNotFound(const std::string& path) {
  return {Kind::modelFileNotFound, "LuxTTS model file not found: " + path};
}
LuxTtsError LuxTtsError::corruptedModel(const std::string& name, const std::string& detail) {
  return {Kind::corruptedModel, "LuxTTS model " + name + " failed to load: " + detail};
}
LuxTtsError LuxTtsError::tokenizerFailed(const std::string& detail) {
  return {Kind::tokenizerFailed, "LuxTTS tokenizer failure: " + detail};
}
LuxTtsError LuxTtsError::invalidPromptAudio(const std::string& detail) {
  return {Kind::invalidPromptAudio, "LuxTTS prompt audio invalid: " + detail};
}
LuxTtsError LuxTtsError::inputTooLong(const std::string& detail) {
  return {Kind::inputTooLong, "LuxTTS input exceeds the fixed CoreML shape bucket: " + detail};
}
// Formats the two numbers without comparing them; the caller must already have found the features
// length below the token count. With 120 and 130 there is about 0.92 of a frame per token, which
// is the case the text describes.
LuxTtsError LuxTtsError::degenerateDuration(long long featuresLength, long long tokenCount) {
  return {Kind::degenerateDuration, "LuxTTS duration estimate is degenerate: features length " +
                                        std::to_string(featuresLength) + " < token count " +
                                        std::to_string(tokenCount) +
                                        " yields < 1 frame per token, which would collapse every frame onto the "
                                        "pad slot (prompt too short or too many tokens)"};
}
LuxTtsError LuxTtsError::inferenceFailed(const std::string& stage, const std::string& detail) {
  return {Kind::inferenceFailed, "LuxTTS inference failed at " + stage + ": " + detail};
}
LuxTtsError LuxTtsError::notInitialized() {
  return {Kind::notInitialized, "LuxTTS is not initialized. Call initialize() first."};
}
LuxTtsError LuxTtsError::invalidArgument(const std::string& detail) {
  return {Kind::invalidArgument, "LuxTTS invalid argument: " + detail};
}

}  // namespace sonwick
