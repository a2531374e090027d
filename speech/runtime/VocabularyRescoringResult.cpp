/*
 * Converts one rescoring outcome to and from JSON. Writing and reading use the same keys, so a
 * field added to one side has to be added to the other.
 */
#include "speech/runtime/VocabularyRescoringResult.h"

namespace sonwick {

namespace json = quillory::json;

json::OrderedJson VocabularyRescoringResult::toJson() const {
  // The ordered type keeps insertion order, so moving these assignments changes the serialised
  // text.
  json::OrderedJson j;
  j["originalWord"] = originalWord;
  j["originalScore"] = originalScore;
  if (replacementWord) j["replacementWord"] = *replacementWord;
  if (replacementScore) j["replacementScore"] = *replacementScore;
  j["shouldReplace"] = shouldReplace;
  j["reason"] = reason;
  return j;
}

VocabularyRescoringResult VocabularyRescoringResult::fromJson(const json::Json& j) {
  if (!j.is_object()) throw json::DecodeError("a rescoring result is not an object");
  // Guards the optional keys alone; a required key holding null goes straight to its require call.
  // A present optional value of the wrong type is still an error, not an absence.
  const auto present = [&](const char* key) { return j.contains(key) && !j.at(key).is_null(); };
  VocabularyRescoringResult r;
  r.originalWord = json::requireString(j, "originalWord");
  r.originalScore = static_cast<float>(json::requireNumber(j, "originalScore"));
  if (present("replacementWord")) r.replacementWord = json::requireString(j, "replacementWord");
  if (present("replacementScore")) r.replacementScore = static_cast<float>(json::requireNumber(j, "replacementScore"));
  r.shouldReplace = json::requireBool(j, "shouldReplace");
  r.reason = json::requireString(j, "reason");
  return r;
}

}  // namespace sonwick
