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
std::string joined(const std::vector<std::string>& pieces);

// A run of number words that a pass collects (the right side of a dimension, a year, a paise
// amount...) stops after this many words. No spoken number is that long, and without the cap a
// text of nothing but scale words would be read as one number, again at every word.
inline constexpr std::size_t kMaxRunWords = 64;

}  // namespace textnorm::itn::hi
