#include "textnorm/itn/cjk/Fraction.h"

namespace textnorm::itn::cjk {

std::string rewrite_fractions(std::string_view text, const FractionForm& form) {
  return rewrite_runs_around(
      text, form.marker, form.numeral, [&form](const ScalarText& chars, const RunsAround& around) -> std::optional<Rewritten> {
        const auto denominator = form.read(chars.scalars(around.before, around.at));
        const auto numerator = form.read(chars.scalars(around.markerEnd, around.after));
        if (!denominator || !numerator) return std::nullopt;
        Rewritten phrase{around.before, {}};
        if (around.before > around.floor && form.joiners.find(chars[around.before - 1]) != std::u32string_view::npos) {
          const std::size_t joiner = around.before - 1;
          const std::size_t wholeStart = chars.runStart(joiner, around.floor, form.numeral);
          // An empty run reads as no whole part.
          if (const auto whole = form.read(chars.scalars(wholeStart, joiner))) {
            phrase.start = wholeStart;
            phrase.text = std::to_string(*whole);
            phrase.text += form.wholeSeparator;
          }
        }
        phrase.text += std::to_string(*numerator) + "/" + std::to_string(*denominator);
        const std::size_t sign = form.minus.size();
        if (!form.minus.empty() && phrase.start >= around.floor + sign && chars.startsWith(phrase.start - sign, form.minus)) {
          phrase.start -= sign;
          phrase.text.insert(0, "-");
        }
        return phrase;
      });
}

}  // namespace textnorm::itn::cjk
