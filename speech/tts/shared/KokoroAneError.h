#pragma once
// The Kokoro engine's error, as its front ends throw it: input that could not be processed, or an
// asset that is not loaded. Each carries one message text.
#include <exception>
#include <string>

namespace sonwick {

class KokoroAneError : public std::exception {
 public:
  enum class Kind { inputProcessingFailed, modelNotLoaded };

  static KokoroAneError inputProcessingFailed(std::string message) {
    return {Kind::inputProcessingFailed, std::move(message)};
  }
  static KokoroAneError modelNotLoaded(std::string message) { return {Kind::modelNotLoaded, std::move(message)}; }

  Kind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  const std::string& errorDescription() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  KokoroAneError(Kind kind, std::string message);
  Kind kind_;
  std::string message_;
  std::string description_;
};

}  // namespace sonwick
