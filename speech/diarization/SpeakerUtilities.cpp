/*
 * Compares speaker embeddings by cosine distance and turns the results into assignments, new
 * speakers, updated histories and merged speakers. The distance from findClosestSpeaker can be
 * judged by shouldAssignSpeaker; createSpeaker and updateSpeakerWithSegment then check and
 * normalize a vector before it is used. The second half builds one embedding per speaker from a
 * finished result: segments become intervals, other speakers' time is cut out, chunks are clipped
 * to what remains, and chunks that agree are averaged by clean seconds. Unusable input shows up as
 * infinity, an empty optional, a failure value or a missing map key.
 */
#include "speech/diarization/SpeakerUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "speech/runtime/StringUtils.h"
#include "speech/diarization/AudioValidation.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace {
// The function-local static is built on first use, and C++ runs that initialization once even when
// several threads arrive together.
const AppLogger& logger() {
  static const AppLogger instance("SpeakerUtilities");
  return instance;
}
constexpr float kInfinity = std::numeric_limits<float>::infinity();
WallTime utilitiesNow() { return quillory::SystemClock::instance().wallNow(); }
}  // namespace

// The default name reads this->id because the parameter id has already been moved from. This
// relies on the class declaring id before name, since members are initialized in declaration
// order. Id "9" without a name gives "Speaker 9".
SpeakerUtilities::SpeakerCreationParams::SpeakerCreationParams(std::string id, std::optional<std::string> name,
                                                               float duration, std::vector<float> embedding,
                                                               WallTime createdAt, WallTime updatedAt)
    : id(std::move(id)),
      name(name.value_or("Speaker " + this->id)),
      duration(duration),
      embedding(std::move(embedding)),
      createdAt(createdAt),
      updatedAt(updatedAt) {}

float SpeakerUtilities::cosineDistance(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size() || a.empty()) {
    logger().error("Invalid embeddings: a.count=" + std::to_string(a.size()) + ", b.count=" + std::to_string(b.size()));
    return kInfinity;
  }
  float dot = 0, na = 0, nb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    dot += a[i] * b[i];
    na += a[i] * a[i];
    nb += b[i] * b[i];
  }
  // The negated test also catches NaN, and it keeps the division below from dividing by zero.
  if (!(na > 0) || !(nb > 0)) {
    logger().warning("Zero magnitude embedding detected");
    return kInfinity;
  }
  // Squared lengths within 0.001 of 1 count as unit length, and the dot product is taken as it is.
  // {1.0004, 0} has squared length 1.0008 and passes, so its small scale error stays in the
  // result.
  const float similarity = (std::fabs(na - 1) <= 0.001f && std::fabs(nb - 1) <= 0.001f)
                               ? dot
                               : dot / (std::sqrt(na) * std::sqrt(nb));
  // An unscaled dot product or rounding can fall slightly outside [-1, 1], so both ends are
  // clamped to keep the distance between 0 and 2.
  if (similarity <= -1) return 2.0f;
  return 1 - std::min(1.0f, similarity);
}

bool SpeakerUtilities::validateEmbedding(const std::vector<float>& embedding, float minMagnitude) {
  if (embedding.empty()) {
    logger().error("Empty embedding");
    return false;
  }
  const float magnitude = std::sqrt(sumOfSquares(embedding));
  // A NaN element makes the magnitude NaN, which fails here and is logged as low magnitude. An
  // infinite element passes, which is why the loop below is still needed.
  if (!(magnitude > minMagnitude)) {
    logger().warning("Low magnitude embedding: " + StringUtils::shortestDecimal(magnitude));
    return false;
  }
  for (float v : embedding) {
    if (!std::isfinite(v)) {
      logger().error("Embedding contains NaN or Inf");
      return false;
    }
  }
  return true;
}

SpeakerUtilities::AssignmentDecision SpeakerUtilities::shouldAssignSpeaker(float distance, float duration,
                                                                           const AssignmentConfig& config) {
  const float confidence = 1 - distance;
  if (distance < 0.2f) {
    return {true, duration >= config.minSpeakerDuration, confidence, "Very high confidence match"};
  }
  if (distance < config.maxDistanceForAssignment && duration >= config.minSegmentDuration) {
    return {true, duration >= config.minSpeakerDuration && distance <= config.maxDistanceForUpdate, confidence,
            "Sufficient confidence and duration"};
  }
  // When both limits fail, the distance is the reason given.
  if (distance >= config.maxDistanceForAssignment) return {false, false, confidence, "Distance too far"};
  return {false, false, confidence, "Duration too short"};
}

