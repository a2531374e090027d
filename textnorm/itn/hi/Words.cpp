#include "textnorm/itn/hi/Words.h"

#include "platform/text/Unicode.h"

namespace textnorm::itn::hi {

Words split_words(std::string_view text) { return quillory::text::splitAtWhiteSpace(text); }

std::string joined(const std::vector<std::string>& pieces) {
  std::string out;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (k > 0) out += ' ';
    out += pieces[k];
  }
  return out;
}

}  // namespace textnorm::itn::hi
