/*
 * Joins single spelled letters to the number word after them, or sets a number apart from its
 * closing punctuation mark with a blank; other text gives nothing.
 */
#include "textnorm/itn/en/Word.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <cctype>

namespace textnorm::itn::en::word {

std::optional<std::string> parse(std::string_view text) {
  const auto words = quillory::text::splitAtWhiteSpace(text);
  if (words.size() >= 2) {
    // Just the last word may be the number: "b seven" gives "b7", but "b twenty one" fails because
    // "twenty" is no single letter.
    const bool letters = std::all_of(words.begin(), words.end() - 1, [](std::string_view word) {
      return word.size() == 1 && tn::en::isLetter(word[0]);
    });
    if (letters) {
      if (const auto number = cardinal::words_to_number(words.back())) {
        std::string out;
        for (std::size_t i = 0; i + 1 < words.size(); ++i) out.append(words[i]);
        return out + to_decimal(*number);
      }
    }
  }
  // The cast keeps std::ispunct defined for negative chars; the bound stops a multi-byte
  // character's last byte being cut off as a mark.
  if (!text.empty() && std::ispunct(static_cast<unsigned char>(text.back())) &&
      static_cast<unsigned char>(text.back()) < 0x80) {
    if (const auto number = cardinal::parse_signed(text.substr(0, text.size() - 1), cardinal::words_to_number)) {
      return *number + " " + text.back();
    }
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::en::word
