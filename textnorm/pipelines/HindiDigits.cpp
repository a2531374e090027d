/*
 * Devanagari digits become ASCII first, then one-character fractions standing as their own word
 * are spelled in digits.
 */
#include "textnorm/pipelines/HindiDigits.h"

#include "textnorm/core/DevanagariDigits.h"
#include "textnorm/core/WrittenToSpoken.h"

namespace textnorm::fst {

std::string with_hindi_digits_in_ascii(std::string_view text) { return with_vulgar_fractions_in_digits(devanagari_as_ascii(text), false); }

}  // namespace textnorm::fst
