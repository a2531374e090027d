#pragma once
// The public entry of the Kokoro engine, one instance per language variant: text (or phonemes)
// to 24 kHz mono speech, as a detailed result or as 16-bit PCM WAV bytes. The variant's front end
// turns text into phonemes (English: normaliser, lexicon and neural fallback; Mandarin, Japanese,
// Spanish and French: the text-normalisation library, then the language's converter), the phoneme
// string is cut into chunks of at most 510 scalars, each chunk runs through the staged models with
// its punctuation pauses, a chunk over the 2000-frame cap is split at the pause nearest its
// middle, and the pieces are joined. Nothing is loaded at creation; every synthesis loads on
// demand.
//
// Threading: every call may come from any thread and calls may overlap; the settings (default
// voice, pauses, lexicons) are read when each segment starts, so a change applies to the later
// chunks of a request already running. A stop request ends a request between chunks, split pieces
// and stages with CancelledError.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/english/KokoroAneEnglishPhonemizer.h"
#include "speech/tts/frontend/lexicon/LexiconAssetCache.h"
#include "speech/tts/frontend/mandarin/MandarinCustomLexicon.h"
#include "speech/tts/frontend/text/NemoTextNormalizer.h"
#include "speech/tts/kokoro/KokoroAneComputeUnits.h"
#include "speech/tts/kokoro/KokoroAneConstants.h"
#include "speech/tts/kokoro/KokoroAneModelStore.h"
#include "speech/tts/kokoro/KokoroAnePauses.h"
#include "speech/tts/kokoro/KokoroAneSynthesisResult.h"
#include "speech/tts/kokoro/KokoroAneVocoderPrecision.h"

namespace sonwick {

class G2PModel;

struct KokoroAneManagerConfig {
  // The voice used when a request names none; absent: the variant's default voice.
  std::optional<std::string> defaultVoice;
  // The models root; absent: "Models" in the synthesis cache folder.
  std::optional<std::filesystem::path> directory;
  // Absent: the default for `systemVersion`.
  std::optional<KokoroAneComputeUnits> computeUnits;
  KokoroAneVersion version = KokoroAneVersion::legacy;
  KokoroAneVocoderPrecision vocoderPrecision = KokoroAneVocoderPrecision::float16;
  // The running system's version, for the compute-unit default and the start-up warning.
  KokoroAneSystemVersion systemVersion;
  // The text-normalisation library's call; empty: the library itself.
  NemoTextNormalizer::LibraryCall textNormalizer;
  // Loads the models (ONNX Runtime unless a test gives another); must outlive the manager.
  const quillory::ml::ModelLoader* loader = nullptr;
};

// The result of the text front end.
struct KokoroAnePreparedInput {
  std::optional<std::string> normalizedText;  // absent when the input was taken as phonemes
  std::string phonemes;
  std::optional<KokoroAnePunctuationMap> punctuation;  // only the Mandarin front end gives one
};

class KokoroAneManager {
 public:
  // With a store given, the config's directory, compute units, version and precision are not used.
  explicit KokoroAneManager(KokoroAneVariant variant, KokoroAneManagerConfig config = {},
                            std::shared_ptr<KokoroAneModelStore> modelStore = nullptr);

  // Loads the store, prepares the variant's front end (English: neural G2P assets; Spanish: its
  // lexicon; French: its converter and the multilingual models) and preloads the voices. The first
  // error ends it; what loaded stays.
  void initialize(const std::optional<std::set<std::string>>& preloadVoices = std::nullopt);
  bool isAvailable() const;

  void setDefaultVoice(std::string voice);  // not checked here
  std::string defaultVoice() const;
  void setMandarinCustomLexicon(MandarinCustomLexicon lexicon);
  // Replaces the pause table: each duration in frames of 25 ms, rounded half away from zero and
  // clamped to 1..2000. An empty table switches pauses off. A negative or non-finite duration is
  // refused (inputProcessingFailed) and the table stays as it was.
  void setPunctuationPauses(const std::map<std::string, std::chrono::duration<double>>& pauses);
  KokoroAnePauseTable punctuationPauses() const;
  // Replaces the English word overrides; the next English request builds a new phonemizer.
  void setEnglishCustomLexicon(std::map<std::string, std::string> lexicon);
  // The English front end's phonemes whatever the variant (its neural assets made ready first).
  std::string englishPhonemes(const std::string& text, std::stop_token stop = {});
  void prepareEnglishFrontend();
  // Drops the store's models, voices and front ends and the English phonemizer.
  void cleanup();

