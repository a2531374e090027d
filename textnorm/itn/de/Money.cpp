/*
 * Reads a spoken German money amount and writes it as symbol and digits. parse() first takes the
 * span as one amount: single() lower-cases and trims it and hands it to a row of stages, and the
 * first stage to return a text wins. A stage that returns nullopt only leaves the span to the next
 * one. If none reads it, parse() tries the span as amounts joined by "bis", "oder" or "und". The
 * names and symbols stand in both currencies() and kNames, so a change to one table needs the same
 * change in the other.
 */
#include "textnorm/itn/de/Money.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Decimal.h"
#include "textnorm/itn/de/Measure.h"
#include "textnorm/itn/en/AmountList.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace textnorm::itn::de::money {
namespace {

// The symbol is put straight before the digits, so the blank in "CHF " is part of it. A longer
// name stands before the name that ends it: with "franken" first, "zehn schweizer franken" would
// leave "zehn schweizer", which is no number.
struct Currency {
  std::vector<std::string_view> names;
  std::string_view symbol;
  // Empty for the yen, so hundredthsAtEnd() has nothing to match for it.
  std::vector<std::string_view> hundredths;
};

// The Swiss franc is written with its code and a blank, as Switzerland writes it ("CHF 20,50").
const std::array<Currency, 5>& currencies() {
  static const std::array<Currency, 5> table = {{
      {{"dollar", "dollars"}, "$", {"cent", "cents"}},
      {{"euro", "euros"}, "€", {"cent", "cents"}},
      {{"pfund"}, "£", {"pence", "penny"}},
      {{"schweizer franken", "franken"}, "CHF ", {"rappen"}},
      {{"yen"}, "¥", {}},
  }};
  return table;
}

// The currency names in the order the stages walk them, each with its symbol; a name that ends
// another comes after it.
constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"dollar", "$"}, {"dollars", "$"}, {"euro", "€"}, {"euros", "€"}, {"pfund", "£"},
    {"schweizer franken", "CHF "}, {"franken", "CHF "}, {"yen", "¥"}};

// These stay words after the amount. "tausend" is not among them, so "fünf tausend euro" goes on
// to parse_whole_amount() and becomes "€5000".
constexpr std::array<std::string_view, 6> kScales = {"millionen", "million", "milliarden", "milliarde", "billionen", "billion"};

// `text` must end in `suffix`: the sizes are subtracted unchecked, so callers ask ends_with()
// first.
std::string without(std::string_view text, std::string_view suffix) {
  return trimmed(text.substr(0, text.size() - suffix.size()));
}

// A count of an amount; "ein" declined for its case counts one too ("einen euro", "mit einem euro").
std::optional<Int128> number(std::string_view text) {
  const std::string count = trimmed(text);
  if (count == "einen" || count == "einem") return 1;
  return cardinal::words_to_number(count);
}

// "<whole> komma <digits said>" as value and digits.
std::optional<std::string> withComma(std::string_view text) {
  // Both callers have checked that "komma" is there; with npos the cuts below would be wrong. The
  // 5 is the length of "komma".
  const std::size_t comma = text.find("komma");
  const auto whole = number(text.substr(0, comma));
  const auto digits = decimal::fraction_digits(text.substr(comma + 5));
  if (!whole || !digits) return std::nullopt;
  return to_digits(*whole) + "," + *digits;
}

// Needs the currency last and a scale word right before it. "zwei komma fünf millionen dollar"
// loses "dollar", then "millionen", and "zwei komma fünf" gives "$2,5 millionen". "zwei millionen
// dreihunderttausend euro" has no scale word at that place and is left to parse_whole_amount().
std::optional<std::string> scaled(std::string_view t) {
  for (const auto& [name, symbol] : kNames) {
    if (!ends_with(t, name)) continue;
    const std::string p = without(t, name);
    for (const auto scale : kScales) {
      if (!ends_with(p, scale)) continue;
      const std::string n = without(p, scale);
      std::optional<std::string> amount;
      if (contains(n, "komma")) {
        amount = withComma(n);
      } else if (const auto value = number(n)) {
        amount = to_digits(*value);
      } else {
        amount = measure::whole_and_half(n);
      }
      if (!amount) return std::nullopt;
      return std::string(symbol) + *amount + " " + std::string(scale);
    }
  }
  return std::nullopt;
}

std::optional<std::string> decimalAmount(std::string_view t) {
  if (!contains(t, "komma")) return std::nullopt;
  for (const auto& [name, symbol] : kNames) {
    if (!ends_with(t, name)) continue;
    const std::string p = without(t, name);
    if (!contains(p, "komma")) continue;
    const auto amount = withComma(p);
    if (!amount) return std::nullopt;
    return std::string(symbol) + *amount;
  }
  return std::nullopt;
}

// A whole and a half said as one word before a currency, in its cents ("zweieinhalb euro" ->
// "€2,50").
std::optional<std::string> halfAmount(std::string_view t) {
  for (const auto& [name, symbol] : kNames) {
    if (!ends_with(t, name)) continue;
    if (const auto half = measure::whole_and_half(without(t, name))) return std::string(symbol) + *half + "0";
  }
  return std::nullopt;
}

