#pragma once
// The one error of the Paradee engine: a kind with its payload and a fixed English description.
#include <stdexcept>
#include <string>

namespace sonwick {

class ParadeeError : public std::runtime_error {
 public:
  enum class Kind {
    downloadFailed,
    modelFileNotFound,
    corruptedModel,
    unsupportedComputeUnits,
    inputProcessingFailed,
    unsupportedVoice,
    durationOverflow,
    predictionFailed,
    notInitialized,
  };

  static ParadeeError downloadFailed(const std::string& text);
  static ParadeeError modelFileNotFound(const std::string& text);
  static ParadeeError corruptedModel(const std::string& name, const std::string& reason);
  static ParadeeError unsupportedComputeUnits(const std::string& name);
  static ParadeeError inputProcessingFailed(const std::string& text);
  // The voice and version raw values; the message lists that version's voices ("?" for none).
  static ParadeeError unsupportedVoice(const std::string& voice, const std::string& version);
  static ParadeeError durationOverflow(long long frames, long long limit);
  static ParadeeError predictionFailed(const std::string& text);
  static ParadeeError notInitialized();

  Kind kind() const { return kind_; }
  // The text payload; "name/reason", "voice/version" and "frames/limit" for the pairs.
  const std::string& payload() const { return payload_; }

 private:
  ParadeeError(Kind kind, std::string payload, const std::string& description)
      : std::runtime_error(description), kind_(kind), payload_(std::move(payload)) {}
  Kind kind_;
  std::string payload_;
};

}  // namespace sonwick
