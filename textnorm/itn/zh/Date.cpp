#include "textnorm/itn/zh/Date.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"
#include "textnorm/itn/zh/Decimal.h"

namespace textnorm::itn::zh::date {
namespace {

// A year is read digit by digit, so only digit characters count before 年: "两千年" has no
// year run.
std::optional<std::string> yearDigits(std::u32string_view run) { return decimal::digits_to_string(run); }

}  // namespace

std::string convert_before(std::string_view text, char32_t marker) {
  return cjk::rewrite_runs_before(text, std::u32string_view(&marker, 1), cardinal::is_numeral, cardinal::zh_to_digits);
}

std::string process(std::string_view text) {
  const std::string era = cjk::replace_all(cjk::replace_all(text, "纪元前", "公元前"), "纪元", "公元");
  const std::string years = cjk::rewrite_runs_before(era, U"年", cardinal::is_digit, yearDigits);
  return convert_before(convert_before(years, U'月'), U'日');
}

}  // namespace textnorm::itn::zh::date
