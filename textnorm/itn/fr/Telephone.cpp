#include "textnorm/itn/fr/Telephone.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/fr/Cardinal.h"

#include <unordered_map>

namespace textnorm::itn::fr::telephone {

std::optional<int> digit_value(std::string_view word) {
  static const std::unordered_map<std::string_view, int> kDigits{
      {"zero", 0}, {"zéro", 0}, {"un", 1},   {"une", 1},  {"deux", 2}, {"trois", 3},
      {"quatre", 4}, {"cinq", 5}, {"six", 6}, {"sept", 7}, {"huit", 8}, {"neuf", 9},
  };
  const auto found = kDigits.find(word);
  if (found == kDigits.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> parse(std::string_view text) {
  const std::string t = quillory::text::trimmed(quillory::text::toLower(quillory::text::trimmed(text)));
  const auto words = quillory::text::splitAtWhiteSpace(t);
  std::string digits;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto next = i + 1 < words.size() ? digit_value(words[i + 1]) : std::nullopt;
    if (next && (words[i] == "double" || words[i] == "triple")) {
      digits.append(words[i] == "double" ? 2 : 3, static_cast<char>('0' + *next));
      ++i;
    } else if (const auto digit = digit_value(words[i])) {
      digits.push_back(static_cast<char>('0' + *digit));
    } else {
      const auto value = cardinal::words_to_number(words[i]);
      if (!value || *value > 99) return std::nullopt;
      digits += en::to_decimal(*value);
    }
  }
  if (digits.size() < 6) return std::nullopt;
  if (digits.size() == 9) digits.insert(digits.begin(), '0');
  std::string written;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    if (i > 0) written.push_back(' ');
    written += digits.substr(i, 2);
  }
  return written;
}

}  // namespace textnorm::itn::fr::telephone
