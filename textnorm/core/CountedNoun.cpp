#include "textnorm/core/CountedNoun.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/Determiner.h"
#include "textnorm/core/SubjectPronoun.h"
#include "textnorm/core/WordList.h"

#include <algorithm>
#include <string>

namespace textnorm {
namespace {

constexpr std::string_view kEnglishTimeWords[] = {"second", "seconds", "minute", "minutes", "hour",    "hours",
                                                  "day",    "days",    "week",   "weeks",   "month",   "months",
                                                  "year",   "years",   "decade", "decades", "century", "centuries"};
constexpr std::string_view kGermanTimeWords[] = {
    "sekunde", "sekunden", "minute", "minuten", "stunde",   "stunden",   "tag",         "tage",         "tagen",
    "woche",   "wochen",   "monat",  "monate",  "monaten",  "jahr",      "jahre",       "jahren",       "jahrzehnt",
    "jahrzehnte", "jahrhundert", "jahrhunderte", "nacht", "nächte", "mal"};
// Spanish and French give the words of time the plural rule below does not take: the singulars,
// and the French plural of three letters.
constexpr std::string_view kSpanishTimeWords[] = {"segundo", "minuto", "hora",  "día",   "dia",   "semana",
                                                  "mes",     "año",    "década", "siglo", "noche", "vez"};
constexpr std::string_view kFrenchTimeWords[] = {"seconde", "minute", "heure", "jour",  "semaine", "an",
                                                 "ans",     "année",  "décennie", "siècle", "nuit"};

// German words of a count that keep their singular after one ("zwei Stück", "drei Kilo").
constexpr std::string_view kGermanCountWords[] = {"stück", "kilo", "pfund", "gramm", "paar", "dutzend"};

// Plurals without an "s".
constexpr std::string_view kIrregularPlurals[] = {"people", "men", "women", "children", "feet", "teeth", "mice", "geese"};

// Adverbs that end as a plural does, and adjectives said of an amount ("cinco euros con cincuenta
// exactos", "dix euros cinquante nets").
constexpr std::string_view kSpanishAdverbs[] = {"después", "además", "antes", "más", "menos", "pues", "entonces", "jamás",
                                                "quizás", "atrás", "detrás", "apenas", "mientras", "todos", "todas",
                                                "exactos", "justos", "netos", "brutos", "redondos", "mensuales", "anuales",
                                                "diarios", "semanales"};
constexpr std::string_view kFrenchAdverbs[] = {"plus", "moins", "puis", "toujours", "jamais", "alors", "très", "tous",
                                               "mais", "pas", "parfois", "mieux", "exprès",
                                               "nets", "bruts", "exacts", "ronds", "mensuels", "annuels"};

bool lowerLetters(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](unsigned char c) { return (c >= 'a' && c <= 'z') || c >= 0x80; }) &&
         quillory::text::toLower(std::string(word)) == word;
}

bool englishPlural(std::string_view word) {
  if (word.size() < 3 || word.back() != 's' || !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return false;
  }
  const char before = word[word.size() - 2];
  if (before == 's' || before == 'u' || before == 'i') return false;
  // The forms of "be" and "have" in "-s", which no verb list holds as verbs.
  if (word == "was" || word == "has") return false;
  return !is_function_word("en", word) && !is_chiefly_a_verb("en", word);
}

template <std::size_t N>
bool romancePlural(std::string_view language, std::string_view word, const std::string_view (&adverbs)[N]) {
  const bool ending = word.back() == 's' || (language == "fr" && word.back() == 'x');
  return ending && word.size() >= 4 && lowerLetters(word) && !listed(adverbs, word) && !is_determiner(language, word) &&
         !is_function_word(language, word) && !is_discourse_word(language, word) && !is_a_verb(language, word, false);
}

// German adverbs that end as plurals do, said in lower case after an amount as much as a noun.
constexpr std::string_view kGermanAdverbs[] = {"wieder", "immer", "später", "weiter", "lieber", "heute", "gerne",
                                               "morgen", "abends", "morgens", "nachts", "links", "rechts", "bereits",
                                               "stets", "eben", "oben", "unten", "selten", "damals", "zusammen"};

// Whether `word` starts with a capital, ASCII or not ("Tage", "Äpfel"); `lower` is it in lower case.
bool capitalised(std::string_view word, std::string_view lower) {
  const std::size_t first = static_cast<unsigned char>(word.front()) < 0x80 ? 1 : 2;
  return lower.size() == word.size() && lower.compare(0, first, word, 0, first) != 0;
}

template <std::size_t N>
bool germanNounEnding(std::string_view lower, const std::string_view (&endings)[N]) {
  return std::any_of(std::begin(endings), std::end(endings), [&](std::string_view e) { return has_ending(lower, e); }) &&
         !is_function_word("de", lower) && !is_determiner("de", lower) && !is_discourse_word("de", lower) &&
         !is_infinitive("de", lower);
}

