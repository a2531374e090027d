/*
 * Reads a written street address as spoken words in one pass, left to right, over its tokens.
 * parse takes the house number, an optional direction, the name words up to the first suffix and,
 * after a comma, places, state codes and ZIP codes, gathering the pieces in one list that is
 * joined at the end. A token that fits no step makes the whole span no address; there is no
 * partial result. The tables are built on first use, and their views point at string literals,
 * which live as long as the process.
 */
#include "textnorm/tn/en/Address.h"

#include "textnorm/tn/en/Date.h"
#include "textnorm/tn/en/NumberWords.h"
#include "textnorm/tn/en/Ordinal.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace textnorm::tn::en::address {

const Table& street_suffixes() {
  static const Table table{{"st", "Street"}, {"ave", "Avenue"}, {"blvd", "Boulevard"}, {"rd", "Road"},
                           {"dr", "Drive"},  {"ln", "Lane"},    {"ct", "Court"},       {"pl", "Place"},
                           {"ter", "Terrace"}, {"cir", "Circle"}, {"way", "Way"},     {"pkwy", "Parkway"},
                           {"hwy", "Highway"}, {"expy", "Expressway"}, {"sq", "Square"}, {"trl", "Trail"}};
  return table;
}

// Looked up as written, unlike the suffixes, which parse lowers first: "n" is no direction and is
// then tried as a name word, where its small letter fails.
const Table& directions() {
  static const Table table{{"N", "North"}, {"S", "South"}, {"E", "East"}, {"W", "West"},
                           {"NE", "Northeast"}, {"NW", "Northwest"}, {"SE", "Southeast"}, {"SW", "Southwest"}};
  return table;
}

const Table& states() {
  static const Table table{
      {"AL", "Alabama"}, {"AK", "Alaska"}, {"AZ", "Arizona"}, {"AR", "Arkansas"}, {"CA", "California"},
      {"CO", "Colorado"}, {"CT", "Connecticut"}, {"DE", "Delaware"}, {"FL", "Florida"}, {"GA", "Georgia"},
      {"HI", "Hawaii"}, {"ID", "Idaho"}, {"IL", "Illinois"}, {"IN", "Indiana"}, {"IA", "Iowa"},
      {"KS", "Kansas"}, {"KY", "Kentucky"}, {"LA", "Louisiana"}, {"ME", "Maine"}, {"MD", "Maryland"},
      {"MA", "Massachusetts"}, {"MI", "Michigan"}, {"MN", "Minnesota"}, {"MS", "Mississippi"},
      {"MO", "Missouri"}, {"MT", "Montana"}, {"NE", "Nebraska"}, {"NV", "Nevada"}, {"NH", "New Hampshire"},
      {"NJ", "New Jersey"}, {"NM", "New Mexico"}, {"NY", "New York"}, {"NC", "North Carolina"},
      {"ND", "North Dakota"}, {"OH", "Ohio"}, {"OK", "Oklahoma"}, {"OR", "Oregon"}, {"PA", "Pennsylvania"},
      {"RI", "Rhode Island"}, {"SC", "South Carolina"}, {"SD", "South Dakota"}, {"TN", "Tennessee"},
      {"TX", "Texas"}, {"UT", "Utah"}, {"VT", "Vermont"}, {"VA", "Virginia"}, {"WA", "Washington"},
      {"WV", "West Virginia"}, {"WI", "Wisconsin"}, {"WY", "Wyoming"}};
  return table;
}

namespace {

constexpr std::size_t kMostNameWords = 4;
constexpr std::size_t kMostHouseDigits = 5;
constexpr std::size_t kMostOrdinalDigits = 4;

bool isZip(std::string_view token) { return token.size() == 5 && allDigits(token); }

// A street number as its digits are written: "5th", "1000th", "22th" (no leading zero, no comma).
bool isStreetOrdinal(std::string_view token) {
  if (token.size() < 3) return false;
  // The last two characters are not looked at here; whether they are an ending is left to
  // ordinal::parse.
  const auto digits = token.substr(0, token.size() - 2);
  return digits.size() <= kMostOrdinalDigits && allDigits(digits) && (digits.size() == 1 || digits[0] != '0');
}

}  // namespace

