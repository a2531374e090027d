/*
 * Reads a fraction as a cardinal numerator and an ordinal denominator, with an optional whole
 * number before it. parse handles splits such as "50/50", tightens the blanks around the slash and
 * separates the whole number; parse_simple reads the fraction itself. A part that is no number
 * makes the whole span yield nothing.
 */
#include "textnorm/tn/en/Fraction.h"

#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Ordinal.h"

namespace textnorm::tn::en::fraction {

const std::array<std::string_view, 9>& denominator_suffixes() {
  static constexpr std::array<std::string_view, 9> suffixes = {"sts", "nds", "rds", "ths", "st", "nd", "rd", "th", "s"};
  return suffixes;
}

std::optional<std::string> parse_simple(std::string_view text, bool mixed) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto numerator = parseInt64(trim(text.substr(0, slash)));
  if (!numerator) return std::nullopt;
  std::string denominatorText = trim(text.substr(slash + 1));
  // An ordinal's suffix, in the plural or not, or a plural's "s" after the denominator ("1/3rd",
  // "2/3rds", "3/4s").
  for (const std::string_view suffix : fraction::denominator_suffixes()) {
    const std::size_t length = suffix.size();
    // The suffix goes only if digits alone stand before it, at least one of them: "3rds" becomes
    // "3", while a bare "rds" stays and then fails as a number.
    if (denominatorText.size() > length &&
        lowerAscii(std::string_view(denominatorText).substr(denominatorText.size() - length)) == suffix &&
        allDigits(std::string_view(denominatorText).substr(0, denominatorText.size() - length))) {
      denominatorText.resize(denominatorText.size() - length);
      break;
    }
  }
  const auto denominator = parseInt64(denominatorText);
  if (!denominator) return std::nullopt;
  const std::string top = number_to_words(*numerator);
  if (*denominator == 1) return top + " over one";
  // After a whole number one half takes the article, "one and a half"; alone it is "one half".
  if (mixed && *numerator == 1 && *denominator == 2) return std::string("a half");
  // Minus one takes the singular as one does ("-1/2" is "minus one half").
  const bool one = *numerator == 1 || *numerator == -1;
  std::string bottom;
  switch (*denominator) {
    // Two, three and four have their own words here; from there on the ordinal serves, with an "s"
    // unless the numerator is one: "5/8" is "five" and "eighth" plus "s". Zero takes the plural as
    // well.
    case 2: bottom = one ? "half" : "halves"; break;
    case 3: bottom = one ? "third" : "thirds"; break;
    case 4: bottom = one ? "quarter" : "quarters"; break;
    default: bottom = ordinal::number_to_ordinal_words(*denominator) + (one ? "" : "s");
  }
  return top + " " + bottom;
}

std::optional<std::string> parse(std::string_view span) {
  std::string text = trim(span);
  if (text.find('/') == std::string::npos) return std::nullopt;
  // Two numbers of two digits that make a hundred are a split, said as the two numbers ("50/50",
  // "60/40").
  if (text.size() == 5 && text[2] == '/' && allDigits(std::string_view(text).substr(0, 2)) &&
      allDigits(std::string_view(text).substr(3)) && text[0] != '0' && text[3] != '0') {
    // Both parts are known to be two digits, so the results can be read unchecked. "60/40" gives
    // "sixty forty", while "10/20" sums to 30 and goes on as a fraction.
    const auto left = *parseInt64(std::string_view(text).substr(0, 2)), right = *parseInt64(std::string_view(text).substr(3));
    if (left + right == 100) return number_to_words(left) + " " + number_to_words(right);
  }
  // "1 / 2" must become "1/2" first, because a blank still there is taken below as the end of a
  // whole number.
  text = replaceAll(replaceAll(text, " /", "/"), "/ ", "/");
  const auto blank = text.find(' ');
  if (blank == std::string::npos) return parse_simple(text, false);
  const auto whole = parseInt64(trim(std::string_view(text).substr(0, blank)));
  if (!whole) return std::nullopt;
  const auto part = parse_simple(trim(std::string_view(text).substr(blank + 1)), true);
  if (!part) return std::nullopt;
  return number_to_words(*whole) + " and " + *part;
}

}  // namespace textnorm::tn::en::fraction
