#pragma once
// Finding notes by what is typed: the query folded (case and diacritics ignored, no locale) and
// split at spaces into terms; a note matches when its title and text together contain every term.
#include <string>
#include <string_view>
#include <vector>

#include "app/notes-model/Transcript.h"

namespace quillory {

// The folded query split at U+0020 only (tabs and line breaks stay inside terms), without
// empty pieces.
std::vector<std::string> searchTerms(std::string_view query);

// What a note is searched in: its title, a space and its text, folded like the terms.
std::string searchHaystack(const Transcript& note);

// Whether the folded haystack contains every term; no terms match every note.
bool haystackMatches(const std::string& haystack, const std::vector<std::string>& terms);
inline bool noteMatches(const Transcript& note, const std::vector<std::string>& terms) {
  return terms.empty() || haystackMatches(searchHaystack(note), terms);
}

}  // namespace quillory
