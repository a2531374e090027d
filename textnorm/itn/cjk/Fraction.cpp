/*
 * Rewrites spoken fractions by taking the numeral runs on both sides of the marker and growing the
 * replaced phrase outward from them. Both runs must read as integers first; then a decimal may
 * stand in for either, and a whole part and a sign may be taken in on the left. Each leftward step
 * starts from where the last one left phrase.start and stays at or after around.floor, so their
 * order matters.
 */
#include "textnorm/itn/cjk/Fraction.h"

namespace textnorm::itn::cjk {
namespace {

// A decimal denominator: the numeral run right before the marker is the decimal's digits when
// what precedes it is a decimal's whole part and point ending right at the marker. The written
// decimal and its first scalar.
std::optional<std::pair<std::string, std::size_t>> decimalBefore(const ScalarText& chars, const RunsAround& around,
                                                                 const FractionForm& form) {
  // Needs room for the point and one numeral before it; adding to floor avoids wrapping the
  // unsigned index.
  if (around.before < around.floor + 2) return std::nullopt;
  const std::size_t point = around.before - 1;
  const std::size_t whole = chars.runStart(point, around.floor, form.numeral);
  if (whole == point) return std::nullopt;
  auto decimal = form.decimal(chars, whole);
  // The character at `point` is not tested here, so a decimal that ends anywhere but at the marker
  // is refused.
  if (!decimal || decimal->second != around.at) return std::nullopt;
  return std::make_pair(std::move(decimal->first), whole);
}

}  // namespace

std::string rewrite_fractions(std::string_view text, const FractionForm& form) {
  return rewrite_runs_around(
      text, form.marker, form.numeral, [&form](const ScalarText& chars, const RunsAround& around) -> std::optional<Rewritten> {
        const auto denominatorValue = form.read(chars.scalars(around.before, around.at));
        const auto numeratorValue = form.read(chars.scalars(around.markerEnd, around.after));
        if (!denominatorValue || !numeratorValue) return std::nullopt;
        Rewritten phrase{around.before, {}};
        std::string denominator = std::to_string(*denominatorValue);
        if (auto decimal = decimalBefore(chars, around, form)) {
          denominator = std::move(decimal->first);
          phrase.start = decimal->second;
        }
        std::string numerator = std::to_string(*numeratorValue);
        // In 五点二 the run is 五 alone, so a decimal reaching past it replaces the numerator and
        // phrase.end moves to take in 点二.
        if (auto decimal = form.decimal(chars, around.markerEnd); decimal && decimal->second > around.after) {
          numerator = std::move(decimal->first);
          phrase.end = decimal->second;
        }
        if (phrase.start > around.floor && form.joiners.find(chars[phrase.start - 1]) != std::u32string_view::npos) {
          const std::size_t joiner = phrase.start - 1;
          const std::size_t wholeStart = chars.runStart(joiner, around.floor, form.numeral);
          // An empty run reads as no whole part.
          if (const auto whole = form.read(chars.scalars(wholeStart, joiner))) {
            phrase.start = wholeStart;
            phrase.text = std::to_string(*whole);
            phrase.text += form.wholeSeparator;
          }
        }
        phrase.text += numerator + "/" + denominator;
        const std::size_t sign = form.minus.size();
        // Tested after the whole part, since the sign stands before that: it must touch the final
        // start of the phrase.
        if (!form.minus.empty() && phrase.start >= around.floor + sign && chars.startsWith(phrase.start - sign, form.minus)) {
          phrase.start -= sign;
          phrase.text.insert(0, "-");
        }
        return phrase;
      });
}

}  // namespace textnorm::itn::cjk
