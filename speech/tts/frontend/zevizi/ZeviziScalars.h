#pragma once
// Scalar classes and conversions the synthesis text tools share.
#include <string>
#include <string_view>

#include "platform/text/Unicode.h"

namespace sonwick::zeviziScalars {

inline bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
inline bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
inline bool isAsciiUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }
inline bool isAsciiLower(char32_t c) { return c >= U'a' && c <= U'z'; }
inline char32_t asciiLower(char32_t c) { return isAsciiUpper(c) ? c + 32 : c; }
inline bool isAsciiPunctuation(char32_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}
// The Alphabetic property.
bool isAlphabetic(char32_t c);
// An ASCII letter or digit, or above ASCII a scalar that is Alphabetic or a decimal, letter or
// other number.
bool isAlphanumeric(char32_t c);

inline std::string utf8(std::u32string_view scalars) {
  std::string out;
  out.reserve(scalars.size());
  for (char32_t c : scalars) quillory::text::appendUtf8(out, c);
  return out;
}

}  // namespace sonwick::zeviziScalars
