#pragma once
// The tuning values of vocabulary boosting and keyword spotting in one place: spotter
// thresholds, the defaults of a loaded vocabulary, the rescorer's similarity gates and its
// defaults, five of which the environment can override ("QORVA_CBW_TAPER_PIVOT",
// "QORVA_CBW_TAPER_EXP", "QORVA_SPOTTER_MIN_SIM", "QORVA_SPOTTER_MIN_SIM_MULTI",
// "QORVA_SPOTTER_RESCUE"). The overridable defaults are read anew on every call.
#include <cstdint>
#include <optional>
#include <string_view>

namespace sonwick::ContextBiasingConstants {

struct VocabSizeConfig {
  float minSimilarity = 0;
  float cbw = 0;
  bool operator==(const VocabSizeConfig&) const = default;
};

inline constexpr int wildcardTokenId = -1;
inline constexpr int defaultBlankId = 1024;
inline constexpr float defaultMinSpotterScore = -15.0f;
inline constexpr float defaultMinVocabCtcScore = -12.0f;
inline constexpr float ctcTemperature = 1.0f;
inline constexpr float blankBias = 0.0f;
inline constexpr float minSimilarityFloor = 0.5f;
inline constexpr float defaultMinSimilarity = 0.52f;
inline constexpr float defaultMinCombinedConfidence = 0.54f;
inline constexpr float lengthRatioThreshold = 0.75f;
inline constexpr float shortWordSimilarity = 0.80f;
inline constexpr float stopwordSpanSimilarity = 0.85f;
inline constexpr float confidentWordMinConfidence = 0.99f;
inline constexpr float closeSpellingSimilarity = 0.80f;
inline constexpr float defaultCbw = 3.0f;
inline constexpr float defaultAlpha = 0.5f;
inline constexpr double defaultMarginSeconds = 0.1;
inline constexpr int largeVocabThreshold = 10;
inline constexpr int extraLargeVocabThreshold = 100;
inline constexpr int baselineTokenCountForThreshold = 3;
inline constexpr float thresholdRelaxationPerToken = 1.0f;
inline constexpr int defaultReferenceTokenCount = 3;
inline constexpr bool defaultUseAdaptiveThresholds = true;
inline constexpr int shortWordMaxLength = 4;
inline constexpr bool useBkTree = false;
inline constexpr int bkTreeMaxDistance = 3;

// Environment-derived defaults.
std::int64_t defaultShortTermCbwTaperPivot();          // "QORVA_CBW_TAPER_PIVOT", else 1
float defaultShortTermCbwTaperExponent();              // "QORVA_CBW_TAPER_EXP", else 2.0
float defaultSpotterRescueMinSimilarity();             // "QORVA_SPOTTER_MIN_SIM", else 0.3
float defaultSpotterRescueMultiWordMinSimilarity();    // "QORVA_SPOTTER_MIN_SIM_MULTI", else 0.5
bool defaultSpotterRescueEnabled();                    // "QORVA_SPOTTER_RESCUE", else true

// Minimum similarity and boost weight chosen from the number of vocabulary terms.
VocabSizeConfig rescorerConfig(std::int64_t vocabSize);

// Readers of one environment variable; absent when it is missing or does not parse.
// envInt: an optional sign and ASCII digits only, within 64 bits. envFloat: a C-locale float,
// the whole value, no leading white space. envBool: 1/true/yes/on or 0/false/no/off, any case.
std::optional<std::int64_t> envInt(const char* name);
std::optional<float> envFloat(const char* name);
std::optional<bool> envBool(const char* name);

// The same parsers over a value, for callers that hold the text already.
std::optional<std::int64_t> parseInt(std::string_view value);
std::optional<float> parseFloat(std::string_view value);
std::optional<bool> parseBool(std::string_view value);

}  // namespace sonwick::ContextBiasingConstants
