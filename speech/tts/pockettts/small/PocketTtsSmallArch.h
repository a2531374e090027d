#pragma once
// The architecture and generation settings of a small PocketTTS pack, read from its "arch.json":
// transformer and Mimi decoder sizes, sampling and end-of-speech settings, audio framing and an
// optional fade-in at the start of the audio.
//
// A value type. Loading throws PocketTTSError for a missing file and quillory::json::DecodeError
// for a file that is not such a record (a missing key, a null, a value of the wrong type or one
// outside its range, named in the message).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace sonwick {

struct PocketTtsSmallArch {
  // fromJson sets every member.
  std::string modelId;
  int dModel{};
  int numLayers{};
  int numHeads{};
  int numKvHeads{};
  int headDim{};
  int attnDim{};
  int kvDim{};
  int ffDim{};
  int zDim{};
  int ldim{};
  std::string flowType;
  double ropeMaxPeriod{};
  float eosThreshold{};
  float temperature{};
  int minFramesBeforeEos{};
  int textVocab{};
  std::optional<int> textRank;
  bool insertBosBeforeVoice{};
  int sampleRate{};
  int frameSize{};  // samples per frame: 1 to maxFrameSize
  int upsampleStride{};
  int mimiDecoderDim{};
  int mimiDecoderLayers{};
  int mimiDecoderHeads{};
  int mimiDecoderHeadDim{};
  int mimiDecoderContext{};
  std::optional<int> eosTailExtra;
  std::optional<bool> fadeIn;
  std::optional<double> fadeInMs;
  std::optional<std::string> fadeInShape;

  bool operator==(const PocketTtsSmallArch&) const = default;

  // The range of each value (every integer at least 1 unless said otherwise), far beyond the
  // packs' sizes: they size tables, buffers and the noise of each frame, and bound loops.
  static constexpr int maxFrameSize = 48000;  // one second at 48 kHz, 25 times the packs' 1920
  static constexpr int maxWidth = 16384;      // d_model, attn_dim, kv_dim, z_dim, ldim, text_rank, mimi_decoder_dim
  static constexpr int maxFeedForward = 65536;
  static constexpr int maxLayers = 128;
  static constexpr int maxHeads = 256;
  static constexpr int maxHeadDim = 1024;
  static constexpr int maxTextVocab = 1 << 20;
  static constexpr int maxFrames = 1 << 20;       // min_frames_before_eos (from 0), mimi_decoder_context
  static constexpr int maxEosTailExtra = 1000;  // from 0
  static constexpr int maxSampleRate = 192000;
  // Of the numbers: rope_max_period 1 to 1e12, eos_threshold -1e6 to 1e6, temperature 0 to 100.

  static PocketTtsSmallArch load(const std::filesystem::path& packFolder);
  static PocketTtsSmallArch fromJson(const quillory::json::Json& json);
  // Every key; the optional ones only when present.
  quillory::json::Json toJson() const;

  // Frames generated after end of speech.
  int framesAfterEosExtra() const { return eosTailExtra.value_or(2); }
  // One gain per sample, from 0 up to below 1 (linear, or a raised cosine for "cosine"), at most
  // one frame long; empty without a fade-in.
  std::vector<float> fadeInRamp() const;
};

}  // namespace sonwick
