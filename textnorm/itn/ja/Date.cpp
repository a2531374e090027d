#include "textnorm/itn/ja/Date.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/ja/Cardinal.h"

#include <array>
#include <utility>

namespace textnorm::itn::ja::date {
namespace {

std::string shortenWeekdays(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kWeekdays{{
      {"月曜日", "(月)"}, {"火曜日", "(火)"}, {"水曜日", "(水)"}, {"木曜日", "(木)"},
      {"金曜日", "(金)"}, {"土曜日", "(土)"}, {"日曜日", "(日)"},
  }};
  std::string out(text);
  for (const auto& [word, shortForm] : kWeekdays) out = cjk::replace_all(out, word, shortForm);
  return out;
}

// "A から B" before 日, 月 or 年代, both numbers readable, as "A〜B".
std::string joinRanges(std::string_view text) {
  static constexpr std::u32string_view kFrom = U"から";
  const cjk::ScalarText chars(text);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = chars.find(kFrom, from);
    if (at == chars.size()) break;
    from = at + kFrom.size();
    const std::size_t firstStart = chars.runStart(at, copied, cardinal::is_numeral);
    const std::size_t secondEnd = chars.runEnd(from, cardinal::is_numeral);
    if (firstStart == at || secondEnd == from) continue;
    if (!chars.startsWith(secondEnd, U"日") && !chars.startsWith(secondEnd, U"月") &&
        !chars.startsWith(secondEnd, U"年代")) {
      continue;
    }
    const auto first = cardinal::kanji_to_number(chars.scalars(firstStart, at));
    const auto second = cardinal::kanji_to_number(chars.scalars(from, secondEnd));
    if (!first || !second) continue;
    out += chars.bytes(copied, firstStart);
    out += std::to_string(*first) + "〜" + std::to_string(*second);
    copied = from = secondEnd;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace

std::string convert_before_suffix(std::string_view text, std::u32string_view suffix) {
  return cjk::rewrite_runs_before(text, suffix, cardinal::is_numeral, cardinal::kanji_to_digits);
}

std::string process(std::string_view text) {
  std::string out = joinRanges(shortenWeekdays(text));
  for (const std::u32string_view suffix : {U"世紀", U"年代", U"年", U"月", U"日"}) {
    out = convert_before_suffix(out, suffix);
  }
  return out;
}

}  // namespace textnorm::itn::ja::date
