#include "textnorm/itn/en/Electronic.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/AddressNumbers.h"
#include "textnorm/itn/en/AddressParts.h"
#include "textnorm/itn/en/AddressSayings.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/itn/en/Measure.h"
#include "textnorm/itn/en/Money.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <unordered_set>

namespace textnorm::itn::en::electronic {
namespace {

using tn::en::isDigit;
using tn::en::isLetter;
using tn::en::lowerAscii;
using tn::en::startsWith;

std::optional<char> digitOf(std::string_view word, bool letterO) {
  if (word == "zero" || word == "oh" || (letterO && word == "o")) return '0';
  static constexpr std::string_view kDigits[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (std::size_t i = 0; i < std::size(kDigits); ++i) {
    if (word == kDigits[i]) return static_cast<char>('1' + i);
  }
  return std::nullopt;
}

std::optional<char> addressSymbol(std::string_view word) {
  if (word == "dot") return '.';
  if (word == "dash" || word == "hyphen") return '-';
  if (word == "slash") return '/';
  if (word == "colon") return ':';
  if (word == "underscore") return '_';
  return std::nullopt;
}

bool isStopWord(std::string_view word) {
  static const std::unordered_set<std::string_view> words{
      "or",   "an",   "is",   "in",   "on",    "at",    "to",    "of",    "by",    "as",     "it",     "be",   "do",
      "and",  "the",  "for",  "but",  "not",   "are",   "was",   "has",   "had",   "did",    "may",    "can",  "with",
      "from", "this", "that", "were", "been",  "have",  "does",  "will",  "would", "could",  "might",  "shall",
      "should",
      // The pronouns an "at" follows in a sentence ("email me at ...").
      "me", "us", "you", "him", "her", "them",
  };
  if (words.count(word) != 0) return true;
  // A word of the sentence or a pronoun contracted with its verb ("it's", "we're", "i'm", "isn't",
  // typographic apostrophe or not) is the sentence's too; an apostrophe inside a name is not
  // ("o'brien").
  static const std::unordered_set<std::string_view> pronouns{"i",  "he",   "she",  "we",  "they", "there",
                                                            "here", "what", "who", "where", "let"};
  std::string straight(word);
  for (auto at = straight.find("’"); at != std::string::npos; at = straight.find("’")) straight.replace(at, 3, "'");
  if (straight.size() > 3 && straight.compare(straight.size() - 3, 3, "n't") == 0) return true;
  const auto apostrophe = straight.rfind('\'');
  if (apostrophe == std::string::npos || apostrophe == 0) return false;
  static const std::unordered_set<std::string_view> endings{"s", "re", "ve", "ll", "d", "m"};
  const std::string_view stem = std::string_view(straight).substr(0, apostrophe);
  return endings.count(std::string_view(straight).substr(apostrophe + 1)) != 0 &&
         (words.count(stem) != 0 || pronouns.count(stem) != 0);
}

bool isUserSeparator(std::string_view lower) {
  return lower == "dot" || lower == "dash" || lower == "hyphen" || lower == "underscore";
}

AddressWord userWord(std::string_view lower) {
  if (isUserSeparator(lower)) return AddressWord::separator;
  if (lower == "a" || lower == "i") return AddressWord::spelledWord;
  if (digitOf(lower, true)) return AddressWord::spelled;
  return spelled_or_plain(lower);
}

// Whether the spelled "o" at `at` is zero: a run of them that a digit said begins or ends ("o o
// seven", "one o five"), or that stands alone between separators ("o at ..."); beside a letter or
// a word, with no digit, it is the letter ("j o h n", "o t t o").
bool isZeroO(const std::vector<std::string_view>& words, std::size_t at) {
  const auto isO = [&](std::size_t k) { return quillory::text::toLower(words[k]) == "o"; };
  const auto isDigitWord = [&](std::size_t k) { return digitOf(quillory::text::toLower(words[k]), false).has_value(); };
  const auto isLetterOrWord = [&](std::size_t k) { return !isUserSeparator(quillory::text::toLower(words[k])); };
  std::size_t first = at;
  while (first > 0 && isO(first - 1)) --first;
  std::size_t last = at;
  while (last + 1 < words.size() && isO(last + 1)) ++last;
  const bool before = first > 0, after = last + 1 < words.size();
  if ((before && isDigitWord(first - 1)) || (after && isDigitWord(last + 1))) return true;
  return !(before && isLetterOrWord(first - 1)) && !(after && isLetterOrWord(last + 1));
}

// The user part of an e-mail address, or nothing when its words spell more than one.
std::optional<std::string> userPart(std::string_view text) {
  std::string out;
  bool afterDot = false;
  AddressParts parts;
  const auto words = quillory::text::splitAtWhiteSpace(text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto word = words[i];
    const std::string lower = quillory::text::toLower(word);
    if (lower.size() >= 2 && isStopWord(lower)) return std::nullopt;
    if (!parts.take(userWord(lower))) return std::nullopt;
    if (const auto digit = digitOf(lower, lower != "o" || isZeroO(words, i))) {
      if (afterDot) out += ' ';
      out += *digit;
      afterDot = false;
    } else if (lower == "dot") {
      if (i == 0) {
        out.append(word);
        out += ' ';
      } else {
        out += '.';
      }
      afterDot = false;
    } else if (isUserSeparator(lower)) {
      out += lower == "underscore" ? '_' : '-';
      afterDot = false;
    } else {
      if (afterDot) out += ' ';
      out.append(word);
      afterDot = word.size() > 1 && word.find('.') != std::string_view::npos;
    }
  }
  return out;
}

}  // namespace

namespace {

// `started`: the words are the domain of an e-mail address or follow a spoken "www." start.
std::optional<std::string> convertAddress(std::string_view text, bool started) {
  std::string out;
  const auto words = quillory::text::splitAtWhiteSpace(text);
  AddressParts parts;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto word = words[i];
    const std::string lower = quillory::text::toLower(word);
    // A country code that is also a word of the sentence ("it", "at", "in", "me" ...) is the
    // label after a "dot" of an address that has begun as one ("www.", "://", a name and "@"),
    // and the last label of a host of bare words, which the sentence around it decides ("go to
    // example dot in", while "look at this dot it moved" stays words).
    const bool begun = started || startsWith(out, "www.") || out.find("://") != std::string::npos;
    if ((begun || i + 1 == words.size()) && i > 0 && lowerAscii(words[i - 1]) == "dot" && is_known_ending(lower)) {
      if (!parts.take(AddressWord::plain)) return std::nullopt;
      out.append(word);
      continue;
    }
    // A word after a joining mark is a label, whatever else it is ("contact dash us").
    const bool joined = i > 0 && (lowerAscii(words[i - 1]) == "dash" || lowerAscii(words[i - 1]) == "hyphen" ||
                                  lowerAscii(words[i - 1]) == "underscore");
    if (word.size() >= 2 && isStopWord(lower) && !joined) return std::nullopt;
    if (const auto symbol = addressSymbol(lower)) {
      parts.take(*symbol == '/' ? AddressWord::pathSeparator : AddressWord::separator);
      out += *symbol;
      continue;
    }
    // The marks of a path, its query and its fragment are said only after the path's slash
    // ("slash search question mark q equals cats", "slash page hash top", "slash tilde john").
    const auto scheme = out.find("://");
    if (out.find('/', scheme == std::string::npos ? 0 : scheme + 3) != std::string::npos) {
      if (const auto mark = path_mark("en", words, i)) {
        parts.take(AddressWord::separator);
        out += mark->first;
        i += mark->second - 1;
        continue;
      }
    }
    const bool single = word.size() == 1 && (isLetter(word[0]) || isDigit(word[0]));
    const auto digit = digitOf(lower, false);
    if (single || digit) {
      if (!parts.take(lower == "a" || lower == "i" ? AddressWord::spelledWord : AddressWord::spelled)) return std::nullopt;
      const char c = digit ? *digit : word[0];
      if (isLetter(c) && i + 1 < words.size()) {
        const auto next = words[i + 1];
        const bool lettersOnly = next.size() >= 2 && std::all_of(next.begin(), next.end(), isLetter);
        const std::string nextLower = lowerAscii(next);
        if (lettersOnly && !addressSymbol(nextLower) && !isStopWord(nextLower) && !digitOf(nextLower, false) &&
            !path_mark("en", words, i + 1)) {
          if (!parts.take(AddressWord::plain)) return std::nullopt;
          out += static_cast<char>(lowerAscii(std::string_view(&c, 1))[0]);
          out.append(next);
          ++i;
          continue;
        }
      }
      out += c;
      continue;
    }
    // A word of letters alone, or a file extension with its digits ("mp3").
    const bool letters = !word.empty() && std::all_of(word.begin(), word.end(), isLetter);
    if (!(letters || is_file_extension(lower))) return std::nullopt;
    // After "www." a name said as two words before a dot is one label ("w w w dot cooking tales
    // dot net" is "www.cookingtales.net").
    const bool secondWordOfLabel = (startsWith(out, "www.") || out.find("://") != std::string::npos) && letters && i > 0 && i + 1 < words.size() && lowerAscii(words[i + 1]) == "dot" &&
                                   std::all_of(words[i - 1].begin(), words[i - 1].end(), isLetter) && words[i - 1].size() >= 2 &&
                                   !addressSymbol(lowerAscii(words[i - 1]));
    if (!parts.take(AddressWord::plain) && !secondWordOfLabel) return std::nullopt;
    out.append(word);
  }
  if (!parts.may_end()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> convert_spoken_address(std::string_view text) { return convertAddress(text, false); }

namespace {

// The written form of every word of the span, or nothing when one is no address word.
std::optional<std::string> spokenAddress(std::string_view text) {
  const std::string lower = quillory::text::toLower(quillory::text::trimmed(text));
  // Words are taken from the text as spoken, at the places found in its lower-cased form; when
  // lower-casing changed the length, the lower-cased text stands in for it.
  std::string trimmed = quillory::text::trimmed(text);
  if (trimmed.size() != lower.size()) trimmed = lower;
  // The "at" of an e-mail address is the first one that is not a label after "dot" ("... dot at").
  const auto afterDot = [&](std::size_t at) {
    const std::string_view before = std::string_view(lower).substr(0, at);
    return before == "dot" || (before.size() > 4 && before.substr(before.size() - 4) == " dot");
  };
  std::size_t at = lower.find(" at ");
  while (at != std::string::npos && afterDot(at)) at = lower.find(" at ", at + 1);
  if (at != std::string::npos) {
    const auto user = userPart(std::string_view(trimmed).substr(0, at));
    const auto domain = convertAddress(std::string_view(trimmed).substr(at + 4), true);
    if (!user || !domain) return std::nullopt;
    return *user + "@" + *domain;
  }
  struct Prefix {
    std::string_view spoken, written;
  };
  // A start the words read alike ("h t t p s colon slash slash", "w w w dot") needs no entry; a
  // recogniser's "w w w." does.
  static constexpr Prefix kPrefixes[] = {{"w w w. ", "www."}, {"w w w . ", "www."}};
  for (const auto& prefix : kPrefixes) {
    if (startsWith(lower, prefix.spoken)) {
      const auto rest = convertAddress(std::string_view(trimmed).substr(prefix.spoken.size()), true);
      if (!rest) return std::nullopt;
      return std::string(prefix.written) + *rest;
    }
  }
  return convert_spoken_address(trimmed);
}

// "one ninety two" as "one nine two" is read digit group by digit group, as a house number is;
// "oh" alone is zero.
std::optional<int128> wholeNumber(std::string_view words) {
  if (const auto digit = cardinal::digit_word_to_char(words)) return *digit - '0';
  if (auto value = cardinal::words_to_number(words)) return value;
  return cardinal::words_to_number_aviation(words);
}

}  // namespace

std::optional<std::string> parse(std::string_view said) {
  std::string text;
  for (const auto& word : with_address_sayings_plain(quillory::text::splitAtWhiteSpace(said), "en")) {
    text += (text.empty() ? "" : " ") + word;
  }
  const auto isNumberWord = [](std::string_view word) { return cardinal::words_to_number(word).has_value(); };
  const auto isDigit = [](std::string_view word) { return digitOf(word, false).has_value(); };
  if (name_says_an_amount(text, {"at"}, "dot", {{money::parse, measure::parse}, isNumberWord, isDigit, "two", measure::is_amount_word})) {
    return std::nullopt;
  }
  static const AddressNumberWords kNumberWords{
      "dot", {"colon"}, "slash", {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
      wholeNumber, {"at"}};
  std::string spoken;
  for (const auto& word : with_address_numbers_spelled(quillory::text::splitAtWhiteSpace(text), kNumberWords)) {
    spoken += (spoken.empty() ? "" : " ") + word;
  }
  const auto address = spokenAddress(spoken);
  if (!address || !is_whole_address(*address)) return std::nullopt;
  return address;
}

}  // namespace textnorm::itn::en::electronic
