#pragma once
// The word-level rewriting stage of the small synthesis model's normaliser: the text is split at
// spaces, rules over several tokens (scaled amounts, phone numbers and codes, "ending in -1234",
// "Lt Col") are tried at each place, then a chain of one-token passes (numbers, currency amounts,
// digit groups, e-mail and web addresses, abbreviations, drawn-out words), and the results are
// joined with single spaces. Everything works on Unicode scalars; numbers below 1000 and the years
// 1900 to 2099 stay in digits, larger ones are read in groups with "billion", "million" and
// "thousand". A pass gives no result when it does not apply. Pure functions, callable from any
// thread; the fixed tables are built once on first use.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonwick::ZeviziTextRewriter {

using Token = std::u32string;
using Slice = std::u32string_view;

// The whole stage: a list of scalars in, the rewritten text (UTF-8) out.
std::string rewrite(Slice text);

// Shared token operations.
// (core, trailing): trailing is the longest suffix of "!?.:,;…".
std::pair<Slice, Slice> splitTrailingPunctuation(Slice token);
bool isTrailingPunctuation(char32_t c);
std::optional<Token> trailingPunctuationOnly(Slice slice);
// Digits as their words, other scalars as one-scalar words, "-" dropped: "A1-2" gives "A one two".
std::string spellDigits(Slice slice);
std::optional<std::string> asciiString(Slice token);
std::vector<Slice> splitOnScalar(Slice token, char32_t separator);
bool isYearLike(Slice token);

// Numbers and currency amounts.
struct FormattedNumber {
  std::string text;
  Token remainder;  // trailing punctuation only
};
std::optional<FormattedNumber> formatNumber(Slice slice);
std::optional<std::string> formatRange(Slice token);
std::optional<std::string> rewriteNumber(Slice token);

enum class Currency { dollar, euro, pound, yen, cent };
std::optional<std::pair<Currency, Slice>> detectCurrency(Slice slice);
std::optional<std::pair<Slice, std::string>> splitScaleSuffix(Slice amount);
std::optional<std::string> formatScaledAmount(Slice number, std::string_view scaleWord, Currency currency);
std::optional<std::string> formatUnitsAndCents(Slice amount, Currency currency);
std::optional<std::string> rewriteCurrency(Slice token);

// Digit groups, e-mail and web addresses.
std::optional<std::string> rewriteIdentifierGroups(Slice token);
std::optional<std::string> rewriteEmailAddress(Slice token);
std::optional<std::string> rewriteWebAddress(Slice token);
bool looksLikeDate(const std::vector<Slice>& parts);
bool isDayMonthPair(Slice a, Slice b);
bool isKnownTopLevelDomain(Slice label);
// "www" and "WWW" give "W-W-W", two ASCII scalars are spelled in capitals ("io": "I-O"), any other
// run stays as written.
std::string spellLabel(Slice run);

// The rest of the chain.
std::optional<std::string> expandAbbreviation(Slice token);
std::optional<std::string> collapseElongation(Slice token);
// Phone numbers and codes from `position` on: the text and the number of tokens it used.
std::optional<std::pair<std::string, std::size_t>> rewriteDigitGroups(const std::vector<Slice>& tokens,
                                                                      std::size_t position);
std::optional<std::string> rewriteEndingIn(const std::string* previousOutput, const std::vector<Slice>& tokens,
                                           std::size_t position);
std::string rewriteFallback(Slice token);
std::optional<std::vector<Token>> splitSlashWords(Slice token);

// Appends one scalar; before "," or "." it first takes off trailing white space and ASCII
// punctuation other than the kept marks (quote, "#", "%", "&", "'", "+", "@", "$" after a digit),
// so runs of punctuation collapse into the last comma or stop. The normaliser builds its own
// buffer the same way.
void appendCollapsingPunctuation(std::u32string& buffer, char32_t scalar);

}  // namespace sonwick::ZeviziTextRewriter
