#pragma once
// The Japanese text-to-phoneme conversion: text pre-pass and number reading, tokenizing, word
// merging by the word list, kana rules, spacing and glottal stops. Pure functions over immutable
// tables, callable from any thread. "Characters" are user-perceived characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "speech/tts/frontend/japanese/JapaneseTokenizer.h"

namespace sonwick::JapaneseCutlet {

// Character categories of the dictionary's char.bin that the kana rules read.
inline constexpr std::int64_t kSymbolCategory = 3;
inline constexpr std::int64_t kHiraganaCategory = 6;
inline constexpr std::int64_t kKatakanaCategory = 7;

struct Word {
  std::string surface;
  std::string hira;  // the reading in hiragana
  std::int64_t charType = 0;
  bool operator==(const Word&) const = default;
};

struct Token {
  std::string surface;  // its phonemes
  bool space = false;   // a space follows it
  bool operator==(const Token&) const = default;
};

using WordSet = std::unordered_set<std::string>;

// The whole conversion; the empty string for empty text or when nothing could be pronounced.
std::string phonemize(std::string_view text, const JapaneseTokenizer& tokenizer, const WordSet& dictionaryWords);
std::vector<Token> phonemeTokens(const std::vector<Word>& words, const WordSet& dictionaryWords);
Word mergeWords(const std::vector<Word>& words);
std::string attachGlottalStops(std::string_view text);

// Kana rules.
std::string katakanaToHiragana(std::string_view text);
std::optional<std::string> voicedKana(std::string_view character);
std::string kanaPhonemes(std::optional<std::string_view> previous, std::string_view current,
                         std::optional<std::string_view> next);
std::string wordPhonemes(const Word& word);

// Text pre-passes and number reading.
std::string normalize(std::string_view text);
std::string normalizeHalfwidthKana(std::string_view text);
std::string numberReading(std::string_view digits);
using Digits = std::vector<std::string>;  // one-character digit strings
std::string readDigits(const Digits& digits);
std::string readTwoDigits(const Digits& digits);
std::string readThreeDigits(const Digits& digits);
std::string readFourDigits(const Digits& digits, bool plainThousand);
std::string readLargeNumber(const Digits& digits);

// The characters of a text, each as its UTF-8 bytes.
std::vector<std::string_view> characters(std::string_view text);

}  // namespace sonwick::JapaneseCutlet
