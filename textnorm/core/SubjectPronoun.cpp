#include "textnorm/core/SubjectPronoun.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/WordList.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace textnorm {
namespace {

// Pronouns that are also objects or that follow the verb of a question ("it", "you", "es", "ihr":
// "is it j smith at ...", "ist es anna at ...") are left out; the indefinite ones that stand for a
// person are subjects as the personal ones are ("someone", "jemand", "alguien", "quelqu'un").
constexpr std::string_view kEnglish[] = {"i",        "he",       "she",      "we",     "they",
                                         "someone", "somebody", "everyone", "everybody", "nobody"};
// German quantifiers stand for persons as subjects too ("jeder kaufte ...", "alle zahlten ...").
constexpr std::string_view kGerman[] = {"ich",   "du",    "er",     "sie",   "wir",    "man",     "jemand",
                                        "niemand", "jeder", "jede",  "alle",  "keiner", "einer",   "beide",
                                        "viele", "manche", "einige", "mehrere", "wenige"};
constexpr std::string_view kSpanish[] = {"yo",       "tú",       "él",       "ella",  "usted", "nosotros", "nosotras",
                                         "vosotros", "vosotras", "ellos",    "ellas", "ustedes", "alguien", "nadie"};
constexpr std::string_view kFrench[] = {"je",  "j'",    "tu",    "il",         "elle",  "on",
                                        "nous", "vous", "ils",   "elles",      "quelqu'un", "chacun"};

constexpr std::string_view kEnglishAuxiliaries[] = {"has", "have", "had"};
constexpr std::string_view kGermanAuxiliaries[] = {"habe", "hast", "hat", "haben", "habt", "hatte"};
constexpr std::string_view kSpanishAuxiliaries[] = {"he", "has", "ha", "hemos", "han", "había"};
constexpr std::string_view kFrenchAuxiliaries[] = {"ai", "as", "a", "avons", "avez", "ont", "avais", "avait", "avions", "aviez", "avaient"};

// The English past forms and participles that are not made with "-ed".
constexpr std::string_view kEnglishIrregularPasts[] = {
    "paid",   "said",  "sent",   "spent",  "lent",    "bought", "brought", "thought", "caught", "taught",  "sold",
    "told",   "made",  "had",    "got",    "gotten",  "put",    "set",     "let",     "left",   "kept",    "felt",
    "found",  "built", "lost",   "won",    "done",    "gone",   "seen",    "been",    "met",    "read",    "led",
    "wrote",  "written", "gave", "given",  "took",    "taken",  "came",    "become",  "began",  "begun",   "chose",
    "chosen", "spoke", "spoken", "forgot", "forgotten", "drove", "driven", "ate",     "eaten",  "knew",    "known",
    "showed", "shown", "drew",   "drawn",  "grew",    "grown",  "threw",   "thrown",  "flew",   "flown",   "sang",
    "sung",   "ran",   "sat",    "stood",  "understood", "heard", "held",  "meant",   "dealt",  "shut",
    "cut",    "hit",   "hurt",   "quit",   "rang",   "rung",    "broke",   "broken", "stole",   "stolen"};

// A past form of English: one of the irregular ones, or "-ed" after a stem that holds a vowel
// ("paid", "emailed", "used"; "Fred", "Ted" and "Ed" are names).
bool looksLikeAnEnglishPastForm(const std::string& lower) {
  if (listed(kEnglishIrregularPasts, lower)) return true;
  if (!has_ending(lower, "ed")) return false;
  const std::string_view stem = std::string_view(lower).substr(0, lower.size() - 2);
  return stem.find_first_of("aeiouy") != std::string_view::npos;
}

// The verbs a name or an address is the object of ("send one two at ...", "schreib eins zwei at
// ...", "escribe uno dos arroba ...", "open one two dot pdf"), in the forms said to someone
// or of oneself, now or in the past. English adds its "-s", "-ing" and "-ed" to the stems listed,
// and has the irregular pasts of its own list beside them; "has" is one too ("she has john at
// ...": the address is in her contacts).
constexpr std::string_view kEnglishAddressPasts[] = {"sent", "wrote", "written", "gave", "given", "told",
                                                     "paid", "has",   "have",    "had",   "said", "put"};
constexpr std::string_view kEnglishAddressVerbs[] = {
    "send", "write", "email", "e-mail", "mail", "text", "message", "give", "tell", "ask", "call", "contact", "share",
    "reach", "ping", "forward", "reply", "add", "invite", "copy", "paste", "cc", "bcc", "remind", "notify", "use", "try", "type", "enter", "pay",
    "open", "visit", "save", "download", "upload", "attach", "print", "load", "delete", "browse", "say", "put", "spell", "dictate"};
constexpr std::string_view kGermanAddressVerbs[] = {
    "schreib", "schreibe", "schreibt", "schreiben", "schick", "schicke", "schickt", "schicken", "send", "sende",
    "sendet", "senden", "mail", "maile", "mailt", "mailen", "frag", "frage", "fragt", "fragen", "gib", "gebe",
    "gibt", "geben", "sag", "sage", "sagt", "sagen", "kontaktier", "kontaktiere", "kontaktiert", "kontaktieren",
    "nimm", "nehme", "nimmt", "nehmen", "probier", "probiere", "probiert", "probieren", "schrieb", "schrieben",
    "geschrieben", "schickte", "schickten", "geschickt", "sandte", "sandten", "gesandt", "sendete", "sendeten",
    "gesendet", "mailte", "mailten", "gemailt", "fragte", "fragten", "gefragt", "gab", "gaben", "gegeben", "sagte",
    "sagten", "gesagt", "kontaktierte", "kontaktierten", "nahm", "nahmen", "genommen", "probierte", "probierten",
    "zahl", "zahle", "zahlt", "zahlen", "zahlte", "zahlten", "gezahlt", "öffne", "öffnet", "öffnen", "öffnete",
    "besuch", "besuche", "besucht", "besuchen", "besuchte", "speicher", "speichere", "speichert", "speichern", "lade",
    "lädt", "laden", "ruf", "rufe", "ruft", "rufen", "rief", "riefen", "anrufen", "angerufen", "teil", "teile", "teilt",
    "teilen", "teilte", "teilten", "geteilt", "tipp", "tippe", "tippt", "tippen", "tippte", "getippt", "lautet", "lauten",
    "heißt", "heißen"};
constexpr std::string_view kSpanishAddressVerbs[] = {
    "escribe", "escribo", "escribes", "escriben", "escribir", "envía", "envío", "envías", "envían", "enviar",
    "manda", "mando", "mandas", "mandan", "mandar", "contacta", "contacto", "contactas", "contactar", "llama",
    "llamo", "llamar", "pregunta", "pregunto", "preguntar", "usa", "uso", "usar", "prueba", "pruebo", "probar",
    "da", "doy", "dar", "di", "digo", "decir", "abre", "abro", "abrir", "visita", "visito", "visitar", "guarda",
    "guardo", "guardar", "descarga", "descargo", "descargar", "paga", "pago", "pagar", "comparte", "comparto",
    "compartir", "escribí", "escribiste", "enviaste", "mandaste", "pagaste", "compartí", "compartiste", "entra",
    "entro", "entras", "entrar", "busca", "busco", "buscar"};
constexpr std::string_view kFrenchAddressVerbs[] = {
    "écris",    "écrit",    "écrivez",  "écrivons", "écrire",  "envoie",  "envoies",  "envoyez", "envoyons",
    "envoyer",  "contacte", "contactez", "contacter", "appelle", "appelez", "appeler", "demande", "demandez",
    "demander", "utilise",  "utilisez", "utiliser", "essaie",  "essayez", "essayer",  "donne",   "donnez",
    "donner",   "dis",      "dites",    "dire",    "ouvre",   "ouvrez",   "ouvrir",  "visite",   "visitez",
    "visiter",  "enregistre", "enregistrez", "enregistrer", "télécharge", "téléchargez", "télécharger", "paie",
    "paye",     "payez",    "payer",    "partage",  "partagez", "partager"};

// A stem of the list with `ending` after it, or after the stem without its last letter
// `dropped` ("writ|ing", "invit|ed", "cop|ied").
bool englishStemWith(const std::string& lower, std::string_view ending, std::string_view dropped) {
  if (!has_ending(lower, ending)) return false;
  const std::string stem = lower.substr(0, lower.size() - ending.size());
  return listed(kEnglishAddressVerbs, stem) || listed(kEnglishAddressVerbs, stem + std::string(dropped));
}

// A listed Spanish verb with the pronouns said to it joined on ("envíale", "escríbeme",
// "mándaselo"); the stress mark the pronoun brings falls away with it ("escríb|ele" is "escribe").
bool isSpanishAddressVerbWithPronoun(const std::string& lower) {
  static constexpr std::string_view kPronouns[] = {"me", "te", "le", "les", "nos", "lo", "la", "los", "las", "se"};
  static constexpr std::pair<std::string_view, std::string_view> kStressed[] = {
      {"\u00E1", "a"}, {"\u00E9", "e"}, {"\u00ED", "i"}, {"\u00F3", "o"}, {"\u00FA", "u"}};
  for (std::string_view second : {std::string_view(), std::string_view("lo"), std::string_view("la"),
                                  std::string_view("los"), std::string_view("las")}) {
    if (!has_ending(lower, second)) continue;
    const std::string rest = lower.substr(0, lower.size() - second.size());
    for (std::string_view pronoun : kPronouns) {
      if (!has_ending(rest, pronoun) || rest.size() <= pronoun.size()) continue;
      const std::string stem = rest.substr(0, rest.size() - pronoun.size());
      if (listed(kSpanishAddressVerbs, stem)) return true;
      for (const auto& [stressed, plain] : kStressed) {
        const std::size_t at = stem.rfind(stressed);
        if (at == std::string::npos) continue;
        std::string unstressed = stem;
        unstressed.replace(at, stressed.size(), plain);
        if (listed(kSpanishAddressVerbs, unstressed)) return true;
      }
    }
  }
  return false;
}

// The verbs of a general dictionary that it counts as verbs more often than as nouns and
// adjectives, less the names, sorted by bytes.
constexpr std::string_view kEnglishDictionaryVerbs[] = {
#include "EnglishVerbs.inc"
};

// The dictionary's other verbs, as much nouns or more ("book", "report", "order"), less the given
// names ("mark", "bill"), sorted by bytes.
constexpr std::string_view kEnglishVerbsAlsoNouns[] = {
#include "EnglishVerbsAlsoNouns.inc"
};

// The infinitives of the German, Spanish and French dictionaries, less those whose form said to
// someone is a given name, sorted by bytes.
constexpr std::string_view kGermanInfinitives[] = {
#include "GermanInfinitives.inc"
};
constexpr std::string_view kSpanishInfinitives[] = {
#include "SpanishInfinitives.inc"
};
constexpr std::string_view kFrenchInfinitives[] = {
#include "FrenchInfinitives.inc"
};

template <std::size_t N>
bool sortedListed(const std::string_view (&words)[N], std::string_view word) {
  return std::binary_search(std::begin(words), std::end(words), word);
}

// Whether `lower` is the form of a verb said to one person or more, found by its infinitive: German
// "kauf", "kaufe" ("kaufen"); Spanish "reserva", "come", "escribe", "reserve" ("reservar", "comer",
// "escribir"); French "réserve", "achète", "réservez", "finis" ("réserver", "acheter", "finir").
bool isRomanceOrGermanImperative(std::string_view language, const std::string& lower) {
  const auto without = [&](std::size_t count) { return lower.substr(0, lower.size() - count); };
  if (language == "de") {
    return sortedListed(kGermanInfinitives, lower + "en") || (has_ending(lower, "e") && sortedListed(kGermanInfinitives, lower + "n"));
  }
  if (language == "es") {
    if (has_ending(lower, "a")) return sortedListed(kSpanishInfinitives, lower + "r");
    return has_ending(lower, "e") && (sortedListed(kSpanishInfinitives, lower + "r") ||
                                      sortedListed(kSpanishInfinitives, without(1) + "ir") ||
                                      sortedListed(kSpanishInfinitives, without(1) + "ar"));
  }
  if (language != "fr") return false;
  if (has_ending(lower, "ez")) return sortedListed(kFrenchInfinitives, without(2) + "er");
  if (has_ending(lower, "is")) return sortedListed(kFrenchInfinitives, without(1) + "r");
  if (!has_ending(lower, "e")) return false;
  if (sortedListed(kFrenchInfinitives, lower + "r")) return true;
  // "achète", "appelle": the stem's "è" or doubled consonant is the infinitive's "e" and one.
  const std::size_t grave = lower.rfind("\u00E8");
  if (grave != std::string::npos) {
    std::string infinitive = lower;
    infinitive.replace(grave, 2, "e");
    if (sortedListed(kFrenchInfinitives, infinitive + "r")) return true;
  }
  const std::string stem = without(1);
  return stem.size() >= 2 && stem.back() == stem[stem.size() - 2] && sortedListed(kFrenchInfinitives, stem.substr(0, stem.size() - 1) + "er");
}

bool isDictionaryVerb(std::string_view stem) { return sortedListed(kEnglishDictionaryVerbs, stem); }

bool isAnyDictionaryVerb(std::string_view stem) { return isDictionaryVerb(stem) || sortedListed(kEnglishVerbsAlsoNouns, stem); }

// A verb of `isVerb` with "-s", "-es", "-ies" after its stem ("buys", "watches", "tries"), and
// with `ing` "-ing" too, its "e" dropped or its last consonant doubled ("buying", "using",
// "stopping").
bool isInflectedVerb(const std::string& lower, bool (*isVerb)(std::string_view), bool ing) {
  const auto stemOf = [&](std::string_view ending) { return lower.substr(0, lower.size() - ending.size()); };
  if (has_ending(lower, "ies") && isVerb(stemOf("ies") + "y")) return true;
  if (has_ending(lower, "es") && isVerb(stemOf("es"))) return true;
  if (has_ending(lower, "s") && isVerb(stemOf("s"))) return true;
  if (!ing || !has_ending(lower, "ing")) return false;
  const std::string stem = stemOf("ing");
  return isVerb(stem) || isVerb(stem + "e") ||
         (stem.size() >= 2 && stem.back() == stem[stem.size() - 2] && isVerb(stem.substr(0, stem.size() - 1)));
}

bool isEnglishAddressVerb(const std::string& lower) {
  return listed(kEnglishAddressVerbs, lower) || listed(kEnglishAddressPasts, lower) || englishStemWith(lower, "s", "") ||
         englishStemWith(lower, "ing", "e") || englishStemWith(lower, "ed", "e") || englishStemWith(lower, "ied", "y");
}

}  // namespace