// cosineDistance returns infinity for an unusable pair, and infinity is not less than the starting
// value, so such candidates are passed over. If none is usable, the result is an empty optional
// with an infinite distance.
std::pair<std::optional<Speaker>, float> SpeakerUtilities::findClosestSpeaker(const std::vector<float>& embedding,
                                                                              const std::vector<Speaker>& candidates) {
  std::optional<Speaker> best;
  float bestDistance = kInfinity;
  for (const auto& candidate : candidates) {
    const float d = cosineDistance(embedding, candidate.currentEmbedding);
    // Strictly less, so the earliest of equally close candidates wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return {best, bestDistance};
}

// Returns either normalized parameters for a Speaker or the reason for refusal. Duration is
// checked first, so a short segment with a bad embedding reports its duration.
SpeakerUtilities::SpeakerCreationResult SpeakerUtilities::validateSpeakerCreation(
    const std::string& id, const std::optional<std::string>& name, float duration, const std::vector<float>& embedding,
    const AssignmentConfig& config) {
  // Written as a negation so that a NaN duration is refused too.
  if (!(duration >= config.minSpeakerDuration)) {
    return CreationFailure{"Duration " + StringUtils::shortestDecimal(duration) + " < minimum " + StringUtils::shortestDecimal(config.minSpeakerDuration)};
  }
  if (!validateEmbedding(embedding)) return CreationFailure{"Invalid embedding: failed quality checks"};
  // One clock reading serves both timestamps, so a new speaker starts with createdAt equal to
  // updatedAt.
  const WallTime t = utilitiesNow();
  return SpeakerCreationParams(id, name, duration, l2Normalize(embedding), t, t);
}

// Wraps validateSpeakerCreation for callers that need just the speaker: the reason goes to the log
// and the caller sees an empty optional.
std::optional<Speaker> SpeakerUtilities::createSpeaker(const std::string& id, const std::optional<std::string>& name,
                                                       float duration, const std::vector<float>& embedding,
                                                       const AssignmentConfig& config) {
  auto result = validateSpeakerCreation(id, name, duration, embedding, config);
  if (auto* failure = std::get_if<CreationFailure>(&result)) {
    logger().error("Failed to create speaker: " + failure->reason);
    return std::nullopt;
  }
  const auto& p = std::get<SpeakerCreationParams>(result);
  return Speaker(p.id, p.name, p.embedding, p.duration, p.createdAt, p.updatedAt, false);
}

// Both vectors are brought to unit length first, so that alpha alone sets their shares and not
// their magnitudes. Blending {1, 0} and {0, 1} with alpha 0.5 gives {0.5, 0.5}, which the final
// normalization turns into about {0.707, 0.707}.
std::optional<std::vector<float>> SpeakerUtilities::updateEmbedding(const std::vector<float>& current,
                                                                    const std::vector<float>& newEmbedding,
                                                                    float alpha) {
  if (current.empty() || current.size() != newEmbedding.size() || !validateEmbedding(newEmbedding)) {
    logger().error("Invalid embeddings for update");
    return std::nullopt;
  }
  const auto c = l2Normalize(current);
  const auto n = l2Normalize(newEmbedding);
  std::vector<float> blend(c.size());
  for (std::size_t i = 0; i < c.size(); ++i) blend[i] = alpha * c[i] + (1 - alpha) * n[i];
  return l2Normalize(blend);
}

// Works on its own copy of the list, so a caller's history changes only when it stores the result.
// The embedding is kept as given, without normalization.
std::optional<SpeakerUtilities::RawEmbeddingUpdate> SpeakerUtilities::addRawEmbedding(
    std::vector<RawEmbedding> list, Uuid segmentId, const std::vector<float>& embedding, WallTime timestamp,
    std::size_t maxCapacity) {
  if (!validateEmbedding(embedding)) {
    logger().warning("Invalid embedding for segment " + segmentId.string());
    return std::nullopt;
  }
  if (maxCapacity == 0) return std::nullopt;  // nothing can be kept
  // One entry leaves the front for the one appended at the back, so a list at capacity stays at
  // that size.
  if (list.size() >= maxCapacity) list.erase(list.begin());
  list.emplace_back(segmentId, embedding, timestamp);
  // The size has to be read before the list is moved into the result.
  const bool recalc = list.size() >= 3;
  return RawEmbeddingUpdate{std::move(list), recalc};
}

// An unknown segment returns the list as it came, with nothing removed and no recalculation.
// Otherwise recalculation is requested as long as an entry is left.
SpeakerUtilities::RawEmbeddingRemoval SpeakerUtilities::removeRawEmbedding(std::vector<RawEmbedding> list,
                                                                           Uuid segmentId) {
  auto it = std::find_if(list.begin(), list.end(), [&](const RawEmbedding& e) { return e.segmentId == segmentId; });
  if (it == list.end()) return {std::move(list), std::nullopt, false};
  // Copied out first, because erase invalidates the iterator.
  RawEmbedding removed = *it;
  list.erase(it);
  const bool nonEmpty = !list.empty();
  return {std::move(list), removed, nonEmpty};
}

// Computes a speaker's next state from one segment without touching the inputs. A segment that is
// too short or has an unusable embedding yields an empty optional before any state is built.
std::optional<SpeakerUtilities::SpeakerUpdateResult> SpeakerUtilities::updateSpeakerWithSegment(
    const std::vector<float>& currentMainEmbedding, const std::vector<RawEmbedding>& currentRawEmbeddings,
    float currentDuration, float segmentDuration, const std::vector<float>& segmentEmbedding, Uuid segmentId,
    float alpha, float minSegmentDuration) {
  if (!(segmentDuration >= minSegmentDuration)) return std::nullopt;
  if (!validateEmbedding(segmentEmbedding)) return std::nullopt;
  const auto s = l2Normalize(segmentEmbedding);
  // The normalized vector is checked as well, since it is what enters the history and the blend.
  if (!validateEmbedding(s)) {
    logger().warning("Invalid embedding for segment " + segmentId.string());
    return std::nullopt;
  }
  std::vector<RawEmbedding> list = currentRawEmbeddings;
  if (list.size() >= Speaker::historyCap) list.erase(list.begin());
  list.emplace_back(segmentId, s, utilitiesNow());
  SpeakerUpdateResult result;
  // Can be empty inside a present result: if the current embedding is empty or of another length,
  // updateEmbedding fails while the history and duration still advance. Callers have to check this
  // field on its own.
  result.updatedMainEmbedding = updateEmbedding(currentMainEmbedding, s, alpha);
  result.shouldRecalculate = list.size() >= 3;
  result.updatedRawEmbeddings = std::move(list);
  result.updatedDuration = currentDuration + segmentDuration;
  return result;
}

// A joined list that fits maxCapacity keeps its input order, speaker 1 first; a longer one is
// sorted newest first and cut. Two histories of 30 with capacity 50 lose their 10 oldest entries.
// The new main embedding averages just the entries that were kept.
SpeakerUtilities::MergeResult SpeakerUtilities::mergeSpeakers(const std::vector<RawEmbedding>& speaker1Raw,
                                                              float speaker1Duration,
                                                              const std::vector<RawEmbedding>& speaker2Raw,
                                                              float speaker2Duration, std::size_t maxCapacity) {
  std::vector<RawEmbedding> merged = speaker1Raw;
  merged.insert(merged.end(), speaker2Raw.begin(), speaker2Raw.end());
  if (merged.size() > maxCapacity) {
    // The stable sort keeps speaker 1's entries ahead of speaker 2's on equal timestamps, so they
    // survive the cut first.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const RawEmbedding& a, const RawEmbedding& b) { return a.timestamp > b.timestamp; });
    merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(maxCapacity), merged.end());
  }
  // Copied out because the return statement moves merged away before it computes the average.
  std::vector<std::vector<float>> embeddings;
  for (const auto& e : merged) embeddings.push_back(e.embedding);
  return {std::move(merged), speaker1Duration + speaker2Duration, averageEmbeddings(embeddings)};
}

