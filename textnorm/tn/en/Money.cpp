/*
 * Reads a written money amount and returns it in words, or no value when the text does not fit.
 * The parser first peels off outer marks, namely a minus, a plus, a rate after a slash or a code
 * at the end, by calling itself on what is left. Then it takes the currency from the front of the
 * text and sends the rest down one of three paths: an amount with a scale, one with a decimal
 * point, or a plain whole number. The only shared state is the constant tables, which are also
 * handed out by reference.
 */
#include "textnorm/tn/en/Money.h"

#include "textnorm/tn/en/Measure.h"
#include "textnorm/tn/en/NumberWords.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace textnorm::tn::en::money {
namespace {

// The parser takes the first row whose symbol starts the text, so "Rs." must stay ahead of "Rs";
// otherwise "Rs. 500" would leave ". 500" as the amount. Keep the number of rows equal to
// kCurrencyCount: too few would leave rows with an empty symbol, which is_code accepts.
constexpr std::array<Currency, kCurrencyCount> kCurrencies = {{
    {"US$", "us dollar", "us dollars", "cent", "cents"},
    {"C$", "Canadian dollar", "Canadian dollars", "cent", "cents"},
    {"A$", "Australian dollar", "Australian dollars", "cent", "cents"},
    {"HK$", "Hong Kong dollar", "Hong Kong dollars", "cent", "cents"},
    {"NZ$", "New Zealand dollar", "New Zealand dollars", "cent", "cents"},
    {"S$", "Singapore dollar", "Singapore dollars", "cent", "cents"},
    {"R$", "real", "reais", "centavo", "centavos"},
    {"$", "dollar", "dollars", "cent", "cents"},
    {"\xE2\x82\xAC", "euro", "euros", "cent", "cents"},
    {"\xC2\xA3", "pound", "pounds", "penny", "pence"},
    {"\xC2\xA5", "yen", "yen", "sen", "sen"},
    {"\xE2\x82\xA9", "won", "won", "jeon", "jeon"},
    {"\xE2\x82\xB9", "rupee", "rupees", "paisa", "paise"},
    // The codes a text writes before an amount as it writes a sign ("USD 5", "Rs. 500"), and
    // those of letters alone after it too ("5 USD").
    {"USD", "US dollar", "US dollars", "cent", "cents"},
    {"EUR", "euro", "euros", "cent", "cents"},
    {"GBP", "pound", "pounds", "penny", "pence"},
    {"JPY", "yen", "yen", "sen", "sen"},
    {"CNY", "yuan", "yuan", "fen", "fen"},
    {"RMB", "yuan", "yuan", "fen", "fen"},
    {"INR", "rupee", "rupees", "paisa", "paise"},
    {"Rs.", "rupee", "rupees", "paisa", "paise"},
    {"Rs", "rupee", "rupees", "paisa", "paise"},
    {"KRW", "won", "won", "jeon", "jeon"},
    {"CAD", "Canadian dollar", "Canadian dollars", "cent", "cents"},
    {"AUD", "Australian dollar", "Australian dollars", "cent", "cents"},
    {"HKD", "Hong Kong dollar", "Hong Kong dollars", "cent", "cents"},
    {"NZD", "New Zealand dollar", "New Zealand dollars", "cent", "cents"},
    {"SGD", "Singapore dollar", "Singapore dollars", "cent", "cents"},
    {"BRL", "real", "reais", "centavo", "centavos"},
    {"CHF", "Swiss franc", "Swiss francs", "centime", "centimes"},
}};

// The parser does not search this table itself; it gets the word after a slash from
// measure::per_word. The size is repeated in the type rate_words() returns, so a new row means
// changing both.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kRates = {{
    {"d", "day"}, {"sec", "second"}, {"min", "minute"}, {"mo", "month"}, {"yr", "year"}, {"wk", "week"}, {"hr", "hour"},
    {"h", "hour"}, {"day", "day"}, {"second", "second"}, {"minute", "minute"}, {"month", "month"}, {"year", "year"},
    {"week", "week"}, {"hour", "hour"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, kScaleWordCount> kScaleWords = {{
    {"trillion", "trillion"}, {"billion", "billion"}, {"million", "million"}, {"thousand", "thousand"},
    {"lakh", "lakh"}, {"lakhs", "lakh"}, {"crore", "crore"}, {"crores", "crore"},
}};

// Checks characters only, not their arrangement: "1.2.3" passes and is left to the caller, while
// empty text fails, so a scale with no number before it is not accepted.
bool digitsCommasPoints(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == ',' || c == '.'; });
}

