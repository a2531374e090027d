#include "textnorm/itn/zh/Cardinal.h"

#include "textnorm/itn/cjk/CheckedInt.h"
#include "textnorm/itn/cjk/NumeralWord.h"
#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Saying.h"
#include "textnorm/itn/zh/Title.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace textnorm::itn::zh::cardinal {
namespace {

using cjk::checked_add;
using cjk::checked_mul;

constexpr std::int64_t kSmallBig = 10'000;
constexpr std::int64_t kLargeBig = 100'000'000;

bool isThousand(char32_t c) { return c == U'千' || c == U'仟'; }
bool isHundred(char32_t c) { return c == U'百' || c == U'佰'; }
bool isTen(char32_t c) { return c == U'十' || c == U'拾'; }
bool isSmallBig(char32_t c) { return c == U'万' || c == U'萬'; }
bool isLargeBig(char32_t c) { return c == U'亿' || c == U'億'; }
bool isBig(char32_t c) { return isSmallBig(c) || isLargeBig(c); }

std::size_t findFirst(std::u32string_view chars, bool (*is)(char32_t), std::size_t from = 0) {
  for (std::size_t i = from; i < chars.size(); ++i) {
    if (is(chars[i])) return i;
  }
  return chars.size();
}

// One unit of a section, as cjk::read_unit reads it; past one 零 after the unit too when
// `skipZero`.
bool readUnit(std::u32string_view chars, std::size_t& p, bool (*is)(char32_t), std::int64_t weight, bool skipZero,
              std::int64_t& value) {
  const std::size_t from = p;
  if (!cjk::read_unit(chars, p, is, weight, digit_value, value)) return false;
  if (skipZero && p != from && p < chars.size() && chars[p] == U'零') ++p;
  return true;
}

// What follows a big unit: one 零 directly after it is skipped.
std::u32string_view afterBig(std::u32string_view chars, std::size_t unit) {
  std::size_t p = unit + 1;
  if (p < chars.size() && chars[p] == U'零') ++p;
  return chars.substr(p);
}

// The place of a lone digit that ends a numeral right after the character `before`: a unit leaves
// its next lower place unsaid ("六百三" is 630, "一万二" 12 000), anything else (零, or no unit)
// means units ("六百零三" is 603).
std::int64_t placeAfter(char32_t before) {
  if (isThousand(before)) return 100;
  if (isHundred(before)) return 10;
  if (isSmallBig(before)) return 1'000;
  if (isLargeBig(before)) return 10'000'000;
  return 1;
}

// Whether a big unit at `unit` ends the run, alone or with a single 零 after it.
bool endsRun(std::u32string_view chars, std::size_t unit) {
  return unit + 1 == chars.size() || (unit + 2 == chars.size() && chars[unit + 1] == U'零');
}

// The section before a big unit at `at`: 1 when nothing precedes it.
std::optional<std::int64_t> leadingSection(std::u32string_view chars, std::size_t at) {
  return at == 0 ? std::optional<std::int64_t>(1) : parse_section(chars.substr(0, at));
}

// A section, or 0 for nothing.
std::optional<std::int64_t> sectionOrZero(std::u32string_view chars) {
  return chars.empty() ? std::optional<std::int64_t>(0) : parse_section(chars);
}

// What follows the big unit at `unit`, as a section: a lone digit right after the unit is its
// next lower place.
std::optional<std::int64_t> lowerPart(std::u32string_view chars, std::size_t unit) {
  const std::u32string_view rest = afterBig(chars, unit);
  if (rest.size() == 1 && unit + 2 == chars.size()) {
    const auto d = digit_value(rest[0]);
    if (d) return *d * placeAfter(chars[unit]);
  }
  return sectionOrZero(rest);
}

// What the reader and the formatters accept at all: numeral characters only, not all of them
// big units, and no longer than any numeral that reads.
bool plausible(std::u32string_view chars) {
  if (chars.empty() || chars.size() > cjk::kLongestNumeral) return false;
  bool onlyBig = true;
  for (const char32_t c : chars) {
    if (!is_numeral(c)) return false;
    if (!isBig(c)) onlyBig = false;
  }
  return !onlyBig;
}

// "L万R" with no 亿: L × 10 000 + R, L being 1 when nothing precedes the 万.
std::optional<std::int64_t> smallBigValue(std::u32string_view chars, std::size_t unit) {
  return checked_add(checked_mul(leadingSection(chars, unit), kSmallBig), lowerPart(chars, unit));
}

// The value of a run with a 亿 at `unit` whose multiplier is `multiplier`: the rest after it
// read as "L万R" or as a section.
std::optional<std::int64_t> largeBigValue(std::u32string_view chars, std::size_t unit,
                                          std::optional<std::int64_t> multiplier) {
  const std::u32string_view rest = afterBig(chars, unit);
  const std::size_t small = findFirst(rest, isSmallBig);
  const auto lower = small < rest.size() ? smallBigValue(rest, small) : lowerPart(chars, unit);
  return checked_add(checked_mul(multiplier, kLargeBig), lower);
}

std::string utf8Of(char32_t c) {
  std::string out;
  cjk::append(out, c);
  return out;
}

// The three shapes of a formatted run; `write` turns a value into digits.
std::optional<std::string> formatRun(std::u32string_view run, std::string (*write)(std::int64_t), bool ordinal) {
  if (!plausible(run)) return std::nullopt;
  std::optional<std::int64_t> value;
  if (const std::size_t large = findFirst(run, isLargeBig); large < run.size()) {
    const auto multiplier = leadingSection(run, large);
    if (!multiplier) return std::nullopt;
    if (endsRun(run, large)) return write(*multiplier) + utf8Of(run[large]);
    value = ordinal ? zh_to_number(run) : largeBigValue(run, large, multiplier);
  } else if (const std::size_t small = findFirst(run, isSmallBig); small < run.size()) {
    const auto multiplier = leadingSection(run, small);
    if (!multiplier) return std::nullopt;
    if (endsRun(run, small)) return write(*multiplier) + utf8Of(run[small]);
    value = ordinal ? zh_to_number(run) : smallBigValue(run, small);
  } else {
    value = parse_section(run);
  }
  if (!value) return std::nullopt;
  return write(*value);
}

std::string plain(std::int64_t n) { return std::to_string(n); }

// Words that a numeral character is part of: a lone numeral before the character (or two) that
// makes it a word whose numeral counts nothing ("零下", "一路", "一点点"; "一点" alone is a time).
constexpr cjk::NumeralWord kNumeralWords[] = {
    {U"", U"一", U"共"},   {U"", U"一", U"些"},   {U"", U"一", U"起"},   {U"", U"一", U"样"},
    {U"", U"一", U"定"},   {U"", U"一", U"直"},   {U"", U"一", U"般"},   {U"", U"一", U"切"},
    {U"", U"一", U"下"},   {U"", U"一", U"旦"},   {U"", U"一", U"致"},   {U"", U"一", U"向"},
    {U"", U"一", U"律"},   {U"", U"一", U"边"},   {U"", U"一", U"会儿"}, {U"统", U"一", U""},
    {U"唯", U"一", U""},   {U"之", U"一", U""},   {U"", U"万一", U""},   {U"", U"万万", U""},
    {U"", U"百", U"分点"}, {U"", U"十", U"分"},   {U"", U"百", U"姓"},   {U"", U"百", U"货"},
    {U"", U"千万", U""},   {U"星期", U"一", U""}, {U"星期", U"二", U""}, {U"星期", U"三", U""},
    {U"星期", U"四", U""}, {U"星期", U"五", U""}, {U"星期", U"六", U""},
    {U"", U"一", U"路"},   {U"", U"一", U"点点"}, {U"", U"一", U"再"},   {U"", U"一", U"味"},
    {U"", U"一", U"贯"},   {U"", U"一", U"同"},   {U"", U"一", U"齐"},   {U"", U"一", U"概"},
    {U"", U"一", U"并"},   {U"", U"一", U"流"},   {U"", U"一", U"生"},   {U"", U"一", U"心"},
    {U"", U"一", U"旁"},   {U"", U"一", U"带"},   {U"", U"零", U"下"},   {U"", U"零", U"星"},
    {U"", U"零", U"上"},   {U"", U"零", U"食"},   {U"", U"零", U"钱"},   {U"", U"零", U"件"},   {U"", U"零", U"售"},
    {U"", U"零", U"碎"},   {U"", U"零", U"散"},   {U"", U"万", U"岁"},   {U"", U"万", U"物"},
    {U"", U"万", U"分"},   {U"", U"四", U"周"},   {U"", U"四", U"处"},   {U"", U"三", U"明治"},
    {U"", U"八", U"卦"},   {U"", U"十", U"足"},   {U"", U"百", U"科"},   {U"", U"百", U"合"},
    {U"每", U"一", U""},  // every single one: "每一个人", "每一天"
    {U"", U"一千零一", U"夜"},  // the Arabian Nights
    // Words whose numeral ranks or names rather than counts, which jieba lists as numbers or not at all:
    // the head and the deputy ("一把手", "二把手"), single-minded ("一根筋"), a fool ("二货"), a bungler
    // ("二把刀"), star anise and basil ("八角", "九层塔"), the Four Heavenly Kings ("四大天王").
    {U"", U"一", U"把手"}, {U"", U"二", U"把手"}, {U"", U"一", U"根筋"}, {U"", U"二", U"货"},
    {U"", U"二", U"把刀"}, {U"", U"八", U"角"},   {U"", U"九", U"层塔"}, {U"", U"四", U"大天王"},
};

// The words of python3-jieba's dictionary that hold a numeral which counts nothing ("一心一意",
// "十全十美", "七夕节", "三明治"), made by tools/make_zh_numeral_words.py; none is longer than 8
// characters.
constexpr std::string_view kDictionaryWords[] = {
#include "textnorm/itn/zh/NumeralWordList.inc"
};
constexpr cjk::NumeralDictionary kDictionary{kDictionaryWords, std::size(kDictionaryWords), 8, is_numeral};

// The characters that count what a numeral before them counts in python3-jieba's dictionary ("个", "年",
// "双", "顿"), made by tools/make_zh_numeral_words.py.
constexpr std::u32string_view kCountingCharacters =
#include "textnorm/itn/zh/CounterList.inc"
    ;

constexpr cjk::CharClass isIdeograph = cjk::is_ideograph;

// A single digit before 线 or 流 names a tier or a front line, which counts nothing: "一线城市",
// "二线", "三流", "五线谱" (lines are counted with 条: "三条线").
bool namesATier(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  return to == from + 1 && is_digit(chars[from]) && to < chars.size() && (chars[to] == U'线' || chars[to] == U'流');
}

// A numeral, one or two characters and a kind of place name a place: "三元桥", "六郎庄", "九龙坡",
// "四季青桥". After the numeral stands no counter, which makes a count of what follows ("三座桥",
// "五个村", "十里坡", "三天岛上").
bool namesAPlace(const cjk::ScalarText& chars, std::size_t to) {
  static constexpr std::u32string_view kKinds = U"桥屯村庄堡沟寺坊镇岭坡塘湾岛峰巷";
  static constexpr std::u32string_view kCounters = U"个座条道家所间处片栋幢扇里户排层天年月日周次分秒点时号岁位名人只本张块斤米倍期届批轮场辆台架艘";
  if (to >= chars.size() || kCounters.find(chars[to]) != std::u32string_view::npos) return false;
  for (std::size_t kind = to + 1; kind <= to + 2 && kind < chars.size(); ++kind) {
    if (!isIdeograph(chars[kind - 1]) || is_numeral(chars[kind - 1])) return false;
    if (kKinds.find(chars[kind]) != std::u32string_view::npos) return true;
  }
  return false;
}

// A numeral after the counter 个 with nothing it counts after it is a noun, a name said with a
// number: "真是个二百五" (a fool), "这个二百五又来了". After it stands the end, a mark or a particle;
// a count goes on with what it counts ("三个十年", "十个八块"). So does a numeral and 点 that end the clause,
// "你真是个十三点" (silly), where a clock goes on with what happens then ("这个十点的会").
bool namedAfterACounter(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kParticles = U"的了吗呢啊吧呀又也都就还是在和说";
  static constexpr std::u32string_view kClosing = U"吗呢啊吧呀嘛";
  if (from == 0 || chars[from - 1] != U'个') return false;
  const auto endsClause = [&](std::size_t at) {
    return at == chars.size() || (chars[at] < U'\u3400' && (chars[at] < U'0' || chars[at] > U'9')) ||
           (chars[at] >= U'\uFF00' && chars[at] <= U'\uFF65');
  };
  if (endsClause(to) || kParticles.find(chars[to]) != std::u32string_view::npos) return true;
  return chars[to] == U'点' && (endsClause(to + 1) || kClosing.find(chars[to + 1]) != std::u32string_view::npos);
}

// 八成 is also the adverb "most likely": before a verb, an adverb or the subject pronoun of a clause
// ("八成是他", "八成会来", "八成不去", "八成他忘了") it counts nothing, unless a word that takes a share
// stands before it ("有八成是学生", "占八成").
bool mostLikely(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kAfter = U"是会要能就又也还不没在得已该准他她它我你您咱";
  static constexpr std::u32string_view kShareBefore = U"有占约近达超逾";
  if (chars.scalars(from, to) != U"八" || to + 1 >= chars.size() || chars[to] != U'成') return false;
  if (from > 0 && kShareBefore.find(chars[from - 1]) != std::u32string_view::npos) return false;
  return kAfter.find(chars[to + 1]) != std::u32string_view::npos;
}

// The two-character words of python3-jieba's dictionary that end in 上 or 下 ("放下", "桌上"), made by
// tools/make_zh_up_down_words.py.
constexpr std::string_view kUpDownWords[] = {
#include "textnorm/itn/zh/UpDownWordList.inc"
};

// A lone 一 after a word that picks one out is no count but part of it: after a determiner, "这一年",
// "那一次", "哪一个", "某一天", "任何一个", "另一个", "同一个" (as "每一个"), and after 上 or 下 that say
// the previous or the next one, "上一次", "下一个", "记得上一次", where 上 or 下 ends no word with the
// character before it. In such a word the 一 counts: "放下一个包", "桌上一本书", "留下一个印象".
bool picksOne(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kDeterminers[] = {U"这", U"那", U"哪", U"某", U"另", U"同", U"任何"};
  if (to != from + 1 || chars[from] != U'一' || from == 0) return false;
  for (const std::u32string_view determiner : kDeterminers) {
    if (from >= determiner.size() && chars.scalars(from - determiner.size(), from) == determiner) return true;
  }
  if (chars[from - 1] != U'上' && chars[from - 1] != U'下') return false;
  if (to == chars.size() || !isIdeograph(chars[to]) || is_numeral(chars[to])) return false;
  return from == 1 || !std::binary_search(std::begin(kUpDownWords), std::end(kUpDownWords), chars.bytes(from - 2, from));
}

bool isHourMark(char32_t c) { return c == U'点' || c == U'點'; }

// Whether a period of the day or a word of time stands right before `from`: "下午", "凌晨", "到".
bool afterTimeWord(const cjk::ScalarText& chars, std::size_t from) {
  static constexpr std::u32string_view kTimeBefore[] = {U"凌晨", U"早上", U"早晨", U"上午", U"中午", U"下午", U"傍晚", U"晚上",
                                                        U"夜里", U"半夜", U"深夜", U"午夜", U"到", U"至", U"从"};
  for (const std::u32string_view before : kTimeBefore) {
    if (from >= before.size() && chars.scalars(from - before.size(), from) == before) return true;
  }
  return false;
}

// A numeral before 点 after a word of time is the hour, whatever follows: "下午一点开会", "晚上一点见"
// ("一点点", a little, stays a word there too).
bool namesTheHour(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  return to < chars.size() && isHourMark(chars[to]) && !(to + 1 < chars.size() && isHourMark(chars[to + 1])) &&
         afterTimeWord(chars, from);
}

// 一点 is also "a little" ("快一点", "有一点累", "一点都不知道"): a lone 一 before 点 is the hour one only
// with a clock word beside it, a period of the day or a word of time before it ("下午一点", "到一点"), or after it what the hour takes (钟, 整, 多, 左右, 前, 后, 以前...) or its minutes or
// half ("一点半", "一点十分", which the time pass reads).
bool aLittle(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kHourAfter[] = {U"钟", U"整", U"多", U"左右", U"前", U"后", U"以前", U"以后",
                                                       U"之前", U"之后", U"半", U"过", U"差"};
  if (to != from + 1 || chars[from] != U'一' || to == chars.size() || !isHourMark(chars[to])) return false;
  if (to + 1 < chars.size() && is_numeral(chars[to + 1])) return false;
  for (const std::u32string_view after : kHourAfter) {
    if (chars.startsWith(to + 1, after)) return false;
  }
  return !afterTimeWord(chars, from);
}

// Whether a word of degree ends right before `at`: "很", "真", "非常".
bool afterDegree(const cjk::ScalarText& chars, std::size_t at) {
  static constexpr std::u32string_view kDegrees[] = {U"很", U"太", U"真", U"挺", U"非常", U"特别", U"有点", U"比较"};
  return std::any_of(std::begin(kDegrees), std::end(kDegrees), [&](std::u32string_view degree) {
    return at >= degree.size() && chars.scalars(at - degree.size(), at) == degree;
  });
}

// After a word of degree a numeral that counts nothing after it is an adjective: "这个人很二" (silly),
// "太二了", "挺三八的". What follows is the end, a mark or a particle; a count goes on with what it
// counts ("很多" holds no numeral, "太三个" is none).
bool describes(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kParticles = U"的了吗呢啊吧呀";
  for (std::size_t k = from; k < to; ++k) {
    if (!is_numeral(chars[k])) return false;
  }
  if (!afterDegree(chars, from)) return false;
  return to == chars.size() || !isIdeograph(chars[to]) || kParticles.find(chars[to]) != std::u32string_view::npos;
}

// A numeral after 到 or 至 and another numeral is the upper bound of a range, which no word takes in: "一至三年级"
// (三年级 alone is a school year), "一到三年级".
bool upperBound(const cjk::ScalarText& chars, std::size_t from) {
  if (from < 2 || !joins_range(chars[from - 1])) return false;
  const char32_t lower = chars[from - 2];
  return is_numeral(lower) || (lower >= U'0' && lower <= U'9');
}

// A numeral beside 比 with another numeral across it is a side of a score or a ratio, "一比零",
// "二比一", which no word takes in ("一比" is a verb).
bool scoreSide(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  const bool before = to + 1 < chars.size() && chars[to] == U'比' && is_numeral(chars[to + 1]);
  const bool after = from >= 2 && chars[from - 1] == U'比' && is_numeral(chars[from - 2]);
  return before || after;
}

// A numeral before 块钱, 毛钱 or 角钱, or before 毛 or 角 right after an amount of 块 or 元, is money
// said as it is spoken: "十块钱", "五毛钱", "三块五毛" (jieba lists "十块钱" and "五毛" as words).
bool spokenMoney(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to == chars.size()) return false;
  const char32_t unit = chars[to];
  const bool minor = unit == U'毛' || unit == U'角';
  if ((unit == U'块' || minor) && to + 1 < chars.size() && chars[to + 1] == U'钱') return true;
  if (!minor || from < 2 || (chars[from - 1] != U'块' && chars[from - 1] != U'元')) return false;
  const char32_t before = chars[from - 2];
  return is_numeral(before) || (before >= U'0' && before <= U'9');
}