std::optional<std::string> house_number_words(std::string_view digits) {
  if (digits.empty() || digits.size() > kMostHouseDigits || !allDigits(digits)) return std::nullopt;
  // Past four digits the pairs of a year are no longer heard as one number ("10001" would be "one
  // hundred oh one"): such a number is spelled, as a code of five digits is.
  if (digits.size() == kMostHouseDigits || digits[0] == '0') return spell_digits(digits);
  // One to four digits are left here, so the parsed value is present and can be read without a
  // test.
  return date::verbalize_year(*parseUint32(digits));
}

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  if (text.empty()) return std::nullopt;
  const char last = text.back();
  if (!isLetter(last) && !isDigit(last)) return std::nullopt;
  // A comma becomes a token of its own: "Ave, NY" gives "Ave", "," and "NY". Left attached, it
  // would hide the suffix from the table.
  const auto tokens = words(replaceAll(text, ",", " , "));
  if (tokens.size() < 2) return std::nullopt;
  auto house = house_number_words(tokens[0]);
  if (!house) return std::nullopt;
  std::vector<std::string> out{std::move(*house)};
  std::size_t at = 1;
  const bool direction = directions().count(tokens[at]) != 0;
  if (direction) out.emplace_back(directions().at(tokens[at++]));
  std::size_t nameWords = 0;
  bool suffix = false;
  for (; at < tokens.size(); ++at) {
    const auto& token = tokens[at];
    if (token == ",") return std::nullopt;
    // The suffix is tried before the name words, so the first one ends the street: in "5 Mill Way
    // Rd" that is "Way", and the "Rd" after it, not being a comma, declines the address.
    if (const auto found = street_suffixes().find(lowerAscii(token)); found != street_suffixes().end()) {
      out.emplace_back(found->second);
      suffix = true;
      ++at;
      break;
    }
    if (++nameWords > kMostNameWords) return std::nullopt;
    if (auto ordinal = isStreetOrdinal(token) ? ordinal::parse(token) : std::nullopt) {
      out.push_back(std::move(*ordinal));
    } else if (isUpper(token[0]) && std::all_of(token.begin(), token.end(), [](char c) { return isLetter(c) || isDigit(c); })) {
      out.push_back(token);
    } else {
      return std::nullopt;
    }
  }
  // A street has a name or a direction: "2 Dr Smith" and "1 way" are no addresses.
  if (!suffix || (nameWords == 0 && !direction)) return std::nullopt;
  if (at < tokens.size()) {
    if (tokens[at] != ",") return std::nullopt;
    // The place after the street: names, states and ZIP codes. Any other word ends the address
    // before it, so that what follows is read by its own class ("5 Park Ave, in 1990").
    for (; at < tokens.size(); ++at) {
      const auto& token = tokens[at];
      if (token == ",") {
        out.push_back(token);
      } else if (const auto state = states().find(token); state != states().end()) {
        out.emplace_back(state->second);
      } else if (isZip(token)) {
        out.push_back(spell_digits(token));
      } else if (isZip(token.substr(0, 5)) && token.size() == 10 && token[5] == '-' && allDigits(token.substr(6))) {
        out.push_back(spell_digits(token.substr(0, 5)) + "-" + spell_digits(token.substr(6)));
      } else if (isUpper(token[0]) && std::all_of(token.begin(), token.end(), isLetter)) {
        out.push_back(token);
      } else {
        return std::nullopt;
      }
    }
  }
  std::string joined;
  for (const auto& word : out) {
    // A comma takes no blank before it, but the word after it does: "Avenue", "," and "New York"
    // become "Avenue, New York".
    if (!joined.empty() && word != ",") joined += ' ';
    joined += word;
  }
  return joined;
}

}  // namespace textnorm::tn::en::address
