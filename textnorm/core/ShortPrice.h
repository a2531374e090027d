#pragma once
// A price said the short way after a verb of costing or paying: the whole, then its hundredths
// as a number of their own, with no currency said ("it costs one fifty" is 1.50, "das kostet
// neunzehn neunundneunzig" 19,99, "cuesta diecinueve con noventa y nueve" 19,99, "ça coûte
// dix-neuf quatre-vingt-dix-neuf" 19,99). No currency is said, so none is written.
#include "textnorm/core/Pretoken.h"
#include "textnorm/core/SentenceLoop.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace textnorm {

// Whether `word` (lower case) is a verb of costing or paying of `language` ("en", "de", "es" or
// "fr"; any other has none) after which a price is said the short way.
bool is_price_cue(std::string_view language, std::string_view word);

// The German, Spanish or French price said from token `start` up to at most `endLimit` right after
// a verb of costing, the till's "das sind", "c'est" or "son" (opening the text or a sentence), or a
// price's noun and its copula ("der
// preis ist", "el precio es de"): a whole of one to ninety-nine, then its hundredths, a number from ten to
// ninety-nine or zero and a digit ("null fünf" is 05), the Spanish "con" between them or not,
// written with the decimal comma. A number word after them (`isNumberWord`) makes them part of a
// longer number, and a noun they count, a currency or a unit after them (what `classify` reads
// with them) another reading: none there.
std::optional<SpanMatch> short_price(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                     std::string_view language, const NumberWordTest& isNumberWord,
                                     const SpanClassifier& classify);

// The written side of the short price: `text` with a whole of one or two digits and two hundredths,
// not both zero, after its decimal mark ("4,99" in German, Spanish and French, "1.50" in English)
// where the words before it ask for a price as they do for the spoken one (a verb of costing or
// paying, a till's "das sind", "c'est", "son", "that's", a price's noun and its copula: "Der Preis
// ist 9,99.", "Tickets are 12.50."), written as the whole and the hundredths apart ("Das kostet 4
// 99."), which the grammars say as the short price is said ("vier neunundneunzig", "one fifty"), not
// as a decimal ("vier Komma neun neun"). After a verb no currency or unit may follow it; after a
// copula only the end of the clause or a word of each thing's price ("That's 4.99 each."). Every
// other byte is kept.
std::string with_short_prices_apart(std::string_view text, std::string_view language);

}  // namespace textnorm
