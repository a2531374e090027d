#include "textnorm/pipelines/CompactNumbers.h"

#include "textnorm/core/ScoreCues.h"
#include "textnorm/tn/en/Date.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace textnorm::fst {
namespace {

constexpr std::string_view kJoiner = "\u2060";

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


// The digits' characters of Chinese and Japanese, said one by one.
constexpr std::string_view kDigitCharacters[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// The digits of `digits` (and nothing else) in their characters.
std::string spelledDigits(std::string_view digits) {
  std::string said;
  for (const char c : digits) {
    if (isAsciiDigit(c)) said += kDigitCharacters[c - '0'];
  }
  return said;
}

// The groups of digits from `at` parted by single `mark`s ("192.168.1.1", "6-10-1"), and their end.
std::pair<std::vector<std::string_view>, std::size_t> groupsParted(std::string_view text, std::size_t at, char mark) {
  std::vector<std::string_view> groups{text.substr(at, digitsEnd(text, at) - at)};
  std::size_t end = at + groups.back().size();
  while (end + 1 < text.size() && text[end] == mark && isAsciiDigit(text[end + 1])) {
    groups.push_back(text.substr(end + 1, digitsEnd(text, end + 1) - end - 1));
    end += 1 + groups.back().size();
  }
  return {std::move(groups), end};
}

unsigned long valueOf(std::string_view digits) {
  unsigned long value = 0;
  for (const char c : digits) value = value * 10 + static_cast<unsigned long>(c - '0');
  return value;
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
  // What may stand between the first side's scale and the dash: a word said with the first side
  // ("1万元-2万元"), of a few characters and no digit or dash.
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
    // What stands between the first side's scale and the dash is said with it where the second side
    // has a scale too, whatever that one carries after it ("1万元-2万元", "1万元-2万人").
    const bool carried = dash > repeatFrom;
    const bool scaled = (!firstScale.empty() || !secondScale.empty()) && (!carried || !secondScale.empty());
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

std::string withCompactPairs(std::string_view text, const CompactPairWords& words) {
  static constexpr std::string_view kDateSigns[] = {"年", "月", "日", "号"};
  constexpr std::size_t kLongestScoreSide = 2, kYearDigits = 4, kLongestBlock = 4, kMostBlocks = 4;
  constexpr unsigned long kFirstYear = 1000, kLastYear = 2999, kMonths = 12, kCentury = 100;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // A number after a minus is none of these.
    if (!isAsciiDigit(text[at]) || !startsFree(text, at) || (at > 0 && compact_dash_at(text, at - 1) > 0)) {
      out += text[at++];
      continue;
    }
    const auto [groups, end] = groupsParted(text, at, '-');
    const bool alone = end == text.size() || (text[end] != '.' && text[end] != ':' && text[end] != '/' && !isAsciiLetter(text[end]) &&
                                              compact_dash_at(text, end) == 0);
    const bool zeroLed = std::any_of(groups.begin(), groups.end(), [](std::string_view g) { return g.size() > 1 && g[0] == '0'; });
    if (!alone || groups.size() < 2) {
      out.append(text.substr(at, end - at));
      at = end;
      continue;
    }
    const unsigned long first = valueOf(groups[0]), second = valueOf(groups.back());
    const bool pair = groups.size() == 2;
    const bool year = pair && groups[0].size() == kYearDigits && groups[0][0] != '0' && first >= kFirstYear && first <= kLastYear;
    const bool season = year && groups[1].size() == 2 && second == (first + 1) % kCentury;
    // A telephone number's last group has four digits ("90-1234-5678" after "+81").
    const bool afterPart = pair && endsWithAny(text, at, words.blockParts);
    const bool blocks = !words.blockJoin.empty() && groups.size() <= kMostBlocks && (groups.size() >= 3 || afterPart) && groups[0].size() <= 2 + (afterPart ? 2 : 0) &&
                        groups.back().size() < kLongestBlock &&
                        std::all_of(groups.begin(), groups.end(), [&](std::string_view g) { return g.size() <= kLongestBlock; });
    static constexpr std::string_view kOrdinalMark = "第";
    if (blocks && !zeroLed) {
      for (std::size_t k = 0; k < groups.size(); ++k) out.append(k > 0 ? words.blockJoin : "").append(groups[k]);
    } else if (pair && !words.ordinalRange.empty() && endsWith(text, at, kOrdinalMark) && first < second) {
      out.append(groups[0]).append(words.ordinalRange).append(groups[1]);
    } else if (season) {
      out.append(words.rangeWord.empty() ? std::string(text.substr(at, end - at)) : spelledDigits(groups[0]) + std::string(words.rangeWord) + spelledDigits(groups[1]));
    } else if (year && groups[1].size() <= 2 && second >= 1 && second <= kMonths && !startsWithAny(text, end, kDateSigns)) {
      out.append(groups[0]).append("年").append(std::to_string(second)).append("月");
    } else if (pair && !zeroLed && groups[0].size() <= kLongestScoreSide && groups[1].size() <= kLongestScoreSide && first >= second &&
               !endsWithAny(text, at, words.hoursWords) && !startsWithAny(text, end, words.places) && !startsWithAny(text, end, kDateSigns)) {
      out.append(groups[0]).append(words.ratio).append(groups[1]);
    } else {
      out.append(text.substr(at, end - at));
    }
    at = end;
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

std::string withSignsAfterScales(std::string_view text, const std::vector<SignName>& signs,
                                 const std::vector<std::string_view>& scales) {
  const auto scaleAt = [&](std::size_t at) -> std::string_view {
    const auto scale = std::find_if(scales.begin(), scales.end(), [&](std::string_view s) { return startsWith(text, at, s); });
    return scale == scales.end() ? std::string_view() : *scale;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto sign = std::find_if(signs.begin(), signs.end(), [&](const SignName& s) { return startsWith(text, at, s.sign); });
    std::size_t number = sign == signs.end() ? at : at + sign->sign.size();
    while (sign != signs.end() && number < text.size() && text[number] == ' ') ++number;
    const std::size_t end = numberEnd(text, number);
    const std::string_view scale = scaleAt(end);
    // A range after the sign: a dash after the first side, with its scale or none, and a second.
    const std::size_t dash = compact_dash_at(text, end + scale.size());
    const std::size_t second = end + scale.size() + dash;
    std::size_t secondEnd = dash > 0 ? numberEnd(text, second) : second;
    const std::string_view secondScale = scaleAt(secondEnd);
    // A third side makes the run some code ("€ 2024-13-45").
    if (secondEnd > second && compact_dash_at(text, secondEnd + secondScale.size()) > 0) secondEnd = second;
    // Hours and minutes after a sign and a blank are a clock the sign is no part of ("$ 12:30").
    const bool clock = number > at + (sign == signs.end() ? 0 : sign->sign.size()) && end > number && end - number <= 2 &&
                       startsWith(text, end, ":") && digitsEnd(text, end + 1) == end + 3;
    if (sign != signs.end() && clock) {
      out.append(text.substr(at, number - at)).append(kJoiner);
      at = number;
      continue;
    }
    if (sign == signs.end() || end == number || (scale.empty() && secondEnd == second)) {
      // Not a sign, or a sign with no scaled amount or range after it: the text's own character.
      const std::size_t step = sign == signs.end() ? 1 : sign->sign.size();
      out.append(text.substr(at, step));
      at += step;
      continue;
    }
    if (secondEnd > second) {
      out.append(text.substr(number, secondEnd + secondScale.size() - number)).append(sign->name);
      at = secondEnd + secondScale.size();
    } else {
      out.append(text.substr(number, end - number)).append(scale).append(sign->name);
      at = end + scale.size();
    }
  }
  return out;
}

std::string withLongOrdinalsApart(std::string_view text, const std::vector<std::string_view>& before,
                                  const std::vector<std::string_view>& after) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    if (!isAsciiDigit(text[at]) || (at > 0 && isAsciiDigit(text[at - 1]))) {
      out += text[at++];
      continue;
    }
    // The number with its groups of three after commas ("1,000").
    std::size_t end = digitsEnd(text, at);
    while (end + 4 <= text.size() && text[end] == ',' && digitsEnd(text, end + 1) == end + 4) end += 4;
    std::size_t digits = 0;
    unsigned value = 0;
    for (std::size_t k = at; k < end; ++k) {
      if (text[k] == ',') continue;
      ++digits;
      if (value <= 100) value = value * 10 + static_cast<unsigned>(text[k] - '0');
    }
    // A decimal after 第 is no ordinal either ("第3.5代").
    const bool decimal = end + 1 < text.size() && text[end] == '.' && isAsciiDigit(text[end + 1]);
    const bool large = text[at] != '0' && (digits > 3 || value > 100 || decimal);
    if (large && endsWithAny(text, at, before)) out.append(kJoiner);
    out.append(text.substr(at, end - at));
    if (large && startsWithAny(text, end, after)) out.append(kJoiner);
    at = end;
  }
  return out;
}

std::string withCountedYearsApart(std::string_view text) {
  constexpr std::string_view kYear = "年";
  constexpr std::size_t kYearDigits = 4;
  constexpr unsigned long kHundred = 100, kThousand = 1000, kMillennium = 2000;
  // Within so many years: a round hundred or a round thousand before 年间 ("1000年间"). What a round
  // thousand is before 年 and 的, 后 or 之 ("1000年的等待", "1000年后的世界"), but 2000, a year
  // still said of its own ("2000年的夏天").
  static constexpr std::string_view kSpan = "间";
  static constexpr std::string_view kCountsAfter[] = {"的", "后", "之"};
  // After 的, a season or a point of time names a time of that year ("1000年的冬天", "1000年的那天").
  constexpr std::string_view kOf = "的";
  static constexpr std::string_view kTimesOfAYear[] = {"春", "夏", "秋", "冬", "时", "那", "某", "今", "月", "元旦", "春节", "年初", "年底", "年末"};
  // Words that open a year or a point of time: after one the number is the year ("自1000年后").
  static constexpr std::string_view kYearOpeners[] = {"公元", "西元", "自", "从", "在", "于", "到", "至", "是"};
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at]) || !startsFree(text, at)) {
      out += text[at++];
      continue;
    }
    const std::size_t end = digitsEnd(text, at);
    const unsigned long value = end - at == kYearDigits && text[at] != '0' ? valueOf(text.substr(at, kYearDigits)) : 0;
    const std::size_t after = end + kYear.size();
    const bool counted = value > 0 && startsWith(text, end, kYear) && !endsWithAny(text, at, kYearOpeners) &&
                         ((value % kHundred == 0 && startsWith(text, after, kSpan)) ||
                          (value % kThousand == 0 && value != kMillennium && startsWithAny(text, after, kCountsAfter) &&
                           !(startsWith(text, after, kOf) && startsWithAny(text, after + kOf.size(), kTimesOfAYear))));
    out.append(text.substr(at, end - at));
    if (counted) out.append(kJoiner);
    at = end;
  }
  return out;
}

