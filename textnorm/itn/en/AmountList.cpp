#include "textnorm/itn/en/AmountList.h"

#include <algorithm>

namespace textnorm::itn::en {
namespace {

bool figure(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string> joined_amounts(std::string_view text, const DayReader& amount, const DayReader& count,
                                          std::initializer_list<std::string_view> joiners) {
  for (const std::string_view joiner : joiners) {
    for (std::size_t at = text.find(joiner); at != std::string_view::npos; at = text.find(joiner, at + 1)) {
      const auto last = amount(text.substr(at + joiner.size()));
      if (!last) continue;
      // The amount's figure runs from its first digit to its last ("$10", "10 €", "$2 million").
      const auto first = std::find_if(last->begin(), last->end(), figure);
      if (first == last->end()) continue;
      const std::string before(last->begin(), first);
      const std::string after(std::find_if(last->rbegin(), last->rend(), figure).base(), last->end());
      const auto each = [&](std::string_view spoken) -> std::optional<std::string> {
        const auto digits = count(spoken);
        if (!digits) return std::nullopt;
        return before + *digits + after;
      };
      if (const auto counts = comma_days(text.substr(0, at), each)) return *counts + std::string(joiner) + *last;
    }
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::en
