#pragma once
// One Mandarin syllable as the front end passes it around (toneless pinyin letters and a tone),
// and its two parsers: pinyin with tone marks (the dictionary's form) and pinyin with a trailing
// tone digit (the form users type in a custom lexicon).
#include <optional>
#include <string>
#include <string_view>

namespace sonwick {

namespace MandarinPinyinNormalizer {

struct Syllable {
  std::string base;  // pinyin letters without tone; "v" stands for ü
  int tone = 5;      // 1 to 4, 5 for the neutral tone
  bool erhua = false;
  bool isErhuaSuffix = false;
  bool operator==(const Syllable&) const = default;
};

// Marked vowels become plain letters and set the tone (the last marked one wins); ü becomes v
// without a tone; every other character, case and digits included, is copied. Never fails.
Syllable normalize(std::string_view reading);
// "zhong1", "LV3", "nü3": letters a to z (lower-cased, ü as v) and a final digit 1 to 5.
std::optional<Syllable> parseDigitForm(std::string_view text);

}  // namespace MandarinPinyinNormalizer

}  // namespace sonwick