bool is_subject_pronoun(std::string_view language, std::string_view word) {
  const std::string lower = with_straight_apostrophes(quillory::text::toLower(word));
  if (language == "en") return listed(kEnglish, lower);
  if (language == "de") return listed(kGerman, lower);
  if (language == "es") return listed(kSpanish, lower);
  if (language == "fr") return listed(kFrench, lower);
  return false;
}

bool is_perfect_auxiliary(std::string_view language, std::string_view word) {
  const std::string lower = quillory::text::toLower(word);
  if (language == "en") return listed(kEnglishAuxiliaries, lower);
  if (language == "de") return listed(kGermanAuxiliaries, lower);
  if (language == "es") return listed(kSpanishAuxiliaries, lower);
  if (language == "fr") return listed(kFrenchAuxiliaries, lower);
  return false;
}

bool is_copula(std::string_view language, std::string_view word) {
  static constexpr std::string_view kEnglish[] = {"is", "was", "are", "were", "am", "be", "been", "being"};
  static constexpr std::string_view kGerman[] = {"bin", "bist", "ist", "sind", "seid", "war", "warst", "waren", "wart", "sei"};
  static constexpr std::string_view kSpanish[] = {"es", "era", "fue", "son", "eran", "será", "sería"};
  static constexpr std::string_view kFrench[] = {"est", "était", "sont", "sera", "serait"};
  const std::string lower = quillory::text::toLower(word);
  if (language == "en") return listed(kEnglish, lower);
  if (language == "es") return listed(kSpanish, lower);
  if (language == "fr") return listed(kFrench, lower);
  return language == "de" && listed(kGerman, lower);
}

