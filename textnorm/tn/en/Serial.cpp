/*
 * Speaks codes that mix letters, digits and symbols, such as part or serial numbers. The span is
 * tried as colon-parted digit groups, then checked for allowed characters, then cut at "-" and
 * "/", which are copied to the output as they stand. Each segment between the cuts is walked run
 * by run, and its digits become a number or single digits depending on their length and on letters
 * in the same segment. The pieces gather in one output string, whose last character decides
 * whether a space is due.
 */
#include "textnorm/tn/en/Serial.h"

#include "textnorm/tn/en/NumberWords.h"

#include <algorithm>
#include <array>

namespace textnorm::tn::en::serial {

const std::array<std::pair<std::string_view, std::string_view>, 12>& symbols() {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kSymbols = {{
      {"#", "hash"}, {"$", "dollar"}, {"%", "percent"}, {"&", "and"}, {"*", "asterisk"}, {"+", "plus"},
      {"=", "equals"}, {"@", "at"}, {"\xC2\xA3", "pound"}, {"\xC2\xA5", "yen"}, {"\xE2\x82\xA9", "won"},
      {"\xE2\x82\xAC", "euro"},
  }};
  return kSymbols;
}

namespace {

// The symbol at the start of the text and its byte length, if any.
std::optional<std::pair<std::string_view, std::size_t>> symbolAt(std::string_view text) {
  // The length is in bytes, so the caller steps over a whole multi-byte symbol such as the euro
  // sign.
  for (const auto& [symbol, word] : symbols()) {
    if (startsWith(text, symbol)) return std::make_pair(word, symbol.size());
  }
  return std::nullopt;
}

bool isSerialText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (isLetter(c) || isDigit(c) || c == '-' || c == '/') {
      ++i;
    } else if (const auto symbol = symbolAt(text.substr(i))) {
      i += symbol->second;
    } else {
      return false;
    }
  }
  return true;
}

void appendPiece(std::string& output, std::string_view piece) {
  // No space follows a copied "-" or "/", so "A-12" becomes "A-twelve".
  if (!output.empty() && output.back() != '-' && output.back() != '/') output += ' ';
  output += piece;
}

}  // namespace

// Appends the spoken segment to the output. On false the output may already hold earlier pieces,
// so the caller must drop it. "-" and "/" are refused here and have to be cut away first; an empty
// segment succeeds and adds nothing.
bool convert_segment(std::string_view segment, std::string& output) {
  const bool withLetters = std::any_of(segment.begin(), segment.end(), isLetter);
  for (std::size_t i = 0; i < segment.size();) {
    const char c = segment[i];
    std::size_t end = i;
    if (isLetter(c)) {
      while (end < segment.size() && isLetter(segment[end])) ++end;
      appendPiece(output, segment.substr(i, end - i));
    } else if (isDigit(c)) {
      while (end < segment.size() && isDigit(segment[end])) ++end;
      const auto run = segment.substr(i, end - i);
      const bool roundNumber = run.size() > 1 && std::all_of(run.begin() + 1, run.end(), [](char d) { return d == '0'; });
      // Beside letters, up to two digits or a round number are read whole: "B12" -> "B twelve",
      // "A100" -> "A one hundred", "A123" -> "A one two three". Without letters up to four digits
      // are, so "123" is "one hundred twenty three" and "12345" is spelled. A leading zero always
      // means single digits.
      const bool asNumber = run.front() != '0' && (withLetters ? run.size() <= 2 || roundNumber : run.size() <= 4);
      // A round number too long for 64 bits is no number: its digits are spoken one by one.
      const auto value = asNumber ? parseInt64(run) : std::nullopt;
      appendPiece(output, value ? number_to_words(*value) : spell_digits(run));
    } else if (const auto symbol = symbolAt(segment.substr(i))) {
      appendPiece(output, symbol->first);
      end = i + symbol->second;
    } else {
      return false;
    }
    i = end;
  }
  return true;
}

namespace {

// Three digit groups or more parted by colons that no clock or ratio reads ("12:34:56:78",
// "25:10:10"), group by group as a code's digits are.
std::optional<std::string> colonGroups(std::string_view text) {
  const auto groups = splitAt(text, ':');
  if (groups.size() < 3) return std::nullopt;
  std::string output;
  for (const auto group : groups) {
    // The groups share one output, so a space replaces each colon: "25:10:10" -> "twenty five ten
    // ten".
    if (group.empty() || !allDigits(group) || !convert_segment(group, output)) return std::nullopt;
  }
  return output;
}

}  // namespace

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  // Has to come before isSerialText, which refuses a colon.
  if (auto groups = colonGroups(text)) return groups;
  if (text.empty() || !isSerialText(text) || std::none_of(text.begin(), text.end(), isDigit)) return std::nullopt;
  const char last = text.back();
  // Capitals followed by a single 0, 1 or 2 are not read here: "AB1" gives nothing, while "AB3"
  // and "A-1" go on.
  if (text.size() >= 2 && (last == '0' || last == '1' || last == '2') &&
      std::all_of(text.begin(), text.end() - 1, isUpper)) {
    return std::nullopt;
  }
  const auto slash = text.find('/');
  // Digits, a slash and one letter make a rate: "5/h" -> "five per H". The general loop below
  // would give "five/h".
  if (slash != std::string::npos && slash > 0 && allDigits(std::string_view(text).substr(0, slash)) &&
      text.size() == slash + 2 && isLetter(text[slash + 1])) {
    const auto value = parseInt64(std::string_view(text).substr(0, slash));
    if (!value) return std::nullopt;
    return number_to_words(*value) + " per " + upperAscii(std::string_view(text).substr(slash + 1));
  }
  std::string output;
  std::size_t start = 0;
  while (true) {
    const auto cut = text.find_first_of("-/", start);
    const auto segment = std::string_view(text).substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    // Letters count per segment: in "A-123" the second segment has none, so the result is "A-one
    // hundred twenty three".
    if (!convert_segment(segment, output)) return std::nullopt;
    if (cut == std::string::npos) break;
    output += text[cut];
    start = cut + 1;
  }
  if (output == text) return std::nullopt;
  return output;
}

}  // namespace textnorm::tn::en::serial
