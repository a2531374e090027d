/*
 * Turns a run of mono samples into speech flags, and those flags into sample ranges, times and the
 * longest silence. The base class works only on flags: `calculateActiveChunks` asks the virtual
 * `voiceActivity` for one per frame, and flag i stands for the samples from i * frame length.
 * `EnergyVAD` supplies the flags by counting frames and passing the energy test on to
 * `AudioProcessor`.
 */
#include "whisper/audio/VoiceActivityDetector.h"

#include <cmath>
#include <stdexcept>

#include "whisper/audio/AudioProcessor.h"

namespace murmel {

VoiceActivityDetector::VoiceActivityDetector(std::int64_t sampleRate, std::int64_t frameLengthSamples,
                                             std::int64_t frameOverlapSamples)
    : sampleRate_(sampleRate), frameLengthSamples_(frameLengthSamples), frameOverlapSamples_(frameOverlapSamples) {
  // A frame length of zero must be refused here, because `voiceActivity` divides by it and every
  // index conversion multiplies by it.
  if (sampleRate <= 0 || frameLengthSamples <= 0 || frameOverlapSamples < 0) {
    throw std::invalid_argument("A voice activity detector needs a positive rate and frame length");
  }
}

std::vector<std::pair<std::int64_t, std::int64_t>> VoiceActivityDetector::calculateActiveChunks(
    std::span<const float> samples) const {
  const auto flags = voiceActivity(samples);
  const auto n = static_cast<std::int64_t>(samples.size());
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (!flags[i]) continue;
    const std::int64_t start = static_cast<std::int64_t>(i) * frameLengthSamples_;
    // The last frame may be partial, so its end is cut to the sample count.
    const std::int64_t end = std::min(n, start + frameLengthSamples_);
    // Neighbouring speech frames grow one range. With frames of 1600 and 6000 samples, flags
    // 1,1,0,1 give (0, 3200) and (4800, 6000).
    if (i > 0 && flags[i - 1] && !ranges.empty()) {
      ranges.back().second = end;
    } else {
      ranges.emplace_back(start, end);
    }
  }
  return ranges;
}

std::int64_t VoiceActivityDetector::voiceActivityIndexToAudioSampleIndex(std::int64_t index) const {
  return index * frameLengthSamples_;
}

float VoiceActivityDetector::voiceActivityIndexToSeconds(std::int64_t index) const {
  return static_cast<float>(index * frameLengthSamples_) / static_cast<float>(sampleRate_);
}

std::optional<std::pair<std::int64_t, std::int64_t>> VoiceActivityDetector::findLongestSilence(
    const std::vector<bool>& flags) const {
  std::optional<std::pair<std::int64_t, std::int64_t>> best;
  const auto n = static_cast<std::int64_t>(flags.size());
  for (std::int64_t i = 0; i < n;) {
    if (flags[i]) {
      ++i;
      continue;
    }
    std::int64_t e = i;
    while (e < n && !flags[e]) ++e;
    // The strict comparison keeps the earlier of two equally long runs: flags 1,0,0,1,0,0 give (1,
    // 3).
    if (!best || e - i > best->second - best->first) best = std::make_pair(i, e);
    i = e;
  }
  return best;
}

EnergyVAD::EnergyVAD(std::int64_t sampleRate, std::int64_t frameLengthSamples, std::int64_t frameOverlapSamples,
                     float energyThreshold)
    : VoiceActivityDetector(sampleRate, frameLengthSamples, frameOverlapSamples), energyThreshold_(energyThreshold) {}

EnergyVAD EnergyVAD::fromSeconds(std::int64_t sampleRate, float frameLength, float frameOverlap, float energyThreshold) {
  const float rate = static_cast<float>(sampleRate);
  // Truncation can turn a length shorter than one sample into 0, which the constructor rejects by
  // throwing.
  return EnergyVAD(sampleRate, static_cast<std::int64_t>(frameLength * rate), static_cast<std::int64_t>(frameOverlap * rate),
                   energyThreshold);
}

std::vector<bool> EnergyVAD::voiceActivity(std::span<const float> samples) const {
  // Rounds up so that a partial last frame gets a flag too: 4000 samples in frames of 1600 make 3;
  // no samples make 0.
  const auto count = static_cast<std::int64_t>(std::ceil(double(samples.size()) / double(frameLengthSamples())));
  return AudioProcessor::calculateVoiceActivityInChunks(samples, count, frameLengthSamples(), frameOverlapSamples(),
                                                        energyThreshold_);
}

}  // namespace murmel
