#pragma once
// The last stage of whole-file diarization: lays every window's speaker weights onto one frame
// grid of the recording, lets the overlapping windows vote for clusters frame by frame, decides
// how many and which speakers talk in each frame, optionally re-embeds stretches where a
// speaker got no vote, and turns the frames into merged, filtered, time-sorted segments
// ("S1", "S2", ... for clusters 0, 1, ...). Also condenses segments into a speaker database.
//
// Synchronous, keeps nothing between calls.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "speech/diarization/DiarizationResult.h"
#include "speech/diarization/OfflineDiarizerConfig.h"
#include "speech/diarization/OfflineRecords.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

// m + ln(sum exp(x - m)) in single precision; -infinity for an empty list.
float logSumExp(std::span<const float> values);

class OfflineReconstruction {
 public:
  // Start and end seconds of a span to its embedding, or nothing when embedding failed.
  using Reembed = std::function<std::optional<std::vector<float>>(double, double)>;

  explicit OfflineReconstruction(OfflineDiarizerConfig config) : config_(std::move(config)) {}

  // `chunkAssignments[chunk][slot]` is a cluster index or -2.
  std::vector<TimedSpeakerSegment> buildSegments(const SegmentationOutput& segmentation,
                                                 const std::vector<std::vector<std::int64_t>>& chunkAssignments,
                                                 const std::vector<std::vector<double>>& centroids,
                                                 const Reembed& reembed = {}) const;
  static std::map<std::string, std::vector<float>> buildSpeakerDatabase(const std::vector<TimedSpeakerSegment>& segments);

  // Exposed for tests: sorted, gap-merged segments; duration-filtered (exclusive when set).
  static std::vector<TimedSpeakerSegment> mergeSegments(std::vector<TimedSpeakerSegment> segments, double maxGap);
  std::vector<TimedSpeakerSegment> filterSegments(std::vector<TimedSpeakerSegment> segments) const;

 private:
  OfflineDiarizerConfig config_;
  AppLogger logger_{"OfflineReconstruction"};
};

}  // namespace sonwick
