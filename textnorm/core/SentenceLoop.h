#pragma once
// The sentence loop every sentence driver runs: from left to right, the longest run of tokens
// (at most the maximum span) that the classifier rewrites replaces the run, otherwise one token
// is copied. A rewrite must, trimmed, be non-empty and differ from the span text. A match that
// ends in a lone mark after a digit gives the mark back when the shorter span reads the same,
// and a lone "." right after a rewrite that ended in "." is dropped (an ellipsis survives).
#include "textnorm/core/Pretoken.h"
#include "textnorm/itn/en/Cardinal.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm {

using SpanClassifier = std::function<std::optional<std::string>(std::string_view)>;

struct SpanMatch {
  std::string written;
  std::size_t end = 0;
  std::uint8_t priority = 0;  // the class's rank, where the classifier has ranks (English)
};

// The span search the loop runs at each position: the match starting at `start`, ending at most
// at `endLimit`.
using SpanSearch = std::function<std::optional<SpanMatch>(std::size_t start, std::size_t endLimit)>;

// Whether a classifier's written form replaces the span: trimmed, it is not empty and not the
// span text itself.
bool acceptable(std::string_view written, std::string_view span);

std::optional<SpanMatch> find_best_span(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                        const SpanClassifier& classify);

// Whether a word is a number word (or another kind of word) of the sentence's language.
using NumberWordTest = std::function<bool(std::string_view word)>;
// Whether a reading of the tokens before `end` is an address ending in a digit whose number the
// words at `end` go on with ("... dot two five" before "six", "... colon three" before
// "thousand", "... point cinquante-six" before "point sept"): the address would keep part of a
// number, so the span is no address.
bool cuts_address_number(const std::vector<Pretoken>& tokens, std::size_t end, std::string_view written,
                         const NumberWordTest& isNumberWord, const SpanClassifier& classify);
// Whether a reading from `start` is an address beginning with a digit where a number said before
// it goes on ("zéro | six point douze ...", "six point | douze point ..."): no address starts
// inside a number.
bool begins_inside_number(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view written,
                          const NumberWordTest& isNumberWord, const SpanClassifier& classify);

// Whether a reading from `start` is an address that begins inside a word, at its apostrophe or
// after it ("jusqu'à un deux arobase ...", "quelqu’un ..."): the piece of a word is no name.
bool begins_inside_a_word(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view written);

// Whether a reading that ends before token `end` is an address that ends inside a word, at its
// apostrophe ("... point com s" of "s'il", "... punto es l" of "l'hotel"): the address ends before
// that word.
bool ends_inside_a_word(const std::vector<Pretoken>& tokens, std::size_t end, std::string_view written);

// Whether a reading that ends before token `end` is an address whose last label is a known ending
// spelled letter by letter and a plain word said after it ("... dot co dot u k today", "... dot c
// o m please"): the word is the sentence's, and the address ends before it.
bool word_after_spelled_ending(const std::vector<Pretoken>& tokens, std::size_t end, std::string_view written);

// Whether a match is an e-mail address that is a web address said after "at": its domain begins
// with "www." ("the party is at seven at w w w dot ..."), or a path follows it (a word `classify`
// reads as "/": "register at example dot com slash signup"), which no e-mail address has. The
// "at" is the sentence's: the span is no address, and the sentence loops read a shorter one
// ("seven | at w w w dot ...").
bool email_of_a_web_address(const std::vector<Pretoken>& tokens, const SpanMatch& match, const SpanClassifier& classify);

// Whether a match from `start` is a title alone ("doctor", "doktor", "señora", "docteur") that names
// no one: at the end or before a mark, before a verb, in Spanish and French before a function
// word, a preposition or an auxiliary ("la señora de la limpieza", "le docteur a dit"), or in
// English and German after an article or a subject pronoun ("he is a doctor", "the doctor said",
// "she misses her", "der Doktor kommt", "el doctor llegó", "el doctor dijo", "merci madame");
// before a name it is written short ("doctor smith", "el doctor garcía").
bool title_without_name(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                        std::string_view language);

// Whether a negative number read from `start` follows a number: its minus word is the operator
// between the two ("ten minus three" is "10 - 3", "zehn minus drei" "10 - 3"), written apart.
bool minus_between_numbers(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           const NumberWordTest& isNumberWord);

// Whether a match from `start` is a French "demi" or "demie" alone right after "et": the half of
// the word before ("deux ans et demi"), no fraction "1/2" of its own.
bool half_of_the_word_before(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                             std::string_view language);

