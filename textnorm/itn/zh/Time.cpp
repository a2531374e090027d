#include "textnorm/itn/zh/Time.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"

#include <cstdint>
#include <cstdio>
#include <optional>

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

  std::optional<Rewrite> clock(std::size_t mark, std::size_t rest) const {
    const std::size_t run = chars_.runStart(mark, rest, cardinal::is_numeral);
    // "一点点" is a word ("a little"), no hour.
    if (cardinal::in_word(chars_, run, mark)) return std::nullopt;
    const auto hour = number(run, mark);
    if (!hour) return std::nullopt;
    const std::string h = std::to_string(*hour);
    const std::size_t next = mark + 1;
    if (next == chars_.size()) return Rewrite{run, next, h + "点"};
    // Half past, as a quarter is: "三点半" is 03:30.
    if (is(next, U'半')) return Rewrite{run, next + 1, twoDigits(*hour) + ":30"};
    const std::size_t minutesEnd = chars_.runEnd(next, cardinal::is_numeral);
    if (minutesEnd > next) {
      const auto minutes = number(next, minutesEnd);
      if (minutes && is(minutesEnd, U'分')) {
        const std::string hm = twoDigits(*hour) + ":" + twoDigits(*minutes);
        const std::size_t secondsEnd = chars_.runEnd(minutesEnd + 1, cardinal::is_numeral);
        const auto seconds = number(minutesEnd + 1, secondsEnd);
        if (seconds && is(secondsEnd, U'秒')) return Rewrite{run, secondsEnd + 1, hm + ":" + twoDigits(*seconds)};
        return Rewrite{run, minutesEnd + 1, hm};
      }
      if (minutes && is(minutesEnd, U'刻')) {
        // A quarter of an hour each: "七点一刻" is 07:15; four or more are no clock time.
        if (*minutes >= 1 && *minutes <= 3) return Rewrite{run, minutesEnd + 1, twoDigits(*hour) + ":" + twoDigits(*minutes * 15)};
        return Rewrite{run, minutesEnd + 1, h + "点" + std::to_string(*minutes) + "刻"};
      }
      // Minutes said without 分 ("八点三十"): a run with a unit in it is no decimal's digits.
      if (minutes && *minutes < 60 && hasUnit(next, minutesEnd)) {
        return Rewrite{run, minutesEnd, twoDigits(*hour) + ":" + twoDigits(*minutes)};
      }
    }
    if (is(next, U'零')) {
      const std::size_t end = chars_.runEnd(next + 1, cardinal::is_numeral);
      const auto minutes = number(next + 1, end);
      if (minutes && is(end, U'分')) return Rewrite{run, end + 1, twoDigits(*hour) + ":" + twoDigits(*minutes)};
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
