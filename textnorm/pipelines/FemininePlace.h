#pragma once
// A German place in a ranking that a woman takes, the dotted ordinal after "sie" and a verb of
// becoming or being ("Sie wurde 3. beim Rennen", "Dann war sie 1."), said as the feminine's
// ordinal ("dritte", "erste"), where the grammars say the masculine's ("dritter") or a count.
#include <functional>
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each such ordinal of `code` ("de"; any other is left), one to three digits and
// their point, right after a singular form of "werden" or "sein" with "sie" right before or after
// it, written as `say` (the language's written-to-spoken road) says the ordinal between "die" and
// a feminine noun; the point ends the sentence too where the ordinal ends the text. Where the
// road says no word of letters there the ordinal stays for the grammars.
std::string with_feminine_places_said(std::string_view text, std::string_view code,
                                      const std::function<std::string(std::string_view)>& say);

}  // namespace textnorm::fst
