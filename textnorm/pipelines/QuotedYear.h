#pragma once
// A short year or decade written with an apostrophe before its two digits in Spanish and Italian
// ("los años '80", "Nel '68"), written without it before the grammars see it, which read the two
// digits as these languages say such a year ("ochenta", "sessantotto") but leave the quoted form.
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each word of `code` ("es", "it"; any other is left) that is an apostrophe, straight
// or typographic, and two digits, the marks that end a word after them or none, written as the
// digits: no digit or letter may follow them, nor a closing apostrophe ("'80'" is a quotation).
std::string with_quoted_years_bare(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
