#include "textnorm/itn/zh/DigitString.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"

#include <algorithm>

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

// Whether a cue ends right before `at`, after one or two joins or none, and not right after a
// numeral or a digit.
bool afterCue(const cjk::ScalarText& chars, std::size_t at) {
  static constexpr std::u32string_view kCues[] = {U"号", U"号码", U"电话", U"手机", U"拨", U"打"};
  for (std::size_t end = chars.runStart(at, at - std::min<std::size_t>(at, 2), isJoin); end <= at; ++end) {
    for (const std::u32string_view cue : kCues) {
      if (end < cue.size() || !chars.startsWith(end - cue.size(), cue)) continue;
      const std::size_t start = end - cue.size();
      const bool afterNumber = start > 0 && (cardinal::is_numeral(chars[start - 1]) || (chars[start - 1] >= U'0' && chars[start - 1] <= U'9'));
      if (!afterNumber) return true;
    }
  }
  return false;
}

}  // namespace

std::string process(std::string_view text) {
  return cjk::rewrite_runs(text, isDigitWord, [](const cjk::ScalarText& chars, std::size_t from, std::size_t to) -> std::optional<std::string> {
    if (to - from < 3 || !afterCue(chars, from)) return std::nullopt;
    std::string digits;
    for (std::size_t k = from; k < to; ++k) digits.push_back(*digitOf(chars[k]));
    return digits;
  });
}

}  // namespace textnorm::itn::zh::digit_string
