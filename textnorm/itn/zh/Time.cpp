#include "textnorm/itn/zh/Time.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

namespace textnorm::itn::zh::time {
namespace {

struct Rewrite {
  std::size_t start;  // the first character replaced
  std::size_t end;    // the first character after them
  std::string written;
};

// At least two digits, as clock times are written ("03", "10", "125").
std::string twoDigits(std::int64_t n) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(n));
  return buffer;
}

class Scan {
 public:
  explicit Scan(const cjk::ScalarText& chars) : chars_(chars) {}

  // The rewrite at index `at` of the rest that starts at `rest` (at > rest).
  std::optional<Rewrite> at(std::size_t at, std::size_t rest) const {
    const char32_t c = chars_[at];
    if ((c == U'分' || c == U'秒') && is(at + 1, U'钟')) {
      const std::size_t run = chars_.runStart(at, rest, cardinal::is_numeral);
      const auto n = number(run, at);
      if (!n) return std::nullopt;
      return Rewrite{run, at + 2, std::to_string(*n) + (c == U'分' ? "分钟" : "秒钟")};
    }
    if (c == U'点' || c == U'點') return clock(at, rest);
    return std::nullopt;
  }

 private:
  bool is(std::size_t i, char32_t c) const { return i < chars_.size() && chars_[i] == c; }