// The first vector fixes the length, and vectors of a different length are left out without a log
// line.
std::optional<std::vector<float>> SpeakerUtilities::averageEmbeddings(const std::vector<std::vector<float>>& embeddings) {
  if (embeddings.empty() || embeddings.front().empty()) return std::nullopt;
  const std::size_t d = embeddings.front().size();
  std::vector<float> sum(d, 0.0f);
  int count = 0;
  for (const auto& e : embeddings) {
    if (e.size() != d) continue;
    for (std::size_t i = 0; i < d; ++i) sum[i] += e[i];
    ++count;
  }
  // count is at least 1, because the first vector matches its own length.
  for (float& v : sum) v /= static_cast<float>(count);
  return l2Normalize(sum);
}

std::vector<SpeakerUtilities::Interval> SpeakerUtilities::mergeIntervals(std::vector<Interval> intervals) {
  // Drops empty and reversed intervals as well as those with a NaN bound.
  std::erase_if(intervals, [](const Interval& i) { return !(i.second > i.first); });
  std::stable_sort(intervals.begin(), intervals.end(),
                   [](const Interval& a, const Interval& b) { return a.first < b.first; });
  std::vector<Interval> merged;
  for (const auto& i : intervals) {
    // The >= joins intervals that merely touch, so 0-1 and 1-1.5 become 0-1.5.
    if (!merged.empty() && merged.back().second >= i.first) {
      // The maximum matters for an interval inside the previous one: 2-3 after 0-10 must leave the
      // end at 10.
      merged.back().second = std::max(merged.back().second, i.second);
    } else {
      merged.push_back(i);
    }
  }
  return merged;
}

