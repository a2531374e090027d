/*
 * Callers create these errors through the named factories, as the constructor is private. A
 * handler can tell the cases apart by kind() and take the sentence from what(). As a
 * std::runtime_error it is also caught by handlers for the standard exceptions.
 */
#pragma once
// The one error of the StyleTTS2 engine: a kind with its payload and a fixed English description.
#include <stdexcept>
#include <string>

namespace sonwick {

class StyleTTS2Error : public std::runtime_error {
 public:
  enum class Kind {
    modelFileNotFound,
    corruptedModel,
    downloadFailed,
    unsupportedReferenceAudio,
    textTooLong,
    noBucketAvailable,
    phonemizationFailed,
    inferenceFailed,
    invalidTensorShape,
    notInitialized,
    invalidArgument,
  };

  static StyleTTS2Error modelFileNotFound(const std::string& name);
  static StyleTTS2Error corruptedModel(const std::string& name, const std::string& reason);
  static StyleTTS2Error downloadFailed(const std::string& detail);
  static StyleTTS2Error unsupportedReferenceAudio(const std::string& detail);
  // The two token errors differ in their limit: this one reports the bucket size it is given, the
  // next one the largest bucket of StyleTTS2Constants.
  static StyleTTS2Error textTooLong(long long tokens, long long largestBucket);
  static StyleTTS2Error noBucketAvailable(long long tokens);
  static StyleTTS2Error phonemizationFailed(const std::string& detail);
  static StyleTTS2Error inferenceFailed(const std::string& stage, const std::string& detail);
  static StyleTTS2Error invalidTensorShape(const std::string& name, const std::string& expected,
                                           const std::string& actual);
  static StyleTTS2Error notInitialized();
  // A caller's argument outside its range, worded by ArgumentRange.
  static StyleTTS2Error invalidArgument(const std::string& refusal);

  Kind kind() const { return kind_; }

 private:
  // The base class keeps the text, so the kind is the one thing stored here.
  StyleTTS2Error(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
  Kind kind_;
};

}  // namespace sonwick
