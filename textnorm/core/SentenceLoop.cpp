#include "textnorm/core/SentenceLoop.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CountedNoun.h"
#include "textnorm/core/CountGuess.h"
#include "textnorm/core/Determiner.h"
#include "textnorm/core/FixedPhrase.h"
#include "textnorm/core/OperatorWord.h"
#include "textnorm/core/ReadingCue.h"
#include "textnorm/core/ShortPrice.h"
#include "textnorm/core/SubjectPronoun.h"
#include "textnorm/core/SpokenCode.h"
#include "textnorm/core/TelephoneGroups.h"
#include "textnorm/core/VerbFrame.h"
#include "textnorm/core/WordList.h"
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Money.h"
#include "textnorm/itn/de/Time.h"
#include "textnorm/itn/de/Whitelist.h"
#include "textnorm/itn/en/AddressParts.h"
#include "textnorm/itn/en/Punctuation.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/itn/en/Date.h"
#include "textnorm/itn/en/Measure.h"
#include "textnorm/itn/en/Telephone.h"
#include "textnorm/itn/en/Whitelist.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/itn/fr/Money.h"
#include "textnorm/itn/es/Whitelist.h"
#include "textnorm/itn/fr/Whitelist.h"
#include "textnorm/rules/CustomRules.h"

#include <algorithm>

