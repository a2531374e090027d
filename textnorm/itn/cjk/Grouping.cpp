#include "textnorm/itn/cjk/Grouping.h"

#include <algorithm>

namespace textnorm::itn::cjk {

std::string format_with_commas(std::int64_t n) {
  // The magnitude in unsigned arithmetic, so that the most negative value has one too.
  std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string reversed;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) reversed.push_back(',');
    reversed.push_back(static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (n < 0) reversed.push_back('-');
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

}  // namespace textnorm::itn::cjk
