#pragma once
// The words that frame a verb in an English sentence: a word that asks for one after it ("to",
// the modal verbs, "let's", a negated auxiliary: "we need to dot the i's", "you must dash their
// hopes") and an object after it (an article or possessive, an object pronoun: "slash them").
// Between the two, a spoken mark that is also a verb ("dot", "dash", "hash", "slash" ...) is
// that verb; "dash", a verb with no object too, is that verb at the end of the sentence, before a
// mark or before an adverb ("we need to dash", "i have to dash now"), where the other marks end
// the clause ("that is what we need to dot"). The marks of Spanish, French and German name no verb ("punto", "point", "Punkt"), so
// only English has mark verbs, and the words around them are English words.
#include <string_view>

namespace textnorm {

// `word` compared in lower case, with a typographic apostrophe as a straight one ("let’s"): "to",
// "must", "will", "would", "can", "could", "shall", "should", "may", "might", "let's", and a
// negated auxiliary or "will" joined to its subject (any word ending in "n't" or "'ll": "don't",
// "won't", "we'll").
bool asks_for_a_verb(std::string_view word);
// Whether a spoken mark ("dot", "dash", "hash", "slash", "pipe", "underscore"), compared in lower
// case, is also a verb of `language`.
bool mark_is_a_verb(std::string_view language, std::string_view spokenMark);
// Whether such a mark is also a verb without an object ("dash": to hurry).
bool mark_is_a_verb_without_object(std::string_view language, std::string_view spokenMark);
// "me", "you", "him", "her", "it", "us", "them", "that", compared in lower case.
bool is_object_pronoun(std::string_view word);
// The adverbs and particles said after a verb with no object, compared in lower case: "off",
// "away", "out", "home", "back", "over", "across", "down", "up", "around", "now", "then", "there",
// "here", "today", "tonight", "soon", "again", "quickly".
bool is_adverb_after_a_verb(std::string_view word);

}  // namespace textnorm
