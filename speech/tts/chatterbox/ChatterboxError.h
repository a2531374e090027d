#pragma once
// The one error of the Chatterbox engines, their tokenizers and side files: a kind with its
// payload and a fixed English description.
#include <stdexcept>
#include <string>

namespace sonwick {

class ChatterboxError : public std::runtime_error {
 public:
  enum class Kind {
    downloadFailed,
    modelNotFound,
    malformedAsset,
    unsupportedLanguage,
    textTooLong,
    generationTooLong,
    processingFailed,
  };

  static ChatterboxError downloadFailed(const std::string& message);
  static ChatterboxError modelNotFound(const std::string& message);
  static ChatterboxError malformedAsset(const std::string& message);
  static ChatterboxError unsupportedLanguage(const std::string& language);
  static ChatterboxError textTooLong(int tokens, int max);
  static ChatterboxError generationTooLong(int tokens, int max);
  static ChatterboxError processingFailed(const std::string& message);

  Kind kind() const { return kind_; }
  // The message, language or count pair the error was made with ("tokens/max" for the two sizes).
  const std::string& payload() const { return payload_; }

 private:
  ChatterboxError(Kind kind, std::string payload, const std::string& description)
      : std::runtime_error(description), kind_(kind), payload_(std::move(payload)) {}
  Kind kind_;
  std::string payload_;
};

}  // namespace sonwick
