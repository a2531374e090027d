#include "textnorm/core/ShortPrice.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CountedNoun.h"
#include "textnorm/core/SpokenCode.h"
#include "textnorm/core/UnitRange.h"
#include "textnorm/core/WordList.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace textnorm {
namespace {

// How many words before an amount its cue may take: two fillers, a noun, a modal, a copula
// ("the price will then only be").
constexpr int kWordsBeforeAPrice = 6;

std::string wordAt(const std::vector<Pretoken>& tokens, std::size_t k) { return quillory::text::toLower(tokens[k].text); }

// The number from one to ninety-nine said from token `k`, as digits, and the tokens it takes.
std::optional<std::pair<std::string, std::size_t>> wholeAt(const std::vector<Pretoken>& tokens, std::size_t k,
                                                           std::size_t endLimit, std::string_view language) {
  if (const auto digit = spoken_digit(language, wordAt(tokens, k))) {
    if (*digit == '0') return std::nullopt;
    return std::pair{std::string(1, *digit), std::size_t{1}};
  }
  return spoken_pair_at(tokens, k, endLimit, language);
}

// What asks for a price: a verb of costing or paying, a price's noun and its copula, or a till's
// copula after a demonstrative that opens the text or a sentence ("Das sind", "C'est"), or one
// after other words, which may have named what the amount is ("Pi, c'est").
enum class PriceCue { Verb, Copula, Till, InnerTill };

// The hundredths said from token `k`: a number from ten to ninety-nine, or zero and a digit.
std::optional<std::pair<std::string, std::size_t>> hundredthsAt(const std::vector<Pretoken>& tokens, std::size_t k,
                                                                std::size_t endLimit, std::string_view language) {
  if (spoken_digit(language, wordAt(tokens, k)) == '0') {
    if (k + 1 >= endLimit || tokens[k + 1].separator.empty()) return std::nullopt;
    const auto digit = spoken_digit(language, wordAt(tokens, k + 1));
    if (!digit || *digit == '0') return std::nullopt;
    return std::pair{std::string{'0', *digit}, std::size_t{2}};
  }
  return spoken_pair_at(tokens, k, endLimit, language);
}

// What asks for a price before the number at `start` in `language`, or none: a verb of costing
// or paying; the copula after a demonstrative, as a till says the sum ("das sind", "c'est", "eso
// son", "that's", "that'll be", or "son" or "serán" opening the text or a sentence), or before one
// ("sind das"); or a copula after a noun of a price or of what is paid for as one, with "de" after
// it in Spanish and French or "à" in French ("der preis ist", "el precio es de", "le menu est à",
// "tickets are"). Up to two words of a total or of a moment may
// stand before the number ("macht zusammen", "coûte au total", "that's only").
std::optional<PriceCue> priceAsked(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language) {
  // The nouns of a price, and of what is paid for as a price is (a ticket, an entry, a menu).
  static constexpr std::string_view kEnglishNouns[] = {"price", "prices", "cost", "total", "fare", "fares", "fee", "fees", "ticket",
                                                       "tickets", "bill", "rent", "admission", "entry", "menu"};
  static constexpr std::string_view kGermanNouns[] = {"preis", "gesamtpreis", "endpreis", "betrag", "gesamtbetrag", "summe",
                                                      "ticket", "eintritt", "fahrkarte", "menü", "miete", "gebühr"};
  static constexpr std::string_view kSpanishNouns[] = {"precio", "total", "importe", "billete", "entrada", "boleto", "menú", "tarifa"};
  static constexpr std::string_view kFrenchNouns[] = {"prix", "total", "montant", "billet", "ticket", "entrée", "menu", "tarif"};
  // Each language's copulas, those that say what is to be paid now or later first.
  static constexpr std::string_view kEnglishCopulas[] = {"is", "are", "s", "be", "was", "were"};
  static constexpr std::string_view kGermanCopulas[] = {"ist", "sind", "wäre", "wären", "war", "waren"};
  static constexpr std::string_view kSpanishCopulas[] = {"es", "son", "será", "serán", "sería", "serían",
                                                         "era", "eran", "fue", "fueron"};
  static constexpr std::string_view kFrenchCopulas[] = {"est", "sera", "serait", "sont", "seront", "était", "étaient"};
  static constexpr std::string_view kEnglishFillers[] = {"only", "just", "now", "then", "together", "altogether"};
  static constexpr std::string_view kGermanFillers[] = {"zusammen", "insgesamt", "dann", "nur", "genau", "jetzt"};
  static constexpr std::string_view kSpanishFillers[] = {"en", "total", "solo", "solamente", "ahora"};
  static constexpr std::string_view kFrenchFillers[] = {"au", "en", "tout", "total", "seulement", "juste", "maintenant"};
  const auto spaced = [&](std::size_t k) { return !tokens[k].separator.empty(); };
  const auto inLanguage = [&](const auto& english, const auto& german, const auto& spanish, const auto& french, std::string_view word) {
    return (language == "en" && listed(english, word)) || (language == "de" && listed(german, word)) ||
           (language == "es" && listed(spanish, word)) || (language == "fr" && listed(french, word));
  };
  // The copula's place among its language's, or none.
  const auto copulaRank = [&](std::string_view word) -> std::optional<std::size_t> {
    const auto find = [&](const auto& copulas) -> std::optional<std::size_t> {
      for (std::size_t k = 0; k < std::size(copulas); ++k) {
        if (copulas[k] == word) return k;
      }
      return std::nullopt;
    };
    if (language == "en") return find(kEnglishCopulas);
    if (language == "de") return find(kGermanCopulas);
    if (language == "es") return find(kSpanishCopulas);
    if (language == "fr") return find(kFrenchCopulas);
    return std::nullopt;
  };
  // How many copulas of the language say it now or later.
  const std::size_t sayNow = language == "en" ? 4 : language == "de" ? 4 : language == "es" ? 6 : 5;
  const auto closesSentence = [&](std::size_t k) { return tokens[k].text == "." || tokens[k].text == "!" || tokens[k].text == "?"; };
  // The till's cue at the demonstrative at `k`.
  const auto till = [&](std::size_t k) { return k == 0 || closesSentence(k - 1) ? PriceCue::Till : PriceCue::InnerTill; };
  const auto demonstrative = [&](std::string_view word) {
    return (language == "en" && (word == "that" || word == "those")) || (language == "de" && (word == "das" || word == "dies")) ||
           (language == "es" && (word == "eso" || word == "esto")) || (language == "fr" && word == "ça");
  };
  if (start == 0 || !spaced(start)) return std::nullopt;
  std::size_t cue = start - 1;
  for (std::size_t skipped = 0; skipped < 2 && cue > 0 && spaced(cue) &&
                                inLanguage(kEnglishFillers, kGermanFillers, kSpanishFillers, kFrenchFillers, wordAt(tokens, cue));
       ++skipped) {
    --cue;
  }
  if (is_price_cue(language, wordAt(tokens, cue))) return PriceCue::Verb;
  // What a Spanish sum comes to: "sale a", "salen a".
  static constexpr std::string_view kComesTo[] = {"sale", "salen", "saldrá", "saldría", "salió"};
  if (language == "es" && wordAt(tokens, cue) == "a" && cue > 0 && spaced(cue) && listed(kComesTo, wordAt(tokens, cue - 1))) {
    return PriceCue::Verb;
  }
  // "sind das", "macht das": the demonstrative after its verb.
  if (language != "en" && demonstrative(wordAt(tokens, cue)) && cue > 0 && spaced(cue)) {
    const std::string verb = wordAt(tokens, cue - 1);
    if (is_price_cue(language, verb)) return PriceCue::Verb;
    const auto rank = copulaRank(verb);
    if (rank && *rank < sayNow) return PriceCue::Copula;
  }
  // "el precio es de", "le prix est de", "le menu est à".
  if (((language == "es" || language == "fr") && wordAt(tokens, cue) == "de") || (language == "fr" && wordAt(tokens, cue) == "à")) {
    if (cue == 0 || !spaced(cue)) return std::nullopt;
    --cue;
  }
  const std::string said = wordAt(tokens, cue);
  const auto rank = copulaRank(said);
  if (!rank) return std::nullopt;
  // A Spanish copula opening the text or a sentence, as a till says the sum ("son", "serán"), but "es".

  if (cue == 0 || (spaced(cue) && closesSentence(cue - 1))) {
    return language == "es" && *rank < sayNow && said != "es" ? std::optional(PriceCue::Copula) : std::nullopt;
  }
  // English says the future's copula after its modal: "will be", "that'll be".
  std::size_t verb = cue;
  if (said == "be") {
    if (language != "en" || verb == 0) return std::nullopt;
    const std::string modal = wordAt(tokens, --verb);
    if (modal != "will" && modal != "would" && modal != "ll") return std::nullopt;
  }
  // "c'est", "that's", "that'll be": the verb glued to the word before it by the apostrophe.
  const std::string glued = wordAt(tokens, verb);
  const bool gluedForm = (language == "fr" && glued == "est") || (language == "en" && (glued == "s" || glued == "ll"));
  if (!spaced(verb)) {
    if (!gluedForm || verb < 2 || !is_apostrophe(tokens[verb - 1]) || !tokens[verb - 1].separator.empty()) return std::nullopt;
    const std::string before = wordAt(tokens, verb - 2);
    return (language == "fr" && before == "c") || (language == "en" && demonstrative(before)) ? std::optional(till(verb - 2)) : std::nullopt;
  }
  if (language == "en" && (glued == "s" || glued == "ll")) return std::nullopt;
  const std::string before = wordAt(tokens, verb - 1);
  if (inLanguage(kEnglishNouns, kGermanNouns, kSpanishNouns, kFrenchNouns, before)) return PriceCue::Copula;
  return *rank < sayNow && demonstrative(before) ? std::optional(till(verb - 1)) : std::nullopt;
}

}  // namespace

