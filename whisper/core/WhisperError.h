#pragma once
// The one error type the Whisper package raises itself. Every case carries the message chosen
// where it is raised; `what()` (and `errorDescription()`) is that message, and reading
// `errorDescription()` also writes it to the package log at error level.
#include <stdexcept>
#include <string>
#include <string_view>

namespace murmel {

class WhisperError : public std::runtime_error {
 public:
  enum class Kind {
    tokenizerUnavailable,
    modelsUnavailable,
    audioProcessingFailed,
    decodingLogitsFailed,
    segmentingFailed,
    loadAudioFailed,
    prepareDecoderInputsFailed,
    transcriptionFailed,
    decodingFailed,
    microphoneUnavailable,
    initializationError,
  };

  WhisperError(Kind kind, std::string message) : std::runtime_error(message), kind_(kind), message_(std::move(message)) {}

  static WhisperError tokenizerUnavailable(std::string m = "Tokenizer is unavailable") { return {Kind::tokenizerUnavailable, std::move(m)}; }
  static WhisperError modelsUnavailable(std::string m) { return {Kind::modelsUnavailable, std::move(m)}; }
  static WhisperError audioProcessingFailed(std::string m) { return {Kind::audioProcessingFailed, std::move(m)}; }
  static WhisperError decodingLogitsFailed(std::string m) { return {Kind::decodingLogitsFailed, std::move(m)}; }
  static WhisperError segmentingFailed(std::string m) { return {Kind::segmentingFailed, std::move(m)}; }
  static WhisperError loadAudioFailed(std::string m) { return {Kind::loadAudioFailed, std::move(m)}; }
  static WhisperError prepareDecoderInputsFailed(std::string m) { return {Kind::prepareDecoderInputsFailed, std::move(m)}; }
  static WhisperError transcriptionFailed(std::string m) { return {Kind::transcriptionFailed, std::move(m)}; }
  static WhisperError decodingFailed(std::string m) { return {Kind::decodingFailed, std::move(m)}; }
  static WhisperError microphoneUnavailable(std::string m) { return {Kind::microphoneUnavailable, std::move(m)}; }
  static WhisperError initializationError(std::string m) { return {Kind::initializationError, std::move(m)}; }

  Kind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  // The message; each read logs it at error level.
  std::string errorDescription() const;

  bool operator==(const WhisperError& other) const { return kind_ == other.kind_ && message_ == other.message_; }

 private:
  Kind kind_;
  std::string message_;
};

// The text of any exception: a WhisperError's description (logged), else what().
std::string describe(const std::exception& error);

}  // namespace murmel
