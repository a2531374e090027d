/*
 * Spells a single token by cutting it into runs of letters, runs of digits and symbols, and
 * joining their readings with blanks. Letters stay as written, digits are said one by one and
 * symbols come from kSymbols; one character of no such kind refuses the whole token.
 */
#include "textnorm/tn/en/Word.h"

#include "textnorm/tn/en/NumberWords.h"

#include <algorithm>
#include <array>
#include <vector>

namespace textnorm::tn::en::word {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kSymbols = {{
    {"#", "hash"}, {"$", "dollar"}, {"%", "percent"}, {"&", "and"}, {"*", "asterisk"}, {"+", "plus"},
    {"/", "slash"}, {"=", "equal sign"}, {"@", "at"}, {"^", "circumflex"}, {"_", "underscore"},
    {"~", "tilde"}, {"|", "vertical bar"}, {"\xC2\xA3", "pound"}, {"\xC2\xA5", "yen"}, {"\xC2\xA7", "section"},
    {"\xC2\xA9", "copyright"}, {"\xC2\xAE", "registered trademark"}, {"\xC2\xB0", "degree"},
    {"\xC2\xBA", "degree"}, {"\xE2\x82\xA9", "won"}, {"\xE2\x82\xAC", "euro"}, {"\xE2\x84\xA2", "trademark"},
}};

}  // namespace

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  if (text.empty() || holdsWhiteSpace(text) || lowerAscii(text) == "and/or") return std::nullopt;
  std::vector<std::string> segments;
  bool symbol = false, letterRun = false, digitRun = false, lowerLetter = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    if (isLetter(text[i])) {
      while (end < text.size() && isLetter(text[end])) lowerLetter |= isLower(text[end++]);
      segments.push_back(text.substr(i, end - i));
      letterRun = true;
    } else if (isDigit(text[i])) {
      while (end < text.size() && isDigit(text[end])) ++end;
      segments.push_back(spell_digits(std::string_view(text).substr(i, end - i)));
      digitRun = true;
    } else {
      // Symbols are matched as prefixes because some take two or three bytes in UTF-8; the index
      // then moves on by the full length of the match.
      const auto found = std::find_if(kSymbols.begin(), kSymbols.end(),
                                      [&](const auto& entry) { return startsWith(std::string_view(text).substr(i), entry.first); });
      if (found == kSymbols.end()) return std::nullopt;
      segments.emplace_back(found->second);
      end = i + found->first.size();
      symbol = true;
    }
    i = end;
  }
  // Without a symbol the token needs letters, digits and at least one lower-case letter: "abc123"
  // is read here, but "AB12" and "hello" are refused.
  if (!symbol && !(letterRun && digitRun && lowerLetter)) return std::nullopt;
  std::string out;
  for (const auto& segment : segments) out += (out.empty() ? "" : " ") + segment;
  if (out == text) return std::nullopt;
  return out;
}

}  // namespace textnorm::tn::en::word
