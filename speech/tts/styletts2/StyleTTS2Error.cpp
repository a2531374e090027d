/*
 * Words the StyleTTS2 engine's errors: each factory pairs one kind with a sentence made from its
 * arguments. The sentence is finished here and handed to the private constructor, so the separate
 * arguments cannot be read back from the error. StyleTTS2ErrorTest compares these texts literally,
 * so a change of wording must be made in both places.
 */
#include "speech/tts/styletts2/StyleTTS2Error.h"

#include "speech/tts/styletts2/StyleTTS2Constants.h"

namespace sonwick {

StyleTTS2Error StyleTTS2Error::modelFileNotFound(const std::string& name) {
  return {Kind::modelFileNotFound, "StyleTTS2 model file not found: " + name};
}

StyleTTS2Error StyleTTS2Error::corruptedModel(const std::string& name, const std::string& reason) {
  return {Kind::corruptedModel, "StyleTTS2 model appears corrupted: " + name + " (" + reason + ")"};
}

StyleTTS2Error StyleTTS2Error::downloadFailed(const std::string& detail) {
  return {Kind::downloadFailed, "StyleTTS2 download failed: " + detail};
}

StyleTTS2Error StyleTTS2Error::unsupportedReferenceAudio(const std::string& detail) {
  return {Kind::unsupportedReferenceAudio, "StyleTTS2 reference audio could not be loaded: " + detail};
}

// The caller supplies the bucket size, unlike in noBucketAvailable: 300 and 256 give "Text
// produced 300 tokens; StyleTTS2 max bucket holds 256."
StyleTTS2Error StyleTTS2Error::textTooLong(long long tokens, long long largestBucket) {
  return {Kind::textTooLong, "Text produced " + std::to_string(tokens) + " tokens; StyleTTS2 max bucket holds " +
                                 std::to_string(largestBucket) + "."};
}

// Takes the limit from bucketTokenSizes itself. The last entry is the largest as long as that
// array stays in ascending order.
StyleTTS2Error StyleTTS2Error::noBucketAvailable(long long tokens) {
  return {Kind::noBucketAvailable, "No StyleTTS2 token-axis bucket fits " + std::to_string(tokens) +
                                       " tokens (max bucket = " +
                                       std::to_string(StyleTTS2Constants::bucketTokenSizes.back()) + ")."};
}

StyleTTS2Error StyleTTS2Error::phonemizationFailed(const std::string& detail) {
  return {Kind::phonemizationFailed, "StyleTTS2 phonemization failed: " + detail};
}

StyleTTS2Error StyleTTS2Error::inferenceFailed(const std::string& stage, const std::string& detail) {
  return {Kind::inferenceFailed, "StyleTTS2 " + stage + " inference failed: " + detail};
}

// Both shapes arrive as finished text, so the expected one may contain letters for free sizes, as
// in "[1, C, 57]".
StyleTTS2Error StyleTTS2Error::invalidTensorShape(const std::string& name, const std::string& expected,
                                                  const std::string& actual) {
  return {Kind::invalidTensorShape, "StyleTTS2 " + name + " tensor shape mismatch: expected " + expected + ", got " + actual};
}

StyleTTS2Error StyleTTS2Error::notInitialized() {
  return {Kind::notInitialized, "StyleTTS2 manager has not been initialized. Call initialize() first."};
}

// The full stop is added here, so the refusal should come without one.
StyleTTS2Error StyleTTS2Error::invalidArgument(const std::string& refusal) {
  return {Kind::invalidArgument, "StyleTTS2 " + refusal + "."};
}

}  // namespace sonwick
