#pragma once
// Constants of the SenseVoice recogniser and its encoder precisions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ml/Model.h"

namespace sonwick {

namespace SenseVoiceConfig {
inline constexpr std::int64_t sampleRate = 16000;
inline constexpr float waveformScale = 32768.0f;  // samples (nominally -1..1) times this feed the preprocessor
inline constexpr std::int64_t featureDim = 560;
inline constexpr std::int64_t numQueryTokens = 4;  // tag frames the encoder puts before the audio frames
inline constexpr std::int64_t blankId = 0;
inline constexpr std::int32_t defaultLanguage = 0;
inline constexpr std::int32_t defaultTextNorm = 15;
inline constexpr std::int64_t maxFrames = 1800;
// Encoder input lengths when the encoder lists none of its own.
const std::vector<std::int64_t>& buckets();
// The first bucket at least `frames` long; maxFrames when none is.
std::int64_t pickBucket(std::int64_t frames);
}  // namespace SenseVoiceConfig

enum class SenseVoiceEncoderPrecision { fp16, int8, fp32 };

namespace senseVoiceEncoderPrecision {
std::string rawValue(SenseVoiceEncoderPrecision precision);  // "fp16", "int8", "fp32"
std::optional<SenseVoiceEncoderPrecision> fromRawValue(std::string_view raw);  // exact, case-sensitive
std::string encoderModelName(SenseVoiceEncoderPrecision precision);  // "SenseVoiceSmall", "..._int8", "..._fp32"
quillory::ml::ComputeUnits computeUnits(SenseVoiceEncoderPrecision precision);
}  // namespace senseVoiceEncoderPrecision

}  // namespace sonwick
