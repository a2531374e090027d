/*
 * Carries a failure as an exception that callers can tell apart by kind() and show through what().
 * The payload survives only inside the text, so code that must branch should use the kind.
 */
#pragma once
// The one error of the LuxTTS engine: a kind with its payload and a fixed English description,
// which always begins "LuxTTS ".
#include <stdexcept>
#include <string>

namespace sonwick {

class LuxTtsError : public std::runtime_error {
 public:
  // The enumerators share their names with the factories below. Being scoped, they do not clash,
  // but inside the class they need the Kind:: prefix.
  enum class Kind {
    downloadFailed,
    modelFileNotFound,
    corruptedModel,
    tokenizerFailed,
    invalidPromptAudio,
    inputTooLong,
    degenerateDuration,
    inferenceFailed,
    notInitialized,
    invalidArgument,
  };

  static LuxTtsError downloadFailed(const std::string& detail);
  static LuxTtsError modelFileNotFound(const std::string& path);
  static LuxTtsError corruptedModel(const std::string& name, const std::string& detail);
  static LuxTtsError tokenizerFailed(const std::string& detail);
  static LuxTtsError invalidPromptAudio(const std::string& detail);
  static LuxTtsError inputTooLong(const std::string& detail);
  static LuxTtsError degenerateDuration(long long featuresLength, long long tokenCount);
  static LuxTtsError inferenceFailed(const std::string& stage, const std::string& detail);
  static LuxTtsError notInitialized();
  static LuxTtsError invalidArgument(const std::string& detail);

  Kind kind() const { return kind_; }

 private:
  // Private, so that outside code has to go through a factory, which pairs the kind with its text.
  LuxTtsError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
  Kind kind_;
};

}  // namespace sonwick
