#include "textnorm/pipelines/CompactNumbers.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace textnorm::fst {
namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::size_t digitsEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && isAsciiDigit(text[from])) ++from;
  return from;
}

// Whether a number may start at `at`: nothing of another number, a word in letters or a time
// glued before it.
bool startsFree(std::string_view text, std::size_t at) {
  if (at == 0) return true;
  const char c = text[at - 1];
  return !isAsciiDigit(c) && !isAsciiLetter(c) && c != '.' && c != ':' && c != '/';
}

// The end of the whole number or decimal at `from` ("12", "1.5"), or `from` where none starts.
std::size_t numberEnd(std::string_view text, std::size_t from) {
  const std::size_t whole = digitsEnd(text, from);
  if (whole == from || whole + 1 >= text.size() || text[whole] != '.' || !isAsciiDigit(text[whole + 1])) return whole;
  return digitsEnd(text, whole + 1);
}

bool startsWith(std::string_view text, std::size_t at, std::string_view head) { return text.substr(at, head.size()) == head; }
bool endsWith(std::string_view text, std::size_t end, std::string_view tail) {
  return end >= tail.size() && text.substr(end - tail.size(), tail.size()) == tail;
}

// Whether one of `words` starts at `at`, or ends at `end`.
template <typename Words>
bool startsWithAny(std::string_view text, std::size_t at, const Words& words) {
  return std::any_of(std::begin(words), std::end(words), [&](std::string_view word) { return startsWith(text, at, word); });
}
template <typename Words>
bool endsWithAny(std::string_view text, std::size_t end, const Words& words) {
  return std::any_of(std::begin(words), std::end(words), [&](std::string_view word) { return endsWith(text, end, word); });
}

}  // namespace

std::size_t compact_dash_at(std::string_view text, std::size_t at) {
  static constexpr std::string_view kDashes[] = {"-", "\u2013", "\u2014", "\uFF0D", "~", "\uFF5E", "\u301C"};
  for (const auto dash : kDashes) {
    if (startsWith(text, at, dash)) return dash.size();
  }
  return 0;
}

std::string withScaledRanges(std::string_view text, const ScaledRange& range) {
  constexpr std::string_view kLongVowel = "\u30FC", kWave = "\u301C";
  // The longest scale character at `at`, or none ("千万" before "千").
  const auto scaleAt = [&](std::size_t at) {
    std::string_view longest;
    for (const auto scale : range.scales) {
      if (scale.size() > longest.size() && startsWith(text, at, scale)) longest = scale;
    }
    return longest;
  };
  const auto dashOrVowelAt = [&](std::size_t at) -> std::size_t {
    if (const std::size_t length = compact_dash_at(text, at); length > 0) return length;
    return range.longVowelDash && startsWith(text, at, kLongVowel) ? kLongVowel.size() : 0;
  };
  // What may stand between the first side's scale and the dash: a word the second side repeats
  // after its own ("1万元-2万元"), of a few characters and no digit or dash.
  constexpr std::size_t kLongestRepeat = 9;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at]) || !startsFree(text, at)) {
      out += text[at++];
      continue;
    }
    const std::size_t firstEnd = numberEnd(text, at);
    const std::string_view firstScale = scaleAt(firstEnd);
    const std::size_t repeatFrom = firstEnd + firstScale.size();
    std::size_t dash = repeatFrom;
    if (!firstScale.empty()) {
      while (dash < text.size() && dash - repeatFrom <= kLongestRepeat && !isAsciiDigit(text[dash]) && dashOrVowelAt(dash) == 0) ++dash;
    }
    const std::size_t dashLength = dashOrVowelAt(dash);
    const bool longVowel = range.longVowelDash && startsWith(text, dash, kLongVowel);
    const std::size_t second = dash + dashLength;
    const std::size_t secondEnd = dashLength > 0 ? numberEnd(text, second) : second;
    if (secondEnd == second) {
      out.append(text.substr(at, firstEnd - at));
      at = firstEnd;
      continue;
    }
    const std::string_view secondScale = scaleAt(secondEnd);
    const std::string_view repeated = text.substr(repeatFrom, dash - repeatFrom);
    const bool repeats = repeated.empty() || (!secondScale.empty() && startsWith(text, secondEnd + secondScale.size(), repeated));
    const bool scaled = (!firstScale.empty() || !secondScale.empty()) && repeats;
    if (!scaled && !longVowel) {
      out.append(text.substr(at, firstEnd - at));
      at = firstEnd;
      continue;
    }
    const bool loneTwo = text.substr(at, repeatFrom - at) == "2" && !secondScale.empty() && !range.two.empty();
    out.append(loneTwo ? range.two : text.substr(at, dash - at)).append(scaled ? range.word : kWave);
    at = second;
  }
  return out;
}

