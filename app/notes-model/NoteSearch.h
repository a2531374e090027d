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

// Whether the note's title, a space and its text, folded alike, contain every term; no terms
// match every note.
bool noteMatches(const Transcript& note, const std::vector<std::string>& terms);

}  // namespace quillory
