/*
 * Turns per-window speaker weights into speaker segments on one time grid. buildSegments projects
 * each window frame onto the grid, sums votes per cluster and speech mass per frame, and derives
 * from the mass how many of the top-voted clusters are active. Runs of active frames become raw
 * segments, which pass through mergeSegments and then filterSegments. Both sort their input first,
 * because their single passes compare a segment only with the one before it. buildSpeakerDatabase
 * is a separate step that averages embeddings over finished segments.
 */
#include "speech/diarization/offline/OfflineReconstruction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sonwick {

// Subtracting the maximum first keeps every exponent at or below zero, so large inputs do not
// overflow: {1000, 1000} becomes ln(1 + 1) + 1000, about 1000.693.
float logSumExp(std::span<const float> values) {
  if (values.empty()) return -std::numeric_limits<float>::infinity();
  float m = values[0];
  for (float v : values) {
    if (v > m) m = v;
  }
  float sum = 0;
  for (float v : values) sum += std::exp(v - m);
  return std::log(sum) + m;
}

namespace {

// Orders by start, then end, then speaker id, so output does not depend on the order in which runs
// were closed. Ids compare as text, which puts "S10" before "S2".
void sortSegments(std::vector<TimedSpeakerSegment>& segments) {
  std::stable_sort(segments.begin(), segments.end(), [](const TimedSpeakerSegment& a, const TimedSpeakerSegment& b) {
    if (a.startTimeSeconds != b.startTimeSeconds) return a.startTimeSeconds < b.startTimeSeconds;
    if (a.endTimeSeconds != b.endTimeSeconds) return a.endTimeSeconds < b.endTimeSeconds;
    return a.speakerId < b.speakerId;
  });
}

float clampUnit(double value) { return static_cast<float>(value <= 0 ? 0.0 : (value > 1 ? 1.0 : value)); }

std::string fixedDecimal(const char* format, double value) {
  // snprintf cuts text that would exceed the buffer and still terminates it.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The best centroid by cosine (first strict maximum) with every cosine, or nothing when a
// value is not finite or a length differs.
std::optional<std::pair<std::size_t, std::vector<double>>> bestCentroid(const std::vector<double>& e,
                                                                        const std::vector<std::vector<double>>& centroids) {
  if (e.empty() || centroids.empty()) return std::nullopt;
  if (std::any_of(e.begin(), e.end(), [](double v) { return !std::isfinite(v); })) return std::nullopt;
  std::vector<double> cosines;
  double ee = 0;
  for (double v : e) ee += v * v;
  for (const auto& c : centroids) {
    if (c.size() != e.size()) return std::nullopt;
    double dot = 0, cc = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
      dot += e[i] * c[i];
      cc += c[i] * c[i];
    }
    const double cosine = dot / std::sqrt(ee * cc);
    // An all-zero embedding or centroid gives 0 / 0 here, so the whole lookup yields nothing
    // instead of ranking a NaN. The same test catches non-finite centroid values, which the check
    // on the embedding does not cover.
    if (!std::isfinite(cosine)) return std::nullopt;
    cosines.push_back(cosine);
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < cosines.size(); ++i) {
    if (cosines[i] > cosines[best]) best = i;
  }
  return std::make_pair(best, cosines);
}

}  // namespace