bool is_price_cue(std::string_view language, std::string_view word) {
  static constexpr std::string_view kEnglish[] = {"cost", "costs", "costing", "paid", "pay", "pays", "paying",
                                                  "charge", "charges", "charged", "priced"};
  static constexpr std::string_view kGerman[] = {"kostet", "kosten", "kostete", "kosteten", "gekostet",
                                                 "zahlt", "zahle", "zahlte", "gezahlt", "bezahlt", "bezahle", "bezahlte",
                                                 "macht", "machen", "beträgt", "betragen", "betrüge"};
  static constexpr std::string_view kSpanish[] = {"cuesta", "cuestan", "costó", "costaron", "costaba", "costará", "costarán",
                                                  "costaría", "vale", "valen", "valió", "valdrá", "valdría", "pagué", "pagó",
                                                  "pago", "pagaré", "cobran", "cobra", "cobró", "cobrarán"};
  static constexpr std::string_view kFrench[] = {"coûte", "coûtent", "coûtait", "coûté", "coûtera", "coûterait", "coute",
                                                 "coutent", "coûtaient", "vaut", "valent", "valait", "vaudra", "fait",
                                                 "faisait", "fera", "ferait", "payé", "paye", "paie", "paierai"};
  if (language == "en") return listed(kEnglish, word);
  if (language == "de") return listed(kGerman, word);
  if (language == "es") return listed(kSpanish, word);
  if (language == "fr") return listed(kFrench, word);
  return false;
}