std::string withoutJoiners(std::string spoken) {
  for (std::size_t at = spoken.find(kJoiner); at != std::string::npos; at = spoken.find(kJoiner, at)) spoken.erase(at, kJoiner.size());
  return spoken;
}


std::string withDottedGroups(std::string_view text) {
  constexpr std::size_t kDateGroups = 3;
  const auto freeBefore = [&](std::size_t at) { return at == 0 || (!isAsciiDigit(text[at - 1]) && text[at - 1] != '.' && text[at - 1] != ':' && text[at - 1] != '/'); };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at]) || !freeBefore(at)) {
      out += text[at++];
      continue;
    }
    const auto [groups, end] = groupsParted(text, at, '.');
    if (groups.size() < kDateGroups) {
      out.append(text.substr(at, end - at));
      at = end;
      continue;
    }
    const unsigned long month = valueOf(groups[1]), day = valueOf(groups[2]);
    const bool date = groups.size() == kDateGroups && startsFree(text, at) && groups[0].size() == 4 && groups[0][0] != '0' &&
                      groups[1].size() <= 2 && groups[2].size() <= 2 && tn::en::date::is_day_of_month(month, day);
    if (date) {
      out.append(groups[0]).append("年").append(std::to_string(month)).append("月").append(std::to_string(day)).append("日");
    } else {
      for (std::size_t k = 0; k < groups.size(); ++k) out.append(k > 0 ? "点" : "").append(spelledDigits(groups[k]));
    }
    at = end;
  }
  return out;
}