bool is_modal(std::string_view language, std::string_view word) {
  static constexpr std::string_view kEnglish[] = {"can",   "could", "will", "would", "shall", "should", "may",
                                                  "might", "must",  "do",   "does",  "did",   "cannot"};
  static constexpr std::string_view kGerman[] = {"kann",   "kannst", "können", "könnt",  "konnte",  "konnten", "könnte",
                                                 "könnten", "muss",  "musst",  "müssen", "musste",  "müsste",  "soll",
                                                 "sollst", "sollen", "sollte", "sollten", "will",   "willst",  "wollen",
                                                 "wollte", "darf",   "darfst", "dürfen", "möchte", "möchten", "werde",
                                                 "wird",   "werden", "würde",  "würden"};
  const std::string lower = quillory::text::toLower(word);
  if (language == "en") return listed(kEnglish, lower);
  return language == "de" && listed(kGerman, lower);
}

bool opens_a_verb_final_clause(std::string_view language, std::string_view word) {
  static constexpr std::string_view kGerman[] = {"weil", "dass", "daß", "ob", "wenn", "als", "da", "obwohl", "nachdem",
                                                 "bevor", "damit", "sobald", "während", "falls", "seit", "seitdem", "bis"};
  // A relative pronoun before a subject pronoun opens a relative clause ("der Mann, dem sie anna
  // ... schrieb"): no article stands before a pronoun.
  static constexpr std::string_view kGermanRelatives[] = {"der",    "die",     "das",     "dem",     "den",
                                                          "denen",  "deren",   "dessen",  "welcher", "welche",
                                                          "welches", "welchem", "welchen"};
  const std::string lower = quillory::text::toLower(word);
  return language == "de" && (listed(kGerman, lower) || listed(kGermanRelatives, lower));
}

