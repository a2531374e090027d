#pragma once
// Signs glued to a number that the grammars of German, Spanish, French, Italian and Hindi read
// otherwise or not at all, written as the words they say before the grammars see them:
// - the degree sign of a temperature or an angle ("30°" -> "30 grados"), which Spanish and
//   Italian would take for the raised o of an ordinal; an ordinal's own marks (º, ª) stay theirs
//   but where a Spanish verb of the weather shows a degree meant ("Hoy hace 30º");
// - the number sign before a number ("n° 12", "Nº 5", "n.º 5", "n. 12" -> "numéro 12", "número 5",
//   "numero 12"), the short forms `number_word_written_out` knows (German reads its "Nr." itself);
// - the slash of a price per unit ("2,99 €/kg", "800 €/Monat", "₹120/किलो") as the language's one
//   word for "per" and the unit's word ("2,99 € pro Kilogramm"), where the grammars would read the
//   amount as a decimal beside an unknown sign.
#include <string>
#include <string_view>

namespace textnorm::fst {

// A degree sign right after a whole or decimal number, with no letter of a scale after it ("°C"
// and "°F" are the grammars' temperatures), said with the language's word for a degree, in the
// singular for one (French: below two, "1,5 degré"). In Spanish and Italian the sign after a
// number between an article and a word is an ordinal's ("El 1° de mayo", "Il 3° posto") and stays;
// Spanish takes the raised o after a verb of the weather for a degree sign ("Hoy hace 30º" ->
// "Hoy hace 30 grados"), and for an ordinal's everywhere else. Any other code gets the text back
// unchanged.
std::string with_degree_signs_said(std::string_view text, std::string_view code);

// A short form of the word for a number ("n°", "nº", "n.º", "N°", "n.") right before a number,
// with a blank or none between, written as the word, with its capital where it has one ("Chambre
// n° 12" -> "Chambre numéro 12", "Nº 5" -> "Número 5"). Spanish, French and Italian; any other
// code gets the text back unchanged.
std::string with_number_signs_said(std::string_view text, std::string_view code);

// A currency's sign after an amount ("2,99 €/kg", "15 $/h", "2,99€/kg") or before it ("₹120/किलो",
// "€2,99/kg") with a slash and a unit or a word of time after it: the slash is said as the
// language's word for "per" ("pro", "por", "par", "per", "प्रति") and a unit written short as its
// word ("kg" -> "Kilogramm", "h" -> "Stunde"); a word written out stays ("€/Monat" -> "€ pro
// Monat"), as does a quantity of a unit, which the grammars read as a measure ("2 €/100 g" -> "2 €
// pro 100 g"). Any other code gets the text back unchanged.
std::string with_prices_per_unit_said(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
