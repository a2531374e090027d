#pragma once
// The diarization error rate of a hypothesis against a reference: both are sampled on a grid of
// frames, each hypothesis speaker is mapped to at most one reference speaker so that the matched
// speech is largest, and missed speech, false alarms and confusion are summed relative to the
// reference speech, optionally leaving a no-score collar around every reference boundary.
//
// Pure and synchronous.
#include <map>
#include <string>
#include <vector>

namespace sonwick {

struct DERSpeakerSegment {
  std::string speaker;
  double start = 0;
  double end = 0;
  bool operator==(const DERSpeakerSegment&) const = default;
};

struct DERResult {
  double der = 0;
  double confusion = 0;
  double falseAlarm = 0;
  double miss = 0;
  double totalRefSpeech = 0;
  std::map<std::string, std::string> mapping;  // hypothesis label -> reference label
};

struct DiarizationDER {
  // Throws std::invalid_argument unless frameStep > 0 and collar >= 0, and when a frame index
  // leaves the 64-bit range.
  static DERResult compute(const std::vector<DERSpeakerSegment>& ref, const std::vector<DERSpeakerSegment>& hyp,
                           double frameStep, double collar);
};

}  // namespace sonwick

template <>
struct std::hash<sonwick::DERSpeakerSegment> {
  std::size_t operator()(const sonwick::DERSpeakerSegment& s) const noexcept;
};
