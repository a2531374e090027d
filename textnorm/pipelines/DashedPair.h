#pragma once
// Two numbers joined by a dash ("5-10", "2,5-3,5", "9:00-17:00", "3-1"), read by the words around
// them before the grammars see them, which read the pair by its shape alone: after a word that
// opens a range the pair is one, joined by the word that answers it ("zwischen 5-10 Minuten" ->
// "zwischen 5 und 10 Minuten", "dalle 9-17" -> "dalle 9 alle 17"); beside a word of a game's
// result it is a score ("ein 3-1 Sieg" -> "ein 3:1 Sieg", which the grammars say with their ratio
// word; one a clock could be is written with the ratio word itself, "Sieg 13-11" -> "Sieg 13 zu
// 11"), as is one that does not go up after an article of one thing ("El 3-1 final"); after a part
// of a text the pair is a range of parts ("Seite 3-5" -> "Seite 3 bis 5"); and a pair with a
// decimal or grouped side is a range with the language's own join ("2,5-3,5 kg" -> "2,5 bis 3,5 kg"). Every other pair is left to the grammars: a plain range
// before what both count, a telephone number ("030-1234", a side with a leading zero), a date.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::fst {

// Rewrites the dashed pairs of `text` for the language of `code` ("de", "es", "fr", "it", "hi");
// any other code gets the text back unchanged. German years joined by the word that answers their
// opener are written dashed first ("von 1990 bis 2000 war" -> "von 1990-2000 war"), where the later
// comes second and no noun, sign or unit follows, so that they read as years.
std::string with_read_dashed_pairs(std::string_view text, std::string_view code);

// An hour's shape that is a ratio ("16:10"), read by the words around it for the language of
// `code` ("de", "es", "fr", "it", "hi"): a noun of a ratio in its clause before it or a few words
// after it ("Das Verhältnis ist 16:10", "(16:10) ist das Verhältnis"), or a noun whose shape a
// ratio gives right before or after it ("Un écran 16:10", "ein 16:10 Monitor"), writes it with the
// grammars' ratio word ("16 zu 10"), unless a time word stands right before it or a clock word
// right after it ("um 16:10", "16:10 Uhr"). The grammars read every other such pair as a time;
// any other code gets the text back unchanged.
std::string with_read_ratio_pairs(std::string_view text, std::string_view code);

// The German spoken text of `written` with the join of the opener before two years said in place
// of the grammars' ("zwischen neunzehnhundertneunzig bis zweitausend" -> "... und zweitausend"):
// the grammars say years as years in their dashed form alone, which the first pass leaves them in.
std::string with_opened_year_joins(std::string_view written, std::string spoken);

// The words of `text` parted by single blanks, an empty one between two blanks: joined again
// by single blanks they are the text.
std::vector<std::string_view> words_parted_by_blanks(std::string_view text);

// A word of the sentence without the marks after it (the danda too), lowered.
std::string bare_word(std::string_view word);

// The words of `text` parted by single blanks, each written as `rewrite` gives it from the words
// and its place among them, joined again by single blanks.
std::string with_words_rewritten(std::string_view text,
                                 const std::function<std::string(const std::vector<std::string_view>& words, std::size_t at)>& rewrite);

// Chinese and Japanese: a dash or a wave between a number with its unit of one to three
// characters and another number ("1990年-2000年", "3月~5月", "10分钟-20分钟") written as the language's range word (`rangeWord`), which the
// grammars read between two counts of a unit ("1990年到2000年"), as is one before a part of the day
// (`dayParts`) and a number, which opens the second of two clocks ("上午9点-下午5点" -> 上午9点到下午5点).
std::string with_unit_range_words(std::string_view text, std::string_view rangeWord, const std::vector<std::string_view>& dayParts);

}  // namespace textnorm::fst
