#pragma once
// Finding notes by what is typed: the query folded (case and diacritics ignored, no locale) and
// split at spaces into terms; a note matches when its title and text together contain every term.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The haystacks of the notes, kept from one search to the next: a note's is made again only when
// its text or its custom title changed. One thread.
class NoteHaystacks {
 public:
  const std::string& of(const Transcript& note);
  // Drops the entries of notes that left `notes` once there are many of them.
  template <typename Notes>
  void keepOnly(const Notes& notes) {
    if (entries_.size() <= notes.size() + 64) return;
    std::unordered_map<Uuid, Entry> kept;
    for (const Transcript& note : notes) {
      if (auto it = entries_.find(note.id); it != entries_.end()) kept.emplace(note.id, std::move(it->second));
    }
    entries_ = std::move(kept);
  }

 private:
  struct Entry {
    std::string text;
    std::optional<std::string> customTitle;
    std::string haystack;
  };
  std::unordered_map<Uuid, Entry> entries_;
};

}  // namespace quillory