// 角 after a numeral is the jiao of a price only beside money: 钱 after it ("三角钱"), a digit of the fen, an
// amount of 块 or 元 before it ("三块五角"), or nothing it could name after it, the end, a mark or a particle
// ("五角的", "一共五角"). Before a noun it is an angle that names a shape: "三角关系" (a love triangle), "三角地带".
bool namesAShape(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kParticles = U"的了吗呢啊吧呀也都就还是和";
  if (to + 1 >= chars.size() || chars[to] != U'角') return false;
  const char32_t next = chars[to + 1];
  if (!isIdeograph(next) || is_numeral(next) || next == U'钱' || kParticles.find(next) != std::u32string_view::npos) return false;
  return from == 0 || (chars[from - 1] != U'块' && chars[from - 1] != U'元');
}

// The adverbs of one or two characters, the verbs of one character and the nouns of two characters
// that start with such a verb or adverb of python3-jieba's dictionary, made by
// tools/make_zh_numeral_words.py.
constexpr std::string_view kAdverbs[] = {
#include "textnorm/itn/zh/AdverbList.inc"
};
constexpr std::u32string_view kVerbs =
#include "textnorm/itn/zh/VerbList.inc"
    ;
constexpr std::string_view kVerbNouns[] = {
#include "textnorm/itn/zh/VerbNounList.inc"
};
// Verbs of two characters that start with a counting character ("回头", "出门", "开门").
constexpr std::string_view kCounterVerbs[] = {
#include "textnorm/itn/zh/CounterVerbList.inc"
};
// The other words of two characters that start with a counting character that is also a verb, or with 张: a
// verb and its object that jieba files as a noun or a name ("开口", "回家", "张嘴").
constexpr std::string_view kVerbObjects[] = {
#include "textnorm/itn/zh/VerbObjectList.inc"
};

