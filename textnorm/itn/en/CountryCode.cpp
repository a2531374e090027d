/*
 * Settles the length by the first digit, then by the first two against a table, with three digits
 * as the fallback.
 */
#include "textnorm/itn/en/CountryCode.h"

#include <algorithm>
#include <iterator>

namespace textnorm::itn::en {

std::size_t country_code_length(std::string_view digits) {
  if (digits.empty() || digits[0] < '1' || digits[0] > '9') return 0;
  if (digits[0] == '1' || digits[0] == '7') return 1;
  // A lone "3" may begin "33" or "351", so its length is still open.
  if (digits.size() < 2) return 0;
  // The codes of two digits; every other code of zones 2 to 9 has three.
  static constexpr std::string_view kTwoDigits[] = {
      "20", "27", "30", "31", "32", "33", "34", "36", "39", "40", "41", "43", "44", "45", "46", "47", "48",
      "49", "51", "52", "53", "54", "55", "56", "57", "58", "60", "61", "62", "63", "64", "65", "66", "81",
      "82", "84", "86", "90", "91", "92", "93", "94", "95", "98"};
  if (std::find(std::begin(kTwoDigits), std::end(kTwoDigits), digits.substr(0, 2)) != std::end(kTwoDigits)) return 2;
  // "35" is not in the table, so "351" gives 3 and "35" alone gives 0.
  return digits.size() < 3 ? 0 : 3;
}

}  // namespace textnorm::itn::en
