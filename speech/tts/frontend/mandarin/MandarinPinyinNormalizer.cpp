/*
 * Turns written pinyin into a toneless base and a tone number. normalize splits the reading into
 * graphemes and looks each one up in a table of marked letters built on first use, while
 * parseDigitForm takes the tone from the last character and accepts only letters before it.
 */
#include "speech/tts/frontend/mandarin/MandarinPinyinNormalizer.h"

#include <unordered_map>
#include <utility>

#include "platform/text/Unicode.h"

namespace sonwick::MandarinPinyinNormalizer {

namespace {

// Composed character -> (plain letter, tone; 0 keeps the tone).
const std::unordered_map<std::string, std::pair<char, int>>& toneMarks() {
  static const auto* table = [] {
    auto* marks = new std::unordered_map<std::string, std::pair<char, int>>;
    // Consecutive letters get consecutive tones from firstTone; n starts at 2, so ń, ň and ǹ are
    // 2, 3 and 4.
    const auto add = [&](const char* letters, char base, int firstTone) {
      int tone = firstTone;
      for (const auto& c : quillory::text::graphemes(letters)) (*marks)[c] = {base, tone++};
    };
    add("āáǎà", 'a', 1);
    add("ēéěè", 'e', 1);
    add("īíǐì", 'i', 1);
    add("ōóǒò", 'o', 1);
    add("ūúǔù", 'u', 1);
    add("ǖǘǚǜ", 'v', 1);
    add("ńňǹ", 'n', 2);
    (*marks)["ḿ"] = {'m', 2};
    (*marks)["ü"] = {'v', 0};
    return marks;
  }();
  return *table;
}

}  // namespace

Syllable normalize(std::string_view reading) {
  Syllable syllable;
  const auto& marks = toneMarks();
  for (const auto& character : quillory::text::graphemes(reading)) {
    // The keys are composed characters, so an a with a combining macron must become ā to be found.
    // A single byte is ASCII and needs no composing.
    const auto found = marks.find(character.size() == 1 ? character : quillory::text::nfc(character));
    if (found == marks.end()) {
      syllable.base += character;
      continue;
    }
    syllable.base += found->second.first;
    if (found->second.second != 0) syllable.tone = found->second.second;
  }
  return syllable;
}

std::optional<Syllable> parseDigitForm(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char last = text.back();
  if (last < '1' || last > '5') return std::nullopt;
  const std::string rest = quillory::text::toLower(text.substr(0, text.size() - 1));
  if (rest.empty()) return std::nullopt;
  Syllable syllable;
  syllable.tone = last - '0';
  for (const auto& character : quillory::text::graphemes(rest)) {
    if (character.size() == 1 && character[0] >= 'a' && character[0] <= 'z') {
      syllable.base += character;
    } else if (quillory::text::nfc(character) == "ü") {
      syllable.base += 'v';
    } else {
      // Tone marks end up here too: in "zhōng1" the ō is neither a to z nor ü.
      return std::nullopt;
    }
  }
  return syllable;
}

}  // namespace sonwick::MandarinPinyinNormalizer