// "<v> <name> und <c> <hundredth>", or "<v> <name> <c> <hundredth>" (hundredths up to 99: "fünf euro
// zweihundert cent" is no amount, and "€5,200" would be a wrong one).
std::optional<std::string> hundredthsAtEnd(std::string_view t) {
  // Dollar and euro share "cent", so "fünf euro zwanzig cent" meets the dollar entry first; the
  // text holds none of its names and the loop goes on to the euro.
  for (const auto& currency : currencies()) {
    const std::string symbol(currency.symbol);
    for (const auto hundredth : currency.hundredths) {
      if (!ends_with(t, hundredth)) continue;
      const std::string p = without(t, hundredth);
      const std::string_view view = p;
      if (const std::size_t und = p.find(" und "); und != std::string::npos) {
        const std::string b = trimmed(view.substr(0, und));
        const auto c = number(view.substr(und + 5));
        if (!c) return std::nullopt;
        for (const auto name : currency.names) {
          if (!ends_with(b, name)) continue;
          const auto v = number(without(b, name));
          if (!v) return std::nullopt;
          if (*c <= 99) return symbol + to_digits(*v) + "," + two_digits(*c);
          return symbol + to_digits(*v) + " und " + to_digits(*c) + " " + std::string(hundredth);
        }
        // Without a name before "und", a hundred or more tries the next hundredth word.
        if (*c > 99) continue;
      }
      // Also reached when "und" belongs to the hundredths: in "fünf euro ein und zwanzig cent" the
      // part before "und" ends in "ein", not in a name, so the cut is made after "euro " instead
      // and gives "€5,21".
      for (const auto name : currency.names) {
        const std::size_t at = p.find(std::string(name) + " ");
        if (at == std::string::npos) continue;
        const auto v = number(view.substr(0, at));
        const auto c = number(view.substr(at + name.size() + 1));
        if (!v || !c || *c > 99) return std::nullopt;
        return symbol + to_digits(*v) + "," + two_digits(*c);
      }
    }
  }
  return std::nullopt;
}

// Hundredths said without their word: "zehn euro fünf" has " euro " at 4, so the second number
// starts at 4 + 4 + 2 = 10 and the result is "€10,05". The 2 counts the blanks around the name.
std::optional<std::string> hundredthsWithoutWord(std::string_view t) {
  for (const auto& [name, symbol] : kNames) {
    const std::size_t at = t.find(" " + std::string(name) + " ");
    if (at == std::string_view::npos) continue;
    const auto v = number(t.substr(0, at));
    const auto c = number(t.substr(at + name.size() + 2));
    if (!v || !c || *c > 99) return std::nullopt;
    return std::string(symbol) + to_digits(*v) + "," + two_digits(*c);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse_whole_amount(std::string_view t) {
  for (const auto& [name, symbol] : kNames) {
    if (!ends_with(t, name)) continue;
    const std::string rest = without(t, name);
    if (rest.empty()) continue;
    const auto value = number(rest);
    if (!value) return std::nullopt;
    return std::string(symbol) + to_digits(*value);
  }
  return std::nullopt;
}

// Cents alone are written as euro cents. From 100 on the word is kept, so "zweihundert cent" is
// "200 cent".
std::optional<std::string> parse_cents(std::string_view t) {
  static constexpr std::pair<std::string_view, std::string_view> kHundredths[] = {
      {"cent", "€0,"}, {"cents", "€0,"}, {"pence", "£0,"}, {"penny", "£0,"}, {"rappen", "CHF 0,"}};
  for (const auto& [suffix, written] : kHundredths) {
    if (!ends_with(t, suffix)) continue;
    const std::string rest = without(t, suffix);
    if (rest.empty()) continue;
    const auto c = number(rest);
    if (!c) return std::nullopt;
    if (*c > 99) return to_digits(*c) + " " + std::string(suffix);
    return std::string(written) + two_digits(*c);
  }
  return std::nullopt;
}

namespace {

// One amount.
std::optional<std::string> single(std::string_view span) {
  const std::string t = lowered_trimmed(span);
  // A glued "fünfeuro" stops here, although parse_whole_amount() called directly would read it.
  if (!contains(t, " ")) return std::nullopt;
  // scaled must run before parse_whole_amount, which would write "zwei millionen euro" as
  // "€2000000".
  for (const auto stage : {scaled, decimalAmount, halfAmount, hundredthsAtEnd, hundredthsWithoutWord, parse_whole_amount, parse_cents}) {
    if (auto written = stage(t)) return written;
  }
  return std::nullopt;
}

}  // namespace

// The whole span goes first so that the "und" of "fünf euro und zwanzig cent" ties cents to euros
// and does not part two amounts.
std::optional<std::string> parse(std::string_view span) {
  if (auto amount = single(span)) return amount;
  const auto count = [](std::string_view spoken) -> std::optional<std::string> {
    const auto value = number(spoken);
    if (!value) return std::nullopt;
    return to_digits(*value);
  };
  return en::joined_amounts(lowered_trimmed(span), single, count, {" bis ", " oder ", " und "},
                             {{"millionen", "million"}, {"milliarden", "milliarde"}, {"billionen", "billion"}});
}

bool is_money_word(std::string_view word) {
  // Whole words are compared, not stems, so each inflected form needs its own entry.
  static constexpr std::string_view kWords[] = {
      "kostet", "kosten",  "kostete",  "kosteten", "koste",    "gekostet", "zahlen",  "zahle",    "zahlt",     "zahlte",
      "gezahlt", "bezahlt", "bezahlen", "bezahle", "bezahlte", "preis",   "betrag",  "gebühr",   "verdient",  "verdienen",
      "verdiene", "gespart", "sparen",  "spart",   "wechseln", "gewechselt", "geld", "schulde",  "schuldet",  "schulden",
      "überwiesen", "überweisen", "ausgegeben", "sterling", "pence", "penny", "wert",  "trinkgeld", "miete",   "lohn"};
  const std::string lower = quillory::text::toLower(word);
  return std::find(std::begin(kWords), std::end(kWords), lower) != std::end(kWords);
}

}  // namespace textnorm::itn::de::money
