/*
 * Converts releases and their notes from and to JSON, and picks the notes a user of an older build
 * has missed. The readers throw at the first key that does not fit, so a caller gets a whole
 * record or none. Writing leaves out optional values that are absent, and reading takes their
 * absence as empty, so a record survives the round trip. A release reads and writes its history
 * through the note's own conversions.
 */
#include "app/updater/Release.h"

#include <algorithm>
#include <set>

namespace quillory {

namespace {

// A whole number: JSON integers only, never a fraction (1.0 included).
std::int64_t requireInteger(const json::Json& object, std::string_view key) {
  // A missing key and a value of another type end in the same error. 120 passes, while 120.0 is
  // held as a floating-point number and is refused.
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) {
    throw json::DecodeError(std::string(key) + " is not a whole number");
  }
  return it->get<std::int64_t>();
}

// ISO-8601 with whole seconds and a zone; a fraction of a second is refused.
std::optional<Date> optionalWholeSecondDate(const json::Json& object, std::string_view key) {
  const auto text = json::optionalString(object, key);
  if (!text) return std::nullopt;
  // Looked for before the text is parsed, so a fraction gets an error of its own whatever
  // `fromIso8601` would make of it.
  const auto seconds = text->find('.');
  if (seconds != std::string::npos) throw json::DecodeError(std::string(key) + " has a fraction of a second");
  auto date = fromIso8601(*text);
  if (!date) throw json::DecodeError(std::string(key) + " is not a date");
  return date;
}

}  // namespace

ReleaseNote ReleaseNote::fromJson(const json::Json& object) {
  if (!object.is_object()) throw json::DecodeError("a release note is not an object");
  return ReleaseNote{.version = json::requireString(object, "version"),
                     .build = requireInteger(object, "build"),
                     .notes = json::requireString(object, "notes"),
                     .publishedAt = optionalWholeSecondDate(object, "publishedAt")};
}

json::Json ReleaseNote::toJson() const {
  json::Json object{{"version", version}, {"build", build}, {"notes", notes}};
  if (publishedAt) object["publishedAt"] = toIso8601(*publishedAt);
  return object;
}

Release Release::fromJson(const json::Json& object) {
  if (!object.is_object()) throw json::DecodeError("the release is not an object");
  Release release{.version = json::requireString(object, "version"),
                  .build = requireInteger(object, "build"),
                  .url = json::requireString(object, "url"),
                  .size = requireInteger(object, "size"),
                  .signature = json::requireString(object, "signature"),
                  .notes = json::optionalString(object, "notes"),
                  .minimumSystemVersion = json::optionalString(object, "minimumSystemVersion"),
                  .publishedAt = optionalWholeSecondDate(object, "publishedAt"),
                  .history = {}};
  // A null history counts as an absent one; any other value that is not an array is refused. One
  // unreadable entry makes the whole release unreadable.
  if (const auto it = object.find("history"); it != object.end() && !it->is_null()) {
    if (!it->is_array()) throw json::DecodeError("history is not a list");
    for (const json::Json& entry : *it) release.history.push_back(ReleaseNote::fromJson(entry));
  }
  return release;
}

json::Json Release::toJson() const {
  json::Json object{{"version", version}, {"build", build}, {"url", url}, {"size", size}, {"signature", signature}};
  if (notes) object["notes"] = *notes;
  if (minimumSystemVersion) object["minimumSystemVersion"] = *minimumSystemVersion;
  if (publishedAt) object["publishedAt"] = toIso8601(*publishedAt);
  if (!history.empty()) {
    json::Json list = json::Json::array();
    for (const ReleaseNote& note : history) list.push_back(note.toJson());
    object["history"] = std::move(list);
  }
  return object;
}

std::vector<ReleaseNote> Release::notesSince(std::int64_t since) const {
  std::vector<ReleaseNote> all;
  // The release's own note goes first because the first entry of a version text wins below. Own
  // notes for 1.3 at build 130 therefore hide a history entry for 1.3 at build 131.
  if (notes) all.push_back({version, build, *notes, publishedAt});
  all.insert(all.end(), history.begin(), history.end());
  std::vector<ReleaseNote> kept;
  std::set<std::string> versions;
  for (ReleaseNote& note : all) {
    // This test comes before the version is recorded, so an entry that is too old does not block a
    // later one with the same version text.
    if (note.build <= since) continue;
    if (!versions.insert(note.version).second) continue;
    kept.push_back(std::move(note));
  }
  // Sorting comes after duplicates are dropped, so the feed's order decides which one stays. A
  // stable sort also keeps that order among equal builds.
  std::stable_sort(kept.begin(), kept.end(), [](const ReleaseNote& a, const ReleaseNote& b) { return a.build > b.build; });
  return kept;
}

}  // namespace quillory
