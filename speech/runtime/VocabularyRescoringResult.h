#pragma once
// One word or phrase the vocabulary rescorer considered, and whether it was replaced. It travels
// inside the recognisers' results, so its JSON form is part of theirs: the keys in field order,
// the two optional ones left out when absent and read as absent when missing or null.
#include <optional>
#include <string>

#include "platform/json/Json.h"

namespace sonwick {

struct VocabularyRescoringResult {
  std::string originalWord;
  float originalScore = 0;
  std::optional<std::string> replacementWord;
  std::optional<float> replacementScore;
  bool shouldReplace = false;
  std::string reason;

  quillory::json::OrderedJson toJson() const;
  // Throws json::DecodeError for a missing required key or a value of the wrong type.
  static VocabularyRescoringResult fromJson(const quillory::json::Json& json);
  bool operator==(const VocabularyRescoringResult&) const = default;
};

}  // namespace sonwick