// A lone 一 and a counter before an adverb or a verb say how an action is done and count nothing:
// "我们一块走吧" (together), "他一时想不起来" (for a moment), "我一眼就认出来了" (at a glance). A count goes
// on with what it counts, "一块石头", also where a verb or adverb character begins a noun, "一朵花儿",
// "一条直线", or ends the clause, "买了一把锁", "一条边", or has a number after its verb, "从一数到十". A count of a
// unit of time counts whatever follows: "一天就完成了".
bool saysHowItIsDone(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kTimeUnits = U"年月天日周分秒";
  if (to != from + 1 || chars[from] != U'一' || to + 2 >= chars.size()) return false;
  if (kCountingCharacters.find(chars[to]) == std::u32string_view::npos || kTimeUnits.find(chars[to]) != std::u32string_view::npos) return false;
  const std::size_t next = to + 1;
  const auto listed = [&](const auto& words, std::size_t length) {
    return std::binary_search(std::begin(words), std::end(words), chars.bytes(next, next + length));
  };
  if (listed(kAdverbs, 2)) return true;
  const bool oneCharacter = listed(kAdverbs, 1) || kVerbs.find(chars[next]) != std::u32string_view::npos;
  if (!oneCharacter || !isIdeograph(chars[next + 1]) || is_numeral(chars[next + 1]) || listed(kVerbNouns, 2)) return false;
  // An adverb, 的 or 是 after a character that is also a noun makes it the noun counted, "一个包很重",
  // "一个包的事", "一把锁是坏的"; only 不 and 没 stand inside a verb's complement, "想不起来", "看没看见".
  static constexpr std::u32string_view kAfterANoun = U"的之很是";
  const std::size_t after = next + 1;
  if (chars[after] == U'不' || chars[after] == U'没') return true;
  return kAfterANoun.find(chars[after]) == std::u32string_view::npos &&
         !std::binary_search(std::begin(kAdverbs), std::end(kAdverbs), chars.bytes(after, after + 1));
}

// A lone 一 and a counter, with what it counts or not, before 都 or 也 and a negation say "not a single
// one" and count nothing: "一个人都没有", "一句话也不说", "一次也没去过", "一天都没休息". The counted
// noun takes at most two characters.
bool notASingleOne(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::size_t kLongestNoun = 2;
  if (to != from + 1 || chars[from] != U'一' || to >= chars.size()) return false;
  if (kCountingCharacters.find(chars[to]) == std::u32string_view::npos) return false;
  for (std::size_t k = to + 1; k <= to + 1 + kLongestNoun && k + 1 < chars.size(); ++k) {
    if ((chars[k] == U'都' || chars[k] == U'也') && (chars[k + 1] == U'不' || chars[k + 1] == U'没')) return true;
    if (!isIdeograph(chars[k]) || is_numeral(chars[k])) return false;
  }
  return false;
}

// Whether `c` is a verb of python3-jieba's dictionary, counter or not, or a verb it files apart: 喝, a verb's
// morpheme alone, and 问, a noun.
bool isAnyVerb(char32_t c) { return kVerbs.find(c) != std::u32string_view::npos || c == U'喝' || c == U'问'; }

// Whether the character at `at` is a verb of python3-jieba's dictionary (or 喝) and no counter.
bool isVerb(const cjk::ScalarText& chars, std::size_t at) {
  return at < chars.size() && isAnyVerb(chars[at]) && kCountingCharacters.find(chars[at]) == std::u32string_view::npos;
}

bool isPersonalPronoun(char32_t c) { return std::u32string_view(U"我你您他她").find(c) != std::u32string_view::npos; }

// Whether the one who acts, or an adverb, stands right before `at`: a person ("他", "她们", "咱俩", "大家")
// who is no object of a verb of giving or letting or of a preposition before it ("给他", "让我"), or an
// adverb of jieba's of one or two characters ("又", "常常").
bool afterSubjectOrAdverb(const cjk::ScalarText& chars, std::size_t at) {
  static constexpr std::u32string_view kObjectTakers = U"给把让叫被对向跟和请";
  if (at == 0) return false;
  std::size_t person = at;
  if (chars[person - 1] == U'们' || chars[person - 1] == U'俩') --person;
  if (person > 0 && (isPersonalPronoun(chars[person - 1]) || chars[person - 1] == U'它' || chars[person - 1] == U'咱')) {
    const char32_t before = person >= 2 ? chars[person - 2] : U' ';
    return kObjectTakers.find(before) == std::u32string_view::npos;
  }
  if (at >= 2 && chars.scalars(at - 2, at) == U"大家") return true;
  const auto adverb = [&](std::size_t length) {
    return at >= length && std::binary_search(std::begin(kAdverbs), std::end(kAdverbs), chars.bytes(at - length, at));
  };
  return adverb(1) || adverb(2);
}

