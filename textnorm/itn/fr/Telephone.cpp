#include "textnorm/itn/fr/Telephone.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/CountryCode.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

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

namespace {

using tn::en::joinWords;

// The number of words from `at` that say one compound of two words or more, the longest first
// ("trente quatre", "soixante dix huit"), and its value; nothing where the word at `at` begins
// none. A digit word begins none: among digits said one by one "quatre vingt" with a blank is a
// digit and a pair ("plus quatre quatre vingt ..." is "+44 20 ...").
std::optional<std::pair<std::size_t, int128>> compoundAt(const std::vector<std::string_view>& words, std::size_t at) {
  if (digit_value(words[at])) return std::nullopt;
  // No compound below a hundred takes more than four words ("quatre vingt dix sept").
  constexpr std::size_t kLongestCompound = 4;
  for (std::size_t count = std::min(kLongestCompound, words.size() - at); count >= 2; --count) {
    if (const auto value = cardinal::compound_below_hundred(joinWords(words, at, at + count))) return std::pair{count, *value};
  }
  return std::nullopt;
}

// A number said with "point" between its groups ("zéro six point douze point trente-quatre point
// cinquante-six point soixante-dix-huit"), written with the dots said: ten digits from a zero in
// groups of two, every group parted by a "point", each two digits or one number from 10 to 99.
std::optional<std::string> dotted(const std::vector<std::string_view>& words) {
  std::string written;
  std::size_t digits = 0;
  for (std::size_t from = 0; from <= words.size();) {
    const std::size_t to = std::find(words.begin() + from, words.end(), "point") - words.begin();
    if (to == from) return std::nullopt;
    std::string group;
    const auto first = digit_value(words[from]);
    const auto second = to - from == 2 ? digit_value(words[from + 1]) : std::nullopt;
    if (first && second) {
      group = {static_cast<char>('0' + *first), static_cast<char>('0' + *second)};
    } else {
      const auto value = cardinal::compound_below_hundred(joinWords(words, from, to));
      if (!value || *value < 10) return std::nullopt;
      group = en::to_decimal(*value);
    }
    if (from > 0) written.push_back('.');
    written += group;
    digits += group.size();
    if (to == words.size()) break;
    from = to + 1;
  }
  if (digits != 10 || written[0] != '0') return std::nullopt;
  return written;
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  const std::string t = quillory::text::trimmed(quillory::text::toLower(quillory::text::trimmed(text)));
  auto words = quillory::text::splitAtWhiteSpace(t);
  if (std::find(words.begin(), words.end(), "point") != words.end()) return dotted(words);
  // "plus" and the country code begin an international number ("+33 6 12 34 56 78").
  const bool international = !words.empty() && words[0] == "plus";
  if (international) words.erase(words.begin());
  std::string digits;
  // The groups as said: digits said one by one make one group, each number of two digits its own.
  std::vector<std::string> said;
  std::vector<bool> spelled;
  bool inDigits = false;
  const auto addDigits = [&](std::size_t count, int digit) {
    if (!inDigits) {
      said.emplace_back();
      spelled.push_back(true);
    }
    said.back().append(count, static_cast<char>('0' + digit));
    digits.append(count, static_cast<char>('0' + digit));
    inDigits = true;
  };
  const auto addNumber = [&](int128 value) {
    said.push_back(en::to_decimal(value));
    spelled.push_back(false);
    digits += said.back();
    inDigits = false;
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto next = i + 1 < words.size() ? digit_value(words[i + 1]) : std::nullopt;
    const bool hundreds = i + 1 < words.size() && (words[i + 1] == "cent" || words[i + 1] == "cents");
    if (next && (words[i] == "double" || words[i] == "triple")) {
      addDigits(words[i] == "double" ? 2 : 3, *next);
      ++i;
    } else if (const auto digit = hundreds ? digit_value(words[i]) : std::nullopt; digit && *digit > 1) {
      // A group of whole hundreds, as a toll-free "zéro huit cents" says its 800.
      addNumber(*digit * 100);
      ++i;
    } else if (const auto compound = compoundAt(words, i)) {
      // A pair said as one compound number, with blanks as the recogniser writes it.
      addNumber(compound->second);
      i += compound->first - 1;
    } else if (const auto digit = digit_value(words[i])) {
      addDigits(1, *digit);
    } else {
      const auto value = cardinal::words_to_number(words[i]);
      if (!value || *value > 99) return std::nullopt;
      addNumber(*value);
    }
  }
  if (digits.size() < 6) return std::nullopt;
  // A national number of ten digits (nine without its leading zero) is written in pairs, however it was
  // said; any other keeps each number said as a pair apart and the digits said one by one in pairs
  // of their own, which pairs counted from the start would cut across ("zéro trois zéro douze
  // trente-quatre" is "03 0 12 34", not "03 01 23 4").
  const bool national = digits.size() == 10 || (digits.size() == 9 && digits[0] != '0');
  if (!international && !national) {
    std::string groups;
    for (std::size_t k = 0; k < said.size(); ++k) {
      for (std::size_t i = 0; i < said[k].size(); i += spelled[k] ? 2 : said[k].size()) {
        groups.append(groups.empty() ? "" : " ").append(said[k].substr(i, spelled[k] ? 2 : std::string::npos));
      }
    }
    return groups;
  }
  std::string written;
  if (international) {
    // The national number after the code, in pairs from its end: its first digit stands alone
    // where their count is odd.
    const std::size_t code = en::country_code_length(digits);
    if (code == 0 || digits.size() < code + 6) return std::nullopt;
    written = "+" + digits.substr(0, code);
    digits.erase(0, code);
    if (digits.size() % 2 == 1) {
      written += " " + digits.substr(0, 1);
      digits.erase(0, 1);
    }
    written.push_back(' ');
  } else if (digits.size() == 9) {
    // Said without its zero ("six douze trente-quatre ...").
    digits.insert(digits.begin(), '0');
  }
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    if (i > 0) written.push_back(' ');
    written += digits.substr(i, 2);
  }
  return written;
}

}  // namespace textnorm::itn::fr::telephone
