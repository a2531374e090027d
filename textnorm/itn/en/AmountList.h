#pragma once
// Counts said before one amount of money each take its currency: "between five and ten dollars"
// -> "$5 and $10", "uno o dos euros" -> "€1 o €2", "cinq ou dix euros" -> "5 € ou 10 €". The
// amount's written form is the pattern, its digits standing for each count's. A unit is written
// once after counts joined before it ("1 bis 2 h"); a currency sign goes with each amount.
#include "textnorm/itn/en/DayList.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en {

// `text` as counts joined before one amount: the counts parted by ", " and the last joined by one
// of `joiners` (tried in order, at each place it occurs), each count written by `count` (digits),
// the amount after the joiner by `amount`; nothing where any of them does not read.
std::optional<std::string> joined_amounts(std::string_view text, const DayReader& amount, const DayReader& count,
                                          std::initializer_list<std::string_view> joiners);

}  // namespace textnorm::itn::en
