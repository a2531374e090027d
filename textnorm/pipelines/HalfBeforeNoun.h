#pragma once
// One half written "1/2" before the noun it measures ("1/2 Liter Milch", "Añade 1/2 taza",
// "Ajoutez 1/2 tasse", "Aggiungi 1/2 tazza"): in German, Spanish, French and Italian the half
// agrees with the noun as the one of a count does ("ein halber Liter", "mit einer halben Tasse",
// "media taza", "une demi-tasse", "mezza tazza"), which the grammars, reading the fraction alone,
// do not give ("ein halb Liter", "un medio taza"). The pass asks the grammars how they say one of
// the noun after the word before it, and says the half in that one's gender and case.
#include <functional>
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each "1/2" of `code` ("de", "es", "fr", "it"; any other is left) that stands
// before a word of letters, which is no word of "of" ("1/2 de la población"), written as the
// half of that noun: `say` is the language's written-to-spoken road, asked for the word before
// the fraction, "1" and the noun ("mit 1 Tasse" -> "mit einer Tasse"); its one and the noun as it
// says it give the half and the noun ("mit einer halben Tasse"), a German "ein" a neuter's where
// it says an ordinal after "ein" before the noun as a neuter's ("ein 2. Glas" -> "ein zweites
// Glas": "ein halbes Glas"). Where it says no one of the language before the noun the fraction
// stays for the grammars.
std::string with_halves_agreeing(std::string_view text, std::string_view code, const std::function<std::string(std::string_view)>& say);

// `text` with each whole number and a half, a quarter or three quarters after it ("2 1/2 kg",
// "1 ¾ Stunden", "3 1/2") said as the language says a whole and its part, with the noun after
// them where there is one: "zweieinhalb Kilogramm", "dos kilogramos y medio", "une tasse et
// demie", "due ore e mezza", rather than two numbers. Only de, es, fr and it; where the grammars
// (`say`) do not say the whole or the noun as expected, or one and a half stands before a Romance
// noun written in the plural, the amount is written with decimals ("1,5 tazas") for the grammars.
std::string with_mixed_numbers_said(std::string_view text, std::string_view code, const std::function<std::string(std::string_view)>& say);

}  // namespace textnorm::fst
