/*
 * Gives the grammars their character tests, case changes, splitting and number reading. Letters,
 * digits and case are judged by ASCII alone, byte by byte, so the bytes of longer UTF-8 characters
 * pass unchanged, while white space is judged by the Unicode helpers. parseUint32 narrows what
 * parseUint128 has read, and the number readers give nothing on overflow instead of wrapping.
 * splitAt returns views into the caller's text, which must outlive them.
 */
#include "textnorm/tn/en/Ascii.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <limits>

namespace textnorm::tn::en {

bool allDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isDigit); }
bool allLetters(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isLetter); }

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (isUpper(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (isLower(c)) c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Searches the source text only, not what was put in, so "," can be replaced by " , " without end.
// `from` must hold at least one character, as the search moves on by its length.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string_view::npos; at = found + from.size()) {
    out.append(text.substr(at, found - at));
    out.append(to);
  }
  out.append(text.substr(at));
  return out;
}

std::string trim(std::string_view text) { return quillory::text::trimmed(text); }

std::string trimEnd(std::string_view text) {
  const std::string both = quillory::text::trimmed(text);
  if (both.empty()) return both;
  // Everything up to the end of the trimmed text, which starts after the leading white space.
  const auto start = text.find(both);
  return std::string(text.substr(0, start + both.size()));
}

bool holdsWhiteSpace(std::string_view text) {
  for (const char32_t c : quillory::text::scalars(text)) {
    if (quillory::text::isWhiteSpace(c)) return true;
  }
  return false;
}

std::vector<std::string> words(std::string_view text) {
  const auto pieces = quillory::text::splitAtWhiteSpace(text);
  return std::vector<std::string>(pieces.begin(), pieces.end());
}

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::optional<int64_t> parseInt64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (!allDigits(text)) return std::nullopt;
  uint64_t magnitude = 0;
  // The smallest int64_t lies one further from zero than the largest, so the limit depends on the
  // sign.
  const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  for (const char c : text) {
    const auto digit = static_cast<uint64_t>(c - '0');
    // Tested before the multiplication, so that it cannot overflow. With the positive limit and
    // 922337203685477580 read so far, a 7 gives (limit - 7) / 10, the same number, and passes; an
    // 8 gives one less and is declined.
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // A magnitude of 2^63 has no positive int64_t to negate, so the minimum is returned directly.
  if (negative) return magnitude == (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  return static_cast<int64_t>(magnitude);
}

std::optional<uint128> parseUint128(std::string_view text) {
  if (!allDigits(text)) return std::nullopt;
  const uint128 limit = ~uint128{0};
  uint128 value = 0;
  for (const char c : text) {
    const auto digit = static_cast<unsigned>(c - '0');
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<uint32_t> parseUint32(std::string_view text) {
  const auto value = parseUint128(text);
  if (!value || *value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::string joinWords(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out.push_back(' ');
    out += words[i];
  }
  return out;
}

}  // namespace textnorm::tn::en
