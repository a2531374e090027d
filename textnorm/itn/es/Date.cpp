#include "textnorm/itn/es/Date.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/DayList.h"
#include "textnorm/tn/en/Ascii.h"
#include "textnorm/tn/en/Date.h"

#include <utility>

namespace textnorm::itn::es::date {
namespace {

using en::to_decimal;
using quillory::text::trimmed;
using tn::en::endsWith;
using tn::en::startsWith;

// "setiembre" is September as much of Latin America says and writes it; the month keeps the
// spelling said.
constexpr std::string_view kMonths[] = {"enero",   "febrero",    "marzo",     "abril",   "mayo",      "junio",    "julio",
                                        "agosto",  "septiembre", "setiembre", "octubre", "noviembre", "diciembre"};
constexpr std::string_view kWeekdays[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

// A century is written in capital roman numerals ("siglo XXI").
std::string roman(int value) {
  static constexpr std::pair<int, std::string_view> kNumerals[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
  };
  std::string out;
  for (const auto& [amount, numeral] : kNumerals) {
    for (; value >= amount; value -= amount) out += numeral;
  }
  return out;
}

}  // namespace

std::optional<cardinal::int128> parse_day(std::string_view text) {
  const std::string t = trimmed(text);
  // "un", "uno" and "una" are the cardinal's.
  if (t == "primer" || t == "primero") return 1;
  return cardinal::words_to_number(t);
}

namespace {

// The days before a month: one day ("tres" -> "3") or a list joined by "al", "y" or "o" ("tres al
// siete" -> "3 al 7", "treinta y treinta y uno" -> "30 y 31", "tres, cuatro y cinco" -> "3, 4 y 5").
std::optional<std::string> days(std::string_view text) {
  const auto day = [](std::string_view spoken) -> std::optional<std::string> {
    const auto value = parse_day(spoken);
    if (!value) return std::nullopt;
    return to_decimal(*value);
  };
  return en::joined_days(text, day, {" al ", " y ", " o "});
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  const std::string lowered = trimmed(quillory::text::toLower(text));
  const std::string_view t = lowered;
  if (startsWith(t, "siglo ")) {
    const auto n = cardinal::words_to_number(t.substr(6));
    if (n && *n >= 1 && *n <= 3999) return "siglo " + roman(static_cast<int>(*n));
  }
  constexpr std::string_view kBeforeChrist = " antes de cristo";
  if (endsWith(t, kBeforeChrist)) {
    if (const auto n = cardinal::words_to_number(t.substr(0, t.size() - kBeforeChrist.size()))) {
      return to_decimal(*n) + " a. c.";
    }
  }
  for (const auto month : kMonths) {
    const std::string pattern = " de " + std::string(month) + " de ";
    const auto at = t.find(pattern);
    if (at == std::string_view::npos) continue;
    const auto day = days(t.substr(0, at));
    const auto year = cardinal::words_to_number(t.substr(at + pattern.size()));
    if (day && year) return *day + " de " + std::string(month) + " de " + to_decimal(*year);
    break;
  }
  for (const auto month : kMonths) {
    const std::string ending = " de " + std::string(month);
    if (!endsWith(t, ending)) continue;
    const std::string head = trimmed(t.substr(0, t.size() - ending.size()));
    std::string_view leading;
    std::string rest = head;
    if (startsWith(head, "el ")) {
      leading = "el";
      rest = trimmed(std::string_view(head).substr(3));
    } else {
      for (const auto weekday : kWeekdays) {
        if (startsWith(head, weekday)) {
          leading = weekday;
          rest = trimmed(std::string_view(head).substr(weekday.size()));
          break;
        }
      }
    }
    const auto day = days(rest);
    if (!day) return std::nullopt;
    const std::string written = *day + " de " + std::string(month);
    return leading.empty() ? written : std::string(leading) + " " + written;
  }
  // A day and a month by its number after "el", as a date is said ("el tres del diez" -> "el
  // 3/10"), the month 1 to 12 and the day one it has.
  constexpr std::string_view kOfThe = " del ";
  if (startsWith(t, "el ") && t.find(kOfThe) != std::string_view::npos) {
    const std::size_t of = t.find(kOfThe);
    const auto day = cardinal::words_to_number(t.substr(3, of - 3));
    const auto month = cardinal::words_to_number(t.substr(of + kOfThe.size()));
    if (day && month && tn::en::date::is_day_of_month(static_cast<long long>(*month), static_cast<long long>(*day))) {
      return "el " + to_decimal(*day) + "/" + to_decimal(*month);
    }
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::es::date
