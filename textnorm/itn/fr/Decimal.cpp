#include "textnorm/itn/fr/Decimal.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <unordered_map>

namespace textnorm::itn::fr::decimal {
namespace {

using tn::en::endsWith;
using tn::en::startsWith;

std::optional<char> fractionDigit(std::string_view word) {
  static const std::unordered_map<std::string_view, char> kDigits{
      {"zero", '0'}, {"zéro", '0'}, {"un", '1'},   {"une", '1'},   {"deux", '2'}, {"trois", '3'}, {"quatre", '4'},
      {"cinq", '5'}, {"six", '6'},  {"sept", '7'}, {"huit", '8'},  {"neuf", '9'},
  };
  const auto found = kDigits.find(word);
  if (found == kDigits.end()) return std::nullopt;
  return found->second;
}

// Groups of three counted from the left: "1416" -> "141 6".
std::string groupedFromLeft(const std::string& digits) {
  if (digits.size() < 4) return digits;
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && i % 3 == 0) out.push_back(' ');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

std::optional<int128> parse_integer(std::string_view text) {
  const std::string t = quillory::text::toLower(quillory::text::trimmed(text));
  if (t.empty()) return std::nullopt;
  if (t == "zero" || t == "zéro") return int128(0);
  return cardinal::words_to_number(t);
}

std::optional<std::string> parse_plain(std::string_view text) {
  std::string_view p = text;
  std::string sign;
  if (startsWith(p, "moins ")) {
    sign = "-";
    p.remove_prefix(6);
  }
  std::string integerDigits;
  std::string_view fraction;
  if (startsWith(p, "virgule ")) {
    fraction = p.substr(8);
  } else {
    const auto at = p.find(" virgule ");
    if (at == std::string_view::npos) return std::nullopt;
    const auto whole = parse_integer(p.substr(0, at));
    if (!whole) return std::nullopt;
    integerDigits = grouped(*whole);
    fraction = p.substr(at + 9);
  }
  std::string digits;
  for (const auto word : quillory::text::splitAtWhiteSpace(fraction)) {
    if (const auto digit = fractionDigit(word)) {
      digits.push_back(*digit);
    } else if (const auto value = cardinal::words_to_number(word)) {
      digits += en::to_decimal(*value);
    } else {
      return std::nullopt;
    }
  }
  if (digits.empty()) return std::nullopt;
  return sign + integerDigits + "," + groupedFromLeft(digits);
}

std::optional<std::string> parse(std::string_view text) {
  static constexpr std::string_view kScales[] = {"trillions", "trillion", "billiards", "billiard",
                                                 "billions",  "billion",  "milliards", "milliard",
                                                 "millions",  "million",  "mille"};
  const std::string original = quillory::text::trimmed(text);
  const std::string s = quillory::text::toLower(original);
  for (const auto scale : kScales) {
    if (!endsWith(s, scale)) continue;
    // The scale word as the input spells it: its letters are ASCII, so their capitals take as many
    // bytes as the lower-case ones.
    const std::string written = original.substr(original.size() - std::min(original.size(), scale.size()));
    const std::string q = quillory::text::trimmed(std::string_view(s).substr(0, s.size() - scale.size()));
    if (q.find("virgule ") != std::string::npos) {
      if (auto d = parse_plain(q)) return *d + " " + written;
    } else if (const auto v = parse_integer(q); v && *v < 1000000 && scale != "mille") {
      // A whole count keeps the scale's word as a count of it below a million ("deux cent
      // cinquante millions", "mille cinq cents millions" -> "1 500 millions", as 10^9 is often
      // said); one that holds a larger scale ("un million deux cent mille") is one number the
      // cardinal writes, and so is a whole count of thousands ("deux mille" is 2000): "mille" is a
      // word of the number itself, not a scale written beside its digits.
      return grouped(*v) + " " + written;
    }
    break;
  }
  return parse_plain(s);
}

}  // namespace textnorm::itn::fr::decimal