  // Every form refuses first (inputProcessingFailed) a speed outside minSpeed to maxSpeed (the
  // positive half-precision values, which the models take), and refuses a text whose phonemes hold
  // no vocabulary symbol besides white space (an empty text, emoji alone): nothing to speak.
  // WAV bytes (24 kHz mono 16-bit, not normalised); audioConversionFailed when encoding fails.
  std::vector<std::uint8_t> synthesize(const std::string& text, const std::optional<std::string>& voice = std::nullopt,
                                       float speed = KokoroAneConstants::defaultSpeed, std::stop_token stop = {});
  KokoroAneSynthesisResult synthesizeDetailed(const std::string& text,
                                              const std::optional<std::string>& voice = std::nullopt,
                                              float speed = KokoroAneConstants::defaultSpeed,
                                              std::stop_token stop = {});
  std::string phonemes(const std::string& text, std::stop_token stop = {});
  KokoroAnePreparedInput prepareInput(const std::string& text, std::stop_token stop = {});
  // No front end, no chunking: a string above 510 scalars fails with phonemeSequenceTooLong.
  std::vector<std::uint8_t> synthesizeFromPhonemes(const std::string& phonemes,
                                                   const std::optional<std::string>& voice = std::nullopt,
                                                   float speed = KokoroAneConstants::defaultSpeed,
                                                   std::stop_token stop = {});
  KokoroAneSynthesisResult synthesizeFromPhonemesDetailed(const std::string& phonemes,
                                                          const std::optional<std::string>& voice = std::nullopt,
                                                          float speed = KokoroAneConstants::defaultSpeed,
                                                          std::stop_token stop = {});
  static void checkSpeed(float speed);
  // One model run, split at the middle pause when over the frame cap. With `samplesInto`, the
  // audio is appended to it and the result holds no samples.
  KokoroAneSynthesisResult synthesizeSegment(const std::string& phonemes,
                                             const std::optional<std::string>& normalizedText,
                                             const std::optional<std::string>& voice,
                                             const std::optional<KokoroAnePunctuationMap>& punctuation, float speed,
                                             std::stop_token stop = {}, std::vector<float>* samplesInto = nullptr);

  struct Chunk {
    std::string phonemes;
    std::optional<KokoroAnePunctuationMap> punctuation;  // keys from the chunk's first scalar
  };
  // Chunks of at most 510 scalars cut after a break or white space, trimmed, blank ones dropped.
  static std::vector<Chunk> chunkPhonemes(const std::string& phonemes,
                                          const std::optional<KokoroAnePunctuationMap>& punctuation);
  // Whether a scalar lies outside the phoneme character set (the Japanese pass-through test).
  static bool containsNonPhonemeCharacters(const std::string& text);
  // Half-width katakana runs to their full-width forms, a full-width tilde between digits to 〜.
  static std::string foldJapaneseText(const std::string& text);

  KokoroAneVariant variant() const { return variant_; }
  const std::shared_ptr<KokoroAneModelStore>& store() const { return store_; }

 private:
  std::shared_ptr<const KokoroAneEnglishPhonemizer> englishPhonemizerInstance();
  std::string englishRoute(const std::string& text, std::stop_token stop, std::string& normalized);
  std::string normalizeFor(const std::string& text, const char* language) const;
  static std::string requireLetters(const std::string& phonemes, const std::string& source);
  static std::vector<std::uint8_t> wav(const KokoroAneSynthesisResult& result);

  AppLogger logger_{"KokoroAneManager"};
  const KokoroAneVariant variant_;
  const KokoroAneSystemVersion systemVersion_;
  const NemoTextNormalizer::LibraryCall textNormalizer_;
  std::shared_ptr<KokoroAneModelStore> store_;
  std::shared_ptr<G2PModel> englishG2P_;
  LexiconAssetCache englishLexiconCache_;

  mutable std::mutex mutex_;
  std::string defaultVoice_;
  std::shared_ptr<const KokoroAneEnglishPhonemizer> englishPhonemizer_;
  std::map<std::string, std::string> englishCustomLexicon_;
  bool englishFrontendReady_ = false;
  KokoroAnePauseTable punctuationPauses_;
};

}  // namespace sonwick