namespace textnorm {
namespace {

bool isLoneMark(const Pretoken& token) {
  return token.separator.empty() && token.text.size() == 1 &&
         std::string_view("!,.:;?").find(token.text[0]) != std::string_view::npos;
}

bool endsWithDigit(const std::string& text) { return !text.empty() && text.back() >= '0' && text.back() <= '9'; }

bool isDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void shrinkTrailingMarks(const std::vector<Pretoken>& tokens, std::size_t start, SpanMatch& match,
                         const SpanClassifier& classify) {
  while (match.end - start >= 2 && isLoneMark(tokens[match.end - 1]) && endsWithDigit(tokens[match.end - 2].text)) {
    const auto shorter = classify(join_span(tokens, start, match.end - 1));
    if (!shorter || *shorter != match.written) return;
    --match.end;
  }
}

bool isAttachedStop(const std::vector<Pretoken>& tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].text == "." && tokens[i].separator.empty();
}

bool numberWordAt(const std::vector<Pretoken>& tokens, std::size_t k, const NumberWordTest& isNumberWord) {
  return isNumberWord(quillory::text::toLower(tokens[k].text));
}

// Whether token `at` is a word `classify` reads as "." with a number word beyond it (after it
// when `forward`, else before it): "... cinquante-six | point sept".
bool pointBeforeNumber(const std::vector<Pretoken>& tokens, std::size_t at, bool forward, const NumberWordTest& isNumberWord,
                       const SpanClassifier& classify) {
  const auto written = classify(tokens[at].text);
  if (!written || *written != ".") return false;
  if (forward) return at + 1 < tokens.size() && !tokens[at + 1].separator.empty() && numberWordAt(tokens, at + 1, isNumberWord);
  return at > 0 && numberWordAt(tokens, at - 1, isNumberWord);
}

// Whether a number goes on at token `at`: a number word, or a spoken point with a number beyond.
bool numberGoesOn(const std::vector<Pretoken>& tokens, std::size_t at, bool forward, const NumberWordTest& isNumberWord,
                  const SpanClassifier& classify) {
  return numberWordAt(tokens, at, isNumberWord) || pointBeforeNumber(tokens, at, forward, isNumberWord, classify);
}

// The word said before token `at`, with an elided one's apostrophe ("j'" of "j'ai"), or whole
// where an apostrophe joins its pieces ("quelqu'un").
std::string wordBefore(const std::vector<Pretoken>& tokens, std::size_t at) {
  const std::string& previous = tokens[at - 1].text;
  if (at >= 2 && tokens[at].separator.empty() && tokens[at - 1].separator.empty() && is_apostrophe(tokens[at - 1])) {
    return tokens[at - 2].text + "'";
  }
  if (at >= 3 && tokens[at - 1].separator.empty() && is_apostrophe(tokens[at - 2]) && tokens[at - 2].separator.empty()) {
    return tokens[at - 3].text + "'" + previous;
  }
  return previous;
}

// Whether `lower` is one of the short Spanish or French prepositions ("a", "de", "por"; "à",
// "de", "par").
bool isPreposition(std::string_view language, const std::string& lower) {
  static constexpr std::string_view kSpanish[] = {"a", "de", "en", "por", "con", "sin", "para", "hasta"};
  static constexpr std::string_view kFrench[] = {"à", "de", "en", "par", "avec", "sans", "pour", "sur"};
  return language == "es" ? listed(kSpanish, lower) : language == "fr" && listed(kFrench, lower);
}

// Whether token `at` opens a clause: it is the first, or a mark or a word said around the clause
// comes before it ("please book ...", "ok, buy ...", "bitte kauf ...").
bool opensClause(const std::vector<Pretoken>& tokens, std::size_t at, std::string_view language) {
  return at == 0 || isLoneMark(tokens[at - 1]) ||
         (!tokens[at].separator.empty() && is_discourse_word(language, tokens[at - 1].text));
}

// Whether the words before token `at` are a subject of a noun that opens its clause, in English
// and German: a determiner (or a German quantifier), any adjectives and a noun ("the customer",
// "my old friend", "the nice old friendly customer", "der Kunde", "jeder neue Kunde"), or a name or noun alone that is
// no verb said to someone ("Anna", "customers"), and token `at` is shaped as its verb: an English
// verb, with its "-s" or not, or a past form; a German word ending as a finite verb does ("kauft",
// "kaufte", "kaufen"); or a modal, an auxiliary or "to be".
bool nounSubjectBefore(const std::vector<Pretoken>& tokens, std::size_t at, std::string_view language) {
  if ((language != "en" && language != "de") || at < 1 || at >= tokens.size() || tokens[at].separator.empty()) {
    return false;
  }
  const std::string verb = quillory::text::toLower(tokens[at].text);
  const bool finite = is_modal(language, verb) || is_perfect_auxiliary(language, verb) || is_copula(language, verb) ||
                      (language == "en" ? is_a_verb(language, verb, true) || has_a_past_ending(language, verb)
                                        : has_ending(verb, "t") || has_ending(verb, "te") || has_ending(verb, "en") ||
                                              is_address_verb(language, verb));
  const std::string noun = quillory::text::toLower(tokens[at - 1].text);
  if (!finite || quillory::text::graphemeCount(noun) < 2 || is_function_word(language, noun) ||
      is_subject_pronoun(language, noun) || isDigits(noun)) {
    return false;
  }
  // A name or noun alone opens the clause before its verb and the verb's object ("Anna kauft
  // bücher at ..."); a verb there is said to someone ("frag jürgen at ...", "order books at ..."),
  // and a word right before "at" is a name's ("anna schmidt at ...").
  const bool objectAfter = at + 1 < tokens.size() && !tokens[at + 1].separator.empty() &&
                           quillory::text::graphemeCount(tokens[at + 1].text) >= 2 &&
                           quillory::text::toLower(tokens[at + 1].text) != "at";
  if (objectAfter && opensClause(tokens, at - 1, language) && !is_a_verb(language, noun, false) &&
      !is_address_verb(language, noun) && !is_discourse_word(language, noun) && !is_determiner(language, noun, false) &&
      !is_quantifier(language, noun)) {
    return true;
  }
  if (at < 2 || tokens[at - 1].separator.empty()) return false;
  std::size_t k = at - 1;
  while (k > 1 && !tokens[k - 1].separator.empty() && is_adjective_before_noun(language, tokens[k - 1].text)) --k;
  const std::string_view determiner = tokens[k - 1].text;
  return (is_determiner(language, determiner, false) || is_quantifier(language, determiner) ||
          (language == "de" && is_subject_pronoun(language, determiner))) &&
         opensClause(tokens, k - 1, language);
}

// Whether the word before token `at` is the subject of a clause: a subject pronoun (English "you"
// before a modal or an auxiliary), a subject of a noun (`nounSubjectBefore`), in English one contracted with a modal or an auxiliary ("we'll", "they've", "you'd": the word after it is the
// verb; "i'm" and "it's" say "is", whose complement may be a name), or in English "it" where it
// opens its clause (at the start, after a mark or a conjunction: "it points at ...", "and it costs
// ..."), where after a verb it is the object or the verb's question ("is it j smith at ...").
bool subjectBefore(const std::vector<Pretoken>& tokens, std::size_t at, std::string_view language) {
  if (at == 0) return false;
  const std::string before = with_straight_apostrophes(quillory::text::toLower(wordBefore(tokens, at)));
  if (is_subject_pronoun(language, before) || nounSubjectBefore(tokens, at, language)) return true;
  if (language == "en") {
    // "you", an object too, is the subject before a modal or an auxiliary ("you will meet ...").
    if (before == "you" && (is_modal(language, tokens[at].text) || is_perfect_auxiliary(language, tokens[at].text))) return true;
    for (const std::string_view contracted : {"'ll", "'ve", "'d"}) {
      if (!has_ending(before, contracted)) continue;
      const std::string subject = before.substr(0, before.size() - contracted.size());
      if (is_subject_pronoun(language, subject) || subject == "you" || subject == "it") return true;
    }
  }
  if (language != "en" || quillory::text::toLower(tokens[at - 1].text) != "it") return false;
  static constexpr std::string_view kConjunctions[] = {"and", "but", "so", "because", "that", "when", "if", "then",
                                                       "or", "while", "since", "though", "although", "now"};
  return at == 1 || isLoneMark(tokens[at - 2]) || listed(kConjunctions, quillory::text::toLower(tokens[at - 2].text));
}

// Whether token `at` is the verb right after the subject of its clause (`subjectBefore`), and not
// in a German clause whose verb comes last, which a conjunction or a relative pronoun before a
// pronoun opens ("weil er anna ... schrieb", "dem sie anna ... schrieb"); a noun's determiner
// opens its own clause ("der Kunde kauft ...").
bool verbAfterSubject(const std::vector<Pretoken>& tokens, std::size_t at, std::string_view language) {
  if (nounSubjectBefore(tokens, at, language)) return true;
  return subjectBefore(tokens, at, language) && (at < 2 || !opens_a_verb_final_clause(language, tokens[at - 2].text));
}

// Whether the count [start, match.end) thanks someone or is said in a saying: a number said
// before a word of thanks or the noun of a saying, right after it or after "de" or "fois" ("mil
// gracias", "un millón de gracias", "mille mercis", "mille fois merci", "tausend dank", "a las mil
// maravillas", "de mil amores", "voir trente-six chandelles"), counts nothing and stays as said.
bool countsThanks(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                  const NumberWordTest& isNumberWord) {
  static constexpr std::string_view kThanks[] = {"gracias",    "merci",  "mercis", "dank",
                                                 "danke",      "maravillas", "amores", "chandelles"};
  // A mark before the count may open the span (", mil").
  std::size_t from = start;
  while (from < match.end && isLoneMark(tokens[from])) ++from;
  if (!isNumberWord || from == match.end || match.end >= tokens.size() ||
      !isNumberWord(quillory::text::toLower(join_span(tokens, from, match.end)))) {
    return false;
  }
  std::size_t next = match.end;
  const auto wordAt = [&](std::size_t k) {
    return k < tokens.size() && !tokens[k].separator.empty() ? quillory::text::toLower(tokens[k].text) : std::string();
  };
  // A bare hundred or thousand of times says "often", no count ("je te l'ai dit mille fois", "mil
  // veces", "cent fois").
  static constexpr std::string_view kRoundCounts[] = {"cent", "mille", "cien", "mil"};
  const bool times = wordAt(next) == "fois" || wordAt(next) == "veces";
  if (times && match.end == from + 1 && listed(kRoundCounts, quillory::text::toLower(tokens[from].text))) return true;
  if (wordAt(next) == "de" || times) ++next;
  return listed(kThanks, wordAt(next));
}

// Whether the German number word at `start`, alone, is a noun after the article "ein" ("ein elf
// spielt": a team of eleven): "ein" is no count of a number, and a number it begins starts with it
// ("ein hundert"). Before a noun it counts the number is that noun's ("ein elf jahre altes kind");
// the noun is the subject where the clause ends or a word shaped as its verb follows. So it is after
// an article and an adjective where the clause ends or a verb in "-t" or "-te" follows ("die
// deutsche elf spielt heute": the team), and "elf" after a masculine article is the elf ("der elf
// im märchen", "dem elf"; "der" after a preposition is feminine: "mit der elf fahren" counts),
// before anything but a number or a noun it counts ("der elf jahre alte junge").
bool nounAfterGermanArticle(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                            std::string_view language, const NumberWordTest& isNumberWord) {
  if (language != "de" || !isNumberWord || start == 0 || match.end != start + 1 || tokens[start].separator.empty() ||
      !isNumberWord(quillory::text::toLower(tokens[start].text))) {
    return false;
  }
  const auto lower = [&](std::size_t k) { return quillory::text::toLower(tokens[k].text); };
  const bool ends = match.end == tokens.size() || tokens[match.end].separator.empty() || isLoneMark(tokens[match.end]);
  const std::string next = ends ? std::string() : lower(match.end);
  const bool finiteVerbNext = !ends && (has_ending(next, "t") || has_ending(next, "te") || is_modal(language, next) ||
                                        is_copula(language, next) || is_perfect_auxiliary(language, next));
  const std::string before = lower(start - 1);
  if (before == "ein") return ends || finiteVerbNext || has_ending(next, "en");
  // An article and the adjectives after it.
  std::size_t article = start - 1;
  while (article > 0 && !tokens[article].separator.empty() && is_adjective_before_noun(language, tokens[article].text)) --article;
  static constexpr std::string_view kArticles[] = {"der", "die", "das", "den", "dem", "eine", "einer"};
  if (article < start - 1 && listed(kArticles, lower(article)) && (ends || finiteVerbNext)) return true;
  const bool masculine = before == "dem" || before == "den" ||
                         (before == "der" && !(start >= 2 && (is_preposition_before_noun(language, tokens[start - 2].text) ||
                                                              is_function_word(language, tokens[start - 2].text))));
  return lower(start) == "elf" && masculine &&
         (ends || (!isNumberWord(next) && !is_word_of_time(language, next) && !is_counted_noun(language, tokens[match.end].text)));
}

// A German, Spanish or French saying whose number words count nothing, from `start`: it stays as
// said ("faire les quatre cents coups", "premier arrivé premier servi", "in null komma nichts",
// "se mettre sur son trente et un", with any determiner where "*" stands); some only where their
// clause ends ("il était moins une", "er ist auf hundert"; "auf hundert euro" counts).
std::optional<SpanMatch> numberSaying(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                      std::string_view language) {
  static const struct {
    std::string_view language;
    std::initializer_list<std::string_view> words;
    bool endsClause;
  } kSayings[] = {{"fr", {"les", "quatre", "cents", "coups"}, false},
                  {"fr", {"les", "cent", "pas"}, false},
                  {"fr", {"tous", "les", "trente-six", "du", "mois"}, false},
                  {"fr", {"un", "de", "perdu", "dix", "de", "retrouvés"}, false},
                  {"es", {"las", "mil", "y", "una", "noches"}, false},
                  {"es", {"cien", "años", "de", "soledad"}, false},
                  {"es", {"que", "ciento", "volando"}, false},
                  {"fr", {"premier", "arrivé", "premier", "servi"}, false},
                  {"fr", {"moins", "une"}, true},
                  {"fr", {"sur", "*", "trente", "et", "un"}, false},
                  {"de", {"null", "komma", "nichts"}, false},
                  {"de", {"auf", "hundert"}, true},
                  {"de", {"auf", "hundertachtzig"}, true}};
  for (const auto& saying : kSayings) {
    const std::size_t end = start + saying.words.size();
    if (saying.language != language || end > endLimit) continue;
    bool same = true;
    std::size_t k = start;
    for (const auto word : saying.words) {
      const std::string said = quillory::text::toLower(tokens[k].text);
      same = same && (k == start || !tokens[k].separator.empty()) &&
             (said == word || (word == "*" && is_determiner(language, said, false)));
      ++k;
    }
    if (same && saying.endsClause) same = end == tokens.size() || tokens[end].separator.empty() || isLoneMark(tokens[end]);
    if (same) return SpanMatch{join_span(tokens, start, end), end};
  }
  return std::nullopt;
}

// The French "premier" and "second" in each of their forms.
constexpr std::string_view kFrenchRanks[] = {"premier", "première", "premiers", "premières",
                                             "second",  "seconde",  "seconds",  "secondes"};

// Whether the French "premier" or "second" at `start`, in any of its forms, ranks nothing: after
// the noun it describes ("des matières premières", "un nombre premier"), after a count of the
// first ones, which is no rank of its own ("les deux premiers"), or after "en" where no noun
// follows it ("passe en premier": first). After a determiner, a preposition or a copula it is
// the rank ("au premier étage", "il est premier").
bool frenchRankOfNoOrder(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language) {
  if (language != "fr" || start == 0 || tokens[start].separator.empty() ||
      !listed(kFrenchRanks, quillory::text::toLower(tokens[start].text))) {
    return false;
  }
  const std::string before = quillory::text::toLower(tokens[start - 1].text);
  const bool ends = start + 1 == tokens.size() || tokens[start + 1].separator.empty() || isLoneMark(tokens[start + 1]);
  if (before == "en") return ends || is_function_word(language, tokens[start + 1].text);
  const bool lowerWord = std::all_of(tokens[start - 1].text.begin(), tokens[start - 1].text.end(),
                                     [](unsigned char c) { return (c >= 'a' && c <= 'z') || c >= 0x80; });
  return lowerWord && !is_determiner(language, before) && !is_function_word(language, before) &&
         !is_preposition_before_noun(language, before) && !is_copula(language, before) &&
         !is_adjective_before_noun(language, before);
}

// Whether the French match [start, match.end) is a count and "premier" after it ("deux premiers",
// which the ordinal grammar reads as one rank): the count is read alone. ("une seconde" is the
// unit of time.)
bool frenchCountBeforeRank(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           std::string_view language) {
  return language == "fr" && match.end > start + 1 && !tokens[match.end - 1].separator.empty() &&
         quillory::text::toLower(tokens[match.end - 1].text).rfind("premi", 0) == 0 &&
         listed(kFrenchRanks, quillory::text::toLower(tokens[match.end - 1].text)) &&
         itn::fr::cardinal::words_to_number(quillory::text::toLower(join_span(tokens, start, match.end - 1)));
}

// Whether the French "moins" or Spanish "menos" at `start` says "least" or "less" after the words
// of "at least" and "more or less" ("au moins", "du moins", "plus ou moins", "al menos", "por lo
// menos", "más o menos", "cuando menos"): no minus sign, so no number begins with it.
bool leastNoMinus(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language) {
  if (start == 0 || tokens[start].separator.empty()) return false;
  const std::string word = quillory::text::toLower(tokens[start].text);
  const std::string before = quillory::text::toLower(tokens[start - 1].text);
  static constexpr std::string_view kFrench[] = {"au", "du", "ou"};
  static constexpr std::string_view kSpanish[] = {"al", "lo", "o", "cuando"};
  return (language == "fr" && word == "moins" && listed(kFrench, before)) ||
         (language == "es" && word == "menos" && listed(kSpanish, before));
}

// How the German "komma" or "punkt", the French "virgule" or "point" or the Spanish "coma" or
// "punto" at `start` is read before a number: a decimal begins with its whole part, so after a
// word that is no number the word is the dictated comma or full stop ("ja komma fünf minuten" ->
// "ja , 5 min", "estuvo bien punto tres personas" -> "estuvo bien . tres personas"), never a
// decimal point with nothing before it ("ja 0,5 min"), and the number that follows it is read on
// its own; after a preposition, a determiner or another function word it is the noun of an item
// ("unter punkt zwei", "del punto dos"), and so is the point word opening a clause, where no
// sentence ends ("punkt zwei ist wichtig", "punto dos es importante"), but for what a grammar
// reads whole with it ("punkt drei uhr" -> "Punkt 3 Uhr"). Only a number after the word makes it a
// decimal's point: "punto final", "punto y coma" and "punkt punkt punkt" are the marks they say.
enum class MarkWord { kDecimalPoint, kMark, kNoun };
MarkWord markWordBeforeANumber(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                               std::string_view language, const NumberWordTest& isNumberWord) {
  if (!isNumberWord || start + 1 >= tokens.size() || tokens[start + 1].separator.empty() ||
      !numberWordAt(tokens, start + 1, isNumberWord)) {
    return MarkWord::kDecimalPoint;
  }
  const std::string word = quillory::text::toLower(tokens[start].text);
  const bool point = (language == "de" && word == "punkt") || (language == "fr" && word == "point") ||
                     (language == "es" && word == "punto");
  if (point && (start == 0 || isLoneMark(tokens[start - 1]))) {
    const bool readWhole = std::any_of(match.written.begin(), match.written.end(), [](unsigned char c) { return std::isalpha(c); });
    return readWhole ? MarkWord::kDecimalPoint : MarkWord::kNoun;
  }
  if (start == 0 || tokens[start].separator.empty()) return MarkWord::kDecimalPoint;
  const bool mark = point || (language == "de" && word == "komma") || (language == "fr" && word == "virgule") ||
                    (language == "es" && word == "coma");
  if (!mark || numberWordAt(tokens, start - 1, isNumberWord)) return MarkWord::kDecimalPoint;
  const std::string before = quillory::text::toLower(tokens[start - 1].text);
  if (is_preposition_before_noun(language, before) || is_determiner(language, before) || is_function_word(language, before)) {
    return MarkWord::kNoun;
  }
  return MarkWord::kMark;
}

// The French "moins" at `start` and the number after it, after "il est" or "il était", say the
// minutes before an hour left unsaid ("il est moins cinq", "il était moins une"; "il fait moins
// cinq" is a temperature): no minus and no count, they stay as said.
std::optional<SpanMatch> minutesBeforeTheHour(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language,
                                              const NumberWordTest& isNumberWord) {
  if (language != "fr" || !isNumberWord || start < 2 || start + 1 >= tokens.size() || tokens[start + 1].separator.empty() ||
      quillory::text::toLower(tokens[start].text) != "moins" || quillory::text::toLower(tokens[start - 2].text) != "il") {
    return std::nullopt;
  }
  const std::string verb = quillory::text::toLower(tokens[start - 1].text);
  if ((verb != "est" && verb != "était") || !isNumberWord(quillory::text::toLower(tokens[start + 1].text))) return std::nullopt;
  return SpanMatch{join_span(tokens, start, start + 2), start + 2};
}

// Whether the Spanish or French count of one of a second at [start, match.end) is the ordinal
// "second" before the noun it ranks ("un segundo plato", "un segundo intento", "une seconde
// chance"): a word follows that is no function word, no verb, no adverb and no word said around
// the clause ("un segundo más", "une seconde après", "un segundo de silencio" measure). It stays
// as said.
bool secondBeforeItsNoun(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                         std::string_view language) {
  if ((language != "es" && language != "fr") || match.end != start + 2 || match.end >= tokens.size() ||
      tokens[match.end].separator.empty() || tokens[start + 1].separator.empty()) {
    return false;
  }
  static constexpr std::string_view kSeconds[] = {"segundo", "segunda", "seconde", "second"};
  static constexpr std::string_view kOnes[] = {"un", "una", "une"};
  if (!listed(kOnes, quillory::text::toLower(tokens[start].text)) || !listed(kSeconds, quillory::text::toLower(tokens[start + 1].text))) {
    return false;
  }
  const std::string next = quillory::text::toLower(tokens[match.end].text);
  static constexpr std::string_view kAdverbs[] = {"más", "menos", "después", "antes", "ya", "plus", "moins", "après", "avant", "déjà"};
  const bool letters = std::all_of(next.begin(), next.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
  return letters && !listed(kAdverbs, next) && !has_ending(next, "mente") && !has_ending(next, "ment") &&
         !is_function_word(language, next) && !is_preposition_before_noun(language, next) && !is_discourse_word(language, next) &&
         !is_a_verb(language, next, false) && !is_copula(language, next) && !is_modal(language, next) &&
         !is_letter_and_word(language, next);
}

// Whether the French reading [start, match.end) takes the article "un" or "une" as the number of
// the ordinal after it ("un second" is no "1ᵈ"): the article stays a word and the ordinal is read
// alone ("un 2ᵈ").
bool frenchArticleBeforeOrdinal(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                                std::string_view language) {
  static constexpr std::string_view kOrdinals[] = {"premier", "premiers", "première", "premières",
                                                   "second",  "seconds",  "seconde",  "secondes"};
  return language == "fr" && match.end == start + 2 && !tokens[start + 1].separator.empty() &&
         (quillory::text::toLower(tokens[start].text) == "un" || quillory::text::toLower(tokens[start].text) == "une") &&
         listed(kOrdinals, quillory::text::toLower(tokens[start + 1].text)) && !match.written.empty() &&
         std::isdigit(static_cast<unsigned char>(match.written.front())) && match.written.find(' ') == std::string::npos &&
         static_cast<unsigned char>(match.written.back()) >= 0x80;
}

// Whether the German amount [start, match.end) in pounds is the weight: no word of its clause,
// back to the mark before and on to the mark after, asks for money ("ein pfund mehl", "ich will
// fünf pfund abnehmen"; "das kostet zwei pfund" is £2). It stays as said.
bool germanPoundOfWeight(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                         std::string_view language) {
  if (language != "de" || match.written.find("\u00A3") == std::string::npos) return false;
  bool pound = false;
  for (std::size_t k = start; k < match.end; ++k) pound = pound || quillory::text::toLower(tokens[k].text) == "pfund";
  if (!pound) return false;
  const auto stop = [&](std::size_t k) {
    const std::string& word = tokens[k].text;
    return word == "." || word == "!" || word == "?" || word == ";";
  };
  std::size_t from = start;
  while (from > 0 && !stop(from - 1)) --from;
  for (std::size_t k = from; k < tokens.size() && !stop(k); ++k) {
    if (itn::de::money::is_money_word(tokens[k].text)) return false;
  }
  return true;
}

// Whether the German "punkt" at [start, match.end) says a clock time is sharp, not a full stop: the
// words after it read as a clock ("punkt acht uhr", "Punkt halb acht"), or after a preposition of
// time an hour follows ("um punkt zwölf"). It is then the noun, written "Punkt".
bool sharpBeforeClock(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                      std::string_view language, const SpanClassifier& classify) {
  if (language != "de" || !classify || match.end != start + 1 || match.end == tokens.size() ||
      quillory::text::toLower(tokens[start].text) != "punkt" || tokens[match.end].separator.empty()) {
    return false;
  }
  // A clock takes at most four words ("zehn nach halb acht"); the German chain writes each with "Uhr".
  constexpr std::size_t kClockWords = 4;
  for (std::size_t end = match.end + 1; end <= std::min(tokens.size(), match.end + kClockWords); ++end) {
    const auto read = classify(join_span(tokens, match.end, end));
    if (read && read->find("Uhr") != std::string::npos) return true;
  }
  static constexpr std::string_view kTimePrepositions[] = {"um", "ab", "bis", "gegen"};
  const auto hour = itn::de::time::parse_time_number(quillory::text::toLower(tokens[match.end].text));
  return start > 0 && listed(kTimePrepositions, quillory::text::toLower(tokens[start - 1].text)) && hour &&
         *hour <= 24;
}

// Whether the count [start, match.end), or the amount or measure it begins ("treinta euros"),
// follows a number word that stays a word ("tres cincuenta", "dos treinta euros", "drei
// fünfzig", "trois cinquante": a price said the short way, or two numbers): written, it would
// read as half the words said and half their digits, so it stays a word too.
bool afterNumberLeftAWord(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                          const NumberWordTest& isNumberWord, const SpanClassifier& classify) {
  if (!isNumberWord || !classify || start == 0 || tokens[start].separator.empty() ||
      !isNumberWord(quillory::text::toLower(tokens[start].text)) ||
      match.written.find_first_of("0123456789") == std::string::npos) {
    return false;
  }
  // The indefinite article is one only as a word ("ein elf jahre altes kind", "un dos").
  static constexpr std::string_view kArticles[] = {"ein", "eine", "einen", "einem", "einer", "un", "una", "une"};
  const std::string& before = tokens[start - 1].text;
  const std::string lower = quillory::text::toLower(before);
  if (!isNumberWord(lower) || listed(kArticles, lower)) return false;
  const auto read = classify(before);
  return !read || !acceptable(*read, before);
}

// Whether the Spanish clock read at [start, match.end) ends at a number word with another right
// after it ("las nueve uno cinco"): its minutes are cut out of digits said one by one, which say
// a clock's minutes only after a zero ("las nueve cero cinco"), so the whole stays as said.
bool clockCutFromDigits(const std::vector<Pretoken>& tokens, const SpanMatch& match, std::string_view language,
                        const NumberWordTest& isNumberWord) {
  if (language != "es" || !isNumberWord || match.end >= tokens.size() || tokens[match.end].separator.empty() ||
      match.written.find(':') == std::string::npos) {
    return false;
  }
  return isNumberWord(quillory::text::toLower(tokens[match.end - 1].text)) &&
         isNumberWord(quillory::text::toLower(tokens[match.end].text));
}

// Whether the reading of [start, end) takes the "dos" of a Spanish "dos puntos" or the "deux" of a
// French "deux points" after it: said before its "puntos", the word is the colon or a count of
// points, never a digit or the minutes of the number before it ("tres dos puntos más" is no 32,
// "huit heures deux points ..." no 8 h 02).
bool takesTheTwoOfAColon(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end, std::string_view language) {
  if (end <= start + 1 || end >= tokens.size() || tokens[end].separator.empty()) return false;
  const std::string two = quillory::text::toLower(tokens[end - 1].text);
  const std::string points = quillory::text::toLower(tokens[end].text);
  return (language == "es" && two == "dos" && points == "puntos") || (language == "fr" && two == "deux" && points == "points");
}

// Whether the address read at [start, end) ends in a letter said alone after its whole ending
// ("w w w point exemple point fr s il vous plaît", "... dot com u know"): the recogniser writes
// an elided word or a pronoun so, and a letter after the ending is no part of it.
bool letterAfterEnding(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end, std::string_view written) {
  if (end < start + 3 || end > tokens.size() || tokens[end - 1].separator.empty() || tokens[end - 2].separator.empty()) {
    return false;
  }
  const std::string letter = quillory::text::toLower(tokens[end - 1].text);
  const std::string ending = quillory::text::toLower(tokens[end - 2].text);
  if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z' || written.size() < ending.size() + 2) return false;
  const std::string lower = quillory::text::toLower(written);
  const std::string_view before = std::string_view(lower).substr(0, lower.size() - 1);
  return lower.back() == letter[0] && before.size() > ending.size() && before.substr(before.size() - ending.size()) == ending &&
         before[before.size() - ending.size() - 1] == '.' && itn::en::ends_in_known_ending(before);
}

// The French hour words around a reading of hours at [start, match.end): a clock written with its
// "h" takes the "heures" said again after it ("huit heures et demie heures" is "8 h 30"), and a
// count of hours that no clock holds (the time grammar reads those up to 23 with their minutes)
// before a count of minutes stays as said with it ("à cent heures dix"), never a duration and a
// number that read as a clock.
void frenchHourWords(const std::vector<Pretoken>& tokens, std::size_t start, SpanMatch& match,
                     const NumberWordTest& isNumberWord) {
  if (match.end >= tokens.size() || tokens[match.end].separator.empty()) return;
  const std::string next = quillory::text::toLower(tokens[match.end].text);
  const std::string& written = match.written;
  const std::size_t h = written.rfind(" h");
  if (h == std::string::npos || h == 0 || written[h - 1] < '0' || written[h - 1] > '9') return;
  const std::string_view after = std::string_view(written).substr(h + 2);
  const bool minutes = after.size() == 3 && after[0] == ' ' && isDigits(after.substr(1));
  if ((after.empty() || minutes) && (next == "heures" || next == "heure")) {
    ++match.end;
  } else if (after.empty() && isDigits(std::string_view(written).substr(0, h)) && isNumberWord && isNumberWord(next) &&
             !takesTheTwoOfAColon(tokens, start, match.end + 1, "fr")) {
    ++match.end;
    match.written = join_span(tokens, start, match.end);
  }
}

// The signs an amount is written with, and the words of a currency's hundredths.
constexpr std::string_view kCurrencySigns[] = {"\u20AC", "$", "\u00A3", "\u00A5", "CHF"};
constexpr std::string_view kMinorUnits[] = {"cent",    "cents",    "pence",   "penny",    "centimes",
                                            "centime", "céntimos", "céntimo", "centavos", "centavo"};

// Whether the amount read at [start, match.end) is written with its hundredths ("2,50 €") and the
// word that names them follows it ("deux euros cinquante centimes"): the amount says them already,
// so the word is no more of the sentence than the count before it.
bool hundredthsNameLeftOver(const std::vector<Pretoken>& tokens, const SpanMatch& match) {
  const std::string& written = match.written;
  const std::size_t comma = written.find(',');
  const bool hundredths = comma != std::string::npos && comma + 2 < written.size() && isDigits(written.substr(comma + 1, 2)) &&
                          !isDigits(written.substr(comma + 3, 1));
  return hundredths && match.end < tokens.size() && !tokens[match.end].separator.empty() &&
         listed(kMinorUnits, quillory::text::toLower(tokens[match.end].text)) &&
         std::any_of(std::begin(kCurrencySigns), std::end(kCurrencySigns), [&](std::string_view sign) { return written.find(sign) != std::string::npos; });
}

bool writtenAsAmount(std::string_view written) {
  return std::any_of(std::begin(kCurrencySigns), std::end(kCurrencySigns), [&](std::string_view sign) { return written.find(sign) != std::string_view::npos; });
}

// The words that join an amount's hundredths to it ("and", "und", "y", "con", "et").
constexpr std::string_view kMinorJoiners[] = {"and", "und", "y", "con", "et"};

// The words that join two amounts ("five dollars fifty and six dollars", "cinq euros ou six euros").
constexpr std::string_view kAmountJoiners[] = {"and", "or", "und", "oder", "y", "o", "et", "ou"};

// Where the amount read at [start, match.end) is followed by a count of its minor unit that the
// amount could not take ("fünf euro hundert cent": hundredths past 99), the end of that unit: the
// whole stays as said, never half read ("€5 100 cent"). Nothing where no such count follows.
std::optional<std::size_t> minorUnitLeftOver(const std::vector<Pretoken>& tokens, const SpanMatch& match,
                                             const NumberWordTest& isNumberWord) {
  if (!isNumberWord || !writtenAsAmount(match.written)) return std::nullopt;
  std::size_t k = match.end;
  // The word that joins the count to the amount.
  if (k < tokens.size() && !tokens[k].separator.empty() && listed(kMinorJoiners, quillory::text::toLower(tokens[k].text))) ++k;
  const std::size_t counted = k;
  while (k < tokens.size() && !tokens[k].separator.empty() && isNumberWord(quillory::text::toLower(tokens[k].text))) ++k;
  if (k == counted || k >= tokens.size() || tokens[k].separator.empty() ||
      !listed(kMinorUnits, quillory::text::toLower(tokens[k].text))) {
    return std::nullopt;
  }
  return k + 1;
}

// For each token, whether a word of money stands before it in its clause, back to the last ".",
// "!", "?" or ";" ("ça coûte cinq livres"), found for every token in one pass.
std::vector<bool> frenchMoneyWordsBefore(const std::vector<Pretoken>& tokens) {
  std::vector<bool> before(tokens.size(), false);
  bool seen = false;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    before[k] = seen;
    const std::string& word = tokens[k].text;
    if (word == "." || word == "!" || word == "?" || word == ";") {
      seen = false;
    } else if (!seen) {
      seen = itn::fr::money::is_money_word(word);
    }
  }
  return before;
}

// The longest French amount from `start` whose currency's name is also a noun's ("cinq livres"),
// read as money after a word of money in its clause.
std::optional<SpanMatch> frenchAmountAfterMoneyWord(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit) {
  for (std::size_t end = endLimit; end > start; --end) {
    if (auto written = itn::fr::money::parse_after_money_word(join_span(tokens, start, end))) return SpanMatch{std::move(*written), end};
  }
  return std::nullopt;
}

// Whether the word at `k` is a particle of a German verb, said apart from it last in the clause,
// though it may be a number word too ("ein"): no number word follows it, before which it may begin
// a number ("tippe zwölf ein", "tippe ... punkt eins ein"; a number ends in "eins").
bool particleNoNumber(const std::vector<Pretoken>& tokens, std::size_t k, const NumberWordTest& isNumberWord) {
  const bool numberAfter = k + 1 < tokens.size() && numberWordAt(tokens, k + 1, isNumberWord);
  return is_german_particle(tokens[k].text) && !numberAfter;
}

// Whether the German reading from `start` to `end` ends in the half of the noun after it ("drei
// stunden und eine halbe minute": the half minute is no half of the hours), which reads with it.
bool halfOfTheNounAfter(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end, std::string_view language,
                        const SpanClassifier& classify) {
  if (language != "de" || end < start + 2 || end >= tokens.size() || tokens[end].separator.empty()) return false;
  const std::string half = quillory::text::toLower(tokens[end - 1].text);
  if (half != "halbe" && half != "halber" && half != "halbes") return false;
  const std::string next = quillory::text::toLower(tokens[end].text);
  if (is_counted_noun(language, next) || is_word_of_time(language, next)) return true;
  const std::string span = join_span(tokens, end - 2, end + 1);
  const auto written = classify(span);
  return written && acceptable(*written, span);
}

// Whether a German reading of more than one word, from `start` to `end`, ends in such a particle
// ("auf sieben uhr ein", "hundert euro ein"): the reading ends before it, in every class.
bool endsInGermanParticle(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end, std::string_view language,
                          const NumberWordTest& isNumberWord) {
  return language == "de" && isNumberWord && end >= start + 2 && end <= tokens.size() && !tokens[end - 1].separator.empty() &&
         particleNoNumber(tokens, end - 1, isNumberWord);
}

}  // namespace

