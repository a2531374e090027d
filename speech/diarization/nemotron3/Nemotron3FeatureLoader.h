#pragma once
// Cuts Nemotron-3 chunks out of a complete log-mel sequence (the whole-recording pass): a core of
// `chunkLen` encoder frames with up to `chunkLeftContext` before and `chunkRightContext` after
// it, zero-padded to the graph's full chunk input. The streaming front end cuts the same chunks
// from audio that arrives in pieces.
//
// A value; one walk per loader.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "speech/diarization/nemotron3/Nemotron3Config.h"

namespace sonwick {

// One chunk, in mel frames: `features` holds exactly chunkMelFrames x melFeatures values,
// frame-major, the window (left context, core, right context) first and zeros behind; `length`
// counts the window's frames of real data.
struct Nemotron3FeatureChunk {
  std::vector<float> features;
  std::int64_t length = 0;
  std::int64_t leftOffset = 0;
  std::int64_t rightOffset = 0;
  std::int64_t coreStart = 0;  // mel frame where the core starts
  std::int64_t coreEnd = 0;    // mel frame where the next core starts
  bool operator==(const Nemotron3FeatureChunk&) const = default;
};

// A configuration's chunk sizes in mel frames. Throws std::invalid_argument for an invalid
// configuration.
struct Nemotron3MelGeometry {
  explicit Nemotron3MelGeometry(const Nemotron3Config& config);
  std::int64_t lcMel, rcMel, coreMel, melFeatures, capacityMel;
};

class Nemotron3FeatureLoader {
 public:
  // `features` frame-major, `featLength` frames of them; frames at or past `featSeqLength` do
  // not count as real data. Throws std::invalid_argument for an invalid configuration or a
  // sequence shorter than `featLength` frames.
  Nemotron3FeatureLoader(const Nemotron3Config& config, std::span<const float> features, std::int64_t featLength,
                         std::int64_t featSeqLength);

  // The next chunk, or nothing once the sequence is used up.
  std::optional<Nemotron3FeatureChunk> next();
  std::int64_t position() const { return startFeat_; }

 private:
  Nemotron3MelGeometry geometry_;
  std::span<const float> featSeq_;
  std::int64_t featLength_, featSeqLength_;
  std::int64_t startFeat_ = 0;
};

}  // namespace sonwick
