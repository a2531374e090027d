#pragma once
// Frame-level voice activity over mono samples: which fixed-length frames hold speech, the
// sample ranges of speech and the longest silence. The base fixes the framing; `EnergyVAD`
// decides by each frame's root-mean-square level. Detectors are immutable and may be shared
// between threads.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace murmel {

class VoiceActivityDetector {
 public:
  VoiceActivityDetector(std::int64_t sampleRate, std::int64_t frameLengthSamples, std::int64_t frameOverlapSamples = 0);
  virtual ~VoiceActivityDetector() = default;

  // One flag per frame of `frameLengthSamples`, in order.
  virtual std::vector<bool> voiceActivity(std::span<const float> samples) const = 0;
  virtual std::vector<bool> voiceActivityAsync(std::span<const float> samples) const { return voiceActivity(samples); }
  // Speech as (start, end) sample ranges on the frame grid, end exclusive.
  virtual std::vector<std::pair<std::int64_t, std::int64_t>> calculateActiveChunks(std::span<const float> samples) const;
  virtual std::int64_t voiceActivityIndexToAudioSampleIndex(std::int64_t index) const;
  virtual float voiceActivityIndexToSeconds(std::int64_t index) const;
  // The first longest run of silent frames as (start, end) frame indices; none without silence.
  virtual std::optional<std::pair<std::int64_t, std::int64_t>> findLongestSilence(const std::vector<bool>& flags) const;

  std::int64_t sampleRate() const { return sampleRate_; }
  std::int64_t frameLengthSamples() const { return frameLengthSamples_; }
  std::int64_t frameOverlapSamples() const { return frameOverlapSamples_; }

 private:
  std::int64_t sampleRate_;
  std::int64_t frameLengthSamples_;
  std::int64_t frameOverlapSamples_;
};

class EnergyVAD final : public VoiceActivityDetector {
 public:
  // 16 kHz, frames of 1,600 samples, no overlap, threshold 0.02.
  EnergyVAD() : EnergyVAD(16000, 1600, 0, 0.02f) {}
  EnergyVAD(std::int64_t sampleRate, std::int64_t frameLengthSamples, std::int64_t frameOverlapSamples,
            float energyThreshold);
  // Lengths in seconds, converted at the sample rate in 32-bit float and truncated.
  static EnergyVAD fromSeconds(std::int64_t sampleRate, float frameLength, float frameOverlap, float energyThreshold);

  std::vector<bool> voiceActivity(std::span<const float> samples) const override;
  float energyThreshold() const { return energyThreshold_; }

 private:
  float energyThreshold_;
};

}  // namespace murmel
