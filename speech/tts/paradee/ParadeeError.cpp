/*
 * Builds each error from its kind, a machine-readable payload and the finished English message,
 * which what() returns. The constructor is private, so callers go through these factories, and
 * each keeps the kind, payload and wording together. None of them checks that the failure really
 * happened; that is the caller's decision.
 */
#include "speech/tts/paradee/ParadeeError.h"

#include "speech/tts/paradee/ParadeeConstants.h"

namespace sonwick {

ParadeeError ParadeeError::downloadFailed(const std::string& text) {
  // The braces call the private constructor implicitly, here and in the other factories; marking
  // it explicit would stop these returns from compiling.
  return {Kind::downloadFailed, text, "Paradee model download failed: " + text};
}

ParadeeError ParadeeError::modelFileNotFound(const std::string& text) {
  return {Kind::modelFileNotFound, text, "Paradee model file not found: " + text};
}

ParadeeError ParadeeError::corruptedModel(const std::string& name, const std::string& reason) {
  return {Kind::corruptedModel, name + "/" + reason, "Paradee model " + name + " failed to load: " + reason};
}

ParadeeError ParadeeError::unsupportedComputeUnits(const std::string& name) {
  return {Kind::unsupportedComputeUnits, name,
          "Paradee does not support compute units " + name +
              ": the LSTMs abort on the GPU. Use .cpuOnly or .cpuAndNeuralEngine."};
}

ParadeeError ParadeeError::inputProcessingFailed(const std::string& text) {
  return {Kind::inputProcessingFailed, text, "Paradee input processing failed: " + text};
}

ParadeeError ParadeeError::unsupportedVoice(const std::string& voice, const std::string& version) {
  std::string list;
  // The version arrives as text and may be one that does not exist, so it is parsed before its
  // voices are looked up.
  if (const auto known = Paradee::versionFromRawValue(version)) {
    // The comma goes in front of each voice but the first, which still finds the list empty.
    for (const auto v : Paradee::voices(*known)) list += (list.empty() ? "" : ", ") + std::string(Paradee::rawValue(v));
  } else {
    list = "?";
  }
  return {Kind::unsupportedVoice, voice + "/" + version,
          "Paradee " + version + " has no voice " + voice + "; its voices are " + list + "."};
}

ParadeeError ParadeeError::durationOverflow(long long frames, long long limit) {
  return {Kind::durationOverflow, std::to_string(frames) + "/" + std::to_string(limit),
          "Predicted duration " + std::to_string(frames) + " frames exceeds the model limit (" + std::to_string(limit) +
              "); shorten the input."};
}

ParadeeError ParadeeError::predictionFailed(const std::string& text) {
  return {Kind::predictionFailed, text, "Paradee CoreML prediction failed: " + text};
}

ParadeeError ParadeeError::notInitialized() {
  // There is no detail to carry, so the payload is empty.
  return {Kind::notInitialized, {}, "Paradee backend is not initialized; call initialize() first."};
}

}  // namespace sonwick
