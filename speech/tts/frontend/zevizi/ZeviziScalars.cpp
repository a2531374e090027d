/*
 * Answers the two class questions that need ICU's Unicode data; isAlphanumeric settles ASCII by
 * range checks before it looks up the property and the category.
 */
#include "speech/tts/frontend/zevizi/ZeviziScalars.h"

#include <unicode/uchar.h>

namespace sonwick::zeviziScalars {

bool isAlphabetic(char32_t c) { return u_isUAlphabetic(static_cast<UChar32>(c)); }

bool isAlphanumeric(char32_t c) {
  if (c < 0x80) return isAsciiLetter(c) || isAsciiDigit(c);
  if (isAlphabetic(c)) return true;
  const auto category = u_charType(static_cast<UChar32>(c));
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

}  // namespace sonwick::zeviziScalars
