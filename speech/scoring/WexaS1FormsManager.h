#pragma once
// The option scorer: rates 2 to 32 candidate answers against a short context with a classifier
// model. Context and options go to the model as UTF-8 byte codes (byte + 1, 0 for no text) in
// fixed-size tensors; its outputs are checked strictly, and the result names the best option with
// a probability for every option (a softmax over the live logits), the raw outputs and the
// truncation applied.
//
// The model comes from the repository "ziv-s1-forms" of Sonwick's model cache, or from a compiled
// model or package on disk.
//
// Threading: calls of `score` on one manager run one at a time (a second caller waits); managers
// share nothing.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

class WexaS1FormsError : public std::runtime_error {
 public:
  enum class Kind { invalidOptionCount, emptyOption, invalidModel, invalidOutput, emptyContext };

  static WexaS1FormsError invalidOptionCount(std::int64_t count);
  static WexaS1FormsError emptyOption(std::int64_t index);
  static WexaS1FormsError invalidModel(const std::string& message);
  static WexaS1FormsError invalidOutput(const std::string& message);
  static WexaS1FormsError emptyContext();

  Kind kind() const { return kind_; }
  // The count, the option index or the message the case carries.
  const std::string& payload() const { return payload_; }
  bool operator==(const WexaS1FormsError& other) const { return kind_ == other.kind_ && payload_ == other.payload_; }

 private:
  WexaS1FormsError(Kind kind, std::string payload, const std::string& description)
      : std::runtime_error(description), kind_(kind), payload_(std::move(payload)) {}
  Kind kind_;
  std::string payload_;
};

// The encoded model input.
struct WexaS1FormsInput {
  std::vector<std::int32_t> contextIds;  // 224 codes
  std::vector<std::int32_t> optionIds;   // 32 rows of 96 codes
  std::vector<std::int32_t> optionMask;  // 32 flags
  bool contextWasTruncated = false;
  std::vector<std::int64_t> truncatedOptionIndices;
};

struct WexaS1FormsResult {
  std::int64_t selectedIndex = 0;
  std::string selectedOption;
  std::vector<float> probabilities;     // softmax over the live logits
  std::vector<float> rawProbabilities;  // the model's own, for the live slots
  std::vector<float> logits;
  bool contextWasTruncated = false;
  std::vector<std::int64_t> truncatedOptionIndices;
};

// The choice among the live options.
struct WexaS1FormsSelection {
  std::int64_t selectedIndex = 0;
  std::vector<float> probabilities;
  std::vector<float> logits;
  std::vector<float> rawProbabilities;
};

class WexaS1FormsManager {
 public:
  static constexpr std::int64_t contextByteLimit = 224;
  static constexpr std::int64_t optionByteLimit = 96;
  static constexpr std::int64_t maximumOptions = 32;
  static constexpr std::int64_t minimumOptions = 2;

  // Checks the model's inputs and outputs; throws WexaS1FormsError::invalidModel.
  explicit WexaS1FormsManager(std::shared_ptr<quillory::ml::Model> model);

  // From the model cache (default: <models root>/Sonwick/Models), downloading what is missing.
  static std::unique_ptr<WexaS1FormsManager> load(const std::optional<std::filesystem::path>& cacheDirectory,
                                                  quillory::ml::ComputeUnits computeUnits,
                                                  const ProgressHandler& progress = {}, std::stop_token stop = {},
                                                  const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // From a ".mlmodelc" folder or an ".mlpackage" (a package holding symbolic links is compiled
  // from a private copy with the links resolved).
  static std::unique_ptr<WexaS1FormsManager> loadFromFile(
      const std::filesystem::path& from, quillory::ml::ComputeUnits computeUnits,
      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // Throws CancelledError when `stop` was requested, WexaS1FormsError for bad input or output,
  // and the model's errors unchanged.
  WexaS1FormsResult score(const std::string& context, const std::vector<std::string>& options,
                          std::stop_token stop = {});

  static void validateModel(const quillory::ml::ModelDescription& description);
  static WexaS1FormsInput encodeInput(const std::string& context, const std::vector<std::string>& options);
  static WexaS1FormsSelection selectOption(const std::vector<float>& logits, const std::vector<float>& probabilities,
                                           std::int64_t optionCount);

 private:
  std::shared_ptr<quillory::ml::Model> model_;
  std::mutex mutex_;
};

}  // namespace sonwick