std::vector<TimedSpeakerSegment> OfflineReconstruction::buildSegments(
    const SegmentationOutput& segmentation, const std::vector<std::vector<std::int64_t>>& chunkAssignments,
    const std::vector<std::vector<double>>& centroids, const Reembed& reembed) const {
  const double d = segmentation.frameDuration;
  // Written as !(d > 0) so that a NaN duration is rejected along with zero and negative ones; d is
  // a divisor below.
  if (segmentation.numChunks <= 0 || segmentation.numFrames <= 0 || !(d > 0)) return {};
  // Windows without a recorded offset are taken to lie back to back, one window duration apart.
  auto chunkStart = [&](std::int64_t c) {
    return c < static_cast<std::int64_t>(segmentation.chunkOffsets.size())
               ? segmentation.chunkOffsets[static_cast<std::size_t>(c)]
               : static_cast<double>(c) * config_.segmentation.windowDurationSeconds;
  };
  // The grid must reach the end of the latest window, and offsets need not be ascending, so every
  // window is checked.
  double extent = 0;
  for (std::int64_t c = 0; c < segmentation.numChunks; ++c) {
    extent = std::max(extent, chunkStart(c) + static_cast<double>(segmentation.numFrames) * d);
  }
  const auto T = static_cast<std::size_t>(std::max<double>(1, std::ceil(extent / d)));
  // At least one cluster column exists even without centroids. Speech then still produces
  // segments, under "S1" and with an empty embedding.
  const std::size_t K = std::max<std::size_t>(1, centroids.size());
  const double mergeGap = std::max(config_.segmentation.minDurationOff, config_.postProcessing.minGapDurationSeconds);

  // The vote tables are flat, with cluster k of grid frame g at g * K + k.
  std::vector<double> voteSum(T * K, 0), voteCount(T * K, 0), speechMass(T, 0), coverage(T, 0);
  for (std::int64_t c = 0; c < segmentation.numChunks; ++c) {
    if (c >= static_cast<std::int64_t>(segmentation.speakerWeights.size())) continue;
    const auto& frames = segmentation.speakerWeights[static_cast<std::size_t>(c)];
    if (frames.empty()) continue;
    // A window without an assignment row gets -2 in each slot: it casts no votes, but its speech
    // still counts towards the number of speakers.
    const std::vector<std::int64_t> row = c < static_cast<std::int64_t>(chunkAssignments.size())
                                              ? chunkAssignments[static_cast<std::size_t>(c)]
                                              : std::vector<std::int64_t>(static_cast<std::size_t>(segmentation.numSpeakers), -2);
    const double start = chunkStart(c);
    for (std::size_t f = 0; f < frames.size(); ++f) {
      const auto& w = frames[f];
      // Rounds to the nearest grid frame: with d = 0.5, frame 1 of a window starting at 3.0 s
      // lands on 7. The clamp below keeps negative offsets and rounding past the end inside the
      // tables.
      const double position = std::round((static_cast<double>(f) * d + start) / d);
      const auto g = static_cast<std::size_t>(std::min<double>(std::max<double>(position, 0), static_cast<double>(T - 1)));
      // Slots of one window that map to the same cluster cast a single vote with the larger
      // weight, so a speaker split over two slots is not counted twice.
      std::vector<double> strongest(K, 0.0);
      for (std::size_t k = 0; k < std::min(row.size(), w.size()); ++k) {
        const auto cluster = row[k];
        if (cluster < 0 || cluster >= static_cast<std::int64_t>(K)) continue;
        auto& entry = strongest[static_cast<std::size_t>(cluster)];
        if (static_cast<double>(w[k]) > entry) entry = w[k];
      }
      // Mass is summed over all slots, assigned or not, so the speaker count does not depend on
      // clustering. Dividing by coverage later makes it an average over the overlapping windows.
      double mass = 0;
      for (float v : w) mass += v;
      speechMass[g] += mass;
      coverage[g] += 1;
      for (std::size_t k = 0; k < K; ++k) {
        // Only positive weights vote. A window where the cluster is silent leaves voteCount alone
        // and so does not lower the mean, which later serves as segment quality.
        if (strongest[k] > 0) {
          voteSum[g * K + k] += strongest[k];
          voteCount[g * K + k] += 1;
        }
      }
    }
  }
  std::vector<double> mean(T * K, 0);
  for (std::size_t i = 0; i < T * K; ++i) mean[i] = voteCount[i] == 0 ? 0 : voteSum[i] / voteCount[i];

  // A frame cannot have more active speakers than there are window slots or clusters.
  const auto ceiling = std::min<std::int64_t>(segmentation.numSpeakers, static_cast<std::int64_t>(K));
  std::vector<std::int64_t> speakerCount(T, 0);
  std::map<std::int64_t, std::int64_t> histogram;
  for (std::size_t g = 0; g < T; ++g) {
    // Frames no window touched keep a count of 0 and stay out of the histogram; this also avoids
    // dividing by zero.
    if (!(coverage[g] > 0)) continue;
    const auto n = static_cast<std::int64_t>(std::nearbyint(speechMass[g] / coverage[g]));  // halves to even
    speakerCount[g] = std::min(std::max<std::int64_t>(n, 0), ceiling);
    ++histogram[speakerCount[g]];
  }
  if (!histogram.empty()) {
    std::string line = "Speaker-count histogram ";
    bool first = true;
    for (const auto& [count, frames] : histogram) {
      line += (first ? "" : ", ") + std::to_string(count) + ":" + std::to_string(frames);
      first = false;
    }
    logger_.debug(line);
  }
  std::vector<std::vector<std::size_t>> active(T);
  for (std::size_t g = 0; g < T; ++g) {
    if (speakerCount[g] < 1) continue;
    std::vector<std::size_t> order(K);
    for (std::size_t k = 0; k < K; ++k) order[k] = k;
    // Clusters are ranked by summed votes, not by mean, so agreement between windows counts.
    // Stability settles ties in favour of the lower index, which is why a frame without votes
    // falls to cluster 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return voteSum[g * K + a] > voteSum[g * K + b]; });
    order.resize(std::min<std::size_t>(static_cast<std::size_t>(speakerCount[g]), K));
    active[g] = std::move(order);
  }

  if (reembed && config_.zeroVoteReembed.enabled && !centroids.empty()) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    // A frame qualifies when one speaker is talking but no cluster got a vote, so its current
    // cluster comes purely from the tie-break. Frames with two or more speakers are left out
    // because a single embedding could not name them all.
    auto zeroVote = [&](std::size_t g) {
      if (speakerCount[g] != 1) return false;
      for (std::size_t k = 0; k < K; ++k) {
        if (voteSum[g * K + k] != 0) return false;
      }
      return true;
    };
    for (std::size_t g = 0; g < T;) {
      if (!zeroVote(g)) {
        ++g;
        continue;
      }
      // The inner loop moves g past the run, leaving the half-open range [begin, g). Its length in
      // seconds decides whether re-embedding is worth requesting.
      const std::size_t begin = g;
      while (g < T && zeroVote(g)) ++g;
      if (static_cast<double>(g - begin) * d >= config_.zeroVoteReembed.minDurationSeconds) runs.emplace_back(begin, g);
    }
    for (const auto& [begin, end] : runs) {
      const double startSeconds = static_cast<double>(begin) * d;
      const double endSeconds = static_cast<double>(end) * d;
      const std::string span = "Zero-vote re-embed [" + fixedDecimal("%.2f", startSeconds) + "s–" + fixedDecimal("%.2f", endSeconds) + "s]: ";
      const auto embedding = reembed(startSeconds, endSeconds);
      std::optional<std::pair<std::size_t, std::vector<double>>> best;
      if (embedding) best = bestCentroid(std::vector<double>(embedding->begin(), embedding->end()), centroids);
      if (!best) {
        logger_.warning(span + "embedding failed; keeping tie-break assignment");
        continue;
      }
      // Replaces the tie-break for the whole run. The votes stay zero, so these frames add 0 to
      // the score of the segment they join.
      for (std::size_t g = begin; g < end; ++g) active[g] = {best->first};
      std::string cosines;
      for (double c : best->second) cosines += (cosines.empty() ? "" : ", ") + fixedDecimal("%.3f", c);
      logger_.info(span + "assigned S" + std::to_string(best->first + 1) + " (cosines [" + cosines + "])");
    }
  }

  auto embeddingOf = [&](std::size_t cluster) {
    if (cluster < centroids.size()) return std::vector<float>(centroids[cluster].begin(), centroids[cluster].end());
    return std::vector<float>(centroids.empty() ? 0 : centroids.front().size(), 0.0f);
  };
  // A cluster's unbroken run of active frames. At most one is open per cluster, and scoreSum /
  // frameCount becomes the segment's quality.
  struct Accumulator {
    double start, end, scoreSum;
    std::int64_t frameCount;
  };
  std::map<std::size_t, Accumulator> open;
  std::vector<TimedSpeakerSegment> segments;
  auto close = [&](std::size_t cluster, const Accumulator& run, double end) {
    const double quality = run.frameCount >= 1 ? run.scoreSum / static_cast<double>(run.frameCount) : 0;
    segments.emplace_back("S" + std::to_string(cluster + 1), embeddingOf(cluster), static_cast<float>(run.start),
                          static_cast<float>(end), clampUnit(quality));
  };
  for (std::size_t g = 0; g < T; ++g) {
    const double s = static_cast<double>(g) * d;
    const double e = d + static_cast<double>(g) * d;
    const auto& clusters = active[g];
    // Runs whose cluster is no longer active end at the start of this frame. erase returns the
    // next iterator, so the loop can go on after removing an entry.
    for (auto it = open.begin(); it != open.end();) {
      if (std::find(clusters.begin(), clusters.end(), it->first) == clusters.end()) {
        close(it->first, it->second, s);
        it = open.erase(it);
      } else {
        ++it;
      }
    }
    for (auto cluster : clusters) {
      const double score = cluster < K ? mean[g * K + cluster] : 0;
      auto it = open.find(cluster);
      if (it != open.end()) {
        it->second.end = e;
        it->second.scoreSum += score;
        it->second.frameCount += 1;
      } else {
        open.emplace(cluster, Accumulator{s, e, score, 1});
      }
    }
  }
  // Runs still active in the last frame were not closed by the loop and end at their own last
  // frame.
  for (const auto& [cluster, run] : open) {
    if (run.start < run.end) close(cluster, run, run.end);
  }
  // Merging comes first so that short pieces with small gaps can together reach the minimum
  // duration the filter demands.
  return filterSegments(mergeSegments(std::move(segments), mergeGap));
}

