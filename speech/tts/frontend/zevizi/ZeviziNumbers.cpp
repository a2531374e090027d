// Numbers and currency amounts of the rewriter, and the token operations all its passes share.
#include <array>
#include <cstdint>
#include <limits>

#include "speech/tts/frontend/zevizi/ZeviziScalars.h"
#include "speech/tts/frontend/zevizi/ZeviziTextRewriter.h"

namespace sonwick::ZeviziTextRewriter {

namespace {

using namespace zeviziScalars;

constexpr std::array<const char*, 10> digitWords = {"zero", "one", "two", "three", "four",
                                                    "five", "six", "seven", "eight", "nine"};

struct CurrencyNames {
  char32_t symbol;
  const char* singular;
  const char* plural;
};
// Rows must stand in the order of the Currency enumerators: names() indexes by the enumerator and
// currencyOf() casts the index back.
constexpr std::array<CurrencyNames, 5> currencies = {{{U'$', "dollar", "dollars"},
                                                      {U'\u20AC', "euro", "euros"},
                                                      {U'\u00A3', "pound", "pounds"},
                                                      {U'\u00A5', "yen", "yen"},
                                                      {U'\u00A2', "cent", "cents"}}};

const CurrencyNames& names(Currency currency) { return currencies[static_cast<std::size_t>(currency)]; }

std::optional<Currency> currencyOf(char32_t c) {
  for (std::size_t i = 0; i < currencies.size(); ++i) {
    if (currencies[i].symbol == c) return static_cast<Currency>(i);
  }
  return std::nullopt;
}

struct ScaleSuffix {
  std::u32string_view suffix;
  const char* word;
};
// Matching is case-sensitive, so "bn" and "BN" count but "Bn" does not. No suffix here is the
// ending of another, so the order of the rows does not affect the result.
constexpr std::array<ScaleSuffix, 14> scaleSuffixes = {{{U"thousand", "thousand"},
                                                        {U"million", "million"},
                                                        {U"billion", "billion"},
                                                        {U"trillion", "trillion"},
                                                        {U"bn", "billion"},
                                                        {U"BN", "billion"},
                                                        {U"mn", "million"},
                                                        {U"tn", "trillion"},
                                                        {U"k", "thousand"},
                                                        {U"K", "thousand"},
                                                        {U"m", "million"},
                                                        {U"M", "million"},
                                                        {U"b", "billion"},
                                                        {U"B", "billion"}}};

// True for an empty slice, so callers that need at least one digit must check the size themselves.
bool allAsciiDigits(Slice s) {
  for (char32_t c : s) {
    if (!isAsciiDigit(c)) return false;
  }
  return true;
}

// Value of a short run of ASCII digits.
std::int64_t digitValue(Slice s) {
  std::int64_t value = 0;
  for (char32_t c : s) value = value * 10 + (c - U'0');
  return value;
}

// Scalar order: the smaller scalar at the first difference, or a proper prefix; equal is not before.
bool comesBefore(Slice a, Slice b) { return a < b; }

// Leaves numbers below 1000 and those from 1900 to 2099 as plain digits, so 2024 stays "2024".
// Others are split into groups with scale words, and empty groups are dropped: 1234567 gives "1
// million 234 thousand 567" and 5000007 gives "5 million 7".
std::string numberText(std::int64_t value) {
  if (value < 1000 || (value >= 1900 && value <= 2099)) return std::to_string(value);
  std::string out;
  auto add = [&](const std::string& part) {
    if (!out.empty()) out += ' ';
    out += part;
  };
  constexpr std::array<std::pair<std::int64_t, const char*>, 3> scales = {
      {{1'000'000'000, "billion"}, {1'000'000, "million"}, {1'000, "thousand"}}};
  for (const auto& [scale, word] : scales) {
    // The remainder by 1000 isolates one group. Billions are the largest scale, so the value must
    // be below a million million, which formatNumber ensures; a higher digit would be lost here.
    if (const auto q = (value / scale) % 1000; q != 0) add(std::to_string(q) + " " + word);
  }
  if (const auto r = value % 1000; r != 0) add(std::to_string(r));
  return out;
}

}  // namespace

bool isTrailingPunctuation(char32_t c) {
  switch (c) {
    case U'!':
    case U'?':
    case U'.':
    case U':':
    case U',':
    case U';':
    case U'\u2026':
      return true;
    default:
      return false;
  }
}

// Both halves are views into `token`, which must outlive them. "3.5!?" splits into "3.5" and "!?",
// the inner dot being untouched; a token of punctuation alone gives an empty core.
std::pair<Slice, Slice> splitTrailingPunctuation(Slice token) {
  std::size_t end = token.size();
  while (end > 0 && isTrailingPunctuation(token[end - 1])) --end;
  return {token.substr(0, end), token.substr(end)};
}

// An empty slice succeeds with an empty Token, so nullopt means that something other than
// punctuation was found.
std::optional<Token> trailingPunctuationOnly(Slice slice) {
  for (char32_t c : slice) {
    if (!isTrailingPunctuation(c)) return std::nullopt;
  }
  return Token(slice);
}

// Hyphens are dropped and scalars that are not digits are kept as they are: "0-7a" gives "zero
// seven a".
std::string spellDigits(Slice slice) {
  std::string out;
  for (char32_t c : slice) {
    if (c == U'-') continue;
    if (!out.empty()) out += ' ';
    if (isAsciiDigit(c)) {
      out += digitWords[c - U'0'];
    } else {
      quillory::text::appendUtf8(out, c);
    }
  }
  return out;
}

std::optional<std::string> asciiString(Slice token) {
  std::string out;
  out.reserve(token.size());
  for (char32_t c : token) {
    if (c > 0x7F) return std::nullopt;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

// Empty parts are kept, so n separators give n + 1 parts and the result is never empty;
// formatUnitsAndCents relies on this when it calls front().
std::vector<Slice> splitOnScalar(Slice token, char32_t separator) {
  std::vector<Slice> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= token.size(); ++i) {
    if (i == token.size() || token[i] == separator) {
      parts.push_back(token.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Covers 1000 to 1999 and 2000 to 2099.
bool isYearLike(Slice token) {
  return token.size() == 4 && allAsciiDigits(token) && (token[0] == U'1' || (token[0] == U'2' && token[1] == U'0'));
}

// Takes an optional minus, an integer with commas, an optional fraction and closing punctuation,
// which is returned apart from the text. "-1,234.50," gives the text "minus 1 thousand 234 point
// 50" and the remainder ",". Anything else, "5kg" for one, gives nullopt.
std::optional<FormattedNumber> formatNumber(Slice slice) {
  // A zero followed by a digit is a code, not a quantity; rewriteNumber spells such tokens itself.
  // "0.5" passes, since a dot follows the zero.
  if (slice.size() >= 2 && slice[0] == U'0' && isAsciiDigit(slice[1])) return std::nullopt;
  bool negative = false;
  if (!slice.empty() && slice[0] == U'-') {
    negative = true;
    slice.remove_prefix(1);
    if (slice.empty()) return std::nullopt;
  }
  std::size_t integerEnd = 0;
  while (integerEnd < slice.size() && (isAsciiDigit(slice[integerEnd]) || slice[integerEnd] == U',')) ++integerEnd;
  if (integerEnd == 0) return std::nullopt;
  while (integerEnd > 0 && slice[integerEnd - 1] == U',') --integerEnd;
  // Commas at the end were handed back to the remainder, so "5," keeps its comma as punctuation,
  // and a run of nothing but commas fails here.
  if (integerEnd == 0) return std::nullopt;
  const Slice integer = slice.substr(0, integerEnd);

  Slice fraction;
  std::size_t restStart = integerEnd;
  // A dot is a decimal point only when a digit follows; in "5." it stays in the remainder as a
  // full stop.
  if (integerEnd + 1 < slice.size() && slice[integerEnd] == U'.' && isAsciiDigit(slice[integerEnd + 1])) {
    std::size_t end = integerEnd + 1;
    while (end < slice.size() && isAsciiDigit(slice[end])) ++end;
    fraction = slice.substr(integerEnd + 1, end - integerEnd - 1);
    restStart = end;
  }
  auto remainder = trailingPunctuationOnly(slice.substr(restStart));
  if (!remainder) return std::nullopt;

  std::int64_t value = 0;
  for (char32_t c : integer) {
    if (c == U',') continue;
    const int digit = static_cast<int>(c - U'0');
    // Tests before multiplying, because signed overflow is undefined: value * 10 + digit fits
    // exactly when value is at most (max - digit) / 10.
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  // numberText has no scale word above billions.
  if (value >= 1'000'000'000'000) return std::nullopt;

  std::string text = numberText(value);
  // The fraction is copied as written, so closing zeros survive: "2.50" gives "2 point 50".
  if (!fraction.empty()) text += " point " + utf8(fraction);
  if (negative) text = "minus " + text;
  return FormattedNumber{std::move(text), std::move(*remainder)};
}

// Reads only rising ranges, so "10-20" gives "10 to 20" and "20-10" gives nullopt. Sides have two
// or three digits without a leading zero, or the left side is a year. The split is at the first
// hyphen, so a second one falls in `right` and fails the digit tests.
std::optional<std::string> formatRange(Slice token) {
  const auto dash = token.find(U'-');
  if (dash == Slice::npos) return std::nullopt;
  const Slice left = token.substr(0, dash), right = token.substr(dash + 1);
  const auto shortSide = [](Slice s) { return s.size() >= 2 && s.size() <= 3 && allAsciiDigits(s) && s[0] != U'0'; };
  if (shortSide(left) && shortSide(right) && digitValue(left) < digitValue(right)) {
    return utf8(left) + " to " + utf8(right);
  }
  if (left.size() != 4) return std::nullopt;
  if (right.size() == 2) {
    // A short closing year is compared with the last two digits of the first: "1998-99" passes
    // because "98" comes before "99", while "1998-02" does not.
    if (isYearLike(left) && allAsciiDigits(right) && comesBefore(left.substr(2), right)) {
      return utf8(left) + " to " + utf8(right);
    }
  } else if (right.size() == 4) {
    // Both sides have four digits, so scalar order is the same as numeric order.
    if (isYearLike(left) && isYearLike(right) && comesBefore(left, right)) return utf8(left) + " to " + utf8(right);
  }
  return std::nullopt;
}

// Tries the readings in turn: digits one by one for a leading zero ("007" gives "zero zero
// seven"), then a range, a plain number, and last a number joined to a word. A lone "0" goes on to
// formatNumber.
std::optional<std::string> rewriteNumber(Slice token) {
  const auto [core, trailing] = splitTrailingPunctuation(token);
  if (core.size() >= 2 && core[0] == U'0' && allAsciiDigits(core)) return spellDigits(core) + utf8(trailing);
  if (auto range = formatRange(core)) return *range + utf8(trailing);
  // Takes the whole token, not `core`, as formatNumber separates the closing punctuation itself.
  if (auto number = formatNumber(token)) return number->text + utf8(number->remainder);
  if (const auto dash = token.find(U'-');
      dash != Slice::npos && dash + 1 < token.size() && isAlphabetic(token[dash + 1])) {
    // Only the part before the hyphen is rewritten: "1500-meter" gives "1 thousand 500-meter". The
    // remainder must be empty, or punctuation before the hyphen would be lost.
    if (auto number = formatNumber(token.substr(0, dash)); number && number->remainder.empty()) {
      return number->text + utf8(token.substr(dash));
    }
  }
  return std::nullopt;
}

// A symbol in front wins over one at the end. The amount returned is a view and may be empty, as
// for a lone "$"; formatNumber then refuses it.
std::optional<std::pair<Currency, Slice>> detectCurrency(Slice slice) {
  if (slice.empty()) return std::nullopt;
  if (auto currency = currencyOf(slice.front())) return std::pair{*currency, slice.substr(1)};
  if (auto currency = currencyOf(slice.back())) return std::pair{*currency, slice.substr(0, slice.size() - 1)};
  return std::nullopt;
}

std::optional<std::pair<Slice, std::string>> splitScaleSuffix(Slice amount) {
  for (const auto& row : scaleSuffixes) {
    // The amount must be longer than the suffix, which keeps `number` non-empty for the back()
    // call below.
    if (amount.size() <= row.suffix.size() || !amount.ends_with(row.suffix)) continue;
    const Slice number = amount.substr(0, amount.size() - row.suffix.size());
    if (isAsciiDigit(number.back())) return std::pair{number, std::string(row.word)};
  }
  return std::nullopt;
}

std::optional<std::string> formatScaledAmount(Slice number, std::string_view scaleWord, Currency currency) {
  auto formatted = formatNumber(number);
  if (!formatted || !formatted->remainder.empty()) return std::nullopt;
  // The plural is used even for one: "$1m" gives "1 million dollars".
  return formatted->text + " " + std::string(scaleWord) + " " + names(currency).plural;
}

// Reads amounts with exactly two decimals as units and cents: "1,234.05" in dollars gives "1
// thousand 234 dollars and 5 cents". On nullopt rewriteCurrency goes on to a plain decimal
// reading.
std::optional<std::string> formatUnitsAndCents(Slice amount, Currency currency) {
  const auto dot = amount.rfind(U'.');
  if (dot == Slice::npos || dot == 0) return std::nullopt;
  const Slice integer = amount.substr(0, dot), decimals = amount.substr(dot + 1);
  // Commas must set off groups of three here, as formatNumber skips them without checking their
  // places. A minus sign also fails this test, so "$-5.20" becomes "minus 5 point 20 dollars" by
  // the later path.
  if (!allAsciiDigits(integer)) {
    const auto groups = splitOnScalar(integer, U',');
    if (groups.front().empty() || groups.front().size() > 3 || !allAsciiDigits(groups.front())) return std::nullopt;
    for (std::size_t i = 1; i < groups.size(); ++i) {
      if (groups[i].size() != 3 || !allAsciiDigits(groups[i])) return std::nullopt;
    }
  }
  if (decimals.size() != 2 || !allAsciiDigits(decimals)) return std::nullopt;
  const auto formatted = formatNumber(integer);
  if (!formatted) return std::nullopt;
  const std::string& units = formatted->text;
  const std::string unitWord = units == "1" ? names(currency).singular : names(currency).plural;
  if (decimals == U"00") return units + " " + unitWord;
  // One leading zero goes, so "05" is read as "5"; "00" has already returned above.
  const std::string cents = utf8(decimals[0] == U'0' ? decimals.substr(1) : decimals);
  const std::string centWord = cents == "1" ? "cent" : "cents";
  // With no whole units only the cents are named: "$0.50" gives "50 cents".
  if (units == "0") return cents + " " + centWord;
  return units + " " + unitWord + " and " + cents + " " + centWord;
}

std::optional<std::string> rewriteCurrency(Slice token) {
  const auto [core, trailing] = splitTrailingPunctuation(token);
  // "-$5" is rebuilt as "$-5", so that the minus reaches formatNumber as part of the amount. The
  // rebuilt token starts with the symbol, so this branch cannot be taken twice.
  if (core.size() >= 2 && core[0] == U'-' && currencyOf(core[1])) {
    Token rebuilt;
    rebuilt.push_back(core[1]);
    rebuilt.push_back(U'-');
    rebuilt.append(core.substr(2));
    rebuilt.append(trailing);
    return rewriteCurrency(rebuilt);
  }
  const auto detected = detectCurrency(core);
  if (!detected) return std::nullopt;
  const auto [currency, amount] = *detected;
  if (auto scaled = splitScaleSuffix(amount)) {
    auto text = formatScaledAmount(scaled->first, scaled->second, currency);
    // Once a scale suffix is found there is no other reading to fall back on, since the later
    // steps would not accept its letters.
    if (!text) return std::nullopt;
    return *text + utf8(trailing);
  }
  // Amounts already in cents have no smaller unit, so "5.25¢" is read as "5 point 25 cents".
  if (currency != Currency::cent) {
    if (auto text = formatUnitsAndCents(amount, currency)) return *text + utf8(trailing);
  }
  const auto formatted = formatNumber(amount);
  if (!formatted) return std::nullopt;
  // Compares the amount as written, so "1" takes the singular while "1.5" takes the plural.
  const char* unitWord = amount == U"1" ? names(currency).singular : names(currency).plural;
  return formatted->text + " " + unitWord + utf8(trailing);
}

}  // namespace sonwick::ZeviziTextRewriter
