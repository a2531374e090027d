#include "textnorm/itn/en/AddressNumbers.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace textnorm::itn::en {
namespace {

using Words = std::vector<std::string>;

// The largest number a part of a path or the end of a name is said as (a year, an article's number).
constexpr int128 kLargestSaidNumber = 999999999;

// Whether the words [from, to) are digit words, one or more.
bool spelledDigits(const Words& lower, std::size_t from, std::size_t to, const AddressNumberWords& language) {
  return from < to && std::all_of(lower.begin() + from, lower.begin() + to, [&](const std::string& word) {
           return std::find(language.digits.begin(), language.digits.end(), word) != language.digits.end();
         });
}

// The value of the words [from, to) when they say one number from 0 to `limit` as a whole number
// (not digit by digit).
std::optional<int128> wholeNumber(const Words& lower, std::size_t from, std::size_t to, int128 limit,
                                  const AddressNumberWords& language) {
  if (from == to || spelledDigits(lower, from, to, language)) return std::nullopt;
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += (i == from ? "" : " ") + lower[i];
  const auto value = language.read(text);
  if (!value || *value < 0 || *value > limit) return std::nullopt;
  return value;
}

void appendDigits(Words& out, int128 value, const AddressNumberWords& language) {
  for (const char digit : to_decimal(value)) out.emplace_back(language.digits[digit - '0']);
}

}  // namespace

std::vector<std::string> with_name_count_spelled(const std::vector<std::string_view>& words,
                                                 const AddressNumberWords& language) {
  Words lower;
  for (const auto word : words) lower.push_back(quillory::text::toLower(word));
  const auto isAt = [&](std::size_t i) {
    return i > 0 && lower[i - 1] != language.dot &&
           std::find(language.at.begin(), language.at.end(), lower[i]) != language.at.end();
  };
  std::size_t at = 0;
  while (at < lower.size() && !isAt(at)) ++at;
  std::vector<std::string> out(words.begin(), words.end());
  if (at == lower.size()) return out;
  std::size_t part = at;
  while (part > 0 && lower[part - 1] != language.dot) --part;
  // The longest end of the name's last part that says one number of two digits or more; digits
  // said one by one before it stay ("one two twenty three" is "1223"), and a lone digit or zero
  // ("oh seven") is no count.
  for (std::size_t from = part; from < at; ++from) {
    const auto value = wholeNumber(lower, from, at, kLargestSaidNumber, language);
    if (value && *value >= 10) {
      out.erase(out.begin() + from, out.begin() + at);
      Words digits;
      appendDigits(digits, *value, language);
      out.insert(out.begin() + from, digits.begin(), digits.end());
      break;
    }
  }
  return out;
}

std::vector<std::string> with_address_numbers_spelled(const std::vector<std::string_view>& said,
                                                      const AddressNumberWords& language) {
  const auto named = with_name_count_spelled(said, language);
  const std::vector<std::string_view> words(named.begin(), named.end());
  Words lower;
  for (const auto word : words) lower.push_back(quillory::text::toLower(word));
  const std::size_t n = lower.size();
  const auto colonAt = [&](std::size_t i) {
    if (i + language.colon.size() > n) return false;
    return std::equal(language.colon.begin(), language.colon.end(), lower.begin() + i);
  };
  std::size_t hostEnd = 0;
  while (hostEnd < n && lower[hostEnd] != language.slash && !colonAt(hostEnd)) ++hostEnd;

  Words out;
  // The host: four numbers between dots are an IP address.
  std::vector<std::size_t> dots;
  for (std::size_t i = 0; i < hostEnd; ++i) {
    if (lower[i] == language.dot) dots.push_back(i);
  }
  std::vector<std::optional<int128>> numbers;
  if (dots.size() == 3) {
    std::size_t from = 0;
    for (std::size_t g = 0; g <= 3; ++g) {
      const std::size_t to = g < 3 ? dots[g] : hostEnd;
      numbers.push_back(wholeNumber(lower, from, to, 255, language));
      if (!numbers.back() && !spelledDigits(lower, from, to, language)) numbers.clear();
      if (numbers.empty()) break;
      from = to + 1;
    }
  }
  std::size_t group = 0;
  for (std::size_t i = 0; i < hostEnd; ++i) {
    if (lower[i] == language.dot) ++group;
    if (group < numbers.size() && numbers[group] && lower[i] != language.dot) {
      if (i == 0 || lower[i - 1] == language.dot) appendDigits(out, *numbers[group], language);
      continue;
    }
    out.emplace_back(words[i]);
  }
  // A port after each colon, and a part of the path that is one number after each slash
  // ("slash two thousand twenty four slash").
  for (std::size_t i = hostEnd; i < n;) {
    const bool colon = colonAt(i);
    if (!colon && lower[i] != language.slash) {
      out.emplace_back(words[i++]);
      continue;
    }
    const std::size_t marks = colon ? language.colon.size() : 1;
    for (std::size_t k = 0; k < marks; ++k) out.emplace_back(words[i + k]);
    const std::size_t from = i + marks;
    std::size_t to = from;
    while (to < n && lower[to] != language.slash && !colonAt(to)) ++to;
    if (const auto port = wholeNumber(lower, from, to, colon ? 65535 : kLargestSaidNumber, language)) {
      appendDigits(out, *port, language);
    } else {
      for (std::size_t k = from; k < to; ++k) out.emplace_back(words[k]);
    }
    i = to;
  }
  return out;
}

}  // namespace textnorm::itn::en