// Whether a match from `start` is an e-mail address whose name is one word said right after a
// number word ("twenty euros at ebay dot de"): the word is what the number counts, and the "at"
// after the amount is the sentence's word, so the span is no address.
bool counts_before_address(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           const NumberWordTest& isNumberWord);

// Whether a reading from `start` that begins with a digit is one number of a run said with
// points between its numbers ("zéro six point douze point trente-quatre ... point sept") that
// no reading takes whole: a spoken point (a word `classify` reads as ".") and a number word lie
// before it or after it (or a number word before a reading that takes its point: "seis | punto
// doce" is no ".12"). The run is neither an address nor a telephone number, and stays words.
bool inside_dotted_numbers(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           const NumberWordTest& isNumberWord, const SpanClassifier& classify);

// Whether a match from `start` is an e-mail address whose name begins with the word after a
// subject pronoun of `language`, or after one and the auxiliary of the perfect ("er zahlte eins
// zwei drei at ...", "il a payé ..."), or with a word of a verb's ending ("pagó"): that word is
// the sentence's verb, so no address starts at it, and the name is the words after it. A spelled
// letter is no verb, nor is the word after the subject of a German clause whose verb comes last
// ("weil er anna at ... schrieb"); a name never begins with a subject pronoun ("he a b at ...").
bool verb_before_address(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                         std::string_view language);

// Whether a match from `start` is an address (an e-mail or web address, a file name) whose name
// begins with a whole word said before a spelled letter ("email a b c at ...", "schreib a b c at
// ...", "visit a b c dot com"), or with a word shaped as
// a past verb, a verb an address is the object of, a word chiefly a verb
// (`is_chiefly_a_verb`: "buy", "check"), or a function word of `language` before a
// number said digit by digit ("paid one two three at ...", "send one two at ...", "pagué uno dos
// tres arroba ...", "jusqu'à un deux arobase ..."): the spelled
// run is the name, and a whole word joins it only over a spoken joiner ("john dot a smith"). A
// name said whole before digits is still one ("john one two three at ..." is "john123@..."):
// nothing in the words tells a word that is a noun as often as a verb, and begins a name ("book
// one two at ...", "report one two three dot pdf"), from that verb.
bool plain_word_before_spelled_name(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                                    std::string_view language, const NumberWordTest& isNumberWord);

// Whether a match from `start` is an address whose name begins with words that are letters and
// conjunctions or prepositions of `language` too (`is_letter_and_word`: Spanish "y", "o", "a",
// "e", "u", "de"; French "a", "y") said before a number said digit by digit ("y a tres cuatro
// arroba ...", "escribe a uno dos arroba ..."), or with the Spanish "a" before the spelled "a"
// ("escribe a a b c arroba ..."): those words are the sentence's, and the digits the name. One
// such word is the letter at the start of a clause or after "is" ("mi correo es a uno dos ...";
// "es" after a word `classify` reads as "." is a country code), and so is one the sentence cannot
// have there; said among letters they are letters ("a b c", "b a uno").
bool letter_word_before_digits(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                               std::string_view language, const NumberWordTest& isNumberWord,
                               const SpanClassifier& classify);

// Whether a match from `start` is an e-mail address, in English or German (whose "at" is the
// address's), whose name is one whole word said as the object of a verb that takes no address: a
// verb after a subject pronoun or shaped as a past one, that is no verb of an address
// (`is_address_verb`), with or without a determiner between ("she bought books at amazon dot com",
// "sie kaufte die bücher at amazon punkt de"; after a German auxiliary, a participle after the
// address: "sie hat bücher at amazon punkt de gekauft"), or in English any determiner ("my friend at ..."):
// the word is a thing or a person named, and the "at" the sentence's, so the span is no address.
// So it is with the verb said to someone at the start of a clause (`is_a_verb`: "buy tickets at
// ...", "kauf bücher at ..."), with a subject of a noun ("the
// customer buys tickets at ...", "der Kunde kauft bücher at ..."), with the particle of an
// English phrasal verb as the name ("look it up at ..."), and with an English adjective, its
// comparative, a participle or an adverb after a form of "be" ("they are great at ...").
bool object_before_address(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           std::string_view language, const NumberWordTest& isNumberWord);

