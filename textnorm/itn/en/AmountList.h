#pragma once
// Counts said before one amount of money each take its currency: "between five and ten dollars"
// -> "$5 and $10", "uno o dos euros" -> "€1 o €2", "cinq ou dix euros" -> "5 € ou 10 €". Each count
// is read with the words that follow the last count's number ("fifty or sixty cents" -> "$0.50 or
// $0.60"), and a count with no scale word of its own, smaller than the last count before its
// scale, takes that scale ("five or ten thousand dollars" -> "$5000 or $10000"). Where the count
// and those words make no amount, the amount's written form is the pattern, its digits standing
// for each count's. A unit is written once after counts joined before it ("1 bis 2 h"); a
// currency sign goes with each amount.
#include "textnorm/itn/en/DayList.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::itn::en {

// A plural scale word as an amount writes it, and its singular for a count of one ("millones",
// "millón").
using ScaleSingular = std::pair<std::string_view, std::string_view>;

// `text` as counts joined before one amount: the counts parted by ", " and the last joined by one
// of `joiners` (tried in order, at each place it occurs), each count written by `count` (digits),
// the amount after the joiner by `amount`; nothing where any of them does not read. A count of
// one that takes a plural scale word of `singulars` is written with its singular.
std::optional<std::string> joined_amounts(std::string_view text, const DayReader& amount, const DayReader& count,
                                          std::initializer_list<std::string_view> joiners,
                                          std::initializer_list<ScaleSingular> singulars = {});

// `text` as counts joined before one count that ends in scale words, each count smaller than the
// number before that count's scale words taking them: "five or six hundred" -> "500 or 600", "two
// or three hundred thousand" -> "200 or 300 thousand", "five-six hundred kilometers" -> "500-600
// km". `number` writes the last count with what follows it, and each count is written as the
// figures `number` gives it with those scale words and that rest, where its rest reads the same;
// nothing where no count takes the scale ("fifteen or two hundred") or one does not read.
std::optional<std::string> counts_sharing_scale(std::string_view text, const DayReader& number, const DayReader& count,
                                                std::initializer_list<std::string_view> joiners);

}  // namespace textnorm::itn::en
