#include "textnorm/itn/zh/Date.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"
#include "textnorm/itn/zh/Decimal.h"

#include <algorithm>

namespace textnorm::itn::zh::date {
namespace {

// The whole numeral run before 年: digit by digit ("二〇二四年"), or a number of four digits said
// with units ("两千零五年" -> "2005年"); any other run is left to the cardinals ("三十年" are
// thirty years), never split between the two.
std::optional<std::string> yearDigits(std::u32string_view run) {
  if (std::all_of(run.begin(), run.end(), cardinal::is_digit)) return decimal::digits_to_string(run);
  const auto value = cardinal::zh_to_number(run);
  if (!value || *value < 1000 || *value > 9999) return std::nullopt;
  return std::to_string(*value);
}

}  // namespace

std::string convert_before(std::string_view text, char32_t marker) {
  return cjk::rewrite_runs_before(text, std::u32string_view(&marker, 1), cardinal::is_numeral, cardinal::zh_to_digits, {},
                                  cardinal::in_word);
}

std::string process(std::string_view text) {
  const std::string era = cjk::replace_all(cjk::replace_all(text, "纪元前", "公元前"), "纪元", "公元");
  const std::string years = cjk::rewrite_runs_before(era, U"年", cardinal::is_numeral, yearDigits, {}, cardinal::in_word);
  return convert_before(convert_before(years, U'月'), U'日');
}

}  // namespace textnorm::itn::zh::date
