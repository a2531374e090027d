#include "speech/diarization/Speaker.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "speech/diarization/AudioValidation.h"
#include "speech/diarization/DiarizationResult.h"

namespace sonwick {

namespace json = quillory::json;

namespace {
WallTime now() { return quillory::SystemClock::instance().wallNow(); }
bool passesEnergy(const std::vector<float>& v) { return !v.empty() && sumOfSquares(v) > Speaker::energyFloor; }
}  // namespace

RawEmbedding::RawEmbedding(Uuid segmentId, std::vector<float> embedding, WallTime timestamp)
    : segmentId(segmentId), embedding(l2Normalize(embedding)), timestamp(timestamp) {}

Speaker::Speaker(std::optional<std::string> id, std::optional<std::string> name, std::vector<float> embedding,
                 float duration, std::optional<WallTime> createdAt, std::optional<WallTime> updatedAt,
                 bool isPermanent)
    : id(id.value_or(Uuid::random().string())),
      name(name.value_or(this->id)),
      currentEmbedding(l2Normalize(embedding)),
      duration(duration),
      isPermanent(isPermanent) {
  const WallTime t = now();
  this->createdAt = createdAt.value_or(t);
  this->updatedAt = updatedAt.value_or(t);
}

void Speaker::addRawEmbedding(const RawEmbedding& entry) {
  if (!passesEnergy(entry.embedding)) return;
  if (rawEmbeddings.size() >= historyCap) rawEmbeddings.erase(rawEmbeddings.begin());
  rawEmbeddings.push_back(entry);
  recalculateMainEmbedding();
}

void Speaker::recalculateMainEmbedding() {
  if (rawEmbeddings.empty()) return;
  const std::size_t d = rawEmbeddings.front().embedding.size();
  if (d == 0) return;
  std::vector<float> sum(d, 0.0f);
  int k = 0;
  for (const auto& entry : rawEmbeddings) {
    if (entry.embedding.size() != d) continue;
    for (std::size_t i = 0; i < d; ++i) sum[i] += entry.embedding[i];
    ++k;
  }
  for (float& v : sum) v /= static_cast<float>(k);
  currentEmbedding = l2Normalize(sum);
  updatedAt = now();
}

void Speaker::updateMainEmbedding(float segmentDuration, const std::vector<float>& embedding, Uuid segmentId,
                                  float alpha) {
  if (!passesEnergy(embedding)) return;
  const auto n = l2Normalize(embedding);
  addRawEmbedding(RawEmbedding(segmentId, n, now()));
  if (currentEmbedding.size() == n.size()) {
    for (std::size_t i = 0; i < n.size(); ++i) currentEmbedding[i] = alpha * currentEmbedding[i] + (1 - alpha) * n[i];
    currentEmbedding = l2Normalize(currentEmbedding);
  }
  duration += segmentDuration;
  updatedAt = now();
  updateCount += 1;
}

std::optional<RawEmbedding> Speaker::removeRawEmbedding(Uuid segmentId) {
  auto it = std::find_if(rawEmbeddings.begin(), rawEmbeddings.end(),
                         [&](const RawEmbedding& e) { return e.segmentId == segmentId; });
  if (it == rawEmbeddings.end()) return std::nullopt;
  RawEmbedding removed = *it;
  rawEmbeddings.erase(it);
  recalculateMainEmbedding();
  return removed;
}

void Speaker::mergeWith(const Speaker& other, std::optional<std::string> keepName) {
  std::vector<RawEmbedding> merged = rawEmbeddings;
  merged.insert(merged.end(), other.rawEmbeddings.begin(), other.rawEmbeddings.end());
  if (merged.size() > historyCap) {
    std::stable_sort(merged.begin(), merged.end(),
                     [](const RawEmbedding& a, const RawEmbedding& b) { return a.timestamp > b.timestamp; });
    merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(historyCap), merged.end());
  }
  rawEmbeddings = std::move(merged);
  duration += other.duration;
  if (keepName) name = *keepName;
  recalculateMainEmbedding();
  updatedAt = now();
  updateCount += other.updateCount;
}

