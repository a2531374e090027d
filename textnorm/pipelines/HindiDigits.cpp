#include "textnorm/pipelines/HindiDigits.h"

#include "textnorm/core/DevanagariDigits.h"
#include "textnorm/core/WrittenToSpoken.h"

#include <cstddef>

namespace textnorm::fst {
namespace {

// Whether the byte at `at` ends a word: the end, a blank, or an ASCII mark.
bool endsFractionWord(std::string_view text, std::size_t at) {
  if (at >= text.size()) return true;
  const char c = text[at];
  return static_cast<unsigned char>(c) < 0x80 && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '/';
}

}  // namespace

std::string with_hindi_digits_in_ascii(std::string_view text) {
  const std::string ascii = devanagari_as_ascii(text);
  std::string out;
  out.reserve(ascii.size());
  for (std::size_t at = 0; at < ascii.size();) {
    const VulgarFraction* fraction = vulgar_fraction_at(ascii, at);
    if (fraction != nullptr && (at == 0 || ascii[at - 1] == ' ') && endsFractionWord(ascii, at + fraction->glyph.size())) {
      out += fraction->digits;
      at += fraction->glyph.size();
    } else {
      out += ascii[at++];
    }
  }
  return out;
}

}  // namespace textnorm::fst
