#include "speech/diarization/sortformer/SortformerFeatureLoader.h"

#include <algorithm>

#include "speech/audio/AudioMelSpectrogram.h"

namespace sonwick {

SortformerFeatureLoader::SortformerFeatureLoader(const SortformerConfig& config, std::span<const float> audio)
    : lc(config.chunkLeftContext * SortformerConfig::subsamplingFactor),
      rc(config.chunkRightContext * SortformerConfig::subsamplingFactor),
      chunkLen(config.chunkLen() * SortformerConfig::subsamplingFactor),
      melFeatures(SortformerConfig::melFeatures) {
  // The configuration keeps its chunk at one frame or more; contexts below zero mean none.
  lc = std::max<std::int64_t>(0, lc);
  rc = std::max<std::int64_t>(0, rc);
  AudioMelSpectrogram spectrogram(AudioMelSpectrogram::Config{});  // 16 kHz, 128 bands, hop 160, window 400
  auto flat = spectrogram.computeFlatTransposed(audio, 0, AudioMelSpectrogram::PaddingMode::center);
  featSeq.assign(flat.mel.begin(), flat.mel.end());
  featLength = flat.melLength;
  featSeqLength = flat.numFrames;
  numChunks = (featLength + chunkLen - 1) / chunkLen;
}

std::optional<SortformerFeatureLoader::Chunk> SortformerFeatureLoader::next() {
  endFeat = std::min(startFeat + chunkLen, featLength);
  if (startFeat >= endFeat) return std::nullopt;
  Chunk chunk;
  chunk.leftOffset = std::min(startFeat, lc);
  chunk.rightOffset = std::min(featLength - endFeat, rc);
  const auto first = startFeat - chunk.leftOffset;
  const auto last = endFeat + chunk.rightOffset;
  chunk.chunkFeatures.assign(featSeq.begin() + first * melFeatures, featSeq.begin() + last * melFeatures);
  chunk.chunkLength = std::max<std::int64_t>(0, std::min(last - first, featSeqLength - startFeat + chunk.leftOffset));
  startFeat = endFeat;
  return chunk;
}

}  // namespace sonwick