bool cuts_address_number(const std::vector<Pretoken>& tokens, std::size_t end, std::string_view written,
                         const NumberWordTest& isNumberWord, const SpanClassifier& classify) {
  if (!isNumberWord || end >= tokens.size() || written.empty() || !endsWithDigit(std::string(written)) ||
      tokens[end].separator.empty() || !itn::en::is_whole_address(written)) {
    return false;
  }
  if (particleNoNumber(tokens, end, isNumberWord)) return false;
  return numberGoesOn(tokens, end, true, isNumberWord, classify);
}

bool begins_inside_number(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view written,
                          const NumberWordTest& isNumberWord, const SpanClassifier& classify) {
  if (!isNumberWord || start == 0 || start >= tokens.size() || written.empty() || written[0] < '0' || written[0] > '9' ||
      tokens[start].separator.empty() || !itn::en::is_whole_address(written)) {
    return false;
  }
  return numberGoesOn(tokens, start - 1, false, isNumberWord, classify);
}

namespace {

// Whether the apostrophe at `k` opens a word and one after it closes a later word, or the other
// way: a pair of single quotation marks ("'kate at gmail dot com'"), not the apostrophe inside a
// word ("o'brien", "l'adresse").
bool opensQuote(const std::vector<Pretoken>& tokens, std::size_t k) {
  return is_apostrophe(tokens[k]) && (k == 0 || !tokens[k].separator.empty()) && k + 1 < tokens.size() &&
         tokens[k + 1].separator.empty();
}
bool closesQuote(const std::vector<Pretoken>& tokens, std::size_t k) {
  return k > 0 && is_apostrophe(tokens[k]) && tokens[k].separator.empty() && (k + 1 == tokens.size() || !tokens[k + 1].separator.empty());
}
bool quotePairs(const std::vector<Pretoken>& tokens, std::size_t k) {
  if (opensQuote(tokens, k)) {
    for (std::size_t j = k + 2; j < tokens.size(); ++j) {
      if (closesQuote(tokens, j)) return true;
    }
  } else if (closesQuote(tokens, k)) {
    for (std::size_t j = k; j-- > 0;) {
      if (opensQuote(tokens, j)) return true;
    }
  }
  return false;
}

}  // namespace

bool begins_inside_a_word(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view written) {
  return start > 0 && start < tokens.size() && tokens[start].separator.empty() &&
         ((is_apostrophe(tokens[start - 1]) && !quotePairs(tokens, start - 1)) || is_apostrophe(tokens[start])) &&
         itn::en::is_whole_address(written);
}

bool ends_inside_a_word(const std::vector<Pretoken>& tokens, std::size_t end, std::string_view written) {
  return end < tokens.size() && end > 0 && tokens[end].separator.empty() && is_apostrophe(tokens[end]) &&
         !quotePairs(tokens, end) && itn::en::is_whole_address(written);
}

