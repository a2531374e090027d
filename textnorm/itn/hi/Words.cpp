/*
 * Cuts a text into words, strips or recognises the marks around them, and gathers the output in
 * one growing string. Marks beyond ASCII are matched by their whole UTF-8 sequence, ASCII ones by
 * a single byte. Pieces keeps where each piece starts, so the last ones can be read or dropped
 * without splitting the text again.
 */
#include "textnorm/itn/hi/Words.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <cctype>

namespace textnorm::itn::hi {

Words split_words(std::string_view text) { return quillory::text::splitAtWhiteSpace(text); }

std::string_view without_trailing_mark(std::string_view word) {
  for (const std::string_view mark : {"।", "”", "’", "»", "…"}) {
    // The strict comparison keeps a word that is only the mark from becoming empty.
    if (word.size() > mark.size() && word.substr(word.size() - mark.size()) == mark) return word.substr(0, word.size() - mark.size());
  }
  if (word.size() > 1 && std::string_view(",.;:!?)]}\"'").find(word.back()) != std::string_view::npos) {
    return word.substr(0, word.size() - 1);
  }
  return word;
}

std::string_view without_trailing_marks(std::string_view word) {
  for (std::string_view shorter = without_trailing_mark(word); shorter.size() < word.size();) {
    word = shorter;
    shorter = without_trailing_mark(word);
  }
  return word;
}

bool ends_sentence(std::string_view marks) { return !marks.empty() && marks != ","; }

bool is_mark_word(std::string_view word) {
  constexpr std::string_view kMarks[] = {"।", "॥", "—", "–", "…", "“", "”", "‘", "’", "«", "»"};
  // An empty word passes as marks, since the loop never runs.
  for (std::size_t at = 0; at < word.size();) {
    const auto mark = std::find_if(std::begin(kMarks), std::end(kMarks), [&](std::string_view m) { return word.substr(at, m.size()) == m; });
    if (mark != std::end(kMarks)) {
      at += mark->size();
    } else if (static_cast<unsigned char>(word[at]) < 0x80 && std::ispunct(static_cast<unsigned char>(word[at]))) {
      ++at;
    } else {
      return false;
    }
  }
  return true;
}

std::string_view leading_marks(std::string_view word) {
  if (is_mark_word(word)) return {};
  std::size_t at = 0;
  // One pass tries the marks in list order, so "“(" needs a second pass to find the bracket.
  for (bool found = true; found;) {
    found = false;
    for (const std::string_view mark : {"(", "[", "{", "\"", "'", "“", "‘", "«"}) {
      if (word.substr(at, mark.size()) == mark) {
        at += mark.size();
        found = true;
      }
    }
  }
  return word.substr(0, at);
}

void Pieces::push_back(std::string_view piece) {
  if (!starts_.empty()) text_ += ' ';
  starts_.push_back(text_.size());
  text_ += piece;
}

std::string_view Pieces::back() const { return std::string_view(text_).substr(starts_.back()); }

void Pieces::resize(std::size_t count) {
  if (count >= starts_.size()) return;
  // Cuts the space before the first dropped piece as well: "a b c" starts at 0, 2, 4, so keeping
  // two leaves three bytes, "a b". Zero is handled apart because its start has no space before it.
  text_.resize(count == 0 ? 0 : starts_[count] - 1);
  starts_.resize(count);
}

std::string Pieces::joined() && { return std::move(text_); }

}  // namespace textnorm::itn::hi