namespace {

// Whether a word of `cues.before` ends the text before `at`, with up to two joins between.
bool cueBefore(std::string_view text, std::size_t at, const ScoreWords& cues) {
  constexpr std::size_t kMostJoins = 2;
  for (std::size_t joins = 0, end = at;; ++joins) {
    if (endsWithAny(text, end, cues.before)) return true;
    const auto join = std::find_if(cues.joins.begin(), cues.joins.end(), [&](std::string_view j) { return endsWith(text, end, j); });
    if (joins == kMostJoins || join == cues.joins.end()) return false;
    end -= join->size();
  }
}

}  // namespace

std::string withDashedScores(std::string_view text, const ScoreWords& cues) {
  constexpr std::size_t kLongestSide = 2;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at]) || !startsFree(text, at)) {
      out += text[at++];
      continue;
    }
    const std::size_t firstEnd = digitsEnd(text, at);
    const std::size_t dash = compact_dash_at(text, firstEnd);
    const std::size_t second = firstEnd + dash;
    const std::size_t secondEnd = digitsEnd(text, second);
    const bool sides = firstEnd - at <= kLongestSide && secondEnd > second && secondEnd - second <= kLongestSide;
    const bool alone = secondEnd == text.size() || (text[secondEnd] != '.' && text[secondEnd] != ':' && compact_dash_at(text, secondEnd) == 0);
    if (sides && alone && (cueBefore(text, at, cues) || startsWithAny(text, secondEnd, cues.after))) {
      out.append(text.substr(at, firstEnd - at)).append(":").append(text.substr(second, secondEnd - second));
      at = secondEnd;
    } else {
      out.append(text.substr(at, firstEnd - at));
      at = firstEnd;
    }
  }
  return out;
}

std::string withShapedRatios(std::string_view text, const ScoreWords& shapes, std::string_view ratioWord) {
  constexpr std::string_view kColons[] = {":", "\uFF1A"};
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at]) || !startsFree(text, at)) {
      out += text[at++];
      continue;
    }
    const std::size_t firstEnd = digitsEnd(text, at);
    const auto colon = std::find_if(std::begin(kColons), std::end(kColons), [&](std::string_view c) { return startsWith(text, firstEnd, c); });
    const std::size_t second = colon == std::end(kColons) ? firstEnd : firstEnd + colon->size();
    const std::size_t secondEnd = digitsEnd(text, second);
    const bool hourShaped = firstEnd - at <= 2 && second > firstEnd && secondEnd - second == 2;
    const bool alone = secondEnd == text.size() || (text[secondEnd] != '.' && !startsWithAny(text, secondEnd, kColons));
    if (hourShaped && alone && (cueBefore(text, at, shapes) || startsWithAny(text, secondEnd, shapes.after))) {
      // The grammars say a ratio's sides as counts: the minutes' zero is no part of the second.
      const std::size_t from = text[second] == '0' ? second + 1 : second;
      out.append(text.substr(at, firstEnd - at)).append(ratioWord).append(text.substr(from, secondEnd - from));
    } else {
      out.append(text.substr(at, secondEnd > second ? secondEnd - at : firstEnd - at));
    }
    at = secondEnd > second ? secondEnd : firstEnd;
  }
  return out;
}

namespace {
constexpr std::string_view kJoiner = "\u2060";
}  // namespace

