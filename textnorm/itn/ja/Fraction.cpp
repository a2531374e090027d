#include "textnorm/itn/ja/Fraction.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/ja/Cardinal.h"

namespace textnorm::itn::ja::fraction {

std::string process(std::string_view text) {
  static constexpr std::u32string_view kMarker = U"分の";
  static constexpr std::u32string_view kMinus = U"マイナス";
  const cjk::ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;  // everything before this index is in `out`
  std::size_t from = 0;    // where the next marker is looked for
  while (true) {
    const std::size_t at = chars.find(kMarker, from);
    if (at == chars.size()) break;
    from = at + kMarker.size();
    const std::size_t denominatorStart = chars.runStart(at, copied, cardinal::is_numeral);
    const std::size_t numeratorEnd = chars.runEnd(from, cardinal::is_numeral);
    if (denominatorStart == at || numeratorEnd == from) continue;
    const auto denominator = cardinal::kanji_to_number(chars.scalars(denominatorStart, at));
    const auto numerator = cardinal::kanji_to_number(chars.scalars(from, numeratorEnd));
    if (!denominator || !numerator) continue;

    std::size_t phraseStart = denominatorStart;
    std::string written;
    if (denominatorStart > copied && (chars[denominatorStart - 1] == U'と' || chars[denominatorStart - 1] == U'荷')) {
      const std::size_t joiner = denominatorStart - 1;
      const std::size_t wholeStart = chars.runStart(joiner, copied, cardinal::is_numeral);
      if (wholeStart < joiner) {
        if (const auto whole = cardinal::kanji_to_number(chars.scalars(wholeStart, joiner))) {
          phraseStart = wholeStart;
          written = std::to_string(*whole) + " ";
        }
      }
    }
    written += std::to_string(*numerator) + "/" + std::to_string(*denominator);
    if (phraseStart >= copied + kMinus.size() && chars.startsWith(phraseStart - kMinus.size(), kMinus)) {
      phraseStart -= kMinus.size();
      written.insert(0, "-");
    }
    out += chars.bytes(copied, phraseStart);
    out += written;
    copied = from = numeratorEnd;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace textnorm::itn::ja::fraction