// Whether a match from `start` is a web address (no "@", no "www" or scheme) whose name ends with a
// determiner of `language` said right before its first spoken dot ("a dot com startup", "he
// bought a dot net name", "some dot com firms", "eine Punkt com Blase"), or holds one of more
// than one letter ("une start-up point com"), or, in Spanish, French and German, is one word after
// a determiner before one dot and a generic ending ("la burbuja punto com"): the determiner is
// the sentence's, the dot and the ending a noun, so the span is no address. An IP address keeps a
// determiner that is its number ("un point deux point trois point quatre"), and so does a name
// whose determiner is a number word before another ("un deux point pdf").
bool determiner_before_dot(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           std::string_view language, const NumberWordTest& isNumberWord,
                           const SpanClassifier& classify);

// Whether a match is a web address (no "@", "www" or scheme) of one separator whose ending is a
// country code that is a word of `language` ("ejemplo punto es", "exemple point vu"), with
// another word after it: the code is that word's sentence ("llegó tarde punto es la tercera
// vez"), so the span is no address. At the end of the sentence or before a mark it is one, and
// so it is as the object of a verb that takes an address (`is_address_verb`: "visita marca punto
// es hoy"), before the words that close a request ("elmundo punto es por favor") and before a
// word that cannot follow the code as the sentence's word (the code again, a joining word, a
// preposition after a preposition or pronoun: "marca punto es es ...", "ana punto es y ...",
// "amazon punto de para ...", "example dot in for ..."; after an English pronoun, a word that is
// no verb: "example dot it tomorrow"). An English name after a determiner or one that asks for a
// verb ("a big dot in", "gonna dot it") is none, at the end too.
bool code_word_before_words(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                            std::string_view language);

// Whether the words of the sentence make a match from `start` no address, by any of the rules
// above: an amount before it, a verb or a word of the sentence taken into its name, the object of
// a verb that takes no address, a determiner before its dot, a country code that is a word before
// more words, an e-mail address that is a web address, or a start inside a number or a word. The sentence loops and the entries that read
// one expression alone ask this of every reading.
bool sentence_makes_no_address(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                               std::string_view language, const NumberWordTest& isNumberWord,
                               const SpanClassifier& classify);

// Whether a match from `start` that writes the colon is Spanish "dos puntos" or French "deux
// points" said where no colon stands, so a count of points: at the end of the sentence or before a
// mark ("nos faltan dos puntos"), after a preposition or another function word ("ganó por dos
// puntos", "il a gagné de deux points"), or before a word that goes on with the count ("sacó
// dos puntos más", "deux points de plus"). Before other words it is the colon ("la lista dos
// puntos pan ...").
bool counts_points(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                   std::string_view language);

// How the match [start, match.end) that writes two counts as one number, as the two halves of a
// year are ("neunzehn vierundachtzig" -> "1984"), or a first number word said alone before a second
// count, is to be written by the words around it: as two numbers of a run where a number word is
// said right before or after a four-digit reading ("zehn elf zwölf"), or where the first counts a
// compound of the second and an English unit in the singular ("two three year old kids", "two
// twenty dollar bills", "twelve fifty cent coins"); with a comma after the first where "and" or
// "or" and a larger number follow them ("zehn elf und zwölf") or where they are an estimate, up by
// one from a digit or by fives and by at most the first, before a noun they count (past "more",
// "other" and adjectives: "two three more chairs"), a unit or a currency ("zwanzig dreißig leute":
// twenty, thirty people; "two three days", "four five dollars", "twenty twenty five years old");
// else as the one number ("in twenty twenty five").
enum class NumberPair { kOneNumber, kTwoNumbers, kTwoNumbersWithComma };
// Whether two counts said one after the other step as an estimate does: up by one from a digit,
// or by fives by at most the first ("two three", "ten fifteen", "twenty thirty").
bool is_estimate_step(itn::en::int128 first, itn::en::int128 second);
NumberPair number_pair_reading(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                               std::string_view language, const NumberWordTest& isNumberWord, const SpanClassifier& classify);
// The first count of such a pair as the sentence writes it, from `written`, the reading of its
// word alone: an estimate takes a comma after it, and of money, the currency the second count is
// said with, as each amount of a list does ("four five dollars" -> "$4," before "$5").
std::string first_count_of_pair(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                                NumberPair pair, std::string written, std::string_view language,
                                const NumberWordTest& isNumberWord, const SpanClassifier& classify);

