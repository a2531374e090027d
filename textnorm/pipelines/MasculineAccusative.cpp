/*
 * Turns a lone "1" in German text into "einen" when two tests agree: the next word counts as a
 * masculine noun, and a word before it calls for the accusative. The noun is tested first, against
 * fixed lists and endings; then the words to the left are read from the nearest outwards. Where
 * either test fails the "1" stays as written, so a noun or verb the lists lack only leaves the
 * text alone. Prepositions, verbs and the words between are listed in lower case, nouns with their
 * capital, and the comparisons depend on that.
 */
#include "textnorm/pipelines/MasculineAccusative.h"

#include "textnorm/core/WordList.h"
#include "textnorm/pipelines/DashedPair.h"

#include <algorithm>
#include <vector>

namespace textnorm::fst {
namespace {

// Prepositions that take the accusative alone.
constexpr std::string_view kAccusativePrepositions[] = {"für", "gegen", "durch", "ohne", "um", "wider"};

// Forms of common verbs that take an object in the accusative, or a measure of time ("dauert",
// "wartet", "bleibt"), lowered.
constexpr std::string_view kAccusativeVerbs[] = {
    "habe",     "hast",     "hat",      "haben",    "habt",     "hatte",    "hattest",  "hatten",   "hattet",  "brauche",
    "brauchst", "braucht",  "brauchen", "brauchte", "gib",      "gibt",     "gebe",     "gibst",    "geben",   "gebt",
    "gab",      "kaufe",    "kaufst",   "kauft",    "kaufen",   "kaufte",   "nehme",    "nimmst",   "nimmt",   "nehmen",
    "nimm",     "nahm",     "bekomme",  "bekommst", "bekommt",  "bekommen", "bekam",    "kriege",   "kriegt",  "suche",
    "suchst",   "sucht",    "suchen",   "sehe",     "siehst",   "sieht",    "sehen",    "sah",      "kenne",   "kennst",
    "kennt",    "kennen",   "möchte",   "möchtest", "möchten",  "will",     "willst",   "wollen",   "bestelle", "bestellt",
    "bestellen", "esse",    "isst",     "essen",    "aß",       "trinke",   "trinkt",   "trinken",  "schreibe", "schreibt",
    "mache",    "machst",   "macht",    "machen",   "finde",    "findest",  "findet",   "finden",   "fand",    "bringe",
    "bringt",   "bring",    "bringen",  "brachte",  "schenke",  "schenkt",  "schenken", "verkaufe", "verkauft", "dauert",
    "dauerte",  "dauern",   "warte",    "wartest",  "wartet",   "warten",   "wartete",  "bleibe",   "bleibst", "bleibt",
    "bleiben",  "blieb"};

// Pronouns and adverbs that may stand between the verb and its object.
constexpr std::string_view kWordsBeforeObject[] = {"ich",    "du",     "er",         "sie",    "es",      "wir",   "ihr",     "man",
                                         "mir",    "dir",    "ihm",        "uns",    "euch",    "ihnen", "noch",    "nur",
                                         "schon",  "genau",  "etwa",       "ungefähr", "circa", "mindestens", "höchstens", "bitte",
                                         "mal",    "dann",   "jetzt",      "auch",   "ja",      "doch",  "also",    "gerade",
                                         "bloß",   "fast",   "knapp",      "über",   "gut"};

// Common masculine nouns; a compound ending in one of four letters or more is masculine too
// ("Hausschlüssel").
constexpr std::string_view kMasculines[] = {
    "Sohn",     "Bruder",   "Vater",    "Onkel",    "Mann",     "Opa",       "Enkel",     "Neffe",    "Cousin",   "Freund",
    "Partner",  "Nachbar",  "Kollege",  "Chef",     "Arzt",     "Kunde",     "Gast",      "Mensch",   "Junge",    "Herr",
    "Student",  "Patient",  "Doktor",   "Professor", "Autor",   "Lehrer",    "Hund",      "Kater",    "Vogel",    "Fisch",
    "Löwe",     "Affe",     "Hase",     "Bär",      "Elefant",  "Tag",       "Monat",     "Abend",    "Morgen",   "Moment",
    "Augenblick", "Sommer", "Winter",   "Herbst",   "Frühling", "Urlaub",    "Termin",    "Stift",    "Bleistift", "Apfel",
    "Ball",     "Baum",     "Becher",   "Brief",    "Computer", "Laptop",    "Fernseher", "Euro",     "Cent",     "Dollar",
    "Franken",  "Fehler",   "Film",     "Garten",   "Hut",      "Job",       "Kaffee",    "Tee",      "Wein",     "Kuchen",
    "Keks",     "Löffel",   "Teller",   "Topf",     "Mantel",   "Pullover",  "Rock",      "Schuh",    "Ring",     "Schlüssel",
    "Stuhl",    "Tisch",    "Schrank",  "Sessel",   "Koffer",   "Rucksack",  "Regenschirm", "Schirm", "Platz",    "Preis",
    "Punkt",    "Plan",     "Versuch",  "Vertrag",  "Wunsch",   "Zug",       "Bus",       "Wagen",    "Kilometer", "Meter",
    "Liter",    "Zentimeter", "Kuss",   "Hinweis",  "Vorschlag", "Grund",    "Satz",      "Text",     "Artikel",  "Fall",
    "Kurs",     "Zettel",   "Knopf",    "Stein",    "Stern",    "Fluss",     "See",       "Weg",      "Wald",     "Turm",
    "Laden",    "Raum",     "Keller",   "Balkon",   "Anruf",    "Blick",     "Tipp",      "Rat",      "Witz",     "Traum",
    "Beruf",    "Gewinn",   "Sieg",     "Titel",    "Pokal",    "Rekord",    "Treffer",   "Schuss",   "Unfall",   "Kredit",
    "Schein",   "Name",     "Gedanke",  "Schritt",  "Schluck",  "Bissen",    "Eimer",     "Korb",     "Sack",     "Karton",
    "Schal",    "Gürtel",   "Anzug",    "Salat",    "Kuli",     "Kugelschreiber", "Zahn",  "Finger",   "Arm",      "Fuß",
    "Kopf",     "Hals",     "Bauch",    "Rücken",   "Monitor",  "Drucker",   "Motor",     "Reifen",   "Helm",     "Hammer",
    "Tunnel"};

// Endings only masculine nouns have.
constexpr std::string_view kMasculineEndings[] = {"ling", "ismus", "eur", "ig"};

// Goes from the exact list to looser tests (a case ending taken off, a compound's last part, a
// bare ending), and the first hit decides. The caller has to strip the marks after the noun first,
// as "Sohn." would match nothing.
bool isMasculine(std::string_view noun) {
  // Only an ASCII capital passes, which turns down "sohn" and "(Sohn" alike. The compound test
  // below relies on this too: a noun with a capital can't be merely the tail of a listed one, so
  // its subtraction stays at zero or above.
  if (noun.size() < 2 || noun[0] < 'A' || noun[0] > 'Z') return false;
  if (textnorm::listed(kMasculines, noun)) return true;
  // A weak masculine takes "-en" or "-n" in the accusative ("einen Elefanten", "einen Kunden").
  for (const std::string_view ending : {"en", "n"}) {
    // Both endings are needed: "Elefanten" less "en" gives "Elefant", while "Kunden" less "en"
    // gives "Kund", which is not listed, and only less "n" gives "Kunde".
    if (has_ending(noun, ending) && textnorm::listed(kMasculines, noun.substr(0, noun.size() - ending.size()))) return true;
  }
  const bool compound = std::any_of(std::begin(kMasculines), std::end(kMasculines), [&](std::string_view m) {
    // The size is in bytes, so "Bär" and "Fuß" count as four and open compounds such as "Eisbär",
    // while "Hut" or "Tag" do not. The first letter is left out of the ending because its case
    // differs inside a compound.
    if (m.size() < 4 || !has_ending(noun, m.substr(1))) return false;
    // The last part starts with the listed noun's letter in lower case ("Hausschlüssel").
    const std::size_t at = noun.size() - m.size();
    // For "Hausschlüssel" and "Schlüssel" this is 14 - 10 = 4, the "s" after "Haus". The sum that
    // lowers the letter holds for ASCII only, so a listed noun beginning with an umlaut would need
    // other handling.
    return noun[at] == static_cast<char>(m[0] - 'A' + 'a');
  });
  // The endings catch nouns in no list, such as "Friseur" by "eur" and "Liebling" by "ling".
  return compound || std::any_of(std::begin(kMasculineEndings), std::end(kMasculineEndings), [&](std::string_view e) { return has_ending(noun, e); });
}

}  // namespace

std::string with_masculine_accusative_ones(std::string_view text, std::string_view code) {
  if (code != "de" || text.find('1') == std::string_view::npos) return std::string(text);
  // The lambda gives back what to put in a word's place and captures nothing, so each "1" is
  // decided from its neighbours alone.
  return with_words_rewritten(text, [](const std::vector<std::string_view>& sentence, std::size_t i) {
    const std::string_view word = sentence[i];
    // The word must be exactly "1", so "21" and "1," stay. A first word has nothing before it to
    // set the case and a last one has no noun, and this check also makes both neighbours below
    // valid to index.
    if (word != "1" || i == 0 || i + 1 == sentence.size()) return std::string(word);
    std::string_view noun = sentence[i + 1];
    while (!noun.empty() && std::string_view(".,;:!?)\"").find(noun.back()) != std::string_view::npos) noun.remove_suffix(1);
    if (!isMasculine(noun)) return std::string(word);
    // A preposition counts only right before the one, unlike a verb, which the loop below seeks
    // further back.
    if (textnorm::listed(kAccusativePrepositions, bare_word(sentence[i - 1]))) return std::string("einen");
    // The verb a few words before, with nothing but pronouns and adverbs between.
    constexpr std::size_t kMostBetween = 3;
    // Starts at the word right before the one and goes back at most four words: three between and
    // the verb. "habe ich mir noch 1 Kaffee" finds "habe" at distance 4; one more word between
    // puts it out of reach. The test against zero comes before the decrement takes effect, so the
    // loop ends at the sentence's first word.
    for (std::size_t back = i; back-- > 0 && i - back <= kMostBetween + 1;) {
      // The bare form drops marks, so a length unlike the written word's shows there was one:
      // "habe," has five bytes and "habe" four.
      const std::string before = bare_word(sentence[back]);
      // A mark after a word ends the clause the one stands in.
      if (before.size() != sentence[back].size()) break;
      if (textnorm::listed(kAccusativeVerbs, before)) return std::string("einen");
      // Any other word ends the search, even with a verb behind it: "heute" in "Ich habe heute 1
      // Sohn" leaves the one as it is.
      if (!textnorm::listed(kWordsBeforeObject, before)) break;
    }
    return std::string(word);
  });
}

}  // namespace textnorm::fst