// The cursor marks how far an own interval has been dealt with. others must be sorted by start,
// because an earlier interval met late lies behind the cursor and would stay in the output.
std::vector<SpeakerUtilities::Interval> SpeakerUtilities::subtractIntervals(const std::vector<Interval>& own,
                                                                            const std::vector<Interval>& others) {
  std::vector<Interval> out;
  for (const auto& [s, e] : own) {
    double cursor = s;
    for (const auto& [os, oe] : others) {
      if (!(oe > cursor && os < e)) continue;
      if (cursor < os) out.emplace_back(cursor, os);
      cursor = std::max(cursor, oe);
    }
    if (e > cursor) out.emplace_back(cursor, e);
  }
  return out;
}

// Splits time so that a moment covered by several lists is counted once overall. Lists 0-4 and 2-4
// share 2-4 equally and get 3 and 1. Intervals within one list must not overlap, since active
// holds a list once and the first end would remove it.
std::vector<float> SpeakerUtilities::apportionCleanTime(const std::vector<std::vector<Interval>>& overlapLists) {
  struct Event {
    double time;
    bool isEnd;
    std::size_t list;
  };
  std::vector<Event> events;
  for (std::size_t k = 0; k < overlapLists.size(); ++k) {
    for (const auto& [s, e] : overlapLists[k]) {
      if (!(s < e)) continue;
      events.push_back({s, false, k});
      events.push_back({e, true, k});
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    if (a.time != b.time) return a.time < b.time;
    // Ends come before starts at the same time. With two touching intervals of one list, the other
    // order would insert a list that is already active and then erase it, losing the second
    // interval.
    return a.isEnd && !b.isEnd;
  });
  std::vector<double> credit(overlapLists.size(), 0.0);
  std::set<std::size_t> active;
  double previous = events.empty() ? 0 : events.front().time;
  for (const auto& event : events) {
    // The stretch since the previous event goes to the lists active during it, so it is credited
    // before this event changes the set.
    const double span = event.time - previous;
    if (span > 0 && !active.empty()) {
      for (auto k : active) credit[k] += span / static_cast<double>(active.size());
    }
    if (event.isEnd) {
      active.erase(event.list);
    } else {
      active.insert(event.list);
    }
    previous = event.time;
  }
  return std::vector<float>(credit.begin(), credit.end());
}

