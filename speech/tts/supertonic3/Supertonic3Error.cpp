/*
 * Creates the engine's errors, pairing a kind for code to branch on with a complete message for
 * people. The factories only build and return the error; throwing it is up to the caller, as the
 * configuration decoder does. Variable parts such as names and reasons are inserted as given, and
 * the unit tests compare many of the messages word for word.
 */
#include "speech/tts/supertonic3/Supertonic3Error.h"

#include "speech/tts/supertonic3/Supertonic3Constants.h"

namespace sonwick {
namespace {

// Writes a shape as a list, putting the separator before every value but the first: {1, 8, 16}
// becomes [1, 8, 16] and an empty shape [].
std::string bracketed(const std::vector<int>& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(values[i]);
  }
  return text + "]";
}

}  // namespace

Supertonic3Error Supertonic3Error::modelFileNotFound(const std::string& name) {
  return {Kind::modelFileNotFound, "Supertonic3 model file not found: " + name};
}

Supertonic3Error Supertonic3Error::corruptedModel(const std::string& name, const std::string& reason) {
  return {Kind::corruptedModel, "Supertonic3 model appears corrupted: " + name + " (" + reason + ")"};
}

Supertonic3Error Supertonic3Error::downloadFailed(const std::string& reason) {
  return {Kind::downloadFailed, "Supertonic3 download failed: " + reason};
}

Supertonic3Error Supertonic3Error::unsupportedLanguage(const std::string& code) {
  std::string available;
  // The list is built from the array the language check searches, so a language added there
  // appears in the message too. A separator goes in once the text is no longer empty, giving "en,
  // ko, ja" and so on.
  for (const auto language : Supertonic3Constants::availableLanguages) {
    if (!available.empty()) available += ", ";
    available += language;
  }
  return {Kind::unsupportedLanguage, "Supertonic3 unsupported language '" + code + "'. Available: " + available};
}

Supertonic3Error Supertonic3Error::voiceStyleLoadFailed(const std::string& path, const std::string& reason) {
  return {Kind::voiceStyleLoadFailed, "Supertonic3 voice style load failed at " + path + ": " + reason};
}

Supertonic3Error Supertonic3Error::voiceStyleShapeMismatch(const std::string& component,
                                                           const std::vector<int>& expected,
                                                           const std::vector<int>& got) {
  return {Kind::voiceStyleShapeMismatch, "Supertonic3 voice style " + component + " shape mismatch: expected " +
                                             bracketed(expected) + ", got " + bracketed(got)};
}

Supertonic3Error Supertonic3Error::unicodeIndexerLoadFailed(const std::string& reason) {
  return {Kind::unicodeIndexerLoadFailed, "Supertonic3 unicode_indexer.json load failed: " + reason};
}

// The reason has to name the member at fault, since this prefix names only the file.
Supertonic3Error Supertonic3Error::configLoadFailed(const std::string& reason) {
  return {Kind::configLoadFailed, "Supertonic3 tts.json load failed: " + reason};
}

Supertonic3Error Supertonic3Error::textTooLong(int length, int limit) {
  return {Kind::textTooLong, "Supertonic3 input chunk has " + std::to_string(length) + " chars; max chunk length is " +
                                 std::to_string(limit) + "."};
}

Supertonic3Error Supertonic3Error::inferenceFailed(const std::string& stage, const std::string& reason) {
  return {Kind::inferenceFailed, "Supertonic3 " + stage + " inference failed: " + reason};
}

// Shapes arrive as ready text, unlike the voice style mismatch, so a caller can also describe a
// plain length, such as "len=2".
Supertonic3Error Supertonic3Error::invalidTensorShape(const std::string& name, const std::string& expected,
                                                      const std::string& got) {
  return {Kind::invalidTensorShape, "Supertonic3 " + name + " tensor shape mismatch: expected " + expected + ", got " + got};
}

Supertonic3Error Supertonic3Error::notInitialized() {
  return {Kind::notInitialized, "Supertonic3 manager has not been initialized. Call initialize() first."};
}

Supertonic3Error Supertonic3Error::emptyText() {
  return {Kind::emptyText, "Supertonic3 received empty text after normalization."};
}

// The refusal continues the sentence after the engine's name and comes without its full stop:
// "speed inf is outside finite numbers" is a fitting one.
Supertonic3Error Supertonic3Error::invalidArgument(const std::string& refusal) {
  return {Kind::invalidArgument, "Supertonic3 " + refusal + "."};
}

}  // namespace sonwick
