/*
 * Ties the shared CJK decimal routines to Chinese: parsing at the start, parsing at an index and
 * rewriting a whole text all take the same constant form, so a change to it reaches all three.
 */
#include "textnorm/itn/zh/Decimal.h"

#include "textnorm/itn/cjk/Decimal.h"
#include "textnorm/itn/zh/Cardinal.h"

namespace textnorm::itn::zh::decimal {
namespace {

// Filled by position, so the entries must stay in the member order of cjk::DecimalForm.
constexpr cjk::DecimalForm kForm{
    cardinal::is_numeral,
    [](char32_t c) { return c == U'点' || c == U'點'; },
    cardinal::is_digit,
    cardinal::digit_value,
    [](std::u32string_view run) { return cardinal::zh_to_number(run); },
    cardinal::format_with_commas,
    {U"负", U"負"},
    [](char32_t c) {
      // Gives the power of ten of a unit character, so 百 yields 2 for 100; 0 marks every other
      // character, 万 included.
      if (c == U'十' || c == U'拾') return 1;
      if (c == U'百' || c == U'佰') return 2;
      if (c == U'千' || c == U'仟') return 3;
      return 0;
    },
    cardinal::in_word,
};

}  // namespace

std::string digits_to_string(std::u32string_view digits) { return cjk::ascii_digits(digits, cardinal::digit_value); }

std::optional<std::pair<std::string, std::size_t>> parse_decimal(std::string_view text) {
  return cjk::decimal_at_start(text, kForm);
}

std::optional<std::pair<std::string, std::size_t>> decimal_at(const cjk::ScalarText& chars, std::size_t at) {
  return cjk::decimal_at(chars, at, kForm);
}

std::string process(std::string_view text) { return cjk::rewrite_decimals(text, kForm); }

}  // namespace textnorm::itn::zh::decimal
