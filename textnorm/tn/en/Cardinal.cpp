#include "textnorm/tn/en/Cardinal.h"

#include "textnorm/tn/en/NumberWords.h"

#include <algorithm>

namespace textnorm::tn::en::cardinal {

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  if (text.empty()) return std::nullopt;
  std::string_view body = text;
  const bool negative = body.front() == '-';
  if (negative) body.remove_prefix(1);
  const bool digitsAndCommas = std::all_of(body.begin(), body.end(), [](char c) { return isDigit(c) || c == ','; });
  if (!digitsAndCommas || std::none_of(body.begin(), body.end(), isDigit)) return std::nullopt;
  std::string digits;
  if (body.find(',') != std::string_view::npos) {
    // Grouped: the part before the first comma has one to three digits, every later one three.
    std::size_t start = 0;
    bool first = true;
    while (true) {
      const auto comma = body.find(',', start);
      const auto part = body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      const bool fits = first ? !part.empty() && part.size() <= 3 : part.size() == 3;
      if (!fits) return std::nullopt;
      first = false;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    digits = remove_commas(body);
  } else {
    digits = std::string(body);
    // Leading zeros and long runs digit by digit ("0" alone is "zero" either way).
    if (!negative && (digits.size() > 4 || digits.front() == '0')) return spell_digits(digits);
  }
  const auto value = parseUint128(digits);
  if (!value) return std::nullopt;
  return (negative ? "minus " : "") + number_to_words_and(*value);
}

}  // namespace textnorm::tn::en::cardinal
