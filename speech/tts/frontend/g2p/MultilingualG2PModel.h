#pragma once
// The multilingual neural grapheme-to-phoneme model: one word of one of nine languages, preceded
// by its language tag, goes to the encoder as UTF-8 bytes, and the decoder writes the
// pronunciation back as UTF-8 bytes. Its files lie in the "kokoro" folder of a models folder:
// "MultilingualG2PEncoder.mlmodelc" and "MultilingualG2PDecoder.mlmodelc". Calls on one instance
// run one at a time; engines share one instance per models folder.
#include <array>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/g2p/NeuralG2P.h"

namespace sonwick {

enum class MultilingualG2PLanguage {
  americanEnglish,
  britishEnglish,
  spanish,
  french,
  hindi,
  italian,
  japanese,
  brazilianPortuguese,
  mandarinChinese,
};

namespace multilingualG2PLanguage {

inline constexpr std::array<MultilingualG2PLanguage, 9> allCases = {
    MultilingualG2PLanguage::americanEnglish, MultilingualG2PLanguage::britishEnglish,
    MultilingualG2PLanguage::spanish,         MultilingualG2PLanguage::french,
    MultilingualG2PLanguage::hindi,           MultilingualG2PLanguage::italian,
    MultilingualG2PLanguage::japanese,        MultilingualG2PLanguage::brazilianPortuguese,
    MultilingualG2PLanguage::mandarinChinese};

// "eng-us", "spa", ...: also the raw value.
std::string_view charsiuCode(MultilingualG2PLanguage language);
// "<" + code + ">: ", the tag in front of the word.
std::string prefix(MultilingualG2PLanguage language);
std::optional<MultilingualG2PLanguage> fromRawValue(std::string_view code);
// The language of a Kokoro voice by its first two characters ("af_heart": American English).
std::optional<MultilingualG2PLanguage> fromKokoroVoice(std::string_view voice);

}  // namespace multilingualG2PLanguage

class MultilingualG2PError : public std::exception {
 public:
  enum class Kind { modelLoadFailed, encoderPredictionFailed, decoderPredictionFailed };
  MultilingualG2PError(Kind kind, std::string reason = {});
  Kind kind() const { return kind_; }
  const std::string& errorDescription() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  Kind kind_;
  std::string description_;
};

class MultilingualG2PModel {
 public:
  static constexpr int padTokenId = 0;  // also the decoder's start token
  static constexpr int eosTokenId = 1;
  static constexpr int byteOffset = 3;  // byte b is token b + 3
  static constexpr int maxDecodeSteps = 128;

  explicit MultilingualG2PModel(std::optional<std::filesystem::path> modelsDirectory,
                                neuralG2P::Surroundings surroundings = {});

  static std::shared_ptr<MultilingualG2PModel> shared();
  static std::shared_ptr<MultilingualG2PModel> shared(const std::optional<std::filesystem::path>& directory);

  // Loads both models unless loaded. Throws MultilingualG2PError or the loader's or cache
  // folder's error.
  void ensureModelsAvailable();
  // The word's phoneme symbols, one character each, spaces and tabs left out; none when the model
  // writes nothing or no valid UTF-8. With "CI" in the environment a failed load gives none.
  std::optional<std::vector<std::string>> phonemize(const std::string& word, MultilingualG2PLanguage language);

  const std::optional<std::filesystem::path>& modelsDirectory() const { return modelsDirectory_; }

 private:
  void ensureLoadedLocked();

  std::optional<std::filesystem::path> modelsDirectory_;
  AppLogger logger_{"com.sonwick.tts", "MultilingualG2PModel"};
  neuralG2P::Surroundings surroundings_;
  std::mutex mutex_;
  std::shared_ptr<quillory::ml::Model> encoder_;
  std::shared_ptr<quillory::ml::Model> decoder_;
};

}  // namespace sonwick
