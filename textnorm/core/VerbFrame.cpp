/*
 * Answers whether the words around a spoken mark make it a verb, by looking single words up in
 * closed English lists. Each check lowers its word first and the lookup compares as given, so a
 * list entry must be in lower case to match at all. Only the two checks on the mark itself take
 * the language; the other three assume an English word.
 */
#include "textnorm/core/VerbFrame.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/WordList.h"

#include <string>

namespace textnorm {
namespace {

// "cannot" needs its own entry because it has no "n't" ending, while "can't" and "won't" are
// caught by that ending.
constexpr std::string_view kEnglishVerbAskers[] = {"to",     "must", "will", "would", "can",  "could",
                                                   "shall",  "should", "may", "might", "let's", "cannot",
                                                   "gotta",  "gonna",  "wanna"};
constexpr std::string_view kEnglishMarkVerbs[] = {"dot", "dash", "hash", "slash", "pipe", "underscore"};
constexpr std::string_view kEnglishObjectPronouns[] = {"me", "you", "him", "her", "it", "us", "them", "that"};
// The adverbs a verb of motion takes, and the prepositions of where it goes ("dash to the station").
constexpr std::string_view kEnglishAdverbs[] = {"off",  "away", "out",  "home",  "back",  "over",    "across",
                                                "down", "up",   "around", "now", "then",  "there",   "here",
                                                "today", "tonight", "soon", "again", "quickly", "to",  "into",
                                                "through", "past", "for"};

}  // namespace

bool asks_for_a_verb(std::string_view word) {
  const std::string lower = with_straight_apostrophes(quillory::text::toLower(word));
  // An ending counts only with something before it: "Don’t" becomes "don't" and passes, a bare
  // "n't" does not.
  return listed(kEnglishVerbAskers, lower) || has_ending(lower, "n't") || has_ending(lower, "'ll");
}

bool mark_is_a_verb(std::string_view language, std::string_view spokenMark) {
  return language == "en" && listed(kEnglishMarkVerbs, quillory::text::toLower(spokenMark));
}

// "dash" is in kEnglishMarkVerbs too, so whatever passes here also passes mark_is_a_verb.
bool mark_is_a_verb_without_object(std::string_view language, std::string_view spokenMark) {
  return language == "en" && quillory::text::toLower(spokenMark) == "dash";
}

bool is_object_pronoun(std::string_view word) {
  return listed(kEnglishObjectPronouns, quillory::text::toLower(word));
}

bool is_adverb_after_a_verb(std::string_view word) { return listed(kEnglishAdverbs, quillory::text::toLower(word)); }

}  // namespace textnorm