std::optional<std::int64_t> parseSpeakerNumber(const std::string& text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // Parse with the sign so that the most negative value is in range.
  std::string signedText = (negative ? "-" : "") + std::string(digits);
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
  if (ec != std::errc() || ptr != signedText.data() + signedText.size()) return std::nullopt;
  return value;
}

SendableSpeaker Speaker::toSendable() const { return SendableSpeaker(*this); }

SendableSpeaker::SendableSpeaker(std::int64_t id, std::string name, float duration, std::vector<float> mainEmbedding,
                                 WallTime createdAt, WallTime updatedAt)
    : id(id),
      name(std::move(name)),
      duration(duration),
      mainEmbedding(std::move(mainEmbedding)),
      createdAt(createdAt),
      updatedAt(updatedAt) {}

SendableSpeaker::SendableSpeaker(const Speaker& speaker)
    : name(speaker.name),
      duration(speaker.duration),
      mainEmbedding(speaker.currentEmbedding),
      createdAt(speaker.createdAt),
      updatedAt(speaker.updatedAt) {
  if (auto number = parseSpeakerNumber(speaker.id)) {
    id = *number;
  } else {
    // The hash of a text is stable within one run only. The smallest value has no positive
    // counterpart and maps to the largest.
    const auto hash = static_cast<std::int64_t>(std::hash<std::string>{}(speaker.id));
    id = hash == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : std::llabs(hash);
  }
}

std::string SendableSpeaker::label() const { return name.empty() ? "Speaker #" + std::to_string(id) : name; }

json::OrderedJson toJson(const RawEmbedding& entry) {
  json::OrderedJson out;
  out["segmentId"] = entry.segmentId.string();
  out["embedding"] = entry.embedding;
  out["timestamp"] = quillory::toReferenceSeconds(entry.timestamp);
  return out;
}

RawEmbedding rawEmbeddingFromJson(const json::Json& object) {
  const Uuid segmentId = json::requireUuid(object, "segmentId");
  const auto embedding = requireFloatArray(object, "embedding");
  const WallTime timestamp = json::requireReferenceDate(object, "timestamp");
  RawEmbedding out(segmentId, {}, timestamp);
  out.embedding = embedding;  // taken as stored
  return out;
}

json::OrderedJson toJson(const Speaker& speaker) {
  json::OrderedJson out;
  out["id"] = speaker.id;
  out["name"] = speaker.name;
  out["currentEmbedding"] = speaker.currentEmbedding;
  out["duration"] = speaker.duration;
  out["createdAt"] = quillory::toReferenceSeconds(speaker.createdAt);
  out["updatedAt"] = quillory::toReferenceSeconds(speaker.updatedAt);
  out["updateCount"] = speaker.updateCount;
  auto history = json::OrderedJson::array();
  for (const auto& entry : speaker.rawEmbeddings) history.push_back(toJson(entry));
  out["rawEmbeddings"] = std::move(history);
  out["isPermanent"] = speaker.isPermanent;
  return out;
}

Speaker speakerFromJson(const json::Json& object) {
  const auto id = json::requireString(object, "id");
  const auto name = json::requireString(object, "name");
  const auto embedding = requireFloatArray(object, "currentEmbedding");
  const auto duration = static_cast<float>(json::requireNumber(object, "duration"));
  const auto createdAt = json::requireReferenceDate(object, "createdAt");
  const auto updatedAt = json::requireReferenceDate(object, "updatedAt");
  const auto updateCount = requireInteger(object, "updateCount");
  std::vector<RawEmbedding> history;
  for (const auto& entry : json::requireArray(object, "rawEmbeddings")) history.push_back(rawEmbeddingFromJson(entry));
  const bool isPermanent = json::requireBool(object, "isPermanent");
  Speaker out(id, name, {}, duration, createdAt, updatedAt, isPermanent);
  out.currentEmbedding = embedding;  // taken as stored
  out.updateCount = updateCount;
  out.rawEmbeddings = std::move(history);
  return out;
}

}  // namespace sonwick
