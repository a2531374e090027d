#include "textnorm/tn/en/Whitelist.h"

#include "platform/text/Unicode.h"
#include "textnorm/tn/en/Cardinal.h"
#include "textnorm/tn/en/NumberWords.h"

#include <unordered_map>
#include <vector>

namespace textnorm::tn::en::whitelist {
namespace {

const std::unordered_map<std::string_view, std::string_view>& entries() {
  static const std::unordered_map<std::string_view, std::string_view> table{
      {"Dr.", "doctor"},     {"Dr", "doctor"},        {"Mrs.", "misses"},      {"Mrs", "misses"},
      {"Mr.", "mister"},     {"Mr", "mister"},        {"Ms.", "miss"},         {"Ms", "miss"},
      {"Prof.", "professor"}, {"Jr.", "junior"},      {"Sr.", "senior"},       {"Gen.", "general"},
      {"Gov.", "governor"},  {"Sgt.", "sergeant"},    {"Capt.", "captain"},    {"Lt.", "lieutenant"},
      {"Rev.", "reverend"},  {"e.g.", "for example"}, {"i.e.", "that is"},     {"etc.", "et cetera"},
      {"vs.", "versus"},     {"vs", "versus"},        {"ft.", "feet"},         {"oz.", "ounces"},
      {"lb.", "pounds"},     {"lbs.", "pounds"},      {"Ave.", "avenue"},      {"Blvd.", "boulevard"},
      {"Dept.", "department"}, {"Inc.", "incorporated"}, {"Corp.", "corporation"}, {"Ltd.", "limited"},
      {"Co.", "company"},    {"approx.", "approximately"}, {"tv", "TV"},      {"ssn", "SSN"},
      {"401(k)", "four oh one k"},
  };
  return table;
}

bool beginsWithCapital(std::string_view name) {
  const std::u32string scalars = quillory::text::scalars(name);
  if (scalars.empty()) return false;
  const char32_t first = scalars.front();
  return (first >= U'A' && first <= U'Z') || (first >= 0xC0 && quillory::text::isUppercase(first));
}

}  // namespace

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  if (text.empty()) return std::nullopt;
  if (const auto found = entries().find(text); found != entries().end()) return std::string(found->second);
  if (startsWith(text, "No. ")) {
    if (const auto number = cardinal::parse(trim(std::string_view(text).substr(4)))) return "number " + *number;
  }
  if (startsWith(text, "St. ") || startsWith(text, "St ")) {
    std::string_view name = std::string_view(text).substr(startsWith(text, "St. ") ? 4 : 3);
    const std::string rest = trim(name);  // the end is already trimmed
    if (!rest.empty() && beginsWithCapital(rest) && rest.find(' ') == std::string::npos) return "saint " + rest;
  }
  if (text.find('.') == std::string::npos) return std::nullopt;
  std::string letters;
  std::size_t pieces = 0;
  std::string piece;
  const auto close = [&] {
    if (piece.empty()) return true;
    ++pieces;
    if (piece.size() != 1 || !isUpper(piece[0])) return false;
    letters += piece;
    piece.clear();
    return true;
  };
  for (const char c : text) {
    if (c == '.' || c == ' ') {
      if (!close()) return std::nullopt;
    } else {
      piece += c;
    }
  }
  if (!close() || pieces < 2) return std::nullopt;
  return letters;
}

}  // namespace textnorm::tn::en::whitelist