// A lone 一 right before a verb says "as soon as", "once", "at a glance" and counts nothing, whatever follows
// it, 就 or 才, a mark or the next clause: "我一看就懂", "他一听就明白了", "一问才知道", "我一看，原来是他",
// "一听这话他笑了", "她一喝水就哭了", "他一进来大家都站起来了" (a numeral counts without a measure only before
// another one or after 从: "一加一", "一到十", "从一数到十" are a sum and ranges). After the one who acts or an
// adverb, a verb of two characters that starts with a counter, or a word of such a counter and its object, says
// it too before 就, 便 or 才 up to four characters on or a mark ("他一回头就走了", "他一开口，大家都笑了",
// "她一回家就哭了", "他一张嘴就走了": 张 opens the mouth). Otherwise the counter counts what follows it
// ("一张大桌子就够了", "一张纸就够了", "他一分钟就跑完了", "他一包烟就抽完了").
bool asSoonAs(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::size_t kLongestAction = 4;
  static constexpr std::u32string_view kResults = U"就便才";
  if (to != from + 1 || chars[from] != U'一' || to >= chars.size()) return false;
  // After 从 the 一 starts a range ("从一数到十").
  if (from > 0 && chars[from - 1] == U'从') return false;
  if (isVerb(chars, to)) {
    const std::size_t after = to + 1;
    return after == chars.size() || !(is_numeral(chars[after]) || (chars[after] >= U'0' && chars[after] <= U'9'));
  }
  const auto listed = [&](const auto& words) {
    return to + 1 < chars.size() && std::binary_search(std::begin(words), std::end(words), chars.bytes(to, to + 2));
  };
  if (!(listed(kCounterVerbs) || listed(kVerbObjects)) || !afterSubjectOrAdverb(chars, from)) return false;
  if (to + 2 < chars.size() && !isIdeograph(chars[to + 2]) && !is_numeral(chars[to + 2])) return true;
  for (std::size_t k = to + 2; k <= to + kLongestAction && k < chars.size(); ++k) {
    if (kResults.find(chars[k]) != std::u32string_view::npos) return true;
    if (!isIdeograph(chars[k]) || is_numeral(chars[k])) return false;
  }
  return false;
}

// 一块 before a verb after the ones who act together, a plural ("我们", "大家", "咱俩") or a word of
// company ("和他", "跟朋友"), is "together", wherever the verb stands: "我们一块去", "大家一块吃饭".
bool together(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::size_t kLongestCompany = 4;
  static constexpr std::u32string_view kPlural = U"们俩家";
  static constexpr std::u32string_view kCompany = U"和跟同与";
  if (to != from + 1 || chars[from] != U'一' || to >= chars.size() || chars[to] != U'块' || !isVerb(chars, to + 1)) return false;
  if (from > 0 && kPlural.find(chars[from - 1]) != std::u32string_view::npos) return true;
  for (std::size_t k = from; k > 0 && from - k < kLongestCompany; --k) {
    if (kCompany.find(chars[k - 1]) != std::u32string_view::npos) return true;
  }
  return false;
}

// A lone 一 before a counter of how often an action is done says "once" and stays: "再说一遍", "去一趟",
// "打量一番" (as "一次", "一下"); a count of two or more reads ("说了三遍").
bool once(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kTimes = U"遍趟番";
  return to == from + 1 && chars[from] == U'一' && to < chars.size() && kTimes.find(chars[to]) != std::u32string_view::npos;
}

// A numeral right before the word of a holiday, a festival or a movement names it by its date: "十一假期" (1
// October), "五一长假", "六一放假", "十一国庆节", "五一劳动节", "一二九运动". A count has its counter between:
// "三天假期", "三场运动".
bool namesAHoliday(const cjk::ScalarText& chars, std::size_t to) {
  static constexpr std::u32string_view kHolidays[] = {U"假期", U"长假", U"小长假", U"黄金周", U"假日", U"放假", U"国庆",
                                                      U"劳动节", U"儿童节", U"妇女节", U"青年节", U"建军节", U"建党节", U"运动"};
  for (const std::u32string_view holiday : kHolidays) {
    if (chars.startsWith(to, holiday)) return true;
  }
  return false;
}

// Digits said one by one that read as a month and a day before the word of an event name it by its date:
// "三一八惨案" (18 March), "一二八事变", "九一八事变" (a movement's, "一二九运动", is a holiday's word). A count has
// its counter between ("三起惨案").
bool namesAnEvent(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kEvents[] = {U"惨案", U"事变", U"起义", U"暴动", U"政变", U"血案", U"兵变"};
  if (to < from + 2 || to > from + 4 ||
      std::none_of(std::begin(kEvents), std::end(kEvents), [&](std::u32string_view event) { return chars.startsWith(to, event); })) {
    return false;
  }
  int digits[4] = {};
  for (std::size_t k = from; k < to; ++k) {
    const auto d = chars[k] == U'两' ? std::nullopt : digit_value(chars[k]);
    if (!d) return false;
    digits[k - from] = *d;
  }
  // A month of one or two digits, then a day of one or two, neither led by a zero.
  const std::size_t length = to - from;
  const auto read = [&](std::size_t first, std::size_t last) { return first + 2 == last ? digits[first] * 10 + digits[first + 1] : digits[first]; };
  for (std::size_t split = 1; split <= 2 && split < length; ++split) {
    if (length - split > 2 || digits[0] == 0 || digits[split] == 0) continue;
    const int month = read(0, split), day = read(split, length);
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31) return true;
  }
  return false;
}

// A date of the lunar calendar is said in words and written so: a month and a day with no 日 or 号 after it,
// where 农历 or 阴历 stands before the month, the month is one of that calendar's own names (腊月, 正月, 冬月),
// or one of its festivals follows, with one character between or not, and a month before a day of 初 ("农历八月十五",
// "腊月二十三过小年", "八月十五中秋节", "五月初五端午节", "七月初七"). A day with 日 or 号 is the solar calendar's
// ("八月十五日").
bool lunarDate(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kCues[] = {U"农历", U"阴历"};
  static constexpr std::u32string_view kMonthNames = U"腊正冬";
  static constexpr std::u32string_view kFestivals[] = {U"中秋", U"端午", U"元宵", U"七夕", U"重阳", U"春节", U"除夕", U"小年", U"腊八"};
  std::size_t monthStart = from, dayEnd = to;
  bool named = false;
  if (to < chars.size() && chars[to] == U'月') {
    std::size_t day = to + 1;
    // Only the lunar calendar counts its first ten days with 初: "七月初七".
    if (day < chars.size() && chars[day] == U'初') {
      named = true;
      ++day;
    }
    dayEnd = chars.runEnd(day, is_numeral);
    if (dayEnd == day) return false;
  } else if (from >= 2 && chars[from - 1] == U'月') {
    named = kMonthNames.find(chars[from - 2]) != std::u32string_view::npos;
    monthStart = named ? from - 2 : chars.runStart(from - 1, 0, is_numeral);
    if (monthStart == from - 1) return false;
  } else {
    return false;
  }
  if (dayEnd < chars.size() && (chars[dayEnd] == U'日' || chars[dayEnd] == U'号')) return false;
  const bool cue = std::any_of(std::begin(kCues), std::end(kCues), [&](std::u32string_view word) {
    return monthStart >= word.size() && chars.scalars(monthStart - word.size(), monthStart) == word;
  });
  const bool festival = std::any_of(std::begin(kFestivals), std::end(kFestivals), [&](std::u32string_view word) {
    return chars.startsWith(dayEnd, word) || (dayEnd < chars.size() && chars.startsWith(dayEnd + 1, word));
  });
  return named || cue || festival;
}

// A numeral of two characters or more before 大 and a word of a congress, or after 党的, names a party
// congress by its number: "十九大报告", "二十大精神", "党的十八大". A count is no congress: "三大优势",
// "十大歌手".
bool namesACongress(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kCongressWords[] = {U"报告", U"精神", U"以来", U"召开", U"代表", U"期间", U"开幕", U"闭幕"};
  if (to < from + 2 || to >= chars.size() || chars[to] != U'大') return false;
  if (from >= 2 && chars.scalars(from - 2, from) == U"党的") return true;
  for (const std::u32string_view word : kCongressWords) {
    if (chars.startsWith(to + 1, word)) return true;
  }
  return false;
}

// A numeral before 中 and a word of school, or after a verb of getting into one, names a middle school
// by its number: "在一中读书", "二中的学生", "考上了十一中". "十中有九" counts.
bool namesASchool(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kSchoolWords[] = {U"读书", U"念书", U"上学", U"学生", U"老师", U"校长", U"毕业",
                                                         U"的学生", U"的老师", U"的校长"};
  static constexpr std::u32string_view kEntering[] = {U"考上", U"考上了", U"考进", U"考进了", U"考入", U"转到"};
  if (to >= chars.size() || chars[to] != U'中') return false;
  for (const std::u32string_view word : kSchoolWords) {
    if (chars.startsWith(to + 1, word)) return true;
  }
  for (const std::u32string_view entering : kEntering) {
    if (from >= entering.size() && chars.scalars(from - entering.size(), from) == entering) return true;
  }
  return false;
}

