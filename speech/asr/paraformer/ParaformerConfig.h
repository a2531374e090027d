#pragma once
// Constants of the Paraformer recogniser (Mandarin, non-autoregressive, continuous
// integrate-and-fire) and its two precisions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonwick {

namespace ParaformerConfig {
inline constexpr std::int64_t featureDim = 560;
inline constexpr std::int64_t encoderDim = 512;
inline constexpr std::int64_t maxEncoderFrames = 512;  // feature frames the decoder's "enc" holds
inline constexpr std::int64_t decoderMaxTokens = 128;  // acoustic embeddings the decoder's "ac" holds
inline constexpr float cifThreshold = 1.0f;
inline constexpr float cifTailThreshold = 0.45f;
inline constexpr std::int64_t blankId = 0;
inline constexpr std::int64_t sosId = 1;
inline constexpr std::int64_t eosId = 2;
inline constexpr std::int64_t sampleRate = 16000;
inline constexpr float waveformScale = 32768.0f;
// The first of 128, 256, 512, 1024, 1800 that holds the frames; 1800 past that.
std::int64_t pickEncoderBucket(std::int64_t frames);
}  // namespace ParaformerConfig

enum class ParaformerPrecision { fp16, int8 };

namespace paraformerPrecision {
std::string rawValue(ParaformerPrecision precision);
std::optional<ParaformerPrecision> fromRawValue(std::string_view raw);
std::string encoderName(ParaformerPrecision precision);  // "ParaformerEncoder" or "ParaformerEncoder_int8"
std::string decoderName(ParaformerPrecision precision);  // "ParaformerDecoder" or "ParaformerDecoder_int8"
}  // namespace paraformerPrecision

}  // namespace sonwick
