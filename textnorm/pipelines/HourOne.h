#pragma once
// The hour one written bare after the article of an hour in Spanish and Italian ("a la 1", "all'1"),
// written as a clock time ("a la 1:00", "all'1:00") before the grammars see it, which read that as
// the hour, feminine ("a la una", "all'una"), and the bare digit as a count ("a la uno").
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with the hour one of `code` ("es", "it"; any other is left) written with its minutes:
// in Spanish "1" after "la" and a preposition of time or "es", "era" before it, in Italian "1"
// glued to "all'", "dall'", "sull'" or "l'"; the marks that end a word after it or none, and after those
// a word of what may follow an hour or nothing ("a la 1 de la tarde", "a la 1 y media"; "a la 1
// persona" stays).
std::string with_hour_one_as_clock(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