std::string withNamesApart(std::string_view text, const std::vector<std::string_view>& names) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (isAsciiDigit(text[at]) && (at == 0 || !isAsciiDigit(text[at - 1]))) {
      for (const auto name : names) {
        if (endsWith(text, at, name) && (at == name.size() || !isAsciiDigit(text[at - name.size() - 1]))) {
          out.append(kJoiner);
          break;
        }
      }
    }
    out += text[at];
  }
  return out;
}

std::string withoutJoiners(std::string spoken) {
  for (std::size_t at = spoken.find(kJoiner); at != std::string::npos; at = spoken.find(kJoiner, at)) spoken.erase(at, kJoiner.size());
  return spoken;
}

std::string withSpelledChineseDigits(std::string_view text) {
  static constexpr std::string_view kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static constexpr std::string_view kEras[] = {"公元", "公元前", "公元后", "西元", "西元前"};
  static constexpr std::string_view kScales[] = {"百", "千", "万", "亿"};
  // The codes of currencies written before an amount ("RMB100", "USD50"), which counts.
  static constexpr std::string_view kCurrencyCodes[] = {"RMB", "CNY", "USD", "HKD", "EUR", "GBP", "JPY", "TWD"};
  // The names of currencies said after an amount ("A100元" is money).
  static constexpr std::string_view kCurrencyNames[] = {"元", "美元", "欧元", "英镑", "港元"};
  constexpr std::string_view kYear = "年", kGeneration = "后";
  const auto spelled = [&](std::size_t from, std::size_t end) {
    std::string said;
    for (std::size_t at = from; at < end; ++at) said += kDigits[text[at] - '0'];
    return said;
  };
  // The end of the number of seven or eight digits that follows the area code from `at` to `end`,
  // of a zero and two or three digits in brackets ("(010)12345678", "（021） 87654321").
  const auto lineAfterAreaCode = [&](std::size_t at, std::size_t end) -> std::optional<std::size_t> {
    static constexpr std::pair<std::string_view, std::string_view> kBrackets[] = {{"(", ")"}, {"（", "）"}};
    if (text[at] != '0' || end - at < 3 || end - at > 4) return std::nullopt;
    for (const auto& [open, close] : kBrackets) {
      if (!endsWith(text, at, open) || !startsWith(text, end, close)) continue;
      std::size_t line = end + close.size();
      if (line < text.size() && text[line] == ' ') ++line;
      const std::size_t lineEnd = digitsEnd(text, line);
      if (lineEnd - line >= 7 && lineEnd - line <= 8) return lineEnd;
    }
    return std::nullopt;
  };
  // A dash and another number after `end`: the digits are a side of a range ("A100-200元").
  const auto rangeAfter = [&](std::size_t end) {
    const std::size_t dash = compact_dash_at(text, end);
    return dash > 0 && end + dash < text.size() && isAsciiDigit(text[end + dash]);
  };
  std::string out;
  out.reserve(text.size());
  std::size_t lineEnd = 0;  // the end of the telephone line of the last area code
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at])) {
      out += text[at++];
      continue;
    }
    const std::size_t end = digitsEnd(text, at);
    const std::size_t length = end - at;
    const bool decimal = end + 1 < text.size() && text[end] == '.' && isAsciiDigit(text[end + 1]);
    const bool year = endsWithAny(text, at, kEras) && length <= 4 && text[at] != '0' && startsWith(text, end, kYear);
    const bool generation = startsFree(text, at) && length == 2 && startsWith(text, end, kGeneration);
    const bool code = at > 0 && text[at - 1] >= 'A' && text[at - 1] <= 'Z' && length >= 3 && length <= 5 && !decimal && !startsWithAny(text, end, kScales) &&
                      !endsWithAny(text, at, kCurrencyCodes) && !startsWithAny(text, end, kCurrencyNames) && !rangeAfter(end);
    if (end > lineEnd) lineEnd = lineAfterAreaCode(at, end).value_or(0);
    const bool telephone = lineEnd >= end;  // the area code or its line
    out.append(year || generation || code || telephone ? spelled(at, end) : std::string(text.substr(at, length)));
    at = end;
  }
  return out;
}

}  // namespace textnorm::fst
