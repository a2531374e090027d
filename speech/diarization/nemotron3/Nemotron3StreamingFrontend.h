#pragma once
// The Nemotron-3 streaming front end: turns audio that arrives in pieces into log-mel frames as
// soon as each frame's samples are there (the frames of the whole-recording pass: centre padding
// of 256 zeros, pre-emphasis 0.97 from a silent start), keeps only what later chunks still need,
// and cuts the chunks the feature loader would cut from the whole recording, each once its core
// and its full right context exist, or at the end of the stream with whatever is left.
//
// A chunk stays at the head until `commit` takes it off, so a chunk whose run failed is cut
// again by the next call. One thread at a time.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/diarization/nemotron3/Nemotron3FeatureLoader.h"

namespace sonwick {

class Nemotron3StreamingFrontend {
 public:
  static constexpr float preemph = 0.97f;

  // Throws std::invalid_argument for an invalid configuration.
  explicit Nemotron3StreamingFrontend(const Nemotron3Config& config);

  void reset();
  void append(std::span<const float> samples);
  // Turns received audio into mel frames: without `final` only frames whose whole window has
  // arrived; with it every frame of the audio so far, the end padded with zeros.
  void computeNewMelFrames(bool final);
  // Computes new frames, then cuts the chunk at the head: without `final` only once its core and
  // right context are complete. Nothing when no chunk is ready.
  std::optional<Nemotron3FeatureChunk> nextChunk(bool final);
  // Takes the chunk `nextChunk` cut off the head and drops what no later chunk needs.
  void commit(const Nemotron3FeatureChunk& chunk);

  std::int64_t samplesReceived() const { return samplesReceived_; }
  std::int64_t melFramesComputed() const { return melFramesComputed_; }
  std::int64_t nextCoreMel() const { return nextCoreMel_; }
  // What is held: samples that frames to come still need, frames that chunks to come still need.
  std::size_t bufferedSamples() const { return audio_.size(); }
  std::size_t bufferedFrames() const { return melCache_.size() / std::size_t(geometry_.melFeatures); }

 private:
  Nemotron3MelGeometry geometry_;
  AudioMelSpectrogram mel_;
  AudioMelSpectrogram::FlatResult frames_;
  std::vector<float> audio_;
  std::int64_t audioStart_ = 0;
  std::int64_t samplesReceived_ = 0;
  std::vector<float> melCache_;
  std::int64_t melCacheStart_ = 0;
  std::int64_t melFramesComputed_ = 0;
  std::int64_t nextCoreMel_ = 0;
  std::vector<float> span_;  // the pre-emphasised samples of the new frames
};

}  // namespace sonwick
