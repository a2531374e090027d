#include "textnorm/itn/de/Telephone.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Words.h"
#include "textnorm/itn/en/CountryCode.h"

#include <utility>

namespace textnorm::itn::de::telephone {
namespace {

constexpr std::pair<std::string_view, char> kDigits[] = {
    {"null", '0'}, {"eins", '1'}, {"eine", '1'},  {"ein", '1'},    {"zwei", '2'}, {"zwo", '2'}, {"drei", '3'},
    {"vier", '4'}, {"fünf", '5'}, {"sechs", '6'}, {"sieben", '7'}, {"acht", '8'}, {"neun", '9'},
};

constexpr std::size_t kMinimumDigits = 7;
constexpr std::size_t kLongestWithAreaCode = 13;

// The digits of the area code at the start of a national number, its zero among them, where the
// numbering plan tells them from the first digits: Berlin, Hamburg, Frankfurt and Munich have
// 030, 040, 069 and 089, the large cities' codes of four digits end in 1 (0211, 0341, 0711), and the mobile
// networks have 015x to 017x. Every other code has four to six digits that only a table of the
// towns tells apart: none.
std::size_t areaCodeLength(std::string_view digits) {
  if (digits.size() < 4 || digits[0] != '0') return 0;
  const std::string_view two = digits.substr(1, 2);
  if (two == "30" || two == "40" || two == "69" || two == "89") return 3;
  if (digits[1] >= '2' && digits[1] <= '9' && digits[3] == '1') return 4;
  if (digits[1] == '1' && digits[2] >= '5' && digits[2] <= '7') return 4;
  return 0;
}

}  // namespace

std::optional<char> digit_char(std::string_view word) {
  for (const auto& [spoken, digit] : kDigits) {
    if (word == spoken) return digit;
  }
  return std::nullopt;
}

std::optional<std::string> parse(std::string_view span) {
  const std::string t = lowered_trimmed(span);
  auto words = quillory::text::splitAtWhiteSpace(t);
  // "plus" and the country code begin an international number, written "+49 301234567".
  const bool international = !words.empty() && words[0] == "plus";
  if (international) words.erase(words.begin());
  std::string digits;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // "doppel" says the digit after it twice ("doppel null" is "00").
    const bool twice = words[i] == "doppel" && i + 1 < words.size();
    const auto digit = digit_char(words[twice ? ++i : i]);
    if (!digit) return std::nullopt;
    digits.append(twice ? 2 : 1, *digit);
  }
  if (digits.size() < kMinimumDigits) return std::nullopt;
  if (international) {
    const std::size_t code = en::country_code_length(digits);
    if (code == 0 || digits.size() < code + kMinimumDigits - 1) return std::nullopt;
    return "+" + digits.substr(0, code) + " " + digits.substr(code);
  }
  const std::size_t n = digits.size();
  // An area code begins with its zero, and a number with one has at most thirteen digits: the
  // code the plan tells stands in brackets before the subscriber's number ("(089) 1234567"); an
  // untold one leaves the digits in one run, never a code cut in the wrong place.
  if (digits[0] == '0') {
    const std::size_t code = areaCodeLength(digits);
    if (code == 0 || n > kLongestWithAreaCode) return digits;
    return "(" + digits.substr(0, code) + ") " + digits.substr(code);
  }
  if (n <= 9) return digits.substr(0, n / 2) + "-" + digits.substr(n / 2);
  // Any other run is digits said one by one, written as one run ("eins zwei ... zwei" is
  // 123456789012).
  return digits;
}

}  // namespace textnorm::itn::de::telephone