  bool hasUnit(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) {
      if (!cardinal::is_digit(chars_[i])) return true;
    }
    return false;
  }

  std::optional<std::int64_t> number(std::size_t from, std::size_t to) const {
    if (from == to) return std::nullopt;
    return cardinal::zh_to_number(chars_.scalars(from, to));
  }

  // The minutes of a quarter count ("一刻" .. "三刻") or of a run before 分, from `at`: their number
  // and the index after them.
  std::optional<std::pair<std::int64_t, std::size_t>> minutesAt(std::size_t at) const {
    const std::size_t end = chars_.runEnd(at, cardinal::is_numeral);
    const auto n = number(at, end);
    if (!n) return std::nullopt;
    if (is(end, U'刻') && *n >= 1 && *n <= 3) return std::make_pair(*n * 15, end + 1);
    if (is(end, U'分') && *n >= 1 && *n < 60) return std::make_pair(*n, end + 1);
    return std::nullopt;
  }

  // An hour said with the minutes it lacks: "八点差五分", and before it (from `rest` on) "差五分八点",
  // "差一刻八点", are 07:55 and 07:45; the hour before one is that of the day before.
  static std::string before(std::int64_t hour, std::int64_t minutes) {
    return twoDigits(hour == 0 ? 23 : hour - 1) + ":" + twoDigits(60 - minutes);
  }

  std::optional<Rewrite> lacking(std::size_t run, std::size_t mark, std::size_t rest, std::int64_t hour) const {
    if (run < rest + 3 || (!is(run - 1, U'分') && !is(run - 1, U'刻'))) return std::nullopt;
    const std::size_t start = chars_.runStart(run - 1, rest, cardinal::is_numeral);
    if (start == rest || !is(start - 1, U'差')) return std::nullopt;
    const auto minutes = minutesAt(start);
    if (!minutes) return std::nullopt;
    return Rewrite{start - 1, mark + 1, before(hour, minutes->first)};
  }

  // Whether a word of marks stands right before `run`, with 是 or 为 after it or not ("他考了", "评分",
  // "平均分是"): a number with a point after it is a mark, no clock ("考了九十点五分"). 考 and 得 alone
  // end other words ("思考", "记得").
  bool afterMarks(std::size_t run, std::size_t rest) const {
    static constexpr std::u32string_view kMarks[] = {U"考了", U"得了", U"评分", U"分数", U"得分", U"成绩", U"平均分", U"打分"};
    std::size_t end = run;
    if (end > rest && (is(end - 1, U'是') || is(end - 1, U'为'))) --end;
    for (const std::u32string_view word : kMarks) {
      if (end >= rest + word.size() && chars_.scalars(end - word.size(), end) == word) return true;
    }
    return false;
  }

  std::optional<Rewrite> clock(std::size_t mark, std::size_t rest) const {
    const std::size_t run = chars_.runStart(mark, rest, cardinal::is_numeral);
    const auto hour = number(run, mark);
    if (!hour || afterMarks(run, rest)) return std::nullopt;
    const auto rewrite = clockAfter(run, mark, *hour);
    const bool hourAlone = !rewrite || rewrite->end == mark + 1;
    if (hourAlone && *hour <= 24) {
      if (auto earlier = lacking(run, mark, rest, *hour)) return earlier;
    }
    // "一点点" is a word ("a little"), no hour; a word that ends at the 点 ("零点", midnight) gives
    // way to minutes said beside it ("零点三十分", "差五分零点") unless a word takes in those too
    // ("一点一滴").
    if (cardinal::in_word(chars_, run, mark) && (hourAlone || cardinal::in_word(chars_, run, mark + 2))) return std::nullopt;
    return rewrite;
  }

  std::optional<Rewrite> clockAfter(std::size_t run, std::size_t mark, std::int64_t hour) const {
    const std::string h = std::to_string(hour);
    const std::size_t next = mark + 1;
    if (next == chars_.size()) return Rewrite{run, next, h + "点"};
    // Half past, as a quarter is: "三点半" is 03:30.
    if (is(next, U'半')) return Rewrite{run, next + 1, twoDigits(hour) + ":30"};
    // Minutes past the hour, and minutes it lacks: "两点过五分" 02:05, "八点差一刻" 07:45.
    if ((is(next, U'过') || is(next, U'差')) && hour <= 24) {
      if (const auto minutes = minutesAt(next + 1)) {
        const std::string written = is(next, U'过') ? twoDigits(hour) + ":" + twoDigits(minutes->first) : before(hour, minutes->first);
        return Rewrite{run, minutes->second, written};
      }
    }
    const std::size_t minutesEnd = chars_.runEnd(next, cardinal::is_numeral);
    if (minutesEnd > next) {
      const auto minutes = number(next, minutesEnd);
      // No clock shows an hour past 24 or a minute past 59: digits after the point make a decimal, a
      // mark ("九十点五分" 90.5分), and other minutes stay as said ("三点六十分" 3点60分).
      if (minutes && is(minutesEnd, U'分') && (hour > 24 || *minutes >= 60)) {
        if (!hasUnit(next, minutesEnd)) return std::nullopt;
        return Rewrite{run, minutesEnd + 1, h + "点" + std::to_string(*minutes) + "分"};
      }
      if (minutes && is(minutesEnd, U'分')) {
        const std::string hm = twoDigits(hour) + ":" + twoDigits(*minutes);
        const std::size_t secondsEnd = chars_.runEnd(minutesEnd + 1, cardinal::is_numeral);
        const auto seconds = number(minutesEnd + 1, secondsEnd);
        if (seconds && is(secondsEnd, U'秒')) return Rewrite{run, secondsEnd + 1, hm + ":" + twoDigits(*seconds)};
        return Rewrite{run, minutesEnd + 1, hm};
      }
      if (minutes && is(minutesEnd, U'刻')) {
        // A quarter of an hour each: "七点一刻" is 07:15; four or more are no clock time.
        if (*minutes >= 1 && *minutes <= 3) return Rewrite{run, minutesEnd + 1, twoDigits(hour) + ":" + twoDigits(*minutes * 15)};
        return Rewrite{run, minutesEnd + 1, h + "点" + std::to_string(*minutes) + "刻"};
      }
      // Minutes said without 分 ("八点三十"): a run with a unit in it is no decimal's digits.
      if (minutes && *minutes < 60 && hasUnit(next, minutesEnd)) {
        return Rewrite{run, minutesEnd, twoDigits(hour) + ":" + twoDigits(*minutes)};
      }
    }
    if (is(next, U'零')) {
      const std::size_t end = chars_.runEnd(next + 1, cardinal::is_numeral);
      const auto minutes = number(next + 1, end);
      if (minutes && is(end, U'分')) return Rewrite{run, end + 1, twoDigits(hour) + ":" + twoDigits(*minutes)};
    }
    // A digit after the point makes a decimal ("三点五"), which is not this pass's.
    if (cardinal::is_digit(chars_[next])) return std::nullopt;
    return Rewrite{run, next, h + "点"};
  }

  const cjk::ScalarText& chars_;
};

}  // namespace

std::string process(std::string_view text) {
  const cjk::ScalarText chars(text);
  const Scan scan(chars);
  std::string out;
  out.reserve(text.size());
  std::size_t rest = 0;
  // The first character of the rest never rewrites: nothing of the rest stands before it.
  for (std::size_t i = rest + 1; i < chars.size(); ++i) {
    const auto rewrite = scan.at(i, rest);
    if (!rewrite) continue;
    out += chars.bytes(rest, rewrite->start);
    out += rewrite->written;
    rest = rewrite->end;
    i = rest;  // the loop moves on to rest + 1
  }
  out += chars.bytes(rest, chars.size());
  return out;
}

}  // namespace textnorm::itn::zh::time
