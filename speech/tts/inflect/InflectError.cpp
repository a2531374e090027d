/*
 * Builds the engine's errors: each factory pairs a Kind, by which callers can tell the cases
 * apart, with a finished English message. The factories check nothing themselves and join the
 * given details on unchanged, so an empty detail leaves the message ending after its colon.
 */
#include "speech/tts/inflect/InflectError.h"

namespace sonwick {

InflectError InflectError::downloadFailed(const std::string& detail) {
  return {Kind::downloadFailed, "Inflect model download failed: " + detail};
}

InflectError InflectError::modelFileNotFound(const std::string& name) {
  return {Kind::modelFileNotFound, "Inflect model file not found: " + name};
}

InflectError InflectError::corruptedModel(const std::string& name, const std::string& underlying) {
  return {Kind::corruptedModel, "Inflect model " + name + " failed to load: " + underlying};
}

InflectError InflectError::phonemizationFailed(const std::string& detail) {
  return {Kind::phonemizationFailed, "Inflect phonemization failed: " + detail};
}

InflectError InflectError::inputProcessingFailed(const std::string& detail) {
  return {Kind::inputProcessingFailed, "Inflect input processing failed: " + detail};
}

// Both counts appear in the text: 2100 and 2048 give "Predicted duration 2100 frames exceeds the
// largest bucket (2048); shorten the input chunk." Comparing them is up to the caller.
InflectError InflectError::durationOverflow(long long frames, long long maxFrames) {
  return {Kind::durationOverflow, "Predicted duration " + std::to_string(frames) + " frames exceeds the largest bucket (" +
                                      std::to_string(maxFrames) + "); shorten the input chunk."};
}

InflectError InflectError::predictionFailed(const std::string& detail) {
  return {Kind::predictionFailed, "Inflect CoreML prediction failed: " + detail};
}

InflectError InflectError::notInitialized() {
  return {Kind::notInitialized, "Inflect backend is not initialized; call initialize() first."};
}

}  // namespace sonwick
