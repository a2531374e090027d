#pragma once
// The English neural grapheme-to-phoneme model: one word to phoneme tokens with an encoder and a
// greedy autoregressive decoder (BART layout, positions numbered from 2). The last resort of the
// English front ends, for words no lexicon or rule covers. Its files lie in the "kokoro" folder of
// a models folder: "g2p_vocab.json", "G2PEncoder.mlmodelc", "G2PDecoder.mlmodelc". Calls on one
// instance run one at a time; engines share one instance per models folder.
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/g2p/NeuralG2P.h"

namespace sonwick {

class G2PModelError : public std::exception {
 public:
  enum class Kind { vocabLoadFailed, modelLoadFailed, encoderPredictionFailed, decoderPredictionFailed };
  G2PModelError(Kind kind, std::string reason = {});
  Kind kind() const { return kind_; }
  const std::string& reason() const { return reason_; }
  const std::string& errorDescription() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  Kind kind_;
  std::string reason_;
  std::string description_;
};

class G2PModel {
 public:
  static constexpr int maxDecodeSteps = 64;

  explicit G2PModel(std::optional<std::filesystem::path> modelsDirectory, neuralG2P::Surroundings surroundings = {});

  // The instance for the default models folder, and for a given one (shared while held).
  static std::shared_ptr<G2PModel> shared();
  static std::shared_ptr<G2PModel> shared(const std::optional<std::filesystem::path>& directory);
  static std::string sharedInstanceKey(const std::optional<std::filesystem::path>& directory);

  // Loads the vocabulary and both models unless all are loaded. Throws G2PModelError, or the
  // underlying error of the file, the JSON reader, the model loader or the cache folder.
  void ensureModelsAvailable();
  // The word's phoneme tokens in order, or none. With "CI" in the environment a failed load gives
  // none after a warning.
  std::optional<std::vector<std::string>> phonemize(const std::string& word);

  const std::optional<std::filesystem::path>& modelsDirectory() const { return modelsDirectory_; }
  int bosTokenId() const;
  int eosTokenId() const;
  int unkTokenId() const;

 private:
  void ensureLoadedLocked();
  void loadVocabulary(const std::filesystem::path& file);
  std::vector<int> encode(const std::string& word) const;

  AppLogger logger_{"com.sonwick.tts", "G2PModel"};
  std::optional<std::filesystem::path> modelsDirectory_;
  neuralG2P::Surroundings surroundings_;
  mutable std::mutex mutex_;
  std::optional<std::unordered_map<std::string, int>> graphemeToId_;  // NFC character -> id
  std::optional<std::unordered_map<int, std::string>> idToPhoneme_;
  int bosTokenId_ = 1;
  int eosTokenId_ = 2;
  int unkTokenId_ = 3;
  std::shared_ptr<quillory::ml::Model> encoder_;
  std::shared_ptr<quillory::ml::Model> decoder_;
};

}  // namespace sonwick