bool word_after_spelled_ending(const std::vector<Pretoken>& tokens, std::size_t end, std::string_view written) {
  if (end < 2 || end > tokens.size() || tokens[end - 1].separator.empty() || tokens[end - 2].separator.empty() ||
      quillory::text::graphemeCount(tokens[end - 2].text) != 1 || quillory::text::graphemeCount(tokens[end - 1].text) < 2 ||
      !itn::en::is_whole_address(written)) {
    return false;
  }
  const std::string word = quillory::text::toLower(tokens[end - 1].text);
  const std::string lower = quillory::text::toLower(std::string(written));
  const auto dot = lower.rfind('.');
  if (dot == std::string::npos || lower.find_first_of("/:@", dot) != std::string::npos) return false;
  const std::string_view label = std::string_view(lower).substr(dot + 1);
  return label.size() > word.size() && label.substr(label.size() - word.size()) == word &&
         itn::en::is_known_ending(label.substr(0, label.size() - word.size()));
}

bool title_without_name(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                        std::string_view language) {
  if (start >= tokens.size() || match.end != start + 1) return false;
  const std::string word = quillory::text::toLower(tokens[start].text);
  // Every French form of address is a title.
  const bool title = language == "en"   ? itn::en::whitelist::is_title(word)
                     : language == "de" ? itn::de::whitelist::is_title(word)
                     : language == "es" ? itn::es::whitelist::is_title(word)
                     : language == "fr" ? itn::fr::whitelist::parse(word).has_value()
                                        : false;
  if (!title) return false;
  if (match.end == tokens.size() || !quillory::text::hasLetterOrNumber(tokens[match.end].text)) return true;
  const std::string next = quillory::text::toLower(tokens[match.end].text);
  // Spanish says its common past forms of "say", "do", "give" ... without the stressed ending.
  static constexpr std::string_view kSpanishIrregularPasts[] = {"dijo", "hizo", "dio",  "vio",   "puso",  "tuvo", "estuvo",
                                                                "pudo", "quiso", "supo", "vino", "trajo", "fue"};
  const bool romance = language == "es" || language == "fr";
  if (has_a_past_ending(language, next) || is_chiefly_a_verb(language, next) || is_copula(language, next) ||
      is_modal(language, next) ||
      (romance && (is_function_word(language, next) || isPreposition(language, next) ||
                   is_perfect_auxiliary(language, next) || (language == "es" && listed(kSpanishIrregularPasts, next))))) {
    return true;
  }
  // A Spanish or French title keeps its article ("el Dr. García", "le Dʳ Martin"); an English or
  // German one after an article or a subject is a noun or a verb ("the doctor said", "she misses
  // her").
  if (romance || start == 0) return false;
  const std::string before = quillory::text::toLower(tokens[start - 1].text);
  return is_determiner(language, before, false) || is_subject_pronoun(language, before);
}

bool half_of_the_word_before(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                             std::string_view language) {
  if (language != "fr" || start == 0 || match.end != start + 1 || quillory::text::toLower(tokens[start - 1].text) != "et") {
    return false;
  }
  const std::string word = quillory::text::toLower(tokens[start].text);
  return word == "demi" || word == "demie";
}

bool inside_dotted_numbers(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           const NumberWordTest& isNumberWord, const SpanClassifier& classify) {
  if (!isNumberWord || start >= tokens.size() || match.end > tokens.size()) return false;
  const std::string& written = match.written;
  // A reading may take the point before its number itself ("punto doce" is ".12").
  const bool ownPoint = written.size() >= 2 && written[0] == '.' && written[1] >= '0' && written[1] <= '9';
  if (!ownPoint && (written.empty() || written[0] < '0' || written[0] > '9')) return false;
  const bool before = start > 0 && (ownPoint ? numberWordAt(tokens, start - 1, isNumberWord)
                                             : pointBeforeNumber(tokens, start - 1, false, isNumberWord, classify));
  return before || (match.end < tokens.size() && pointBeforeNumber(tokens, match.end, true, isNumberWord, classify));
}

bool counts_before_address(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           const NumberWordTest& isNumberWord) {
  if (!isNumberWord || start == 0 || start >= tokens.size()) return false;
  const std::size_t at = match.written.find('@');
  if (at == std::string::npos || quillory::text::toLower(tokens[start].text) != match.written.substr(0, at)) return false;
  return isNumberWord(quillory::text::toLower(tokens[start - 1].text));
}

bool verb_before_address(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                         std::string_view language) {
  if (start >= tokens.size()) return false;
  const std::size_t at = match.written.find('@');
  const std::string first = quillory::text::toLower(tokens[start].text);
  if (match.written.compare(0, first.size(), first) != 0) return false;
  // The word after a subject is its verb, no host's name, and a dot after it the noun ("we use
  // dot net at work").
  if (at == std::string::npos) {
    return quillory::text::graphemeCount(first) > 1 && match.written.size() > first.size() &&
           match.written[first.size()] == '.' && verbAfterSubject(tokens, start, language);
  }
  // A spelled letter is no verb ("she has j smith at ..."), and a subject pronoun begins no name
  // that goes on after it ("he a b at ...").
  if (quillory::text::graphemeCount(first) == 1) return false;
  // An English verb said to someone at the start of a clause, a noun as much or not, is no name of
  // one word: its "at" is the sentence's ("look at cnn dot com", "please apply at jobs dot com",
  // "book at hotels dot com today"); a word that names a role's mailbox stays the name ("support at
  // acme dot io", "help at ..."), as does a given name ("mark at ...").
  if (language == "en" && at == first.size() && opensClause(tokens, start, language) && !itn::en::is_role_mailbox(first) &&
      (is_chiefly_a_verb(language, first) || is_a_verb(language, first, false))) {
    return true;
  }
  if (is_subject_pronoun(language, first) && match.written.size() > first.size() && match.written[first.size()] != '@') {
    return true;
  }
  if (has_a_verb_ending(language, first)) return true;
  if (start == 0) return false;
  const std::string_view before = tokens[start - 1].text;
  if (is_perfect_auxiliary(language, before)) {
    if (auxiliary_alone_makes_a_verb(language)) return true;
    return start >= 2 && subjectBefore(tokens, start - 1, language) && looks_like_a_participle(language, first);
  }
  // English puts the verb right after a modal ("we will meet at ..."); German puts it last.
  if (language == "en" && is_modal(language, before) && start >= 2 && subjectBefore(tokens, start - 1, language)) {
    return true;
  }
  return verbAfterSubject(tokens, start, language);
}

bool plain_word_before_spelled_name(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                                    std::string_view language, const NumberWordTest& isNumberWord) {
  if (!isNumberWord || match.end > tokens.size() || start >= match.end) return false;
  // The first word is every token up to the next blank ("cat's").
  std::size_t next = start + 1;
  while (next < match.end && tokens[next].separator.empty()) ++next;
  if (next >= match.end) return false;
  const std::string first = quillory::text::toLower(join_span(tokens, start, next));
  const std::string word = with_straight_apostrophes(first);
  const auto beginsWith = [&](const std::string& piece) { return match.written.compare(0, piece.size(), piece) == 0; };
  const std::string after = quillory::text::toLower(tokens[next].text);
  if (!itn::en::is_whole_address(match.written) || !(beginsWith(first) || beginsWith(word)) ||
      quillory::text::graphemeCount(first) < 2 || isNumberWord(first) || isDigits(first)) {
    return false;
  }
  // A letter the address writes as a digit ("o" of "john o five") is one of the name's digits.
  const bool readAsDigit = match.written.size() > first.size() && match.written[first.size()] >= '0' &&
                           match.written[first.size()] <= '9';
  const std::u32string scalars = quillory::text::scalars(after);
  if (!readAsDigit &&
      ((scalars.size() == 1 && quillory::text::isLetter(scalars[0])) || is_letter_and_word(language, after))) {
    return true;
  }
  if (!readAsDigit && !isDigits(after) && !isNumberWord(after)) return false;
  // At the start of a clause a verb is said to someone, noun as much as verb or not ("book one
  // two at ...", "please order one two at ..."): an e-mail address's name is the digits.
  const bool imperative = match.written.find('@') != std::string::npos && opensClause(tokens, start, language) &&
                          is_a_verb(language, word, false);
  return imperative || has_a_past_ending(language, word) || is_address_verb(language, word) ||
         is_chiefly_a_verb(language, word) || is_function_word(language, word) || is_discourse_word(language, word);
}

bool letter_word_before_digits(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                               std::string_view language, const NumberWordTest& isNumberWord,
                               const SpanClassifier& classify) {
  if (!isNumberWord || match.end > tokens.size() || start >= match.end) return false;
  const auto lower = [&](std::size_t k) { return quillory::text::toLower(tokens[k].text); };
  std::size_t k = start;
  while (k < match.end && (k == start || !tokens[k].separator.empty()) && is_letter_and_word(language, lower(k))) ++k;
  if (k == start || k >= match.end || tokens[k].separator.empty() || !itn::en::is_whole_address(match.written)) return false;
  // Of one word said twice the first is the sentence's, the second the letter ("escribe a a b c
  // arroba ...", "escribe a a uno dos arroba ...").
  if (k >= start + 2 && lower(start) == lower(start + 1)) return true;
  // One such word is the letter where the sentence cannot have it: at the start of a clause or
  // after "is" ("a uno dos arroba ...", "mi correo es a uno dos ..."), as the second of one word
  // said twice, "e" (the conjunction before an "i" sound alone) and "u" but before an "o" sound
  // ("siete u ocho").
  const std::string word = lower(start);
  const bool clauseStart = start == 0 || isLoneMark(tokens[start - 1]);
  // A country code after a spoken dot that is also "is" ("punto es") is no verb.
  const bool copula = !clauseStart && is_copula(language, tokens[start - 1].text) &&
                      !(start >= 2 && classify && classify(tokens[start - 2].text) == std::optional<std::string>("."));
  // After a preposition such a word is the letter too ("envoie-le à a b arobase ...").
  const auto letterBefore = [&](const std::string& after) {
    return clauseStart || copula || lower(start - 1) == word || word == "e" || (word == "u" && after != "ocho") ||
           isPreposition(language, lower(start - 1));
  };
  // Before one letter alone that is the first part of the name, such a word is the sentence's
  // too ("escribe a e punto garcia arroba ...", "manda a y arroba ...").
  const std::string second = lower(start + 1);
  const std::string written = quillory::text::toLower(match.written);
  if (!tokens[start + 1].separator.empty() && quillory::text::graphemeCount(second) == 1 &&
      written.compare(0, word.size() + second.size(), word + second) == 0 && written.size() > word.size() + second.size() &&
      std::string_view(".@_-").find(written[word.size() + second.size()]) != std::string_view::npos) {
    return !letterBefore(second);
  }
  const std::string after = lower(k);
  if (!isDigits(after) && !isNumberWord(after)) return false;
  // Two such words before the digits are the sentence's ("y a tres cuatro ...").
  if (k > start + 1) return true;
  return !letterBefore(after);
}

