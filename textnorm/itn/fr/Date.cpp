#include "textnorm/itn/fr/Date.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/fr/Cardinal.h"

namespace textnorm::itn::fr::date {

std::optional<std::string> parse(std::string_view text) {
  static constexpr std::string_view kMonths[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                 "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  const std::string s = quillory::text::toLower(quillory::text::trimmed(text));
  for (const auto month : kMonths) {
    const auto at = s.find(month);
    if (at == std::string::npos) continue;
    const std::string dayText = quillory::text::trimmed(std::string_view(s).substr(0, at));
    const std::string yearText = quillory::text::trimmed(std::string_view(s).substr(at + month.size()));
    std::string day;
    if (dayText == "premier" || dayText == "première") {
      day = "1\u1D49\u02B3";
    } else {
      const auto value = cardinal::words_to_number(dayText);
      if (!value) return std::nullopt;
      day = en::to_decimal(*value);
    }
    std::string written = day + " " + std::string(month);
    if (yearText.empty()) return written;
    const auto year = cardinal::words_to_number(yearText);
    if (!year) return std::nullopt;
    return written + " " + en::to_decimal(*year);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::fr::date