// The second bound of a range of days said as a day alone after a day and its month, in German,
// Spanish and French ("vom ersten mai bis zum dritten", "del uno de mayo al tres", "du premier mai
// au trois"): a day of that month, written as the date before writes its day ("vom 1. Mai bis zum
// 3.", "del 1 de mayo al 3", "du 1ᵉʳ mai au 3"). Nothing where no such date stands before it.
std::optional<SpanMatch> day_after_day_and_month(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language,
                                                 const SpanClassifier& classify);

// Whether a reading writes a fraction whose numerator is its denominator, of two or more ("two
// halves", "four quarters", "quatre quarts" -> "2/2", "4/4"): the words count the equal parts of
// a whole ("the game has two halves"), which the fraction would read as one whole, and stay as said.
bool counts_equal_parts(std::string_view written);

// Whether a match from `start` that writes marks alone (a spoken mark: "dot", "punto y coma")
// is a word of the sentence in `language` (none when empty): after a determiner and the
// adjectives after it a noun ("the dot on the map", "el mismo punto de vista", "der Punkt ist
// klar"); a symbol that is also an everyday word ("plus", "égal") anywhere but between two numbers
// (`isNumberWord` or digits); a count of points (`counts_points`); a point between two numbers, which no reading took; a dot before an
// address's generic ending ("in dot com stocks"); and a symbol that parts no clauses before an
// article or possessive, a verb ("slash the budget").
// The match then keeps all its words ("el punto y coma"). A custom rule's reading is never such
// a word.
bool names_a_mark(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                  std::string_view language, const NumberWordTest& isNumberWord);

// Whether a joiner of two amounts at `at` ("and", "or", "und", "oder", "y", "o", "et", "ou") goes
// on in an amount of its own that `classify` writes with its currency sign, or that ends in the
// currency word of the amount from `start` ("... fifty and six dollars", "two pounds twenty and
// three pounds"): the number before the joiner is then the hundredths of the amount before it, no
// count that goes on past the joiner ("five dollars fifty and six dollars" is "$5.50 and $6").
bool amount_joined_at(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t at, const SpanClassifier& classify);

// Where a match from `start` is an amount (written with a currency sign) that ends in a number
// said after its currency word, alone or after "and", "und", "y", "con" or "et" ("five dollars
// three", "fünf Euro drei", "cinco euros con tres"), and that number counts the word after the
// match (a word of time or a plural, `is_counted_noun`, with the German capital as said), or reads
// with the word or two after it as an expression of `classify` (a unit, a currency, a clock, a
// date: "zwei Kilo", "trois mai"), the end of the amount before the number and its joiner: the
// number is that count's, not the amount's hundredths ("five dollars | three days ago"). Nothing
// where the word after is a number word or names the hundredths ("... fifty cents").
std::optional<std::size_t> minor_part_counts_next(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                                                  std::string_view language, const NumberWordTest& isNumberWord,
                                                  const SpanClassifier& classify);

// The reading of the span [start, end), or none (no reading, or none the loop accepts).
using SpanReader = std::function<std::optional<SpanMatch>(std::size_t end)>;
// Whether a match grows past the span limit `endLimit` of a sentence of `tokenCount` tokens: it
// ends at the limit or one short of it, and tokens follow the limit.
bool reaches_span_limit(const SpanMatch& match, std::size_t endLimit, std::size_t tokenCount);
// A match that reaches the span limit grows while the longer span still reads (one token further,
// or two over a connecting word: "one hundred and five"), so that the limit never cuts one number
// or address into two. A reading still going on at 64 tokens stays words.
SpanMatch grown_past_limit(const std::vector<Pretoken>& tokens, std::size_t start, SpanMatch match,
                           const SpanReader& readTo);
// The loop over tokens already made; a maximum span of 0 counts as 1. A match at the span limit
// grows past it (`reaches_span_limit`); with `isNumberWord`, an address never ends inside a number
// (`cuts_address_number`) nor begins inside one (`begins_inside_number`), and a number of a
// dotted run no reading takes stays words (`inside_dotted_numbers`); with a `language`, a spoken mark that is a word of its sentence stays
// words (`names_a_mark`).
std::string run_sentence_loop(const std::vector<Pretoken>& tokens, std::size_t maxSpan, const SpanClassifier& classify,
                              const NumberWordTest& isNumberWord = {}, std::string_view language = {});
// The same with a search of its own; `classify` still reads the shorter spans of the
// trailing-mark shrink.
std::string run_sentence_loop(const std::vector<Pretoken>& tokens, std::size_t maxSpan, const SpanSearch& search,
                              const SpanClassifier& classify);

}  // namespace textnorm
