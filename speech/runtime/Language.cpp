/*
 * Maps languages to codes and scripts and picks the decoder candidate that fits a script. One
 * constant table serves the lookups: by index from a language, by search from a code. The three
 * script tests differ only in the ranges they pass to a shared UTF-8 scan. `filterTopKByScript`
 * runs the matching test on each candidate's text, then works out the winner's probability over
 * all considered logits. Nothing here changes after initialisation, so calls from several threads
 * do not disturb each other.
 */
#include "speech/runtime/Language.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sonwick {
namespace {

struct Entry {
  Language language;
  std::string_view code;
  Script script;
};

// Rows must stand in the order of the `Language` enumerators, because `rawValue` and `script` use
// the enumerator as the index: `greek` is 27, the last row. A new language needs its row at the
// same position and a larger array size; with too few rows the array still compiles, its tail
// filled with zeroed entries.
constexpr std::array<Entry, 28> kLanguages = {{
    {Language::english, "en", Script::latin},     {Language::spanish, "es", Script::latin},
    {Language::french, "fr", Script::latin},      {Language::german, "de", Script::latin},
    {Language::italian, "it", Script::latin},     {Language::portuguese, "pt", Script::latin},
    {Language::romanian, "ro", Script::latin},    {Language::dutch, "nl", Script::latin},
    {Language::danish, "da", Script::latin},      {Language::swedish, "sv", Script::latin},
    {Language::finnish, "fi", Script::latin},     {Language::hungarian, "hu", Script::latin},
    {Language::estonian, "et", Script::latin},    {Language::latvian, "lv", Script::latin},
    {Language::lithuanian, "lt", Script::latin},  {Language::maltese, "mt", Script::latin},
    {Language::polish, "pl", Script::latin},      {Language::czech, "cs", Script::latin},
    {Language::slovak, "sk", Script::latin},      {Language::slovenian, "sl", Script::latin},
    {Language::croatian, "hr", Script::latin},    {Language::bosnian, "bs", Script::latin},
    {Language::russian, "ru", Script::cyrillic},  {Language::ukrainian, "uk", Script::cyrillic},
    {Language::belarusian, "be", Script::cyrillic}, {Language::bulgarian, "bg", Script::cyrillic},
    {Language::serbian, "sr", Script::cyrillic},  {Language::greek, "el", Script::greek},
}};

bool isCurrency(UChar32 c) { return u_charType(c) == U_CURRENCY_SYMBOL; }
bool isAsciiLetter(UChar32 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Calls `allowed` for each scalar; true when one is not allowed.
template <typename Allowed>
bool hasForeign(std::string_view text, Allowed allowed) {
  int32_t i = 0;
  const auto length = static_cast<int32_t>(text.size());
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  while (i < length) {
    UChar32 c;
    // Moves `i` past the whole sequence and sets `c` negative when the bytes are ill-formed.
    U8_NEXT(s, i, length, c);
    if (c < 0) return true;  // not UTF-8
    if (!allowed(c) && !isCurrency(c)) return true;
  }
  return false;
}

}  // namespace

std::string_view rawValue(Language language) { return kLanguages[static_cast<std::size_t>(language)].code; }

std::optional<Language> languageFromRawValue(std::string_view code) {
  for (const auto& e : kLanguages) {
    if (e.code == code) return e.language;
  }
  return std::nullopt;
}

Script script(Language language) { return kLanguages[static_cast<std::size_t>(language)].script; }

const std::vector<Language>& allLanguages() {
  // Built on the first call, which the language makes thread-safe; the returned reference stays
  // valid from then on.
  static const std::vector<Language> all = [] {
    std::vector<Language> v;
    for (const auto& e : kLanguages) v.push_back(e.language);
    return v;
  }();
  return all;
}

// Accented letters pass both precomposed and as a letter plus combining mark. Typographic
// punctuation lies outside the ranges, so "it’s" with U+2019 counts as foreign, as do tabs and
// newlines, which are below 0x20.
bool hasNonLatinCharacters(std::string_view text) {
  return hasForeign(text, [](UChar32 c) {
    return (c >= 0x20 && c <= 0x7F) || (c >= 0xA0 && c <= 0x24F) || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x1E00 && c <= 0x1EFF);
  });
}

// Digits, spaces and ASCII punctuation pass, so "при1," is Cyrillic, but one Latin letter makes
// the text foreign, as in "приa".
bool hasNonCyrillicCharacters(std::string_view text) {
  return hasForeign(text, [](UChar32 c) {
    return (c >= 0x400 && c <= 0x4FF) || (c >= 0x20 && c <= 0x7F && !isAsciiLetter(c));
  });
}

// The first range starts at the combining marks, so decomposed accents pass; the second holds the
// precomposed polytonic letters.
bool hasNonGreekCharacters(std::string_view text) {
  return hasForeign(text, [](UChar32 c) {
    return (c >= 0x300 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF) || (c >= 0x20 && c <= 0x7F && !isAsciiLetter(c));
  });
}

std::optional<std::pair<int, float>> filterTopKByScript(std::span<const int> ids, std::span<const float> logits,
                                                        const std::map<int, std::string>& vocabulary, Script script) {
  const std::size_t n = std::min(ids.size(), logits.size());
  if (n == 0) return std::nullopt;
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < n; ++i) {
    auto it = vocabulary.find(ids[i]);
    // An id without a vocabulary entry cannot win, yet its logit still counts in the softmax
    // below.
    if (vocabulary.empty() || it == vocabulary.end()) continue;
    std::string text = it->second;
    // The mark takes three bytes in UTF-8. It lies outside every script's ranges, so a candidate
    // such as "▁hello" would be rejected if it stayed.
    for (std::size_t at; (at = text.find("\u2581")) != std::string::npos;) text.erase(at, 3);
    if (!text.empty()) {
      const bool foreign = script == Script::latin      ? hasNonLatinCharacters(text)
                           : script == Script::cyrillic ? hasNonCyrillicCharacters(text)
                                                        : hasNonGreekCharacters(text);
      if (foreign) continue;
    }
    // The strict comparison keeps the earlier candidate when logits are equal.
    if (!best || logits[i] > logits[*best]) best = i;
  }
  if (!best) return std::nullopt;
  // The maximum is taken over rejected candidates too. Subtracting it makes the largest exponent
  // 0, so `exp` cannot overflow. With logits 3, 2, 1 and the second chosen, the result is e^-1 /
  // (1 + e^-1 + e^-2), about 0.245.
  float m = -std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < n; ++i) m = std::max(m, logits[i]);
  float probability = 0;
  // With an infinite maximum the differences would be NaN, so the probability stays 0 while the id
  // is still returned. A NaN logit makes the sum NaN, which fails `s > 0` and ends the same way.
  if (std::isfinite(m)) {
    float s = 0;
    for (std::size_t i = 0; i < n; ++i) s += std::exp(logits[i] - m);
    if (s > 0) probability = std::clamp(std::exp(logits[*best] - m) / s, 0.0f, 1.0f);
  }
  return std::make_pair(ids[*best], probability);
}

}  // namespace sonwick