std::string withDurations(std::string_view text, const DurationWords& words) {
  constexpr std::size_t kLongestHours = 3, kPartDigits = 2;
  constexpr unsigned long kSixty = 60;
  const auto cueEndsAt = [&](std::size_t end, const std::vector<std::string_view>& cues) {
    return std::any_of(cues.begin(), cues.end(), [&](std::string_view cue) {
      if (!endsWith(text, end, cue)) return false;
      const char before = end == cue.size() ? ' ' : text[end - cue.size() - 1];
      return !words.wholeCues || (!isAsciiLetter(before) && static_cast<unsigned char>(before) < 0x80);
    });
  };
  const auto cueBefore = [&](std::size_t at, const std::vector<std::string_view>& cues) {
    if (cueEndsAt(at, cues)) return true;
    const auto join = std::find_if(words.joins.begin(), words.joins.end(), [&](std::string_view j) { return endsWith(text, at, j); });
    return join != words.joins.end() && cueEndsAt(at - join->size(), cues);
  };
  // A word of `cuesAfter` at `end`: a word of its own after one blank, ending at a blank, a mark or
  // the text's end, where cues are whole words, else right after the time or a blank.
  constexpr std::string_view kDanda = "।";
  const auto cueAfter = [&](std::size_t end) {
    const std::size_t word = end < text.size() && text[end] == ' ' ? end + 1 : end;
    if (words.wholeCues && word == end) return false;
    return std::any_of(words.cuesAfter.begin(), words.cuesAfter.end(), [&](std::string_view cue) {
      const std::size_t after = word + cue.size();
      if (!startsWith(text, word, cue)) return false;
      if (!words.wholeCues || after == text.size() || startsWith(text, after, kDanda)) return true;
      const auto next = static_cast<unsigned char>(text[after]);
      return next < 0x80 && !isAsciiLetter(text[after]) && !isAsciiDigit(text[after]);
    });
  };
  constexpr std::string_view kWideColon = "：";
  const auto colonAt = [&](std::size_t at) -> std::size_t {
    if (at < text.size() && text[at] == ':') return 1;
    return startsWith(text, at, kWideColon) ? kWideColon.size() : 0;
  };
  // The end of a part of two digits below sixty after the colon at `at`, or `at` where none stands.
  const auto partAfter = [&](std::size_t at) {
    const std::size_t part = at + colonAt(at);
    if (part == at || digitsEnd(text, part) != part + kPartDigits) return at;
    return valueOf(text.substr(part, kPartDigits)) < kSixty ? part + kPartDigits : at;
  };
  // The language's decimal mark with a digit after it at `at`, or the other mark before digits but
  // three zeros alone.
  const auto decimalAt = [&](std::size_t at) {
    if (at + 1 >= text.size() || !isAsciiDigit(text[at + 1])) return false;
    if (text[at] == words.decimalMark) return true;
    constexpr std::size_t kGroup = 3;
    const bool group = digitsEnd(text, at + 1) == at + 1 + kGroup && text.compare(at + 1, kGroup, "000") == 0;
    return words.otherMark != 0 && text[at] == words.otherMark && !group;
  };
  // The decimal of the seconds from its mark at `at` to `end`, written with the language's mark.
  const auto decimalOf = [&](std::size_t at, std::size_t end) { return std::string(1, words.decimalMark).append(text.substr(at + 1, end - at - 1)); };
  // More of a number at `at`: a colon, or a point or a comma before a digit.
  const auto moreNumberAt = [&](std::size_t at) {
    return at < text.size() && (colonAt(at) > 0 || ((text[at] == '.' || text[at] == ',') && at + 1 < text.size() && isAsciiDigit(text[at + 1])));
  };
  // Hours, minutes and seconds said with their units, a part of zero left out, the seconds with
  // their decimal (`fraction`, from its mark) where they carry one.
  const auto say = [&](unsigned long hours, unsigned long minutes, unsigned long seconds, std::string_view fraction) {
    const std::pair<unsigned long, const DurationUnit*> parts[] = {{hours, &words.hours}, {minutes, &words.minutes}, {seconds, &words.seconds}};
    std::vector<std::string> said;
    for (const auto& [value, unit] : parts) {
      const bool withFraction = !fraction.empty() && unit == &words.seconds;
      if (value > 0 || withFraction) {
        said.push_back(std::to_string(value) + std::string(withFraction ? fraction : "") + std::string(words.apart) +
                       std::string(value == 1 && !withFraction ? unit->one : unit->many));
      }
    }
    if (said.empty()) said.push_back("0" + std::string(words.apart) + std::string(words.seconds.many));
    std::string out;
    for (std::size_t part = 0; part < said.size(); ++part) {
      if (part > 0) out.append(words.apart);
      if (part > 0 && part + 1 == said.size() && !words.lastJoin.empty()) out.append(words.lastJoin).append(words.apart);
      out.append(said[part]);
    }
    return out;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at]) || !startsFree(text, at)) {
      out += text[at++];
      continue;
    }
    const std::size_t hoursEnd = digitsEnd(text, at);
    const std::size_t minutesEnd = partAfter(hoursEnd);
    const std::size_t secondsEnd = minutesEnd > hoursEnd ? partAfter(minutesEnd) : minutesEnd;
    // A lap: minutes and seconds with a decimal after them, and nothing more of a number.
    if (words.laps && minutesEnd > hoursEnd && secondsEnd == minutesEnd && hoursEnd - at <= kPartDigits && decimalAt(minutesEnd)) {
      const std::size_t fractionEnd = digitsEnd(text, minutesEnd + 1);
      const unsigned long minutes = valueOf(text.substr(at, hoursEnd - at));
      if (!moreNumberAt(fractionEnd) && minutes < kSixty) {
        out.append(say(0, minutes, valueOf(text.substr(minutesEnd - kPartDigits, kPartDigits)), decimalOf(minutesEnd, fractionEnd)));
        at = fractionEnd;
        continue;
      }
    }
    // A point after the seconds is a stop, no decimal, where no digit follows it.
    const bool decimal = decimalAt(secondsEnd);
    // Seconds of a time taken may carry a decimal ("2:15:30.5"), nothing more after it.
    const std::size_t fractionEnd = decimal ? digitsEnd(text, secondsEnd + 1) : secondsEnd;
    const bool fraction = words.laps && decimal && secondsEnd > minutesEnd && !moreNumberAt(fractionEnd);
    const bool alone = decimal ? fraction : !moreNumberAt(secondsEnd) && (secondsEnd == text.size() || !isAsciiDigit(text[secondsEnd]));
    // Two parts: a length's minutes and seconds, or hours and minutes, by the word before them.
    const bool twoParts = secondsEnd == minutesEnd && minutesEnd > hoursEnd;
    const bool length = twoParts && cueBefore(at, words.minuteCues), hoursTaken = twoParts && !length && cueBefore(at, words.hourCues);
    const bool cued = twoParts || cueBefore(at, words.cues) || cueAfter(fractionEnd);
    if ((secondsEnd == minutesEnd && !length && !hoursTaken) || hoursEnd - at > kLongestHours || !alone || !cued) {
      out.append(text.substr(at, hoursEnd - at));
      at = hoursEnd;
      continue;
    }
    const unsigned long first = valueOf(text.substr(at, hoursEnd - at)), second = valueOf(text.substr(minutesEnd - kPartDigits, kPartDigits));
    const unsigned long third = twoParts ? 0 : valueOf(text.substr(secondsEnd - kPartDigits, kPartDigits));
    const std::string decimals = fraction ? decimalOf(secondsEnd, fractionEnd) : std::string();
    out.append(length ? say(0, first, second, decimals) : say(first, second, third, decimals));
    at = fractionEnd;
  }
  return out;
}

std::string withAngleDegrees(std::string_view text, std::string_view word) {
  constexpr std::string_view kDegree = "°";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t after = at + kDegree.size();
    const bool scale = after < text.size() && std::string_view("CcFf").find(text[after]) != std::string_view::npos;
    if (startsWith(text, at, kDegree) && at > 0 && isAsciiDigit(text[at - 1]) && !scale) {
      out.append(word);
      at = after;
    } else {
      out += text[at++];
    }
  }
  return out;
}