bool object_before_address(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           std::string_view language, const NumberWordTest& isNumberWord) {
  if ((language != "en" && language != "de") || !isNumberWord || start == 0 || start >= tokens.size() ||
      tokens[start].separator.empty()) {
    return false;
  }
  const std::string name = quillory::text::toLower(tokens[start].text);
  const std::size_t at = match.written.find('@');
  if (at == std::string::npos || quillory::text::toLower(match.written.substr(0, at)) != name ||
      quillory::text::graphemeCount(name) < 2 || isNumberWord(name) || isDigits(name)) {
    return false;
  }
  // The particle of an English phrasal verb is no name ("look it up at ...", "log in at ...").
  static constexpr std::string_view kEnglishParticles[] = {"up", "out", "in", "on", "off", "down", "back", "away", "over", "around"};
  if (language == "en" && listed(kEnglishParticles, name)) return true;
  // After a form of "be" an adjective, its comparative, a participle or an adverb is what the
  // subject is, no name ("they are great at ...", "prices are lower at ...", "tickets are sold at
  // ...", "he is always at ..."), where a name is the subject's ("my email is john at ...").
  static constexpr std::string_view kEnglishAdverbsAfterBe[] = {"always", "never", "often",  "sometimes", "usually",
                                                               "rarely", "still", "already", "also",      "online"};
  const auto adverb = [&](const std::string& word) { return has_ending(word, "ly") || listed(kEnglishAdverbsAfterBe, word); };
  const auto describes = [&](const std::string& word) {
    const bool comparative = has_ending(word, "er") && is_adjective_before_noun(language, word.substr(0, word.size() - 2));
    return is_adjective_before_noun(language, word) || comparative || has_a_past_ending(language, word);
  };
  const auto predicate = [&] { return describes(name) || adverb(name); };
  // A form of "be" may be said short after an apostrophe ("they're", "it's", "i'm").
  const auto copulaAt = [&](std::size_t k) {
    static constexpr std::string_view kShort[] = {"re", "s", "m"};
    if (is_copula(language, tokens[k].text)) return true;
    return language == "en" && k >= 2 && tokens[k].separator.empty() && is_apostrophe(tokens[k - 1]) &&
           tokens[k - 1].separator.empty() && listed(kShort, quillory::text::toLower(tokens[k].text));
  };
  // A word of place or time after what the subject is says where or when, no name ("books are
  // cheap here at ...", "available now at ...").
  static constexpr std::string_view kEnglishPlaceOrTime[] = {"here", "there", "now", "today", "tonight", "too", "again"};
  if (language == "en" && listed(kEnglishPlaceOrTime, name) && describes(quillory::text::toLower(tokens[start - 1].text))) {
    return true;
  }
  if (language == "en" && predicate()) {
    // An adverb may stand between ("she is rarely online at ...").
    std::size_t be = start - 1;
    while (be > 0 && adverb(quillory::text::toLower(tokens[be].text))) --be;
    if (copulaAt(be)) return true;
  }
  const auto determinerAt = [&](std::size_t k) {
    return is_determiner(language, tokens[k].text, false) || is_quantifier(language, tokens[k].text);
  };
  // English puts no name after an article or possessive and the adjectives after it ("my old
  // friend at ...").
  if (language == "en") {
    std::size_t k = start - 1;
    while (k > 0 && !tokens[k].separator.empty() && is_adjective_before_noun(language, tokens[k].text)) --k;
    if (determinerAt(k)) return true;
  }
  const auto afterSubjectAt = [&](std::size_t k) {
    return k >= 1 && !tokens[k].separator.empty() && verbAfterSubject(tokens, k, language);
  };
  // The verb after a subject may have a determiner and up to two words that describe the object
  // between it and the object ("she bought cheap books at ...", "sie kaufte billige bücher at
  // ..."); a function word or a number between makes the word no object of it.
  const auto describesObject = [&](std::size_t k) {
    const std::string word = quillory::text::toLower(tokens[k].text);
    return !tokens[k].separator.empty() && quillory::text::graphemeCount(word) >= 2 && !is_function_word(language, word) &&
           !isNumberWord(word) && !isDigits(word) && !is_subject_pronoun(language, word) && !is_copula(language, word) &&
           !is_perfect_auxiliary(language, word) && !is_modal(language, word) &&
           (!is_address_verb(language, word) || is_adjective_before_noun(language, word)) &&
           !(language == "en" && is_object_pronoun(word));
  };
  // A verb at the start of a clause is said to someone ("buy tickets at ...", "please book cheap
  // seats at ...", "bitte kauf bücher at ...").
  const auto imperativeAt = [&](std::size_t k) {
    return opensClause(tokens, k, language) && !is_discourse_word(language, tokens[k].text) &&
           is_a_verb(language, tokens[k].text, false);
  };
  std::size_t verb = start - 1;
  bool verbFound = false;
  for (std::size_t k = start - 1; k + 5 > start; --k) {
    if (!afterSubjectAt(k) && !imperativeAt(k)) {
      if (k == 0) break;
      continue;
    }
    // English puts the participle of its perfect right after the auxiliary ("she has bought
    // cheap books at ..."), its infinitive right after a modal or "do" ("i can email john at
    // ...", "she can buy cheap books at ..."), and an adverb in "-ly" before either ("she
    // quickly emailed john at ..."): the word after them is the verb.
    while (language == "en" && k + 1 < start &&
           ((is_perfect_auxiliary(language, tokens[k].text) && looks_like_a_participle(language, tokens[k + 1].text)) ||
            is_modal(language, tokens[k].text) || has_ending(quillory::text::toLower(tokens[k].text), "ly"))) {
      ++k;
    }
    std::size_t between = k + 1;
    if (between < start && determinerAt(between)) ++between;
    bool described = true;
    for (std::size_t m = between; m < start && described; ++m) described = describesObject(m);
    if (described) {
      verb = k;
      verbFound = true;
    }
    break;
  }
  if (verb + 1 == start && determinerAt(verb)) {
    // A German determiner may be a relative pronoun ("die Frau, die anna at ... kennt"), so the
    // verb before it decides.
    if (verb == 0 || tokens[verb].separator.empty()) return false;
    --verb;
  }
  const std::string word = quillory::text::toLower(tokens[verb].text);
  const bool afterSubject = verbFound || afterSubjectAt(verb);
  // German puts the participle of its perfect, and the infinitive after a modal, last, after the
  // address ("sie hat bücher at ... gekauft", "er kann bücher at ... kaufen"): that is the verb.
  const bool modal = is_modal(language, word);
  if (language == "de" && afterSubject && (is_perfect_auxiliary(language, word) || modal)) {
    if (match.end >= tokens.size() || tokens[match.end].separator.empty()) return false;
    const std::string last = quillory::text::toLower(tokens[match.end].text);
    return (modal ? has_ending(last, "en") : looks_like_a_participle(language, last)) && !is_address_verb(language, last);
  }
  if (is_address_verb(language, word) || is_perfect_auxiliary(language, word) || modal || is_copula(language, word) ||
      is_function_word(language, word) || is_subject_pronoun(language, word)) {
    return false;
  }
  return afterSubject || has_a_past_ending(language, word);
}

bool determiner_before_dot(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           std::string_view language, const NumberWordTest& isNumberWord,
                           const SpanClassifier& classify) {
  if (language.empty() || start >= tokens.size() || match.end > tokens.size()) return false;
  const std::string lower = quillory::text::toLower(match.written);
  if (lower.find('@') != std::string::npos || lower.find("www.") != std::string::npos ||
      lower.find("://") != std::string::npos || !itn::en::is_whole_address(lower)) {
    return false;
  }
  // Numbers and dots alone are an IP address, whose "un" is the number ("un point deux ...").
  if (lower.find_first_not_of("0123456789.") == std::string::npos) return false;
  std::size_t dot = start + 1;
  for (; dot < match.end; ++dot) {
    const auto written = classify(tokens[dot].text);
    if (written && *written == ".") break;
  }
  if (dot == match.end) return false;
  const auto functionWord = [&](std::string_view word) {
    return is_determiner(language, word, false) || is_function_word(language, word);
  };
  // A determiner alone before the first of two dots or more is the host's first label ("log in at
  // my dot site dot com"), where before one dot it is the sentence's ("the dot com bubble").
  const bool firstOfLabels = language == "en" && dot == start + 1 && is_determiner(language, tokens[start].text, false) &&
                             std::count(lower.begin(), lower.end(), '.') >= 2;
  if (functionWord(tokens[dot - 1].text) && !firstOfLabels) return true;
  // Further from the dot a function word is the sentence's unless it is a letter too ("a b c dot
  // com") or a number word before another ("un deux point pdf").
  const auto numberWord = [&](std::size_t k) {
    return isNumberWord && (isDigits(tokens[k].text) || isNumberWord(quillory::text::toLower(tokens[k].text)));
  };
  // A word the address joins to the next with a hyphen or an underscore begins a label ("my dash
  // site dot com" is "my-site.com").
  const auto joined = [&](std::size_t k) {
    const std::string word = quillory::text::toLower(tokens[k].text);
    for (const char mark : {'-', '_'}) {
      for (auto at = lower.find(word + mark); at != std::string::npos; at = lower.find(word + mark, at + 1)) {
        if (at == 0 || lower.find_first_of(".@/", at - 1) == at - 1) return true;
      }
    }
    return false;
  };
  for (std::size_t k = start; k + 1 < dot; ++k) {
    if (tokens[k].text.size() > 1 && functionWord(tokens[k].text) && !(numberWord(k) && numberWord(k + 1)) && !joined(k)) {
      return true;
    }
  }
  // Spanish, French and German say "dot com" after the noun a determiner begins ("la burbuja punto
  // com", "des sociétés point com", "eine Firma Punkt com"): a one-word name right after one, with
  // one dot and a generic ending, is that noun.
  return language != "en" && start > 0 && dot == start + 1 && is_determiner(language, tokens[start - 1].text) &&
         std::count(lower.begin(), lower.end(), '.') == 1 && itn::en::ends_in_generic_ending(lower);
}

namespace {

// Whether the word after an address of one name and a country code that is a word ("marca
// punto es ...") cannot follow that word in the sentence, so the code ends the host: the same word
// again ("marca punto es es la mejor web"), a word that joins two clauses ("ana punto es y la
// tuya"), a preposition after a code that is a preposition or a pronoun ("amazon punto de para
// eso", "example dot in for india"), a word said around the clause after an English preposition
// ("example dot in now"), and after an English pronoun any word but a verb ("example dot it
// tomorrow", where "... dot it moved" keeps the words).
bool cannotFollowCodeWord(const std::vector<Pretoken>& tokens, const SpanMatch& match, std::string_view language) {
  const std::string& written = match.written;
  const std::string code = quillory::text::toLower(written.substr(written.find('.') + 1));
  const std::string next = quillory::text::toLower(tokens[match.end].text);
  const auto kind = itn::en::country_code_word(language, code);
  if (next == code || listed(kAmountJoiners, next)) return true;
  if (kind == itn::en::CodeWord::pronoun && language == "en") {
    return !(is_a_verb(language, next, true) || has_a_past_ending(language, next) || is_copula(language, next) ||
             is_modal(language, next) || is_perfect_auxiliary(language, next));
  }
  // No English preposition takes a word said around the clause ("example dot in now"), where
  // Spanish and French ones may ("de ahora en adelante").
  if (kind == itn::en::CodeWord::preposition && language == "en" && is_discourse_word(language, next)) return true;
  return (kind == itn::en::CodeWord::preposition || kind == itn::en::CodeWord::pronoun) &&
         is_preposition_before_noun(language, next);
}

}  // namespace

bool code_word_before_words(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                            std::string_view language) {
  if (start >= tokens.size() || match.end > tokens.size()) return false;
  const std::string& written = match.written;
  if (written.find_first_of("@/:") != std::string::npos || std::count(written.begin(), written.end(), '.') != 1 ||
      written.find("www.") != std::string::npos || !itn::en::is_country_code_word(language, written.substr(written.find('.') + 1))) {
    return false;
  }
  // An English name right after a determiner is the sentence's noun, at the end too ("he drew a
  // big dot in"), and one that asks for a verb makes the dot that verb ("i'm gonna dot it").
  if (language == "en" && ((start > 0 && is_determiner(language, tokens[start - 1].text, false)) ||
                           asks_for_a_verb(tokens[start].text))) {
    return true;
  }
  if (match.end == tokens.size() || tokens[match.end].separator.empty()) return false;
  // The object of a verb that takes an address, right after it or after its preposition ("visita
  // marca punto es hoy", "entra en renfe punto es para comprar"), and a name before the words that
  // close a request ("elmundo punto es por favor") end in the code: no verb said after a stop
  // begins that way.
  // The prepositions of a place one goes to ("entra en", "va sur"); "escribe a ana" writes to a
  // person, whose name that is.
  static constexpr std::string_view kInto[][2] = {{"es", "en"}, {"fr", "sur"}};
  std::size_t verb = start;
  if (verb > 0 && !tokens[verb].separator.empty()) {
    const std::string before = quillory::text::toLower(tokens[verb - 1].text);
    for (const auto& into : kInto) {
      if (language == into[0] && before == into[1]) --verb;
    }
  }
  const bool object = verb > 0 && !tokens[verb].separator.empty() && is_address_verb(language, tokens[verb - 1].text);
  // The words that close a request ("please", "thanks"), where the other words said around a
  // clause may open the next sentence ("... point et voilà", "... punto es ahora").
  static constexpr std::string_view kClosing[] = {"please", "thanks", "bitte", "danke", "favor", "gracias", "merci", "plaît"};
  const auto closingAt = [&](std::size_t k) {
    return k < tokens.size() && !tokens[k].separator.empty() && listed(kClosing, quillory::text::toLower(tokens[k].text));
  };
  // "por favor" closes it after its preposition.
  const bool closing = closingAt(match.end) ||
                       (isPreposition(language, quillory::text::toLower(tokens[match.end].text)) && closingAt(match.end + 1));
  return !object && !closing && !cannotFollowCodeWord(tokens, match, language);
}

bool email_of_a_web_address(const std::vector<Pretoken>& tokens, const SpanMatch& match, const SpanClassifier& classify) {
  const std::size_t at = match.written.find('@');
  if (at == std::string::npos) return false;
  if (quillory::text::toLower(match.written.substr(at + 1, 4)) == "www.") return true;
  if (!classify || match.end >= tokens.size() || tokens[match.end].separator.empty()) return false;
  return classify(tokens[match.end].text) == std::optional<std::string>("/");
}

bool sentence_makes_no_address(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                               std::string_view language, const NumberWordTest& isNumberWord,
                               const SpanClassifier& classify) {
  return counts_before_address(tokens, start, match, isNumberWord) || verb_before_address(tokens, start, match, language) ||
         plain_word_before_spelled_name(tokens, start, match, language, isNumberWord) ||
         letter_word_before_digits(tokens, start, match, language, isNumberWord, classify) ||
         object_before_address(tokens, start, match, language, isNumberWord) ||
         code_word_before_words(tokens, start, match, language) || email_of_a_web_address(tokens, match, classify) ||
         determiner_before_dot(tokens, start, match, language, isNumberWord, classify) ||
         begins_inside_number(tokens, start, match.written, isNumberWord, classify) ||
         begins_inside_a_word(tokens, start, match.written);
}

bool counts_points(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                   std::string_view language) {
  // The words after a count that go on with it: "dos puntos más", "dos puntos de ventaja",
  // "deux points de plus", "deux points d'avance".
  static constexpr std::string_view kSpanishAfterCount[] = {"más", "menos", "de"};
  static constexpr std::string_view kFrenchAfterCount[] = {"plus", "moins", "de", "d", "en"};
  if ((language != "es" && language != "fr") || start >= tokens.size() || match.end > tokens.size() ||
      quillory::text::trimmed(match.written) != ":") {
    return false;
  }
  const bool spanish = language == "es";
  if (quillory::text::toLower(join_span(tokens, start, match.end)) != (spanish ? "dos puntos" : "deux points")) return false;
  if (match.end == tokens.size() || isLoneMark(tokens[match.end])) return true;
  const std::string after = quillory::text::toLower(tokens[match.end].text);
  if (spanish ? listed(kSpanishAfterCount, after) : listed(kFrenchAfterCount, after)) return true;
  if (start == 0) return false;
  const std::string before = quillory::text::toLower(tokens[start - 1].text);
  return is_function_word(language, before) || isPreposition(language, before);
}

