#pragma once
// Everything one Kokoro engine instance loads from disk: the seven stage models (each with its
// compute units), the phoneme vocabulary, the voice packs asked for so far (never evicted), the
// variant's repository folder, and the language front ends built on first use (the Mandarin,
// Japanese and French converters and the Spanish exception lexicon). The resource downloader
// fetches what is missing first. Version, compute units, folder and vocoder precision are fixed at
// creation.
//
// Threading: every call may come from any thread. At most one load runs at a time; concurrent
// loadIfNeeded calls wait for it and share its outcome. Front ends are built one at a time, and
// model, vocabulary and voice lookups never wait for a load or a front-end build.
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/french/FrenchG2P.h"
#include "speech/tts/frontend/japanese/JapaneseG2P.h"
#include "speech/tts/frontend/lexicon/KokoroAneLexicon.h"
#include "speech/tts/frontend/mandarin/MandarinCustomLexicon.h"
#include "speech/tts/frontend/mandarin/MandarinG2P.h"
#include "speech/tts/kokoro/KokoroAneComputeUnits.h"
#include "speech/tts/kokoro/KokoroAneConstants.h"
#include "speech/tts/kokoro/KokoroAnePauses.h"
#include "speech/tts/kokoro/KokoroAneStage.h"
#include "speech/tts/kokoro/KokoroAneSynthesisResult.h"
#include "speech/tts/kokoro/KokoroAneV3Pipeline.h"
#include "speech/tts/kokoro/KokoroAneVocab.h"
#include "speech/tts/kokoro/KokoroAneVocoderPrecision.h"
#include "speech/tts/kokoro/KokoroAneVoicePack.h"

namespace sonwick {

class KokoroAneModelStore {
 public:
  using ModelPtr = std::shared_ptr<quillory::ml::Model>;

  // `loader` loads the models and `clock` times the Spanish lexicon's retry; both must outlive the
  // store. `systemVersion` stands for the running system's, which the v3 pipeline needs.
  KokoroAneModelStore(std::optional<std::filesystem::path> directory, KokoroAneComputeUnits computeUnits,
                      KokoroAneVariant variant, KokoroAneVersion version = KokoroAneVersion::legacy,
                      KokoroAneVocoderPrecision vocoderPrecision = KokoroAneVocoderPrecision::float16,
                      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader(),
                      const quillory::Clock& clock = quillory::SystemClock::instance(),
                      KokoroAneSystemVersion systemVersion = {});

  // Downloads what is missing, loads the seven stage models and the vocabulary, then the default
  // voice. Returns at once when loaded. A failure before the models are stored stores nothing; a
  // failing default voice leaves the models, vocabulary and folder loaded. A v3 store checks the
  // system version, variant, precision and routing, installs the pinned v3 asset set and builds
  // the v3 pipeline; it stores nothing unless all of it, the default voice included, succeeded.
  void loadIfNeeded();

  // One v3 run under the pipeline's lock. modelNotLoaded("ANE-v3") without a pipeline;
  // KokoroAneV3Error::invalidInput for ids, style or speed out of range; the run's errors as they come.
  KokoroAneSynthesisResult synthesizeV3(const std::vector<std::int32_t>& inputIds, std::span<const float> styleS,
                                        std::span<const float> styleTimbre,
                                        const std::vector<KokoroAnePauses::Span>& pauses, float speed,
                                        std::stop_token stop = {});

  // modelNotLoaded with the stage's bundle name when absent.
  ModelPtr model(KokoroAneStage stage) const;
  // modelNotLoaded("vocab.json") when absent.
  std::shared_ptr<const KokoroAneVocab> vocabulary() const;
  // The voice, loaded (and fetched) on first use; modelNotLoaded("voice pack (repo not
  // initialized)") before a load or after cleanup.
  std::shared_ptr<const KokoroAneVoicePack> voicePack(const std::string& name);
  bool isLoaded() const;

  // The front ends, built once per store. Mandarin needs a load first; Japanese reads its folder
  // even before one; Spanish never fails (an empty lexicon, and no new attempt for 300 s, when its
  // file cannot be had). Each throws inputProcessingFailed on a store of another variant.
  std::shared_ptr<const MandarinG2P> mandarinG2PPipeline();
  std::shared_ptr<const JapaneseG2P> japaneseG2PPipeline();
  std::shared_ptr<FrenchG2P> frenchG2PPipeline();
  KokoroAneLexicon spanishLexicon();
  // The g2pW polyphone model of the Mandarin folder, or none after one warning.
  std::shared_ptr<const MandarinG2pwModel> loadMandarinG2pw(const std::filesystem::path& repoDirectory);
  // Kept across cleanup; applied to the Mandarin converter at once when it is built.
  void setMandarinCustomLexicon(MandarinCustomLexicon lexicon);

  // Stops a load in flight and drops models, voices, vocabulary, folder and front ends.
  void cleanup();

  KokoroAneVersion version() const { return version_; }
  KokoroAneVariant variant() const { return variant_; }
  const std::optional<std::filesystem::path>& directory() const { return directory_; }
  const KokoroAneComputeUnits& computeUnits() const { return computeUnits_; }

 private:
  struct Flight {
    bool done = false;
    std::exception_ptr error;
  };
  void performLoad(std::stop_token stop);
  void performLoadV3(std::stop_token stop);
  bool isLoadedLocked() const;
  std::optional<std::filesystem::path> repoFolder() const;

  AppLogger logger_{"KokoroAneModelStore"};
  const std::optional<std::filesystem::path> directory_;
  const KokoroAneComputeUnits computeUnits_;
  const KokoroAneVariant variant_;
  const KokoroAneVersion version_;
  const KokoroAneVocoderPrecision vocoderPrecision_;
  const quillory::ml::ModelLoader& loader_;
  const quillory::Clock& clock_;
  const KokoroAneSystemVersion systemVersion_;

  mutable std::mutex mutex_;
  std::condition_variable loaded_;
  std::shared_ptr<Flight> loading_;
  std::stop_source loadStop_;
  std::map<KokoroAneStage, ModelPtr> models_;
  std::shared_ptr<KokoroAneV3Pipeline> v3Pipeline_;
  std::shared_ptr<const KokoroAneVocab> vocab_;
  std::map<std::string, std::shared_ptr<const KokoroAneVoicePack>> voicePacks_;
  std::optional<std::filesystem::path> repoDirectory_;
  std::shared_ptr<const MandarinG2P> mandarinG2P_;
  std::shared_ptr<const JapaneseG2P> japaneseG2P_;
  std::shared_ptr<FrenchG2P> frenchG2P_;
  std::optional<KokoroAneLexicon> spanishLexiconCache_;
  std::optional<quillory::SteadyTime> spanishLexiconRetryAfter_;
  MandarinCustomLexicon mandarinCustomLexicon_;

  // Held while a front end is built (downloads included), so each is built once.
  std::mutex frontEndMutex_;
};

}  // namespace sonwick
