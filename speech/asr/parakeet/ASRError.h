/*
 * Builds exceptions that carry a kind for code to branch on and a text to show. The constructor is
 * private, so a new error starts in one of the static factories, which pairs a kind with its
 * wording. The text goes to std::runtime_error and comes back from what(), while kind() returns
 * the other half.
 */
#pragma once
// The recogniser's error: a kind and the user-facing description of the case.
#include <exception>
#include <stdexcept>
#include <string>

namespace sonwick {

class ASRError : public std::runtime_error {
 public:
  enum class Kind {
    processingFailed,
    unsupportedPlatform,
    streamingConversionFailed,
    fileAccessFailed,
    encoderInstantiationFailed,
    notInitialized,
    invalidAudioData,
    modelLoadFailed,
    modelCompilationFailed
  };

  static ASRError processingFailed(const std::string& message) {
    return {Kind::processingFailed, "ASR processing failed: " + message};
  }
  static ASRError unsupportedPlatform(const std::string& message) { return {Kind::unsupportedPlatform, message}; }
  // Just the text of the underlying exception is copied in; its type is lost, and it need not
  // outlive the call.
  static ASRError streamingConversionFailed(const std::exception& underlying) {
    return {Kind::streamingConversionFailed, std::string("Streaming audio conversion failed: ") + underlying.what()};
  }
  static ASRError fileAccessFailed(const std::string& path, const std::exception& underlying) {
    return {Kind::fileAccessFailed, "Failed to access audio file at " + path + ": " + underlying.what()};
  }
  static ASRError encoderInstantiationFailed(const std::string& message) {
    return {Kind::encoderInstantiationFailed, "Encoder ANE program failed to instantiate: " + message};
  }
  // asrNotInitialized in ASRErrorMatchers.h repeats this text word for word, so the two must
  // change together.
  static ASRError notInitialized() {
    return {Kind::notInitialized, "AsrManager not initialized. Call initialize() first."};
  }
  // 300 ms at 16 kHz is 4,800 samples, the result of minimumRequiredSamples(16000).
  static ASRError invalidAudioData() {
    return {Kind::invalidAudioData, "Invalid audio data provided. Must be at least 300ms of 16kHz audio."};
  }
  static ASRError modelLoadFailed() { return {Kind::modelLoadFailed, "Failed to load Parakeet CoreML models."}; }
  static ASRError modelCompilationFailed() {
    return {Kind::modelCompilationFailed, "CoreML model compilation failed after recovery attempts."};
  }

  Kind kind() const { return kind_; }

 private:
  ASRError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
  Kind kind_;
};

}  // namespace sonwick
