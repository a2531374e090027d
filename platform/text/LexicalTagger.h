#pragma once
// The lexical class of a word in a text (noun, verb, adjective, adverb), for callers that treat
// a word differently when it is used as an ordinary word. A tagger that cannot tell gives none.
// Implementations are read-only after construction and may be asked from any thread.
#include <cstddef>
#include <string_view>

namespace quillory::text {

enum class LexicalClass { noun, verb, adjective, adverb, other, none };

class LexicalTagger {
 public:
  virtual ~LexicalTagger() = default;
  // The class of the word that holds byte `offset` of `text`; none when no word holds it.
  virtual LexicalClass classAt(std::string_view text, std::size_t offset) const = 0;
};

// The word around byte `offset`: the longest run of letters, marks, digits and apostrophes that
// holds it; empty when the byte is none of these (or past the end).
std::string_view wordAround(std::string_view text, std::size_t offset);

}  // namespace quillory::text
