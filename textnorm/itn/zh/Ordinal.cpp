#include "textnorm/itn/zh/Ordinal.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"

namespace textnorm::itn::zh::ordinal {

std::string process(std::string_view text) {
  const cjk::ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  while (true) {
    const std::size_t at = chars.find(U"第", copied);
    if (at == chars.size()) break;
    const std::size_t runEnd = chars.runEnd(at + 1, cardinal::is_numeral);
    out += chars.bytes(copied, at + 1);
    if (const auto written = runEnd > at + 1 ? cardinal::format_zh_ordinal(chars.scalars(at + 1, runEnd)) : std::nullopt) {
      out += *written;
    } else {
      out += chars.bytes(at + 1, runEnd);
    }
    copied = runEnd;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace textnorm::itn::zh::ordinal
