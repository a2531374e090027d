#include "textnorm/core/ShortPrice.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/CountedNoun.h"
#include "textnorm/core/SpokenCode.h"
#include "textnorm/core/WordList.h"

#include <string>
#include <utility>

namespace textnorm {
namespace {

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

// Whether the words before `start` ask for a price in `language`: a verb of costing or paying, the
// present copula after a demonstrative, as a till says the sum ("das sind", "c'est", "eso son", or
// "son" opening the text), or a copula after a noun of a price, with "de" after it in Spanish and
// French ("der preis ist", "el precio es de", "le prix est de").
bool priceAsked(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language) {
  static constexpr std::string_view kGermanNouns[] = {"preis", "gesamtpreis", "endpreis", "betrag", "gesamtbetrag", "summe"};
  static constexpr std::string_view kSpanishNouns[] = {"precio", "total", "importe"};
  static constexpr std::string_view kFrenchNouns[] = {"prix", "total", "montant"};
  static constexpr std::string_view kGermanCopulas[] = {"ist", "sind", "war", "waren"};
  static constexpr std::string_view kSpanishCopulas[] = {"es", "son", "era", "eran", "fue", "fueron"};
  static constexpr std::string_view kFrenchCopulas[] = {"est", "était", "sont", "étaient"};
  const auto spaced = [&](std::size_t k) { return !tokens[k].separator.empty(); };
  if (start == 0 || !spaced(start)) return false;
  if (is_price_cue(language, wordAt(tokens, start - 1))) return true;
  std::size_t copula = start - 1;
  if (language != "de" && wordAt(tokens, copula) == "de" && copula > 0 && spaced(copula)) --copula;
  const std::string said = wordAt(tokens, copula);
  const bool isCopula = (language == "de" && listed(kGermanCopulas, said)) || (language == "es" && listed(kSpanishCopulas, said)) ||
                        (language == "fr" && listed(kFrenchCopulas, said));
  if (!isCopula) return false;
  const bool present = said == "ist" || said == "sind" || said == "es" || said == "son" || said == "est";
  const bool right = copula + 1 == start;
  // "son" opening the text, as a till says the sum.
  if (copula == 0) return language == "es" && said == "son" && right;
  // "c'est", its "c" glued to it by the apostrophe.
  if (!spaced(copula)) {
    return language == "fr" && said == "est" && right && copula >= 2 && is_apostrophe(tokens[copula - 1]) &&
           tokens[copula - 1].separator.empty() && wordAt(tokens, copula - 2) == "c";
  }
  const std::string before = wordAt(tokens, copula - 1);
  const bool noun = (language == "de" && listed(kGermanNouns, before)) || (language == "es" && listed(kSpanishNouns, before)) ||
                    (language == "fr" && listed(kFrenchNouns, before));
  if (noun) return true;
  // A demonstrative before the present copula.
  const bool demonstrative = (language == "de" && (before == "das" || before == "dies")) ||
                             (language == "es" && (before == "eso" || before == "esto")) || (language == "fr" && before == "ça");
  return present && right && demonstrative;
}

}  // namespace

bool is_price_cue(std::string_view language, std::string_view word) {
  static constexpr std::string_view kEnglish[] = {"cost", "costs", "costing", "paid", "pay", "pays", "paying",
                                                  "charge", "charges", "charged", "priced"};
  static constexpr std::string_view kGerman[] = {"kostet", "kosten", "kostete", "kosteten", "gekostet", "zahlt", "zahle",
                                                 "zahlte", "gezahlt", "bezahlt", "bezahle", "bezahlte", "macht", "beträgt"};
  static constexpr std::string_view kSpanish[] = {"cuesta", "cuestan", "costó", "costaron", "costaba", "vale", "valen",
                                                  "valió", "pagué", "pagó", "pago", "cobran", "cobra", "cobró"};
  static constexpr std::string_view kFrench[] = {"coûte", "coûtent", "coûtait", "coûté", "coute", "coutent", "vaut",
                                                 "valent", "fait", "payé", "paye", "paie"};
  if (language == "en") return listed(kEnglish, word);
  if (language == "de") return listed(kGerman, word);
  if (language == "es") return listed(kSpanish, word);
  if (language == "fr") return listed(kFrench, word);
  return false;
}

std::optional<SpanMatch> short_price(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                     std::string_view language, const NumberWordTest& isNumberWord,
                                     const SpanClassifier& classify) {
  const auto spaced = [&](std::size_t k) { return k < endLimit && !tokens[k].separator.empty(); };
  if ((language != "de" && language != "es" && language != "fr") || !isNumberWord || !priceAsked(tokens, start, language)) {
    return std::nullopt;
  }
  const auto whole = wholeAt(tokens, start, endLimit, language);
  if (!whole) return std::nullopt;
  std::size_t k = start + whole->second;
  if (language == "es" && spaced(k) && wordAt(tokens, k) == "con") ++k;
  if (!spaced(k)) return std::nullopt;
  const auto hundredths = hundredthsAt(tokens, k, endLimit, language);
  if (!hundredths) return std::nullopt;
  const std::size_t end = k + hundredths->second;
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
