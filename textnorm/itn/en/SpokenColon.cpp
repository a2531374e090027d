/*
 * Splits the text at its single spoken colon, reads each side with the caller's number reader and
 * joins the digits with ":".
 */
#include "textnorm/itn/en/SpokenColon.h"

namespace textnorm::itn::en {

std::optional<std::string> counts_around_colon(std::string_view text, std::string_view colon, std::string_view zero,
                                               cardinal::Reading count) {
  const std::size_t at = text.find(colon);
  if (at == std::string_view::npos || text.find(colon, at + 1) != std::string_view::npos) return std::nullopt;
  const auto before = count(text.substr(0, at));
  std::string_view after = text.substr(at + colon.size());
  // A zero counts as leading only with more words after it: "null fünf" drops "null" and reads 5,
  // written "05", while "null" alone goes to `count` whole.
  const bool saysZero = after.size() > zero.size() && after.substr(0, zero.size()) == zero && after[zero.size()] == ' ';
  if (saysZero) after.remove_prefix(zero.size() + 1);
  const auto value = count(after);
  if (!before || !value || *before < 0 || *value < 0 || (saysZero && *value > 9)) return std::nullopt;
  return to_decimal(*before) + ":" + (saysZero ? "0" : "") + to_decimal(*value);
}

}  // namespace textnorm::itn::en
