/*
 * Maps a frame count to an encoder input length and a precision to its strings; everything here is
 * a stateless function.
 */
#include "speech/asr/paraformer/ParaformerConfig.h"

namespace sonwick {

namespace ParaformerConfig {
std::int64_t pickEncoderBucket(std::int64_t frames) {
  // The sizes must stay ascending, as the first that fits wins: 128 frames give 128, 129 give 256.
  for (const std::int64_t bucket : {128, 256, 512, 1024, 1800}) {
    if (bucket >= frames) return bucket;
  }
  return 1800;
}
}  // namespace ParaformerConfig

namespace paraformerPrecision {
std::string rawValue(ParaformerPrecision precision) { return precision == ParaformerPrecision::int8 ? "int8" : "fp16"; }

// Matches exactly, case included; other text gives nullopt, not a default.
std::optional<ParaformerPrecision> fromRawValue(std::string_view raw) {
  if (raw == "fp16") return ParaformerPrecision::fp16;
  if (raw == "int8") return ParaformerPrecision::int8;
  return std::nullopt;
}

std::string encoderName(ParaformerPrecision precision) {
  return precision == ParaformerPrecision::int8 ? "ParaformerEncoder_int8" : "ParaformerEncoder";
}

std::string decoderName(ParaformerPrecision precision) {
  return precision == ParaformerPrecision::int8 ? "ParaformerDecoder_int8" : "ParaformerDecoder";
}
}  // namespace paraformerPrecision

}  // namespace sonwick
