/*
 * Rewrites digit runs in a UTF-8 string as Chinese characters. normalize converts the input to
 * UTF-16 and runs the compiled rules over the whole text one after another, each on what the rules
 * before it left, so specific patterns have to stand before general ones. A rule's callback reads
 * a captured number either digit by digit, as for years, or by value through cardinal, which works
 * in groups of four digits.
 */
#include "speech/tts/frontend/mandarin/MandarinNumberNormalizer.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/text/Unicode.h"

namespace sonwick::MandarinNumberNormalizer {

namespace {

constexpr std::array<const char*, 10> kDigits = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

std::string digits(std::string_view text) {
  std::string out;
  for (const char32_t c : quillory::text::scalars(text)) {
    // u_charDigitValue covers all Unicode decimal digits, so full-width ones are read too;
    // characters other than digits, minus and point are dropped.
    const int value = u_charDigitValue(static_cast<UChar32>(c));
    if (value >= 0 && value <= 9) out += kDigits[static_cast<std::size_t>(value)];
    else if (c == U'-') out += "负";
    else if (c == U'.') out += "点";
  }
  return out;
}

// from_chars accepts a minus but no plus, so a plus is cut off first. The whole text must be
// consumed: "12a", an empty text and a value beyond 64 bits give nullopt.
std::optional<std::int64_t> parsed(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Leading zeros vanish in the parse, so minute "05" reads 五. A number too large for 64 bits is
// returned unchanged.
std::string integer(std::string_view text) {
  const auto value = parsed(text);
  return value ? cardinal(*value) : std::string(text);
}

// Reads the whole part by value and the fraction digit by digit. Trailing zeros of the fraction
// go: 3.50 gives 三点五, while the fraction of 3.00 shrinks to "0" and is left out, giving 三.
std::string amount(std::string_view text) {
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) {
    const auto value = parsed(text);
    return value ? cardinal(*value) : digits(text);
  }
  const std::string_view whole = text.substr(0, dot);
  std::string_view fraction = text.substr(dot + 1);
  while (fraction.size() > 1 && fraction.back() == '0') fraction.remove_suffix(1);
  const auto value = parsed(whole);
  std::string out = value ? cardinal(*value) : digits(whole);
  if (!fraction.empty() && fraction != "0") out += "点" + digits(fraction);
  return out;
}

// Spells one group of 1 to 9999. A gap inside it gets one 零: 1005 gives 一千零五 and 1050 gives 一千零五十.
// The 一 before 十 is dropped only when nothing precedes it: 12 is 十二, but the low group of 10012 is
// 一十二.
std::string group(int v, bool leading) {
  const int t = v / 1000, h = v / 100 % 10, d = v / 10 % 10, o = v % 10;
  std::string out;
  if (v >= 1000) out += std::string(kDigits[t]) + "千";
  if (h > 0) out += std::string(kDigits[h]) + "百";
  else if (v >= 1000 && d > 0) out += "零";
  if (d > 0) out += (v < 100 && d == 1 && leading) ? std::string("十") : std::string(kDigits[d]) + "十";
  if (o > 0) out += (d == 0 && v >= 100) ? std::string("零") + kDigits[o] : std::string(kDigits[o]);
  return out;
}

using Groups = std::vector<std::string>;  // group 0 is the whole match

struct Rule {
  const char* pattern;
  std::function<std::string(const Groups&)> replacement;
};

// Compiled once, on the first call, and never freed, so no destructor at exit can remove the
// patterns while a caller still uses them.
const std::vector<std::pair<std::unique_ptr<icu::RegexPattern>, std::function<std::string(const Groups&)>>>& rules() {
  static const auto* compiled = [] {
    // Order decides the reading. If hours and minutes came before the three-part time, 12:30:45
    // would leave ":45" behind; if the fraction came before the slashed date, 2024/5/6 would begin
    // as 五分之二千零二十四.
    const std::vector<Rule> table = {
        {R"((\d{4})年(\d{1,2})月(\d{1,2})[日号])",
         [](const Groups& g) { return digits(g[1]) + "年" + integer(g[2]) + "月" + integer(g[3]) + "日"; }},
        {R"((\d{4})年(\d{1,2})月)", [](const Groups& g) { return digits(g[1]) + "年" + integer(g[2]) + "月"; }},
        {R"((\d{4})[-/](\d{1,2})[-/](\d{1,2})\b)",
         [](const Groups& g) { return digits(g[1]) + "年" + integer(g[2]) + "月" + integer(g[3]) + "日"; }},
        {R"((\d{4})年)", [](const Groups& g) { return digits(g[1]) + "年"; }},
        {R"((\d{1,2}):(\d{2}):(\d{2}))",
         [](const Groups& g) { return integer(g[1]) + "点" + integer(g[2]) + "分" + integer(g[3]) + "秒"; }},
        {R"((\d{1,2}):(\d{2}))", [](const Groups& g) { return integer(g[1]) + "点" + integer(g[2]) + "分"; }},
        {R"([¥￥](\d+(?:\.\d+)?))", [](const Groups& g) { return amount(g[1]) + "元"; }},
        {R"(\$(\d+(?:\.\d+)?))", [](const Groups& g) { return amount(g[1]) + "美元"; }},
        {R"(€(\d+(?:\.\d+)?))", [](const Groups& g) { return amount(g[1]) + "欧元"; }},
        {R"(£(\d+(?:\.\d+)?))", [](const Groups& g) { return amount(g[1]) + "英镑"; }},
        {R"((\d+(?:\.\d+)?)%)", [](const Groups& g) { return "百分之" + amount(g[1]); }},
        {R"((\d+)/(\d+))", [](const Groups& g) { return integer(g[2]) + "分之" + integer(g[1]); }},
        {R"(\d+\.\d+)", [](const Groups& g) { return amount(g[0]); }},
        {R"(\d+)", [](const Groups& g) { return integer(g[0]); }},
    };
    auto* out = new std::vector<std::pair<std::unique_ptr<icu::RegexPattern>, std::function<std::string(const Groups&)>>>;
    for (const auto& rule : table) {
      UErrorCode status = U_ZERO_ERROR;
      UParseError parseError;
      std::unique_ptr<icu::RegexPattern> pattern(
          icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(rule.pattern), 0, parseError, status));
      if (U_FAILURE(status)) {
        std::fprintf(stderr, "MandarinNumberNormalizer: invalid regex %s\n", rule.pattern);
        std::abort();
      }
      out->emplace_back(std::move(pattern), rule.replacement);
    }
    return out;
  }();
  return *compiled;
}

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string cardinal(std::int64_t n) {
  if (n == 0) return kDigits[0];
  if (n < 0) return "负" + cardinal(-n);
  // Four groups of four digits hold at most 10^16 - 1; the loop below would lose the top digits of
  // anything larger.
  if (n >= 10'000'000'000'000'000) return digits(std::to_string(n));
  static constexpr std::array<const char*, 4> units = {"", "万", "亿", "兆"};
  std::array<int, 4> groups{};
  for (std::size_t g = 0; g < groups.size(); ++g, n /= 10000) groups[g] = static_cast<int>(n % 10000);
  std::string out;
  bool written = false;
  for (std::size_t g = groups.size(); g-- > 0;) {
    if (groups[g] == 0) continue;
    // A lower group without a thousands digit is joined by 零. In 100000001 the empty 万 group is
    // skipped and the last group, 1, brings the 零 of 一亿零一.
    if (written && groups[g] < 1000) out += "零";
    out += group(groups[g], !written);
    out += units[g];
    written = true;
  }
  return out;
}

std::string normalize(std::string_view input) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(input.data(), static_cast<int32_t>(input.size())));
  bool changed = false;
  for (const auto& [pattern, replacement] : rules()) {
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to text without copying it, so text may be replaced only after the last
    // find, and each rule needs a new matcher.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    if (U_FAILURE(status)) continue;
    icu::UnicodeString rebuilt;
    int32_t last = 0;
    bool matched = false;
    while (matcher->find(status) && U_SUCCESS(status)) {
      matched = true;
      const int32_t start = matcher->start(status);
      const int32_t end = matcher->end(status);
      Groups groups;
      for (int32_t g = 0; g <= matcher->groupCount(); ++g) {
        const icu::UnicodeString value = matcher->start(g, status) < 0 ? icu::UnicodeString() : matcher->group(g, status);
        groups.push_back(utf8(value));
      }
      rebuilt.append(text, last, start - last);
      rebuilt.append(icu::UnicodeString::fromUTF8(replacement(groups)));
      last = end;
    }
    if (!matched) continue;
    rebuilt.append(text, last, text.length() - last);
    text = rebuilt;
    changed = true;
  }
  // Without a match the original bytes are returned, not a round trip through UTF-16, which would
  // replace malformed UTF-8.
  return changed ? utf8(text) : std::string(input);
}

}  // namespace sonwick::MandarinNumberNormalizer
