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

bool isZip(std::string_view token) { return token.size() == 5 && allDigits(token); }

}  // namespace

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  if (text.empty()) return std::nullopt;
  const char last = text.back();
  if (!isLetter(last) && !isDigit(last)) return std::nullopt;
  const auto tokens = words(replaceAll(text, ",", " , "));
  if (tokens.size() < 2) return std::nullopt;
  const auto house = parseUint32(tokens[0]);
  if (!house) return std::nullopt;
  std::vector<std::string> out{date::verbalize_year(*house)};
  std::size_t at = 1;
  if (const auto direction = directions().find(tokens[at]); direction != directions().end()) {
    out.emplace_back(direction->second);
    ++at;
  }
  std::size_t nameWords = 0;
  bool suffix = false;
  for (; at < tokens.size(); ++at) {
    const auto& token = tokens[at];
    if (token == ",") return std::nullopt;
    if (const auto found = street_suffixes().find(lowerAscii(token)); found != street_suffixes().end()) {
      out.emplace_back(found->second);
      suffix = true;
      ++at;
      break;
    }
    if (++nameWords > kMostNameWords) return std::nullopt;
    if (auto ordinal = ordinal::parse(token)) {
      out.push_back(std::move(*ordinal));
    } else if (isUpper(token[0]) && std::all_of(token.begin(), token.end(), [](char c) { return isLetter(c) || isDigit(c); })) {
      out.push_back(token);
    } else {
      return std::nullopt;
    }
  }
  if (!suffix) return std::nullopt;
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
    if (!joined.empty() && word != ",") joined += ' ';
    joined += word;
  }
  return joined;
}

}  // namespace textnorm::tn::en::address
