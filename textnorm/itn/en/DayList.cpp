/*
 * Writes spoken days with the caller's reader: joined_days tries the text as one day, then splits
 * it at a joiner and leaves the part before that to comma_days.
 */
#include "textnorm/itn/en/DayList.h"

namespace textnorm::itn::en {

std::optional<std::string> comma_days(std::string_view text, const DayReader& day, std::string_view point) {
  std::string out;
  for (std::size_t from = 0;;) {
    const std::size_t comma = text.find(", ", from);
    const auto one = day(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (!one) return std::nullopt;
    out += *one;
    out += point;
    if (comma == std::string_view::npos) return out;
    out += ", ";
    from = comma + 2;
  }
}

std::optional<std::string> joined_days(std::string_view text, const DayReader& day,
                                       std::initializer_list<std::string_view> joiners, std::string_view point) {
  if (auto one = day(text)) return one;
  for (const std::string_view joiner : joiners) {
    // A split counts only if both sides read; otherwise the search moves on one character, since
    // the same joiner may occur again further on.
    for (std::size_t at = text.find(joiner); at != std::string_view::npos; at = text.find(joiner, at + 1)) {
      const auto first = comma_days(text.substr(0, at), day, point);
      const auto last = day(text.substr(at + joiner.size()));
      if (first && last) return *first + std::string(joiner) + *last;
    }
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::en