std::string withoutZeroSeconds(std::string_view text, const ScoreWords& ratios) {
  constexpr std::string_view kZeroSeconds = ":00";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at]) || !startsFree(text, at)) {
      out += text[at++];
      continue;
    }
    const std::size_t hoursEnd = digitsEnd(text, at);
    const bool minutes = hoursEnd - at <= 2 && startsWith(text, hoursEnd, ":") && digitsEnd(text, hoursEnd + 1) == hoursEnd + 3;
    const std::size_t minutesEnd = hoursEnd + 3;
    const std::size_t past = minutesEnd + kZeroSeconds.size();
    const bool zero = minutes && startsWith(text, minutesEnd, kZeroSeconds) && !cueBefore(text, at, ratios) && !startsWithAny(text, past, ratios.after) &&
                      (past == text.size() || (!isAsciiDigit(text[past]) && text[past] != ':' && text[past] != '.'));
    const std::size_t end = zero ? minutesEnd : hoursEnd;
    out.append(text.substr(at, end - at));
    at = zero ? minutesEnd + kZeroSeconds.size() : end;
  }
  return out;
}

std::string withRatings(std::string_view text, const std::vector<std::string_view>& ratingWords,
                        const std::vector<std::string_view>& joins, std::string_view fractionWord) {
  constexpr std::size_t kLongestWhole = 3;
  const auto afterRatingWord = [&](std::size_t at) {
    if (endsWithAny(text, at, ratingWords)) return true;
    return std::any_of(joins.begin(), joins.end(), [&](std::string_view join) { return endsWith(text, at, join) && endsWithAny(text, at - join.size(), ratingWords); });
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at]) || !startsFree(text, at) || !afterRatingWord(at)) {
      out += text[at++];
      continue;
    }
    const std::size_t markEnd = numberEnd(text, at);
    const std::size_t whole = markEnd + 1;
    const std::size_t wholeEnd = markEnd < text.size() && text[markEnd] == '/' ? digitsEnd(text, whole) : whole;
    // A mark over a whole said with its points' word after it is left as written ("4.5/5分").
    constexpr std::string_view kPoints = "分";
    const bool alone = wholeEnd >= text.size() || (text[wholeEnd] != '.' && text[wholeEnd] != '/' && !isAsciiLetter(text[wholeEnd]) && !startsWith(text, wholeEnd, kPoints));
    const std::string_view mark = text.substr(at, markEnd - at);
    // The mark is above the whole where its whole part is, or equals it with a fraction after.
    const std::size_t units = digitsEnd(text, at);
    const auto above = [&](unsigned long most) {
      const unsigned long part = valueOf(text.substr(at, units - at));
      return part > most || (part == most && text.substr(units, markEnd - units).find_first_not_of(".0") != std::string_view::npos);
    };
    if (wholeEnd == whole || wholeEnd - whole > kLongestWhole || units - at > kLongestWhole || text[whole] == '0' || !alone ||
        above(valueOf(text.substr(whole, wholeEnd - whole)))) {
      out.append(mark);
      at = markEnd;
      continue;
    }
    out.append(text.substr(whole, wholeEnd - whole)).append(fractionWord).append(mark);
    at = wholeEnd;
  }
  return out;
}

std::string withPricesPerUnit(std::string_view text, const std::vector<std::string_view>& names, std::string_view perWord,
                              const std::vector<std::string_view>& units) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const bool slash = text[at] == '/' && at + 1 < text.size() && !isAsciiDigit(text[at + 1]) && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                       (units.empty() || startsWithAny(text, at + 1, units));
    const auto name = std::find_if(names.begin(), names.end(), [&](std::string_view n) { return endsWith(text, at, n); });
    // The amount before the name, with a scale character after its digits or none ("5万円").
    static constexpr std::string_view kScales[] = {"万", "千", "百", "亿", "億", "兆"};
    std::size_t amount = name == names.end() ? 0 : at - name->size();
    const auto scale = std::find_if(std::begin(kScales), std::end(kScales), [&](std::string_view s) { return endsWith(text, amount, s); });
    if (scale != std::end(kScales)) amount -= scale->size();
    if (slash && name != names.end() && amount > 0 && isAsciiDigit(text[amount - 1])) {
      out.append(perWord);
    } else {
      out += text[at];
    }
    ++at;
  }
  return out;
}

std::string withTwoBeforeSmallUnits(std::string_view text) {
  static constexpr std::string_view kSmallUnits[] = {"毛", "角", "分钱"};
  static constexpr std::string_view kLargerUnits[] = {"块", "元"};
  constexpr std::string_view kTwo = "两";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool lone = text[at] == '2' && startsFree(text, at) && !endsWithAny(text, at, kLargerUnits);
    if (lone && startsWithAny(text, at + 1, kSmallUnits)) {
      out.append(kTwo);
    } else {
      out += text[at];
    }
  }
  return out;
}

std::string withScoresAfterYi(std::string_view text) {
  constexpr std::string_view kBy = "以", kSaid = "比";
  // Words that end in 以 and say something else than what a result is by.
  static constexpr std::string_view kWordsEndingInYi[] = {"可以", "所以", "难以", "足以", "得以", "加以", "予以", "用以", "借以", "藉以",
                                                          "赖以", "据以", "何以", "是以", "无以", "给以", "之所以"};
  // Words after the numbers that make them a time: a bound, a moment or the hour a thing is set by.
  static constexpr std::string_view kTimeWordsAfter[] = {"为", "前", "后", "之", "以", "左右", "整", "起", "开始", "截止", "至", "到"};
  // The verbs of a result beside the words of a score: a dash between two numbers after 以 is a
  // range before any other word ("以3-5人为一组").
  static constexpr std::string_view kResultVerbs[] = {"赢", "输", "胜", "负", "败", "结束", "告终", "拿下"};
  constexpr std::size_t kLongestSide = 3;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at]) || !endsWith(text, at, kBy) || endsWithAny(text, at, kWordsEndingInYi)) {
      out += text[at++];
      continue;
    }
    const std::size_t firstEnd = digitsEnd(text, at);
    constexpr std::string_view kWideColon = "：";
    const std::size_t colon = firstEnd < text.size() && text[firstEnd] == ':' ? 1 : startsWith(text, firstEnd, kWideColon) ? kWideColon.size() : 0;
    const std::size_t mark = colon > 0 ? colon : compact_dash_at(text, firstEnd);
    const std::size_t second = firstEnd + mark;
    const std::size_t secondEnd = digitsEnd(text, second);
    const bool sides = mark > 0 && firstEnd - at <= kLongestSide && secondEnd > second && secondEnd - second <= kLongestSide;
    // The verb of the result after them: an ideograph (U+3400 to U+9FFF, led by E3 to E9 in UTF-8, but
    // the marks and kana before U+3400).
    const auto lead = secondEnd < text.size() ? static_cast<unsigned char>(text[secondEnd]) : 0;
    const bool ideograph = (lead >= 0xE4 && lead <= 0xE9) || (lead == 0xE3 && secondEnd + 1 < text.size() && static_cast<unsigned char>(text[secondEnd + 1]) >= 0x90);
    const bool verbAfter = colon > 0 ? ideograph && !startsWithAny(text, secondEnd, kTimeWordsAfter)
                                     : startsWithAny(text, secondEnd, kResultVerbs) || startsWithAny(text, secondEnd, core::kChineseScoreCuesAfter);
    if (sides && verbAfter) {
      out.append(text.substr(at, firstEnd - at)).append(kSaid).append(text.substr(second, secondEnd - second));
      at = secondEnd;
    } else {
      out.append(text.substr(at, firstEnd - at));
      at = firstEnd;
    }
  }
  return out;
}

