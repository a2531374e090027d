#include "speech/diarization/SpeakerManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "speech/runtime/StringUtils.h"
#include "speech/diarization/AudioValidation.h"
#include "speech/diarization/SpeakerUtilities.h"

namespace sonwick {

namespace {
WallTime managerNow() { return quillory::SystemClock::instance().wallNow(); }
constexpr float infinity = std::numeric_limits<float>::infinity();
}  // namespace

SpeakerManager::SpeakerManager(float speakerThreshold, float embeddingThreshold, float minSpeechDuration,
                               float minEmbeddingUpdateDuration)
    : speakerThreshold(speakerThreshold),
      embeddingThreshold(embeddingThreshold),
      minSpeechDuration(minSpeechDuration),
      minEmbeddingUpdateDuration(minEmbeddingUpdateDuration) {}

void SpeakerManager::initializeKnownSpeakers(const std::vector<Speaker>& speakers, SpeakerInitializationMode mode,
                                             bool preserveIfPermanent) {
  if (mode == SpeakerInitializationMode::reset) reset(preserveIfPermanent);
  std::int64_t m = 0;
  for (const auto& known : speakers) {
    if (known.currentEmbedding.size() != embeddingSize) {
      logger_.warning("Skipping speaker " + known.id +
                      " - invalid embedding size: " + std::to_string(known.currentEmbedding.size()));
      continue;
    }
    auto it = speakerDatabase_.find(known.id);
    if (it == speakerDatabase_.end()) {
      speakerDatabase_.emplace(known.id, known);
    } else {
      Speaker& stored = it->second;
      const bool protectedSpeaker = stored.isPermanent && preserveIfPermanent;
      switch (mode) {
        case SpeakerInitializationMode::reset:
        case SpeakerInitializationMode::overwrite:
          if (protectedSpeaker) {
            logger_.warning("Failed to overwrite Speaker " + known.id + " because it is permanent. Skipping");
            continue;
          }
          logger_.warning("Speaker " + known.id + " is already initialized. Overwriting old speaker.");
          stored = known;
          break;
        case SpeakerInitializationMode::merge:
          if (protectedSpeaker) {
            logger_.warning("Failed to merge Speaker " + known.id + " into Speaker " + stored.id +
                            " because the existing speaker is permanent. Skipping");
            continue;
          }
          logger_.warning("Speaker " + known.id + " is already initialized. Merging with old speaker.");
          stored.mergeWith(known, known.name);
          break;
        case SpeakerInitializationMode::skip:
          logger_.warning("Speaker " + known.id + " is already initialized. Skipping new speaker.");
          continue;
      }
    }
    if (auto number = parseSpeakerNumber(known.id)) m = std::max(m, *number);
    logger_.info("Initialized known speaker: " + known.id + " with " + std::to_string(known.rawEmbeddings.size()) +
                 " raw embeddings");
  }
  highestSpeakerId_ = m;
  nextSpeakerId_ = m + 1;
  logger_.info("Initialized with " + std::to_string(speakerDatabase_.size()) +
               " known speakers, next ID will be: " + std::to_string(m + 1));
}

void SpeakerManager::reset(bool keepIfPermanent) {
  if (!keepIfPermanent) {
    speakerDatabase_.clear();
    nextSpeakerId_ = 1;
    highestSpeakerId_ = 0;
  } else {
    std::erase_if(speakerDatabase_, [](const auto& entry) { return !entry.second.isPermanent; });
    std::int64_t m = 0;
    for (const auto& [id, speaker] : speakerDatabase_) {
      if (auto number = parseSpeakerNumber(id)) m = std::max(m, *number);
    }
    highestSpeakerId_ = m;
    nextSpeakerId_ = m + 1;
  }
  logger_.info("Speaker database reset");
}

std::optional<Speaker> SpeakerManager::assignSpeaker(const std::vector<float>& embedding, float speechDuration,
                                                     float, std::optional<float> threshold,
                                                     std::optional<std::string>) {
  if (embedding.size() != embeddingSize) {
    logger_.error("Invalid embedding size: " + std::to_string(embedding.size()));
    return std::nullopt;
  }
  const auto normalized = l2Normalize(embedding);
  const float t = threshold.value_or(speakerThreshold);
  const auto [nearest, distance] = findNearestSpeaker(normalized);
  if (nearest && distance < t) {
    updateExistingSpeaker(*nearest, normalized, speechDuration, distance);
    return speakerDatabase_.at(*nearest);
  }
  if (!(speechDuration >= minSpeechDuration)) {
    logger_.debug("Audio segment too short (" + StringUtils::shortestDecimal(speechDuration) + "s) to create new speaker");
    return std::nullopt;
  }
  // Seeding sets the counter from the known speakers of that call alone, so the formed id can
  // already be taken: move on to the next free number rather than overwrite that speaker.
  while (speakerDatabase_.count(std::to_string(nextSpeakerId_)) != 0) ++nextSpeakerId_;
  const std::int64_t number = nextSpeakerId_;
  const std::string id = std::to_string(number);
  nextSpeakerId_ += 1;
  highestSpeakerId_ = std::max(highestSpeakerId_, number);
  const WallTime t0 = managerNow();
  Speaker speaker(id, "Speaker " + id, normalized, speechDuration, t0, t0, false);
  speaker.addRawEmbedding(RawEmbedding(Uuid::random(), normalized, t0));
  auto [it, inserted] = speakerDatabase_.insert_or_assign(id, std::move(speaker));
  logger_.info("Created new speaker " + id + " (distance to closest: " + StringUtils::shortestDecimal(distance) + ")");
  return it->second;
}

std::pair<std::optional<std::string>, float> SpeakerManager::findNearestSpeaker(
    const std::vector<float>& embedding) const {
  std::optional<std::string> best;
  float bestDistance = infinity;
  for (const auto& [id, speaker] : speakerDatabase_) {
    const float d = SpeakerUtilities::cosineDistance(embedding, speaker.currentEmbedding);
    if (d < bestDistance) {
      bestDistance = d;
      best = id;
    }
  }
  return {best, bestDistance};
}

void SpeakerManager::updateExistingSpeaker(const std::string& speakerId, const std::vector<float>& embedding,
                                           float duration, float distance) {
  auto it = speakerDatabase_.find(speakerId);
  if (it == speakerDatabase_.end()) {
    logger_.error("Speaker " + speakerId + " not found in database");
    return;
  }
  Speaker& speaker = it->second;
  if (distance < embeddingThreshold) {
    if (sumOfSquares(embedding) > Speaker::energyFloor) {
      speaker.updateMainEmbedding(duration, embedding, Uuid::random(), 0.9f);
    }
  } else {
    speaker.duration += duration;
    speaker.updatedAt = managerNow();
  }
}

std::pair<std::optional<std::string>, float> SpeakerManager::findSpeaker(const std::vector<float>& embedding,
                                                                         std::optional<float> threshold) const {
  const float t = threshold.value_or(speakerThreshold);
  auto [id, d] = findNearestSpeaker(embedding);
  if (id && d <= t) return {id, d};
  return {std::nullopt, infinity};
}

std::vector<std::pair<std::string, float>> SpeakerManager::findMatchingSpeakers(const std::vector<float>& embedding,
                                                                                std::optional<float> threshold) const {
  const float t = threshold.value_or(speakerThreshold);
  std::vector<std::pair<std::string, float>> out;
  for (const auto& [id, speaker] : speakerDatabase_) {
    const float d = SpeakerUtilities::cosineDistance(embedding, speaker.currentEmbedding);
    if (d <= t) out.emplace_back(id, d);
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return out;
}

std::vector<std::string> SpeakerManager::findSpeakers(const std::function<bool(const Speaker&)>& predicate) const {
  std::vector<std::string> out;
  for (const auto& [id, speaker] : speakerDatabase_) {
    if (predicate(speaker)) out.push_back(id);
  }
  return out;
}

void SpeakerManager::makeSpeakerPermanent(const std::string& id) {
  auto it = speakerDatabase_.find(id);
  if (it == speakerDatabase_.end()) {
    logger_.warning("Failed to mark speaker " + id + " as permanent (speaker not found).");
    return;
  }
  logger_.info("Marking speaker " + id + " as permanent.");
  it->second.isPermanent = true;
}

void SpeakerManager::revokePermanence(const std::string& id) {
  auto it = speakerDatabase_.find(id);
  if (it == speakerDatabase_.end()) {
    logger_.warning("Failed to revoke permanence from speaker " + id + " (speaker not found).");
    return;
  }
  logger_.info("Revoking permanence from speaker " + id + ".");
  it->second.isPermanent = false;
}

void SpeakerManager::mergeSpeaker(const std::string& source, const std::string& destination,
                                  std::optional<std::string> mergedName, bool stopIfPermanent) {
  if (source == destination) return;
  auto from = speakerDatabase_.find(source);
  auto to = speakerDatabase_.find(destination);
  if (from == speakerDatabase_.end() || to == speakerDatabase_.end()) return;
  if (stopIfPermanent && from->second.isPermanent) return;
  to->second.mergeWith(from->second, std::move(mergedName));
  speakerDatabase_.erase(from);
}

std::vector<SpeakerManager::MergePair> SpeakerManager::findMergeablePairs(std::optional<float> threshold,
                                                                          bool excludeIfBothPermanent) const {
  const float t = threshold.value_or(speakerThreshold);
  std::vector<const Speaker*> list;
  for (const auto& [id, speaker] : speakerDatabase_) list.push_back(&speaker);
  std::vector<MergePair> pairs;
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      const Speaker& a = *list[i];
      const Speaker& b = *list[j];
      if (excludeIfBothPermanent && a.isPermanent && b.isPermanent) {
        logger_.info("findMergeablePairs: Skipping " + a.id + " and " + b.id + " as both are permanent");
      } else if (SpeakerUtilities::cosineDistance(a.currentEmbedding, b.currentEmbedding) < t) {
        pairs.push_back(b.isPermanent ? MergePair{a.id, b.id} : MergePair{b.id, a.id});
      }
    }
  }
  return pairs;
}