// Clean time is a speaker's own speech minus everyone else's. A speaker with too little of it, or
// whose chunks disagree, gets no entry, so callers must expect missing keys.
std::map<std::string, std::vector<float>> SpeakerUtilities::cleanEmbeddingsBySpeaker(
    const DiarizationResult& result, double minChunkCleanSpeech, double minTotalCleanSpeech,
    float maxDistanceToMedoid, double minConsensus, std::int64_t minChunks) {
  std::map<std::string, std::vector<float>> out;
  if (!result.chunkEmbeddings) {
    logger().warning("cleanEmbeddingsBySpeaker needs chunk embeddings; set exposeChunkEmbeddings = true");
    return out;
  }
  std::map<std::string, std::vector<Interval>> speech;
  for (const auto& segment : result.segments) {
    if (segment.endTimeSeconds > segment.startTimeSeconds) {
      speech[segment.speakerId].emplace_back(segment.startTimeSeconds, segment.endTimeSeconds);
    }
  }
  // A speaker needs a chunk to get an embedding, but the segments of speakers without chunks still
  // count as overlap below.
  std::set<std::string> speakers;
  for (const auto& chunk : *result.chunkEmbeddings) {
    if (!chunk.speakerId.empty()) speakers.insert(chunk.speakerId);
  }
  std::map<std::string, std::vector<Interval>> clean;
  for (const auto& speaker : speakers) {
    std::vector<Interval> others;
    for (const auto& [id, intervals] : speech) {
      if (id != speaker) others.insert(others.end(), intervals.begin(), intervals.end());
    }
    auto ownIt = speech.find(speaker);
    const auto own = ownIt == speech.end() ? std::vector<Interval>{} : mergeIntervals(ownIt->second);
    // The gathered segments of several speakers are in no common order, so they are merged first
    // to give subtractIntervals sorted input.
    clean[speaker] = subtractIntervals(own, mergeIntervals(std::move(others)));
  }

  // slot is the chunk's index in its speaker's overlapLists. Those lists also hold chunks that
  // never become entries, so an entry's own position could point at the wrong credit.
  struct Entry {
    std::vector<float> embedding;
    std::size_t slot;
  };
  std::map<std::string, std::vector<std::vector<Interval>>> overlapLists;
  std::map<std::string, std::vector<Entry>> entries;
  for (const auto& chunk : *result.chunkEmbeddings) {
    if (chunk.speakerId.empty()) continue;
    if (std::any_of(chunk.embedding256.begin(), chunk.embedding256.end(), [](float v) { return !std::isfinite(v); })) {
      continue;
    }
    if (!validateEmbedding(chunk.embedding256)) continue;
    std::vector<Interval> overlaps;
    for (const auto& [s, e] : clean[chunk.speakerId]) {
      const double start = std::max(s, chunk.startTimeSeconds);
      const double end = std::min(e, chunk.endTimeSeconds);
      if (end > start) overlaps.emplace_back(start, end);
    }
    double cleanSeconds = 0;
    for (const auto& [s, e] : overlaps) cleanSeconds += e - s;
    // Stored even when the chunk falls short of minChunkCleanSpeech, so that it still takes its
    // share of the credit and counts in the speaker's total.
    auto& lists = overlapLists[chunk.speakerId];
    lists.push_back(std::move(overlaps));
    if (cleanSeconds >= minChunkCleanSpeech) {
      entries[chunk.speakerId].push_back({l2Normalize(chunk.embedding256), lists.size() - 1});
    }
  }

  for (const auto& [speaker, list] : entries) {
    const std::size_t d = list.front().embedding.size();
    if (std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.embedding.size() != d; })) {
      logger().warning("Mixed embedding sizes for speaker " + speaker + "; skipping");
      continue;
    }
    const std::size_t n = list.size();
    // An n by n matrix stored row by row. Distance is symmetric, so a pair is computed once and
    // written twice, and the diagonal stays 0.
    std::vector<float> distance(n * n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) {
        distance[i * n + j] = distance[j * n + i] = cosineDistance(list[i].embedding, list[j].embedding);
      }
    }
    std::vector<std::size_t> inliers;
    if (n == 1) {
      inliers = {0};
    } else if (n == 2) {
      // Of two chunks neither is more central, so they must agree with each other or the speaker
      // is dropped. distance[1] is row 0, column 1.
      if (!(distance[1] <= maxDistanceToMedoid)) continue;
      inliers = {0, 1};
    } else {
      // The medoid is the chunk with the smallest sum of distances to the others, the first one on
      // a tie. It serves as the reference for rejecting outliers.
      std::size_t medoid = 0;
      float bestSum = kInfinity;
      for (std::size_t i = 0; i < n; ++i) {
        float rowSum = 0;
        for (std::size_t j = 0; j < n; ++j) rowSum += distance[i * n + j];
        if (rowSum < bestSum) {
          bestSum = rowSum;
          medoid = i;
        }
      }
      for (std::size_t i = 0; i < n; ++i) {
        if (i == medoid || distance[i * n + medoid] <= maxDistanceToMedoid) inliers.push_back(i);
      }
    }
    if (static_cast<std::int64_t>(inliers.size()) < minChunks) continue;
    // Credit covers outliers and short chunks too, so total is the speaker's whole covered clean
    // time and not just that of the inliers.
    const auto credit = apportionCleanTime(overlapLists[speaker]);
    float total = 0;
    for (float c : credit) total += c;
    std::vector<float> weights;
    float weightSum = 0;
    for (auto i : inliers) {
      weights.push_back(credit[list[i].slot]);
      weightSum += weights.back();
    }
    // Both an absolute minimum and a share must be met. Credits 3, 2 and 1 with the last chunk an
    // outlier and minConsensus 0.5 give 5 seconds against a required 3.
    if (!(static_cast<double>(weightSum) >= minTotalCleanSpeech &&
          static_cast<double>(weightSum) >= static_cast<double>(total) * minConsensus)) {
      continue;
    }
    // Chunks count by their credited seconds. Dividing by weightSum is unnecessary, because
    // l2Normalize removes the scale.
    std::vector<float> sum(d, 0.0f);
    for (std::size_t k = 0; k < inliers.size(); ++k) {
      const auto& e = list[inliers[k]].embedding;
      for (std::size_t i = 0; i < d; ++i) sum[i] += weights[k] * e[i];
    }
    out[speaker] = l2Normalize(sum);
  }
  return out;
}

}  // namespace sonwick
