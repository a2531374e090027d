#pragma once
// The determiners of the languages whose sentences the span loop reads: the articles, the
// demonstratives and possessives, and the prepositions joined with an article ("del", "au",
// "zum"), and the adjectives said between one and its noun. After one, a word is a noun of the
// sentence: "the dot on the map" names a dot, where "done dot" dictates the mark.
#include <string_view>

namespace textnorm {

// `word` compared in lower case; "en", "de", "es" and "fr" have lists, any other language none.
// Without `joinedPrepositions`, a preposition joined with an article ("au", "del") is none.
bool is_determiner(std::string_view language, std::string_view word, bool joinedPrepositions = true);

// Whether `word` is a quantifier said before a noun in `language` ("some", "many"; English only).
bool is_quantifier(std::string_view language, std::string_view word);

// Whether `word`, of two letters or more, is a function word of `language`: a determiner or
// quantifier, a preposition, a conjunction or a pronoun ("during", "durante", "pendant",
// "während"). None is a domain's name ("during dot com" says no address).
bool is_function_word(std::string_view language, std::string_view word);

// Whether `word` is a word of `language` that a speaker says around the clause rather than in it
// (politeness words, greetings, answers and the adverbs and conjunctions that link clauses:
// "please", "thanks", "ok", "so", "bitte", "danke", "por favor", "gracias", "merci", "alors"),
// in any case. It begins no name ("bitte eins zwei at ...", "merci un deux arobase ...") and
// opens the clause after it ("please book ...").
bool is_discourse_word(std::string_view language, std::string_view word);

// Whether `word` is a letter's name that is also a conjunction or preposition of `language`
// (Spanish "y", "o", "a", "e", "u", "de"; French "a", "y"), in any case.
bool is_letter_and_word(std::string_view language, std::string_view word);

// Whether `word` is an adjective that stands between a determiner and its noun ("the same dot",
// "el mismo punto", "le même point", "der gleiche Punkt"): in English one of a closed list
// ("same", "last", "red" ...) or a word of three letters or more before an adjective's ending
// ("-ous", "-ful", "-less", "-able", "-ible", "-ive", "-ish": "famous", "careful"), less the
// nouns of those endings ("table", "archive", "handful"); in Spanish and French, which put
// their other adjectives after the noun, one of a closed list of the adjectives said before it
// (ordinals, "mismo", "même" ...), in any case; in German a word in lower case on a listed common stem or an adjective suffix
// ("-ig", "-lich", "-isch" ...), or its comparative or superlative, with its ending ("-e", "-en",
// "-er", "-es", "-em"). An adverb that grades the adjective ("very", "muy", "très", "sehr") is
// taken with it.
bool is_adjective_before_noun(std::string_view language, std::string_view word);
// Whether `word`, in any case, is an adjective that stands only before a noun: the Spanish forms
// cut short ("buen", "gran", "primer"); other languages have none.
bool is_adjective_only_before_noun(std::string_view language, std::string_view word);
// Whether `word`, in any case, is a preposition a noun follows: in Spanish, French and German one
// no clause ends on (not the German ones that are a verb's particle as well, "zu", "an", "auf"),
// in English any of the common ones ("at", "during"), which a clause may end on.
bool is_preposition_before_noun(std::string_view language, std::string_view word);

}  // namespace textnorm
