#include "textnorm/itn/ja/Ordinal.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/ja/Cardinal.h"
#include "textnorm/itn/ja/Date.h"

namespace textnorm::itn::ja::ordinal {
namespace {

// Every numeral run that starts right after 第 and reads, written in digits.
std::string convertAfterPrefix(std::string_view text) {
  const cjk::ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  while (true) {
    const std::size_t at = chars.find(U"第", copied);
    if (at == chars.size()) break;
    const std::size_t runEnd = chars.runEnd(at + 1, cardinal::is_numeral);
    out += chars.bytes(copied, at + 1);
    if (const auto digits = cardinal::kanji_to_digits(chars.scalars(at + 1, runEnd))) {
      out += *digits;
    } else {
      out += chars.bytes(at + 1, runEnd);
    }
    copied = runEnd;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace

std::string process(std::string_view text) { return convertAfterPrefix(date::convert_before_suffix(text, U"番目")); }

}  // namespace textnorm::itn::ja::ordinal
