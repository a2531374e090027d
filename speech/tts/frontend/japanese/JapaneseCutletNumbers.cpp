/*
 * Folds character variants and replaces digit runs with their Japanese readings. normalize
 * collects a run of ASCII digits and passes it to numberReading, which strips leading zeros and
 * lets readDigits choose a reader by length. Longer numbers are split into groups that reuse the
 * smaller readers. These readers separate their parts with spaces, which numberReading removes at
 * the end. normalizeHalfwidthKana is a separate pass that normalize does not call.
 */
#include <unordered_map>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/japanese/JapaneseCutlet.h"

namespace sonwick::JapaneseCutlet {

namespace {

// An unknown key gives an empty string, which joined skips. Entries such as 300 and 8000 hold
// sound changes that digit plus unit would miss; "01000" is the key for いっせん, a thousand within a
// larger number.
std::string word(std::string_view key) {
  static const std::unordered_map<std::string_view, std::string_view> words = {
      {"0", "ゼロ"}, {"1", "いち"}, {"2", "に"}, {"3", "さん"}, {"4", "よん"}, {"5", "ご"},
      {"6", "ろく"}, {"7", "なな"}, {"8", "はち"}, {"9", "きゅう"}, {"10", "じゅう"}, {"100", "ひゃく"},
      {"1000", "せん"}, {"10000", "まん"}, {"100000000", "おく"}, {"300", "さんびゃく"},
      {"600", "ろっぴゃく"}, {"800", "はっぴゃく"}, {"3000", "さんぜん"}, {"8000", "はっせん"},
      {"01000", "いっせん"}};
  const auto found = words.find(key);
  return found == words.end() ? std::string() : std::string(found->second);
}

std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

Digits slice(const Digits& digits, std::size_t from, std::size_t to) { return {digits.begin() + from, digits.begin() + to}; }

bool allZero(const Digits& digits) {
  for (const auto& d : digits) {
    if (d != "0") return false;
  }
  return true;
}

bool isSmallKatakanaExtension(char32_t c) { return c >= 0x31f0 && c <= 0x31ff; }

// The ordinary katakana of the small ones of the Katakana Phonetic Extensions block.
std::string_view ordinaryKatakana(char32_t c) {
  static constexpr std::string_view map[] = {"ク", "シ", "ス", "ト", "ヌ", "ハ", "ヒ", "フ",
                                             "ヘ", "ホ", "ム", "ラ", "リ", "ル", "レ", "ロ"};
  // Valid just for U+31F0 to U+31FF, so callers test isSmallKatakanaExtension first. ㇷ (U+31F7)
  // has index 7 and gives フ.
  return map[c - 0x31f0];
}

bool isWaveDash(std::string_view c) { return c == "\u301c" || c == "\uff5e"; }

bool isSingleDecimalScalar(std::string_view c) {
  const std::u32string s = quillory::text::scalars(c);
  return s.size() == 1 && quillory::text::isDecimalDigit(s[0]);
}

}  // namespace

std::string normalize(std::string_view text) {
  const std::vector<std::string_view> chars = characters(text);
  std::string folded;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::u32string s = quillory::text::scalars(chars[i]);
    // Has to run before the compatibility folding, which turns ～ into "~", a character isWaveDash
    // does not accept.
    if (isWaveDash(chars[i]) && i + 1 < chars.size() && isSingleDecimalScalar(chars[i + 1])) {
      folded += "から";
    } else if (s.size() == 1 && isSmallKatakanaExtension(s[0])) {
      folded += ordinaryKatakana(s[0]);
    } else {
      folded += chars[i];
    }
  }
  // Folding before the digit scan lets full-width digits join a run: １２３ is read as 123.
  const std::string nfkc = quillory::text::nfkc(folded);
  std::string out;
  std::string run;
  const auto flush = [&] {
    if (run.empty()) return;
    // The space keeps the reading apart from the text before it.
    out += ' ';
    out += numberReading(run);
    run.clear();
  };
  for (const std::string_view c : characters(nfkc)) {
    // Digits of other scripts that remain after folding are copied unread.
    if (c.size() == 1 && c[0] >= '0' && c[0] <= '9') {
      run += c;
    } else {
      flush();
      out += c;
    }
  }
  // A run that reaches the end of the text is still waiting here.
  flush();
  return out;
}

std::string normalizeHalfwidthKana(std::string_view text) {
  const std::u32string s = quillory::text::scalars(text);
  std::string out;
  std::string pending;
  const auto flush = [&] {
    if (pending.empty()) return;
    out += quillory::text::nfkc(pending);
    pending.clear();
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 0xff61 && s[i] <= 0xff9f) {
      // Half-width kana are gathered so that a letter and its voice mark are folded together: ｶ
      // and ﾞ compose to ガ, which folding them one by one would not do.
      quillory::text::appendUtf8(pending, s[i]);
    } else if (s[i] == 0xff5e && i + 1 < s.size() && quillory::text::isDecimalDigit(s[i + 1])) {
      flush();
      quillory::text::appendUtf8(out, 0x301c);
    } else {
      flush();
      quillory::text::appendUtf8(out, s[i]);
    }
  }
  flush();
  return out;
}

