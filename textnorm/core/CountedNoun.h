#pragma once
// The nouns a count stands before: "three days", "drei Tage", "tres días", "trois jours". A number
// said before one counts it, and belongs to it rather than to a word before the number (the cents
// of an amount: "five dollars three days ago" is $5 and three days).
#include "textnorm/core/Pretoken.h"

#include <string_view>
#include <vector>

namespace textnorm {

// Whether `word` is a noun a count stands before in `language` ("en", "de", "es", "fr"; any other
// none): a word of time (the units of the calendar and the clock, the night and the times
// something happens: "days", "Wochen", "horas", "fois", compared in lower case but in English), in
// German a word of a count that keeps its singular after one ("Stück", "Kilo"), or a plural. In
// English, as written, a plural of lower-case letters (an "s" after at least two letters, not
// "ss", "us" or "is") that is no function word and no verb's "-s" form ("works"), or a plural
// without an "s" ("people"); in Spanish and French a word of lower-case letters ending in "s" (or
// French "x") after three letters or more that is no function word, no word said around the
// clause, no verb and no adverb or adjective of an amount of that ending ("después", "toujours",
// "exactos"); in German a word with a capital, as nouns are written, ending as plurals of no
// other ending do ("-n", "-s", "-l": "Flaschen", "Autos", "Äpfel"), that is no function word, no
// word said around the clause and no infinitive ("Parken").
bool is_counted_noun(std::string_view language, std::string_view word);

// Whether `word` is a German noun that a count below ten said before it counts, though its ending
// alone tells no plural: one with a capital in "-e" or "-er" ("Kinder", "Leute", as much as the
// fees "Miete", "Steuer"), or one dictated in lower case with any ending of a plural ("äpfel",
// "bücher", "flaschen"), that is no function word, word said around the clause, infinitive, verb
// or adverb of those endings ("wieder", "heute"). A price's hundredths said after its currency
// word are ten or more ("fünf Euro fünfzig Miete"); one to nine before such a noun count it
// ("fünf Euro zwei Kinder").
bool is_german_counted_by_small_number(std::string_view word);

// Whether `word` is a word of time in `language`, in any case: the units of the calendar and the
// clock, and in German, Spanish and French the night and the times something happens ("days",
// "Wochen", "veces", "fois").
bool is_word_of_time(std::string_view language, std::string_view word);

// Whether the tokens [start, end) are a count of one of a second or a minute said to ask for a
// moment ("one second please", "wait a minute", "dame un segundo", "attends une seconde", "warte
// eine sekunde"): they open the clause or follow a verb said to someone or its object pronoun,
// with "just" between or not, and the clause ends after them or only "please" follows. A moment measures nothing and
// stays as said; after any other word ("it took one second.", "in one second") or with more
// words of its clause ("one second left") it is the count.
bool asks_for_a_moment(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end, std::string_view language);

}  // namespace textnorm
