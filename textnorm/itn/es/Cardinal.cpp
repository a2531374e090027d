#include "textnorm/itn/es/Cardinal.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/es/Accents.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace textnorm::itn::es::cardinal {
namespace {

using en::checked_add;
using en::checked_mul;
using en::power10;
using tn::en::replaceAll;
using tn::en::endsWith;
using tn::en::startsWith;

const std::unordered_map<std::string_view, int>& units() {
  static const std::unordered_map<std::string_view, int> table{
      {"cero", 0},        {"uno", 1},          {"un", 1},           {"una", 1},          {"dos", 2},
      {"tres", 3},        {"cuatro", 4},       {"cinco", 5},        {"seis", 6},         {"siete", 7},
      {"ocho", 8},        {"nueve", 9},        {"diez", 10},        {"once", 11},        {"doce", 12},
      {"trece", 13},      {"catorce", 14},     {"quince", 15},      {"dieciséis", 16},   {"diecisiete", 17},
      {"dieciocho", 18},  {"diecinueve", 19},  {"veinte", 20},      {"veintiún", 21},    {"veintiuno", 21},
      {"veintiuna", 21},  {"veintidós", 22},   {"veintitrés", 23},  {"veinticuatro", 24}, {"veinticinco", 25},
      {"veintiséis", 26}, {"veintisiete", 27}, {"veintiocho", 28},  {"veintinueve", 29},
  };
  return table;
}

const std::unordered_map<std::string_view, int>& tens() {
  static const std::unordered_map<std::string_view, int> table{
      {"treinta", 30}, {"cuarenta", 40}, {"cincuenta", 50}, {"sesenta", 60},
      {"setenta", 70}, {"ochenta", 80},  {"noventa", 90},
  };
  return table;
}

const std::unordered_map<std::string_view, int>& hundreds() {
  static const std::unordered_map<std::string_view, int> table{
      {"cien", 100},          {"ciento", 100},        {"doscientos", 200},   {"doscientas", 200},
      {"trescientos", 300},   {"trescientas", 300},   {"cuatrocientos", 400}, {"cuatrocientas", 400},
      {"quinientos", 500},    {"quinientas", 500},    {"seiscientos", 600},  {"seiscientas", 600},
      {"setecientos", 700},   {"setecientas", 700},   {"ochocientos", 800},  {"ochocientas", 800},
      {"novecientos", 900},   {"novecientas", 900},
  };
  return table;
}

// "mil" multiplies the open group; every other scale closes it into the total. The markers stand
// for the compounds "mil millones", "mil billones" and "mil trillones".
const std::unordered_map<std::string_view, int128>& scales() {
  static const std::unordered_map<std::string_view, int128> table{
      {"mil", 1000},
      {"millón", power10(6)},        {"millones", power10(6)},
      {"millardo", power10(9)},      {"millardos", power10(9)},
      {"billón", power10(12)},       {"billones", power10(12)},
      {"trillón", power10(18)},      {"trillones", power10(18)},
      {"cuatrillón", power10(24)},   {"cuatrillones", power10(24)},
      {"MIL_MILLONES", power10(9)},  {"MIL_BILLONES", power10(15)}, {"MIL_TRILLONES", power10(21)},
  };
  return table;
}

template <typename Table>
auto lookup(const Table& table, std::string_view word) -> std::optional<typename Table::mapped_type> {
  const auto found = table.find(word);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

bool isDigitWord(std::string_view text) {
  static constexpr std::string_view kDigitWords[] = {"cero", "uno", "una", "dos", "tres", "cuatro",
                                                     "cinco", "seis", "siete", "ocho", "nueve"};
  return std::find(std::begin(kDigitWords), std::end(kDigitWords), text) != std::end(kDigitWords);
}

std::string written(int128 value) { return en::to_decimal(value); }

}  // namespace

bool read_in_sentence(std::string_view text) {
  const std::string spelled = with_accents(text);
  if (!words_to_number(spelled)) return false;
  const auto words = quillory::text::splitAtWhiteSpace(spelled);
  return !(words.size() == 3 && words[0] == "veinte" && words[1] == "y");
}

std::optional<int> unit_value(std::string_view word) { return lookup(units(), word); }
std::optional<int> tens_value(std::string_view word) { return lookup(tens(), word); }
std::optional<int> hundred_value(std::string_view word) { return lookup(hundreds(), word); }

std::optional<int> word_to_digit(std::string_view word) {
  const auto unit = lookup(units(), word);
  if (unit && *unit <= 9) return unit;
  return std::nullopt;
}

std::optional<int128> words_to_number(std::string_view text) {
  const std::string trimmed = quillory::text::trimmed(text);
  if (trimmed.empty()) return std::nullopt;
  std::string rewritten = replaceAll(trimmed, "mil trillones", "MIL_TRILLONES");
  rewritten = replaceAll(rewritten, "mil billones", "MIL_BILLONES");
  rewritten = replaceAll(rewritten, "mil millones", "MIL_MILLONES");
  int128 total = 0;
  int128 group = 0;
  bool anyWord = false;
  // "y" joins a tens word to the unit after it ("treinta y uno"; at either end it is the
  // sentence's "and": "a las nueve y cierra"): "cuatro y siete" is two numbers of a sentence.
  bool lastTens = false;
  bool joined = false;
  // The words of a group fall in place: a hundred, then a tens word or a unit from ten, then a
  // unit below ten ("tres cincuenta", "treinta quince" and "un tres" are two numbers). `below`
  // is the value the next word of the group must stay under.
  int below = 1000;
  // Every step is checked: a run such as thirteen times "mil" leaves 128 bits and reads as no
  // number.
  for (const auto word : quillory::text::splitAtWhiteSpace(rewritten)) {
    if (word == "y") {
      if (!lastTens || joined) return std::nullopt;
      joined = true;
      continue;
    }
    const auto unit = lookup(units(), word);
    // "cero" is a number alone: after other number words it is a second number ("treinta cero").
    if (unit == 0 && anyWord) return std::nullopt;
    if (joined && !(unit && *unit >= 1 && *unit <= 9)) return std::nullopt;
    lastTens = lookup(tens(), word).has_value() || word == "veinte";
    joined = false;
    anyWord = true;
    if (const auto scale = lookup(scales(), word)) {
      below = 1000;
      const auto scaled = checked_mul(std::max<int128>(group, 1), *scale);
      if (!scaled) return std::nullopt;
      if (*scale == 1000) {
        group = *scaled;
        continue;
      }
      const auto sum = checked_add(total, *scaled);
      if (!sum) return std::nullopt;
      total = *sum;
      group = 0;
      continue;
    }
    std::optional<int> value = lookup(units(), word);
    if (!value) value = lookup(tens(), word);
    if (!value) value = lookup(hundreds(), word);
    if (!value) return std::nullopt;
    if (*value >= below) return std::nullopt;
    below = *value >= 100 ? 100 : *value >= 30 || *value == 20 ? 10 : 1;
    const auto sum = checked_add(group, *value);
    if (!sum) return std::nullopt;
    group = *sum;
  }
  if (!anyWord || joined) return std::nullopt;
  const auto result = checked_add(total, group);
  if (!result) return std::nullopt;
  if (*result == 0 && trimmed != "cero") return std::nullopt;
  return result;
}

std::optional<std::string> parse(std::string_view text) {
  const std::string lowered = quillory::text::trimmed(quillory::text::toLower(text));
  if (lowered.empty()) return std::nullopt;
  const std::string_view t = lowered;
  if (startsWith(t, ", ")) {
    const std::string_view rest = t.substr(2);
    if (isDigitWord(rest)) return std::string(t);
    if (const auto value = words_to_number(rest)) return ", " + written(*value);
    return std::nullopt;
  }
  if (startsWith(t, "entre ") && t.find(" y ") != std::string_view::npos) {
    const std::string_view inner = t.substr(6);
    const auto cut = inner.find(" y ");
    if (cut == std::string_view::npos) return std::nullopt;
    const auto left = words_to_number(inner.substr(0, cut));
    const std::string_view rightWords = inner.substr(cut + 3);
    // A count that ends in "millones" may go on with "de" and a noun, which the joined counts
    // read with it ("entre uno y dos millones de personas" -> "entre 1 y 2 millones de personas").
    if (endsWith(rightWords, " millones") || endsWith(rightWords, " billones")) return std::nullopt;
    const auto right = words_to_number(rightWords);
    if (!left || !right) return std::nullopt;
    // The first count shares the thousand the second ends in ("entre dos y tres mil" is 2000 to
    // 3000).
    const bool thousands = *left < 1000 && (rightWords == "mil" || endsWith(rightWords, " mil"));
    return "entre " + written(thousands ? *left * 1000 : *left) + " y " + written(*right);
  }
  // "un" is the sentence's article as often as a number, and stays a word as the other digits do.
  if (isDigitWord(t) || t == "un") return std::string(t);
  // Digit words said one by one ("dos tres") are no number, their groups out of place: the
  // telephone grammar writes them.
  const bool negative = startsWith(t, "menos ");
  const auto value = words_to_number(negative ? t.substr(6) : t);
  if (!value) return std::nullopt;
  return (negative ? "-" : "") + written(*value);
}

}  // namespace textnorm::itn::es::cardinal
