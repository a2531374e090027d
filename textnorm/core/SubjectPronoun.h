#pragma once
// The subject pronouns of the languages whose sentences the span loop reads, and the auxiliaries
// of the perfect said after them. After one the next word is a verb ("er zahlte", "he has paid",
// "il a payé"), as a Spanish word ending in "-ó" is ("pagó"), never the first word of an
// address's name.
#include <string_view>

namespace textnorm {

// `word` compared in lower case; "en", "de", "es" and "fr" have lists, any other language none.
bool is_subject_pronoun(std::string_view language, std::string_view word);
// "has", "hat", "ha", "a" ...: the auxiliary of the perfect, in the same languages.
bool is_perfect_auxiliary(std::string_view language, std::string_view word);
// "is", "was", "ist", "war" ...: a form of "to be", whose complement after it may be a name ("it
// was john at ..."), in English, German, Spanish and French.
bool is_copula(std::string_view language, std::string_view word);
// "can", "will", "do", "kann", "muss" ...: a modal verb (and English "do"), whose infinitive is
// the verb of its clause, right after it in English, last in German; in those two languages.
bool is_modal(std::string_view language, std::string_view word);
// Whether `word` opens a clause whose verb comes last, so that the word after its subject is no
// verb ("weil er Anna ... schrieb", "dem sie Anna ... schrieb"): the German subordinating
// conjunctions and relative pronouns.
bool opens_a_verb_final_clause(std::string_view language, std::string_view word);
// Whether the auxiliary alone, with no pronoun before it, makes the next word a verb: in Spanish,
// which leaves the subject out ("ha comprado", "hemos pagado").
bool auxiliary_alone_makes_a_verb(std::string_view language);
// Whether `word`, after a pronoun and an auxiliary, can be the participle: German puts the
// participle last and its object after the auxiliary ("er hat Anna ... geschrieben"), so only a
// word shaped as a participle ("gezahlt", "bezahlt", "eingekauft", "studiert") is one there, and
// English "has" is a verb of its own ("she has john at ..."), so only a past form is one there
// ("-ed", or an irregular one: "paid", "sent", "written"); in Spanish and French the participle
// follows the auxiliary.
bool looks_like_a_participle(std::string_view language, std::string_view word);

// Whether `word` (any case) is a separable particle of a German verb ("ein", "an", "auf", "aus",
// "zu" ...), said last in the clause apart from its verb ("gib die Adresse ein").
bool is_german_particle(std::string_view word);
// Whether `word` ends as only a verb does: the Spanish preterite in a stressed "-ó" ("pagó",
// "escribió"), which needs no pronoun before it.
bool has_a_verb_ending(std::string_view language, std::string_view word);
// Whether `word` is shaped as a verb in the past: an English past form ("paid", "emailed"), or a
// Spanish preterite in a stressed "-ó" or the first person's "-é" ("pagó", "pagué"). Such a word
// before digits said one by one is the sentence's verb, not the start of a name ("paid one two
// three at ...").
bool has_a_past_ending(std::string_view language, std::string_view word);
// Whether `word` is an English verb of a general dictionary that counts it as a verb more often
// than as a noun or adjective ("buy", "check", "please"; not "book", "report"), in its base form,
// with "-s" or "-ing": before digits said one by one it is the sentence's verb, where a noun
// begins a name ("report one two three dot pdf" is "report123.pdf"). Other languages have none.
bool is_chiefly_a_verb(std::string_view language, std::string_view word);
// Whether `word` is an English verb of the general dictionary in any sense, chiefly a verb or as
// much a noun ("buy", "book", "report", "order"), less the given names ("mark", "bill"), in its
// base form, or with `withS` with "-s" too ("buys", "books"). At the start of a clause the base
// form is said to someone ("book one two at ...", "buy tickets at ..."), and after a subject of a
// noun either is its verb ("the hotel books ..."). In German, Spanish and French, whose
// dictionaries give their infinitives (less those whose form said to someone is a given name:
// "marie"), the forms said to one person or more ("kauf", "kaufe"; "reserva", "escribe",
// "reserve"; "réserve", "achète", "réservez", "finis").
bool is_a_verb(std::string_view language, std::string_view word, bool withS);
// Whether `word`, in any case, is a German infinitive of the dictionary ("parken", "essen"), which
// with a capital names the doing ("das Parken"); other languages have none.
bool is_infinitive(std::string_view language, std::string_view word);
// Whether `word` is a verb whose object is a name or an address, said to someone or of oneself,
// now or in the past ("send", "sends", "sending", "emailed", "sent", "schreib", "schrieb",
// "escribe", "envoie"): before digits said one by one it is the sentence's verb, as a past form is
// ("send one two at ..." is "send 12@..."), and after it a word is a name ("she emailed john at
// ..."), where after any other verb it is the object ("she bought books at ..."). Names that are
// also such verbs ("mark", "bill") are none of them.
bool is_address_verb(std::string_view language, std::string_view word);

}  // namespace textnorm
