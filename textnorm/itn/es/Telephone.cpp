#include "textnorm/itn/es/Telephone.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/CountryCode.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <vector>

namespace textnorm::itn::es::telephone {
namespace {

using cardinal::words_to_number;
using Words = std::vector<std::string_view>;

using tn::en::joinWords;

bool isDigitWord(std::string_view word) { return cardinal::word_to_digit(word).has_value(); }

// How many times a word says the digit after it: "doble" two, "triple" three, any other none.
std::size_t repeats(std::string_view word) { return word == "doble" ? 2 : word == "triple" ? 3 : 0; }

// 7 digits as 3-4, 8 as 4-4, 9 as 3-3-3, 10 as 3-3-4; any other count in one run.
std::string grouped(const std::string& digits) {
  std::vector<std::size_t> sizes;
  switch (digits.size()) {
    case 7: sizes = {3, 4}; break;
    case 8: sizes = {4, 4}; break;
    case 9: sizes = {3, 3, 3}; break;
    case 10: sizes = {3, 3, 4}; break;
    default: return digits;
  }
  std::string out;
  std::size_t at = 0;
  for (const auto size : sizes) {
    if (at > 0) out += '-';
    out += digits.substr(at, size);
    at += size;
  }
  return out;
}

// The digits the words say; numbers of two digits ("cincuenta", "noventa y uno") said in pairs
// make a telephone number only as long as one (seven digits or more): fewer are two numbers of the
// sentence, not their digits joined ("tres cincuenta" is no 350).
std::optional<std::string> digitsOf(const Words& words, std::size_t from, std::size_t to) {
  constexpr std::size_t kShortestInPairs = 7;
  bool pairs = false;
  std::string digits;
  for (std::size_t i = from; i < to;) {
    // "doble" and "triple" say the digit after them twice and three times, among other digits:
    // alone before one they are the adjective ("un doble seis").
    if (const std::size_t times = repeats(words[i]); times != 0 && i + 1 < to && to - from > 2) {
      if (const auto d = cardinal::word_to_digit(words[i + 1])) {
        digits.append(times, static_cast<char>('0' + *d));
        i += 2;
        continue;
      }
    }
    if (i + 2 < to && words[i + 1] == "y") {
      const auto v = words_to_number(joinWords(words, i, i + 3));
      if (v) {
        digits += en::to_decimal(*v);
        pairs = true;
        i += 3;
        continue;
      }
    }
    if (const auto v = words_to_number(words[i])) {
      if (*v >= 100) return std::nullopt;
      pairs = pairs || *v >= 10;
      digits += en::to_decimal(*v);
    } else if (const auto d = cardinal::word_to_digit(words[i])) {
      digits += static_cast<char>('0' + *d);
    } else {
      return std::nullopt;
    }
    ++i;
  }
  if (digits.empty() || (pairs && digits.size() < kShortestInPairs)) return std::nullopt;
  return digits;
}

// Three numbers of two digits said in pairs and nothing else, one of them no round ten nor below
// twenty ("doce treinta y cuatro cincuenta y seis"; "diez once doce" is a count said aloud), are a
// number said in pairs, written with each pair apart: "12 34 56". More pairs are a telephone
// number as long as one.
std::optional<std::string> threePairs(const Words& words, std::size_t from, std::size_t to) {
  constexpr std::size_t kPairs = 3;
  std::vector<std::string> pairs;
  bool compound = false;
  for (std::size_t i = from; i < to;) {
    const std::size_t said = i + 2 < to && words[i + 1] == "y" ? 3 : 1;
    const auto v = words_to_number(joinWords(words, i, i + said));
    if (!v || *v < 10 || *v > 99) return std::nullopt;
    compound = compound || (*v > 20 && *v % 10 != 0);
    pairs.push_back(en::to_decimal(*v));
    i += said;
  }
  if (pairs.size() != kPairs || !compound) return std::nullopt;
  return pairs[0] + " " + pairs[1] + " " + pairs[2];
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  const std::string t = quillory::text::trimmed(quillory::text::toLower(text));
  if (t.find(' ') == std::string::npos) return std::nullopt;
  const Words words = quillory::text::splitAtWhiteSpace(t);
  std::size_t end = words.size();
  std::optional<std::string> extension;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "extensión") continue;
    if (const auto value = words_to_number(joinWords(words, i + 1, words.size()))) {
      extension = en::to_decimal(*value);
      end = i;
      break;
    }
  }
  if (end == 0) return std::nullopt;
  std::size_t start = 0;
  std::optional<std::string> country;
  if (words[0] == "más") {
    if (cardinal::word_to_digit(words[1])) {
      // A country code said digit by digit is as long as the numbering plan makes it ("más tres
      // cuatro seis ..." is +34, "más uno dos ..." +1).
      const auto all = digitsOf(words, 1, end);
      const std::size_t code = all ? en::country_code_length(*all) : 0;
      if (code == 0 || all->size() <= code) return std::nullopt;
      return "+" + all->substr(0, code) + "-" + grouped(all->substr(code)) + (extension ? " ext. " + *extension : "");
    } else {
      for (std::size_t j = std::min<std::size_t>(3, end - 1); j >= 1 && !country; --j) {
        const auto v = words_to_number(joinWords(words, 1, 1 + j));
        if (!v || *v < 10 || *v > 999 || 1 + j >= end) continue;
        const std::string_view next = words[1 + j];
        if (isDigitWord(next) || words_to_number(next) || repeats(next) != 0) {
          country = en::to_decimal(*v);
          start = 1 + j;
        }
      }
    }
  }
  // Digits are said "uno"; "un" is the article before a noun ("un tres coma dos por ciento").
  if (std::find(words.begin() + start, words.begin() + end, "un") != words.begin() + end) return std::nullopt;
  const auto digits = digitsOf(words, start, end);
  if (!digits) return country || extension ? std::nullopt : threePairs(words, start, end);
  std::string out;
  if (country) out = "+" + *country + "-";
  out += grouped(*digits);
  if (extension) out += " ext. " + *extension;
  return out;
}

}  // namespace textnorm::itn::es::telephone
