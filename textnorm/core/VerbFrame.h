#pragma once
// The words that frame a verb in an English sentence: a word that asks for one after it ("to",
// the modal verbs, "let's", a negated auxiliary: "we need to dot the i's", "you must dash their
// hopes") and an object after it (an article or possessive, an object pronoun: "slash them").
// Between the two, a spoken mark that is also a verb ("dot", "dash", "hash", "slash" ...) is
// that verb. The marks of Spanish, French and German name no verb ("punto", "point", "Punkt"), so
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
// "me", "you", "him", "her", "it", "us", "them", "that", compared in lower case.
bool is_object_pronoun(std::string_view word);

}  // namespace textnorm
