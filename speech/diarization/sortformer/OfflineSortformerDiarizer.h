#pragma once
// Diarizes a complete recording with the whole-file Sortformer model. A recording longer than one
// window is covered by windows that overlap by the configuration's number of encoder frames;
// because the model numbers the speakers of each window on its own, every new window's speaker
// columns are matched to the columns collected so far over the overlap (the best of all
// permutations), then merged (an overlapped frame takes the mean of its old and new values). The
// result is a new timeline holding every frame as final.
//
// Thread-safe: one lock serialises whole-file passes and guards the models; file decoding and
// model loading run outside it.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/diarization/DiarizerTimeline.h"
#include "speech/diarization/sortformer/OfflineSortformerModels.h"

namespace sonwick {

class OfflineSortformerDiarizer {
 public:
  // Without `timelineConfig`: the defaults for four speakers and 0.08 s frames.
  explicit OfflineSortformerDiarizer(OfflineSortformerConfig config = OfflineSortformerConfig::offlineV2_1(),
                                     std::optional<DiarizerTimelineConfig> timelineConfig = std::nullopt);

  const OfflineSortformerConfig& config() const { return config_; }
  bool isAvailable() const;

  void initialize(const std::filesystem::path& modelPath, ComputeUnits computeUnits = ComputeUnits::cpuOnly);
  void initializeFromHuggingFace(ComputeUnits computeUnits = ComputeUnits::cpuOnly,
                                 const ProgressHandler& progressHandler = {});
  void initialize(OfflineSortformerModels models);

  // SortformerError::notInitialized without models; no partial timeline after an error.
  std::unique_ptr<DiarizerTimeline> processComplete(std::span<const float> samples,
                                                    std::optional<double> sourceSampleRate = std::nullopt);
  std::unique_ptr<DiarizerTimeline> processComplete(const std::filesystem::path& audioFile);

  // perm[i] is the collected column that receives the window's speaker i: the permutation whose
  // summed products over the `frames` overlapped frames is largest (the first found on a tie,
  // the identity first). Identity for empty or short input; std::invalid_argument beyond 8
  // speakers (8! permutations).
  static std::vector<std::int64_t> alignSpeakers(std::span<const float> previous, std::span<const float> current,
                                                 std::int64_t frames, std::int64_t numSpeakers);

 private:
  std::unique_ptr<DiarizerTimeline> run(std::span<const float> samples);

  const OfflineSortformerConfig config_;
  const DiarizerTimelineConfig timelineConfig_;
  mutable std::mutex lock_;
  AudioMelSpectrogram melSpectrogram_;
  std::optional<OfflineSortformerModels> models_;
};

}  // namespace sonwick
