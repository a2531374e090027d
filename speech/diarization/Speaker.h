#pragma once
// The records of the speaker database: a known voice (`Speaker`) with its main embedding and a
// bounded history of segment embeddings (`RawEmbedding`), a history-free snapshot for display
// (`SendableSpeaker`) and the modes of seeding known speakers. Every stored embedding has unit
// length. Speakers have a JSON form, so callers can keep known speakers and load them again.
//
// Plain values without locks: whoever holds one serialises its changes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/json/Json.h"
#include "platform/json/Uuid.h"

namespace sonwick {

using quillory::Uuid;
using quillory::WallTime;

struct RawEmbedding {
  RawEmbedding(Uuid segmentId, std::vector<float> embedding, WallTime timestamp);  // stores it normalised
  Uuid segmentId;
  std::vector<float> embedding;
  WallTime timestamp;
};

struct SendableSpeaker;

class Speaker {
 public:
  static constexpr std::size_t historyCap = 50;
  static constexpr float energyFloor = 0.01f;

  // An absent id becomes a random UUID text, an absent name the id; absent times are now (one
  // reading). The embedding is stored normalised.
  Speaker(std::optional<std::string> id, std::optional<std::string> name, std::vector<float> currentEmbedding,
          float duration = 0, std::optional<WallTime> createdAt = std::nullopt,
          std::optional<WallTime> updatedAt = std::nullopt, bool isPermanent = false);

  std::string id;
  std::string name;
  std::vector<float> currentEmbedding;
  float duration = 0;
  WallTime createdAt;
  WallTime updatedAt;
  std::int64_t updateCount = 1;
  std::vector<RawEmbedding> rawEmbeddings;
  bool isPermanent = false;

  // Folds one segment in: adds it to the history, then blends alpha * mean + (1 - alpha) * new.
  // An embedding whose energy is not above the floor changes nothing.
  void updateMainEmbedding(float duration, const std::vector<float>& embedding, Uuid segmentId, float alpha);
  void addRawEmbedding(const RawEmbedding& entry);
  std::optional<RawEmbedding> removeRawEmbedding(Uuid segmentId);
  void recalculateMainEmbedding();
  void mergeWith(const Speaker& other, std::optional<std::string> keepName = std::nullopt);
  SendableSpeaker toSendable() const;

  // Equality and hashing are by id alone.
  bool operator==(const Speaker& other) const { return id == other.id; }
};

struct SendableSpeaker {
  SendableSpeaker(std::int64_t id, std::string name, float duration, std::vector<float> mainEmbedding,
                  WallTime createdAt, WallTime updatedAt);
  explicit SendableSpeaker(const Speaker& speaker);

  std::int64_t id = 0;
  std::string name;
  float duration = 0;
  std::vector<float> mainEmbedding;
  WallTime createdAt;
  WallTime updatedAt;

  // The name, or "Speaker #<id>" when it is empty.
  std::string label() const;
  bool operator==(const SendableSpeaker& other) const { return id == other.id && name == other.name; }
};

enum class SpeakerInitializationMode { reset, merge, overwrite, skip };

// A whole-string decimal integer (optional sign, ASCII digits, within 64 bits), or nothing.
std::optional<std::int64_t> parseSpeakerNumber(const std::string& text);

// JSON; dates as seconds since 2001-01-01. Decoding throws quillory::json::DecodeError and takes
// the values as they stand (no normalisation).
quillory::json::OrderedJson toJson(const Speaker& speaker);
Speaker speakerFromJson(const quillory::json::Json& object);
quillory::json::OrderedJson toJson(const RawEmbedding& entry);
RawEmbedding rawEmbeddingFromJson(const quillory::json::Json& object);

}  // namespace sonwick

template <>
struct std::hash<sonwick::Speaker> {
  std::size_t operator()(const sonwick::Speaker& speaker) const noexcept { return std::hash<std::string>{}(speaker.id); }
};
template <>
struct std::hash<sonwick::SendableSpeaker> {
  std::size_t operator()(const sonwick::SendableSpeaker& speaker) const noexcept {
    return std::hash<std::int64_t>{}(speaker.id);
  }
};
