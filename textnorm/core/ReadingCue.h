#pragma once
// The words around a written number that decide between two readings of its shape: a ratio or
// score word makes "1:10" a ratio ("the ratio was 1:10", "Score: 21:19", "a 21:19 lead", "a 16:10
// monitor", "(16:10) is the ratio"), a rating word a mark out of a whole said "out of" ("rated
// 4.5/5", "4/5 stars"; "10/10" is one wherever it stands), and
// "6-4" a score ("they won 6-4"), as two names around it do ("Arsenal 2-1 Chelsea"), a noun after
// counts joined by a dash makes them a range ("3-4 days"), as "from" or "between" before them
// does ("from 9-5"; "between 5 and 10" after "between"), as a word of ages or opening hours or a
// noun they count before them does ("aged 3-6", "Pages 12-20"), and amounts with a point or a
// scale joined by a dash are a range wherever they stand ("1.5-2 km", "5-10k people"), a word of years before whole hundreds or
// an era after them makes them a year ("In 1900" is "nineteen hundred"), a telephone word makes "555.1234" a
// telephone number ("call 555.1234"; "555-1234" is one with or without, unless it gives a range's
// bounds: "Pages 100-1000", "From 800-1200 AD"), a word of dates makes a month and a day past
// twelve a date ("due 12/25"; "He got 11/20" is a fraction), a word of betting makes two whole
// numbers joined by a slash the odds ("the odds are 3/1" is "three to one") and, right before it, a
// service number a digit string ("call 911" is "nine one one"); without one, "1:10" is a clock
// time, "6-4" a range, "555.1234" a decimal and "911" a number. A word of a code makes the digits
// after it a digit string ("PIN 1234", "extension 4321"), and a plural noun after four digits a
// bare year reads makes them a count ("1999 people"; "In 1999", "the 1999 season" stay years).
// Two ordinals joined by a dash are a range of ordinals ("the 1st-2nd of May" is "the first to
// second of May").
#include "textnorm/core/Pretoken.h"
#include "textnorm/itn/en/Time.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm {

// The reading a cue asks for of the tokens [start, end), or nothing where none asks for another.
std::optional<std::string> cued_reading(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end);

// Whether a telephone word ("call", "phone", "number" ...) stands in the clause before `start`, or
// right before it (`rightBefore`).
bool telephone_cue_before(const std::vector<Pretoken>& tokens, std::size_t start, bool rightBefore = false);
// Whether a noun of a line to call ("number", "cell", "phone" ...) stands in the clause after
// `end`, four words at most ("... is my cell"); a mark ends the clause.
bool telephone_cue_after(const std::vector<Pretoken>& tokens, std::size_t end);

// For each place from 0 to the tokens' count, the strongest ratio or score word in the clause
// before it: a word for where a count stands ("odds", "score", "tied"), another ("won", "beat"),
// or none; one pass over the tokens.
std::vector<itn::en::time::ScoreClause> ratio_cues_before(const std::vector<Pretoken>& tokens);

// Whether `word` may be the noun an amount, a measure or a pair of numbers right before it
// describes ("fee" of "a $5 fee", "truck" of "a 4×4 truck"): a word of letters in lower case that
// is no word of the clause said after a quantity ("today", "long"), no function word, copula,
// modal or pronoun.
bool is_noun_a_number_describes(std::string_view word);

// Whether a time word ("at", "until" ...) stands right before `start`.
bool time_word_before(const std::vector<Pretoken>& tokens, std::size_t start);

// Whether a time word stands right before the tokens [start, end) ("at", "until" ...) or
// "o'clock" right after them: they are a clock time whatever else they could be.
bool time_word_around(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end);

// Whether a cue could ask for a reading in the text: digits, or an ordinal's ending, joined to digits by "-", a month and
// a day past twelve ("12/25"), four digits alone, a digit and a word of a code ("PIN"), or digits joined by ":" or ".", or a service number, and a word of a cue list, or three digits before a dot and a digit (a decimal the
// telephone shape would take), or a quote mark right before a digit ("'5'") or a quotation mark
// right after one ("\"I am 12\""). A quick test on the
// bytes that spares a text of none of these the tokeniser and the search.
bool may_hold_cue(std::string_view text);

}  // namespace textnorm