// Only neighbours in sorted order can join, so a segment of another speaker sorted between two
// pieces keeps them apart, however small the gap. The merged segment keeps the embedding of its
// first piece.
std::vector<TimedSpeakerSegment> OfflineReconstruction::mergeSegments(std::vector<TimedSpeakerSegment> segments,
                                                                      double maxGap) {
  if (segments.empty()) return segments;
  sortSegments(segments);
  std::vector<TimedSpeakerSegment> out;
  TimedSpeakerSegment current = segments.front();
  for (std::size_t i = 1; i < segments.size(); ++i) {
    const auto& next = segments[i];
    if (next.speakerId == current.speakerId &&
        static_cast<double>(next.startTimeSeconds) - static_cast<double>(current.endTimeSeconds) <= maxGap) {
      const double d1 = current.endTimeSeconds - current.startTimeSeconds;
      const double d2 = next.endTimeSeconds - next.startTimeSeconds;
      // Quality is weighted by duration: 2 s at 0.9 and 0.95 s at 0.6 give 2.37 / 2.95, about
      // 0.803. Two zero-length pieces have no weights to use and take the plain average.
      const float quality = d1 + d2 > 0 ? clampUnit((d1 * current.qualityScore + d2 * next.qualityScore) / (d1 + d2))
                                        : clampUnit((current.qualityScore + next.qualityScore) * 0.5f);
      // The later end is taken because the next segment may lie wholly inside the current one;
      // overlap is a negative gap and merges too.
      current = TimedSpeakerSegment(current.speakerId, current.embedding, current.startTimeSeconds,
                                    std::max(current.endTimeSeconds, next.endTimeSeconds), quality);
    } else {
      out.push_back(std::move(current));
      current = next;
    }
  }
  out.push_back(std::move(current));
  return out;
}

