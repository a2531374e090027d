#include "textnorm/itn/fr/Date.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/DayList.h"
#include "textnorm/itn/fr/Cardinal.h"

namespace textnorm::itn::fr::date {

namespace {

std::optional<std::string> day(std::string_view text) {
  if (text == "premier" || text == "première") return "1\u1D49\u02B3";
  const auto value = cardinal::words_to_number(text);
  if (!value) return std::nullopt;
  return en::to_decimal(*value);
}

// The days before a month: one day ("trois" -> "3") or a list joined by "au", "et" or "ou" ("trois
// au sept" -> "3 au 7", "vingt et un et vingt-deux" -> "21 et 22", "trois, quatre et cinq" -> "3, 4
// et 5").
std::optional<std::string> days(std::string_view text) { return en::joined_days(text, day, {" au ", " et ", " ou "}); }

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  static constexpr std::string_view kMonths[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                 "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  const std::string s = quillory::text::toLower(quillory::text::trimmed(text));
  for (const auto month : kMonths) {
    const auto at = s.find(month);
    if (at == std::string::npos) continue;
    const std::string dayText = quillory::text::trimmed(std::string_view(s).substr(0, at));
    const std::string yearText = quillory::text::trimmed(std::string_view(s).substr(at + month.size()));
    const auto writtenDays = days(dayText);
    if (!writtenDays) return std::nullopt;
    std::string written = *writtenDays + " " + std::string(month);
    if (yearText.empty()) return written;
    const auto year = cardinal::words_to_number(yearText);
    if (!year) return std::nullopt;
    return written + " " + en::to_decimal(*year);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::fr::date