void SpeakerManager::removeSpeaker(const std::string& id, bool keepIfPermanent) {
  auto it = speakerDatabase_.find(id);
  if (keepIfPermanent && it != speakerDatabase_.end() && it->second.isPermanent) {
    logger_.warning("Failed to remove speaker: " + id + " (Speaker is permanent)");
    return;
  }
  if (it == speakerDatabase_.end()) {
    logger_.warning("Failed to remove speaker: " + id + " (Speaker not found)");
    return;
  }
  speakerDatabase_.erase(it);
  logger_.info("Removing speaker: " + id);
}

void SpeakerManager::removeSpeakersInactive(WallTime since, bool keepIfPermanent) {
  const auto snapshot = speakerDatabase_;
  for (const auto& [id, speaker] : snapshot) {
    if (speaker.updatedAt < since && !(keepIfPermanent && speaker.isPermanent)) {
      speakerDatabase_.erase(id);
      logger_.info("Removing speaker " + id + " due to inactivity");
    }
  }
}

void SpeakerManager::removeSpeakersInactive(double forSeconds, bool keepIfPermanent) {
  removeSpeakersInactive(quillory::addSeconds(managerNow(), -forSeconds), keepIfPermanent);
}

void SpeakerManager::removeSpeakers(const std::function<bool(const Speaker&)>& predicate, bool keepIfPermanent) {
  const auto snapshot = speakerDatabase_;
  for (const auto& [id, speaker] : snapshot) {
    if (predicate(speaker) && !(keepIfPermanent && speaker.isPermanent)) {
      speakerDatabase_.erase(id);
      logger_.info("Removing speaker " + id + " based on predicate");
    }
  }
}

