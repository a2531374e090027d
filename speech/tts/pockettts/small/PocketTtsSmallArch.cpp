#include "speech/tts/pockettts/small/PocketTtsSmallArch.h"

#include <algorithm>
#include <cmath>

#include "speech/tts/pockettts/small/PocketTtsSmallJson.h"

namespace sonwick {

using quillory::json::Json;
using namespace pockettts_small_json;

PocketTtsSmallArch PocketTtsSmallArch::load(const std::filesystem::path& packFolder) {
  return fromJson(readPackFile(packFolder, "arch.json"));
}

PocketTtsSmallArch PocketTtsSmallArch::fromJson(const Json& j) {
  using quillory::json::requireBool;
  using quillory::json::requireNumber;
  using quillory::json::requireString;
  PocketTtsSmallArch a;
  a.modelId = requireString(j, "model_id");
  a.dModel = requireInt(j, "d_model");
  a.numLayers = requireInt(j, "num_layers");
  a.numHeads = requireInt(j, "num_heads");
  a.numKvHeads = requireInt(j, "num_kv_heads");
  a.headDim = requireInt(j, "head_dim");
  a.attnDim = requireInt(j, "attn_dim");
  a.kvDim = requireInt(j, "kv_dim");
  a.ffDim = requireInt(j, "ff_dim");
  a.zDim = requireInt(j, "z_dim");
  a.ldim = requireInt(j, "ldim");
  a.flowType = requireString(j, "flow_type");
  a.ropeMaxPeriod = requireNumber(j, "rope_max_period");
  a.eosThreshold = static_cast<float>(requireNumber(j, "eos_threshold"));
  a.temperature = static_cast<float>(requireNumber(j, "temperature"));
  a.minFramesBeforeEos = requireInt(j, "min_frames_before_eos");
  a.textVocab = requireInt(j, "text_vocab");
  a.textRank = optionalInt(j, "text_rank");
  a.insertBosBeforeVoice = requireBool(j, "insert_bos_before_voice");
  a.sampleRate = requireInt(j, "sample_rate");
  a.frameSize = requireInt(j, "frame_size");
  // The frame sizes buffers per frame (the fade-in ramp, the decoder's output); a value no decoder
  // produces would have them allocate gigabytes.
  if (a.frameSize < 1 || a.frameSize > maxFrameSize) {
    throw quillory::json::DecodeError("member \"frame_size\" is " + std::to_string(a.frameSize) +
                                      ", outside 1 to " + std::to_string(maxFrameSize));
  }
  a.upsampleStride = requireInt(j, "upsample_stride");
  a.mimiDecoderDim = requireInt(j, "mimi_decoder_dim");
  a.mimiDecoderLayers = requireInt(j, "mimi_decoder_layers");
  a.mimiDecoderHeads = requireInt(j, "mimi_decoder_heads");
  a.mimiDecoderHeadDim = requireInt(j, "mimi_decoder_head_dim");
  a.mimiDecoderContext = requireInt(j, "mimi_decoder_context");
  a.eosTailExtra = optionalInt(j, "eos_tail_extra");
  a.fadeIn = optionalBool(j, "fade_in");
  a.fadeInMs = optionalDouble(j, "fade_in_ms");
  a.fadeInShape = optionalString(j, "fade_in_shape");
  return a;
}

Json PocketTtsSmallArch::toJson() const {
  Json j = {{"model_id", modelId},
            {"d_model", dModel},
            {"num_layers", numLayers},
            {"num_heads", numHeads},
            {"num_kv_heads", numKvHeads},
            {"head_dim", headDim},
            {"attn_dim", attnDim},
            {"kv_dim", kvDim},
            {"ff_dim", ffDim},
            {"z_dim", zDim},
            {"ldim", ldim},
            {"flow_type", flowType},
            {"rope_max_period", ropeMaxPeriod},
            {"eos_threshold", eosThreshold},
            {"temperature", temperature},
            {"min_frames_before_eos", minFramesBeforeEos},
            {"text_vocab", textVocab},
            {"insert_bos_before_voice", insertBosBeforeVoice},
            {"sample_rate", sampleRate},
            {"frame_size", frameSize},
            {"upsample_stride", upsampleStride},
            {"mimi_decoder_dim", mimiDecoderDim},
            {"mimi_decoder_layers", mimiDecoderLayers},
            {"mimi_decoder_heads", mimiDecoderHeads},
            {"mimi_decoder_head_dim", mimiDecoderHeadDim},
            {"mimi_decoder_context", mimiDecoderContext}};
  if (textRank) j["text_rank"] = *textRank;
  if (eosTailExtra) j["eos_tail_extra"] = *eosTailExtra;
  if (fadeIn) j["fade_in"] = *fadeIn;
  if (fadeInMs) j["fade_in_ms"] = *fadeInMs;
  if (fadeInShape) j["fade_in_shape"] = *fadeInShape;
  return j;
}

std::vector<float> PocketTtsSmallArch::fadeInRamp() const {
  if (!fadeIn.value_or(false) || !(fadeInMs.value_or(0) > 0)) return {};
  // Compared before truncation, so that a length beyond any integer is simply one frame.
  const double samples = *fadeInMs * sampleRate / 1000.0;
  const long long n = samples >= frameSize ? frameSize : static_cast<long long>(samples);
  if (n <= 0) return {};
  const bool cosine = fadeInShape == "cosine";
  constexpr float pi = 3.1415925f;
  std::vector<float> ramp(static_cast<std::size_t>(n));
  for (long long i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    ramp[static_cast<std::size_t>(i)] = cosine ? (1.0f - std::cos(t * pi)) * 0.5f : t;
  }
  return ramp;
}

}  // namespace sonwick