bool names_a_mark(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                  std::string_view language, const NumberWordTest& isNumberWord) {
  if (language.empty() || start >= tokens.size() || match.end > tokens.size()) return false;
  if (quillory::text::isBlank(match.written) || quillory::text::hasLetterOrNumber(match.written)) return false;
  // The user's own rule for the words is kept wherever they are said.
  const std::string span = join_span(tokens, start, match.end);
  if (custom_rules::parse(span)) return false;
  const auto numberAt = [&](std::size_t k) {
    const std::string word = quillory::text::toLower(tokens[k].text);
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
           (isNumberWord && isNumberWord(word));
  };
  const bool betweenNumbers = start > 0 && match.end < tokens.size() && numberAt(start - 1) && numberAt(match.end);
  if (is_operator_word(language, span)) return !betweenNumbers;
  if (counts_points(tokens, start, match, language)) return true;
  const std::string mark = quillory::text::trimmed(match.written);
  const bool next = match.end < tokens.size() && !tokens[match.end].separator.empty();
  // A point between two numbers is theirs ("... point cinquante-six point sept"), never a full
  // stop: where no number or address reads it, it stays a word.
  if (mark == "." && betweenNumbers) return true;
  // German "punkt" before a clock's hour that ends the clause or goes on with "Uhr" is "on the
  // dot" ("er kam punkt zwölf", "punkt acht uhr"), no full stop; before a count with its noun it
  // stays the stop ("... punkt zwölf leute warteten").
  if (language == "de" && next && quillory::text::toLower(span) == "punkt") {
    const auto hour = itn::de::cardinal::words_to_number(quillory::text::toLower(tokens[match.end].text));
    const std::size_t after = match.end + 1;
    if (hour && *hour >= 0 && *hour <= 24 &&
        (after == tokens.size() || isLoneMark(tokens[after]) || quillory::text::toLower(tokens[after].text) == "uhr")) {
      return true;
    }
  }
  // A dot before an address's ending that makes no address is the noun "dot com" ("in dot com
  // stocks", "invirtió en punto com").
  if (mark == "." && next && itn::en::is_generic_ending(tokens[match.end].text)) return true;
  // English says its full stop "period" or "full stop", and "dot" is an address's: between two
  // words that no address or number reads it is the noun ("a polka dot dress", "example dot
  // banana"); where the text or the clause ends it is still the mark ("the car is shiny dot").
  const auto plainWordAt = [&](std::size_t k) {
    const std::string& word = tokens[k].text;
    return quillory::text::graphemeCount(word) >= 2 && quillory::text::hasLetterOrNumber(word) && !numberAt(k) &&
           !itn::en::punctuation::parse(word);
  };
  if (language == "en" && quillory::text::toLower(span) == "dot" && start > 0 && !tokens[start].separator.empty() && next &&
      plainWordAt(start - 1) && plainWordAt(match.end)) {
    return true;
  }
  // The number sign before a word that is no number is the noun ("hash browns", "a hash table").
  if (mark == "#" && next && plainWordAt(match.end)) return true;
  // A symbol (a mark that neither ends nor parts clauses, as a dash does: "great dash the best
  // day") before a determiner, not a preposition joined with one, is a verb with its object
  // ("slash the budget", "hash the password").
  if (mark.find_first_of(".,;:!?-") == std::string::npos && next && is_determiner(language, tokens[match.end].text, false)) {
    return true;
  }
  // Between a word that asks for a verb and its object, a mark that is also a verb is that verb
  // ("we need to dot the i's", "you must dash their hopes", "let's slash them"), and so it is with
  // no object where the mark is a verb without one too and the sentence or its clause ends or an
  // adverb follows ("we need to dash", "i have to dash now"); after any other word "dash" keeps
  // being a mark ("i am done dash the next day").
  const auto objectOrNone = [&] {
    const bool withoutObject = mark_is_a_verb_without_object(language, span);
    if (!next) return withoutObject;
    const std::string& word = tokens[match.end].text;
    return is_determiner(language, word, false) || is_object_pronoun(word) ||
           (withoutObject && is_adverb_after_a_verb(word));
  };
  if (start > 0 && !tokens[start].separator.empty() && mark_is_a_verb(language, span) && objectOrNone()) {
    std::size_t wordStart = start - 1;
    while (wordStart > 0 && tokens[wordStart].separator.empty()) --wordStart;
    if (asks_for_a_verb(join_span(tokens, wordStart, start))) return true;
  }
  if (start == 0 || tokens[start].separator.empty()) return false;
  // English "her" before it is the possessive where a word of its clause follows ("her period was
  // late"; "to her period the next day" ends a clause on the pronoun), and a
  // noun before it names a kind of it where the verb of a subject follows, one that agrees with it
  // or is past ("the trial period ends soon", "the grace period was over"); a mark dictated
  // between clauses opens the next with its subject or a verb said to someone ("i am here period
  // we can go", "thanks for the gift period see you").
  if (language == "en" && next) {
    const std::string before = quillory::text::toLower(tokens[start - 1].text);
    const std::string after = quillory::text::toLower(tokens[match.end].text);
    if (before == "her" && !is_function_word("en", after) && !is_determiner("en", after, false)) return true;
    // "may" before a day is the month ("tuesday comma may fifth").
    const auto monthBeforeDay = [&] {
      if (!itn::en::date::month_name(after) || match.end + 1 >= tokens.size() || tokens[match.end + 1].separator.empty()) return false;
      const std::string day = quillory::text::toLower(tokens[match.end + 1].text);
      return itn::en::date::day_of_ordinal(day).has_value() || itn::en::cardinal::words_to_number(day).has_value() || isDigits(day);
    };
    const bool subjectsVerb = !is_discourse_word("en", after) &&
                              (is_copula("en", after) || (is_modal("en", after) && !monthBeforeDay()) || has_a_past_ending("en", after) ||
                               (after.size() > 2 && after.back() == 's' && is_a_verb("en", after, true) &&
                                !is_a_verb("en", after, false)));
    if (subjectsVerb && plainWordAt(start - 1) && !is_function_word("en", before) && !is_discourse_word("en", before) &&
        !has_a_past_ending("en", before) && !is_copula("en", before) &&
        !(before.size() > 2 && before.compare(before.size() - 2, 2, "ly") == 0)) {
      return true;
    }
  }
  // After a determiner, and any adjectives after it, a noun ("the dot on the map", "el mismo
  // punto de vista"), and so after a number and one adjective or more ("one tiny dot", "zwei
  // kleine Punkte"), after an adjective that stands only before a noun ("buen punto"), and after
  // a preposition of Spanish, French or German, on which no clause ends, with or without
  // adjectives ("entró en coma", "hasta cierto punto", "llegamos en punto", "à point"); English
  // "that" after a preposition is a determiner where more words follow ("during that period we",
  // "look at that dot on the map"; "look at that period" ends on the pronoun).
  std::size_t k = start;
  while (k > 0 && !tokens[k].separator.empty() && !numberAt(k - 1) && is_adjective_before_noun(language, tokens[k - 1].text)) {
    if (is_adjective_only_before_noun(language, tokens[k - 1].text)) return true;
    --k;
  }
  if (k == 0 || tokens[k].separator.empty()) return false;
  const std::string before = quillory::text::toLower(tokens[k - 1].text);
  if (language != "en" && is_preposition_before_noun(language, before)) return true;
  if (language == "en" && before == "that" && next && k >= 2 && !tokens[k - 1].separator.empty() &&
      is_preposition_before_noun("en", tokens[k - 2].text)) {
    return true;
  }
  return is_determiner(language, tokens[k - 1].text) || (k < start && numberAt(k - 1));
}

bool minus_between_numbers(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                           const NumberWordTest& isNumberWord) {
  if (!isNumberWord || start == 0 || tokens[start].separator.empty() || match.written.size() < 2 ||
      match.written[0] != '-' || match.written[1] < '0' || match.written[1] > '9') {
    return false;
  }
  const std::string before = quillory::text::toLower(tokens[start - 1].text);
  return isDigits(before) || isNumberWord(before);
}

bool amount_joined_at(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t at, const SpanClassifier& classify) {
  if (at >= tokens.size() || tokens[at].separator.empty() || !listed(kAmountJoiners, quillory::text::toLower(tokens[at].text))) {
    return false;
  }
  // A word and its plural are one currency's ("pound", "pounds").
  const auto singular = [&](std::size_t k) {
    std::string word = quillory::text::toLower(tokens[k].text);
    if (word.size() > 1 && word.back() == 's') word.pop_back();
    return word;
  };
  // The amount after it takes its currency word within its first three words ("six dollars",
  // "two dollars ten", "dos euros con diez"), written with its sign or said with the currency word
  // of the amount before ("three pounds" after "two pounds twenty").
  for (std::size_t to = at + 3; to <= std::min(tokens.size(), at + 4); ++to) {
    const std::string span = join_span(tokens, at + 1, to);
    const auto written = classify(span);
    if (written && acceptable(*written, span) && writtenAsAmount(*written)) return true;
    // A number before the currency word of the amount before, which alone may be no amount.
    const std::string count = join_span(tokens, at + 1, to - 1);
    const auto number = classify(count);
    if (!number || !acceptable(*number, count)) continue;
    for (std::size_t k = start + 1; k < at; ++k) {
      if (singular(k) == singular(to - 1)) return true;
    }
  }
  return false;
}

std::optional<std::size_t> minor_part_counts_next(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                                                  std::string_view language, const NumberWordTest& isNumberWord,
                                                  const SpanClassifier& classify) {
  if (!isNumberWord || !writtenAsAmount(match.written) || match.end >= tokens.size() || isLoneMark(tokens[match.end])) {
    return std::nullopt;
  }
  const auto lower = [&](std::size_t k) { return quillory::text::toLower(tokens[k].text); };
  const auto numberAt = [&](std::size_t k) { return k >= start && !tokens[k].separator.empty() && isNumberWord(lower(k)); };
  // An amount that ends inside a word ("five dollars three o" of "o'clock") ends before that word;
  // a mark glued after it that no letter or digit follows ("(five dollars)", "'five dollars'")
  // ends no word.
  const auto wordGoesOn = [&] {
    for (std::size_t k = match.end; k < tokens.size() && tokens[k].separator.empty(); ++k) {
      if (quillory::text::hasLetterOrNumber(tokens[k].text)) return true;
    }
    return false;
  };
  std::size_t end = match.end;
  if (wordGoesOn()) {
    while (end > start && tokens[end].separator.empty()) --end;
  }
  const std::string next = lower(end);
  if (listed(kMinorUnits, next)) return std::nullopt;
  // The number the amount ends in, with the joiners inside it ("treinta y cinco", "vingt et un").
  std::size_t from = end;
  while (from > start + 1) {
    const bool joinerInside = from < end && listed(kMinorJoiners, lower(from - 1)) && numberAt(from - 2);
    if (!numberAt(from - 1) && !joinerInside) break;
    --from;
  }
  if (from == end || numberAt(from - 1)) return std::nullopt;
  // A joiner inside that number that goes on in an amount of its own ends the amount before it
  // ("two pounds twenty | and three pounds").
  for (std::size_t k = from + 1; k < end; ++k) {
    if (amount_joined_at(tokens, start, k, classify)) return k;
  }
  // The count is the longest end of that number that reads as one ("fifty three" of "five dollars
  // fifty three", "drei" of "fünf Euro zwanzig drei"); the amount keeps the words before it.
  while (from + 1 < end && !isNumberWord(quillory::text::toLower(join_span(tokens, from, end)))) ++from;
  // "con" joins an amount to its hundredths, never to another amount: a number after it that
  // holds a joiner is those hundredths up to the joiner, and the words after it the count ("tres
  // euros con cincuenta y dos euros con diez" is 3,50 and 2,10).
  if (from - 1 > start && lower(from - 1) == "con") {
    for (std::size_t k = end - 1; k > from; --k) {
      if (listed(kMinorJoiners, lower(k))) {
        from = k + 1;
        break;
      }
    }
  }
  const std::size_t cut = listed(kMinorJoiners, lower(from - 1)) && from - 1 > start ? from - 1 : from;
  // A number that goes on past the amount is one number with its hundredths (digits said one by
  // one: "cinco euros cinco cinco cinco ..."). German writes its nouns with a capital, which tells
  // them.
  const auto belowTen = [&] {
    const auto count = itn::de::cardinal::words_to_number(quillory::text::toLower(join_span(tokens, from, end)));
    return count && *count < 10;
  };
  if (end == match.end && amount_joined_at(tokens, start, end, classify)) return std::nullopt;
  bool counts = (end == match.end && isNumberWord(next)) ||
                is_counted_noun(language, language == "de" ? std::string_view(tokens[end].text) : std::string_view(next)) ||
                (language == "de" && is_german_counted_by_small_number(tokens[end].text) && belowTen());
  for (std::size_t to = match.end + 1; !counts && to <= std::min(tokens.size(), match.end + 2); ++to) {
    const std::string span = join_span(tokens, from, to);
    const auto written = classify(span);
    counts = written && acceptable(*written, span);
  }
  if (!counts) return std::nullopt;
  return cut;
}

namespace {

// The value of one number word of `language`, by its reader.
std::optional<itn::en::int128> numberWordValue(std::string_view language, std::string_view word) {
  const std::string lower = quillory::text::toLower(std::string(word));
  if (language == "de") return itn::de::cardinal::words_to_number(lower);
  if (language == "es") return itn::es::cardinal::words_to_number(lower);
  if (language == "fr") return itn::fr::cardinal::words_to_number(lower);
  return itn::en::cardinal::words_to_number(lower);
}

}  // namespace

