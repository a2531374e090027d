#include "textnorm/itn/ja/Telephone.h"

#include "textnorm/itn/cjk/CodeName.h"
#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/ja/Cardinal.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace textnorm::itn::ja::telephone {
namespace {

// Each way of saying a digit, the longer readings first where one starts another ("しち" before "し").
struct DigitWord {
  std::u32string_view said;
  char digit;
};
constexpr DigitWord kDigitWords[] = {
    {U"零", '0'},   {U"〇", '0'},   {U"ゼロ", '0'}, {U"ぜろ", '0'}, {U"れい", '0'}, {U"レイ", '0'}, {U"まる", '0'},
    {U"マル", '0'}, {U"一", '1'},   {U"いち", '1'}, {U"イチ", '1'}, {U"二", '2'},   {U"にい", '2'}, {U"にー", '2'},
    {U"ニー", '2'}, {U"に", '2'},   {U"ニ", '2'},   {U"三", '3'},   {U"さん", '3'}, {U"サン", '3'}, {U"四", '4'},
    {U"よん", '4'}, {U"ヨン", '4'}, {U"五", '5'},   {U"ごお", '5'}, {U"ごー", '5'}, {U"ゴー", '5'}, {U"ご", '5'},
    {U"ゴ", '5'},   {U"六", '6'},   {U"ろく", '6'}, {U"ロク", '6'}, {U"七", '7'},   {U"なな", '7'}, {U"ナナ", '7'},
    {U"しち", '7'}, {U"シチ", '7'}, {U"し", '4'},   {U"シ", '4'},   {U"八", '8'},   {U"はち", '8'}, {U"ハチ", '8'},
    {U"九", '9'},   {U"きゅう", '9'}, {U"キュウ", '9'}, {U"きゅー", '9'}, {U"キュー", '9'}, {U"く", '9'}, {U"ク", '9'},
};

// The words that name a telephone number, the longer first, and what may stand between one and the
// number.
constexpr std::u32string_view kCues[] = {U"電話番号", U"携帯番号", U"ファックス番号", U"電話", U"携帯", U"番号",
                                         U"内線", U"ファックス", U"FAX", U"TEL"};
constexpr std::u32string_view kJoins = U"はがをもにへの:：、 　";
constexpr std::size_t kMostJoins = 2;

// How many digits a number said one by one has at least (an emergency number, "一一〇") and at most
// (a mobile number's eleven), and at most in one group between two の.
constexpr std::size_t kFewestDigits = 3;
constexpr std::size_t kMostDigits = 11;
constexpr std::size_t kMostInGroup = 5;
// What is said or written between two groups: の for the hyphen, or the pause a recogniser writes as a
// comma.
constexpr std::u32string_view kGroupMarks = U"の、，";
// A number said with no word that names it is a telephone number where it starts with a zero, as every
// number dialled within the country does, and has ten or eleven digits, said in one run or in three
// groups or more ("ゼロキューゼロのいちにさんよんのごろくななはち", "〇九〇一二三四五六七八に電話して").
constexpr std::size_t kFewestUncuedGroups = 3;
constexpr std::size_t kFewestUncuedDigits = 10;

bool isKana(char32_t c) { return c >= U'\u3041' && c <= U'\u30FF'; }

// The names of codes said digit by digit after them, beside the telephone's words ("パスワード", "コード",
// "PIN"): the digits after one, in counting order too, are the code where it has as many as such a code
// has ("パスワードは一二三四です").
struct CodeCue {
  std::u32string word;
  std::size_t shortest, longest;
};
const std::vector<CodeCue>& codeCues() {
  static const std::vector<CodeCue> cues = [] {
    std::vector<CodeCue> made;
    for (const cjk::CodeName& code : cjk::kJapaneseCodeNames) made.push_back({quillory::text::scalars(code.word), code.shortest, code.longest});
    return made;
  }();
  return cues;
}

// Zero said as a loanword in katakana ("ゼロ", "レイ", "マル"), which stands among digits said in
// kanji as well as in kana ("ゼロ九ゼロ"): no particle is written in katakana.
bool katakanaZero(const DigitWord& word) { return word.digit == '0' && word.said[0] >= U'\u30A1' && word.said[0] <= U'\u30FF'; }

// The digit said at `at` and where it ends, said in kana or not as `inKana` asks: one number is said
// in kanji or in kana throughout, but for a zero in katakana, so a kana after kanji digits is a
// particle ("…五六七八に").
std::optional<std::pair<char, std::size_t>> digitAt(const cjk::ScalarText& chars, std::size_t at, bool inKana) {
  for (const auto& word : kDigitWords) {
    if ((isKana(word.said[0]) == inKana || katakanaZero(word)) && chars.startsWith(at, word.said)) {
      return std::make_pair(word.digit, at + word.said.size());
    }
  }
  return std::nullopt;
}

// Whether the number from `at` is said in kana: its first digit that is no zero in katakana is.
bool saidInKana(const cjk::ScalarText& chars, std::size_t at) {
  for (bool zero = true; zero && at < chars.size();) {
    zero = false;
    for (const auto& word : kDigitWords) {
      if (katakanaZero(word) && chars.startsWith(at, word.said)) {
        at += word.said.size();
        zero = true;
        break;
      }
    }
  }
  return at == chars.size() || isKana(chars[at]);
}

// What may follow a number said in digits: the end, a mark, a kanji that is no numeral, or the
// particles and copulas that end a phrase ("です", "まで", "に"); other kana go on the word the last
// readings began ("ごくろう" is no 5 9 6).
bool endsNumber(const cjk::ScalarText& chars, std::size_t at) {
  static constexpr std::u32string_view kAfter[] = {U"です", U"でした", U"だ", U"まで", U"から", U"に", U"へ", U"を",
                                                   U"は", U"が", U"と", U"も", U"ね", U"よ", U"か", U"番"};
  if (at == chars.size()) return true;
  const char32_t c = chars[at];
  if (cardinal::is_numeral(c)) return false;
  if (!isKana(c)) return true;
  return std::any_of(std::begin(kAfter), std::end(kAfter), [&](std::u32string_view word) { return chars.startsWith(at, word); });
}

// The number said from `at`: its groups written with hyphens, and where it ends.
std::optional<std::pair<std::string, std::size_t>> numberAt(const cjk::ScalarText& chars, std::size_t at) {
  if (at == chars.size()) return std::nullopt;
  const bool inKana = saidInKana(chars, at);
  std::string written;
  std::size_t digits = 0;
  std::size_t end = at;
  std::size_t lastStart = at;  // where the last digit's reading starts
  for (std::size_t p = at;;) {
    std::size_t inGroup = 0;
    for (auto digit = digitAt(chars, p, inKana); digit; digit = digitAt(chars, p, inKana)) {
      written.push_back(digit->first);
      lastStart = p;
      p = digit->second;
      ++inGroup;
    }
    if (inGroup == 0) return std::nullopt;
    digits += inGroup;
    // No number is this long: reading on would only cost time.
    if (digits > kMostDigits + 1) return std::nullopt;
    end = p;
    if (p == chars.size() || kGroupMarks.find(chars[p]) == std::u32string_view::npos || !digitAt(chars, p + 1, inKana)) break;
    if (inGroup > kMostInGroup) return std::nullopt;
    written.push_back('-');
    p += 1;
  }
  const auto fits = [&] { return digits >= kFewestDigits && digits <= kMostDigits && endsNumber(chars, end); };
  // A last reading that is also a particle ("に") is the particle where the number cannot take it.
  if (!fits() && written.back() != '-' && endsNumber(chars, lastStart) && lastStart > at && chars[lastStart - 1] != U'の') {
    written.pop_back();
    --digits;
    end = lastStart;
  }
  if (!fits()) return std::nullopt;
  return std::make_pair(written, end);
}

// Where the number after a cue that ends at `end` may start, past the most joins first (に and の are
// joins and readings of digits too: "電話番号に〇三の…" starts after に).
std::vector<std::size_t> startsAfter(const cjk::ScalarText& chars, std::size_t end) {
  std::vector<std::size_t> starts{end};
  for (std::size_t k = end; k < chars.size() && k < end + kMostJoins && kJoins.find(chars[k]) != std::u32string_view::npos; ++k) {
    starts.push_back(k + 1);
  }
  std::reverse(starts.begin(), starts.end());
  return starts;
}

// Whether a digit's reading, in kana or kanji, ends right at `at`: a number said there goes on.
bool digitEndsAt(const cjk::ScalarText& chars, std::size_t at) {
  return std::any_of(std::begin(kDigitWords), std::end(kDigitWords), [&](const DigitWord& word) {
    return at >= word.said.size() && chars.scalars(at - word.said.size(), at) == word.said;
  });
}

// The number said from `at` with no cue before it, as kFewestUncuedGroups describes.
std::optional<std::pair<std::string, std::size_t>> uncuedNumberAt(const cjk::ScalarText& chars, std::size_t at) {
  const auto first = digitAt(chars, at, saidInKana(chars, at));
  if (!first || first->first != '0' || digitEndsAt(chars, at)) return std::nullopt;
  auto number = numberAt(chars, at);
  if (!number) return std::nullopt;
  const auto groups = static_cast<std::size_t>(std::count(number->first.begin(), number->first.end(), '-')) + 1;
  if ((groups != 1 && groups < kFewestUncuedGroups) || number->first.size() - (groups - 1) < kFewestUncuedDigits) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::string process(std::string_view text) {
  const cjk::ScalarText chars(text);
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < chars.size(); ++at) {
    // Writes the number said from `start` in place of its words; the scan goes on right after them.
    const auto take = [&](std::size_t start, const std::pair<std::string, std::size_t>& number) {
      out += chars.bytes(copied, start);
      out += number.first;
      copied = number.second;
      at = copied - 1;
    };
    const auto cue = std::find_if(std::begin(kCues), std::end(kCues), [&](std::u32string_view word) { return chars.startsWith(at, word); });
    const auto code = std::find_if(codeCues().begin(), codeCues().end(), [&](const CodeCue& name) { return chars.startsWith(at, name.word); });
    if (cue == std::end(kCues) && code != codeCues().end()) {
      for (const std::size_t start : startsAfter(chars, at + code->word.size())) {
        const auto number = numberAt(chars, start);
        if (!number) continue;
        const auto digits = static_cast<std::size_t>(std::count_if(number->first.begin(), number->first.end(), [](char c) { return c != '-'; }));
        if (digits >= code->shortest && digits <= code->longest) take(start, *number);
        break;
      }
      continue;
    }
    if (cue == std::end(kCues)) {
      if (const auto number = uncuedNumberAt(chars, at)) take(at, *number);
      continue;
    }
    for (const std::size_t start : startsAfter(chars, at + cue->size())) {
      if (const auto number = numberAt(chars, start)) {
        take(start, *number);
        break;
      }
    }
  }
  out += chars.bytes(copied, chars.size());
  return out;
}

}  // namespace textnorm::itn::ja::telephone
