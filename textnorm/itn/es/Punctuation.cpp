/*
 * Maps a spoken Spanish punctuation name to its mark by comparing the lowered, trimmed span with a
 * fixed table, and returns an empty optional for anything else.
 */
#include "textnorm/itn/es/Punctuation.h"

#include "platform/text/Unicode.h"

#include <utility>

namespace textnorm::itn::es::punctuation {

std::optional<std::string> parse(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kPunctuation[] = {
      {"signo de interrogación", "?"}, {"signo de exclamación", "!"}, {"dos puntos", ":"}, {"punto y coma", ";"},
      {"punto", "."},                  {"coma", ","},                 {"guión", "-"},
      {"puntos suspensivos", "..."},   {"punto punto punto", "..."},  {"punto final", "."},
  };
  const std::string key = quillory::text::trimmed(quillory::text::toLower(text));
  for (const auto& [spoken, written] : kPunctuation) {
    // Equality with the whole key keeps "punto" from matching inside "punto y coma", so the table
    // order does not matter.
    if (key == spoken) return std::string(written);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::es::punctuation
