#pragma once
// Hindi writes its numbers in the Devanagari digits (U+0966 to U+096F) or in the ASCII ones alike:
// a reader that knows the ASCII shapes reads either after this.
#include <cstddef>
#include <string>
#include <string_view>

namespace textnorm {

inline constexpr std::size_t kDevanagariDigitBytes = 3;

// Whether a Devanagari digit starts at `at`.
inline bool devanagari_digit_at(std::string_view text, std::size_t at) {
  constexpr unsigned char kZeroTail = 0xA6, kNineTail = 0xAF;
  return at + kDevanagariDigitBytes <= text.size() && text[at] == '\xE0' && text[at + 1] == '\xA5' &&
         static_cast<unsigned char>(text[at + 2]) >= kZeroTail && static_cast<unsigned char>(text[at + 2]) <= kNineTail;
}

// `text` with each Devanagari digit as the ASCII digit of its value.
inline std::string devanagari_as_ascii(std::string_view text) {
  constexpr unsigned char kZeroTail = 0xA6;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (devanagari_digit_at(text, at)) {
      out += static_cast<char>('0' + static_cast<unsigned char>(text[at + 2]) - kZeroTail);
      at += kDevanagariDigitBytes;
    } else {
      out += text[at++];
    }
  }
  return out;
}

}  // namespace textnorm