std::vector<std::string> SpeakerManager::speakerIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, speaker] : speakerDatabase_) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<std::string> SpeakerManager::permanentSpeakerIds() const {
  return findSpeakers([](const Speaker& s) { return s.isPermanent; });  // map order is text order
}

std::vector<Speaker> SpeakerManager::getSpeakerList() const {
  std::vector<Speaker> out;
  for (const auto& [id, speaker] : speakerDatabase_) out.push_back(speaker);
  return out;
}

std::optional<Speaker> SpeakerManager::getSpeaker(const std::string& id) const {
  auto it = speakerDatabase_.find(id);
  if (it == speakerDatabase_.end()) return std::nullopt;
  return it->second;
}

void SpeakerManager::countId(const std::string& id) {
  if (auto number = parseSpeakerNumber(id)) {
    highestSpeakerId_ = std::max(highestSpeakerId_, *number);
    if (*number < std::numeric_limits<std::int64_t>::max()) nextSpeakerId_ = std::max(nextSpeakerId_, *number + 1);
  }
}

void SpeakerManager::upsertSpeaker(const Speaker& speaker) {
  upsertSpeaker(speaker.id, speaker.name, speaker.currentEmbedding, speaker.duration, speaker.rawEmbeddings,
                speaker.updateCount, speaker.createdAt, speaker.updatedAt, speaker.isPermanent);
}

