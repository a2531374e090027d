/*
 * Maps model families, languages and precisions to names, ids and file names, and turns a
 * configuration's frame counts into checked sizes and window positions. One constant table feeds
 * the language lookups in both directions, so code, prompt id and listing cannot drift apart. A
 * family without a language is the English one, and that single test selects the file prefix,
 * repository and blank id. The make function only fills in fields; validate must run before the
 * sizes are relied on, because the layout functions divide by the frame size without checking it.
 */
#include "speech/streaming/unified/UnifiedConfig.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace sonwick {

namespace {

struct LanguageRow {
  NemotronUnifiedLanguage language;
  std::string_view code;
  int promptId;
};

using L = NemotronUnifiedLanguage;
// A new language needs an enum value, a row and a larger array size. Too small a size does not
// compile, but too large a one leaves a zeroed last row that reads as autoDetect with an empty
// code. Row order is the order allNemotronUnifiedLanguages returns.
constexpr std::array<LanguageRow, 26> kLanguages{{
    {L::autoDetect, "auto", 127}, {L::bg, "bg", 30}, {L::cs, "cs", 22}, {L::da, "da", 25}, {L::de, "de", 9},
    {L::el, "el", 21},           {L::en, "en", 0},  {L::es, "es", 3},  {L::et, "et", 60}, {L::fi, "fi", 26},
    {L::fr, "fr", 8},            {L::hr, "hr", 29}, {L::hu, "hu", 23}, {L::it, "it", 15}, {L::lt, "lt", 31},
    {L::lv, "lv", 61},           {L::mt, "mt", 102}, {L::nl, "nl", 16}, {L::pl, "pl", 17}, {L::pt, "pt", 13},
    {L::ro, "ro", 20},           {L::ru, "ru", 11}, {L::sk, "sk", 28}, {L::sl, "sl", 62}, {L::sv, "sv", 24},
    {L::uk, "uk", 19},
}};

// A linear search by value, so rows need not follow the enum's order. A value without a row
// throws, whereas the lookup by code returns nullopt, since text may come from outside while an
// enum value should be known.
const LanguageRow& row(NemotronUnifiedLanguage language) {
  for (const auto& r : kLanguages) {
    if (r.language == language) return r;
  }
  throw std::invalid_argument("unknown unified language");
}

// Static storage keeps the span returned by allUnifiedEncoderPrecisions valid. A precision missing
// here cannot be parsed from text either.
constexpr std::array<UnifiedEncoderPrecision, 2> kPrecisions{UnifiedEncoderPrecision::int8,
                                                             UnifiedEncoderPrecision::fp16};

}  // namespace

std::string_view rawValue(UnifiedEncoderPrecision precision) {
  return precision == UnifiedEncoderPrecision::int8 ? "int8" : "fp16";
}

std::optional<UnifiedEncoderPrecision> unifiedEncoderPrecision(std::string_view raw) {
  for (const auto p : kPrecisions) {
    if (rawValue(p) == raw) return p;
  }
  return std::nullopt;
}

std::span<const UnifiedEncoderPrecision> allUnifiedEncoderPrecisions() { return kPrecisions; }

std::string_view rawValue(NemotronUnifiedLanguage language) { return row(language).code; }
int promptId(NemotronUnifiedLanguage language) { return row(language).promptId; }

std::optional<NemotronUnifiedLanguage> nemotronUnifiedLanguage(std::string_view raw) {
  for (const auto& r : kLanguages) {
    if (r.code == raw) return r.language;
  }
  return std::nullopt;
}

std::span<const NemotronUnifiedLanguage> allNemotronUnifiedLanguages() {
  // Built once, on the first call, with initialisation that is safe across threads; being static,
  // it outlives the returned span.
  static const std::vector<NemotronUnifiedLanguage> all = [] {
    std::vector<NemotronUnifiedLanguage> out;
    for (const auto& r : kLanguages) out.push_back(r.language);
    return out;
  }();
  return all;
}

std::string UnifiedModelFamily::displayName() const {
  if (!language_) return "Parakeet Unified 0.6B";
  return "Nemotron Unified ASR 0.6B (" + std::string(rawValue(*language_)) + ")";
}

Repo UnifiedModelFamily::repo() const { return language_ ? Repo::nemotronUnified : Repo::parakeetUnified; }

std::optional<int> UnifiedModelFamily::promptId() const {
  if (!language_) return std::nullopt;
  // The qualification is needed: inside the class the member promptId() hides the free function of
  // the same name.
  return sonwick::promptId(*language_);
}

std::string UnifiedModelFamily::decoderFile() const { return prefix() + "_decoder.mlmodelc"; }

std::string UnifiedModelFamily::jointDecisionFile() const {
  return prefix() + "_joint_decision_single_step.mlmodelc";
}

std::string UnifiedModelFamily::offlineEncoderFile(UnifiedEncoderPrecision precision) const {
  return prefix() + (precision == UnifiedEncoderPrecision::fp16 ? "_encoder.mlmodelc" : "_encoder_int8.mlmodelc");
}