// The number is an owned copy, while the scale is a view of a string literal and so outlives the
// amount it was found in.
struct Scaled {
  std::string number;
  std::string_view scale;
};

// Splits an amount such as "2.5 million" or "2.5M" into "2.5" and "million". The amount must not
// be empty, because its last character is read.
std::optional<Scaled> findScale(const std::string& amount) {
  // The words as written; "bn" in any case.
  const auto before = [&](std::string_view written) -> std::optional<std::string> {
    // Cuts by length alone, which is why passing "bn" also works for "5BN". The callers have
    // already checked the ending, so the subtraction cannot go below zero.
    std::string number = trimEnd(std::string_view(amount).substr(0, amount.size() - written.size()));
    if (digitsCommasPoints(number)) return number;
    return std::nullopt;
  };
  for (const auto& [written, word] : kScaleWords) {
    if (!endsWith(amount, written)) continue;
    if (auto number = before(written)) return Scaled{std::move(*number), word};
  }
  if (endsWith(lowerAscii(amount), "bn")) {
    if (auto number = before("bn")) return Scaled{std::move(*number), "billion"};
  }
  const char last = static_cast<char>(std::tolower(static_cast<unsigned char>(amount.back())));
  std::string_view word;
  switch (last) {
    case 'b': word = "billion"; break;
    case 'k': word = "thousand"; break;
    case 'm': word = "million"; break;
    case 't': word = "trillion"; break;
    default: return std::nullopt;
  }
  std::string number = trimEnd(std::string_view(amount).substr(0, amount.size() - 1));
  if (!digitsCommasPoints(number)) return std::nullopt;
  return Scaled{std::move(number), word};
}

// Serves whole and hundredth units alike: 1 gives "one penny", 25 gives the number followed by
// "pence".
std::string countOf(int64_t value, std::string_view one, std::string_view other) {
  if (value == 1) return "one " + std::string(one);
  return verbalize_amount(value) + " " + std::string(other);
}

// Reads an amount that contains a point, either as whole and hundredth units or, for finer
// fractions, as a decimal.
std::optional<std::string> withPoint(const std::string& amount, const Currency& currency) {
  const auto point = amount.find('.');
  // Nothing before the point counts as zero, so ".50" comes out as "fifty cents" for dollars.
  const std::string integerText = remove_commas(std::string_view(amount).substr(0, point));
  const auto integer = integerText.empty() ? std::optional<int64_t>(0) : parseInt64(integerText);
  if (!integer || (!integerText.empty() && !allDigits(integerText))) return std::nullopt;
  const std::string fraction = amount.substr(point + 1);
  if (!allDigits(fraction)) return std::nullopt;
  // Trailing zeros are dropped only to judge precision: "1.500" keeps just "5" and is read as
  // fifty cents, not as a three-digit decimal.
  std::string significant = fraction;
  while (!significant.empty() && significant.back() == '0') significant.pop_back();
  // Three or more significant digits cannot be put in hundredths, so "1.234" becomes "one point
  // two three four dollars". The full fraction is spelled, including any trailing zeros.
  if (significant.size() >= 3) {
    const std::string start = integerText.empty() ? "point " : verbalize_amount(*integer) + " point ";
    return start + spell_digits(fraction) + " " + std::string(currency.majorOther);
  }
  int64_t minor = 0;
  // A single digit counts tenths, so "5" is 50 hundredths, while "05" keeps two digits and gives
  // 5.
  if (significant.size() == 1) minor = (significant[0] - '0') * 10;
  if (significant.size() == 2) minor = *parseInt64(significant);
  const bool major = *integer != 0;
  if (major && minor) {
    return countOf(*integer, currency.majorOne, currency.majorOther) + " " +
           countOf(minor, currency.minorOne, currency.minorOther);
  }
  if (major) return countOf(*integer, currency.majorOne, currency.majorOther);
  if (minor) return countOf(minor, currency.minorOne, currency.minorOther);
  return "zero " + std::string(currency.majorOther);
}

}  // namespace

const std::array<std::pair<std::string_view, std::string_view>, 15>& rate_words() { return kRates; }

const std::array<Currency, kCurrencyCount>& currencies() { return kCurrencies; }

const std::array<std::pair<std::string_view, std::string_view>, kScaleWordCount>& scale_words() { return kScaleWords; }