bool germanNoun(std::string_view word) {
  const std::string lower = quillory::text::toLower(std::string(word));
  if (!capitalised(word, lower)) return false;
  // Not "-e" or "-er", which end as many nouns of one as of more ("Miete", "Steuer"), nor an
  // infinitive, which with a capital names one doing ("Parken").
  static constexpr std::string_view kPluralEndings[] = {"n", "s", "l"};
  return germanNounEnding(lower, kPluralEndings);
}

}  // namespace

bool is_word_of_time(std::string_view language, std::string_view word) {
  const std::string lower = quillory::text::toLower(std::string(word));
  if (language == "en") return listed(kEnglishTimeWords, lower);
  if (language == "de") return listed(kGermanTimeWords, lower);
  if (language == "es") return listed(kSpanishTimeWords, lower);
  if (language == "fr") return listed(kFrenchTimeWords, lower);
  return false;
}

bool is_counted_noun(std::string_view language, std::string_view word) {
  if (word.empty()) return false;
  if (language == "en") return listed(kEnglishTimeWords, word) || listed(kIrregularPlurals, word) || englishPlural(word);
  if (is_word_of_time(language, word) || (language == "de" && listed(kGermanCountWords, quillory::text::toLower(std::string(word))))) {
    return true;
  }
  if (language == "de") return germanNoun(word);
  if (language == "es") return romancePlural(language, word, kSpanishAdverbs);
  if (language == "fr") return romancePlural(language, word, kFrenchAdverbs);
  return false;
}

bool is_german_counted_by_small_number(std::string_view word) {
  if (word.empty()) return false;
  const std::string lower = quillory::text::toLower(std::string(word));
  static constexpr std::string_view kEndings[] = {"e", "er", "n", "s", "l"};
  if (capitalised(word, lower)) return (has_ending(lower, "e") || has_ending(lower, "er")) && germanNounEnding(lower, kEndings);
  return lower.size() >= 4 && lowerLetters(lower) && !listed(kGermanAdverbs, lower) && !is_a_verb("de", lower, false) &&
         germanNounEnding(lower, kEndings);
}

bool asks_for_a_moment(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end, std::string_view language) {
  struct Moment {
    std::string_view language;
    std::initializer_list<std::string_view> ones, units, asides, askers, justs;
  };
  // The count of one, the units of a moment, the words said after it ("please"; "por" of "por
  // favor", "s" of "s'il vous plaît"), the words that ask for it before: the verbs of waiting and
  // giving said to someone and the pronoun given to (any other verb said to someone
  // asks too, where no subject stands before it: "il reste une seconde" counts).
  static const Moment kMoments[] = {
      {"en", {"one", "a"}, {"second", "sec", "minute", "moment"}, {"please"}, {"wait", "hold", "give", "me", "us"}, {"just"}},
      {"es", {"un", "una"}, {"segundo", "minuto", "momento"}, {"por"},
       {"dame", "danos", "espera", "espere", "espérame", "aguarda"}, {"solo", "sólo"}},
      {"fr", {"une", "un"}, {"seconde", "minute"}, {"s"}, {"attends", "attendez", "donne", "donnez", "moi", "nous"}, {"juste"}},
      {"de", {"eine", "einen", "ein"}, {"sekunde", "minute", "moment"}, {"bitte"},
       {"warte", "wartet", "warten", "gib", "gebt", "mir", "uns"}, {"nur", "mal", "kurz"}}};
  const auto lower = [&](std::size_t k) { return quillory::text::toLower(tokens[k].text); };
  const auto in = [](std::initializer_list<std::string_view> list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
  };
  // The count may be read alone, the unit after it left a word ("one | second").
  if ((end != start + 1 && end != start + 2) || start + 2 > tokens.size() || tokens[start + 1].separator.empty()) return false;
  for (const auto& moment : kMoments) {
    if (moment.language != language || !in(moment.ones, lower(start)) || !in(moment.units, lower(start + 1))) continue;
    const std::size_t after = start + 2;
    const auto markAt = [&](std::size_t k) { return !tokens[k].text.empty() && !quillory::text::hasLetterOrNumber(tokens[k].text); };
    if (after < tokens.size() && !markAt(after) && !in(moment.asides, lower(after))) return false;
    // "just" before it asks for nothing of its own: the word before it does ("wait just a second";
    // "it took just one second" counts).
    std::size_t opening = start;
    while (opening > 0 && in(moment.justs, lower(opening - 1))) --opening;
    if (opening == 0 || markAt(opening - 1)) return true;
    const std::string before = lower(opening - 1);
    return in(moment.askers, before) ||
           (is_a_verb(language, before, false) && !has_a_past_ending(language, before) && !is_copula(language, before) &&
            !is_modal(language, before) && language != "en" && !(opening >= 2 && is_subject_pronoun(language, lower(opening - 2))));
  }
  return false;
}

}  // namespace textnorm
