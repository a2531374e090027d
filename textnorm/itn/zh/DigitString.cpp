#include "textnorm/itn/zh/DigitString.h"

#include "textnorm/itn/cjk/CodeName.h"
#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"

#include <algorithm>
#include <iterator>

namespace textnorm::itn::zh::digit_string {
namespace {

constexpr std::u32string_view kDigits = U"零一二三四五六七八九";

std::optional<char> digitOf(char32_t c) {
  if (c == U'〇') return '0';
  if (c == U'幺') return '1';
  const auto at = kDigits.find(c);
  if (at == std::u32string_view::npos) return std::nullopt;
  return static_cast<char>('0' + at);
}

bool isDigitWord(char32_t c) { return digitOf(c).has_value(); }

bool isJoin(char32_t c) { return std::u32string_view(U"是为:： ").find(c) != std::u32string_view::npos; }

// The most joins between a cue and its number ("号码是 ").
constexpr std::size_t kMostJoins = 2;

// Whether a word that `endsAt` finds ends right before `at`, after kMostJoins joins or fewer.
template <typename EndsAt>
bool afterJoins(const cjk::ScalarText& chars, std::size_t at, EndsAt endsAt) {
  for (std::size_t end = chars.runStart(at, at - std::min(at, kMostJoins), isJoin); end <= at; ++end) {
    if (endsAt(end)) return true;
  }
  return false;
}

// Whether a cue ends right before `at`, after the joins, and not right after a numeral or a digit.
bool afterCue(const cjk::ScalarText& chars, std::size_t at) {
  static constexpr std::u32string_view kCues[] = {U"号", U"号码", U"电话", U"手机", U"拨", U"打"};
  return afterJoins(chars, at, [&](std::size_t end) {
    for (const std::u32string_view cue : kCues) {
      if (end < cue.size() || !chars.startsWith(end - cue.size(), cue)) continue;
      const std::size_t start = end - cue.size();
      const bool afterNumber = start > 0 && (cardinal::is_numeral(chars[start - 1]) || (chars[start - 1] >= U'0' && chars[start - 1] <= U'9'));
      if (!afterNumber) return true;
    }
    return false;
  });
}

// Whether the name of a code that has `length` digits ends right before `at`, after the joins ("密码是",
// "验证码"): digits said after it are the code, in counting order too ("密码是一二三四五六").
bool afterCodeName(const cjk::ScalarText& chars, std::size_t at, std::size_t length) {
  return afterJoins(chars, at, [&](std::size_t end) {
    const std::string_view before = chars.bytes(0, end);
    return std::any_of(std::begin(cjk::kChineseCodeNames), std::end(cjk::kChineseCodeNames), [&](const cjk::CodeName& code) {
      return length >= code.shortest && length <= code.longest && before.size() >= code.word.size() &&
             before.substr(before.size() - code.word.size()) == code.word;
    });
  });
}

bool isCapital(char32_t c) { return c >= U'A' && c <= U'Z'; }

// Where the letters that open a plate's or a train's number before `at` start: one or two capitals, and
// before a plate's the short name of its province ("粤A", "京AB", "G"); `at` where no capital stands.
std::size_t lettersStart(const cjk::ScalarText& chars, std::size_t at) {
  static constexpr std::u32string_view kProvinces = U"京津沪渝冀豫云辽黑湘皖鲁新苏浙赣鄂桂甘晋蒙陕吉闽贵粤青藏川宁琼港澳台";
  static constexpr std::size_t kMostLetters = 2;
  std::size_t start = at;
  while (start > 0 && at - start < kMostLetters && isCapital(chars[start - 1])) --start;
  if (start != at && start > 0 && kProvinces.find(chars[start - 1]) != std::u32string_view::npos) --start;
  return start;
}

// Whether the run [from, to) is a train's number, after the letter of its kind and before 次, said in
// any order ("坐K二一次列车", "G一二三次"): a capital that no other letter or digit leads, and four digits at most.
bool namesATrain(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kKinds = U"GDCZTKYLS";
  static constexpr std::size_t kLongestTrain = 4;
  if (from == 0 || to - from > kLongestTrain || to >= chars.size() || chars[to] != U'次') return false;
  if (kKinds.find(chars[from - 1]) == std::u32string_view::npos) return false;
  const char32_t lead = from >= 2 ? chars[from - 2] : U' ';
  return !isCapital(lead) && !(lead >= U'a' && lead <= U'z') && !(lead >= U'0' && lead <= U'9');
}

// Whether the run [from, to) counts up or down one by one ("一二三四五", "三二一"): said in order, as
// in counting or a countdown, it is no number.
bool countsInOrder(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  for (const int step : {1, -1}) {
    bool inOrder = true;
    for (std::size_t k = from + 1; k < to && inOrder; ++k) inOrder = *digitOf(chars[k]) - *digitOf(chars[k - 1]) == step;
    if (inOrder) return true;
  }
  return false;
}

// The most digits a number said one by one without a cue has: a bank card's 19, an identity card's 18.
constexpr std::size_t kLongestUncued = 20;

// Whether the run [from, to) is a number said digit by digit with no cue before it ("三零二房间",
// "幺三九一二三四五六七八是我的号码"): three to kLongestUncued digit words with no numeral, digit or
// point beside them (a decimal's digits, a larger numeral), said out of counting order, in no word
// of the dictionary ("九一八事变").
bool standsAlone(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to - from > kLongestUncued) return false;
  const auto touches = [&](std::size_t at) {
    const char32_t c = chars[at];
    return cardinal::is_numeral(c) || (c >= U'0' && c <= U'9') || c == U'点' || c == U'點' || c == U'.';
  };
  if ((from > 0 && touches(from - 1)) || (to < chars.size() && touches(to))) return false;
  return !countsInOrder(chars, from, to) && !cardinal::in_word(chars, from, to);
}

constexpr std::size_t kFewestGrouped = 7;

bool isGroupMark(char32_t c) { return std::u32string_view(U"，、, ").find(c) != std::u32string_view::npos; }

// A number said after a cue in groups, with the pauses a recogniser writes as commas between them
// ("电话是一三九，一二三四，五六七八"): each group of two digit words or more, the whole of
// kFewestGrouped to kLongestUncued digits (a local number's seven at least: "幺幺零、幺幺九" is two
// numbers), written with hyphens between the groups ("139-1234-5678"). A group that touches a
// numeral or a digit ends no number.
std::string groupsAfterCue(std::string_view text) {
  const cjk::ScalarText chars(text);
  const auto touches = [&](std::size_t at) {
    return at < chars.size() && (cardinal::is_numeral(chars[at]) || (chars[at] >= U'0' && chars[at] <= U'9'));
  };
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < chars.size(); ++at) {
    if (!isDigitWord(chars[at]) || (at > 0 && isDigitWord(chars[at - 1])) || !afterCue(chars, at)) continue;
    std::size_t end = chars.runEnd(at, isDigitWord, kLongestUncued + 1);
    if (end - at < 3) continue;
    std::string written;
    for (std::size_t k = at; k < end; ++k) written.push_back(*digitOf(chars[k]));
    std::size_t groups = 1, digits = end - at;
    while (end + 2 < chars.size() && isGroupMark(chars[end]) && isDigitWord(chars[end + 1]) && digits <= kLongestUncued) {
      const std::size_t next = chars.runEnd(end + 1, isDigitWord, kLongestUncued + 1);
      if (next - end - 1 < 2) break;
      written.push_back('-');
      for (std::size_t k = end + 1; k < next; ++k) written.push_back(*digitOf(chars[k]));
      digits += next - end - 1;
      ++groups;
      end = next;
    }
    if (groups < 2 || digits < kFewestGrouped || digits > kLongestUncued || touches(end)) continue;
    out += chars.bytes(copied, at);
    out += written;
    copied = end;
    at = end - 1;
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace

std::string process(std::string_view text) {
  return cjk::rewrite_runs(groupsAfterCue(text), isDigitWord, [](const cjk::ScalarText& chars, std::size_t from, std::size_t to) -> std::optional<std::string> {
    const bool code = afterCodeName(chars, lettersStart(chars, from), to - from);
    if (!namesATrain(chars, from, to) &&
        (to - from < 3 || !(afterCue(chars, from) || code || standsAlone(chars, from, to)))) {
      return std::nullopt;
    }
    std::string digits;
    for (std::size_t k = from; k < to; ++k) digits.push_back(*digitOf(chars[k]));
    return digits;
  });
}

}  // namespace textnorm::itn::zh::digit_string
