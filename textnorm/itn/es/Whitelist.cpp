/*
 * Replaces fixed Spanish phrases with their abbreviations from one ordered table. term accepts
 * only a span that is exactly one phrase; parse tries that first and then searches inside the
 * span, returning the lowered, trimmed text with a single phrase replaced.
 */
#include "textnorm/itn/es/Whitelist.h"

#include "platform/text/Unicode.h"

#include <utility>

namespace textnorm::itn::es::whitelist {
namespace {

bool isBoundary(char c) { return c == ' ' || c == ',' || c == '.'; }

// The order decides which phrase is replaced when several occur ("doctora" before "doctor").
constexpr std::pair<std::string_view, std::string_view> kPhrases[] = {
    {"estados unidos", "EE. UU."}, {"por ejemplo", "p.ej."}, {"etcétera", "etc."}, {"doctora", "Dra."},
    {"doctor", "Dr."},             {"señorita", "Srta."},    {"señora", "Sra."},   {"señor", "Sr."},
    {"ustedes", "Uds."},           {"usted", "Ud."},
};

}  // namespace

bool is_title(std::string_view word) {
  return word == "doctora" || word == "doctor" || word == "señorita" || word == "señora" || word == "señor";
}

std::optional<std::string> term(std::string_view text) {
  const std::string t = quillory::text::trimmed(quillory::text::toLower(text));
  for (const auto& [spoken, written] : kPhrases) {
    if (t == spoken) return std::string(written);
  }
  return std::nullopt;
}

std::optional<std::string> parse(std::string_view text) {
  if (auto whole = term(text)) return whole;
  const std::string t = quillory::text::trimmed(quillory::text::toLower(text));
  // Table order outranks position in the text: "el señor y la doctora" becomes "el señor y la
  // Dra.", with "señor" left as it is.
  for (const auto& [spoken, written] : kPhrases) {
    // An occurrence inside a longer word fails the boundary test and the search resumes one byte
    // later, so "doctorado doctor" becomes "doctorado Dr.".
    for (auto at = t.find(spoken); at != std::string::npos; at = t.find(spoken, at + 1)) {
      const std::size_t end = at + spoken.size();
      if ((at == 0 || isBoundary(t[at - 1])) && (end == t.size() || isBoundary(t[end]))) {
        return t.substr(0, at) + std::string(written) + t.substr(end);
      }
    }
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::es::whitelist