std::string with_short_prices_apart(std::string_view text, std::string_view language) {
  const char mark = language == "en" ? '.' : ',';
  const auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  // The words after an amount that make it money or a measure of its own ("4,99 Euro", "1.50
  // dollars"); a code of three capitals names a currency too ("4,99 CHF").
  static constexpr std::string_view kNamedAfter[] = {
      "euro",   "euros",  "cent",    "cents",  "dollar", "dollars", "dólar", "dólares", "pound",   "pounds", "pence",
      "pfund",  "libra",  "libras",  "livre",  "livres", "franc",   "francs", "franken", "franco", "francos", "peso",
      "pesos",  "yen",    "yens",    "yenes",  "rupee",  "rupees",  "rupie", "rupien",  "roupie",  "roupies", "rupia",
      "rupias", "won",    "wons",    "wones",  "prozent", "percent", "por",  "pour",    "per",     "pro",     "%",
      "€",      "$",      "£",       "¥",      "₹",      "₩"};
  // The words after an amount that a till says of the price of each thing, after a copula.
  static constexpr std::string_view kEach[] = {"each", "apiece", "je", "jeweils", "chacun", "chacune", "cada"};
  const auto currencyCode = [](std::string_view word) {
    return word.size() == 3 && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  };
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!digit(at) || at == 0 || text[at - 1] != ' ') continue;
    std::size_t whole = at;
    while (digit(whole)) ++whole;
    if (whole - at > 2 || text[at] == '0' || whole >= text.size() || text[whole] != mark || !digit(whole + 1) || !digit(whole + 2) ||
        digit(whole + 3) || text.compare(whole + 1, 2, "00") == 0) {
      at = whole;
      continue;
    }
    // The words before the amount, a few of them (the cue stands at most six tokens before it),
    // and the amount's first digit; a cut text opens with a word of no cue.
    std::size_t from = at - 1;
    for (int words = 0; from > 0 && words < kWordsBeforeAPrice; --from) {
      if (text[from - 1] == ' ') ++words;
    }
    const bool cut = from > 0;
    const auto tokens = pretokenize(std::string(cut ? "- " : "") + std::string(text.substr(from, at + 1 - from)));
    // Written, a till's copula after other words may follow what names the amount ("Pi, c'est 3,14.").
    const auto cue = priceAsked(tokens, tokens.size() - 1, language);
    if (!cue || *cue == PriceCue::InnerTill) {
      at = whole;
      continue;
    }
    const std::size_t end = whole + 3;
    // What follows: the end, a mark that ends the clause, or a blank and a word naming no currency
    // (after a copula, one saying the price is each thing's).
    const bool clauseEnds = end == text.size() || std::string_view(".,;:!?)").find(text[end]) != std::string_view::npos;
    std::size_t nextEnd = end + 1;
    while (nextEnd < text.size() && std::string_view(" /.,;:!?)").find(text[nextEnd]) == std::string_view::npos) ++nextEnd;
    const std::string_view next = text[end] == ' ' && end + 1 < text.size() ? text.substr(end + 1, nextEnd - end - 1) : std::string_view();
    const std::string nextLower = quillory::text::toLower(next);
    // A sign or a word of measure after it makes the number a measure ("Il fait 1,80 m.").
    static constexpr std::string_view kMeasures[] = {
        "meter",      "metre",      "metres",      "mètre",      "mètres",      "metro",      "metros",     "kilo",
        "kilos",      "kilogramm",  "kilogramme",  "kilogrammes", "kilogramo",  "kilogramos", "gramm",      "gramme",
        "grammes",    "gramo",      "gramos",      "liter",       "litre",      "litres",     "litro",      "litros",
        "zentimeter", "centimètre", "centimètres", "centímetro",  "centímetros", "kilometer", "kilomètre",  "kilomètres",
        "kilómetro",  "kilómetros", "stunde",      "stunden",     "heure",       "heures",    "hora",       "horas",
        "grad",       "degré",      "degrés",      "grado",       "grados",      "meters",    "kilograms",  "liters",
        "hours",      "degrees"};
    const bool measure = !next.empty() && (unit_sign_at(next, 0, true).size() == next.size() || listed(kMeasures, nextLower));
    const bool wordAfter = !next.empty() && (*cue != PriceCue::Verb ? listed(kEach, nextLower)
                                                                      : !listed(kNamedAfter, nextLower) && !currencyCode(next) && !measure);
    if ((!clauseEnds && !wordAfter) || (clauseEnds && end + 1 < text.size() && text[end] != ')' && digit(end + 1))) {
      at = end - 1;
      continue;
    }
    out.append(text.substr(copied, whole - copied)).append(" ").append(text.substr(whole + 1, 2));
    copied = end;
    at = end - 1;
  }
  return out.append(text.substr(copied));
}

