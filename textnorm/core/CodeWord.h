#pragma once
// The words that name a code said digit by digit, a PIN, a postal code, a one-time code: in
// German, Spanish, French, Italian and Hindi the number after one, with the language's "is" or a
// colon between them or not, is the code's digits, no count ("die PLZ ist 10115", "le code postal
// 75001", "पिन 1234"), as is the number of a customer, an order, an invoice, a reference, a ticket
// or a booking ("Kundennummer 4711", "pedido n.º 12345", "numéro de commande 12345"). Spoken and
// written alike read them by these words.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm {

// Whether the words before a number name a code of `language` ("de", "es", "fr", "it", "hi" or,
// for what is said, "en"; any other has none): `wordsBefore` are those words in lower case, the last right before the
// number, a colon a word of its own and a word said with an apostrophe one ("c'est"); a colon, a
// join before it, or a join alone may stand between the name and the number; a word that names a
// code only after the language's word for one ("postal" in "code postal") names it there; a name
// that is the subject of the clause names it with up to four words between it and the join ("die
// PIN für deine neue Karte ist"), none of them a mark's, a join's or a word joining two clauses.
bool names_code(std::string_view language, const std::vector<std::string>& wordsBefore);

// The word for a number of `language` that `word` writes short in a code's name ("n.º" is
// "número", "Nr." "Nummer"), or none where `word` is no such short form.
std::optional<std::string_view> number_word_written_out(std::string_view language, std::string_view word);

}  // namespace textnorm