namespace {

// The two counts said from `start` as a match reads them: the first number word, the number words
// after it that read as one number (the second count, up to `limit`), and the words after the second
// count that name what they count, a unit or a currency the match took in ("four five dollars") or
// the one after the match that the second count reads with ("zwanzig dreißig euro").
struct PairParts {
  itn::en::int128 first = 0;
  itn::en::int128 second = 0;
  std::size_t secondEnd = 0;
  // The words [secondEnd, unitEnd) are a unit or a currency; none where unitEnd is secondEnd.
  std::size_t unitEnd = 0;
};

// The longest second count of a pair, three words at most ("twenty five", "one hundred ten").
constexpr std::size_t kLongestSecondCount = 3;

std::optional<PairParts> pairParts(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                                   std::string_view language, const NumberWordTest& isNumberWord,
                                   const SpanClassifier& classify) {
  const auto spacedAt = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
  const auto numberAt = [&](std::size_t k) { return spacedAt(k) && numberWordAt(tokens, k, isNumberWord); };
  if (!isNumberWord || !numberWordAt(tokens, start, isNumberWord) || !numberAt(start + 1)) return std::nullopt;
  PairParts parts;
  const auto first = numberWordValue(language, tokens[start].text);
  if (!first) return std::nullopt;
  parts.first = *first;
  // Inside a match of two words or more, the second count ends inside it; after a lone first word
  // it is read on its own.
  const std::size_t limit = match.end > start + 1 ? match.end : std::min(tokens.size(), start + 1 + kLongestSecondCount);
  for (std::size_t k = start + 2; k <= limit && numberAt(k - 1); ++k) {
    if (const auto value = numberWordValue(language, quillory::text::toLower(join_span(tokens, start + 1, k)))) {
      parts.second = *value;
      parts.secondEnd = k;
    }
  }
  if (parts.secondEnd == 0) return std::nullopt;
  parts.unitEnd = parts.secondEnd;
  // Words the match read after the second count that are no numbers are its unit or currency,
  // where it reads an amount or a measure ("$45", "510 km"; not "12.pdf").
  const std::string digits = itn::en::to_decimal(parts.first) + itn::en::to_decimal(parts.second);
  const auto glued = match.written.find(digits);
  bool unitInside = parts.secondEnd < match.end &&
                    (writtenAsAmount(match.written) ||
                     (glued != std::string::npos && match.written.compare(glued + digits.size(), 1, " ") == 0));
  for (std::size_t k = parts.secondEnd; unitInside && k < match.end; ++k) {
    unitInside = spacedAt(k) && !numberWordAt(tokens, k, isNumberWord) && quillory::text::hasLetterOrNumber(tokens[k].text);
  }
  if (unitInside) {
    parts.unitEnd = match.end;
  } else if (parts.secondEnd == match.end || match.end == start + 1) {
    // The word after them is one where the second count reads with it as a unit's or a currency's
    // sign or short name ("thirty euros" -> "€30", "ten kilometers" -> "10 km").
    if (spacedAt(parts.secondEnd) && !numberWordAt(tokens, parts.secondEnd, isNumberWord)) {
      const std::string word = tokens[parts.secondEnd].text;
      const std::string span = join_span(tokens, start + 1, parts.secondEnd + 1);
      const auto written = classify(span);
      if (written && acceptable(*written, span) && written->find(word) == std::string::npos) parts.unitEnd = parts.secondEnd + 1;
    }
  } else {
    return std::nullopt;
  }
  return parts;
}

// Whether the match glues the pair's counts into one number: their digits one after the other
// ("2025", "$45", "€2030") or as an hour and its minutes ("03:10", "12:50").
bool gluesPair(const std::string& written, const PairParts& parts) {
  const std::string first = itn::en::to_decimal(parts.first);
  const std::string second = itn::en::to_decimal(parts.second);
  if (written.find(first + second) != std::string::npos) return true;
  if (parts.second < 10 || parts.second > 59) return false;
  return written.find(first + ":" + second) != std::string::npos ||
         (first.size() == 1 && written.find("0" + first + ":" + second) != std::string::npos);
}

// Whether the English noun `word`, in the singular or the plural, takes a number before it as a
// compound of the two ("a six pack", "a five acre lot", "a ten page essay", "a three bedroom flat").
bool takes_a_number_as_compound(const std::string& word) {
  static constexpr std::string_view kNouns[] = {"pack", "acre", "page", "bedroom", "room", "seater", "door", "speed", "piece", "lane", "star", "course", "hole", "step",
                                                "part", "volume", "track", "cylinder", "string", "player", "person"};
  const std::string singular = word.size() > 1 && word.back() == 's' ? word.substr(0, word.size() - 1) : word;
  return listed(kNouns, singular);
}

// The words said between an estimate and the noun it counts ("two three more chairs", "zwei drei
// weitere ..."), and the adjectives before that noun.
bool between_estimate_and_noun(std::string_view language, std::string_view word) {
  static constexpr std::string_view kEnglish[] = {"more", "other", "extra", "additional", "new", "old", "big", "small"};
  const std::string lower = quillory::text::toLower(std::string(word));
  if (language == "en" && listed(kEnglish, lower)) return true;
  return language != "fr" && is_adjective_before_noun(language, word);
}

}  // namespace

bool is_estimate_step(itn::en::int128 first, itn::en::int128 second) {
  const bool steps = (second == first + 1 && second <= 10) || (first % 5 == 0 && second % 5 == 0);
  return steps && second > first && second <= 2 * first;
}

NumberPair number_pair_reading(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                               std::string_view language, const NumberWordTest& isNumberWord, const SpanClassifier& classify) {
  const std::string& written = match.written;
  const auto found = written.empty() ? std::nullopt : pairParts(tokens, start, match, language, isNumberWord, classify);
  if (!found) return NumberPair::kOneNumber;
  const PairParts& parts = *found;
  const bool lone = match.end == start + 1;
  // A match of two words or more only that glues the two values together ("1984", "23", "1015").
  if (!lone && (written[0] == '0' && written.find(':') == std::string::npos)) return NumberPair::kOneNumber;
  if (!lone && !gluesPair(written, parts)) return NumberPair::kOneNumber;
  const auto spacedAt = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
  const bool twoWords = match.end == start + 2 && parts.secondEnd == match.end && isDigits(written);
  if (twoWords && written.size() == 4 &&
      ((start > 0 && spacedAt(start) && numberWordAt(tokens, start - 1, isNumberWord)) ||
       (spacedAt(match.end) && numberWordAt(tokens, match.end, isNumberWord)))) {
    return NumberPair::kTwoNumbers;
  }
  if (!spacedAt(parts.secondEnd)) return NumberPair::kOneNumber;
  // A list goes on after "and" or "or" with a larger number ("zehn elf und zwölf"); a smaller one
  // is no list of them ("neunzehn achtzig und neunzehn neunzig").
  static constexpr std::string_view kJoiners[] = {"and", "or", "und", "oder", "y", "o", "et", "ou"};
  if (twoWords && listed(kJoiners, quillory::text::toLower(tokens[match.end].text)) && spacedAt(match.end + 1)) {
    const auto after = numberWordValue(language, tokens[match.end + 1].text);
    if (after && *after > parts.second) return NumberPair::kTwoNumbersWithComma;
  }
  // An estimate goes up by one from a digit ("two three days") or by fives, by at most its first
  // count ("ten fifteen minutes", "zwanzig dreißig leute"), before a noun they count or a unit or
  // currency ("four five dollars"); a year's halves go up further or by other steps ("twenty
  // twenty one people").
  const itn::en::int128 first = parts.first;
  const itn::en::int128 second = parts.second;
  // A number word said before them makes them part of a run of numbers ("one two three days").
  const bool afterNumber = start > 0 && spacedAt(start) && numberWordAt(tokens, start - 1, isNumberWord);
  const bool estimate = is_estimate_step(first, second) && !afterNumber;
  const bool unit = parts.unitEnd > parts.secondEnd;
  // The noun they count, after the words that may stand between ("two three more chairs").
  std::size_t noun = parts.secondEnd;
  while (spacedAt(noun + 1) && between_estimate_and_noun(language, tokens[noun].text)) ++noun;
  const std::string& next = tokens[noun].text;
  const bool counted = unit || is_counted_noun(language, next) || (language == "de" && is_german_counted_by_small_number(next));
  // An English unit in the singular joins the second count into a compound, so the first counts
  // the compound: a unit of time ("two three year old kids": two of three years), or another unit
  // or a currency before the noun it describes ("two twenty dollar bills": two bills of $20,
  // "twelve fifty cent coins").
  const std::string said = quillory::text::toLower(tokens[parts.secondEnd].text);
  const bool singular = language == "en" && !said.empty() && said.back() != 's';
  const auto unitInThePlural = [&] {
    const std::string span = join_span(tokens, start + 1, parts.secondEnd) + " " + said + "s";
    const auto plural = classify(span);
    return plural && acceptable(*plural, span) && plural->find(said) == std::string::npos;
  };
  const bool nounAfter = spacedAt(parts.secondEnd + 1) && quillory::text::isLetter(tokens[parts.secondEnd + 1].text[0]) &&
                         !is_function_word(language, tokens[parts.secondEnd + 1].text);
  const bool unitWord = unit || itn::en::measure::unit_abbreviation(said) || itn::en::measure::is_amount_word(said) || unitInThePlural();
  const bool compound =
      singular && (is_word_of_time(language, said) || (unitWord && nounAfter && parts.unitEnd <= parts.secondEnd + 1));
  if (compound && !lone && (estimate || is_word_of_time(language, said) || parts.first < 100)) return NumberPair::kTwoNumbers;
  // Any other English noun makes a compound of the second count of one word too, where no number
  // word comes before them and the pair said together is no one number (a tens word and a digit, a
  // digit and a round tens word, "two fifty", a count and a scale word), no year's two halves and,
  // with no time word before it, no clock: in the singular before the noun it describes ("three
  // five acre lots"), or in the plural as the compound itself, which the first counts ("two six
  // packs": two six-packs). A pair an hour and its minutes could say ("six twelve", "three ten")
  // makes one with a noun that takes a number before it alone ("six twelve packs of soda", "two ten
  // page essays"; "six twelve works for me" is the clock). An estimate's step keeps the estimate
  // ("two three packs", "two three big boxes") in the plural; "in nineteen ninety packs" keeps its year.
  if (language == "en" && !lone && !afterNumber && parts.secondEnd == start + 2 && !unit && !is_word_of_time(language, said) &&
      !itn::en::measure::is_amount_word(said) && is_noun_a_number_describes(said) && !between_estimate_and_noun(language, said) &&
      first < 100 && !(first >= 10 && second >= 10) && !(second % 10 == 0 && second >= 20) &&
      !(first % 10 == 0 && first >= 20 && second < 10) && !time_word_before(tokens, start) &&
      !itn::en::telephone::has_scale_word(quillory::text::toLower(tokens[start + 1].text))) {
    const bool plural = said.size() > 1 && said.back() == 's';
    const bool clock = first <= 12 && second >= 10 && second <= 59;
    const bool describes = spacedAt(parts.secondEnd + 1) &&
                           is_noun_a_number_describes(quillory::text::toLower(tokens[parts.secondEnd + 1].text));
    if ((plural || describes) && (!clock || takes_a_number_as_compound(said))) {
      // Before the noun a compound describes, a step of one is the count of compounds too ("two
      // three course meals"): two counts said one after the other are never one number.
      if (estimate && plural) return NumberPair::kTwoNumbersWithComma;
      return NumberPair::kTwoNumbers;
    }
  }
  return estimate && counted ? NumberPair::kTwoNumbersWithComma : NumberPair::kOneNumber;
}

std::string first_count_of_pair(const std::vector<Pretoken>& tokens, std::size_t start, const SpanMatch& match,
                                NumberPair pair, std::string written, std::string_view language,
                                const NumberWordTest& isNumberWord, const SpanClassifier& classify) {
  if (pair != NumberPair::kTwoNumbersWithComma) return written;
  // An estimate of money writes each count as an amount, as a list of amounts does.
  if (const auto parts = pairParts(tokens, start, match, language, isNumberWord, classify); parts && parts->unitEnd > parts->secondEnd) {
    const std::string span = tokens[start].text + " " + join_span(tokens, parts->secondEnd, parts->unitEnd);
    if (const auto amount = classify(span); amount && acceptable(*amount, span) && writtenAsAmount(*amount)) written = *amount;
  }
  return written + ",";
}

namespace {

// The words that join the two bounds of a range or a list of days in German, Spanish and French
// ("bis", "und", "al", "y", "au", "et"), alone or with the article or the preposition of a day
// after them ("bis zum", "und am", "und dem", "hasta el", "et le").
constexpr std::string_view kDayRangeJoiners[] = {"bis", "und", "oder", "al", "a", "hasta", "y", "o", "au", "à", "et", "ou"};
constexpr std::string_view kDayArticles[] = {"zum", "zu", "am", "dem", "den", "el", "le"};

bool joinsDays(const std::vector<Pretoken>& tokens, std::size_t from, std::size_t to) {
  if (!listed(kDayRangeJoiners, quillory::text::toLower(tokens[from].text))) return false;
  return to == from + 1 || (to == from + 2 && listed(kDayArticles, quillory::text::toLower(tokens[from + 1].text)));
}

}  // namespace

std::optional<SpanMatch> day_after_day_and_month(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language,
                                                 const SpanClassifier& classify) {
  if ((language != "de" && language != "es" && language != "fr") || start < 3 || tokens[start].separator.empty()) {
    return std::nullopt;
  }
  // A number before a noun counts it ("y dos amigos").
  if (start + 1 < tokens.size() && !tokens[start + 1].separator.empty() &&
      (is_counted_noun(language, tokens[start + 1].text) || is_german_counted_by_small_number(tokens[start + 1].text))) {
    return std::nullopt;
  }
  const auto spacedFrom = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      if (tokens[k].separator.empty()) return false;
    }
    return true;
  };
  // The written day of a reading of a day and a month, and the month after it ("3. Mai": "3.",
  // " Mai"); nothing where it reads no day first.
  const auto dayAndMonth = [&](const std::string& span) -> std::optional<std::pair<std::string, std::string>> {
    const auto written = classify(span);
    if (!written || !acceptable(*written, span)) return std::nullopt;
    const auto blank = written->find(' ');
    if (blank == std::string::npos || blank == 0 || (*written)[0] < '1' || (*written)[0] > '9') return std::nullopt;
    return std::make_pair(written->substr(0, blank), written->substr(blank));
  };
  for (std::size_t joinerWords = 1; joinerWords <= 2 && joinerWords < start; ++joinerWords) {
    const std::size_t joiner = start - joinerWords;
    if (!spacedFrom(joiner, start) || !joinsDays(tokens, joiner, start)) continue;
    // The month said before the joiner ("mai", "de mayo") after the first day of one to three words.
    for (std::size_t monthWords = 1; monthWords <= 2 && monthWords < joiner; ++monthWords) {
      const std::size_t month = joiner - monthWords;
      const std::string monthSaid = join_span(tokens, month, joiner);
      const auto bound = dayAndMonth(tokens[start].text + " " + monthSaid);
      if (!bound || !spacedFrom(month, joiner)) continue;
      for (std::size_t dayWords = 1; dayWords <= 3 && dayWords <= month; ++dayWords) {
        const std::size_t day = month - dayWords;
        const auto first = dayAndMonth(join_span(tokens, day, joiner));
        if (first && first->second == bound->second && (day == 0 || !tokens[day].separator.empty())) {
          return SpanMatch{bound->first, start + 1};
        }
      }
    }
  }
  return std::nullopt;
}