std::optional<SpanMatch> short_price(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                     std::string_view language, const NumberWordTest& isNumberWord,
                                     const SpanClassifier& classify) {
  const auto spaced = [&](std::size_t k) { return k < endLimit && !tokens[k].separator.empty(); };
  if ((language != "de" && language != "es" && language != "fr") || !isNumberWord || start == 0 ||
      tokens[start].separator.empty()) {
    return std::nullopt;
  }
  const bool asked = priceAsked(tokens, start, language).has_value();
  // German puts the verb of a clause's second part last ("das würde zwölf fünfzig kosten").
  if (!asked && language != "de") return std::nullopt;
  const auto whole = wholeAt(tokens, start, endLimit, language);
  if (!whole) return std::nullopt;
  std::size_t k = start + whole->second;
  if (language == "es" && spaced(k) && wordAt(tokens, k) == "con") ++k;
  if (!spaced(k)) return std::nullopt;
  const auto hundredths = hundredthsAt(tokens, k, endLimit, language);
  if (!hundredths) return std::nullopt;
  const std::size_t end = k + hundredths->second;
  if (!asked) {
    // An infinitive or a participle of costing or paying after them, or a finite form after the
    // clause's subject ("weil es neun neunzig kostet"); after a time's words a finite verb is the
    // main clause's, whose first part they are ("im jahr neunzehn neunundneunzig kostete das").
    static constexpr std::string_view kLast[] = {"kosten", "gekostet", "zahlen", "bezahlen", "gezahlt", "bezahlt", "betragen"};
    static constexpr std::string_view kSubjects[] = {"es", "das", "dies", "er", "sie"};
    static constexpr std::string_view kYears[] = {"jahr", "jahre", "jahren", "anno"};
    if (!spaced(end) || listed(kYears, wordAt(tokens, start - 1))) return std::nullopt;
    const std::string verb = wordAt(tokens, end);
    const bool last = listed(kLast, verb) || (is_price_cue(language, verb) && listed(kSubjects, wordAt(tokens, start - 1)));
    if (!last) return std::nullopt;
    return SpanMatch{whole->first + "," + hundredths->first, end};
  }
  if (end < tokens.size() && !tokens[end].separator.empty()) {
    const std::string next = wordAt(tokens, end);
    if (isNumberWord(next)) return std::nullopt;
    // A currency after them is the price's: it reads as said between the whole and its
    // hundredths ("neunzehn neunundneunzig euro" as "neunzehn euro neunundneunzig", the Spanish
    // with its "con"), an amount that is more than a number and holds no word said.
    const std::string between = join_span(tokens, start, start + whole->second) + " " + tokens[end].text +
                                (language == "es" ? " con " : " ") + join_span(tokens, k, end);
    if (const auto amount = classify(between);
        amount && acceptable(*amount, between) && amount->find(tokens[end].text) == std::string::npos &&
        amount->find_first_not_of("0123456789,. ") != std::string::npos) {
      // Two counts that step as an estimate does ("zwanzig dreißig", "zehn fünfzehn") before a
      // currency are the estimate's, two amounts.
      const int first = std::stoi(whole->first), second = std::stoi(hundredths->first);
      const bool steps = (second == first + 1 && second <= 10) || (first % 5 == 0 && second % 5 == 0);
      if (steps && second > first && second <= 2 * first) return std::nullopt;
      return SpanMatch{*amount, end + 1};
    }
    if (is_counted_noun(language, next) || (language == "de" && is_german_counted_by_small_number(tokens[end].text))) {
      return std::nullopt;
    }
    // Any other reading with the word after them is theirs ("vingt trente degrés").
    const std::string longer = join_span(tokens, start, end + 1);
    if (const auto withNext = classify(longer); withNext && acceptable(*withNext, longer)) return std::nullopt;
  }
  return SpanMatch{whole->first + "," + hundredths->first, end};
}

}  // namespace textnorm
