#pragma once
// What every Hindi pass shares: the text cut into words at white space, the output pieces
// joined with single spaces, and the longest run of words a pass hands to the number reader.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::itn::hi {

using Words = std::vector<std::string_view>;

// The maximal runs of non-white-space characters (Unicode White_Space), in order.
Words split_words(std::string_view text);

// The word without one trailing mark (a danda, one of , . ; : ! ? or a closing bracket or quote
// mark), as a word is compared with a list ("को।" is "को", "रुपये)" is "रुपये").
std::string_view without_trailing_mark(std::string_view word);

// The word without the run of such marks it ends in ("रुपये।", "क्या?!"); a word of marks alone
// stays as it is.
std::string_view without_trailing_marks(std::string_view word);

// Whether the marks after a word, or a word of marks alone, end its sentence: any mark but a
// comma ("।", "?", "—"; a comma parts a list, "एक, दो").
bool ends_sentence(std::string_view marks);

// A word of marks alone ("।", "!", "—", "-"), which is no word of a number or a saying.
bool is_mark_word(std::string_view word);

// The opening brackets and quote marks the word starts with ("(", "“" of "“दस"); none for a word
// of marks alone.
std::string_view leading_marks(std::string_view word);

// A pass's output: pieces joined by single spaces as they come, so that a long text makes one
// string rather than a string per word. The last pieces can be taken back (a decimal or ordinal
// takes the number words written before it).
class Pieces {
 public:
  void push_back(std::string_view piece);
  void emplace_back(std::string_view piece) { push_back(piece); }
  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::string_view back() const;
  // Keeps the first `count` pieces.
  void resize(std::size_t count);
  std::string joined() &&;

 private:
  std::string text_;
  std::vector<std::size_t> starts_;
};

inline std::string joined(Pieces& pieces) { return std::move(pieces).joined(); }

// A run of number words that a pass collects (the right side of a dimension, a year, a paise
// amount...) stops after this many words. No spoken number is that long, and without the cap a
// text of nothing but scale words would be read as one number, again at every word.
inline constexpr std::size_t kMaxRunWords = 64;

}  // namespace textnorm::itn::hi