bool auxiliary_alone_makes_a_verb(std::string_view language) { return language == "es"; }

namespace {

constexpr std::string_view kGermanParticles[] = {"ab", "an", "auf", "aus", "ein", "mit", "nach", "vor",
                                                 "weg", "zu", "zurück", "her", "hin", "los", "fest", "frei"};

}  // namespace

bool is_german_particle(std::string_view word) { return listed(kGermanParticles, quillory::text::toLower(word)); }

bool looks_like_a_participle(std::string_view language, std::string_view word) {
  if (language == "en") return looksLikeAnEnglishPastForm(quillory::text::toLower(word));
  if (language != "de") return true;
  const std::string lower = quillory::text::toLower(word);
  if (has_ending(lower, "iert")) return true;
  if (!has_ending(lower, "t") && !has_ending(lower, "en")) return false;
  // "ge-" begins the participle or follows a separable particle ("eingekauft", "angerufen"); an
  // inseparable prefix takes its place ("bezahlt", "verschickt"). A "ge" inside a name ("jürgen")
  // makes none.
  static constexpr std::string_view kPrefixes[] = {"be", "er", "ver", "zer", "ent", "emp", "miss", "ge"};
  const auto begins = [&](std::string_view prefix) { return lower.compare(0, prefix.size(), prefix) == 0; };
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes), begins) ||
         std::any_of(std::begin(kGermanParticles), std::end(kGermanParticles),
                     [&](std::string_view particle) { return begins(std::string(particle) + "ge"); });
}

