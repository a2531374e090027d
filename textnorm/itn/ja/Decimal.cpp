/*
 * Supplies the Japanese characters and readers to the shared cjk decimal code, so the three entry
 * points differ only in where they look for a decimal.
 */
#include "textnorm/itn/ja/Decimal.h"

#include "textnorm/itn/cjk/Decimal.h"
#include "textnorm/itn/ja/Cardinal.h"

namespace textnorm::itn::ja::decimal {
namespace {

// The entries are positional. The power-of-ten entry shifts the point for 十, 百 and 千, so "三点五千"
// becomes "3500"; 万 yields 0 and stays written, as in "3.5万".
constexpr cjk::DecimalForm kForm{
    cardinal::is_numeral,
    [](char32_t c) { return c == U'点'; },
    [](char32_t c) { return cardinal::digit_value(c).has_value(); },
    cardinal::digit_value,
    [](std::u32string_view run) { return cardinal::kanji_to_number(run); },
    [](std::int64_t n) { return std::to_string(n); },
    {U"マイナス"},
    [](char32_t c) { return c == U'十' ? 1 : c == U'百' ? 2 : c == U'千' ? 3 : 0; },
    cardinal::in_word,
};

}  // namespace

std::optional<std::pair<std::string, std::size_t>> parse_decimal_at(std::string_view text) {
  return cjk::decimal_at_start(text, kForm);
}

std::optional<std::pair<std::string, std::size_t>> decimal_at(const cjk::ScalarText& chars, std::size_t at) {
  return cjk::decimal_at(chars, at, kForm);
}

std::string process(std::string_view text) { return cjk::rewrite_decimals(text, kForm); }

}  // namespace textnorm::itn::ja::decimal