bool counts_equal_parts(std::string_view written) {
  const auto slash = written.find('/');
  if (slash == std::string_view::npos || slash == 0) return false;
  const std::string_view numerator = written.substr(0, slash);
  return isDigits(numerator) && numerator != "1" && numerator[0] != '0' && written.substr(slash + 1) == numerator;
}

bool acceptable(std::string_view written, std::string_view span) {
  const std::string trimmed = quillory::text::trimmed(written);
  return !trimmed.empty() && trimmed != span;
}

std::optional<SpanMatch> find_best_span(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                        const SpanClassifier& classify) {
  for (std::size_t end = endLimit; end > start; --end) {
    const std::string span = join_span(tokens, start, end);
    auto written = classify(span);
    if (written && acceptable(*written, span)) return SpanMatch{std::move(*written), end};
  }
  return std::nullopt;
}

bool reaches_span_limit(const SpanMatch& match, std::size_t endLimit, std::size_t tokenCount) {
  // One short of the limit too: the match may stop before a connecting word at the limit ("...
  // nine hundred | and one"), which reads only with the word after it.
  return match.end + 1 >= endLimit && endLimit < tokenCount;
}

SpanMatch grown_past_limit(const std::vector<Pretoken>& tokens, std::size_t start, SpanMatch match,
                           const SpanReader& readTo) {
  // No spoken number or address is that long.
  constexpr std::size_t kLongestGrownSpan = 64;
  while (match.end < tokens.size()) {
    auto longer = readTo(match.end + 1);
    if (!longer && match.end + 2 <= tokens.size()) longer = readTo(match.end + 2);
    if (!longer) break;
    match = std::move(*longer);
    if (match.end - start >= kLongestGrownSpan) return SpanMatch{join_span(tokens, start, match.end), match.end, 0};
  }
  return match;
}

namespace {

// The digits of a count said as one word at `start` that would stay a word, where a joiner of a
// list or a range ("und", "oder", "bis"; "et", "ou", "à"; "y", "o", "u", "a"), an article after it
// where one stands before the count too, and a number read with its digits follow: counts joined
// before one noun are written alike ("zwischen drei und zwölf kindern" -> "zwischen 3 und 12
// kindern", "entre el cinco y el diez por ciento" -> "entre el 5 y el 10 %"). A count and a joiner
// that say one number ("vingt et un") and an article's "un" or "ein" are none.
std::optional<SpanMatch> countBeforeJoinedNumber(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                                 std::string_view language, const NumberWordTest& isNumberWord,
                                                 const SpanClassifier& classify) {
  static constexpr std::string_view kGerman[] = {"und", "oder", "bis"};
  static constexpr std::string_view kFrench[] = {"et", "ou", "à"};
  static constexpr std::string_view kSpanish[] = {"y", "o", "u", "a"};
  // The Spanish "la" and "las" before a count make it an hour, which the clock's readings write.
  static constexpr std::string_view kArticles[] = {"el", "los", "le", "les", "der", "die", "das", "den"};
  static constexpr std::string_view kOnes[] = {"ein", "eine", "einen", "einem", "einer", "un", "une", "uno", "una"};
  const auto spaced = [&](std::size_t k) { return k < endLimit && !tokens[k].separator.empty(); };
  const auto word = [&](std::size_t k) { return quillory::text::toLower(tokens[k].text); };
  if (!isNumberWord || (language != "de" && language != "fr" && language != "es") || !spaced(start + 1) ||
      !numberWordAt(tokens, start, isNumberWord) || listed(kOnes, word(start))) {
    return std::nullopt;
  }
  const auto value = numberWordValue(language, tokens[start].text);
  const std::string joiner = word(start + 1);
  const bool joins = (language == "de" && listed(kGerman, joiner)) || (language == "fr" && listed(kFrench, joiner)) ||
                     (language == "es" && listed(kSpanish, joiner));
  if (!value || !joins || !spaced(start + 2)) return std::nullopt;
  std::size_t later = start + 2;
  if (listed(kArticles, word(later)) && start > 0 && listed(kArticles, word(start - 1)) && spaced(later + 1)) ++later;
  if (!numberWordAt(tokens, later, isNumberWord) || numberWordValue(language, join_span(tokens, start, later + 1))) {
    return std::nullopt;
  }
  const auto match = find_best_span(tokens, later, endLimit, classify);
  if (!match || match->written.empty() || !std::isdigit(static_cast<unsigned char>(match->written[0]))) return std::nullopt;
  return SpanMatch{itn::en::to_decimal(*value), start + 1};
}

}  // namespace

std::string run_sentence_loop(const std::vector<Pretoken>& tokens, std::size_t maxSpan, const SpanClassifier& classify,
                              const NumberWordTest& isNumberWord, std::string_view language) {
  const auto readFrom = [&](std::size_t start) {
    return [&, start](std::size_t end) -> std::optional<SpanMatch> {
      const std::string span = join_span(tokens, start, end);
      auto written = classify(span);
      if (!written || !acceptable(*written, span)) return std::nullopt;
      return SpanMatch{std::move(*written), end};
    };
  };
  const std::vector<bool> moneyWordBefore = language == "fr" ? frenchMoneyWordsBefore(tokens) : std::vector<bool>();
  const bool telephones = isNumberWord && (language == "de" || language == "es" || language == "fr");
  const TelephoneGroups groups(
      tokens, [&](std::string_view word) { return telephones && is_group_word(language, word, isNumberWord); }, language);
  // Groups of a telephone number read as the number said without their commas gives.
  const auto readGroups = [&](std::size_t from, std::size_t to) -> std::optional<std::string> {
    const std::string span = join_span(groups.joined(), from, to);
    if (!read_telephone(language, span)) return std::nullopt;
    return classify(span);
  };
  return run_sentence_loop(
      tokens, maxSpan,
      [&](std::size_t start, std::size_t endLimit) {
        if (scale_after_guess(tokens, start, language) || leastNoMinus(tokens, start, language) ||
            (isNumberWord && start > 0 && !numberWordAt(tokens, start - 1, isNumberWord) && minus_is_no_sign(tokens, start, language))) {
          return std::optional<SpanMatch>();
        }
        // A comma opens no expression: what follows it is read on its own ("sí, veinte por ciento").
        if (tokens[start].text == "," && isLoneMark(tokens[start])) return std::optional<SpanMatch>(SpanMatch{",", start + 1});
        if (auto said = numberSaying(tokens, start, endLimit, language)) return said;
        if (language == "fr" && (in_fixed_phrase(tokens, start, language) || frenchRankOfNoOrder(tokens, start, language))) {
          return std::optional<SpanMatch>(SpanMatch{tokens[start].text, start + 1});
        }
        if (auto day = day_after_day_and_month(tokens, start, language, classify)) return day;
        if (auto minutes = minutesBeforeTheHour(tokens, start, language, isNumberWord)) return minutes;
        if (auto code = telephones ? spoken_code(tokens, start, endLimit, language, isNumberWord) : std::nullopt) return code;
        if (auto grouped = telephones ? groups.read(start, endLimit, readGroups) : std::nullopt) return grouped;
        if (auto price = short_price(tokens, start, endLimit, language, isNumberWord, classify)) return price;
        auto match = find_best_span(tokens, start, endLimit, classify);
        if (match && frenchCountBeforeRank(tokens, start, *match, language)) match = find_best_span(tokens, start, match->end - 1, classify);
        if (match) {
          const MarkWord markWord = markWordBeforeANumber(tokens, start, *match, language, isNumberWord);
          if (markWord == MarkWord::kNoun) match = SpanMatch{tokens[start].text, start + 1};
          if (markWord == MarkWord::kMark && match->end > start + 1) match = find_best_span(tokens, start, start + 1, classify);
        }
        if (const auto pair = match ? number_pair_reading(tokens, start, *match, language, isNumberWord, classify) : NumberPair::kOneNumber;
            pair != NumberPair::kOneNumber) {
          const SpanMatch said = *match;
          match = find_best_span(tokens, start, start + 1, classify);
          if (match) match->written = first_count_of_pair(tokens, start, said, pair, match->written, language, isNumberWord, classify);
        }
        if (match && telephones && counts_noun_after_number(tokens, start, *match, language, isNumberWord)) {
          match = find_best_span(tokens, start, match->end - 1, classify);
        }
        if (language == "fr" && moneyWordBefore[start]) {
          if (auto amount = frenchAmountAfterMoneyWord(tokens, start, endLimit); amount && (!match || amount->end >= match->end)) {
            match = std::move(amount);
          }
        }
        if (match && reaches_span_limit(*match, endLimit, tokens.size())) {
          match = grown_past_limit(tokens, start, std::move(*match), readFrom(start));
        }
        while (match && (cuts_address_number(tokens, match->end, match->written, isNumberWord, classify) ||
                         ends_inside_a_word(tokens, match->end, match->written) ||
                         word_after_spelled_ending(tokens, match->end, match->written) ||
                         takesTheTwoOfAColon(tokens, start, match->end, language) ||
                         letterAfterEnding(tokens, start, match->end, match->written) ||
                         endsInGermanParticle(tokens, start, match->end, language, isNumberWord) ||
                         halfOfTheNounAfter(tokens, start, match->end, language, classify) ||
                         email_of_a_web_address(tokens, *match, classify))) {
          match = find_best_span(tokens, start, match->end - 1, classify);
        }
        if (match && minus_between_numbers(tokens, start, *match, isNumberWord)) match->written.insert(1, " ");
        // A German clock written with its "Uhr" takes the "uhr" said after a relative time ("halb
        // neun uhr" is "08:30 Uhr", not "08:30 Uhr uhr").
        if (match && language == "de" && match->end < tokens.size() && !tokens[match->end].separator.empty() &&
            quillory::text::toLower(tokens[match->end].text) == "uhr" && match->written.size() > 4 &&
            match->written.compare(match->written.size() - 4, 4, " Uhr") == 0) {
          ++match->end;
        }
        if (match && language == "fr") frenchHourWords(tokens, start, *match, isNumberWord);
        if (match && hundredthsNameLeftOver(tokens, *match)) ++match->end;
        if (const auto cut = match ? minor_part_counts_next(tokens, start, *match, language, isNumberWord, classify) : std::nullopt) {
          match = find_best_span(tokens, start, *cut, classify);
        }
        if (const auto end = match ? minorUnitLeftOver(tokens, *match, isNumberWord) : std::nullopt) {
          match = SpanMatch{join_span(tokens, start, *end), *end};
        }
        if (match && sharpBeforeClock(tokens, start, *match, language, classify)) match->written = "Punkt";
        if (match && (names_a_mark(tokens, start, *match, language, isNumberWord) ||
                      inside_dotted_numbers(tokens, start, *match, isNumberWord, classify) ||
                      countsThanks(tokens, start, *match, isNumberWord) ||
                      afterNumberLeftAWord(tokens, start, *match, isNumberWord, classify) ||
                      clockCutFromDigits(tokens, *match, language, isNumberWord) ||
                      nounAfterGermanArticle(tokens, start, *match, language, isNumberWord) ||
                      asks_for_a_moment(tokens, start, match->end, language) ||
                      secondBeforeItsNoun(tokens, start, *match, language) ||
                      germanPoundOfWeight(tokens, start, *match, language))) {
          match->written = join_span(tokens, start, match->end);
        }
        if (!match) return countBeforeJoinedNumber(tokens, start, endLimit, language, isNumberWord, classify);
        if (match && (counts_equal_parts(match->written) ||
                      sentence_makes_no_address(tokens, start, *match, language, isNumberWord, classify) ||
                      half_of_the_word_before(tokens, start, *match, language) ||
                      frenchArticleBeforeOrdinal(tokens, start, *match, language) ||
                      title_without_name(tokens, start, *match, language))) {
          return std::optional<SpanMatch>();
        }
        return match;
      },
      classify);
}

std::string run_sentence_loop(const std::vector<Pretoken>& tokens, std::size_t maxSpan, const SpanSearch& search,
                              const SpanClassifier& classify) {
  maxSpan = std::max<std::size_t>(maxSpan, 1);
  std::string output;
  bool afterStop = false;
  for (std::size_t i = 0; i < tokens.size();) {
    const std::size_t limit = std::min(tokens.size(), i + std::min(maxSpan, tokens.size()));
    if (auto match = search(i, limit)) {
      if (match->end - i >= 2) shrinkTrailingMarks(tokens, i, *match, classify);
      push_with_separator(output, tokens[i].separator, match->written);
      afterStop = !match->written.empty() && match->written.back() == '.';
      i = match->end;
      continue;
    }
    const bool dropped = afterStop && isAttachedStop(tokens, i) && !isAttachedStop(tokens, i + 1);
    if (!dropped) push_with_separator(output, tokens[i].separator, tokens[i].text);
    afterStop = false;
    ++i;
  }
  return output;
}

}  // namespace textnorm