std::string UnifiedModelFamily::streamingEncoderFile(UnifiedEncoderPrecision precision,
                                                     std::string_view contextSuffix) const {
  // For example, int8 with "70_13_13" gives
  // "parakeet_unified_encoder_streaming_70_13_13_int8.mlmodelc"; fp16 carries no precision mark.
  return prefix() + "_encoder_streaming_" + std::string(contextSuffix) +
         (precision == UnifiedEncoderPrecision::int8 ? "_int8.mlmodelc" : ".mlmodelc");
}

UnifiedConfig UnifiedConfig::make(std::int64_t leftFrames, std::int64_t chunkFrames, std::int64_t rightFrames,
                                  std::int64_t sampleRate, std::int64_t frameSamples, std::int64_t melFeatures,
                                  std::int64_t decoderLayers, std::int64_t decoderHidden,
                                  std::optional<std::int64_t> blankIdx, std::int64_t maxSymbolsPerFrame,
                                  bool seamTimingRealignment, UnifiedModelFamily family) {
  // The values are matched to the struct's fields by position, so both orders must change
  // together; two swapped integers would still compile. An explicit blank id wins over the
  // family's: 7 stays 7 even where the family has 4095.
  return UnifiedConfig{leftFrames,    chunkFrames,   rightFrames, sampleRate,
                       frameSamples,  melFeatures,   decoderLayers, decoderHidden,
                       blankIdx.value_or(family.blankIdx()), maxSymbolsPerFrame, seamTimingRealignment, family};
}

UnifiedConfig UnifiedConfig::english(std::int64_t chunkFrames, std::int64_t rightFrames) {
  return make(70, chunkFrames, rightFrames, 16000, 1280, 128, 2, 640, std::nullopt, 10, true,
              UnifiedModelFamily::parakeetEnglish());
}

std::string UnifiedConfig::contextSuffix() const {
  return std::to_string(leftFrames) + "_" + std::to_string(chunkFrames) + "_" + std::to_string(rightFrames);
}

void UnifiedConfig::validate() const {
  const auto fail = [](const char* what) { throw std::invalid_argument(std::string("unified configuration: ") + what); };
  // The positive frame size established here is what makes the division in the window check below
  // legal.
  if (sampleRate <= 0 || frameSamples <= 0) fail("the sample rate and frame size must be positive");
  if (chunkFrames <= 0 || leftFrames < 0 || rightFrames < 0) fail("the chunk must hold frames");
  if (melFeatures <= 0 || decoderLayers <= 0 || decoderHidden <= 0) fail("the model sizes must be positive");
  if (maxSymbolsPerFrame < 0) fail("the symbols per frame must not be negative");
  if (blankIdx < std::numeric_limits<std::int32_t>::min() || blankIdx > std::numeric_limits<std::int32_t>::max()) {
    fail("the blank id must fit in 32 bits");
  }
  constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  // Bounding the three frame counts first keeps their sum from overflowing, and dividing the limit
  // avoids multiplying before the result is known to fit. With 1,280 samples a frame the sum may
  // reach 1,677,721 frames; the usual 96 are far below.
  if (leftFrames > limit || chunkFrames > limit || rightFrames > limit || frameSamples > limit ||
      (leftFrames + chunkFrames + rightFrames) > limit / frameSamples || 15 * sampleRate > limit) {
    fail("the window is too large");
  }
}

std::int64_t UnifiedBatchLayout::batchWindowSamples() const {
  // The inner division must come first, as it drops the part frame: 240,000 / 1,280 = 187, and 187
  // * 1,280 = 239,360.
  return config.frameSamples * (15 * config.sampleRate / config.frameSamples);
}

std::int64_t UnifiedBatchLayout::overlapSamples() const {
  // At 16 kHz this is min(119,680, 32,000) = 32,000, already 25 whole frames. Whole frames keep
  // window starts on the encoder's frame grid, and the half-window cap keeps the stride at least
  // as long as the overlap.
  const std::int64_t wanted = std::min(batchWindowSamples() / 2, 2 * config.sampleRate);
  return wanted / config.frameSamples * config.frameSamples;
}

std::vector<std::int64_t> UnifiedBatchLayout::windowStarts(std::int64_t totalSamples) const {
  std::vector<std::int64_t> starts;
  if (totalSamples < 1) return starts;
  starts.push_back(0);
  const std::int64_t overlap = overlapSamples();
  const std::int64_t stride = batchWindowSamples() - overlap;
  for (std::int64_t candidate = stride; candidate < totalSamples; candidate += stride) {
    // The previous window ends at candidate + overlap, so a start is kept only if audio lies
    // beyond that. With a stride of 207,360, a total of 239,360 adds nothing (207,360 + 32,000 is
    // not less), while 239,361 adds a second window.
    if (candidate + overlap < totalSamples) starts.push_back(candidate);
  }
  return starts;
}

}  // namespace sonwick
