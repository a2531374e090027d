#pragma once
// The value types every unified component shares: the model family (English Parakeet or
// multilingual Nemotron with a language prompt) with its display name, repository and file
// names; the encoder precision; the configuration of one model and window shape with its derived
// sizes; and the placement of the offline recogniser's 15 s windows. Plain immutable values, free
// to copy between threads.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "speech/models/ModelFamilyOptions.h"
#include "speech/models/Repo.h"

namespace sonwick {

std::string_view rawValue(UnifiedEncoderPrecision precision);
// Exact, case-sensitive: "int8" or "fp16".
std::optional<UnifiedEncoderPrecision> unifiedEncoderPrecision(std::string_view raw);
std::span<const UnifiedEncoderPrecision> allUnifiedEncoderPrecisions();

enum class NemotronUnifiedLanguage {
  autoDetect, bg, cs, da, de, el, en, es, et, fi, fr, hr, hu, it, lt, lv, mt, nl, pl, pt, ro, ru, sk, sl, sv, uk
};
std::string_view rawValue(NemotronUnifiedLanguage language);  // the language code; "auto" for autoDetect
int promptId(NemotronUnifiedLanguage language);                // the encoder's "prompt_id"
std::optional<NemotronUnifiedLanguage> nemotronUnifiedLanguage(std::string_view raw);
std::span<const NemotronUnifiedLanguage> allNemotronUnifiedLanguages();

class UnifiedModelFamily {
 public:
  static UnifiedModelFamily parakeetEnglish() { return UnifiedModelFamily(std::nullopt); }
  static UnifiedModelFamily nemotronMultilingual(NemotronUnifiedLanguage language) {
    return UnifiedModelFamily(language);
  }

  bool isParakeetEnglish() const { return !language_; }
  std::optional<NemotronUnifiedLanguage> language() const { return language_; }

  std::string displayName() const;
  Repo repo() const;
  std::optional<int> promptId() const;
  std::int64_t blankIdx() const { return language_ ? 4095 : 1024; }
  std::string vocab() const { return "vocab.json"; }
  std::string metadata() const { return "metadata.json"; }
  std::string decoderFile() const;
  std::string jointDecisionFile() const;
  std::string offlineEncoderFile(UnifiedEncoderPrecision precision) const;
  std::string streamingEncoderFile(UnifiedEncoderPrecision precision, std::string_view contextSuffix) const;

  bool operator==(const UnifiedModelFamily&) const = default;

 private:
  explicit UnifiedModelFamily(std::optional<NemotronUnifiedLanguage> language) : language_(language) {}
  std::string prefix() const { return language_ ? "nemotron_unified" : "parakeet_unified"; }
  std::optional<NemotronUnifiedLanguage> language_;
};

// Sizes in encoder frames (`frameSamples` samples each) and samples. The sizes must be positive
// and their products fit in 64 bits; the recognisers check this when they are built.
struct UnifiedConfig {
  std::int64_t leftFrames = 70;
  std::int64_t chunkFrames = 13;
  std::int64_t rightFrames = 13;
  std::int64_t sampleRate = 16000;
  std::int64_t frameSamples = 1280;
  std::int64_t melFeatures = 128;
  std::int64_t decoderLayers = 2;
  std::int64_t decoderHidden = 640;
  std::int64_t blankIdx = 1024;
  std::int64_t maxSymbolsPerFrame = 10;
  bool seamTimingRealignment = true;
  UnifiedModelFamily family = UnifiedModelFamily::parakeetEnglish();

  // All fields; an absent blank id takes the family's.
  static UnifiedConfig make(std::int64_t leftFrames, std::int64_t chunkFrames, std::int64_t rightFrames,
                            std::int64_t sampleRate, std::int64_t frameSamples, std::int64_t melFeatures,
                            std::int64_t decoderLayers, std::int64_t decoderHidden, std::optional<std::int64_t> blankIdx,
                            std::int64_t maxSymbolsPerFrame, bool seamTimingRealignment, UnifiedModelFamily family);
  // The English configurations the variant catalogue builds: 70 left frames and the given chunk
  // and look-ahead (13/13 2080 ms, 7/7 1120 ms, 7/1 640 ms, 2/2 320 ms; 13/13 for offline).
  static UnifiedConfig english(std::int64_t chunkFrames, std::int64_t rightFrames);

  std::int64_t windowSamples() const { return (leftFrames + chunkFrames + rightFrames) * frameSamples; }
  std::int64_t chunkSamples() const { return chunkFrames * frameSamples; }
  std::int64_t rightSamples() const { return rightFrames * frameSamples; }
  std::int64_t latencyMs() const { return (chunkFrames + rightFrames) * frameSamples * 1000 / sampleRate; }
  std::string contextSuffix() const;

  // Throws std::invalid_argument for a size that is not positive (look-ahead and left context may
  // be 0), a blank id outside 32 bits, or a window too large for one encoder call.
  void validate() const;

  bool operator==(const UnifiedConfig&) const = default;
};

// Where the offline recogniser's windows lie: 15 s rounded down to whole frames, overlapping by
// 2 s (at most half a window) rounded down to whole frames.
struct UnifiedBatchLayout {
  UnifiedConfig config;

  std::int64_t batchWindowSamples() const;
  std::int64_t overlapSamples() const;
  // The first sample of every window, increasing; a window covers [start, min(start + window,
  // total)). A window starts only where it holds audio the previous one does not cover.
  std::vector<std::int64_t> windowStarts(std::int64_t totalSamples) const;
};

}  // namespace sonwick
