/*
 * Scores a hypothesis against a reference by turning both segment lists into per-frame activity
 * flags and counting differences frame by frame. Labels first become dense column indexes, and
 * those indexes then address the activity grids, the overlap table and the cost matrix alike. The
 * mapping is settled over all frames before the collar masks any, so frames inside a collar still
 * influence who is matched to whom. Errors stay integer frame counts until the end, when one
 * multiplication by the step turns them into seconds.
 */
#include "speech/diarization/DiarizationDER.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "speech/diarization/KMeansClustering.h"

namespace sonwick {

namespace {
// Lies below 2^63 (about 9.22e18), so the cast in toFrame is defined and the extra frame added in
// compute cannot overflow.
constexpr double frameLimit = 9.0e18;

std::int64_t toFrame(double value) {
  // The negated comparison also rejects NaN, for which every ordered comparison is false.
  if (!(std::fabs(value) < frameLimit)) throw std::invalid_argument("DER frame index out of range");
  return static_cast<std::int64_t>(value);
}

// Numbers labels in order of first appearance; adding a known label returns its existing index, so
// labels[i] and index always agree.
struct Speakers {
  std::vector<std::string> labels;
  std::map<std::string, std::size_t> index;
  std::size_t add(const std::string& label) {
    auto [it, inserted] = index.emplace(label, labels.size());
    if (inserted) labels.push_back(label);
    return it->second;
  }
};

// Flags of F frames x speakers, set for the frames whose centre lies in each segment.
std::vector<std::vector<bool>> activity(const std::vector<DERSpeakerSegment>& segments, Speakers& speakers,
                                        std::int64_t frames, double step) {
  // Every label is registered before the grid is built, because the grid takes its width from the
  // final label count.
  std::vector<std::size_t> speakerOf;
  for (const auto& s : segments) speakerOf.push_back(speakers.add(s.speaker));
  std::vector<std::vector<bool>> grid(static_cast<std::size_t>(frames), std::vector<bool>(speakers.labels.size(), false));
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const auto& s = segments[i];
    // Reversed, empty or NaN-bounded segments set no frame, though their speaker keeps a column.
    if (!(s.end > s.start)) continue;
    // Frame f has its centre at (f + 0.5) * step and belongs to the segment when start <= centre <
    // end. With step 0.5, [0.2, 0.8) gives ceil(-0.1) = 0 and ceil(1.1) = 2, so frames 0 and 1 are
    // set; [0.3, 0.7) gives 1 and 1, so none.
    const auto lower = std::max<std::int64_t>(0, toFrame(std::ceil(s.start / step - 0.5)));
    const auto upper = std::min<std::int64_t>(frames, toFrame(std::ceil(s.end / step - 0.5)));
    for (auto f = lower; f < upper; ++f) grid[static_cast<std::size_t>(f)][speakerOf[i]] = true;
  }
  return grid;
}
}  // namespace

