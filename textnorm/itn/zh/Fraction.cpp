#include "textnorm/itn/zh/Fraction.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"

namespace textnorm::itn::zh::fraction {

std::string process(std::string_view text) {
  static constexpr std::u32string_view kMarker = U"分之";
  const cjk::ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = chars.find(kMarker, from);
    if (at == chars.size()) break;
    from = at + kMarker.size();
    const std::size_t denominatorStart = chars.runStart(at, copied, cardinal::is_numeral);
    const std::size_t numeratorEnd = chars.runEnd(from, cardinal::is_numeral);
    if (denominatorStart == at || numeratorEnd == from) continue;
    const auto denominator = cardinal::zh_to_number(chars.scalars(denominatorStart, at));
    const auto numerator = cardinal::zh_to_number(chars.scalars(from, numeratorEnd));
    if (!denominator || !numerator) continue;

    std::size_t phraseStart = denominatorStart;
    std::string written;
    if (denominatorStart > copied && chars[denominatorStart - 1] == U'又') {
      const std::size_t joiner = denominatorStart - 1;
      const std::size_t wholeStart = chars.runStart(joiner, copied, cardinal::is_numeral);
      if (wholeStart < joiner) {
        if (const auto whole = cardinal::zh_to_number(chars.scalars(wholeStart, joiner))) {
          phraseStart = wholeStart;
          written = std::to_string(*whole) + "又";
        }
      }
    }
    written += std::to_string(*numerator) + "/" + std::to_string(*denominator);
    out += chars.bytes(copied, phraseStart);
    out += written;
    copied = from = numeratorEnd;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace textnorm::itn::zh::fraction
