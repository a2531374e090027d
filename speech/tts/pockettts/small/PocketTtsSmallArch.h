#pragma once
// The architecture and generation settings of a small PocketTTS pack, read from its "arch.json":
// transformer and Mimi decoder sizes, sampling and end-of-speech settings, audio framing and an
// optional fade-in at the start of the audio.
//
// A value type. Loading throws PocketTTSError for a missing file and quillory::json::DecodeError
// for a file that is not such a record (a missing key, a null or a value of the wrong type).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace sonwick {

struct PocketTtsSmallArch {
  std::string modelId;
  int dModel = 0;
  int numLayers = 0;
  int numHeads = 0;
  int numKvHeads = 0;
  int headDim = 0;
  int attnDim = 0;
  int kvDim = 0;
  int ffDim = 0;
  int zDim = 0;
  int ldim = 0;
  std::string flowType;
  double ropeMaxPeriod = 0;
  float eosThreshold = 0;
  float temperature = 0;
  int minFramesBeforeEos = 0;
  int textVocab = 0;
  std::optional<int> textRank;
  bool insertBosBeforeVoice = false;
  int sampleRate = 0;
  int frameSize = 0;  // samples per frame: 1 to maxFrameSize
  int upsampleStride = 0;
  int mimiDecoderDim = 0;
  int mimiDecoderLayers = 0;
  int mimiDecoderHeads = 0;
  int mimiDecoderHeadDim = 0;
  int mimiDecoderContext = 0;
  std::optional<int> eosTailExtra;
  std::optional<bool> fadeIn;
  std::optional<double> fadeInMs;
  std::optional<std::string> fadeInShape;

  bool operator==(const PocketTtsSmallArch&) const = default;

  // One second at 48 kHz, 25 times the packs' 1920.
  static constexpr int maxFrameSize = 48000;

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
