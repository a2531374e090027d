/*
 * Prepares queries and notes for a plain substring search by folding both the same way.
 * NoteHaystacks keeps the folded note text between searches.
 */
#include "app/notes-model/NoteSearch.h"

#include "platform/text/Unicode.h"

namespace quillory {

std::vector<std::string> searchTerms(std::string_view query) {
  const std::string folded = text::foldedForSearch(query);
  std::vector<std::string> terms;
  std::size_t start = 0;
  while (start <= folded.size()) {
    // Without a further space the end is the text's size, and start then moves past it, ending the
    // loop.
    const std::size_t end = std::min(folded.find(' ', start), folded.size());
    if (end > start) terms.push_back(folded.substr(start, end - start));
    start = end + 1;
  }
  return terms;
}

std::string searchHaystack(const Transcript& note) { return text::foldedForSearch(note.title() + " " + note.text); }

const std::string& NoteHaystacks::of(const Transcript& note) {
  Entry& entry = entries_[note.id];
  // An empty haystack marks an entry just created. The returned reference lasts until the entry is
  // dropped; a later call for the same note may rewrite its string.
  if (entry.haystack.empty() || entry.text != note.text || entry.customTitle != note.customTitle) {
    entry.text = note.text;
    entry.customTitle = note.customTitle;
    entry.haystack = searchHaystack(note);
  }
  return entry.haystack;
}

bool haystackMatches(const std::string& haystack, const std::vector<std::string>& terms) {
  for (const std::string& term : terms) {
    if (haystack.find(term) == std::string::npos) return false;
  }
  return true;
}

}  // namespace quillory