bool has_a_verb_ending(std::string_view language, std::string_view word) {
  return language == "es" && has_ending(quillory::text::toLower(word), "\u00F3");
}

bool is_address_verb(std::string_view language, std::string_view word) {
  const std::string lower = quillory::text::toLower(word);
  if (language == "en") return isEnglishAddressVerb(lower);
  if (language == "de") return listed(kGermanAddressVerbs, lower);
  if (language == "es") return listed(kSpanishAddressVerbs, lower) || isSpanishAddressVerbWithPronoun(lower);
  if (language == "fr") return listed(kFrenchAddressVerbs, lower);
  return false;
}

bool is_chiefly_a_verb(std::string_view language, std::string_view word) {
  if (language != "en") return false;
  const std::string lower = quillory::text::toLower(word);
  return isDictionaryVerb(lower) || isInflectedVerb(lower, isDictionaryVerb, true);
}

bool is_infinitive(std::string_view language, std::string_view word) {
  return language == "de" && sortedListed(kGermanInfinitives, quillory::text::toLower(word));
}

bool is_a_verb(std::string_view language, std::string_view word, bool withS) {
  const std::string lower = quillory::text::toLower(word);
  if (language != "en") return isRomanceOrGermanImperative(language, lower);
  return isAnyDictionaryVerb(lower) || (withS && isInflectedVerb(lower, isAnyDictionaryVerb, false));
}

bool has_a_past_ending(std::string_view language, std::string_view word) {
  const std::string lower = quillory::text::toLower(word);
  if (language == "en") return looksLikeAnEnglishPastForm(lower);
  return language == "es" && (has_ending(lower, "\u00F3") || has_ending(lower, "\u00E9"));
}

}  // namespace textnorm
