#include "textnorm/itn/cjk/NumeralWord.h"

namespace textnorm::itn::cjk {

bool in_numeral_word(const ScalarText& chars, std::size_t from, std::size_t to, const NumeralWord* words,
                     std::size_t count) {
  for (const NumeralWord* word = words; word != words + count; ++word) {
    if (chars.scalars(from, to) == word->run && from >= word->before.size() &&
        chars.scalars(from - word->before.size(), from) == word->before && chars.startsWith(to, word->after)) {
      return true;
    }
  }
  return false;
}

}  // namespace textnorm::itn::cjk
