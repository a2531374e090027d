/*
 * Callers tell failures apart by kind(), while what() carries the finished text. Only those two
 * are kept, so the names, details and frame counts given to a factory can be read later only as
 * far as the description repeats them.
 */
#pragma once
// The Inflect engine's error: a kind with its payload and a fixed English description.
#include <stdexcept>
#include <string>

namespace sonwick {

class InflectError : public std::runtime_error {
 public:
  enum class Kind {
    downloadFailed,
    modelFileNotFound,
    corruptedModel,
    phonemizationFailed,
    inputProcessingFailed,
    durationOverflow,
    predictionFailed,
    notInitialized,
  };

  static InflectError downloadFailed(const std::string& detail);
  static InflectError modelFileNotFound(const std::string& name);
  static InflectError corruptedModel(const std::string& name, const std::string& underlying);
  static InflectError phonemizationFailed(const std::string& detail);
  static InflectError inputProcessingFailed(const std::string& detail);
  static InflectError durationOverflow(long long frames, long long maxFrames);
  static InflectError predictionFailed(const std::string& detail);
  static InflectError notInitialized();

  Kind kind() const { return kind_; }

 private:
  // Private, so that outside code gets an error from the static factories, where a kind and its
  // wording are paired.
  InflectError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
  Kind kind_;
};

}  // namespace sonwick
