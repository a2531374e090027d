/*
 * Computes the log-mel features of a whole recording once, then hands them out chunk by chunk. The
 * constructor fixes the geometry in mel frames, and each next() advances startFeat by one core and
 * lets cut() add the context around it, until the features run out.
 */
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
  // featLength decides how far the walk goes, while featSeqLength only caps the length a chunk
  // reports.
  auto flat = spectrogram.computeFlatTransposed(audio, 0, AudioMelSpectrogram::PaddingMode::center);
  featSeq.assign(flat.mel.begin(), flat.mel.end());
  featLength = flat.melLength;
  featSeqLength = flat.numFrames;
  // Rounds up so a partial last core counts: 1201 frames in cores of 48 give 26.
  numChunks = (featLength + chunkLen - 1) / chunkLen;
}

SortformerFeatureLoader::Chunk SortformerFeatureLoader::cut(const std::vector<float>& frames, std::int64_t width,
                                                            std::int64_t available, std::int64_t start,
                                                            std::int64_t end, std::int64_t left, std::int64_t right) {
  Chunk chunk;
  // Contexts shrink at the edges. This needs start <= end <= available, or the offsets turn
  // negative.
  chunk.leftOffset = std::min(start, left);
  chunk.rightOffset = std::min(available - end, right);
  const auto first = start - chunk.leftOffset;
  const auto last = end + chunk.rightOffset;
  chunk.chunkFeatures.assign(frames.begin() + first * width, frames.begin() + last * width);
  chunk.chunkLength = last - first;
  return chunk;
}

std::optional<SortformerFeatureLoader::Chunk> SortformerFeatureLoader::next() {
  endFeat = std::min(startFeat + chunkLen, featLength);
  if (startFeat >= endFeat) return std::nullopt;
  auto chunk = cut(featSeq, melFeatures, featLength, startFeat, endFeat, lc, rc);
  // Counts only frames before featSeqLength, from the chunk's first context frame; the feature
  // values themselves are not trimmed.
  chunk.chunkLength = std::max<std::int64_t>(0, std::min(chunk.chunkLength, featSeqLength - startFeat + chunk.leftOffset));
  startFeat = endFeat;
  return chunk;
}

}  // namespace sonwick
