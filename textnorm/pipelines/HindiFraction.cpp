#include "textnorm/pipelines/HindiFraction.h"

#include "textnorm/core/DevanagariDigits.h"
#include "textnorm/core/WrittenToSpoken.h"

#include <cstddef>

namespace textnorm::fst {
namespace {


bool asciiFractionDigitAt(std::string_view text, std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; }

// The end of the run of digits of either set from `from`, and whether it holds a Devanagari one.
struct FractionDigits {
  std::size_t end;
  bool devanagari;
};
FractionDigits fractionDigits(std::string_view text, std::size_t from) {
  FractionDigits run{from, false};
  while (true) {
    if (asciiFractionDigitAt(text, run.end)) {
      ++run.end;
    } else if (devanagari_digit_at(text, run.end)) {
      run.end += kDevanagariDigitBytes;
      run.devanagari = true;
    } else {
      return run;
    }
  }
}

bool fractionDigitAt(std::string_view text, std::size_t at) { return asciiFractionDigitAt(text, at) || devanagari_digit_at(text, at); }

// Whether the byte at `at` ends a word: the end, a blank, or an ASCII mark.
bool endsFractionWord(std::string_view text, std::size_t at) {
  if (at >= text.size()) return true;
  const char c = text[at];
  return static_cast<unsigned char>(c) < 0x80 && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '/';
}

}  // namespace

std::string with_hindi_fractions_in_ascii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // Each run of digits is taken whole, so one starts wherever a digit stands but after a slash
    // (the number under it).
    const bool startsNumber = fractionDigitAt(text, at) && (at == 0 || text[at - 1] != '/');
    if (startsNumber) {
      const FractionDigits over = fractionDigits(text, at);
      const FractionDigits under = over.end < text.size() && text[over.end] == '/' ? fractionDigits(text, over.end + 1) : FractionDigits{over.end, false};
      const bool pair = under.end > over.end + 1 && endsFractionWord(text, under.end);
      const std::string_view number = text.substr(at, (pair ? under.end : over.end) - at);
      out += pair && (over.devanagari || under.devanagari) ? devanagari_as_ascii(number) : std::string(number);
      at += number.size();
      continue;
    }
    const VulgarFraction* fraction = vulgar_fraction_at(text, at);
    if (fraction != nullptr && (at == 0 || text[at - 1] == ' ') && endsFractionWord(text, at + fraction->glyph.size())) {
      out += fraction->digits;
      at += fraction->glyph.size();
      continue;
    }
    out += text[at++];
  }
  return out;
}

}  // namespace textnorm::fst
