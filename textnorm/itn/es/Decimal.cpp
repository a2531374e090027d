/*
 * Turns spoken Spanish decimals and scaled numbers into digits by splitting the text at fixed
 * words and reading the pieces through `cardinal`. `parse` lowercases the text, sets a leading
 * "menos" aside as the sign, then tries the separators, a bare leading "punto" and finally a
 * trailing scale word; the first reading that succeeds wins. A number with neither separator nor
 * scale gives nothing here. The scale stays a word and is not multiplied into the number.
 */
#include "textnorm/itn/es/Decimal.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

namespace textnorm::itn::es::decimal {
namespace {

using en::to_decimal;
using quillory::text::trimmed;
using tn::en::endsWith;
using tn::en::startsWith;

constexpr std::string_view kLargeScales[] = {"millón",  "millones",  "millardo",   "millardos",   "billón",
                                             "billones", "trillón", "trillones", "cuatrillón", "cuatrillones"};

std::string_view longestScaleEnding(std::string_view text) {
  std::string_view best;
  for (const auto scale : kLargeScales) {
    // The longest match matters because "cuatrillones" also ends with "trillones". The result
    // points into the static table, so it stays valid after the searched text is gone.
    if (endsWith(text, scale) && scale.size() > best.size()) best = scale;
  }
  return best;
}

std::optional<int> unitValue(std::string_view word) {
  if (word == "veintiuna") return std::nullopt;
  return cardinal::unit_value(word);
}

// "<n> <separator> <digits> [scale]" for the first separator in the text.
std::optional<std::string> withSeparator(std::string_view t, std::string_view spoken, std::string_view written) {
  const auto cut = t.find(spoken);
  if (cut == std::string_view::npos) return std::nullopt;
  const auto whole = cardinal::words_to_number(trimmed(t.substr(0, cut)));
  const auto [rest, scale] = split_scale_suffix(t.substr(cut + spoken.size()));
  const auto digits = fraction_digits(rest);
  if (!whole || !digits) return std::nullopt;
  std::string out = to_decimal(*whole) + std::string(written) + *digits;
  if (!scale.empty()) out += " " + std::string(scale);
  return out;
}

}  // namespace

std::optional<int> digit_value(std::string_view word) {
  const auto digit = cardinal::word_to_digit(word);
  if (!digit || *digit == 0) return std::nullopt;
  return digit;
}

std::pair<std::string, std::string_view> split_scale_suffix(std::string_view text) {
  std::string t = trimmed(text);
  if (const auto scale = longestScaleEnding(t); !scale.empty()) {
    return {trimmed(std::string_view(t).substr(0, t.size() - scale.size())), scale};
  }
  return {std::move(t), {}};
}

std::optional<std::string> fraction_digits(std::string_view text) {
  const auto tokens = quillory::text::splitAtWhiteSpace(text);
  std::string out;
  auto digitAfterY = [&](std::size_t i) -> std::optional<int> {
    // Takes "y" only together with a digit from 1 to 9 after it; otherwise the "y" is left for the
    // main loop as the start of a new group.
    if (i + 1 < tokens.size() && tokens[i] == "y") return digit_value(tokens[i + 1]);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < tokens.size();) {
    int value = 0;
    if (const auto hundred = cardinal::hundred_value(tokens[i])) {
      value = *hundred;
      ++i;
      if (i < tokens.size() && cardinal::tens_value(tokens[i])) {
        value += *cardinal::tens_value(tokens[i++]);
        if (const auto d = digitAfterY(i)) {
          value += *d;
          i += 2;
        }
      } else if (i < tokens.size() && unitValue(tokens[i]).value_or(0) >= 1) {
        // Zero is kept out of the group so that a "cero" after a hundred gives its own digit:
        // "ciento cero" is "100" and then "0", while "ciento dos" is 102.
        value += *unitValue(tokens[i++]);
      } else if (const auto d = digitAfterY(i)) {
        value += *d;
        i += 2;
      }
    } else if (const auto tens = cardinal::tens_value(tokens[i])) {
      value = *tens;
      ++i;
      if (const auto d = digitAfterY(i)) {
        value += *d;
        i += 2;
      }
    } else if (const auto unit = unitValue(tokens[i])) {
      value = *unit;
      ++i;
    } else {
      return std::nullopt;
    }
    // Groups are joined as text, not added, which keeps leading zeros: "cero cinco" appends "0"
    // and then "5".
    out += std::to_string(value);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> parse(std::string_view text) {
  const std::string lowered = trimmed(quillory::text::toLower(text));
  std::string_view t = lowered;
  std::string sign;
  if (startsWith(t, "menos ")) {
    sign = "-";
    t.remove_prefix(6);
  }
  if (auto written = withSeparator(t, " coma ", ",")) return sign + *written;
  if (auto written = withSeparator(t, " punto ", ".")) return sign + *written;
  if (startsWith(t, "punto ")) {
    if (const auto digits = fraction_digits(trimmed(t.substr(6)))) return sign + "." + *digits;
  }
  const auto tokens = quillory::text::splitAtWhiteSpace(t);
  if (tokens.size() == 2 && longestScaleEnding(tokens[1]) == tokens[1]) {
    if (const auto n = cardinal::words_to_number(tokens[0])) return sign + to_decimal(*n) + " " + std::string(tokens[1]);
  }
  const auto scale = longestScaleEnding(t);
  if (scale.empty()) return std::nullopt;
  const std::string head = trimmed(t.substr(0, t.size() - scale.size()));
  // One-word amounts were tried above, so the head needs at least two words here, as in "treinta y
  // dos millones" for "32 millones"; "dosmillones" leaves only "dos" and gives nothing.
  if (head.empty() || head.find(' ') == std::string::npos) return std::nullopt;
  const auto n = cardinal::words_to_number(head);
  if (!n) return std::nullopt;
  return sign + to_decimal(*n) + " " + std::string(scale);
}

}  // namespace textnorm::itn::es::decimal