// 两 before 天 or 年 after 这, 那, 前 or 近, or after 过 that is no verb's aspect, says "a couple of" and
// counts nothing: "这两天很忙" (these days), "过两天再说" (in a day or two), "前两天", "这两年". A count
// goes on where the number is meant: "两天后", "过了两天", "经过两天", "住过两天", "不过两天", "这两个人", "这三天".
bool aCoupleOf(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kBefore = U"这那前近";
  static constexpr std::u32string_view kSpans = U"天年";
  // The characters before 过 that make a word of it ("经过", "度过", "越过", "不过") beside the verbs.
  static constexpr std::u32string_view kPassing = U"经度越不";
  if (to != from + 1 || chars[from] != U'两' || from == 0 || to >= chars.size() || kSpans.find(chars[to]) == std::u32string_view::npos) {
    return false;
  }
  if (kBefore.find(chars[from - 1]) != std::u32string_view::npos) return true;
  if (chars[from - 1] != U'过') return false;
  return from == 1 || !(isVerb(chars, from - 2) || kPassing.find(chars[from - 2]) != std::u32string_view::npos);
}

// 有, a lone 一 and a counter of a day or an occasion that open a clause tell of a time in a story,
// "one day", "once", and the story goes on after them: "有一天我去了北京", "他有一次又迟到了",
// "有一天晚上", "有一次，". A count goes on where 有 says how much there is, after a word of quantity
// ("只有一天", "还有一次"), or with what it counts after it ("他有一次机会", "有一天的时间").
bool onceUponATime(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kOccasions = U"天次回年晚夜日阵";
  static constexpr std::u32string_view kClauseMarks = U"，。！？；：、,.!?;: ";
  if (to != from + 1 || chars[from] != U'一' || from == 0 || chars[from - 1] != U'有' || to >= chars.size() ||
      kOccasions.find(chars[to]) == std::u32string_view::npos) {
    return false;
  }
  const std::size_t you = from - 1;
  if (you > 0 && kClauseMarks.find(chars[you - 1]) == std::u32string_view::npos && !isPersonalPronoun(chars[you - 1])) {
    return false;
  }
  const std::size_t after = to + 1;
  return after == chars.size() || kClauseMarks.find(chars[after]) != std::u32string_view::npos ||
         isPersonalPronoun(chars[after]) || isVerb(chars, after) || afterTimeWord(chars, std::min(chars.size(), after + 2)) ||
         std::binary_search(std::begin(kAdverbs), std::end(kAdverbs), chars.bytes(after, after + 1)) ||
         std::binary_search(std::begin(kAdverbs), std::end(kAdverbs), chars.bytes(after, std::min(chars.size(), after + 2)));
}

// 一个人 between a person and a verb, or a word said twice around 一, says "alone": "他一个人住", "我一个人去",
// "让我一个人静一静". A count has more than one, "他们三个人住", or no verb after it, "他一个人的事".
bool byOneself(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to != from + 1 || chars[from] != U'一' || from == 0 || !isPersonalPronoun(chars[from - 1]) || !chars.startsWith(to, U"个人")) {
    return false;
  }
  const std::size_t action = to + 2;
  return isVerb(chars, action) || (action + 2 < chars.size() && chars[action + 1] == U'一' && chars[action + 2] == chars[action]);
}

// A lone 一 and a measure before a word of quality, or before a body part or a trait with what it is like,
// describe a skill or a trait and count nothing: "写得一手好字", "说一口流利的英语", "一副好嗓子", "一把好手",
// "一片好心", "她有一头长发", "她有一张利嘴", "一副热心肠", "一双大眼睛", "一颗金子般的心". A body part alone is counted ("多了一张嘴",
// "一副眼镜"), a count of time goes on ("一天好几次"), and 个, the counter of anything, is left to the rules of
// "a" ("是一个好人").
bool ofQuality(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kNoQuality = U"个年月天日周时分秒点";
  static constexpr std::u32string_view kTraits[] = {U"发", U"嘴", U"脸", U"心", U"嗓子", U"眼睛", U"牙", U"胡子", U"身材",
                                                    U"皮肤", U"肌肉", U"眉毛", U"脾气", U"本事", U"本领", U"功夫"};
  static constexpr std::size_t kLongestLikeness = 4;
  if (to != from + 1 || chars[from] != U'一' || to + 1 >= chars.size() || kNoQuality.find(chars[to]) != std::u32string_view::npos ||
      kCountingCharacters.find(chars[to]) == std::u32string_view::npos) {
    return false;
  }
  if (chars[to + 1] == U'好' || chars.startsWith(to + 1, U"流利")) return true;
  for (std::size_t trait = to + 2; trait <= to + 1 + kLongestLikeness && trait < chars.size(); ++trait) {
    if (!isIdeograph(chars[trait - 1]) || is_numeral(chars[trait - 1])) return false;
    for (const std::u32string_view word : kTraits) {
      if (chars.startsWith(trait, word)) return true;
    }
  }
  return false;
}

// 一 and 手 before what is learnt, told or sold say "first-hand" and count nothing: "一手资料",
// "第一手消息", "一手房" (as jieba's "二手货"). A hand that counts has its counter: "一只手".
bool firstHand(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kHeld[] = {U"资料", U"消息", U"信息", U"材料", U"数据", U"经验", U"货", U"房", U"车"};
  if (to != from + 1 || chars[from] != U'一' || !chars.startsWith(to, U"手")) return false;
  for (const std::u32string_view held : kHeld) {
    if (chars.startsWith(to + 1, held)) return true;
  }
  return false;
}

// Whether nothing that a counter before `at` could count stands at `at`: the end, a mark, a particle
// that closes the clause or an adverb that goes on with the next verb ("就", "再").
bool nothingCountedAt(const cjk::ScalarText& chars, std::size_t at) {
  static constexpr std::u32string_view kClosing = U"吧了吗呢啊呀嘛哦啦就再也都又才便还";
  return at >= chars.size() || !isIdeograph(chars[at]) || kClosing.find(chars[at]) != std::u32string_view::npos;
}

// A lone 一 and the measure of an action after its verb say the action is done once and briefly, and
// count nothing: "看了一眼" (a glance, also at something: "看了一眼手表"), "说一声" (let me know), and where
// nothing counted follows, "帮我一把" (give me a hand), "喝一杯吧" (have a drink), "打了他一拳", "露了一手" (show
// a skill), or a face, sweat or tears a hand wipes, "洗一把脸", "擦一把汗". Between the verb and the 一 may
// stand 了 or 过 and a person, its object. A count goes on with what it counts ("喝一杯水", "买了一把椅子") or
// has another numeral ("看了三眼", "喝了三杯").
bool doneOnce(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kAlwaysActions = U"声眼";
  static constexpr std::u32string_view kActionMeasures = U"把拳掌杯手";
  static constexpr std::u32string_view kWiped = U"脸汗泪";
  if (to != from + 1 || chars[from] != U'一' || to >= chars.size()) return false;
  const char32_t measure = chars[to];
  const bool wiped = measure == U'把' && to + 1 < chars.size() && kWiped.find(chars[to + 1]) != std::u32string_view::npos &&
                     nothingCountedAt(chars, to + 2);
  if (kAlwaysActions.find(measure) == std::u32string_view::npos &&
      (kActionMeasures.find(measure) == std::u32string_view::npos || !(wiped || nothingCountedAt(chars, to + 1)))) {
    return false;
  }
  std::size_t verb = from;
  if (verb > 0 && (isPersonalPronoun(chars[verb - 1]) || chars[verb - 1] == U'它')) --verb;
  if (verb > 0 && (chars[verb - 1] == U'了' || chars[verb - 1] == U'过')) --verb;
  // Any verb of jieba's, also one that counts ("帮").
  return verb > 0 && isAnyVerb(chars[verb - 1]);
}

// A lone 一 and 地 after a verb and 了, or after 落, or before what lies strewn say "all over the floor" and count
// nothing: "杯子碎了一地", "水洒了一地", "散落一地", "一地鸡毛", "一地的落叶". Land is counted with its measure ("买了一块地"),
// and a place with another numeral after it ("一地两检").
bool allOver(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to != from + 1 || chars[from] != U'一' || to >= chars.size() || chars[to] != U'地') return false;
  if (!nothingCountedAt(chars, to + 1) && !is_numeral(chars[to + 1])) return true;
  if (from == 0) return false;
  if (chars[from - 1] == U'落') return true;
  return chars[from - 1] == U'了' && from >= 2 && isIdeograph(chars[from - 2]) && !is_numeral(chars[from - 2]);
}

