/*
 * Turns German decimal wording into digits with a comma, and a whole number before a large scale
 * word into digits followed by that word. parse lowers the text and picks the path by whether
 * "komma" occurs in it. On the comma path the whole part goes to the cardinal reader and the rest
 * to fraction_digits, word by word. One unreadable part makes the result empty, so a partial
 * number is never returned.
 */
#include "textnorm/itn/de/Decimal.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Cardinal.h"

#include <array>
#include <utility>

namespace textnorm::itn::de::decimal {
namespace {

constexpr std::pair<std::string_view, char> kFractionDigits[] = {
    {"null", '0'}, {"eins", '1'}, {"ein", '1'},    {"zwei", '2'}, {"drei", '3'}, {"vier", '4'},
    {"fünf", '5'}, {"sechs", '6'}, {"sieben", '7'}, {"acht", '8'}, {"neun", '9'},
};

// The first six may also follow a whole number without "komma".
constexpr std::array<std::string_view, 11> kScaleSuffixes = {
    "millionen", "million",   "milliarden", "milliarde",  "billionen", "billion",
    "billiarden", "billiarde", "trillionen", "trillion",  "tausend"};
// Bounds the loop in parse, so it must change together with the order of kScaleSuffixes.
constexpr std::size_t kWholeNumberScales = 6;

std::optional<char> fractionDigit(std::string_view word) {
  for (const auto& [spoken, digit] : kFractionDigits) {
    if (word == spoken) return digit;
  }
  return std::nullopt;
}

std::optional<std::string> withComma(std::string_view t) {
  const bool negative = starts_with(t, "minus ");
  if (negative) t.remove_prefix(6);
  // parse calls this only when "komma" occurs, and cutting "minus " cannot remove it, so the
  // position is valid; 5 is its length.
  const std::size_t comma = t.find("komma");
  const std::string before = trimmed(t.substr(0, comma));
  std::string after = trimmed(t.substr(comma + 5));
  // Stands when nothing or "null" precedes the comma: "komma fünf" -> "0,5".
  std::string whole = "0";
  if (!before.empty() && before != "null") {
    const auto value = cardinal::words_to_number(before);
    if (!value) return std::nullopt;
    whole = to_digits(*value);
  }
  // Views the constant table, not the text, so it survives the reassignment of after below.
  std::string_view scale;
  for (const auto suffix : kScaleSuffixes) {
    if (ends_with(after, suffix)) {
      scale = suffix;
      after = trimmed(std::string_view(after).substr(0, after.size() - suffix.size()));
      break;
    }
  }
  const auto digits = fraction_digits(after);
  if (!digits) return std::nullopt;
  std::string written = (negative ? "-" : "") + whole + "," + *digits;
  if (!scale.empty()) written.append(" ").append(scale);
  return written;
}

}  // namespace

std::optional<std::string> fraction_digits(std::string_view words) {
  const auto said = quillory::text::splitAtWhiteSpace(words);
  if (said.empty()) return std::nullopt;
  std::string digits;
  for (const auto word : said) {
    // Digits are appended as text, which keeps leading zeros: "null vierzig" -> "040".
    if (const auto digit = fractionDigit(word)) {
      digits += *digit;
    } else if (const auto value = cardinal::words_to_number(word); value && *value >= 10 && *value < 100) {
      digits += to_digits(*value);
    } else {
      return std::nullopt;
    }
  }
  return digits;
}

std::optional<std::string> parse(std::string_view span) {
  const std::string t = lowered_trimmed(span);
  // Must come first: "zwei komma fünf millionen" also ends in a scale word.
  if (contains(t, "komma")) return withComma(t);
  for (std::size_t k = 0; k < kWholeNumberScales; ++k) {
    const auto scale = kScaleSuffixes[k];
    if (!ends_with(t, scale)) continue;
    const std::string before = trimmed(std::string_view(t).substr(0, t.size() - scale.size()));
    if (before.empty()) return std::nullopt;
    const auto value = cardinal::words_to_number(before);
    if (!value) return std::nullopt;
    return to_digits(*value) + " " + std::string(scale);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::de::decimal
