#include "textnorm/pipelines/DashedPair.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CountedNoun.h"
#include "textnorm/core/Determiner.h"
#include "textnorm/core/SubjectPronoun.h"
#include "textnorm/pipelines/CompactNumbers.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace textnorm::fst {
namespace {

// A word that opens a range and the word that joins its bounds after it ("zwischen" ... "und").
struct Opener {
  std::string_view word, join;
};

// What a language says around a dashed pair.
struct PairWords {
  std::string_view code;
  char group, decimal;            // the marks of a number's groups and of its decimal part
  std::string_view join;          // the join the grammars say between a range's bounds
  std::string_view opening;       // the word the grammars say before a range of plain numbers
  std::vector<Opener> openers;    // words before the pair that open a range, lower case
  std::vector<std::string_view> articles;  // articles between an opener and the first bound
  std::vector<std::string_view> scoreWords;  // lower case: a game's result, its verbs and nouns
  // The words right after a score that go on with it (Hindi "से" of "3-2 से जीता"), where a
  // score word may stand anywhere in the clause; empty where the score word stands before.
  std::vector<std::string_view> scoreFollowers;
  std::size_t scoreDigits;        // the most digits a score's count has
  std::string_view scoreMark;     // what stands for the dash of a score
  // What stands for it where the score with its mark could be read as a clock time ("13:11"),
  // which the grammars read so unless a ratio word stands by; empty where the mark is kept.
  std::string_view clockScoreMark;
  // Lower case: the parts of a text, or the rooms and platforms, a pair right after numbers from
  // one to the other ("Seite 3-5", "Zimmer 101-105"), which the grammars leave where no unit follows.
  std::vector<std::string_view> partWords;
  // Lower case: the articles of one thing, after which a pair that does not go up is a score
  // ("El 3-1 final").
  std::vector<std::string_view> singleArticles;
};

const PairWords kGerman{"de", '.', ',', "bis", "",
                        {{"zwischen", "und"}, {"von", "bis"}, {"vom", "bis"}},
                        {},
                        {"gewann", "gewannen", "gewinnt", "gewinnen", "gewonnen", "siegte", "siegten", "siegt", "gesiegt", "verlor",
                         "verloren", "verliert", "schlug", "schlugen", "besiegte", "besiegten", "besiegt", "endete", "endeten", "führte",
                         "führten", "führt", "sieg", "siege", "heimsieg", "auswärtssieg", "niederlage", "endstand", "spielstand",
                         "halbzeitstand", "zwischenstand", "endergebnis", "unentschieden", "remis", "führung", "steht", "partie", "spiel", "match", "derby", "finale", "duell",
                         "begegnung"},
                        {},
                        3,
                        ":",
                        " zu ",
                        {"seite", "seiten", "s.", "kapitel", "paragraf", "paragrafen", "paragraph", "paragraphen", "absatz", "absätze", "zimmer",
                         "raum", "räume", "gleis", "gleise", "nummern"},
                        {"das", "ein"}};
const PairWords kSpanish{"es", '.', ',', "a", "",
                         {{"entre", "y"}, {"de", "a"}, {"desde", "hasta"}},
                         {"las", "los", "el", "la"},
                         {"ganó", "ganaron", "gana", "ganan", "ganado", "perdió", "perdieron", "pierde", "perdido", "venció",
                          "vencieron", "vence", "vencido", "derrotó", "derrotaron", "empató", "empataron", "victoria", "derrota",
                          "empate", "resultado", "marcador", "goleada", "triunfo", "ganamos", "perdimos", "empatamos",
                          "vencimos", "ganasteis", "perdisteis", "terminó", "acabó", "va", "van", "iba", "iban", "quedó",
                          "quedaron", "partido", "partida", "encuentro", "derbi", "final"},
                         {},
                         3,
                         ":",
                         " a ",
                         {"página", "páginas", "pág.", "págs.", "capítulo", "capítulos", "cap.", "caps.", "habitación", "habitaciones",
                          "aula", "aulas"},
                         {"el", "un"}};
const PairWords kFrench{"fr", ' ', ',', "à", "",
                        {{"entre", "et"}, {"de", "à"}, {"du", "au"}},
                        {},
                        {"gagné", "gagne", "gagnent", "gagna", "perdu", "perd", "perdent", "battu", "battus", "bat", "battent",
                         "remporté", "remporte", "emporté", "emporte", "victoire", "défaite", "score", "succès", "revers",
                         "gagnèrent", "perdirent", "battirent", "gagnons", "perdons", "mène", "mènent", "menait", "menaient",
                         "fini", "finit", "terminé", "termine", "match", "partie", "rencontre", "derby", "finale"},
                        {},
                        3,
                        ":",
                        " à ",
                        {"page", "pages", "p.", "pp.", "chapitre", "chapitres", "chap.", "chambre", "chambres", "salle", "salles"},
                        {"le", "un"}};
const PairWords kItalian{"it", '.', ',', "a", "da",
                         {{"tra", "e"}, {"fra", "e"}, {"da", "a"}, {"dal", "al"}, {"dalle", "alle"}, {"dai", "ai"},
                          {"dagli", "agli"}, {"dallo", "allo"}, {"dalla", "alla"}},
                         {"il", "lo", "la", "i", "gli", "le"},
                         {"vinto", "vince", "vincono", "vinse", "perso", "perde", "perdono", "battuto", "batte", "sconfitto",
                          "pareggiato", "vittoria", "sconfitta", "risultato", "punteggio", "pareggio", "successo", "vinsero",
                          "persero", "pareggiò", "pareggiarono", "batté", "batterono", "vincemmo", "perdemmo", "finì", "terminò",
                          "conduce", "conducono", "finita", "finito", "partita", "gara", "match", "derby", "finale"},
                         {},
                         3,
                         ":",
                         " a ",
                         {"pagina", "pagine", "pag.", "pagg.", "pp.", "capitolo", "capitoli", "cap.", "camera", "camere", "stanza",
                          "stanze", "aula", "aule"},
                         {"il", "lo", "un", "uno"}};
// Hindi says a score's two counts one after the other ("3-2 से जीता" -> "तीन दो से जीता"): its ratio
// word says a proportion, which a score is not.
const PairWords kHindi{"hi", ',', '.', "से", "",
                       {},
                       {},
                       {"जीता", "जीती", "जीते", "जीत", "जीतकर", "जीतने", "हारा", "हारी", "हारे", "हार", "हारकर", "हारने", "हरा",
                        "हराया", "हराकर", "हराते", "हराने", "मात", "पराजित", "शिकस्त", "स्कोर", "मैच", "मुकाबला", "मुकाबले",
                        "परिणाम", "नतीजा", "नतीजे", "बढ़त", "अंतर"},
                       {"से", "की", "का", "के", "पर", "था", "थी", "थे", "है", "हैं", "रहा", "रही", "रहे"},
                       2,
                       " ",
                       "",
                       {},
                       {}};

const PairWords* wordsOf(std::string_view code) {
  for (const PairWords* words : {&kGerman, &kSpanish, &kFrench, &kItalian, &kHindi}) {
    if (words->code == code) return words;
  }
  return nullptr;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A word of the sentence without the marks that close it ("Jahre." -> "Jahre").
std::string_view wordWithoutClosingMarks(std::string_view word) {
  while (!word.empty() && std::string_view(".,;:!?)\"").find(word.back()) != std::string_view::npos) word.remove_suffix(1);
  return word;
}


enum class Side { whole, grouped, decimal, time, ordinal };

// The kind of number `text` is whole, or nothing: digits with no leading zero ("0" alone is one),
// digits in groups of three after a head of one to three, either with a decimal part, an hour
// and its minutes ("9:00", "09:30"), or, where `ordinal`, whole digits and their point ("1.").
std::optional<Side> sideOf(std::string_view text, const PairWords& words, bool ordinal) {
  const auto digitsAt = [&](std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end - from;
  };
  const std::size_t head = digitsAt(0);
  if (head == 0) return std::nullopt;
  if (head <= 2 && head + 3 == text.size() && text[head] == ':' && digitsAt(head + 1) == 2) return Side::time;
  // French writes an hour with its sign, and the minutes after it ("9h", "17h30").
  if (words.code == "fr" && head <= 2 && head < text.size() && text[head] == 'h' &&
      (head + 1 == text.size() || (head + 3 == text.size() && digitsAt(head + 1) == 2))) {
    return Side::time;
  }
  if (head > 1 && text[0] == '0') return std::nullopt;
  if (head == text.size()) return Side::whole;
  if (ordinal && head + 1 == text.size() && text[head] == '.') return Side::ordinal;
  std::size_t at = head;
  bool grouped = false;
  while (head <= 3 && at + 4 <= text.size() && text[at] == words.group && digitsAt(at + 1) == 3) {
    at += 4;
    grouped = true;
  }
  if (at == text.size()) return grouped ? std::optional(Side::grouped) : std::nullopt;
  if (text[at] == words.decimal && digitsAt(at + 1) > 0 && at + 1 + digitsAt(at + 1) == text.size()) return Side::decimal;
  return std::nullopt;
}

// A dashed pair as a word holds it: the bounds, their kinds, and the marks glued after it.
struct Pair {
  std::string first, dash, second, rest;
  Side firstSide, secondSide;
};

// The dashes a range or a score is written with: the hyphen and the en dash.
constexpr std::string_view kDashes[] = {"-", "\xE2\x80\x93"};

std::optional<Pair> pairOf(std::string_view word, const PairWords& words) {
  // The marks a word of the sentence ends with, which are no part of the pair.
  std::size_t end = word.size();
  while (end > 0 && std::string_view(",;:!?)\"").find(word[end - 1]) != std::string_view::npos) --end;
  for (const std::string_view dash : kDashes) {
    const auto at = word.find(dash);
    if (at == std::string_view::npos || at == 0) continue;
    const std::string_view first = word.substr(0, at);
    std::string_view second = word.substr(at + dash.size(), end - at - dash.size());
    // A German ordinal's point ends both bounds ("1.-3. Mai"); one after the second alone is the
    // sentence's stop.
    const bool ordinals = words.code == "de" && first.size() > 1 && first.back() == '.';
    std::size_t stop = 0;
    if (!ordinals && !second.empty() && second.back() == '.') stop = 1;
    const auto firstSide = sideOf(first, words, ordinals);
    const auto secondSide = sideOf(second.substr(0, second.size() - stop), words, ordinals);
    if (!firstSide || !secondSide) return std::nullopt;
    if ((*firstSide == Side::time) != (*secondSide == Side::time)) return std::nullopt;
    return Pair{std::string(first), std::string(dash), std::string(second.substr(0, second.size() - stop)), std::string(word.substr(at + dash.size() + second.size() - stop)),
                *firstSide, *secondSide};
  }
  return std::nullopt;
}

bool listedIn(const std::vector<std::string_view>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

std::string lowered(std::string_view word) { return quillory::text::toLower(std::string(word)); }


// Whether a word ends its clause with its last mark.
bool endsClause(std::string_view word) {
  if (word.empty()) return false;
  if (word.size() >= 3 && word.substr(word.size() - 3) == "\xE0\xA5\xA4") return true;  // the danda
  return std::string_view(".;!?").find(word.back()) != std::string_view::npos;
}

// A score's two counts: whole numbers of at most the language's digits (three: a basketball
// score, "102-98"; Hindi two, where a side of three is a range's).
bool scoreShaped(const Pair& pair, const PairWords& words) {
  return pair.firstSide == Side::whole && pair.secondSide == Side::whole && pair.first.size() <= words.scoreDigits &&
         pair.second.size() <= words.scoreDigits;
}

// Whether a score written with a colon has a clock time's shape: an hour, and minutes of two
// digits below 60.
bool clockShaped(const Pair& pair) {
  return pair.first.size() <= 2 && std::stoi(pair.first) <= 24 && pair.second.size() == 2 && std::stoi(pair.second) < 60;
}

// For each word of `sentence`, whether a score word stands before it in its clause (`before`),
// and after it (`after`): one pass each way.
struct ScoreCues {
  std::vector<bool> before, after;
};
ScoreCues scoreCuesOf(const std::vector<std::string_view>& sentence, const PairWords& words) {
  ScoreCues cues{std::vector<bool>(sentence.size()), std::vector<bool>(sentence.size())};
  bool seen = false;
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    cues.before[i] = seen;
    seen = !endsClause(sentence[i]) && (seen || listedIn(words.scoreWords, bare_word(sentence[i])));
  }
  seen = false;
  for (std::size_t i = sentence.size(); i-- > 0;) {
    if (endsClause(sentence[i])) seen = false;
    cues.after[i] = seen;
    seen = seen || listedIn(words.scoreWords, bare_word(sentence[i]));
  }
  return cues;
}

// Whether the pair at `at` of `sentence` is a score: a score word right before or after it, or
// in its clause where nothing after the pair is a noun it counts (Hindi, which says the verb last:
// one anywhere in its clause, where a word that goes on with a score, or nothing, follows it).
bool isScore(const std::vector<std::string_view>& sentence, std::size_t at, const Pair& pair, const PairWords& words,
             const ScoreCues& cues) {
  if (!scoreShaped(pair, words)) return false;
  const std::string after = at + 1 < sentence.size() ? bare_word(sentence[at + 1]) : std::string();
  const bool clauseEnds = endsClause(sentence[at]) || at + 1 == sentence.size();
  // A count of three digits is a score's only before a word in lower case or none: before a noun
  // with its capital or a sign it is an amount ("Sieg 100-200 Euro").
  if ((pair.first.size() == 3 || pair.second.size() == 3) && !clauseEnds) {
    const std::string_view next = sentence[at + 1];
    const bool sign = next.empty() || (next[0] >= 'A' && next[0] <= 'Z') || (next[0] >= '0' && next[0] <= '9') ||
                      std::string_view("$%\xE2\xC2").find(next[0]) != std::string_view::npos;
    if (sign) return false;
  }
  if (!words.scoreFollowers.empty()) {
    return (clauseEnds || listedIn(words.scoreFollowers, after)) && (cues.before[at] || cues.after[at]);
  }
  if (!clauseEnds && listedIn(words.scoreWords, after)) return true;
  if (at > 0 && !endsClause(sentence[at - 1]) && listedIn(words.scoreWords, bare_word(sentence[at - 1]))) return true;
  // A pair that does not go up is no range, which goes from the lower bound up: after an article
  // of one thing, at the end of its clause or before a word it does not count it is one result
  // ("El 3-1 final", "Le PSG mène 1-0.", "Es steht 1-1 nach der Pause"); after a part of a text it
  // numbers parts still, after another determiner it names something, and a side with a leading
  // zero is no count.
  // Two names joined by a dash before the pair are the sides of a game ("Bayern - Dortmund 1-2").
  const auto named = [&](std::size_t k) { return !sentence[k].empty() && sentence[k][0] >= 'A' && sentence[k][0] <= 'Z'; };
  if (at >= 3 && (sentence[at - 2] == "-" || sentence[at - 2] == "\u2013") && named(at - 1) && named(at - 3)) return true;
  const std::string before = at > 0 ? lowered(sentence[at - 1]) : std::string();
  const bool down = std::stoi(pair.first) >= std::stoi(pair.second);
  if (listedIn(words.singleArticles, before) && down) return true;
  const auto counted = [](const std::string& side) { return side.size() == 1 || side[0] != '0'; };
  const bool result = down && counted(pair.first) && counted(pair.second) && !listedIn(words.partWords, before) &&
                      !is_determiner(words.code, before) && !listedIn(words.articles, before);
  if (clauseEnds) return cues.before[at] || result;
  const std::string_view next = wordWithoutClosingMarks(sentence[at + 1]);
  return (cues.before[at] || result) && !is_counted_noun(words.code, next);
}

// Whether a pair numbers a range of a text's parts: whole numbers of at most four digits, the
// second past the first ("3-5", "10-20").
bool partRange(const Pair& pair) {
  return pair.firstSide == Side::whole && pair.secondSide == Side::whole && pair.first.size() <= 4 && pair.second.size() <= 4 &&
         std::stoi(pair.first) < std::stoi(pair.second);
}

// Whether the word before the pair at `at` is a noun the pair numbers ("Tische 1-4 sind frei",
// "las mesas 1-4"): a German noun with its capital, or a word after a determiner, with the clause's end or no unit or noun the pair counts after the pair.
bool numberedNoun(const std::vector<std::string_view>& sentence, std::size_t at, const PairWords& words) {
  if (at == 0 || endsClause(sentence[at - 1])) return false;
  const std::string_view noun = sentence[at - 1];
  const bool german = words.code == "de" && !noun.empty() && noun[0] >= 'A' && noun[0] <= 'Z';
  const bool determined = at >= 2 && !endsClause(sentence[at - 2]) &&
                          (is_determiner(words.code, sentence[at - 2]) || listedIn(words.articles, lowered(sentence[at - 2])));
  if (!german && !determined) return false;
  // A German capital alone before a pair that ends the clause may as well be a name (a team's).
  if (endsClause(sentence[at]) || at + 1 == sentence.size()) return determined;
  const std::string_view next = wordWithoutClosingMarks(sentence[at + 1]);
  const bool capital = !next.empty() && next[0] >= 'A' && next[0] <= 'Z';
  return !is_counted_noun(words.code, next) && !(words.code == "de" && capital) && !next.empty() && static_cast<unsigned char>(next[0]) >= 'a';
}

// Two years of four digits ("1990-2000").
bool yearPair(const Pair& pair) {
  return pair.firstSide == Side::whole && pair.secondSide == Side::whole && pair.first.size() == 4 && pair.second.size() == 4;
}


// A year of four digits a range of years is written with ("1990"), or none.
std::optional<int> yearOf(std::string_view word) {
  if (word.size() != 4 || word[0] == '0' || !std::all_of(word.begin(), word.end(), isDigit)) return std::nullopt;
  const int year = std::stoi(std::string(word));
  return year <= 2099 ? std::optional(year) : std::nullopt;
}

// Whether the German word after a range of years leaves it years: none, or a word in lower case
// that is no unit's sign ("war", "lebte", "in"); a noun with its capital, a sign or a unit written
// short ("Euro", "€", "km") is what the numbers count.
bool leavesYears(std::string_view next) {
  static constexpr std::string_view kUnitSigns[] = {"km", "m", "cm", "mm", "kg", "g", "mg", "t", "l", "ml", "h", "min",
                                                    "s", "std", "sek", "ha", "qm", "kw", "kwh", "mio", "mrd", "tsd", "prozent"};
  next = wordWithoutClosingMarks(next);
  if (next.empty()) return true;
  const std::string lower = lowered(next);
  const bool letter = (next[0] >= 'a' && next[0] <= 'z') || static_cast<unsigned char>(next[0]) >= 0x80;
  return letter && lower == next && std::find(std::begin(kUnitSigns), std::end(kUnitSigns), lower) == std::end(kUnitSigns);
}

// German: two years after an opener joined by its join word ("von 1990 bis 2000", "zwischen 1990
// und 2000") written with the dash between them, whose readings as years the grammars have, where
// the second is the later and nothing they count follows.
std::string withDashedYearRanges(std::string_view text) {
  if (text.find_first_of("vVzZ") == std::string_view::npos) return std::string(text);
  const std::vector<std::string_view> sentence = words_parted_by_blanks(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    if (i > 0) out += ' ';
    out.append(sentence[i]);
    if (i + 3 >= sentence.size()) continue;
    const std::string opener = lowered(sentence[i]);
    const auto found = std::find_if(kGerman.openers.begin(), kGerman.openers.end(), [&](const Opener& o) { return o.word == opener; });
    if (found == kGerman.openers.end() || sentence[i + 2] != found->join) continue;
    std::string_view second = sentence[i + 3];
    std::size_t marks = second.size();
    while (marks > 0 && std::string_view(".,;:!?").find(second[marks - 1]) != std::string_view::npos) --marks;
    const auto from = yearOf(sentence[i + 1]), to = yearOf(second.substr(0, marks));
    const bool clauseEnds = marks < second.size() || i + 4 == sentence.size();
    if (!from || !to || *from >= *to || (!clauseEnds && !leavesYears(sentence[i + 4]))) continue;
    out.append(" ").append(sentence[i + 1]).append("-").append(second);
    i += 3;
  }
  return out;
}

// What a language says around a clock-shaped pair that is a ratio ("16:10"), lower case.
struct RatioWords {
  std::string_view code;
  std::string_view join;                   // the grammars' ratio word
  std::vector<std::string_view> ratioNouns;  // in the clause before the pair, or a few words after it
  std::vector<std::string_view> shapeNouns;  // right before or after it: a screen's, a picture's
  std::vector<std::string_view> timeWords;   // right before it, which make it a time
  std::vector<std::string_view> clockWords;  // right after it, the same
};

const RatioWords kGermanRatios{"de", "zu",
                               {"verhältnis", "seitenverhältnis", "bildverhältnis", "mischverhältnis", "format", "bildformat",
                                "seitenformat", "maßstab", "massstab", "proportion"},
                               {"monitor", "monitore", "bildschirm", "bildschirme", "display", "displays", "fernseher",
                                "fernsehgerät", "tv", "beamer", "projektor", "laptop", "notebook", "foto", "fotos", "bild",
                                "bilder", "format", "breitbild"},
                               {"um", "ab", "bis", "gegen", "seit", "von", "vom", "nach", "vor", "zwischen"},
                               {"uhr"}};
const RatioWords kSpanishRatios{"es", "a",
                                {"proporción", "relación", "razón", "formato", "escala", "ratio", "aspecto"},
                                {"pantalla", "pantallas", "monitor", "monitores", "televisor", "televisores", "tele", "tv",
                                 "televisión", "proyector", "portátil", "foto", "fotos", "imagen", "imágenes", "formato"},
                                {"a", "las", "la", "desde", "hasta", "sobre", "hacia"},
                                {"h", "horas", "hora", "hs"}};
const RatioWords kFrenchRatios{"fr", "à",
                               {"rapport", "ratio", "proportion", "format", "échelle", "l'échelle"},
                               {"écran", "écrans", "moniteur", "moniteurs", "téléviseur", "téléviseurs", "télé", "tv",
                                "télévision", "projecteur", "portable", "photo", "photos", "image", "images", "format"},
                               {"à", "vers", "dès", "depuis", "jusqu'à", "avant", "après"},
                               {"h", "heure", "heures"}};
const RatioWords kItalianRatios{"it", "a",
                                {"rapporto", "proporzione", "formato", "scala", "aspetto"},
                                {"schermo", "schermi", "monitor", "televisore", "televisori", "tv", "display", "proiettore",
                                 "portatile", "foto", "immagine", "immagini", "formato"},
                                {"alle", "alla", "le", "dalle", "dalla", "entro", "verso", "ore", "fino"},
                                {"ore"}};
const RatioWords kHindiRatios{"hi", "अनुपात",
                              {"अनुपात", "फॉर्मेट", "फ़ॉर्मेट", "पैमाना", "पैमाने"},
                              {"मॉनिटर", "स्क्रीन", "टीवी", "डिस्प्ले", "फ़ोटो", "फोटो", "तस्वीर", "प्रोजेक्टर", "लैपटॉप"},
                              {},
                              {"बजे", "बजकर"}};

const RatioWords* ratioWordsOf(std::string_view code) {
  for (const RatioWords* words : {&kGermanRatios, &kSpanishRatios, &kFrenchRatios, &kItalianRatios, &kHindiRatios}) {
    if (words->code == code) return words;
  }
  return nullptr;
}

// Whether a word is only brackets, quotation marks and the marked blanks that part them from a
// number (`with_bracketed_numbers_apart`).
bool marksOnly(std::string_view word) {
  static constexpr std::string_view kMarks[] = {"(", ")", "[", "]", "\"", "\u00AB", "\u00BB", "\u201E", "\u201C", "\u201D",
                                                "\uFDD2", "\uFDD3"};
  if (word.empty()) return false;
  for (std::size_t at = 0; at < word.size();) {
    const auto mark = std::find_if(std::begin(kMarks), std::end(kMarks), [&](std::string_view m) { return word.substr(at, m.size()) == m; });
    if (mark == std::end(kMarks)) return false;
    at += mark->size();
  }
  return true;
}

// How far after the pair a ratio noun still names it ("(16:10) ist das Verhältnis").
constexpr std::size_t kRatioNounReach = 5;

}  // namespace

std::string bare_word(std::string_view word) {
  for (bool more = true; more && !word.empty();) {
    more = false;
    if (std::string_view(".,;:!?)\"").find(word.back()) != std::string_view::npos) {
      word.remove_suffix(1);
      more = true;
    } else if (word.size() >= 3 && word.substr(word.size() - 3) == "\xE0\xA5\xA4") {
      word.remove_suffix(3);
      more = true;
    }
  }
  return quillory::text::toLower(std::string(word));
}

std::string with_words_rewritten(std::string_view text,
                                 const std::function<std::string(const std::vector<std::string_view>& words, std::size_t at)>& rewrite) {
  const std::vector<std::string_view> sentence = words_parted_by_blanks(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    if (i > 0) out += ' ';
    out += rewrite(sentence, i);
  }
  return out;
}

std::vector<std::string_view> words_parted_by_blanks(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t blank = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, blank - at));
    at = blank + 1;
  }
  return words;
}

