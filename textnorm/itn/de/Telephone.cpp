#include "textnorm/itn/de/Telephone.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Words.h"
#include "textnorm/itn/en/CountryCode.h"

#include <utility>

namespace textnorm::itn::de::telephone {
namespace {

constexpr std::pair<std::string_view, char> kDigits[] = {
    {"null", '0'}, {"eins", '1'}, {"eine", '1'},  {"ein", '1'},    {"zwei", '2'}, {"drei", '3'},
    {"vier", '4'}, {"fünf", '5'}, {"sechs", '6'}, {"sieben", '7'}, {"acht", '8'}, {"neun", '9'},
};

constexpr std::size_t kMinimumDigits = 7;
constexpr std::size_t kLongestWithAreaCode = 13;

}  // namespace

std::optional<std::string> parse(std::string_view span) {
  const std::string t = lowered_trimmed(span);
  auto words = quillory::text::splitAtWhiteSpace(t);
  // "plus" and the country code begin an international number, written "+49 301234567".
  const bool international = !words.empty() && words[0] == "plus";
  if (international) words.erase(words.begin());
  if (words.size() < kMinimumDigits) return std::nullopt;
  std::string digits;
  for (const auto word : words) {
    bool found = false;
    for (const auto& [spoken, digit] : kDigits) {
      if (word == spoken) {
        digits += digit;
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  if (international) {
    const std::size_t code = en::country_code_length(digits);
    if (code == 0 || digits.size() < code + kMinimumDigits - 1) return std::nullopt;
    return "+" + digits.substr(0, code) + " " + digits.substr(code);
  }
  const std::size_t n = digits.size();
  if (n <= 9) return digits.substr(0, n / 2) + "-" + digits.substr(n / 2);
  // An area code begins with its zero, and a number with one has at most thirteen digits: any
  // other run is digits said one by one, written as one run ("eins zwei ... zwei" is 123456789012).
  if (digits[0] != '0' || n > kLongestWithAreaCode) return digits;
  const std::size_t middle = (n - 4) / 2;
  return "(" + digits.substr(0, 4) + ") " + digits.substr(4, middle) + "-" + digits.substr(4 + middle);
}

}  // namespace textnorm::itn::de::telephone
