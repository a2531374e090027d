#include "textnorm/itn/es/Measure.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/en/DayList.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/itn/es/Decimal.h"
#include "textnorm/itn/es/Fraction.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <vector>

namespace textnorm::itn::es::measure {
namespace {

using cardinal::words_to_number;
using en::to_decimal;
using quillory::text::trimmed;
using tn::en::endsWith;
using tn::en::startsWith;

struct Unit {
  std::string_view written;
  std::vector<std::string_view> names;
};

// Names are matched at the end of the text, so a name that ends with another row's name comes
// first ("kilómetros" before "metros", "mililitros" before "litros").
const std::vector<Unit>& units() {
  static const std::vector<Unit> table{
      {"kph", {"kilómetros por hora", "kilómetro por hora"}},
      {"mph", {"millas por hora", "milla por hora"}},
      {"m/h", {"metros por hora", "metro por hora"}},
      {"m³", {"metros cúbicos", "metro cúbico"}},
      {"km²", {"kilómetros cuadrados", "kilómetro cuadrado"}},
      {"m²", {"metros cuadrados", "metro cuadrado"}},
      {"km", {"kilómetros", "kilómetro"}},
      {"cm", {"centímetros", "centímetro"}},
      {"mm", {"milímetros", "milímetro"}},
      {"m", {"metros", "metro"}},
      {"kg", {"kilogramos", "kilogramo", "kilos", "kilo"}},
      {"g", {"gramos", "gramo"}},
      {"ml", {"mililitros", "mililitro"}},
      {"l", {"litros", "litro"}},
      {"h", {"horas", "hora"}},
      {"s", {"segundos", "segundo"}},
      {"min", {"minutos", "minuto"}},
      {"° F", {"grados farenheit", "grado farenheit"}},
      {"° C", {"grados celsius", "grado celsius", "grados centígrados", "grado centígrado"}},
      {"°", {"grados", "grado"}},
      {"%", {"por ciento", "porciento", "por cien"}},
      {"mi", {"millas", "milla"}},
      {"kW", {"kilovatios", "kilovatio"}},
      {"W", {"vatios", "vatio"}},
      {"V", {"voltios", "voltio"}},
      {"t", {"toneladas", "tonelada"}},
  };
  return table;
}

std::string_view before(std::string_view text, std::size_t suffixSize) { return text.substr(0, text.size() - suffixSize); }

std::optional<std::string> sum(std::string_view t) {
  const auto equals = t.find(" es igual a ");
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string left = trimmed(t.substr(0, equals));
  const auto result = words_to_number(trimmed(t.substr(equals + 12)));
  if (!result) return std::nullopt;
  for (const auto& [spoken, written] : {std::pair<std::string_view, std::string_view>{" más ", " + "},
                                        {" menos ", " - "}}) {
    const auto cut = left.find(spoken);
    if (cut == std::string::npos) continue;
    const auto a = words_to_number(std::string_view(left).substr(0, cut));
    const auto b = words_to_number(std::string_view(left).substr(cut + spoken.size()));
    if (!a || !b) return std::nullopt;
    return to_decimal(*a) + std::string(written) + to_decimal(*b) + " = " + to_decimal(*result);
  }
  return std::nullopt;
}

// "dos kilómetros y medio" and "dos y medio kilómetros"; a half whose amount does not read ends
// the search for halves.
std::optional<std::string> halves(std::string_view body, const std::string& sign) {
  for (const auto& unit : units()) {
    for (const auto name : unit.names) {
      for (const std::string_view half : {" y medio", " y media"}) {
        const std::string ending = " " + std::string(name) + std::string(half);
        if (!endsWith(body, ending)) continue;
        const auto n = words_to_number(trimmed(before(body, ending.size())));
        if (!n) return std::nullopt;
        return sign + to_decimal(*n) + " 1/2 " + std::string(unit.written);
      }
      if (!endsWith(body, name)) continue;
      const std::string p = trimmed(before(body, name.size()));
      if (endsWith(p, " y medio") || endsWith(p, " y media")) {
        const auto n = words_to_number(trimmed(std::string_view(p).substr(0, p.size() - 8)));
        if (!n) return std::nullopt;
        return sign + to_decimal(*n) + " 1/2 " + std::string(unit.written);
      }
    }
  }
  return std::nullopt;
}

// A measure, "por" and one of a unit that no row names whole ("diez metros por segundo" -> "10
// m/s", "cinco litros por minuto" -> "5 l/min"): the measure's unit over the second unit.
// `measureWords` is the text before `name`, a name of `unit` in the singular.
std::optional<std::string> perUnit(std::string_view measureWords, const Unit& unit, std::string_view name, const std::string& sign) {
  constexpr std::string_view kPer = " por";
  if (!endsWith(measureWords, kPer) || name.back() == 's' || unit.written == "%") return std::nullopt;
  const auto measured = parse(measureWords.substr(0, measureWords.size() - kPer.size()));
  if (!measured || measured->find_first_of("/%") != std::string::npos) return std::nullopt;
  return sign + *measured + "/" + std::string(unit.written);
}

}  // namespace

std::optional<std::string> parse(std::string_view text) {
  const std::string lowered = trimmed(quillory::text::toLower(text));
  const std::string_view t = lowered;
  if (auto written = sum(t)) return written;
  const bool negative = startsWith(t, "menos ");
  const std::string sign = negative ? "-" : "";
  const std::string_view body = negative ? t.substr(6) : t;

  if (auto written = halves(body, sign)) return written;
  for (const auto& unit : units()) {
    for (const auto name : unit.names) {
      const std::string ending = " de " + std::string(name);
      if (!endsWith(t, ending)) continue;
      // A share kept in its words ("un cuarto", "media") keeps its unit's words too: the amount has
      // one reading, said or written, never half of each ("un cuarto de hora").
      const auto fraction = fraction::parse(trimmed(before(t, ending.size())));
      if (fraction && std::any_of(fraction->begin(), fraction->end(), tn::en::isDigit)) {
        return *fraction + " " + std::string(unit.written);
      }
      if (fraction) return std::nullopt;
    }
  }
  if (t.find(" coma ") != std::string_view::npos) {
    for (const auto& unit : units()) {
      for (const auto name : unit.names) {
        if (!endsWith(t, name)) continue;
        if (const auto number = decimal::parse(trimmed(before(t, name.size())))) {
          return *number + " " + std::string(unit.written);
        }
      }
    }
  }
  for (const auto& unit : units()) {
    for (const auto name : unit.names) {
      if (!endsWith(body, name)) continue;
      const std::string p = trimmed(before(body, name.size()));
      if (p.empty()) continue;
      // One count, or counts joined before the unit, each written ("uno o dos kilómetros" -> "1 o 2
      // km"), the sides of a dimension too ("tres por cuatro metros" -> "3 por 4 m").
      const auto count = [](std::string_view words) -> std::optional<std::string> {
        const auto amount = words_to_number(words);
        if (!amount) return std::nullopt;
        return to_decimal(*amount);
      };
      const auto amounts = en::joined_days(p, count, {" o ", " ó ", " u ", " a ", " y ", " por "});
      if (!amounts) return perUnit(p, unit, name, sign);
      return sign + *amounts + " " + std::string(unit.written);
    }
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::es::measure
