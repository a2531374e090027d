#pragma once
// A mark out of a whole written with a slash ("15/20", "8/10") in German, Spanish, French and
// Italian, read by the words beside it: after a verb of getting or giving a mark or a mark's noun,
// or before a word of points, it is a mark, said with the language's "out of" ("Il a eu 15/20" ->
// "Il a eu 15 sur 20", "Ich gebe 8/10 Punkten" -> "8 von 10 Punkten"), where the grammars read a
// small fraction ("huit dixièmes") or leave the pair.
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each mark of `code` ("de", "es", "fr", "it"; any other is left) written with the
// language's "out of": a whole of 5, 10, 20 or 100 and a count of it from zero up to it, right
// after a word of a mark (an article of one between them or not: "Le doy un 8/10") or right
// before a word of points; the marks after the pair keep their places.
std::string with_read_marks(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
