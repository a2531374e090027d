#pragma once
// The public entry of the Inflect engine: English text or an IPA phoneme string to 24 kHz mono
// samples. initialize() loads the variant's models and the English front end (the StyleTTS2
// phonemizer over the shared lexicon and G2P model); when the front end cannot be prepared the
// engine still speaks IPA. Phonemes are cut into chunks of at most 240 characters, chunk i is
// synthesized with the seed + i, and the chunks are joined by a pause that the punctuation ending
// the previous chunk chooses.
//
// Threads: any. initialize() and cleanup() run one at a time; a request holds the parts it read,
// so a cleanup() during a request ends it with the store's notInitialized.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/text/NemoTextNormalizer.h"
#include "speech/tts/inflect/InflectConstants.h"
#include "speech/tts/inflect/InflectModelStore.h"
#include "speech/tts/inflect/InflectSynthesizer.h"
#include "speech/tts/styletts2/StyleTTS2Phonemizer.h"

namespace sonwick {

class InflectManager {
 public:
  // `loader` must outlive the manager; `normalizer` is the text-normalisation library's call
  // (the library's own when none is given).
  InflectManager(InflectVariant variant, std::optional<std::filesystem::path> directory,
                 quillory::ml::ComputeUnits computeUnits, float noiseScale = InflectConstants::defaultNoiseScale,
                 float speed = InflectConstants::defaultSpeed,
                 const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader(),
                 NemoTextNormalizer::LibraryCall normalizer = {});

  // With the default noise scale and speed, initialized; initialize()'s error is passed on.
  static std::unique_ptr<InflectManager> downloadAndCreate(InflectVariant variant,
                                                           std::optional<std::filesystem::path> directory,
                                                           quillory::ml::ComputeUnits computeUnits);

  bool isAvailable() const;
  static constexpr int sampleRate() { return InflectConstants::sampleRate; }
  float noiseScale() const { return noiseScale_; }
  float speed() const { return speed_; }

  // Does nothing when ready; the store's errors pass on and leave the manager as it was.
  void initialize();
  // notInitialized before initialize(); phonemizationFailed when the text gives no phonemes.
  std::vector<float> synthesize(const std::string& text, std::uint64_t noiseSeed);
  // In this order: notInitialized; inputProcessingFailed for the manager's noise scale or speed
  // outside its range (InflectSynthesizer::checkArguments), then when no chunk holds a known
  // symbol ("no speakable phonemes in input"). Chunks are cut so that their ids fit the encoder.
  std::vector<float> synthesizeIpa(const std::string& ipa, std::uint64_t noiseSeed);
  void cleanup();

  // The 178 symbols in id order (blank "_" first) and the ids of a text's known scalars.
  static const std::vector<char32_t>& phonemeSymbols();
  static std::vector<std::int32_t> tokenIds(const std::string& phonemes);
  // 0, then every id followed by 0.
  static std::vector<std::int32_t> intersperseBlank(const std::vector<std::int32_t>& ids);
  // Silence after a chunk, by its last character once spaces and tabs are trimmed.
  static int pauseSamples(const std::string& chunk);

 private:
  AppLogger logger_{"InflectManager"};
  const InflectVariant variant_;
  const std::optional<std::filesystem::path> directory_;
  const quillory::ml::ComputeUnits computeUnits_;
  const float noiseScale_;
  const float speed_;
  const quillory::ml::ModelLoader& loader_;
  const NemoTextNormalizer::LibraryCall normalizer_;

  std::mutex operationMutex_;  // initialize() and cleanup()
  mutable std::mutex mutex_;   // the parts below
  std::shared_ptr<InflectModelStore> store_;
  std::shared_ptr<InflectSynthesizer> synthesizer_;
  std::shared_ptr<StyleTTS2Phonemizer> phonemizer_;
};

}  // namespace sonwick