const SpelledDigitWords& chinese_spelled_digits() {
  static const SpelledDigitWords kChinese{
      {std::begin(itn::cjk::kChineseCodeNames), std::end(itn::cjk::kChineseCodeNames)},
      // The words of a telephone line or of calling one, before its digits in groups ("电话 1234 5678",
      // "分机8765-4321", "拨打400 820 8820"); a mobile number is told by its shape.
      {"电话", "热线", "分机", "传真", "座机", "拨打", "拨", "打", "致电", "呼叫", "联系", "客服"},
      {std::begin(core::kChineseCueJoins), std::end(core::kChineseCueJoins)},
      "杠",
      3,
      7,
      true,
      {"多", "余", "个", "间", "平", "元", "块", "人", "位", "次", "件", "张", "本", "米", "万", "千", "百", "亿"}};
  return kChinese;
}

const SpelledDigitWords& japanese_spelled_digits() {
  static const SpelledDigitWords kJapanese{
      {std::begin(itn::cjk::kJapaneseCodeNames), std::end(itn::cjk::kJapaneseCodeNames)},
      {"電話", "TEL", "Tel", "内線", "FAX", "携帯", "お問い合わせ", "問い合わせ", "連絡先"},
      {std::begin(core::kJapaneseCueJoins), std::end(core::kJapaneseCueJoins)},
      "",
      2,
      6,
      false,
      {"人", "円", "個", "件", "枚", "回", "本", "万", "千", "百", "億"}};
  return kJapanese;
}

