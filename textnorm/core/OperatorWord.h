#pragma once
// The spoken symbols that are also everyday words of their language ("plus", "equals", "égal"):
// between two numbers they say the symbol ("two plus two" is "2 + 2"), elsewhere they are the
// sentence's word ("il y a plus de gens", "c'est égal").
#include "textnorm/core/Pretoken.h"

#include <string_view>
#include <vector>

namespace textnorm {

// `words` compared in lower case; "en" and "fr" have such words, any other language none.
bool is_operator_word(std::string_view language, std::string_view words);

// Whether the English or German "minus" at `start`, after a word that is no number, is the
// sentence's word and no sign: after a noun, a quantifier, "plus" or the "or" of "plus or minus"
// ("the total minus two dollars", "plus oder minus zwei grad", "alle minus zwei leute"). It is the
// sign at the start of a clause, after a verb, a form of "be", a preposition or a word of about
// ("it was minus five", "dropped to minus five", "bei minus fünf", "around minus five"); between
// numbers, where the caller asks nothing, it is the operator.
bool minus_is_no_sign(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language);

}  // namespace textnorm