void SpeakerManager::upsertSpeaker(const std::string& id, std::optional<std::string> name,
                                   std::vector<float> currentEmbedding, float duration,
                                   std::vector<RawEmbedding> rawEmbeddings, std::int64_t updateCount,
                                   std::optional<WallTime> createdAt, std::optional<WallTime> updatedAt,
                                   bool isPermanent) {
  auto it = speakerDatabase_.find(id);
  if (it == speakerDatabase_.end()) {
    Speaker speaker(id, name, std::move(currentEmbedding), duration, createdAt, updatedAt, false);
    speaker.updateCount = updateCount;
    speaker.rawEmbeddings = std::move(rawEmbeddings);
    speaker.isPermanent = isPermanent;
    speakerDatabase_.emplace(id, std::move(speaker));
    countId(id);
    logger_.info("Inserted new speaker: " + id);
    return;
  }
  Speaker& stored = it->second;
  stored.currentEmbedding = std::move(currentEmbedding);
  stored.duration = duration;
  stored.rawEmbeddings = std::move(rawEmbeddings);
  stored.updateCount = updateCount;
  stored.updatedAt = updatedAt.value_or(managerNow());
  if (name) stored.name = *name;
  if (isPermanent) stored.isPermanent = true;
  logger_.info("Updated existing speaker: " + id);
}

void SpeakerManager::resetPermanentFlags() {
  for (auto& [id, speaker] : speakerDatabase_) speaker.isPermanent = false;
}

bool SpeakerManager::reassignSegment(Uuid segmentId, const std::string& from, const std::string& to) {
  auto source = speakerDatabase_.find(from);
  auto destination = speakerDatabase_.find(to);
  if (source == speakerDatabase_.end() || destination == speakerDatabase_.end()) {
    logger_.warning("One or both speakers not found: from=" + from + ", to=" + to);
    return false;
  }
  auto& history = source->second.rawEmbeddings;
  auto it = std::find_if(history.begin(), history.end(), [&](const RawEmbedding& e) { return e.segmentId == segmentId; });
  if (it == history.end()) {
    logger_.warning("Segment " + segmentId.string() + " not found in speaker " + from);
    return false;
  }
  RawEmbedding moved = *it;
  history.erase(it);
  destination->second.rawEmbeddings.push_back(std::move(moved));
  logger_.info("Reassigned segment " + segmentId.string() + " from " + from + " to " + to);
  return true;
}

SpeakerManager::GlobalStats SpeakerManager::getGlobalSpeakerStats() const {
  if (speakerDatabase_.empty()) return {};
  GlobalStats stats;
  stats.totalSpeakers = speakerDatabase_.size();
  std::int64_t updates = 0;
  for (const auto& [id, speaker] : speakerDatabase_) {
    stats.totalDuration += speaker.duration;
    updates += speaker.updateCount;
    if (!speaker.rawEmbeddings.empty()) ++stats.speakersWithHistory;
  }
  const float a = static_cast<float>(updates) / static_cast<float>(stats.totalSpeakers) / 10.0f;
  char line[256];
  std::snprintf(line, sizeof line, "Global stats - Speakers: %zu, Duration: %.1fs, Avg confidence: %.2f, With history: %zu",
                stats.totalSpeakers, static_cast<double>(stats.totalDuration), static_cast<double>(a),
                stats.speakersWithHistory);
  logger_.info(line);
  stats.averageConfidence = std::min(a, 1.0f);
  return stats;
}

}  // namespace sonwick