// An adverb or a word of degree, 有 and 一套 with nothing counted after them say "has a knack" and count nothing: "这人真有一套",
// "他很有一套", "还真有一套嘛". A set is counted with what it is ("真有一套房子"), with no adverb ("我有一套") or as
// more than one ("真有两套").
bool aKnack(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to != from + 1 || chars[from] != U'一' || from < 2 || chars[from - 1] != U'有' || to >= chars.size() || chars[to] != U'套') {
    return false;
  }
  return (afterDegree(chars, from - 1) || std::binary_search(std::begin(kAdverbs), std::end(kAdverbs), chars.bytes(from - 2, from - 1))) &&
         nothingCountedAt(chars, to + 1);
}

// A lone 一 and 连 before a number or a verb say "in a row" and count nothing: "一连三天下雨", "一连打了三个电话"
// (as jieba's "一连几天"). The first company is named with what it is ("一连的战士").
bool inARow(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to != from + 1 || chars[from] != U'一' || to + 1 >= chars.size() || chars[to] != U'连') return false;
  const char32_t next = chars[to + 1];
  return is_numeral(next) || (next >= U'0' && next <= U'9') || isAnyVerb(next);
}

// A lone 一 between a verb said twice, 了 after the first or not, says the action is done a little, and
// counts nothing: "聊一聊" (have a chat), "查一查", "走一走", "笑了一笑", "静一静", "数一数". The verb is one
// character that is no numeral and no unit of a date or a time ("三月一月" lists months).
bool doneALittle(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kDateUnits = U"年月日天周时分秒点号";
  if (to != from + 1 || chars[from] != U'一' || from == 0 || to >= chars.size()) return false;
  const char32_t verb = chars[to];
  if (!isIdeograph(verb) || is_numeral(verb) || kDateUnits.find(verb) != std::u32string_view::npos) return false;
  const std::size_t first = chars[from - 1] == U'了' && from >= 2 ? from - 2 : from - 1;
  return chars[first] == verb;
}

// One numeral before a word of kin or a title of a family's child names the one born in that place, "三姐"
// (the third elder sister), "五叔", "四弟", "三表哥", "三少爷", as 老 before it does, "老七" (the seventh child):
// no count. Kin are counted as a pair or with a counter ("三姐妹", "三个姐姐").
bool birthOrder(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kKin = U"哥姐叔姨舅婶妹弟姑伯嫂爷";
  static constexpr std::u32string_view kBefore = U"表堂少小";
  if (to != from + 1 || chars[from] == U'零' || chars[from] == U'两') return false;
  if (from > 0 && chars[from - 1] == U'老') return to == chars.size() || kCountingCharacters.find(chars[to]) == std::u32string_view::npos;
  const std::size_t kin = to < chars.size() && kBefore.find(chars[to]) != std::u32string_view::npos ? to + 1 : to;
  return kin < chars.size() && kKin.find(chars[kin]) != std::u32string_view::npos &&
         !(kin + 1 < chars.size() && kKin.find(chars[kin + 1]) != std::u32string_view::npos);
}

// The numeral of a name said for anyone, "张三", "李四", "王五", "赵六": one numeral after the surname, with no
// number before the surname (where 张 counts: "一张三角形") and no counter after the numeral ("张三个").
bool placeholderName(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kSurnames = U"张李王赵";
  static constexpr std::u32string_view kNumerals = U"三四五六";
  if (to != from + 1 || from == 0 || kNumerals.find(chars[from]) == std::u32string_view::npos ||
      kSurnames.find(chars[from - 1]) == std::u32string_view::npos) {
    return false;
  }
  if (from >= 2 && (is_numeral(chars[from - 2]) || (chars[from - 2] >= U'0' && chars[from - 2] <= U'9'))) return false;
  return to == chars.size() || kCountingCharacters.find(chars[to]) == std::u32string_view::npos;
}

// A lone 一 and a room, a table or the body taken as a measure say "a whole ... of", "all over", and
// count nothing: "一屋子人" (a roomful of people), "一桌子菜", "一肚子火", "一脑子"; and 一 and 把 before an
// age or a strength say "quite some": "他一把年纪了", "一大把年纪", "一把力气". Two or more of them are
// counted ("两屋子人", "三把椅子").
bool wholeOf(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kContainers[] = {U"屋子", U"桌子", U"肚子", U"脑子", U"院子", U"身子", U"房子"};
  static constexpr std::u32string_view kAges[] = {U"年纪", U"岁数", U"力气", U"劲"};
  if (to != from + 1 || chars[from] != U'一' || to >= chars.size()) return false;
  for (const std::u32string_view container : kContainers) {
    if (chars.startsWith(to, container)) return true;
  }
  const std::size_t counter = chars.startsWith(to, U"大") ? to + 1 : to;
  if (counter >= chars.size() || chars[counter] != U'把') return false;
  for (const std::u32string_view age : kAges) {
    if (chars.startsWith(counter + 1, age)) return true;
  }
  return false;
}

// A person, 的 or not, then 一个 and a person known to them say "a ... of mine": "我一个朋友" (a friend of
// mine), "他的一个同事", "她一个亲戚说". Two or more are counted ("我两个朋友"), as is a 一个 after other
// words ("来了一个朋友").
bool oneOfMine(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kAcquaintances[] = {
      U"朋友", U"同学", U"同事", U"亲戚", U"邻居", U"熟人", U"老乡", U"哥们", U"兄弟", U"姐妹", U"表哥", U"表姐",
      U"表弟", U"表妹", U"堂哥", U"堂姐", U"堂弟", U"堂妹", U"室友", U"网友", U"战友", U"客户", U"学生", U"老师"};
  if (to != from + 1 || chars[from] != U'一' || !chars.startsWith(to, U"个")) return false;
  std::size_t person = from;
  if (person > 0 && chars[person - 1] == U'的') --person;
  if (person == 0 || !isPersonalPronoun(chars[person - 1])) return false;
  for (const std::u32string_view acquaintance : kAcquaintances) {
    if (chars.startsWith(to + 1, acquaintance)) return true;
  }
  return false;
}

// Whether what a lone 一 and a counter describe stands at `at`: an ideograph that is no numeral, no
// particle, and none of 的, 半 or 多, which go on with the count.
bool describedAt(const cjk::ScalarText& chars, std::size_t at) {
  const char32_t next = chars[at];
  return isIdeograph(next) && !is_numeral(next) && std::u32string_view(U"的半多吧呢啊吗呀嘛了").find(next) == std::u32string_view::npos;
}

// A lone 一 and a counter after the copula 是 that follows its subject, a demonstrative, a person or a pair
// ("他们俩"), and before what they describe, say "a": "这是一种感觉", "他是一个好人", also a word that opens with a
// numeral counting nothing, "这是一个三元组". A count of time or a clock counts
// ("这是一年前的事"), and so does a 一 after 是 of another word ("真是一个人"), or one that ends the
// clause or stands before a particle, 的, 半 or 多 ("那是一个吧", "是一个半").
bool indefinite(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kTimeUnits = U"年月天日周时分秒点";
  static constexpr std::u32string_view kSubjects = U"这那它们俩";
  if (to != from + 1 || chars[from] != U'一' || from < 2 || chars[from - 1] != U'是' || to + 1 >= chars.size()) return false;
  if (!isPersonalPronoun(chars[from - 2]) && kSubjects.find(chars[from - 2]) == std::u32string_view::npos) return false;
  if (kCountingCharacters.find(chars[to]) == std::u32string_view::npos || kTimeUnits.find(chars[to]) != std::u32string_view::npos) {
    return false;
  }
  const std::size_t next = to + 1;
  return describedAt(chars, next) || (is_numeral(chars[next]) && in_word(chars, next, chars.runEnd(next, is_numeral)));
}

// A plural or a pair before 是, then 一 and a counter of a group, say they belong together, also where the
// clause ends: "他们是一对" (a couple), "我们俩是一组", "这俩是一套". One alone counts ("他是一个"), and so do
// more groups ("他们是两对").
bool oneGroup(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kGroups = U"对组套伙队";
  if (to != from + 1 || chars[from] != U'一' || from < 2 || chars[from - 1] != U'是' || to >= chars.size()) return false;
  return (chars[from - 2] == U'们' || chars[from - 2] == U'俩') && kGroups.find(chars[to]) != std::u32string_view::npos;
}

// 一种 before what it describes says "a kind of", "a", wherever it stands: "一种感觉", "有一种感觉",
// "他给人一种亲切感". Kinds are counted by the other numerals ("三种感觉"), or where 一种 ends the clause or
// stands before a particle, 的, 半 or 多 ("只有一种", "一种的").
bool aKindOf(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  return to == from + 1 && chars[from] == U'一' && to + 1 < chars.size() && chars[to] == U'种' && describedAt(chars, to + 1);
}