std::string with_read_ratio_pairs(std::string_view text, std::string_view code) {
  const RatioWords* words = ratioWordsOf(code);
  if (words == nullptr || text.find(':') == std::string_view::npos) return std::string(text);
  const std::vector<std::string_view> sentence = words_parted_by_blanks(text);
  std::string out;
  out.reserve(text.size() + 16);
  bool ratioNounBefore = false;  // a ratio noun stands in the clause before the word
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    if (i > 0) out += ' ';
    const std::string_view word = sentence[i];
    const bool cueBefore = ratioNounBefore;
    ratioNounBefore = !endsClause(word) && (ratioNounBefore || listedIn(words->ratioNouns, bare_word(word)));
    // An hour's shape, one or two digits and two, with the marks that end a word after it.
    const std::string digits(word);
    std::size_t end = digits.size();
    while (end > 0 && std::string_view(".,;!?)\"").find(digits[end - 1]) != std::string_view::npos) --end;
    const std::size_t colon = digits.find(':');
    const bool clockShaped = colon != std::string::npos && (colon == 1 || colon == 2) && colon + 3 == end &&
                             std::all_of(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(end),
                                         [&](char c) { return c == ':' || isDigit(c); }) &&
                             digits.find(':', colon + 1) == std::string::npos;
    if (!clockShaped) {
      // Two numbers, one with a decimal part, around a colon are a ratio ("1:2,5"), unless their
      // shape is a time taken's, minutes and seconds of two digits with their decimals ("1:23,45",
      // "1:60,5" mistyped): the grammars leave the pair.
      const std::string_view number = std::string_view(digits).substr(0, end);
      const std::size_t at = number.find(':');
      const auto decimalOrWhole = [](std::string_view side) {
        const std::size_t comma = side.find(',');
        const auto digitsOnly = [](std::string_view part) { return !part.empty() && std::all_of(part.begin(), part.end(), isDigit); };
        return comma == std::string_view::npos ? digitsOnly(side) : digitsOnly(side.substr(0, comma)) && digitsOnly(side.substr(comma + 1));
      };
      if (at != std::string_view::npos && number.find(',') != std::string_view::npos && decimalOrWhole(number.substr(0, at)) &&
          decimalOrWhole(number.substr(at + 1))) {
        const std::string_view seconds = number.substr(at + 1);
        const bool timeTaken = seconds.find(',') == 2 && number.substr(0, at).find(',') == std::string_view::npos;
        if (!timeTaken) {
          out.append(number.substr(0, at)).append(" ").append(words->join).append(" ").append(seconds).append(digits.substr(end));
          continue;
        }
      }
      out.append(word);
      continue;
    }
    // The words beside it, past a bracket or a quotation mark parted from it ("écran (16:10)").
    const std::size_t previous = i > 1 && marksOnly(sentence[i - 1]) ? i - 2 : i - 1;
    const std::size_t next = i + 2 < sentence.size() && marksOnly(sentence[i + 1]) ? i + 2 : i + 1;
    const bool open = !endsClause(word) && word.back() != ',';
    const std::string before = i > 0 && !endsClause(sentence[previous]) ? bare_word(sentence[previous]) : std::string();
    const std::string after = open && next < sentence.size() ? bare_word(sentence[next]) : std::string();
    bool cue = cueBefore || listedIn(words->shapeNouns, before) || listedIn(words->shapeNouns, after);
    for (std::size_t next = i + 1; open && !cue && next < sentence.size() && next <= i + kRatioNounReach; ++next) {
      cue = listedIn(words->ratioNouns, bare_word(sentence[next]));
      if (endsClause(sentence[next]) || sentence[next].back() == ',') break;
    }
    if (!cue || listedIn(words->timeWords, before) || listedIn(words->clockWords, after)) {
      out.append(word);
      continue;
    }
    // The grammars say a ratio's sides as counts: the minutes' zero is no part of the second.
    const std::size_t second = digits[colon + 1] == '0' ? colon + 2 : colon + 1;
    out.append(digits.substr(0, colon)).append(" ").append(words->join).append(" ");
    out.append(digits.substr(second, end - second)).append(digits.substr(end));
  }
  return out;
}

