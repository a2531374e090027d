#pragma once
// The Supertonic-3 engine's error: a kind with its payload and a fixed English description.
#include <stdexcept>
#include <string>
#include <vector>

namespace sonwick {

class Supertonic3Error : public std::runtime_error {
 public:
  enum class Kind {
    modelFileNotFound,
    corruptedModel,
    downloadFailed,
    unsupportedLanguage,
    voiceStyleLoadFailed,
    voiceStyleShapeMismatch,
    unicodeIndexerLoadFailed,
    configLoadFailed,
    textTooLong,
    inferenceFailed,
    invalidTensorShape,
    notInitialized,
    emptyText,
    invalidArgument,
  };

  static Supertonic3Error modelFileNotFound(const std::string& name);
  static Supertonic3Error corruptedModel(const std::string& name, const std::string& reason);
  static Supertonic3Error downloadFailed(const std::string& reason);
  static Supertonic3Error unsupportedLanguage(const std::string& code);
  static Supertonic3Error voiceStyleLoadFailed(const std::string& path, const std::string& reason);
  static Supertonic3Error voiceStyleShapeMismatch(const std::string& component, const std::vector<int>& expected,
                                                  const std::vector<int>& got);
  static Supertonic3Error unicodeIndexerLoadFailed(const std::string& reason);
  static Supertonic3Error configLoadFailed(const std::string& reason);
  static Supertonic3Error textTooLong(int length, int limit);
  static Supertonic3Error inferenceFailed(const std::string& stage, const std::string& reason);
  static Supertonic3Error invalidTensorShape(const std::string& name, const std::string& expected,
                                             const std::string& got);
  static Supertonic3Error notInitialized();
  static Supertonic3Error emptyText();
  // A caller's value outside what the engine takes, the refusal naming it, its value and the
  // range ("speed inf is outside finite numbers", as ArgumentRange words it).
  static Supertonic3Error invalidArgument(const std::string& refusal);

  Kind kind() const { return kind_; }

 private:
  Supertonic3Error(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
  Kind kind_;
};

}  // namespace sonwick
