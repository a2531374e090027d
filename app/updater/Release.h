#pragma once
// What the update feed announces in "latest.json": the newest release (version text, build
// number, archive address, exact size, Ed25519 signature, notes) and the notes of earlier builds.
// Decoding is strict: a missing required key, a value of the wrong type (a fractional build or
// size included) or a date that is not ISO-8601 in whole seconds with a zone makes the record
// unreadable. Keys it does not know are ignored. Plain values, usable from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace quillory {

struct ReleaseNote {
  std::string version;
  std::int64_t build = 0;
  std::string notes;
  std::optional<Date> publishedAt;
  bool operator==(const ReleaseNote&) const = default;

  // Throws json::DecodeError.
  static ReleaseNote fromJson(const json::Json& object);
  // The four keys; an absent date is left out.
  json::Json toJson() const;
};

struct Release {
  std::string version;
  std::int64_t build = 0;
  std::string url;
  std::int64_t size = 0;
  std::string signature;  // base64 of the 64-byte Ed25519 signature over the whole archive
  std::optional<std::string> notes;
  // Kept as the feed gave it; it names a version of another system, so no build is refused for it.
  std::optional<std::string> minimumSystemVersion;
  std::optional<Date> publishedAt;
  std::vector<ReleaseNote> history;
  bool operator==(const Release&) const = default;

  // Throws json::DecodeError.
  static Release fromJson(const json::Json& object);
  json::Json toJson() const;

  // The notes of every build above `build` this release knows of, newest first: its own note
  // (when it has notes, even empty ones) and then its history, one entry per version text.
  std::vector<ReleaseNote> notesSince(std::int64_t build) const;
};

}  // namespace quillory