std::string verbalize_amount(int64_t value) {
  // Zero and negative values leave here, before the casts to an unsigned type below, which would
  // turn a negative into a huge number.
  if (value <= 0) return number_to_words(value);
  if (value < 1000) return number_to_words_and(static_cast<uint128>(value));
  // 1234 splits into 1000 and 234, giving "one thousand" and "two hundred and thirty four"; 1005
  // leaves 5, which needs its own "and".
  const int64_t thousands = value - value % 1000;
  const int64_t rest = value % 1000;
  std::string out = number_to_words(thousands);
  if (rest >= 100) out += " " + number_to_words_and(static_cast<uint128>(rest));
  else if (rest > 0) out += " and " + number_to_words(rest);
  return out;
}

bool is_valid_amount(std::string_view text) { return looks_like_grouped_number(text); }

// The point in "Rs." makes this false, so that spelling is read only before an amount.
bool is_code(const Currency& currency) {
  const std::string_view s = currency.symbol;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// Each call to itself passes a shorter text, so the recursion ends. The minus is peeled before the
// plus and the rate, so "-$15/hr" becomes "minus fifteen dollars per hour".
std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  if (text.empty()) return std::nullopt;
  // A minus before the currency ("-$5").
  if (text.size() > 1 && text[0] == '-' && text[1] != '-') {
    if (auto amount = parse(std::string_view(text).substr(1))) return "minus " + *amount;
    return std::nullopt;
  }
  // A plus after the amount ("$5+" -> "five dollars plus").
  if (text.size() > 1 && text.back() == '+' && text[text.size() - 2] != '+') {
    if (auto amount = parse(std::string_view(text).substr(0, text.size() - 1))) return *amount + " plus";
    return std::nullopt;
  }
  if (const auto slash = text.find('/'); slash != std::string::npos) {
    if (const auto per = measure::per_word(trim(std::string_view(text).substr(slash + 1)))) {
      if (auto amount = parse(std::string_view(text).substr(0, slash))) return *amount + " per " + std::string(*per);
    }
  }
  // A code after the amount and a blank is read as before it ("5 USD", "2.5 million USD").
  for (const auto& c : kCurrencies) {
    // The clamp keeps the position at zero when the text is shorter than a blank plus the code.
    const std::size_t at = text.size() - std::min(text.size(), c.symbol.size() + 1);
    if (is_code(c) && text.compare(at, std::string::npos, " " + std::string(c.symbol)) == 0) {
      // "5 USD" is rebuilt as "USD5", one blank shorter, and takes the same path as a leading
      // code.
      return parse(std::string(c.symbol) + text.substr(0, at));
    }
  }
  const auto currency = std::find_if(kCurrencies.begin(), kCurrencies.end(),
                                     [&](const Currency& c) { return startsWith(text, c.symbol); });
  if (currency == kCurrencies.end()) return std::nullopt;
  std::string amount = trim(std::string_view(text).substr(currency->symbol.size()));
  if (amount.empty()) return std::nullopt;
  if (auto scaled = findScale(amount)) {
    std::string number = scaled->number;
    if (!number.empty() && number.back() == '.') number.pop_back();
    // A scaled amount takes the plural even for one: "$1M" is "one million dollars".
    const std::string tail = " " + std::string(scaled->scale) + " " + std::string(currency->majorOther);
    const auto points = std::count(number.begin(), number.end(), '.');
    if (points == 0) {
      const auto value = parseInt64(remove_commas(number));
      if (!value) return std::nullopt;
      return number_to_words(*value) + tail;
    }
    // With a scale the fraction is spelled digit by digit and not turned into hundredths: "$2.5M"
    // gives "two point five million dollars".
    if (points == 1) {
      const auto point = number.find('.');
      const auto integer = parseInt64(std::string_view(number).substr(0, point));
      const std::string fraction = number.substr(point + 1);
      if (!integer || !allDigits(fraction)) return std::nullopt;
      return number_to_words(*integer) + " point " + spell_digits(fraction) + tail;
    }
    // With two or more points the fraction still holds a point, so withPoint returns no value.
    return withPoint(number, *currency);
  }
  // Drops a closing point, as in "$5.", so that the amount is read as a whole number.
  if (amount.back() == '.') amount.pop_back();
  if (!is_valid_amount(amount)) return std::nullopt;
  if (amount.find('.') != std::string::npos) return withPoint(amount, *currency);
  const auto value = parseInt64(remove_commas(amount));
  if (!value || !allDigits(remove_commas(amount))) return std::nullopt;
  return verbalize_amount(*value) + " " + std::string(*value == 1 ? currency->majorOne : currency->majorOther);
}

}  // namespace textnorm::tn::en::money