std::vector<TimedSpeakerSegment> OfflineReconstruction::filterSegments(std::vector<TimedSpeakerSegment> segments) const {
  sortSegments(segments);
  const float minimum = std::max(static_cast<float>(config_.segmentation.minDurationOn),
                                 static_cast<float>(config_.embedding.minSegmentDurationSeconds));
  // The length limit is inclusive, and the negated comparison also drops segments whose length is
  // NaN.
  std::erase_if(segments, [&](const TimedSpeakerSegment& s) { return !(s.endTimeSeconds - s.startTimeSeconds >= minimum); });
  if (!config_.postProcessing.exclusiveSegments) return segments;
  const auto remainderMinimum = static_cast<float>(config_.embedding.minSegmentDurationSeconds);
  std::vector<TimedSpeakerSegment> kept;
  for (const auto& s : segments) {
    // Earlier segments win: a later one is cut to begin where the last kept one ends. Kept ends
    // only increase, so looking at the last is enough.
    const float start = kept.empty() ? s.startTimeSeconds : std::max(kept.back().endTimeSeconds, s.startTimeSeconds);
    if (s.endTimeSeconds <= start || remainderMinimum > s.endTimeSeconds - start) continue;
    const float whole = s.endTimeSeconds - s.startTimeSeconds;
    // Quality shrinks with the share of the segment that survives: 3 to 8 s cut to 5 to 8 s keeps
    // 3 / 5 of its score.
    const float factor = whole > 0 ? (s.endTimeSeconds - start) / whole : 1.0f;
    kept.emplace_back(s.speakerId, s.embedding, start, s.endTimeSeconds, clampUnit(s.qualityScore * factor));
  }
  return kept;
}

// Gives each speaker the plain mean of its segment embeddings, whatever their durations. The first
// segment fixes the vector length: extra values in later ones are ignored, while shorter ones
// still count in the divisor.
std::map<std::string, std::vector<float>> OfflineReconstruction::buildSpeakerDatabase(
    const std::vector<TimedSpeakerSegment>& segments) {
  std::map<std::string, std::vector<float>> sums;
  std::map<std::string, int> counts;
  for (const auto& s : segments) {
    auto [it, inserted] = sums.emplace(s.speakerId, s.embedding);
    if (!inserted) {
      for (std::size_t i = 0; i < it->second.size() && i < s.embedding.size(); ++i) it->second[i] += s.embedding[i];
    }
    ++counts[s.speakerId];
  }
  for (auto& [id, sum] : sums) {
    const float scale = 1.0f / static_cast<float>(counts[id]);
    for (float& v : sum) v *= scale;
  }
  return sums;
}

}  // namespace sonwick