// 两头 before an adverb says "both ends", "both sides", and counts nothing: "两头都不讨好", "两头不讨好", "两头也".
// Two head of cattle are counted with what they are ("两头牛"), or where nothing follows ("买了两头").
bool bothEnds(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  return to == from + 1 && chars[from] == U'两' && to + 1 < chars.size() && chars[to] == U'头' &&
         std::binary_search(std::begin(kAdverbs), std::end(kAdverbs), chars.bytes(to + 1, to + 2));
}

// One digit and 分 before a likeness, a cause or a state say that many tenths of it, a share, and count
// nothing: "他有三分像他爸", "七分靠打拼", "三分天注定", "八分饱". Points and minutes are counted ("得了三分",
// "三分钟"), and so is a share of two digits or more ("九十分像"; "十分像" is "very like").
bool shareOfTen(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kShared = U"像似靠天饱醉熟";
  return to == from + 1 && is_digit(chars[from]) && to + 1 < chars.size() && chars[to] == U'分' &&
         kShared.find(chars[to + 1]) != std::u32string_view::npos;
}

// The characters that make a noun with 元 before them in python3-jieba's dictionary ("元素", "元组"), made
// by tools/make_zh_numeral_words.py.
constexpr std::u32string_view kYuanNouns =
#include "textnorm/itn/zh/YuanNounList.inc"
    ;

// Whether an equation, a polynomial or a function is named at `at`.
bool equationAt(const cjk::ScalarText& chars, std::size_t at) {
  static constexpr std::u32string_view kEquations[] = {U"方程", U"多项式", U"函数", U"不等式"};
  return std::any_of(std::begin(kEquations), std::end(kEquations), [&](std::u32string_view word) { return chars.startsWith(at, word); });
}

// 元 after a numeral is money unless it starts a word with what follows it: a noun of 元 names what the
// numeral counts, "五元素理论", "三元组", "三元色" (the tuple, the elements, the primaries), and 元 and 次 before
// an equation's word name its unknowns and its degree, "二元一次方程", "三元方程". Money goes on with no such
// word: "三元钱", "五元一斤", "五元一次".
bool namedWithYuan(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to + 1 < chars.size() && chars[to] == U'元') {
    if (kYuanNouns.find(chars[to + 1]) != std::u32string_view::npos || equationAt(chars, to + 1)) return true;
    return to + 3 < chars.size() && is_digit(chars[to + 1]) && chars[to + 2] == U'次' && equationAt(chars, to + 3);
  }
  return to == from + 1 && from >= 2 && chars[from - 1] == U'元' && is_digit(chars[from - 2]) && to < chars.size() &&
         chars[to] == U'次' && equationAt(chars, to + 1);
}

// Whether a counter before `at` counts what stands at `at`: a noun, no particle, 的, 地 or 之 and no adverb
// that goes on with the next verb ("一人一台电脑"; "一分一秒都", "一年一度的").
bool countedAfterACounter(const cjk::ScalarText& chars, std::size_t at) {
  static constexpr std::u32string_view kNoNoun = U"地之得";
  return at > 0 && kCountingCharacters.find(chars[at - 1]) != std::u32string_view::npos && describedAt(chars, at) &&
         !nothingCountedAt(chars, at) && kNoNoun.find(chars[at]) == std::u32string_view::npos;
}

// The counters of how often and of each one, which make 一X一Y a rate ("一天一次", "一人一个"), and the
// units whose smaller unit follows them, which make it a date, a clock or an amount ("一月一日", "一点一刻",
// "一块一毛").
constexpr std::u32string_view kRates = U"次回遍趟顿下个";
constexpr std::u32string_view kCompoundUnits = U"点點时月元块斤尺丈米";
// The units of a date or a clock, two of which list two dates or times ("三月五月").
constexpr std::u32string_view kDateUnits = U"月日号点點时";

}  // namespace

bool in_word(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  // 几 makes the numeral beside it no number: "几十万", "十几个".
  if ((from > 0 && chars[from - 1] == U'几') || (to < chars.size() && chars[to] == U'几')) return true;
  if (scoreSide(chars, from, to) || upperBound(chars, from) || spokenMoney(chars, from, to) || namesTheHour(chars, from, to)) {
    return false;
  }
  // A numeral right before 岁 or a unit of length or weight is an age or a measure, and a numeral of two
  // characters or more before any counter counts it, unless a word takes in the counter too ("垂涎三尺",
  // "三天两头"): "今年三十岁", "今年三十个人" (年三十 is New Year's Eve), "大三岁" and "高三公分" (大三 and
  // 高三 are school years) are no words here. A day or a year of school named by one numeral stays before
  // other counters: "周一天气", "初三年级".
  static constexpr std::u32string_view kMeasured = U"岁公厘毫米斤克吨寸尺";
  const bool measured = to < chars.size() && (kMeasured.find(chars[to]) != std::u32string_view::npos ||
                                              (to > from + 1 && kCountingCharacters.find(chars[to]) != std::u32string_view::npos));
  return cjk::in_numeral_word(chars, from, to, kNumeralWords) ||
         cjk::in_dictionary_word(chars, from, to, kDictionary, measured ? to + 1 : to) ||
         cjk::in_repeated_counter(chars, from, to, is_numeral) || namesATier(chars, from, to) || namesAPlace(chars, to) ||
         namedAfterACounter(chars, from, to) || mostLikely(chars, from, to) || picksOne(chars, from, to) ||
         aLittle(chars, from, to) || describes(chars, from, to) || saysHowItIsDone(chars, from, to) ||
         notASingleOne(chars, from, to) || asSoonAs(chars, from, to) || together(chars, from, to) ||
         once(chars, from, to) || namesAHoliday(chars, to) || namesAnEvent(chars, from, to) || lunarDate(chars, from, to) || namesACongress(chars, from, to) ||
         namesASchool(chars, from, to) || aCoupleOf(chars, from, to) || onceUponATime(chars, from, to) ||
         byOneself(chars, from, to) || indefinite(chars, from, to) || doneOnce(chars, from, to) ||
         wholeOf(chars, from, to) || oneOfMine(chars, from, to) || firstHand(chars, from, to) ||
         aKindOf(chars, from, to) || doneALittle(chars, from, to) || birthOrder(chars, from, to) || placeholderName(chars, from, to) ||
         oneGroup(chars, from, to) || ofQuality(chars, from, to) || allOver(chars, from, to) ||
         bothEnds(chars, from, to) || shareOfTen(chars, from, to) || aKnack(chars, from, to) || inARow(chars, from, to) || namedWithYuan(chars, from, to) ||
         namesAShape(chars, from, to) || saying::in_saying(chars, from, to) || title::in_title(chars, from, to) ||
         cjk::in_paired_ones(chars, from, to, is_numeral, kRates, kCompoundUnits, countedAfterACounter) ||
         cjk::in_approximate_pair(chars, from, to, is_numeral, kDateUnits);
}

namespace {

// The characters that number with an ordinal: those after which the dictionary holds 第 and three
// numeral runs or more ("第一课", "第三课", "第五课"; "第三者" alone is a word).
const std::u32string& ordinalNouns() {
  static const std::u32string nouns = [] {
    constexpr std::size_t kLeastRuns = 3;
    std::u32string found, counted;
    std::vector<std::size_t> runs;
    for (const std::string_view word : kDictionaryWords) {
      const cjk::ScalarText chars(word);
      if (chars.size() < 3 || chars[0] != U'第') continue;
      const std::size_t end = chars.runEnd(1, is_numeral);
      if (end == 1 || end + 1 != chars.size()) continue;
      // Each word is one run before its noun: count the noun once a word.
      const std::size_t at = counted.find(chars[end]);
      if (at == std::u32string::npos) {
        counted += chars[end];
        runs.push_back(1);
      } else if (++runs[at] == kLeastRuns) {
        found += chars[end];
      }
    }
    return found;
  }();
  return nouns;
}

}  // namespace

bool in_ordinal_word(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to >= chars.size()) return false;
  const bool numbered = kCountingCharacters.find(chars[to]) != std::u32string_view::npos ||
                        ordinalNouns().find(chars[to]) != std::u32string::npos;
  return firstHand(chars, from, to) || cjk::in_dictionary_word(chars, from, to, kDictionary, numbered ? to + 2 : to + 1);
}

bool is_numeral(char32_t c) {
  return is_digit(c) || isTen(c) || isHundred(c) || isThousand(c) || isBig(c);
}

std::optional<int> digit_value(char32_t c) {
  switch (c) {
    case U'零': case U'〇': return 0;
    case U'一': case U'壹': return 1;
    case U'二': case U'两': case U'兩': case U'贰': case U'貳': return 2;
    case U'三': case U'叁': case U'參': return 3;
    case U'四': case U'肆': return 4;
    case U'五': case U'伍': return 5;
    case U'六': case U'陆': case U'陸': return 6;
    case U'七': case U'柒': return 7;
    case U'八': case U'捌': return 8;
    case U'九': case U'玖': return 9;
    default: return std::nullopt;
  }
}