std::string withSpelledDigits(std::string_view text, const SpelledDigitWords& words) {
  static constexpr std::string_view kEras[] = {"公元", "公元前", "公元后", "西元", "西元前"};
  static constexpr std::string_view kScales[] = {"百", "千", "万", "亿"};
  // The codes of currencies written before an amount ("RMB100", "USD50"), which counts.
  static constexpr std::string_view kCurrencyCodes[] = {"RMB", "CNY", "USD", "HKD", "EUR", "GBP", "JPY", "TWD"};
  // The names of currencies said after an amount ("A100元" is money).
  static constexpr std::string_view kCurrencyNames[] = {"元", "美元", "欧元", "英镑", "港元"};
  static constexpr std::pair<std::string_view, std::string_view> kBrackets[] = {{"(", ")"}, {"（", "）"}};
  // The first digits of a Chinese service line of five, a bank's ("95588"), and those of an
  // operator's or a public service's ("10086", "12306"). A bank's line in quotation marks or
  // brackets is named, not counted ("“95588”是谁的号码"), and so is any before a word of what it
  // serves ("12306买票").
  static constexpr std::string_view kServiceHeads[] = {"95", "96"};
  static constexpr std::string_view kPublicServiceHeads[] = {"100", "123", "1258"};
  static constexpr std::string_view kServiceUses[] = {"买票", "订票", "购票", "抢票", "网站", "官网", "客服", "热线", "平台",
                                                      "查询", "投诉", "举报", "App", "APP", "app"};
  // The words of an event or a festival a number names ("618大促", "5.1劳动节", "3.15晚会"); after a
  // month and a day with a point between, also those of a holiday and of a day of history
  // ("5.1假期", "5.4运动").
  static constexpr std::string_view kEvents[] = {"大促", "促销", "晚会", "购物节", "狂欢节", "庆典", "盛典", "表白"};
  static constexpr std::string_view kNamedEvents[] = {"大促", "晚会", "庆典", "盛典"};
  static constexpr std::string_view kDayEvents[] = {"活动", "假期", "小长假", "黄金周", "纪念日", "运动", "事变", "惨案", "前后", "当天",
                                                    "放假", "出游", "出行", "旅游", "元旦"};
  constexpr std::string_view kFestival = "节";
  static constexpr std::string_view kOpeners[] = {"“", "「", "\"", "'", "‘", "(", "（", "『"};
  constexpr std::string_view kYear = "年", kGeneration = "后";
  // Whether `word` ends at `at`, or before one of the joins of a cue ("邮编是", "番号は").
  const auto afterCodeWord = [&](std::size_t at, std::string_view word) {
    if (endsWith(text, at, word)) return true;
    return std::any_of(words.joins.begin(), words.joins.end(),
                       [&](std::string_view join) { return endsWith(text, at, join) && endsWith(text, at - join.size(), word); });
  };
  constexpr std::size_t kLongestLine = 8, kShortestGroup = 3, kServiceLine = 5;
  const auto parted = [&](std::size_t at) { return at + 1 < text.size() && (text[at] == ' ' || text[at] == '-') && isAsciiDigit(text[at + 1]); };
  // The end of a telephone line of `shortestLine` to eight digits from `from`, whole or in groups of
  // three digits or more parted by one blank or dash ("12345678", "8765 4321"), or `from` where none stands.
  const auto lineEnd = [&](std::size_t from) {
    std::size_t end = digitsEnd(text, from), digits = end - from;
    if (digits < kShortestGroup) return from;
    while (digits < words.shortestLine && parted(end)) {
      const std::size_t groupEnd = digitsEnd(text, end + 1);
      if (groupEnd - end - 1 < kShortestGroup) break;
      digits += groupEnd - end - 1;
      end = groupEnd;
    }
    // A line goes on to the end of its digits: one more group is some other number's.
    const bool whole = end == text.size() || (!isAsciiDigit(text[end]) && !parted(end));
    return whole && digits >= words.shortestLine && digits <= kLongestLine ? end : from;
  };
  // The end of two groups or more of three digits or more from `from`, parted by one blank or dash
  // and seven to twelve digits in all ("1234 5678", "400 123 4567"), or `from` where none stands.
  const auto groupedLineEnd = [&](std::size_t from) {
    constexpr std::size_t kShortestGroupedLine = 7, kLongestGroupedLine = 12;
    std::size_t end = digitsEnd(text, from), digits = end - from, groups = 1;
    if (digits < kShortestGroup) return from;
    while (parted(end) && digitsEnd(text, end + 1) - end - 1 >= kShortestGroup) {
      const std::size_t groupEnd = digitsEnd(text, end + 1);
      digits += groupEnd - end - 1;
      end = groupEnd;
      ++groups;
    }
    const bool whole = end == text.size() || (!isAsciiDigit(text[end]) && text[end] != '.');
    return whole && groups >= 2 && digits >= kShortestGroupedLine && digits <= kLongestGroupedLine ? end : from;
  };
  // The area code from `at` to `end`, a zero and one to three digits more, with what parts it from
  // its line: a bracket around it and a blank or none after it ("(010)", "（021） ", "(03)"), or a
  // dash after it. The start of the line, or `at` where no line follows.
  const auto lineAfterAreaCode = [&](std::size_t at, std::size_t end) -> std::size_t {
    if (text[at] != '0' || end - at < words.shortestAreaCode || end - at > 4) return at;
    const bool free = at == 0 || !(isAsciiDigit(text[at - 1]) || isAsciiLetter(text[at - 1]) || text[at - 1] == '.' || text[at - 1] == '-');
    if (free && end < text.size() && text[end] == '-') return end + 1;
    for (const auto& [open, close] : kBrackets) {
      if (!endsWith(text, at, open) || !startsWith(text, end, close)) continue;
      const std::size_t line = end + close.size();
      return line < text.size() && text[line] == ' ' ? line + 1 : line;
    }
    return at;
  };
  // The start of an area code in brackets after the country code at `from` after its plus, one to
  // three digits, with a blank or none between, and a blank or none before the line's digits after
  // it ("+86 (10) 8765 4321"), or `from` where none stands.
  const auto internationalAreaCode = [&](std::size_t from) {
    constexpr std::size_t kLongestCountryCode = 3, kLongestAreaCode = 4;
    if (from < 1 || text[from - 1] != '+' || (from >= 2 && isAsciiDigit(text[from - 2]))) return from;
    std::size_t k = digitsEnd(text, from);
    if (k - from > kLongestCountryCode) return from;
    if (k < text.size() && text[k] == ' ') ++k;
    for (const auto& [open, close] : kBrackets) {
      if (!startsWith(text, k, open)) continue;
      const std::size_t area = k + open.size(), areaEnd = digitsEnd(text, area);
      if (areaEnd == area || areaEnd - area > kLongestAreaCode || !startsWith(text, areaEnd, close)) return from;
      std::size_t line = areaEnd + close.size();
      if (line < text.size() && text[line] == ' ') ++line;
      return line < text.size() && isAsciiDigit(text[line]) ? area : from;
    }
    return from;
  };
  // The end of a code's digits from `from`, in one group or in groups parted by one dash
  // ("12-305"), and how many digits it holds.
  const auto codeEnd = [&](std::size_t from) {
    std::size_t end = digitsEnd(text, from), digits = end - from;
    while (end + 1 < text.size() && text[end] == '-' && isAsciiDigit(text[end + 1])) {
      const std::size_t groupEnd = digitsEnd(text, end + 1);
      digits += groupEnd - end - 1;
      end = groupEnd;
    }
    return std::pair{end, digits};
  };
  // The groups of a code in their characters, the dash between them said as `words.dash`.
  const auto spelledCode = [&](std::size_t from, std::size_t end) {
    std::string said;
    for (std::size_t at = from; at < end; ++at) said += isAsciiDigit(text[at]) ? std::string(kDigitCharacters[text[at] - '0']) : std::string(words.dash);
    return said;
  };
  const auto wholeDecimalAt = [&](std::size_t end) { return end + 1 < text.size() && text[end] == '.' && isAsciiDigit(text[end + 1]); };
  // A dash and another number after `end`: the digits are a side of a range ("A100-200元").
  const auto rangeAfter = [&](std::size_t end) {
    const std::size_t dash = compact_dash_at(text, end);
    return dash > 0 && end + dash < text.size() && isAsciiDigit(text[end + dash]);
  };
  // Whether what stands at `at` counts nothing: the end, a mark or a bracket, no ideograph or kana.
  const auto nothingCounted = [&](std::size_t at) {
    if (at == text.size()) return true;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return !isAsciiDigit(text[at]) && !isAsciiLetter(text[at]) && text[at] != '.' && text[at] != '-' && text[at] != '%';
    // The general punctuation, the CJK marks and the full-width forms (U+2000 to U+206F, U+3000
    // to U+303F, U+FF00 to U+FF0F and U+FF1A to U+FF20).
    const auto second = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
    return (lead == 0xE2 && second >= 0x80 && second <= 0x81) || (lead == 0xE3 && second == 0x80) ||
           (lead == 0xEF && second == 0xBC && at + 2 < text.size() &&
            (static_cast<unsigned char>(text[at + 2]) <= 0x8F || (static_cast<unsigned char>(text[at + 2]) >= 0x9A && static_cast<unsigned char>(text[at + 2]) <= 0xA0)));
  };
  // Whether an ideograph of the basic block (U+4E00 to U+9FFF) starts at `at`.
  const auto ideographAt = [&](std::size_t at) {
    const auto lead = at + 2 < text.size() ? static_cast<unsigned char>(text[at]) : 0;
    return lead >= 0xE4 && lead <= 0xE9;
  };
  // Whether the name of an event stands at `at`: a word of `kEvents`, or of `kNamedEvents` after up
  // to three ideographs that name it ("年终盛典"), or of `kDayEvents` after a day (a holiday or a trip,
  // "5.1放假") or 节 itself before a word ("3.8节快乐"; "2.5节" alone counts), or a festival's, two or three ideographs and 节 ("劳动节", "建党节"), which no word a count
  // stands before opens ("300多节课"), but one after a day ("10.31万圣节"), and no unit of bytes is ("2.5吉字节").
  static constexpr std::string_view kBytes = "字节";
  const auto eventAt = [&](std::size_t at, bool day) {
    // A discount or a multiple ("3.5折", "2倍") names nothing, nor does a count.
    static constexpr std::string_view kMeasures[] = {"折", "倍"};
    if (startsWithAny(text, at, kMeasures)) return false;
    if (startsWithAny(text, at, kEvents) || (day && (startsWithAny(text, at, kDayEvents) || (startsWith(text, at, kFestival) && ideographAt(at + kFestival.size()))))) return true;
    constexpr std::size_t kIdeograph = 3, kFewest = 2, kMost = 3;
    // After a month and a day a festival's name may open with one such word, not with two
    // ("10.31万圣节"; "3.5万元节省" counts).
    if (startsWithAny(text, at, words.counted) && !(day && ideographAt(at + kIdeograph) && !startsWithAny(text, at + kIdeograph, words.counted))) return false;
    for (std::size_t count = 0, k = at; count <= kMost && ideographAt(k); ++count, k += kIdeograph) {
      if (startsWith(text, k, kFestival)) return count >= kFewest && !endsWith(text, k + kFestival.size(), kBytes);
      // A gala's or a sale's word after a word that names it ("年终盛典", "年中大促"); a sale after a
      // discount or a multiple ("3.5折促销") is none.
      if (count > 0 && startsWithAny(text, k, kNamedEvents)) return true;
    }
    return false;
  };
  // Whether a month and a day with a point between, from `at` to `end`, stand as a date before a
  // word that no decimal would stand before: a verb or a noun opens after them ("10.1回家",
  // "12.12狂欢", "3.8节快乐"), not a unit, a counter, a scale or a measure (the characters that open
  // one: "3.8公斤", "7.1级", "5.1声道", "2.5人"; 回 and 节 only alone, "2.5回", as they open words
  // of their own, "回家", "节日"), and no word of a value stands before them whose number a decimal
  // is ("版本1.2更新", "评分是9.10分").
  static constexpr std::string_view kMeasureHeads[] = {
      "公", "千", "毫", "厘", "微", "纳", "平", "立", "英", "海", "摄", "华", "小", "分", "秒", "米", "克", "斤", "两", "吨",
      "升", "度", "倍", "折", "成", "级", "星", "寸", "尺", "里", "亩", "元", "块", "角", "毛", "美", "欧", "港", "日", "镑",
      "万", "百", "亿", "兆", "个", "次", "岁", "年", "月", "天", "周", "代", "版", "声", "码", "磅", "杯", "瓶", "袋", "包",
      "箱", "份", "比", "多", "余", "左", "以", "吉", "太", "字", "赫", "瓦", "伏", "焦", "帕", "人", "件", "只", "条", "张",
      "台", "辆", "本", "册", "名", "位", "家", "户", "套", "颗", "粒", "棵", "株", "头", "匹", "光", "种", "碗", "双", "对",
      "篇", "首", "部", "场", "座", "间", "道", "把", "支", "架", "艘", "封", "片", "盒", "样", "项", "所", "幅", "根", "群",
      "批", "点", "盘", "类", "朵", "句", "遍", "趟", "顿", "枚", "扇", "滴", "排", "轮", "集",
      // and what joins a number to a word of it or to another number: "9.8的高分", "3.14是圆周率", "3.5到4.5", "3.5乘2"
      "的", "是", "到", "至", "和", "与", "或", "乘", "除", "加", "减"};
  static constexpr std::string_view kCountersAlone[] = {"回", "节"};
  static constexpr std::string_view kValueWords[] = {"版本", "版", "评分", "得分", "分数", "打分", "评级", "价格", "价", "指数", "汇率", "增长",
                                                     "增速", "上涨", "下跌", "下降", "提高", "达到", "约", "视力", "体重", "身高", "平均", "均值",
                                                     "成绩", "系数", "比例", "浓度", "电压", "温度", "利率", "税率"};
  const auto dayBeforeWord = [&](std::size_t at, std::size_t end) {
    if (!ideographAt(end) || startsWithAny(text, end, kMeasureHeads) || (startsWithAny(text, end, kCountersAlone) && !ideographAt(end + 3))) return false;
    const bool afterValue = endsWithAny(text, at, kValueWords) ||
                            std::any_of(words.joins.begin(), words.joins.end(), [&](std::string_view join) { return endsWith(text, at, join) && endsWithAny(text, at - join.size(), kValueWords); });
    return !afterValue;
  };
  // Years of four digits joined by a range word or a list's join, the last of 年: every one before
  // the last is a year too ("2019至2021年", "2019、2020和2021年"). What a look along the joins
  // found holds for every year it passed, so that each is looked at once.
  static constexpr std::string_view kYearJoins[] = {"至", "到", "和", "、"};
  std::size_t yearsLookedTo = 0;
  bool yearsEndInYear = false;
  const auto inListOfYears = [&](std::size_t end) {
    if (end < yearsLookedTo) return yearsEndInYear;
    std::size_t k = end;
    yearsEndInYear = false;
    while (true) {
      const auto join = std::find_if(std::begin(kYearJoins), std::end(kYearJoins), [&](std::string_view j) { return startsWith(text, k, j); });
      if (join == std::end(kYearJoins)) break;
      const std::size_t year = k + join->size();
      if (digitsEnd(text, year) != year + 4) break;
      k = year + 4;
      if (startsWith(text, k, kYear)) {
        yearsEndInYear = true;
        break;
      }
    }
    yearsLookedTo = k;
    return yearsEndInYear;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (!isAsciiDigit(text[at])) {
      out += text[at++];
      continue;
    }
    const std::size_t end = digitsEnd(text, at);
    const std::size_t length = end - at;
    // A month and a day with a point between before the name of an event are that event's name,
    // said digit by digit, the month ten as 十 ("5.1劳动节" -> 五一劳动节, "3.15晚会", "10.1" -> 十一),
    // and a month of two digits and the same day as the number doubled ("11.11" -> 双十一). Before any
    // other word that takes a date they are the month and the day, written with their signs for the
    // grammars ("10.5出发" -> 10月5日出发: 十月五日), but the doubled ones, which name their day
    // whatever follows ("12.12狂欢").
    if (words.lettered && startsFree(text, at) && length <= 2 && end + 1 < text.size() && text[end] == '.' && isAsciiDigit(text[end + 1])) {
      const std::size_t dayEnd = digitsEnd(text, end + 1);
      const unsigned long month = valueOf(text.substr(at, length)), day = valueOf(text.substr(end + 1, dayEnd - end - 1));
      if (dayEnd - end - 1 <= 2 && text[at] != '0' && text[end + 1] != '0' && tn::en::date::is_day_of_month(static_cast<long long>(month), static_cast<long long>(day)) &&
          (eventAt(dayEnd, true) || dayBeforeWord(at, dayEnd))) {
        static constexpr std::string_view kDoubled[] = {"双十", "双十一", "双十二"};
        constexpr unsigned long kTenth = 10;
        // A day's name is said as its digits where the month and the day have one digit each ("五一"),
        // the first of the tenth month as 十一, the National Day's, or a gala's or a sale's word
        // follows ("三一五晚会", "六一八大促"); a festival of a longer date is said as the date
        // ("12.25圣诞节" -> 十二月二十五日圣诞节, "10.5出发" -> 十月五日出发, not 十五).
        const bool shortDate = (day < kTenth && month < kTenth) || (month == kTenth && day == 1);
        const bool named = eventAt(dayEnd, true) && (shortDate || startsWithAny(text, dayEnd, kEvents));
        if (month >= kTenth && day == month) out.append(kDoubled[month - kTenth]);
        else if (!named) out.append(text.substr(at, length)).append("月").append(text.substr(end + 1, dayEnd - end - 1)).append("日");
        else out.append(month == kTenth && day == 1 ? std::string("十") : spelledDigits(text.substr(at, length))).append(spelledDigits(text.substr(end + 1, dayEnd - end - 1)));
        at = dayEnd;
        continue;
      }
    }
    if (const std::size_t areaCode = internationalAreaCode(at); areaCode > at) {
      // The grammars read the country code, the area code and the line parted by blanks.
      const auto [open, close] = *std::find_if(std::begin(kBrackets), std::end(kBrackets), [&](const auto& b) { return endsWith(text, areaCode, b.first); });
      const std::size_t areaEnd = digitsEnd(text, areaCode);
      std::size_t line = areaEnd + close.size();
      if (text[line] == ' ') ++line;
      out.append(text.substr(at, length)).append(" ").append(text.substr(areaCode, areaEnd - areaCode)).append(" ");
      at = line;
      continue;
    }
    const std::size_t line = lineAfterAreaCode(at, end);
    if (const std::size_t lineStop = line > at ? lineEnd(line) : line; lineStop > line) {
      // The marks inside the line are not said; a bracket and the blank after it stay as written.
      out.append(spelledDigits(text.substr(at, length))).append(text[end] == '-' ? "" : text.substr(end, line - end)).append(spelledDigits(text.substr(line, lineStop - line)));
      at = lineStop;
      continue;
    }
    // A national service line of ten digits in its groups of three, three and four is told by its
    // head alone, as its dashed form is ("400 820 8820").
    static constexpr std::string_view kNationalLineHeads[] = {"400 ", "800 "};
    constexpr std::size_t kNationalLine = 12;
    const std::size_t groupsEnd = groupedLineEnd(at);
    const bool nationalLine = words.lettered && startsFree(text, at) && groupsEnd == at + kNationalLine && startsWithAny(text, at, kNationalLineHeads) && text[at + 7] == ' ';
    if (groupsEnd > at && (nationalLine || std::any_of(words.lineWords.begin(), words.lineWords.end(), [&](std::string_view word) { return afterCodeWord(at, word); }))) {
      // The marks between the groups are not said, as in a line after an area code.
      out.append(spelledDigits(text.substr(at, groupsEnd - at)));
      at = groupsEnd;
      continue;
    }
    const auto codeRun = codeEnd(at);
    const std::size_t codeStop = codeRun.first, codeDigits = codeRun.second;
    const bool decimal = codeStop + 1 < text.size() && text[codeStop] == '.' && isAsciiDigit(text[codeStop + 1]);
    const bool named = !decimal && !startsWithAny(text, codeStop, words.counted) && std::any_of(words.codes.begin(), words.codes.end(), [&](const NamedCode& code) {
      return codeDigits >= code.shortest && codeDigits <= code.longest && afterCodeWord(at, code.word);
    });
    if (named) {
      out.append(spelledCode(at, codeStop));
      at = codeStop;
      continue;
    }
    // Two groups of a line's shape, the later below the earlier, are no range ("5678-1234").
    const std::size_t second = end + 1;
    const std::size_t secondEnd = end < text.size() && text[end] == '-' ? digitsEnd(text, second) : second;
    if (startsFree(text, at) && length >= 3 && length <= 4 && secondEnd - second == 4 && codeStop == secondEnd && !decimal &&
        valueOf(text.substr(at, length)) > valueOf(text.substr(second, 4))) {
      out.append(spelledDigits(text.substr(at, secondEnd - at)));
      at = secondEnd;
      continue;
    }
    // A room's number before 室, and a year before a range word and more years, the last of 年.
    static constexpr std::string_view kRoom = "室";
    // A number of seven digits or more after 第 is a serial's, no rank ("第2024001号").
    static constexpr std::string_view kOrdinal = "第";
    constexpr std::size_t kShortestSerial = 7;
    const bool serial = endsWith(text, at, kOrdinal) && length >= kShortestSerial && !wholeDecimalAt(end);
    const bool room = words.lettered && startsFree(text, at) && length >= 3 && length <= 4 && text[at] != '0' && startsWith(text, end, kRoom);
    const bool firstYear = words.lettered && startsFree(text, at) && length == 4 && text[at] != '0' && inListOfYears(end);
    const bool bankLine = startsWithAny(text, at, kServiceHeads);
    const bool service = words.lettered && length == kServiceLine &&
                         ((bankLine && endsWithAny(text, at, kOpeners) && nothingCounted(end)) ||
                          ((bankLine || startsWithAny(text, at, kPublicServiceHeads)) && startsWithAny(text, end, kServiceUses)));
    // A number of three digits or more before the name of an event names it ("618大促").
    const bool event = words.lettered && startsFree(text, at) && length >= 3 && !wholeDecimalAt(end) && eventAt(end, false);
    const bool year = words.lettered && endsWithAny(text, at, kEras) && length <= 4 && text[at] != '0' && startsWith(text, end, kYear);
    const bool generation = words.lettered && startsFree(text, at) && length == 2 && startsWith(text, end, kGeneration);
    const bool wholeDecimal = end + 1 < text.size() && text[end] == '.' && isAsciiDigit(text[end + 1]);
    const bool code = words.lettered && at > 0 && text[at - 1] >= 'A' && text[at - 1] <= 'Z' && length >= 3 && length <= 5 && !wholeDecimal &&
                      !startsWithAny(text, end, kScales) && !endsWithAny(text, at, kCurrencyCodes) && !startsWithAny(text, end, kCurrencyNames) && !rangeAfter(end);
    // A code after a capital with a dash in it and nothing it counts after it, its first group of
    // one or two digits or after the word of a model: its groups, the dash said ("X1-200"). "A100-200"
    // alone may be a range of the model's numbers.
    static constexpr std::string_view kModelWords[] = {"型号", "编号", "货号", "款号"};
    const auto capitalAt = [&](std::size_t k) { return k > 0 && text[k - 1] >= 'A' && text[k - 1] <= 'Z'; };
    std::size_t letters = at;
    while (letters > 0 && capitalAt(letters)) --letters;
    const bool dashedCode = words.lettered && capitalAt(at) && codeStop > end && !decimal && (length <= 2 || endsWithAny(text, letters, kModelWords)) &&
                            nothingCounted(codeStop);
    // A dashed pair right before the word of a shop is the shop's name, no range: its digits said
    // without the dash ("7-11便利店" -> 七一一便利店).
    static constexpr std::string_view kShops[] = {"便利店", "商店", "超市", "店"};
    const bool shopName = words.lettered && startsFree(text, at) && (at == 0 || text[at - 1] != '-') && codeStop > end && codeStop == secondEnd && startsWithAny(text, codeStop, kShops);
    if (shopName) {
      out.append(spelledDigits(text.substr(at, length))).append(spelledDigits(text.substr(second, secondEnd - second)));
      at = codeStop;
      continue;
    }
    if (dashedCode) {
      out.append(spelledCode(at, codeStop));
      at = codeStop;
      continue;
    }
    out.append(service || event || year || generation || code || room || firstYear || serial ? spelledDigits(text.substr(at, length)) : std::string(text.substr(at, length)));
    at = end;
  }
  return out;
}

}  // namespace textnorm::fst
