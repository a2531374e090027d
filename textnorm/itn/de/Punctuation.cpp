/*
 * Lower-cases and trims the span, then looks it up whole in a small table of spoken names, so a
 * name inside a longer phrase yields no mark.
 */
#include "textnorm/itn/de/Punctuation.h"

#include "textnorm/itn/de/Words.h"

#include <utility>

namespace textnorm::itn::de::punctuation {
namespace {

constexpr std::pair<std::string_view, std::string_view> kMarks[] = {
    {"fragezeichen", "?"}, {"ausrufezeichen", "!"}, {"doppelpunkt", ":"},      {"semikolon", ";"},
    {"punkt", "."},        {"komma", ","},          {"bindestrich", "-"},      {"gedankenstrich", "\u2014"},
    {"anführungszeichen", "\""}, {"auslassungspunkte", "..."}, {"punkt punkt punkt", "..."},
};

}  // namespace

std::optional<std::string> parse(std::string_view span) {
  const std::string t = lowered_trimmed(span);
  for (const auto& [spoken, mark] : kMarks) {
    // Equality, not a prefix match, keeps "punkt" from claiming "punkt punkt punkt", wherever the
    // rows stand.
    if (t == spoken) return std::string(mark);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::de::punctuation
