#pragma once
// Words to add to the user's vocabulary, learned from a hand correction of a note's text.
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

// The words the user put in place of misheard ones, in the order they stand in the corrected
// text. Only a correction that keeps the number of words (word-for-word replacements) or that
// merges two words into one ("get hub" -> "GitHub") teaches anything; words are compared
// without surrounding punctuation and letter case, and single characters are never learned.
std::vector<std::string> learnedTerms(std::string_view oldText, std::string_view correctedText);

}  // namespace quillory