bool is_digit(char32_t c) { return digit_value(c).has_value(); }

bool is_counting_character(char32_t c) { return kCountingCharacters.find(c) != std::u32string_view::npos; }

bool joins_range(char32_t c) { return c == U'到' || c == U'至'; }

std::optional<std::int64_t> parse_section(std::u32string_view chars) {
  const std::size_t n = chars.size();
  if (n == 0) return std::nullopt;
  if (n == 1 && chars[0] == U'零') return 0;
  std::size_t p = n > 1 && chars[0] == U'零' ? 1 : 0;
  std::int64_t value = 0;
  if (!readUnit(chars, p, isThousand, 1000, true, value)) return std::nullopt;
  if (!readUnit(chars, p, isHundred, 100, true, value)) return std::nullopt;
  if (!readUnit(chars, p, isTen, 10, false, value)) return std::nullopt;
  if (p == n) return value;
  if (n - p != 1) return std::nullopt;
  const auto d = digit_value(chars[p]);
  if (!d) return std::nullopt;
  return value + *d * (p == 0 ? 1 : placeAfter(chars[p - 1]));
}

std::optional<std::int64_t> zh_to_number(std::u32string_view chars) {
  if (!plausible(chars)) return std::nullopt;
  std::optional<std::int64_t> large = 0;
  // The text the last big unit read stands in, and its index there.
  std::u32string_view within = chars;
  std::optional<std::size_t> lastBig;
  if (const std::size_t i = findFirst(chars, isLargeBig); i < chars.size()) {
    const std::u32string_view head = chars.substr(0, i);
    std::optional<std::int64_t> multiplier = 1;
    if (i > 0) {
      const std::size_t b = findFirst(head, isSmallBig);
      multiplier = b < head.size() ? smallBigValue(head, b) : parse_section(head);
    }
    large = checked_mul(multiplier, kLargeBig);
    if (!large) return std::nullopt;
    lastBig = i;
  }
  const std::u32string_view rest = lastBig ? afterBig(chars, *lastBig) : chars;
  std::optional<std::int64_t> middle = 0;
  if (const std::size_t k = findFirst(rest, isSmallBig); k < rest.size()) {
    middle = checked_mul(leadingSection(rest, k), kSmallBig);
    if (!middle) return std::nullopt;
    within = rest;
    lastBig = k;
  }
  const auto lower = lastBig ? lowerPart(within, *lastBig) : sectionOrZero(chars);
  return checked_add(checked_add(large, middle), lower);
}

std::optional<std::int64_t> zh_to_number(std::string_view text) {
  return zh_to_number(std::u32string_view(quillory::text::scalars(text)));
}

std::optional<std::string> zh_to_digits(std::u32string_view chars) {
  const auto value = zh_to_number(chars);
  if (!value) return std::nullopt;
  return std::to_string(*value);
}

std::optional<std::string> format_zh_cardinal(std::u32string_view run) { return formatRun(run, format_with_commas, false); }

std::optional<std::string> format_zh_cardinal(std::string_view run) {
  return format_zh_cardinal(std::u32string_view(quillory::text::scalars(run)));
}

std::optional<std::string> format_zh_ordinal(std::u32string_view run) { return formatRun(run, plain, true); }

std::optional<std::string> format_zh_ordinal(std::string_view run) {
  return format_zh_ordinal(std::u32string_view(quillory::text::scalars(run)));
}

namespace {

// The digits of digit words said one by one, as written ("七五" "75"); none where a word is no digit
// or is 两, which counts and is never said as a digit.
std::optional<std::string> digitsAsSaid(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  std::string digits;
  for (std::size_t k = from; k < to; ++k) {
    const auto d = chars[k] == U'两' ? std::nullopt : digit_value(chars[k]);
    if (!d) return std::nullopt;
    digits.push_back(static_cast<char>('0' + *d));
  }
  return digits;
}

// Two digits said after a length in metres are its centimetres, "一米七五" (1.75 m), written as said:
// "1米75", "两米零五" "2米05", as one digit after it is "一米八" "1米8".
std::optional<std::string> centimetresAfterMetres(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to != from + 2 || from < 2 || chars[from - 1] != U'米') return std::nullopt;
  const char32_t metres = chars[from - 2];
  if (!is_numeral(metres) && (metres < U'0' || metres > U'9')) return std::nullopt;
  return digitsAsSaid(chars, from, to);
}

// Two digits said one by one before 折 are a discount in tenths and hundredths of the price, written
// as said: "打八五折" "打85折" (85 %), as one digit before it is "打八折" "打8折".
std::optional<std::string> discountDigits(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to != from + 2 || to == chars.size() || chars[to] != U'折') return std::nullopt;
  return digitsAsSaid(chars, from, to);
}

// A 零 between an amount of 块 or 元 and one digit of a smaller unit is the filler of the missing place, no
// digit said: before 毛 or 角 it is dropped ("十块零五毛" "10块5毛"), before 分 or alone it is kept, as the
// price's fen ("三块零五分" "3块零5分", "两块零五" "2块零5").
std::optional<std::string> smallerUnitAfterAZero(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to != from + 2 || chars[from] != U'零' || from < 2 || (chars[from - 1] != U'块' && chars[from - 1] != U'元')) return std::nullopt;
  const char32_t amount = chars[from - 2];
  const auto digit = chars[from + 1] == U'两' ? std::optional<int>(2) : digit_value(chars[from + 1]);
  if (!digit || (!is_numeral(amount) && (amount < U'0' || amount > U'9'))) return std::nullopt;
  const bool tenths = to < chars.size() && (chars[to] == U'毛' || chars[to] == U'角');
  return (tenths ? "" : "零") + std::to_string(*digit);
}

// Digit words said one by one from a zero are written as said, each zero kept ("零零后" "00后",
// "房间零一" "房间01"): a number said as its value has no zero before it.
std::optional<std::string> zeroLedDigits(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to - from < 2 || chars[from] != U'零') return std::nullopt;
  return digitsAsSaid(chars, from, to);
}

// A 千 that ends a run before a unit of measure is the unit's prefix, kilo: "两千克" is "2千克", "五千瓦"
// "5千瓦", "十二千米" "12千米". Where the run reads with the 千 as a place under a larger unit ("一万两千克")
// the 千 stays the number's.
std::optional<std::string> countOfKiloUnits(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kUnits = U"克米瓦焦帕赫伏卡升";
  if (to < from + 2 || to == chars.size() || !isThousand(chars[to - 1]) || kUnits.find(chars[to]) == std::u32string_view::npos) {
    return std::nullopt;
  }
  const std::u32string_view count = chars.scalars(from, to - 1);
  const bool belowHundred = std::all_of(count.begin(), count.end(), [](char32_t c) { return is_digit(c) || isTen(c); });
  if (!belowHundred && format_zh_cardinal(chars.scalars(from, to))) return std::nullopt;
  const auto written = format_zh_cardinal(count);
  if (!written) return std::nullopt;
  return *written + utf8Of(chars[to - 1]);
}

// A price per unit of one after a short price, an amount of 块 and the digit of its jiao or not ("两块五一斤",
// "三块五一个", "两块一斤"): the jiao's digit is written as the price alone writes it ("三块五" "3块5"), and the 一
// of the unit stays with it ("2块5一斤", "2块一斤").
std::optional<std::string> unitAfterAShortPrice(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to == chars.size() || chars[to - 1] != U'一' || to - from > 2 || from < 2 || chars[from - 1] != U'块') return std::nullopt;
  const char32_t amount = chars[from - 2];
  if ((!is_numeral(amount) && (amount < U'0' || amount > U'9')) || kCountingCharacters.find(chars[to]) == std::u32string_view::npos) {
    return std::nullopt;
  }
  if (to - from == 1) return "一";
  const auto jiao = chars[from] == U'零' ? std::nullopt : digit_value(chars[from]);
  if (!jiao) return std::nullopt;
  return std::to_string(*jiao) + "一";
}

}  // namespace

std::string replace_zh_numbers(std::string_view text) {
  return cjk::rewrite_runs(text, is_numeral, [](const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
    if (auto centimetres = centimetresAfterMetres(chars, from, to)) return centimetres;
    if (auto discount = discountDigits(chars, from, to)) return discount;
    if (auto unit = unitAfterAShortPrice(chars, from, to)) return unit;
    if (in_word(chars, from, to)) return std::optional<std::string>();
    if (auto smaller = smallerUnitAfterAZero(chars, from, to)) return smaller;
    if (auto digits = zeroLedDigits(chars, from, to)) return digits;
    if (auto kilo = countOfKiloUnits(chars, from, to)) return kilo;
    return format_zh_cardinal(chars.scalars(from, to));
  });
}

}  // namespace textnorm::itn::zh::cardinal
