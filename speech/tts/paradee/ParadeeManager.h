#pragma once
// The public entry of the Paradee engine: eight voices over American and British English, Hindi,
// French and Spanish, 24 kHz mono. Text is cut into sentences; English sentences are phonemized
// by the package's lexicon phonemizer over the Kokoro lexicons (restricted to Paradee's symbols),
// unknown words by the version-1.3 converter's English lookup and then the neural English G2P;
// Hindi, French and Spanish by the version-1.3 converter. The phonemes are cut into chunks of at
// most 510 symbols, chunk i spoken with the noise seed + i, and the audio joined without gaps.
//
// Threading: calls are serialised on the manager's lock. `cleanup` drops the models and the
// phonemizers; the English assets stay prepared and the lexicon tables loaded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/english/KokoroAneEnglishPhonemizer.h"
#include "speech/tts/frontend/g2p/G2PModel.h"
#include "speech/tts/frontend/lexicon/LexiconAssetCache.h"
#include "speech/tts/frontend/text/NemoTextNormalizer.h"
#include "speech/tts/paradee/ParadeeModelStore.h"

namespace sonwick {

struct ParadeeManagerConfig {
  ParadeeVersion version = ParadeeVersion::v13;
  ParadeeVariant variant = ParadeeVariant::int8;
  // The models root; absent: "Models" in the synthesis cache folder.
  std::optional<std::filesystem::path> directory;
  quillory::ml::ComputeUnits computeUnits = quillory::ml::ComputeUnits::cpuOnly;
  const quillory::ml::ModelLoader* loader = &quillory::ml::onnxLoader();
  // The text-normalisation library's call for English; absent: the library linked in.
  NemoTextNormalizer::LibraryCall textNormalizer;

  // std::invalid_argument without a loader.
  void validate() const;
};

class ParadeeManager {
 public:
  explicit ParadeeManager(ParadeeManagerConfig config = {});

  ParadeeVersion version() const { return config_.version; }
  std::span<const ParadeeVoice> voices() const { return Paradee::voices(config_.version); }
  int sampleRate() const { return ParadeeConstants::sampleRate; }

  // Loads what the voices need (all of the version's when none are given): the models and the
  // vocabulary, the version-1.3 converter, and for English voices the English assets.
  // ParadeeError unsupportedVoice for a voice the version lacks, before anything loads.
  void initialize(const std::optional<std::set<ParadeeVoice>>& voices = std::nullopt);
  bool isAvailable() const;

  // A stop requested ends the request with CancelledError before the next chunk.
  std::vector<float> synthesize(const std::string& text, ParadeeVoice voice,
                                float speed = ParadeeConstants::defaultSpeed, std::uint64_t noiseSeed = 0,
                                std::stop_token stop = {});
  // The phonemes go to the synthesis unchanged.
  std::vector<float> synthesizePhonemes(const std::string& phonemes, ParadeeVoice voice,
                                        float speed = ParadeeConstants::defaultSpeed, std::uint64_t noiseSeed = 0,
                                        std::stop_token stop = {});
  // What `synthesize` speaks for a text of one sentence.
  std::string phonemes(const std::string& text, ParadeeVoice voice);
  void cleanup();

  // Sentences end at line breaks, at white space after . ! ? … and after a danda (। ॥) even
  // without white space; each is trimmed, empty ones dropped.
  static std::vector<std::string> splitSentences(const std::string& text);

 private:
  void validateVoice(ParadeeVoice voice) const;
  std::string phonemesLocked(const std::string& text, ParadeeVoice voice);
  std::vector<float> synthesizeChunks(const std::vector<std::string>& chunks, ParadeeVoice voice,
                                      std::uint64_t noiseSeed, float speed, std::stop_token stop);
  void prepareEnglishFrontend();
  KokoroAneEnglishPhonemizer englishPhonemizer(bool british);
  std::string englishPhonemes(const std::string& text, bool british, const std::shared_ptr<const ParadeeG2P>& g2p);

  AppLogger logger_{"ParadeeManager"};
  const ParadeeManagerConfig config_;
  const NemoTextNormalizer::LibraryCall textNormalizer_;
  ParadeeModelStore store_;
  std::shared_ptr<G2PModel> englishG2P_;
  LexiconAssetCache americanLexiconCache_;
  LexiconAssetCache britishLexiconCache_;
  std::mutex mutex_;
  std::optional<KokoroAneEnglishPhonemizer> americanPhonemizer_;
  std::optional<KokoroAneEnglishPhonemizer> britishPhonemizer_;
  bool englishFrontendReady_ = false;
};

}  // namespace sonwick
