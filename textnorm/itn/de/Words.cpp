/*
 * Byte-wise text tests and decimal writing on which the German readers build. The tests fold no
 * case, so callers lower-case first where case should not matter.
 */
#include "textnorm/itn/de/Words.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace textnorm::itn::de {

std::string lowered_trimmed(std::string_view text) { return quillory::text::trimmed(quillory::text::toLower(text)); }

std::string trimmed(std::string_view text) { return quillory::text::trimmed(text); }

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  // The size test has to come first: a longer suffix would wrap the unsigned subtraction, and
  // compare throws on a position past the end.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string to_digits(Int128 value) {
  // The loop below writes nothing for zero.
  if (value == 0) return "0";
  // The magnitude as unsigned, so that the most negative value has one too.
  __extension__ typedef unsigned __int128 Magnitude;
  Magnitude magnitude = value < 0 ? -static_cast<Magnitude>(value) : static_cast<Magnitude>(value);
  std::string digits;
  while (magnitude > 0) {
    digits += static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  if (value < 0) digits += '-';
  // Digits come out lowest first and the sign last, so -42 is built as "24-" and turned round.
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string two_digits(Int128 value) {
  std::string digits = to_digits(value);
  if (digits.size() < 2) digits.insert(0, "0");
  return digits;
}

}  // namespace textnorm::itn::de
