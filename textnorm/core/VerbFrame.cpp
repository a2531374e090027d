#include "textnorm/core/VerbFrame.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/WordList.h"

#include <string>

namespace textnorm {
namespace {

constexpr std::string_view kEnglishVerbAskers[] = {"to",     "must", "will", "would", "can",  "could",
                                                   "shall",  "should", "may", "might", "let's", "cannot"};
constexpr std::string_view kEnglishMarkVerbs[] = {"dot", "dash", "hash", "slash", "pipe", "underscore"};
constexpr std::string_view kEnglishObjectPronouns[] = {"me", "you", "him", "her", "it", "us", "them", "that"};

}  // namespace

bool asks_for_a_verb(std::string_view word) {
  const std::string lower = with_straight_apostrophes(quillory::text::toLower(word));
  return listed(kEnglishVerbAskers, lower) || has_ending(lower, "n't") || has_ending(lower, "'ll");
}

bool mark_is_a_verb(std::string_view language, std::string_view spokenMark) {
  return language == "en" && listed(kEnglishMarkVerbs, quillory::text::toLower(spokenMark));
}

bool is_object_pronoun(std::string_view word) {
  return listed(kEnglishObjectPronouns, quillory::text::toLower(word));
}

}  // namespace textnorm
