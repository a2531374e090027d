#pragma once
// What one Kokoro synthesis returns: the samples with their counts and ids, per-step timings,
// and the joining of consecutive results (chunks, split halves) into one as each finishes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonwick {

// Milliseconds per step of one synthesis; a step that did not run keeps 0. The staged pipeline
// fills the first seven, the bucketed one the last three.
struct KokoroAneStageTimings {
  double albert = 0;
  double postAlbert = 0;
  double alignment = 0;
  double prosody = 0;
  double noise = 0;
  double vocoder = 0;
  double tail = 0;
  double nativeSource = 0;
  double decoder = 0;
  double generator = 0;

  // The ten fields added in field order.
  double totalMs() const;
  // Floating-point equality field by field (a NaN field is unequal to itself).
  bool operator==(const KokoroAneStageTimings&) const = default;
};

struct KokoroAneSynthesisResult {
  std::vector<float> samples;
  int sampleRate = 24000;
  int encoderTokens = 0;   // token ids fed to the first stage
  int acousticFrames = 0;  // sum of the final durations
  KokoroAneStageTimings timings;
  std::vector<std::int32_t> inputIds;            // boundary ids included
  std::vector<std::int32_t> predictedDurations;  // after rounding, clamping and pause fitting
  std::optional<std::string> normalizedText;
  std::string phonemes;
  bool usedFastVocoder = false;

  double durationSeconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

// Consecutive results joined into one, each appended as it finishes so that no finished part is
// held beside the whole: lists joined in order, counts and timings summed, the first part's rate
// (24000 for none), no normalized text, no phonemes, fast only when every part (and at least
// one) was. Not thread-safe; one joining per synthesis.
class KokoroAneResultJoin {
 public:
  // `sampleCapacity` reserves room for that many samples up front (an upper bound of the whole:
  // pages are only resident once written, and the samples are never moved while they fit).
  explicit KokoroAneResultJoin(std::size_t sampleCapacity = 0);
  void append(const KokoroAneSynthesisResult& part);
  // The joined samples, for a part to write its audio straight into before its append (with no
  // samples of its own), so that its audio is copied once.
  std::vector<float>& samples() { return joined_.samples; }
  KokoroAneSynthesisResult take() &&;

 private:
  KokoroAneSynthesisResult joined_;
  bool empty_ = true;
};

}  // namespace sonwick