DERResult DiarizationDER::compute(const std::vector<DERSpeakerSegment>& ref, const std::vector<DERSpeakerSegment>& hyp,
                                  double frameStep, double collar) {
  if (!(frameStep > 0)) throw std::invalid_argument("DER frame step must be positive");
  if (!(collar >= 0)) throw std::invalid_argument("DER collar must not be negative");
  Speakers refSpeakers, hypSpeakers;
  for (const auto& s : ref) refSpeakers.add(s.speaker);
  for (const auto& s : hyp) hypSpeakers.add(s.speaker);
  const std::size_t R = refSpeakers.labels.size(), H = hypSpeakers.labels.size();
  double maxEnd = 0;
  // Both lists count, so hypothesis speech after the last reference segment is still scored.
  for (const auto* list : {&ref, &hyp}) {
    for (const auto& s : *list) maxEnd = std::max(maxEnd, s.end);
  }
  const std::int64_t frames = toFrame(std::ceil(maxEnd / frameStep)) + 1;
  DERResult result;
  if (R == 0 && H == 0) return result;

  const auto refActive = activity(ref, refSpeakers, frames, frameStep);
  const auto hypActive = activity(hyp, hypSpeakers, frames, frameStep);
  std::vector<std::vector<std::int64_t>> overlap(H, std::vector<std::int64_t>(R, 0));
  std::int64_t largest = 0;
  for (std::int64_t f = 0; f < frames; ++f) {
    const auto& r = refActive[static_cast<std::size_t>(f)];
    const auto& h = hypActive[static_cast<std::size_t>(f)];
    for (std::size_t i = 0; i < H; ++i) {
      if (!h[i]) continue;
      for (std::size_t j = 0; j < R; ++j) {
        if (r[j]) largest = std::max(largest, ++overlap[i][j]);
      }
    }
  }
  const std::size_t n = std::max(R, H);
  // The solver minimises over a square matrix, so overlap becomes largest - overlap, and padding
  // cells cost the same as no overlap. With overlaps 6 and 3 against one reference speaker, the
  // rows are {0, 6} and {3, 6}; matching the first costs 6 in total, the second 9.
  std::vector<std::int64_t> costs(n * n, largest);
  for (std::size_t i = 0; i < H; ++i) {
    for (std::size_t j = 0; j < R; ++j) costs[i * n + j] = largest - overlap[i][j];
  }
  const auto assignment = linearSumAssignment(costs, static_cast<std::int64_t>(n));
  std::vector<std::int64_t> mapped(H, -1);
  for (std::size_t i = 0; i < H; ++i) {
    const auto r = assignment[i];
    // A column at or beyond R is padding, and a zero overlap is a match in name only; both leave
    // the speaker at -1.
    if (r < static_cast<std::int64_t>(R) && overlap[i][static_cast<std::size_t>(r)] > 0) {
      mapped[i] = r;
      result.mapping[hypSpeakers.labels[i]] = refSpeakers.labels[static_cast<std::size_t>(r)];
    }
  }

  std::vector<bool> scored(static_cast<std::size_t>(frames), true);
  if (collar > 0) {
    // The collar is a full width, half on each side of a boundary, and its edges are rounded
    // outward to whole frames.
    const double half = collar * 0.5;
    for (const auto& s : ref) {
      if (!(s.start < s.end)) continue;
      for (double t : {s.start, s.end}) {
        const auto lower = std::max<std::int64_t>(0, toFrame(std::floor((t - half) / frameStep)));
        const auto upper = std::min<std::int64_t>(frames, toFrame(std::ceil((t + half) / frameStep)));
        for (auto f = lower; f < upper; ++f) scored[static_cast<std::size_t>(f)] = false;
      }
    }
  }
  std::int64_t missed = 0, falseAlarm = 0, confused = 0, reference = 0;
  for (std::int64_t f = 0; f < frames; ++f) {
    if (!scored[static_cast<std::size_t>(f)]) continue;
    const auto& r = refActive[static_cast<std::size_t>(f)];
    const auto& h = hypActive[static_cast<std::size_t>(f)];
    const auto k = static_cast<std::int64_t>(std::count(r.begin(), r.end(), true));
    std::int64_t j = 0, correct = 0;
    for (std::size_t i = 0; i < H; ++i) {
      if (!h[i]) continue;
      ++j;
      if (mapped[i] >= 0 && r[static_cast<std::size_t>(mapped[i])]) ++correct;
    }
    // With k reference and j hypothesis speakers active, the surplus on either side is a miss or a
    // false alarm, and the min(k, j) pairs not matched through the mapping are confusion. For k =
    // 1, j = 2 and one correct, that is one false alarm and no confusion.
    missed += std::max<std::int64_t>(0, k - j);
    falseAlarm += std::max<std::int64_t>(0, j - k);
    confused += std::min(k, j) - correct;
    reference += k;
  }
  result.miss = static_cast<double>(missed) * frameStep;
  result.falseAlarm = static_cast<double>(falseAlarm) * frameStep;
  result.confusion = static_cast<double>(confused) * frameStep;
  result.totalRefSpeech = static_cast<double>(reference) * frameStep;
  // Without scored reference speech the rate is 0 by convention, even when falseAlarm is positive.
  result.der = result.totalRefSpeech > 0 ? (result.falseAlarm + result.miss + result.confusion) / result.totalRefSpeech : 0;
  return result;
}

}  // namespace sonwick

std::size_t std::hash<sonwick::DERSpeakerSegment>::operator()(const sonwick::DERSpeakerSegment& s) const noexcept {
  // Segment equality treats 0.0 and -0.0 as equal, so both must yield the same bits, or equal keys
  // would hash differently.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v); };
  std::size_t h = std::hash<std::string>{}(s.speaker);
  h ^= std::hash<std::uint64_t>{}(bits(s.start)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= std::hash<std::uint64_t>{}(bits(s.end)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
