/*
 * Rewrites spoken dates by a chain of whole-string passes, each taking the text the one before
 * returned. Weekdays and から ranges go first, then the numerals before each suffix, with years read
 * by their own rule. Scanning is left to the cjk helpers; the callbacks here only decide what a
 * run becomes, and returning no value leaves it as it was.
 */
#include "textnorm/itn/ja/Date.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/ja/Cardinal.h"

#include <utility>

namespace textnorm::itn::ja::date {
namespace {

std::string shortenWeekdays(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kWeekdays[] = {
      {"月曜日", "(月)"}, {"火曜日", "(火)"}, {"水曜日", "(水)"}, {"木曜日", "(木)"},
      {"金曜日", "(金)"}, {"土曜日", "(土)"}, {"日曜日", "(日)"},
  };
  std::string out(text);
  for (const auto& [word, shortForm] : kWeekdays) out = cjk::replace_all(out, word, shortForm);
  return out;
}

// "A から B" before 日, 月 or 年代, both numbers readable, as "A〜B".
std::string joinRanges(std::string_view text) {
  return cjk::rewrite_runs_around(
      text, U"から", cardinal::is_numeral, [](const cjk::ScalarText& chars, const cjk::RunsAround& around) -> std::optional<cjk::Rewritten> {
        // Plain 年 is not accepted, so "五から十年" keeps its から and only 十 is converted later.
        if (!chars.startsWith(around.after, U"日") && !chars.startsWith(around.after, U"月") &&
            !chars.startsWith(around.after, U"年代")) {
          return std::nullopt;
        }
        const auto first = cardinal::kanji_to_number(chars.scalars(around.before, around.at));
        const auto second = cardinal::kanji_to_number(chars.scalars(around.markerEnd, around.after));
        // One unreadable side rejects the whole range; in "一二から十日" the 十 is still converted by the
        // later 日 pass.
        if (!first || !second) return std::nullopt;
        return cjk::Rewritten{around.before, std::to_string(*first) + "〜" + std::to_string(*second)};
      });
}

// A year said digit by digit, four digits with 〇 or 零 for zero ("一九八五年", "二〇二四年"), is
// written in those digits; any other run is read as a number ("二千二十四年").
std::optional<std::string> yearDigits(std::u32string_view run) {
  std::string digits;
  for (const char32_t c : run) {
    const auto digit = cardinal::digit_value(c);
    if (!digit) return cardinal::kanji_to_digits(run);
    digits.push_back(static_cast<char>('0' + *digit));
  }
  // "一九八五" gives "1985" here, though as a number it does not read; a lone "七" falls through and
  // gives "7", while "一九八" gives no value.
  return digits.size() == 4 ? std::optional<std::string>(digits) : cardinal::kanji_to_digits(run);
}

}  // namespace

std::string convert_before_suffix(std::string_view text, std::u32string_view suffix) {
  return cjk::rewrite_runs_before(text, suffix, cardinal::is_numeral, cardinal::kanji_to_digits, {},
                                  cardinal::in_word);
}

std::string process(std::string_view text) {
  // Weekdays go first so that the 月 of 月曜日 is not taken for a month suffix. Ranges must precede
  // the suffix passes, which would turn 十日 into 10日 and leave no kanji run after から.
  std::string out = joinRanges(shortenWeekdays(text));
  out = convert_before_suffix(out, U"世紀");
  for (const std::u32string_view suffix : {U"年代", U"年"}) {
    out = cjk::rewrite_runs_before(out, suffix, cardinal::is_numeral, yearDigits, {}, cardinal::in_word);
  }
  for (const std::u32string_view suffix : {U"月", U"日"}) out = convert_before_suffix(out, suffix);
  return out;
}

}  // namespace textnorm::itn::ja::date
