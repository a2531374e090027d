#include "textnorm/itn/fr/Money.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/itn/fr/Decimal.h"
#include "textnorm/itn/en/AmountList.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <vector>

namespace textnorm::itn::fr::money {
namespace {

using tn::en::endsWith;
using tn::en::replaceAll;

struct Currency {
  std::vector<std::string_view> major;  // plural first
  std::string_view symbol;
  std::vector<std::string_view> minor;
  bool feminine = false;  // counted with "une": "un livre" is a book, "une livre" a pound
  // The names that are also a noun's ("livres": books, "une livre": a weight), which name the
  // currency only with its minor unit or where a word of money in the sentence asks for it.
  std::vector<std::string_view> alsoNouns = {};
};

const std::vector<Currency>& currencies() {
  static const std::vector<Currency> table{
      {{"euros", "euro"}, "\u20AC", {"centimes", "centime"}},
      {{"dollars canadiens", "dollar canadien"}, "$ CA", {}},
      {{"dollars", "dollar"}, "$", {}},
      {{"livres sterling", "livre sterling", "livres", "livre"}, "\u00A3", {"pence"}, true, {"livres", "livre"}},
      {{"francs suisses", "franc suisse"}, "CHF", {"centimes", "centime"}},
      {{"wons", "won"}, "\u20A9", {}},
      {{"yens", "yen"}, "\u00A5", {}},
  };
  return table;
}

constexpr std::string_view kScaleWords[] = {"trillions", "trillion", "billiards", "billiard", "billions",
                                            "billion",   "milliards", "milliard", "millions", "million"};

std::string padded(const std::string& minor) {
  return minor.size() < 2 ? std::string(2 - minor.size(), '0') + minor : minor;
}

std::string withSymbol(const std::string& major, const std::string& minor, std::string_view symbol) {
  return major + "," + padded(minor) + " " + std::string(symbol);
}

// The amount of the minor unit, from 0 to 99 ("cent centimes" is a euro, no minor amount).
std::optional<std::string> minorAmount(std::string_view text) {
  auto amount = parse_amount(text);
  if (!amount || amount->size() > 2 || !std::all_of(amount->begin(), amount->end(), tn::en::isDigit)) return std::nullopt;
  return amount;
}

// "deux millions d'euros" -> "2 millions d'euros": the amount before the first scale word that
// has "de", "d'" or "d’" and a currency's name after it.
std::optional<std::string> largeAmount(const std::string& t) {
  std::string u = t;
  for (const auto word : kScaleWords) u = replaceAll(u, "-" + std::string(word), " " + std::string(word));
  for (const auto word : kScaleWords) {
    for (const char* format : {" %s de ", " %s d'", " %s d\u2019"}) {
      std::string pattern = format;
      pattern.replace(pattern.find("%s"), 2, word);
      const auto at = u.find(pattern);
      if (at == std::string::npos) continue;
      // Only a currency's name follows: the words after it are the sentence's.
      const std::string_view name = std::string_view(u).substr(at + pattern.size());
      const bool isCurrency = std::any_of(currencies().begin(), currencies().end(), [&](const Currency& currency) {
        return std::find(currency.major.begin(), currency.major.end(), name) != currency.major.end();
      });
      if (!isCurrency) return std::nullopt;
      const auto amount = parse_amount(std::string_view(u).substr(0, at));
      if (!amount) return std::nullopt;
      return *amount + " " + u.substr(at + 1);
    }
  }
  return std::nullopt;
}

// The amount said before a currency's name, when its last word agrees with the currency's gender.
std::optional<std::string> majorAmount(std::string_view text, const Currency& currency) {
  const auto words = quillory::text::splitAtWhiteSpace(text);
  if (currency.feminine && !words.empty() && words.back() == "un") return std::nullopt;
  return parse_amount(text);
}

// One currency row; nothing sends the caller to the next row. A name that is also a noun's, said
// alone after the amount, is the currency's only with `moneyWord` ("une livre de beurre" weighs).
std::optional<std::string> inCurrency(const std::string& t, const Currency& currency, bool moneyWord) {
  const std::string_view view = t;
  for (const auto form : currency.major) {
    const std::string joined = " " + std::string(form) + " et ";
    if (const auto at = t.find(joined); at != std::string::npos) {
      std::string_view rest = view.substr(at + joined.size());
      bool endsInMinor = false;
      for (const auto minor : currency.minor) {
        if (endsWith(rest, minor)) {
          rest.remove_suffix(minor.size());
          endsInMinor = true;
          break;
        }
      }
      const auto minor = minorAmount(rest);
      if (minor || endsInMinor) {
        const auto major = majorAmount(view.substr(0, at), currency);
        if (!major || !minor) return std::nullopt;
        return withSymbol(*major, *minor, currency.symbol);
      }
    }
    const std::string inner = " " + std::string(form) + " ";
    if (const auto at = t.find(inner); at != std::string::npos && at + inner.size() < t.size()) {
      const auto major = majorAmount(view.substr(0, at), currency);
      const auto minor = minorAmount(view.substr(at + inner.size()));
      if (major && minor) return withSymbol(*major, *minor, currency.symbol);
    }
    const std::string last = " " + std::string(form);
    if (endsWith(t, last)) {
      const std::string_view amount = view.substr(0, t.size() - last.size());
      const bool noun = std::find(currency.alsoNouns.begin(), currency.alsoNouns.end(), form) != currency.alsoNouns.end();
      if (noun && !moneyWord) return std::nullopt;
      const auto major = majorAmount(amount, currency);
      if (!major) return std::nullopt;
      return *major + " " + std::string(currency.symbol);
    }
  }
  for (const auto minor : currency.minor) {
    const std::string last = " " + std::string(minor);
    if (!endsWith(t, last)) continue;
    const std::string count = quillory::text::toLower(quillory::text::trimmed(view.substr(0, t.size() - last.size())));
    const auto value = cardinal::words_to_number(count);
    if (value && *value < 100) return withSymbol("0", en::to_decimal(*value), currency.symbol);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse_amount(std::string_view text) {
  const std::string trimmed = quillory::text::trimmed(text);
  if (trimmed.empty()) return std::nullopt;
  const std::string t = quillory::text::toLower(trimmed);
  if (t == "zero" || t == "zéro") return "0";
  if (t.find("virgule ") != std::string::npos) return decimal::parse(t);
  const auto value = cardinal::words_to_number(t);
  if (!value) return std::nullopt;
  return grouped(*value);
}

namespace {

// One amount.
template <bool MoneyWord>
std::optional<std::string> single(std::string_view text) {
  const std::string t = quillory::text::toLower(quillory::text::trimmed(text));
  if (auto large = largeAmount(t)) return large;
  for (const auto& currency : currencies()) {
    if (auto written = inCurrency(t, currency, MoneyWord)) return written;
  }
  return std::nullopt;
}

template <bool MoneyWord>
std::optional<std::string> amounts(std::string_view text) {
  if (auto amount = single<MoneyWord>(text)) return amount;
  return en::joined_amounts(quillory::text::toLower(quillory::text::trimmed(text)), single<MoneyWord>, parse_amount,
                             {" ou ", " et ", " à "}, {{"millions", "million"}, {"milliards", "milliard"}, {"billions", "billion"}});
}

}  // namespace

std::optional<std::string> parse(std::string_view text) { return amounts<false>(text); }

std::optional<std::string> parse_after_money_word(std::string_view text) { return amounts<true>(text); }

bool is_money_word(std::string_view word) {
  // Words of a price or a payment ("ça coûte cinq livres", "j'ai payé deux livres", "le prix est
  // de trois livres").
  static constexpr std::string_view kWords[] = {
      "payé",   "payée",   "payer",    "payez",    "payons",   "paye",     "payent", "paie",   "paient",  "paiement",
      "prix",   "tarif",   "tarifs",   "montant",  "somme",    "facture",  "facturé", "dépensé", "dépenser", "remboursé",
      "rembourser", "vaut", "valent",  "valait",   "dois",     "doit",     "devez",  "doivent"};
  const std::string lower = quillory::text::toLower(word);
  // "coûter" in every form: "coûte", "coûtent", "coûtait", "coûtera".
  constexpr std::string_view kCost = "co\u00FBt";
  return std::find(std::begin(kWords), std::end(kWords), lower) != std::end(kWords) || lower.compare(0, kCost.size(), kCost) == 0;
}

}  // namespace textnorm::itn::fr::money
