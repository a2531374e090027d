#pragma once
// The public entry of the StyleTTS2 engine: English speech at 24 kHz in the voice of a short
// reference recording. initialize() downloads and loads the models, the English G2P assets and
// the lexicon (a lexicon that does not load leaves the G2P model alone for every word); then
// plain text, an IPA string or token ids are spoken with a reference file or a ready reference
// spectrogram. Text is phonemized and cut into chunks of at most 255 phoneme characters, each
// synthesized with the same style and seed and joined end to end.
//
// Threads: any. Calls that change the state run one at a time; a request reads the synthesizer
// again for every chunk, so a cleanup() during a long request ends it with notInitialized.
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
#include "speech/tts/styletts2/StyleTTS2Constants.h"
#include "speech/tts/styletts2/StyleTTS2MelExtractor.h"
#include "speech/tts/styletts2/StyleTTS2ModelStore.h"
#include "speech/tts/styletts2/StyleTTS2Phonemizer.h"
#include "speech/tts/styletts2/StyleTTS2Synthesizer.h"

namespace sonwick {

class StyleTTS2Manager {
 public:
  // `loader` loads the models (ONNX Runtime unless a test gives another) and must outlive the
  // manager; `normalizer` is the text-normalisation library's call for the phonemizer (the
  // library's own when none is given).
  explicit StyleTTS2Manager(std::optional<std::filesystem::path> directory = std::nullopt,
                            quillory::ml::ComputeUnits computeUnits = quillory::ml::ComputeUnits::all,
                            const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader(),
                            NemoTextNormalizer::LibraryCall normalizer = {});

  // A manager, initialized; initialize()'s error is passed on.
  static std::unique_ptr<StyleTTS2Manager> downloadAndCreate(
      std::optional<std::filesystem::path> cacheDirectory,
      quillory::ml::ComputeUnits computeUnits = quillory::ml::ComputeUnits::all);

  bool isAvailable() const;
  // Does nothing when ready. Errors of the models, G2P assets and lexicon download pass on and
  // leave the manager unready.
  void initialize();

  // Every form throws, in this order, notInitialized before initialize() or after cleanup(),
  // invalidArgument for alpha or beta outside 0 to 1 (StyleTTS2Synthesizer::checkArguments), and
  // unsupportedReferenceAudio for a reference that cannot be read or holds no samples.
  std::vector<float> synthesize(const std::string& text, const std::filesystem::path& referenceAudio,
                                float alpha = StyleTTS2Constants::defaultAlpha,
                                float beta = StyleTTS2Constants::defaultBeta, std::uint64_t noiseSeed = 0);
  // The whole IPA string in one call, without chunking.
  std::vector<float> synthesizeIpa(const std::string& ipa, const std::filesystem::path& referenceAudio,
                                   float alpha = StyleTTS2Constants::defaultAlpha,
                                   float beta = StyleTTS2Constants::defaultBeta, std::uint64_t noiseSeed = 0);
  // The ids as given, no pad added.
  std::vector<float> synthesize(const std::vector<std::int32_t>& tokenIds, const std::filesystem::path& referenceAudio,
                                float alpha = StyleTTS2Constants::defaultAlpha,
                                float beta = StyleTTS2Constants::defaultBeta, std::uint64_t noiseSeed = 0);
  // invalidTensorShape ("reference mel") unless referenceMel holds 80 x referenceMelFrames values
  // and there is at least one frame.
  std::vector<float> synthesize(const std::vector<std::int32_t>& tokenIds, const std::vector<float>& referenceMel,
                                int referenceMelFrames, float alpha = StyleTTS2Constants::defaultAlpha,
                                float beta = StyleTTS2Constants::defaultBeta, std::uint64_t noiseSeed = 0);

  // The reference spectrogram of a file, for the last form above.
  StyleTTS2MelExtractor::Spectrogram referenceMel(const std::filesystem::path& referenceAudio) const;

  // Back to the created state; initialize() may be called again.
  void cleanup();

 private:
  struct Parts {
    std::shared_ptr<StyleTTS2Phonemizer> phonemizer;
    std::shared_ptr<StyleTTS2MelExtractor> melExtractor;
    std::shared_ptr<StyleTTS2Synthesizer> synthesizer;
  };
  Parts parts() const;
  std::shared_ptr<StyleTTS2Synthesizer> requireSynthesizer() const;
  // The clip at 24 kHz; unsupportedReferenceAudio when it cannot be read.
  static std::vector<float> referenceSamples(const std::filesystem::path& referenceAudio);
  // unsupportedReferenceAudio also when the clip holds no samples.
  StyleTTS2MelExtractor::Spectrogram analyseForSynthesis(const StyleTTS2MelExtractor& extractor,
                                                         const std::filesystem::path& referenceAudio) const;

  AppLogger logger_{"StyleTTS2Manager"};
  const std::optional<std::filesystem::path> directory_;
  const quillory::ml::ComputeUnits computeUnits_;
  const quillory::ml::ModelLoader& loader_;
  const NemoTextNormalizer::LibraryCall normalizer_;

  std::mutex initializeMutex_;  // one initialize() or cleanup() at a time
  mutable std::mutex mutex_;    // the parts below
  std::shared_ptr<StyleTTS2ModelStore> store_;
  Parts parts_;
};

}  // namespace sonwick