std::string with_opened_year_joins(std::string_view written, std::string spoken) {
  const std::vector<std::string_view> sentence = words_parted_by_blanks(written);
  // How many times each opener whose join is not the grammars' stands before a year pair, by
  // its place among the opener's words of the text.
  for (const Opener& opener : kGerman.openers) {
    if (opener.join == kGerman.join) continue;
    std::vector<std::size_t> years;  // the places, among the opener's words, before a year pair
    std::size_t seen = 0;
    for (std::size_t i = 0; i + 1 < sentence.size(); ++i) {
      if (lowered(sentence[i]) != opener.word) continue;
      if (const auto pair = pairOf(sentence[i + 1], kGerman); pair && yearPair(*pair)) years.push_back(seen);
      ++seen;
    }
    if (years.empty()) continue;
    // The grammars say the opener as written, then each year as one word and their join.
    std::vector<std::string_view> said = words_parted_by_blanks(spoken);
    std::string out;
    std::size_t place = 0, next = 0;  // the opener's words seen, and the next of `years`
    for (std::size_t i = 0; i < said.size(); ++i) {
      if (lowered(said[i]) == opener.word) {
        if (next < years.size() && years[next] == place) {
          if (i + 2 < said.size() && said[i + 2] == kGerman.join) said[i + 2] = opener.join;
          ++next;
        }
        ++place;
      }
      if (i > 0) out += ' ';
      out.append(said[i]);
    }
    spoken = out;
  }
  return spoken;
}

