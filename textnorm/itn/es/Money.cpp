/*
 * Writes spoken Spanish amounts of money with the currency symbol in front. `parse` first tries
 * the whole text as one amount through `single`, which runs a fixed list of stages over the
 * lowercased text; a text that no stage reads is handed to `en::joined_amounts`. Apart from
 * `minorAlone`, the stages search the shared currency table for a name, split the text around it
 * and read the pieces with `words_to_number`. The order of rows and stages decides which reading
 * wins. Hundredths follow a comma, while a spoken "punto" before a scale word is written as a
 * point.
 */
#include "textnorm/itn/es/Money.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/itn/en/AmountList.h"
#include "textnorm/tn/en/Ascii.h"

#include <iterator>
#include <vector>

namespace textnorm::itn::es::money {
namespace {

using cardinal::int128;
using cardinal::words_to_number;
using en::to_decimal;
using quillory::text::trimmed;
using tn::en::endsWith;

// `symbol` goes directly before the digits, so any blank it needs is part of it. `majors` names
// the unit and `minors` its hundredths, which may be empty.
struct Currency {
  std::string_view symbol;
  std::vector<std::string_view> majors;
  std::vector<std::string_view> minors;
};

// Rows are searched from the top, so a longer name stands above a name it contains: with the plain
// peso row first, "cinco pesos mexicanos veinte" would be cut after "pesos" and leave "mexicanos
// veinte" as the hundredths, instead of giving "Mex$5,20".
const std::vector<Currency>& currencies() {
  static const std::vector<Currency> table{
      {"US$", {"dólares estadounidenses", "dólares americanos"}, {"centavos", "centavo"}},
      {"Mex$", {"pesos mexicanos", "peso mexicano"}, {"centavos", "centavo"}},
      {"$", {"dólar", "dólares"}, {"centavos", "centavo", "céntimos", "céntimo"}},
      {"€", {"euro", "euros"}, {"centavos", "centavo", "céntimos", "céntimo"}},
      // The Swiss franc is written with its code and a blank ("CHF 20").
      {"CHF ", {"francos suizos", "franco suizo"}, {"céntimos", "céntimo"}},
      {"$", {"peso", "pesos"}, {"centavos", "centavo"}},
      {"¥", {"yen", "yenes"}, {"centavos", "centavo"}},
      {"₧", {"peseta", "pesetas"}, {}},
      {"₡", {"colón", "colones"}, {}},
      {"₩", {"won", "wones"}, {"chon", "chones"}},
      {"q", {"quetzal", "quetzales"}, {}},
  };
  return table;
}

std::string_view before(std::string_view text, std::size_t suffixSize) { return text.substr(0, text.size() - suffixSize); }

// "{:02}": at least two digits.
std::string padded(int128 value) {
  std::string digits = to_decimal(value);
  return value >= 0 && value < 10 ? "0" + digits : digits;
}

// An amount and its hundredths, which run from 0 to 99: more make no amount ("cinco euros con
// ciento veinte céntimos" stays as said).
std::optional<std::string> majorMinor(std::string_view symbol, int128 major, int128 minor) {
  // `minorAlone` and `minorOfCurrency` pass 100 for words that do not read, so this limit also
  // turns those into nothing.
  if (minor > 99) return std::nullopt;
  return std::string(symbol) + to_decimal(major) + "," + padded(minor);
}

std::optional<int> fractionDigit(std::string_view word) {
  static constexpr std::string_view kDigits[] = {"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis",
                                                 "siete", "ocho", "nueve"};
  if (word == "un") return 1;
  for (std::size_t d = 0; d < std::size(kDigits); ++d) {
    if (word == kDigits[d]) return static_cast<int>(d);
  }
  return std::nullopt;
}

// The stages, in the order `parse` tries them; each gives a written amount or nothing, and a stage
// whose numbers do not read after its pattern matched gives nothing at once.
std::optional<std::string> twoAmounts(std::string_view t) {
  for (const auto& row : currencies()) {
    for (const auto name : row.majors) {
      const std::string pattern = " " + std::string(name) + " y ";
      const auto at = t.find(pattern);
      if (at == std::string_view::npos) continue;
      const std::string_view rest = t.substr(at + pattern.size());
      // The same form of the name must close the text: "cinco euros y diez euros" gives "€5 y
      // €10", while "un euro y dos euros" is not matched by this stage.
      if (!endsWith(rest, name)) continue;
      const auto a = words_to_number(t.substr(0, at));
      const auto b = words_to_number(trimmed(before(rest, name.size())));
      if (!a || !b) return std::nullopt;
      return std::string(row.symbol) + to_decimal(*a) + " y " + std::string(row.symbol) + to_decimal(*b);
    }
  }
  return std::nullopt;
}

// The scale stays a word and only the number before it becomes digits: "dos millones de euros" is
// "€2 millones". The "de" is required; without it the text is left to `largePlain`, which writes
// the full value in digits.
std::optional<std::string> scaled(std::string_view t) {
  static constexpr std::string_view kScales[] = {"millones", "millón", "billones", "billón"};
  for (const auto& row : currencies()) {
    for (const auto name : row.majors) {
      const std::string ending = "de " + std::string(name);
      if (!endsWith(t, ending)) continue;
      const std::string p = trimmed(before(t, ending.size()));
      std::string_view scale;
      for (const auto candidate : kScales) {
        if (endsWith(p, candidate)) {
          scale = candidate;
          break;
        }
      }
      if (scale.empty()) continue;
      const std::string q = trimmed(before(p, scale.size()));
      const std::string symbol(row.symbol);
      if (const auto cut = q.find(" punto "); cut != std::string::npos) {
        const auto whole = words_to_number(trimmed(std::string_view(q).substr(0, cut)));
        if (!whole) return std::nullopt;
        std::string digits;
        for (const auto word : quillory::text::splitAtWhiteSpace(std::string_view(q).substr(cut + 7))) {
          // Each word after "punto" adds its own figures, so "uno punto cero cinco" keeps its zero
          // as "1.05", and a word such as "veinticinco" adds two digits at once.
          if (const auto d = fractionDigit(word)) {
            digits += static_cast<char>('0' + *d);
          } else if (const auto value = words_to_number(word)) {
            digits += to_decimal(*value);
          } else {
            return std::nullopt;
          }
        }
        return symbol + to_decimal(*whole) + "." + digits + " " + std::string(scale);
      }
      const auto n = words_to_number(q);
      if (!n) return std::nullopt;
      return symbol + to_decimal(*n) + " " + std::string(scale);
    }
  }
  return std::nullopt;
}

std::optional<std::string> largePlain(std::string_view t) {
  static constexpr std::string_view kScales[] = {"millones", "millón", "mil", "billones", "billón"};
  for (const auto& row : currencies()) {
    for (const auto name : row.majors) {
      if (!endsWith(t, name)) continue;
      const std::string q = trimmed(before(t, name.size()));
      bool hasScale = false;
      for (const auto scale : kScales) hasScale = hasScale || q.find(scale) != std::string::npos;
      if (q.empty() || !hasScale) continue;
      const auto n = words_to_number(q);
      // A number with one of these words is a thousand or more.
      if (!n) return std::nullopt;
      return std::string(row.symbol) + to_decimal(*n);
    }
  }
  return std::nullopt;
}

std::optional<std::string> withMinorName(std::string_view t) {
  for (const auto& row : currencies()) {
    for (const auto minor : row.minors) {
      if (!endsWith(t, minor)) continue;
      const std::string u = trimmed(before(t, minor.size()));
      for (const auto name : row.majors) {
        // The bare blank must come last: in "cinco euros con veinte céntimos" it would match right
        // after "euros" and leave "con veinte" as the hundredths, and an amount that does not read
        // ends this stage. With " con " tried first the result is "€5,20".
        for (const std::string_view joiner : {" y ", " con ", " "}) {
          const std::string pattern = std::string(name) + std::string(joiner);
          const auto at = u.find(pattern);
          if (at == std::string::npos) continue;
          const auto w = words_to_number(std::string_view(u).substr(0, at));
          const auto k = words_to_number(trimmed(std::string_view(u).substr(at + pattern.size())));
          if (!w || !k) return std::nullopt;
          return majorMinor(row.symbol, *w, *k);
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> withoutMinorName(std::string_view t) {
  for (const auto& row : currencies()) {
    for (const auto name : row.majors) {
      const std::string pattern = " " + std::string(name) + " ";
      const auto at = t.find(pattern);
      if (at == std::string_view::npos) continue;
      const std::string_view rest = t.substr(at + pattern.size());
      bool endsInMinor = false;
      for (const auto minor : row.minors) endsInMinor = endsInMinor || endsWith(rest, minor);
      // A text that names the hundredths belongs to `withMinorName`; here they follow without a
      // name, as in "cinco euros veinte" for "€5,20".
      if (endsInMinor) continue;
      const auto w = words_to_number(t.substr(0, at));
      const auto k = words_to_number(rest);
      if (!w || !k) return std::nullopt;
      return majorMinor(row.symbol, *w, *k);
    }
  }
  return std::nullopt;
}

// The hundredths after "con", or after "y" where they are below a hundred ("dos euros y veinte"
// is €2,20; with a currency's name after it, "y" joins two amounts, read before).
std::optional<std::string> withCon(std::string_view t) {
  for (const auto& row : currencies()) {
    for (const auto name : row.majors) {
      for (const std::string_view joiner : {" con ", " y "}) {
        const std::string pattern = " " + std::string(name) + std::string(joiner);
        const auto at = t.find(pattern);
        if (at == std::string_view::npos) continue;
        const auto w = words_to_number(t.substr(0, at));
        const auto k = words_to_number(t.substr(at + pattern.size()));
        // A "y" that does not fit moves the search on to the other names and rows, while a "con"
        // that does not read ends the stage. "dos euros y cien" is not taken as hundredths.
        if (joiner == " y " && (!w || !k || *k >= 100)) continue;
        if (!w || !k) return std::nullopt;
        return majorMinor(row.symbol, *w, *k);
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> plain(std::string_view t) {
  for (const auto& row : currencies()) {
    for (const auto name : row.majors) {
      if (!endsWith(t, name)) continue;
      const std::string amount = trimmed(before(t, name.size()));
      if (amount.empty()) continue;
      const auto n = words_to_number(amount);
      if (!n) return std::nullopt;
      return std::string(row.symbol) + to_decimal(*n);
    }
  }
  return std::nullopt;
}

// Hundredths named without their currency: "centavos" take the dollar sign and "céntimos" the euro
// sign, so "veinte céntimos" is "€0,20".
std::optional<std::string> minorAlone(std::string_view t) {
  static constexpr std::pair<std::string_view, std::string_view> kEndings[] = {
      {"centavos", "$"}, {"centavo", "$"}, {"céntimos", "€"}, {"céntimo", "€"}};
  for (const auto& [ending, symbol] : kEndings) {
    if (!endsWith(t, ending)) continue;
    const std::string amount = trimmed(before(t, ending.size()));
    if (amount.empty()) continue;
    return majorMinor(symbol, 0, words_to_number(amount).value_or(100));
  }
  return std::nullopt;
}

// `minorAlone` has already tried "centavos" and "céntimos", and an amount it turned down fails
// here too, so this stage yields results only for the other names in the table: "veinte chon"
// gives "₩0,20".
std::optional<std::string> minorOfCurrency(std::string_view t) {
  for (const auto& row : currencies()) {
    for (const auto minor : row.minors) {
      if (!endsWith(t, minor)) continue;
      const std::string amount = trimmed(before(t, minor.size()));
      if (amount.empty()) continue;
      return majorMinor(row.symbol, 0, words_to_number(amount).value_or(100));
    }
  }
  return std::nullopt;
}

}  // namespace

namespace {

// One amount.
std::optional<std::string> single(std::string_view text) {
  const std::string lowered = trimmed(quillory::text::toLower(text));
  // An amount needs a number and a name, so a single word is turned away before the stages run.
  if (lowered.find(' ') == std::string::npos) return std::nullopt;
  using Stage = std::optional<std::string> (*)(std::string_view);
  // `minorAlone` has to come before `minorOfCurrency`, which takes the first row that lists
  // "céntimos" and would write "veinte céntimos" with "$".
  static constexpr Stage kStages[] = {twoAmounts, scaled,  largePlain, withMinorName, withoutMinorName,
                                      withCon,    plain,   minorAlone, minorOfCurrency};
  for (const auto stage : kStages) {
    // A stage that gives nothing does not end the search: "cinco euros con veinte" matches the
    // pattern of `withoutMinorName`, fails there on "con veinte", and is then read by `withCon`.
    if (auto written = stage(lowered)) return written;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  // Trying the whole text first keeps the "y" inside a number from being taken as a joiner:
  // "treinta y dos euros" is one amount, "€32".
  if (auto amount = single(text)) return amount;
  const auto count = [](std::string_view spoken) -> std::optional<std::string> {
    const auto value = words_to_number(spoken);
    if (!value) return std::nullopt;
    return to_decimal(*value);
  };
  return en::joined_amounts(trimmed(quillory::text::toLower(text)), single, count, {" o ", " ó ", " u ", " y ", " a "},
                             {{"millones", "millón"}, {"billones", "billón"}});
}

}  // namespace textnorm::itn::es::money
