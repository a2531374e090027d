#include "textnorm/core/CodeWord.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace textnorm {
namespace {

struct CodeWords {
  std::string_view language;
  std::vector<std::string_view> words;      // each names a code
  std::string_view code;                    // the language's word for a code, or none
  std::vector<std::string_view> afterCode;  // each names one after `code` ("code postal")
  std::vector<std::string_view> joins;      // the words that may stand between the name and the number
  // The things whose number is a code, a customer, an order, an invoice, a reference, a ticket, a
  // booking: their noun with the word for a number before or after it names the code ("pedido
  // n.º", "numéro de commande", "Rechnung Nr."), and German glues the two into one word
  // ("Kundennummer", "Bestell-Nr.").
  std::vector<std::string_view> kinds;
  std::string_view number;                  // the word for a number, as a sentence writes it
  std::vector<std::string_view> shortNumbers;  // its short forms, in lower case ("n.º", "nr.")
  std::vector<std::string_view> of;         // the words between the word for a number and a kind ("de")
  std::vector<std::string_view> clauses;    // the words that join two clauses ("und", "pero")
};

bool among(const std::vector<std::string_view>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

const std::vector<CodeWords>& tables() {
  static const std::vector<CodeWords> kTables = {
      {"de",
       {"pin", "pin-nummer", "pincode", "pin-code", "code", "zugangscode", "geheimzahl", "geheimnummer", "tan", "plz",
        "postleitzahl", "kennzahl", "sicherheitscode", "türcode", "referenz", "ref.", "vorwahl", "durchwahl", "notruf", "notrufnummer", "flug", "flugnummer"},
       {},
       {},
       {"ist", "lautet", ":"},
       {"kunden", "kunde", "bestell", "bestellung", "rechnungs", "rechnung", "referenz", "ticket", "buchungs", "buchung",
        "auftrags", "auftrag", "reservierungs", "reservierung", "vorgangs", "vorgang"},
       "Nummer",
       {"nr."},
       {},
       {"und", "oder", "aber", "doch", "sondern"}},
      {"es",
       {"pin", "código", "clave", "cp", "referencia", "ref.", "localizador", "vuelo"},
       "código",
       {"postal", "secreto"},
       {"es", ":"},
       {"cliente", "pedido", "factura", "referencia", "ticket", "reserva", "orden", "billete"},
       "número",
       {"n.º", "nº", "n°", "n.°", "núm."},
       {"de", "del"},
       {"y", "e", "o", "u", "pero", "sino"}},
      {"fr",
       {"code", "pin", "digicode", "référence", "réf.", "ref.", "vol"},
       "code",
       {"postal", "secret"},
       {"est", "c'est", ":"},
       {"client", "commande", "facture", "référence", "ticket", "billet", "réservation", "dossier"},
       "numéro",
       {"n°", "nº", "n.°", "n.º"},
       {"de", "du"},
       {"et", "ou", "mais"}},
      {"it",
       {"pin", "cap", "codice", "riferimento", "rif.", "volo"},
       "codice",
       {"postale", "segreto"},
       {"è", ":"},
       {"cliente", "ordine", "fattura", "riferimento", "ticket", "biglietto", "prenotazione", "pratica"},
       "numero",
       {"n.", "n°", "nº", "nr."},
       {"di", "del"},
       {"e", "o", "ma"}},
      {"en",
       {"pin", "code", "zip", "zipcode", "postcode", "passcode", "password", "otp"},
       {},
       {},
       {"is", "was", ":"},
       {},
       {},
       {},
       {},
       {"and", "or", "but", "so"}},
      {"hi", {"पिन", "पिनकोड", "कोड", "ओटीपी", "pin", "otp"}, {}, {}, {":"}, {}, {}, {}, {}, {}},
  };
  return kTables;
}

const CodeWords* tableOf(std::string_view language) {
  for (const auto& table : tables()) {
    if (table.language == language) return &table;
  }
  return nullptr;
}

bool isNumberWord(const CodeWords& table, std::string_view word) {
  return !table.number.empty() && (word == quillory::text::toLower(table.number) || among(table.shortNumbers, word));
}

// Whether `word` is a kind, bare or elided into the "of" before it ("d'ordine").
bool isKind(const CodeWords& table, std::string_view word) {
  for (const std::string_view elided : {"d'", "d’"}) {
    if (word.substr(0, elided.size()) == elided) word.remove_prefix(elided.size());
  }
  return among(table.kinds, word);
}

// Whether `word` is a kind glued to the word for a number, with a hyphen or not ("kundennummer",
// "bestell-nr.").
bool isGluedKindNumber(const CodeWords& table, std::string_view word) {
  std::vector<std::string> numbers{quillory::text::toLower(table.number)};
  numbers.insert(numbers.end(), table.shortNumbers.begin(), table.shortNumbers.end());
  for (const std::string& number : numbers) {
    if (number.empty() || word.size() <= number.size() || word.substr(word.size() - number.size()) != number) continue;
    std::string_view stem = word.substr(0, word.size() - number.size());
    if (stem.back() == '-') stem.remove_suffix(1);
    if (among(table.kinds, stem)) return true;
  }
  return false;
}

// Whether the words up to `at` (not taken in) end in a name of a code, alone or after the word
// for a code ("code postal").
bool endsInName(const CodeWords& table, const std::vector<std::string>& words, std::size_t at) {
  const std::string& word = words[at - 1];
  if (among(table.words, word) || isGluedKindNumber(table, word)) return true;
  return !table.code.empty() && at > 1 && words[at - 2] == table.code && among(table.afterCode, word);
}

// Whether a word closes or joins a clause: a join, a colon, a word a mark ends, or a word that
// joins two clauses.
bool endsClause(const CodeWords& table, std::string_view word) {
  if (word.empty() || word == ":" || among(table.joins, word) || among(table.clauses, word)) return true;
  const char last = word.back();
  return last == ',' || last == '.' || last == ';' || last == '!' || last == '?' || last == ')';
}

// The most words between a code's name that is the subject of the clause and the join before the
// number ("die PIN für deine neue Karte ist", "el código que necesitas es").
constexpr std::size_t kWordsBetweenSubjectAndJoin = 4;

}  // namespace

bool names_code(std::string_view language, const std::vector<std::string>& wordsBefore) {
  const CodeWords* table = tableOf(language);
  if (table == nullptr) return false;
  std::size_t at = wordsBefore.size();
  // A colon, and a join before it or alone ("PIN lautet: ...", "PIN: ...", "PIN ist ...").
  if (at > 0 && wordsBefore[at - 1] == ":") --at;
  const bool joined = at > 0 && wordsBefore[at - 1] != ":" && among(table->joins, wordsBefore[at - 1]);
  if (joined) --at;
  if (at == 0) return false;
  const std::string& word = wordsBefore[at - 1];
  const std::string_view previous = at > 1 ? std::string_view(wordsBefore[at - 2]) : std::string_view();
  if (endsInName(*table, wordsBefore, at)) return true;
  // A name that is the subject of the clause, a few words before its join, names the code too;
  // a word that ends or joins a clause between them parts it from the number.
  for (std::size_t between = 1; joined && between <= kWordsBetweenSubjectAndJoin && between < at; ++between) {
    if (endsClause(*table, wordsBefore[at - between])) break;
    if (endsInName(*table, wordsBefore, at - between)) return true;
  }
  if (isNumberWord(*table, word)) return isKind(*table, previous);
  if (!isKind(*table, word)) return false;
  return isNumberWord(*table, previous) || (at > 2 && among(table->of, previous) && isNumberWord(*table, wordsBefore[at - 3]));
}

std::optional<std::string_view> number_word_written_out(std::string_view language, std::string_view word) {
  const CodeWords* table = tableOf(language);
  if (table == nullptr || !among(table->shortNumbers, quillory::text::toLower(word))) return std::nullopt;
  return table->number;
}

}  // namespace textnorm