std::string with_read_dashed_pairs(std::string_view typed, std::string_view code) {
  const PairWords* words = wordsOf(code);
  const std::string text = code == "de" ? withDashedYearRanges(typed) : std::string(typed);
  // Hindi writes a score with a colon too ("2:0 से हारी"), which is read as one only where it is a score.
  const bool colonScores = code == "hi";
  if (words == nullptr || text.find_first_of(colonScores ? "-\xE2:" : "-\xE2") == std::string_view::npos) return text;
  const std::vector<std::string_view> sentence = words_parted_by_blanks(text);
  std::optional<ScoreCues> cues;  // found at the first pair
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    if (i > 0) out += ' ';
    // A currency sign before the first bound is said after the range, as one after the second
    // is ("€100-200" -> "100-200 €").
    std::string_view sign;
    for (const std::string_view s : {"€", "$", "£"}) {
      if (sentence[i].size() > s.size() && sentence[i].substr(0, s.size()) == s && isDigit(sentence[i][s.size()])) sign = s;
    }
    const std::string word(sentence[i]);
    const auto pair = pairOf(std::string_view(word).substr(sign.size()), *words);
    if (!pair && colonScores) {
      const std::size_t colon = word.find(':');
      const bool digitsAround = colon != std::string::npos && colon > 0 && colon + 1 < word.size() && isDigit(word[colon - 1]) && isDigit(word[colon + 1]);
      const auto scored = digitsAround ? pairOf(word.substr(0, colon) + "-" + word.substr(colon + 1), *words) : std::nullopt;
      if (!cues && scored) cues = scoreCuesOf(sentence, *words);
      // A clock's shape too, so its result's word stands right beside it ("स्कोर 3:20", "3:20 से
      // हराया"; "3:20 से पहले हराया" is a time).
      const auto scoreWordAt = [&](std::size_t k) { return k < sentence.size() && listedIn(words->scoreWords, bare_word(sentence[k])); };
      const bool beside = (i > 0 && scoreWordAt(i - 1)) || (i + 1 < sentence.size() && listedIn(words->scoreFollowers, bare_word(sentence[i + 1])) && scoreWordAt(i + 2));
      if (scored && beside && isScore(sentence, i, *scored, *words, *cues)) {
        out.append(scored->first).append(words->scoreMark).append(scored->second).append(scored->rest);
        continue;
      }
    }
    if (!pair) {
      out.append(sentence[i]);
      continue;
    }
    const std::string tail = (sign.empty() ? std::string() : " " + std::string(sign)) + pair->rest;
    if (!cues) cues = scoreCuesOf(sentence, *words);
    if (sign.empty() && isScore(sentence, i, *pair, *words, *cues)) {
      const bool clock = !words->clockScoreMark.empty() && clockShaped(*pair);
      out.append(pair->first).append(clock ? words->clockScoreMark : words->scoreMark).append(pair->second).append(tail);
      continue;
    }
    // The opener right before the pair, or before an article right before it.
    const Opener* opener = nullptr;
    std::string_view article;
    for (std::size_t back = 1; back <= 2 && back <= i && opener == nullptr; ++back) {
      const std::string before = lowered(sentence[i - back]);
      if (endsClause(before) || before.empty() || std::string_view(",:").find(before.back()) != std::string_view::npos) break;
      for (const Opener& o : words->openers) {
        if (o.word == before) opener = &o;
      }
      if (opener == nullptr && (back == 2 || !listedIn(words->articles, before))) break;
      if (back == 2) article = sentence[i - 1];
    }
    const bool plain = pair->firstSide != Side::decimal && pair->secondSide != Side::decimal;
    // A part of a text right before the pair numbers a range of parts ("Seite 3-5 lesen"): whole
    // numbers of at most four digits, going up.
    const bool parts = opener == nullptr && i > 0 &&
                       (listedIn(words->partWords, lowered(sentence[i - 1])) || (!yearPair(*pair) && numberedNoun(sentence, i, *words))) &&
                       partRange(*pair);
    // The German grammars say two years as years in their dashed form alone: the join after the
    // opener is said in the spoken text (`with_opened_year_joins`).
    if (opener != nullptr && words->code == "de" && yearPair(*pair)) {
      out.append(sentence[i]);
      continue;
    }
    // The grammars read a range of plain numbers after an opener of their own join, and without
    // an opener where they say their opening word themselves.
    if ((opener == nullptr && plain && !parts) || (opener != nullptr && plain && opener->join == words->join && words->opening.empty())) {
      if (sign.empty()) out.append(sentence[i]);
      else out.append(pair->first).append(pair->dash).append(pair->second).append(tail);
      continue;
    }
    if (opener == nullptr && !words->opening.empty()) out.append(words->opening).append(" ");
    out.append(pair->first).append(" ").append(opener != nullptr ? opener->join : words->join).append(" ");
    if (!article.empty()) out.append(article).append(" ");
    out.append(pair->second).append(tail);
  }
  return out;
}

