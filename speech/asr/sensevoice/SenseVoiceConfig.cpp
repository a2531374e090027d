/*
 * Maps a frame count to one of a few fixed lengths, and an encoder precision to its text form,
 * model name and compute units.
 */
#include "speech/asr/sensevoice/SenseVoiceConfig.h"

namespace sonwick {

namespace SenseVoiceConfig {
const std::vector<std::int64_t>& buckets() {
  static const std::vector<std::int64_t> lengths{128, 256, 512, 1024, 1800};
  return lengths;
}

std::int64_t pickBucket(std::int64_t frames) {
  for (const auto length : buckets()) {
    // The first fit is the smallest one because the lengths ascend; keep them sorted. 300 gives
    // 512, exactly 512 stays 512, and 0 gives 128. 1801 fits none and falls to maxFrames.
    if (length >= frames) return length;
  }
  return maxFrames;
}
}  // namespace SenseVoiceConfig

namespace senseVoiceEncoderPrecision {
std::string rawValue(SenseVoiceEncoderPrecision precision) {
  switch (precision) {
    case SenseVoiceEncoderPrecision::fp16: return "fp16";
    case SenseVoiceEncoderPrecision::int8: return "int8";
    case SenseVoiceEncoderPrecision::fp32: return "fp32";
  }
  // Reached by a value matching no case, such as one cast from an integer; encoderModelName falls
  // back to the fp16 name likewise.
  return "fp16";
}

std::optional<SenseVoiceEncoderPrecision> fromRawValue(std::string_view raw) {
  if (raw == "fp16") return SenseVoiceEncoderPrecision::fp16;
  if (raw == "int8") return SenseVoiceEncoderPrecision::int8;
  if (raw == "fp32") return SenseVoiceEncoderPrecision::fp32;
  // Matching is exact and case-sensitive, so "INT8" gives nullopt.
  return std::nullopt;
}

std::string encoderModelName(SenseVoiceEncoderPrecision precision) {
  switch (precision) {
    case SenseVoiceEncoderPrecision::fp16: return "SenseVoiceSmall";
    case SenseVoiceEncoderPrecision::int8: return "SenseVoiceSmall_int8";
    case SenseVoiceEncoderPrecision::fp32: return "SenseVoiceSmall_fp32";
  }
  return "SenseVoiceSmall";
}

quillory::ml::ComputeUnits computeUnits(SenseVoiceEncoderPrecision precision) {
  return precision == SenseVoiceEncoderPrecision::fp32 ? quillory::ml::ComputeUnits::all
                                                       : quillory::ml::ComputeUnits::cpuAndNeuralEngine;
}
}  // namespace senseVoiceEncoderPrecision

}  // namespace sonwick
