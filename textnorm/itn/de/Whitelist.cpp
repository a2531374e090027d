/*
 * Replaces one listed German phrase or title in a span by its abbreviation. The whole span is
 * compared first; failing that, each key is looked for at the start, inside and at the end of a
 * lower-cased copy, and the offsets found there cut the original text, which keeps its case.
 */
#include "textnorm/itn/de/Whitelist.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Words.h"

#include <utility>

namespace textnorm::itn::de::whitelist {
namespace {

// The order decides when several keys occur, not their place in the text: "professor doktor
// müller" becomes "professor Dr. müller".
constexpr std::pair<std::string_view, std::string_view> kEntries[] = {
    {"zum beispiel", "z.B."}, {"das heißt", "d.h."},    {"das heisst", "d.h."}, {"und so weiter", "usw."},
    {"beziehungsweise", "bzw."}, {"doktor", "Dr."},    {"professor", "Prof."}, {"mister", "Mr."},
    {"miss", "Ms."},          {"misses", "Mrs."},       {"nummer", "Nr."},
};

// Whether every character lower-cases to as many bytes as it has, so that byte offsets found in
// the lower-cased text hold in the original.
bool isLengthStable(std::string_view text) {
  for (const auto& scalar : quillory::text::scalarsWithOffsets(text)) {
    if (scalar.scalar < 0x80) continue;
    // Checked for each character, since a total could hide one that grows and one that shrinks.
    // "ẞ" takes three bytes, its lower-case "ß" two.
    if (quillory::text::toLower(text.substr(scalar.offset, scalar.length)).size() != scalar.length) return false;
  }
  return true;
}

}  // namespace

bool is_title(std::string_view word) {
  // Repeats keys of kEntries by hand: a title added there counts as one only once it is added here
  // too.
  return word == "doktor" || word == "professor" || word == "mister" || word == "miss" || word == "misses" || word == "nummer";
}

std::optional<std::string> term(std::string_view span) {
  const std::string l = quillory::text::toLower(trimmed(span));
  for (const auto& [key, value] : kEntries) {
    if (l == key) return std::string(value);
  }
  return std::nullopt;
}

std::optional<std::string> parse(std::string_view span) {
  if (auto whole = term(span)) return whole;
  const std::string t = trimmed(span);
  const std::string l = quillory::text::toLower(t);
  const std::string_view text = t;
  const bool stable = isLengthStable(t);
  for (const auto& [key, value] : kEntries) {
    const std::string written(value);
    if (!stable) continue;
    // The longer size makes the index valid, and the space keeps "miss" from matching "misses".
    if (l.size() > key.size() && starts_with(l, key) && l[key.size()] == ' ') {
      return written + " " + quillory::text::trimmedWhere(text.substr(key.size()), quillory::text::isWhiteSpace);
    }
    const std::string inner = " " + std::string(key) + " ";
    if (const std::size_t at = l.find(inner); at != std::string::npos) {
      std::string out = std::string(text.substr(0, at)) + " " + written;
      const std::string_view after = text.substr(at + inner.size());
      if (!after.empty()) out.append(" ").append(after);
      return out;
    }
    if (ends_with(l, " " + std::string(key))) {
      return std::string(text.substr(0, l.size() - key.size() - 1)) + " " + written;
    }
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::de::whitelist
