#pragma once
// The tokens of a sentence as the sentence drivers see them. A word (between runs of white
// space) gives one token, or several when it carries marks at its edges ("(five)," gives "(",
// "five", ")" and ",") or inner marks such as an apostrophe (the typographic one too, between two
// letters: "j’ai" gives "j", "’" and "ai" as "j'ai" does); a token's separator is what stands
// before it when the tokens are joined again: one space for the first token of a word (none for
// the text's first word), nothing for the others.
#include <string>
#include <string_view>
#include <vector>

namespace textnorm {

struct Pretoken {
  std::string text;
  std::string separator;
};

std::vector<Pretoken> pretokenize(std::string_view text);
// Whether the token is an apostrophe, straight or typographic (U+2019).
bool is_apostrophe(const Pretoken& token);
// The span text of tokens [start, end): the first token's text, then each further token's
// separator and text.
std::string join_span(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end);
// Appends one piece after its separator; an attached piece that begins with a letter or digit
// after a closing mark ("!", ")", "?", "]", "}", en dash) gets a space.
void push_with_separator(std::string& output, std::string_view separator, std::string_view piece);

}  // namespace textnorm
