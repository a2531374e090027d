#include "textnorm/grammars/en/TokenParts.h"

#include "textnorm/tn/en/NumberWords.h"

#include <string>

namespace textnorm::grammars::en {

Fst spelledDigits() {
  Pairs digits;
  for (unsigned d = 0; d < 10; ++d) digits.emplace_back(std::to_string(d), std::string(tn::en::ones_word(d)));
  const Fst digit = mapOf(digits);
  return sequence({digit, star(sequence({insert(" "), digit}))});
}

}  // namespace textnorm::grammars::en
