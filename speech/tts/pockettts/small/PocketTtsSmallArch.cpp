/*
 * Turns a pack's arch.json into a checked settings record and back, and computes the fade-in gains
 * from it. load reads the file and hands it to fromJson, where the integers and the required
 * numbers must lie in the ranges the header sets. PocketTtsSmallConstants then sizes tables and
 * checks voices with these values, and relies on the ranges. toJson writes the same keys, so a new
 * setting has to be added to both. fadeInRamp counts on a frame size and sample rate of at least
 * 1.
 */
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
  using quillory::json::requireString;
  PocketTtsSmallArch a;
  a.modelId = requireString(j, "model_id");
  a.dModel = requireIntIn(j, "d_model", 1, maxWidth);
  // At least 1, which PocketTtsSmallConstants::loadVoice counts on when it takes the prompt length
  // from the layers.
  a.numLayers = requireIntIn(j, "num_layers", 1, maxLayers);
  a.numHeads = requireIntIn(j, "num_heads", 1, maxHeads);
  a.numKvHeads = requireIntIn(j, "num_kv_heads", 1, maxHeads);
  a.headDim = requireIntIn(j, "head_dim", 1, maxHeadDim);
  a.attnDim = requireIntIn(j, "attn_dim", 1, maxWidth);
  a.kvDim = requireIntIn(j, "kv_dim", 1, maxWidth);
  a.ffDim = requireIntIn(j, "ff_dim", 1, maxFeedForward);
  a.zDim = requireIntIn(j, "z_dim", 1, maxWidth);
  a.ldim = requireIntIn(j, "ldim", 1, maxWidth);
  a.flowType = requireString(j, "flow_type");
  a.ropeMaxPeriod = requireNumberIn(j, "rope_max_period", 1.0, 1e12);
  a.eosThreshold = static_cast<float>(requireNumberIn(j, "eos_threshold", -1e6, 1e6));
  a.temperature = static_cast<float>(requireNumberIn(j, "temperature", 0.0, 100.0));
  a.minFramesBeforeEos = requireIntIn(j, "min_frames_before_eos", 0, maxFrames);
  a.textVocab = requireIntIn(j, "text_vocab", 1, maxTextVocab);
  a.textRank = optionalIntIn(j, "text_rank", 1, maxWidth);
  a.insertBosBeforeVoice = requireBool(j, "insert_bos_before_voice");
  a.sampleRate = requireIntIn(j, "sample_rate", 1, maxSampleRate);
  // The frame sizes buffers per frame (the fade-in ramp, the decoder's output); a value no decoder
  // produces would have them allocate gigabytes.
  a.frameSize = requireIntIn(j, "frame_size", 1, maxFrameSize);
  a.upsampleStride = requireIntIn(j, "upsample_stride", 1, maxFrameSize);
  a.mimiDecoderDim = requireIntIn(j, "mimi_decoder_dim", 1, maxWidth);
  a.mimiDecoderLayers = requireIntIn(j, "mimi_decoder_layers", 1, maxLayers);
  a.mimiDecoderHeads = requireIntIn(j, "mimi_decoder_heads", 1, maxHeads);
  a.mimiDecoderHeadDim = requireIntIn(j, "mimi_decoder_head_dim", 1, maxHeadDim);
  a.mimiDecoderContext = requireIntIn(j, "mimi_decoder_context", 1, maxFrames);
  // Absent is not the same as 0: framesAfterEosExtra gives 2 without the key and 0 for a stored 0.
  a.eosTailExtra = optionalIntIn(j, "eos_tail_extra", 0, maxEosTailExtra);
  a.fadeIn = optionalBool(j, "fade_in");
  a.fadeInMs = optionalDouble(j, "fade_in_ms");  // any length: the ramp is at most one frame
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
  // These tests ask whether a value is present, not whether it is non-zero, so a tail of 0 or a
  // fade_in of false is still written.
  if (textRank) j["text_rank"] = *textRank;
  if (eosTailExtra) j["eos_tail_extra"] = *eosTailExtra;
  if (fadeIn) j["fade_in"] = *fadeIn;
  if (fadeInMs) j["fade_in_ms"] = *fadeInMs;
  if (fadeInShape) j["fade_in_shape"] = *fadeInShape;
  return j;
}

std::vector<float> PocketTtsSmallArch::fadeInRamp() const {
  // Written as !(x > 0) so that a NaN length also gives no ramp; a missing fade_in counts as off.
  if (!fadeIn.value_or(false) || !(fadeInMs.value_or(0) > 0)) return {};
  // Compared before truncation, so that a length beyond any integer is simply one frame.
  const double samples = *fadeInMs * sampleRate / 1000.0;
  // At 24000 Hz with frames of 1920, 10 ms give 240 gains and 100 ms (2400) are cut to 1920. Less
  // than one sample gives n = 0: the ramp is empty and the loop with its division by n does not
  // run.
  const long long n = samples >= frameSize ? frameSize : static_cast<long long>(samples);  // 0 or more
  // An absent shape compares unequal, so it is linear like any name other than "cosine".
  const bool cosine = fadeInShape == "cosine";
  constexpr float pi = 3.1415925f;
  std::vector<float> ramp(static_cast<std::size_t>(n));
  for (long long i = 0; i < n; ++i) {
    // Divided by n, not n - 1, so the ramp stops just short of 1: for n = 240 the last t is 239 /
    // 240. Halfway both shapes give 0.5; at a quarter the cosine gives about 0.146.
    const float t = static_cast<float>(i) / static_cast<float>(n);
    ramp[static_cast<std::size_t>(i)] = cosine ? (1.0f - std::cos(t * pi)) * 0.5f : t;
  }
  return ramp;
}

}  // namespace sonwick
