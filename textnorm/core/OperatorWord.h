#pragma once
// The spoken symbols that are also everyday words of their language ("plus", "equals", "égal"):
// between two numbers they say the symbol ("two plus two" is "2 + 2"), elsewhere they are the
// sentence's word ("il y a plus de gens", "c'est égal").
#include <string_view>

namespace textnorm {

// `words` compared in lower case; "en" and "fr" have such words, any other language none.
bool is_operator_word(std::string_view language, std::string_view words);

}  // namespace textnorm
