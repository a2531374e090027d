#include "textnorm/itn/de/Telephone.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Words.h"
#include "textnorm/itn/en/CountryCode.h"

#include <utility>
#include <vector>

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

// One group of a number as it was said: digits said one by one, or one number of two digits.
struct SaidGroup {
  std::string digits;
  bool pair = false;
  bool compound = false;  // a pair said with "und" ("vierunddreißig"), no round ten nor a teen
};

// The value of a number of two digits said as one word ("zwölf", "vierunddreißig"), or none.
std::optional<Int128> pairValue(std::string_view word) {
  if (digit_char(word)) return std::nullopt;
  const auto value = cardinal::words_to_number(word);
  if (!value || *value < 10 || *value > 99) return std::nullopt;
  return value;
}

// A number said in pairs, as German numbers are: digits said one by one and then two pairs or more
// ("null drei null zwölf vierunddreißig sechsundfünfzig", seven digits or more), or three
// pairs or more from the start, one of them said with "und" ("zwölf vierunddreißig
// sechsundfünfzig"; "zehn elf zwölf" is a count said aloud). Each pair is a group of its own and
// the digits said one by one another, the area code the plan tells taking in a pair that ends it
// ("null eins siebzig ..." is "0170 ...") or ending where it ends ("030 123 45 67"): "030 12 34 56".
std::optional<std::string> saidInPairs(const std::vector<std::string_view>& words) {
  std::vector<SaidGroup> groups;
  std::string digits;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (const auto value = pairValue(words[i])) {
      groups.push_back({to_digits(*value), true, *value > 20 && *value % 10 != 0});
      digits += groups.back().digits;
      continue;
    }
    const bool twice = words[i] == "doppel" && i + 1 < words.size();
    const auto digit = digit_char(words[twice ? ++i : i]);
    if (!digit) return std::nullopt;
    if (groups.empty() || groups.back().pair) groups.emplace_back();
    groups.back().digits.append(twice ? 2 : 1, *digit);
    digits.append(twice ? 2 : 1, *digit);
  }
  if (groups.empty()) return std::nullopt;
  std::size_t pairs = 0;
  bool compound = false;
  for (const auto& group : groups) {
    pairs += group.pair ? 1 : 0;
    compound = compound || group.compound;
  }
  // An area code's zero said alone before the pair that ends the code ("null dreißig" is 030) is
  // digits said one by one too.
  const bool zeroOfCode = groups[0].digits == "0" && groups.size() >= 2 && groups[1].pair && areaCodeLength(digits) == 3;
  const bool digitsThenPairs = !groups[0].pair && (groups[0].digits.size() >= 2 || zeroOfCode) && pairs >= 2 &&
                               digits.size() >= kMinimumDigits;
  const bool threePairs = groups.size() >= 3 && groups[0].pair && groups[1].pair && groups[2].pair && compound;
  if (!digitsThenPairs && !threePairs) return std::nullopt;
  if (!groups[0].pair && digits[0] == '0') {
    const std::size_t code = areaCodeLength(digits);
    std::string& first = groups[0].digits;
    if (code > first.size() && groups[1].pair && first.size() + groups[1].digits.size() == code) {
      first += groups[1].digits;
      groups.erase(groups.begin() + 1);
    } else if (code != 0 && code < first.size()) {
      SaidGroup rest{first.substr(code)};
      first.erase(code);
      groups.insert(groups.begin() + 1, std::move(rest));
    }
  }
  std::string written;
  for (const auto& group : groups) written.append(written.empty() ? "" : " ").append(group.digits);
  return written;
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
  if (!international) {
    if (auto pairs = saidInPairs(words)) return pairs;
  }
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