std::string with_unit_range_words(std::string_view text, std::string_view rangeWord, const std::vector<std::string_view>& dayParts) {
  const auto numberAt = [&](std::size_t at) {
    if (at < text.size() && isDigit(text[at])) return true;
    return std::any_of(dayParts.begin(), dayParts.end(), [&](std::string_view part) {
      return text.substr(at, part.size()) == part && at + part.size() < text.size() && isDigit(text[at + part.size()]);
    });
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t mark = compact_dash_at(text, at);
    // One to three characters of three bytes each stand before the mark after a digit (a unit: 年,
    // 元, 分钟, キロ), and a digit follows the mark.
    constexpr std::size_t kLongestUnit = 3, kWide = 3;
    bool unitBefore = false;
    for (std::size_t chars = 1; mark > 0 && chars <= kLongestUnit && out.size() >= chars * kWide + 1 && !unitBefore; ++chars) {
      const std::size_t unit = out.size() - chars * kWide;
      if (static_cast<unsigned char>(out[unit]) < 0xE0) break;
      unitBefore = isDigit(out[unit - 1]);
    }
    if (unitBefore && numberAt(at + mark)) {
      out.append(rangeWord);
      at += mark;
      continue;
    }
    out += text[at++];
  }
  return out;
}

}  // namespace textnorm::fst
