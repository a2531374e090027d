/*
 * Speaks an equation token by token, and only if it holds an equals sign. Blanks are put around
 * each operator, so that a split at blanks yields operators, numbers and names. A token that is
 * none of these, such as "2.5" or "x2", makes the whole span yield nothing.
 */
#include "textnorm/tn/en/Math.h"

#include "textnorm/tn/en/NumberWords.h"

namespace textnorm::tn::en::math {

std::string space_operator(std::string_view text, char op, std::string_view spaced) {
  return replaceAll(text, std::string(1, op), spaced);
}

std::optional<std::string> parse(std::string_view span) {
  std::string text = trim(span);
  if (text.find('=') == std::string::npos) return std::nullopt;
  // Each operator is handled once and the text put in holds no other operator, so none is spaced
  // twice. "x=-5" becomes the tokens "x", "=", "-", "5" and is said "x equals minus five".
  for (const char op : {'=', '+', '-', '*', '/'}) text = space_operator(text, op, std::string(" ") + op + " ");
  std::string out;
  for (const auto& token : words(text)) {
    std::string word;
    if (token.size() == 1 && std::string_view("*+-/=").find(token[0]) != std::string_view::npos) {
      switch (token[0]) {
        case '*': word = "times"; break;
        case '+': word = "plus"; break;
        case '-': word = "minus"; break;
        case '/': word = "divided by"; break;
        default: word = "equals";
      }
    } else if (allDigits(token)) {
      const auto value = parseInt64(token);
      if (!value) return std::nullopt;
      word = number_to_words(*value);
    } else if (allLetters(token)) {
      word = token;
    } else {
      return std::nullopt;
    }
    out += (out.empty() ? "" : " ") + word;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace textnorm::tn::en::math