std::string numberReading(std::string_view digits) {
  if (digits.empty()) return "";
  Digits list;
  for (const char d : digits) list.emplace_back(1, d);
  // The length is taken before zeros are stripped, so 0000000012 is spelled out digit by digit and
  // not read as 12.
  if (list.size() >= 10) {
    std::string out;
    for (const auto& d : list) out += word(d);
    return out;
  }
  while (list.size() > 1 && list.front() == "0") list.erase(list.begin());
  std::string out;
  // Going byte by byte is fine in UTF-8, where a space byte is never part of a longer character.
  for (const char c : readDigits(list)) {
    if (c != ' ') out += c;
  }
  return out;
}

std::string readDigits(const Digits& digits) {
  switch (digits.size()) {
    case 1: return word(digits[0]);
    case 2: return readTwoDigits(digits);
    case 3: return readThreeDigits(digits);
    case 4: return readFourDigits(digits, true);
    default: return digits.size() <= 9 ? readLargeNumber(digits) : "";
  }
}

std::string readTwoDigits(const Digits& d) {
  // 00 reads ゼロ, so callers that want a silent zero group must check for it beforehand.
  if (d[0] == "0") return word(d[1]);
  if (d[0] == "1" && d[1] == "0") return word("10");
  if (d[0] == "1") return joined({word("10"), word(d[1])});
  if (d[1] == "0") return joined({word(d[0]), word("10")});
  return joined({word(d[0]), word("10"), word(d[1])});
}

// Expects a first digit other than 0, which would otherwise be read as ゼロ ひゃく.
std::string readThreeDigits(const Digits& d) {
  std::string hundreds;
  if (d[0] == "1") hundreds = word("100");
  else if (d[0] == "3") hundreds = word("300");
  else if (d[0] == "6") hundreds = word("600");
  else if (d[0] == "8") hundreds = word("800");
  else hundreds = joined({word(d[0]), word("100")});
  if (d[1] == "0" && d[2] == "0") return hundreds;
  if (d[1] == "0") return joined({hundreds, word(d[2])});
  return joined({hundreds, readTwoDigits(slice(d, 1, 3))});
}

std::string readFourDigits(const Digits& digits, bool plainThousand) {
  // An all-zero group is silent, so 10000 ends after まん. The test precedes the stripping below,
  // which would leave a single 0 and read it as ゼロ.
  if (digits.size() == 4 && allZero(digits)) return "";
  Digits d = digits;
  while (d.size() > 1 && d.front() == "0") d.erase(d.begin());
  if (d.size() == 3) return readThreeDigits(d);
  if (d.size() == 2) return readTwoDigits(d);
  if (d.size() == 1) return word(d[0]);
  std::string thousands;
  // 1000 alone is せん, but in 11000 the lower group is いっせん.
  if (d[0] == "1") thousands = plainThousand ? word("1000") : word("01000");
  else if (d[0] == "3") thousands = word("3000");
  else if (d[0] == "8") thousands = word("8000");
  else thousands = joined({word(d[0]), word("1000")});
  if (d[1] == "0" && d[2] == "0" && d[3] == "0") return thousands;
  // readTwoDigits copes with the remaining zero: 1005 passes 05 and adds ご, 1010 adds じゅう.
  if (d[1] == "0") return joined({thousands, readTwoDigits(slice(d, 2, 4))});
  return joined({thousands, readThreeDigits(slice(d, 1, 4))});
}

// Needs five to nine digits. 11000 splits into 1 and 1000, giving いち まん いっせん.
std::string readLargeNumber(const Digits& digits) {
  const std::size_t split = digits.size() - 4;
  const Digits upper = slice(digits, 0, split);
  const Digits lower = slice(digits, split, digits.size());
  std::string head;
  // Nine digits leave five here: 123456789 gives 1 for おく, 2345 for まん and 6789 as the lower
  // group.
  if (upper.size() == 5) {
    const Digits rest = slice(upper, 1, 5);
    // まん is dropped when its four digits are zero, so 100000000 reads いち おく.
    head = joined({word(upper[0]), word("100000000"), readFourDigits(rest, false), allZero(rest) ? "" : word("10000")});
  } else {
    const std::string reading = upper.size() == 1   ? word(upper[0])
                                : upper.size() == 2 ? readTwoDigits(upper)
                                : upper.size() == 3 ? readThreeDigits(upper)
                                                    : readFourDigits(upper, false);
    head = joined({reading, word("10000")});
  }
  return joined({head, readFourDigits(lower, false)});
}

}  // namespace sonwick::JapaneseCutlet
