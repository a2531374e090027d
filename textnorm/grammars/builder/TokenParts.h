#pragma once
// Pieces every classifier builds its tokens from, whatever its language.
#include "textnorm/grammars/builder/TokenSyntax.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace textnorm::grammars {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A string map of written -> spoken pairs.
Fst mapOf(const Pairs& pairs);
Fst chain(const std::vector<Fst>& parts);
// Writes `key: "<value>" ` around what `value` writes.
Fst field(const std::string& key, const Fst& value);
// Writes `tokens { <name> { <fields>} } `.
Fst token(const std::string& name, const Fst& fields);
Fst anyDigit();
// The ASCII letters of `word` in either case.
Fst anyCase(std::string_view word);

}  // namespace textnorm::grammars
