#include "textnorm/itn/ja/Cardinal.h"

#include "textnorm/itn/cjk/CheckedInt.h"
#include "textnorm/itn/cjk/NumeralWord.h"
#include "textnorm/itn/cjk/ScalarText.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

namespace textnorm::itn::ja::cardinal {
namespace {

using cjk::checked_add;
using cjk::checked_mul;

// The first `unit` at or after `from`; chars.size() when there is none.
std::size_t findFrom(std::u32string_view chars, char32_t unit, std::size_t from) {
  const auto at = chars.find(unit, from);
  return at == std::u32string_view::npos ? chars.size() : at;
}

bool isHundred(char32_t c) { return c == U'百'; }
bool isTen(char32_t c) { return c == U'十'; }

// The multiplier of a large unit found at `at` (reading from `p`): 1 when nothing precedes it,
// else the group in front.
std::optional<std::int64_t> multiplierBefore(std::u32string_view chars, std::size_t p, std::size_t at) {
  if (at == p) return 1;
  return parse_group(chars.substr(p, at - p));
}

// Words that a numeral character is part of, beside the dictionary's below: counts stay numbers
// ("一人" is "1人", "一度" "1度"); these are words whose numeral counts nothing.
constexpr cjk::NumeralWord kNumeralWords[] = {
    {U"", U"一", U"番"},     {U"", U"一", U"体"},     {U"", U"一", U"層"},     {U"", U"一", U"方"},
    {U"", U"一", U"部"},     {U"", U"一", U"種"},     {U"", U"一", U"段"},     {U"", U"一", U"貫"},
    {U"", U"万一", U""},     {U"", U"一", U"昨"},     {U"", U"一", U"寸"},     {U"", U"一", U"先"},
    // 一面 "all over", "one aspect", and the words whose numeral names a kind that ipadic holds as a count and
    // a noun, or not at all: a calico cat, a love triangle, an idiom of four characters, the imperial regalia,
    // the dolls of the boys' festival, and the place Kujukuri.
    {U"", U"一", U"面"},     {U"", U"一", U"様"},     {U"", U"三", U"毛猫"},   {U"", U"三", U"角関係"}, {U"", U"四", U"字熟語"},
    {U"", U"三", U"種の神器"}, {U"", U"五", U"月人形"}, {U"", U"九十九", U"里"},
};

// The words of mecab-ipadic's dictionary that hold a numeral which counts nothing ("三日坊主",
// "一石二鳥", "十人十色", "三日月", "一郎"), made by tools/make_ja_numeral_words.py; none is longer
// than 8 characters.
constexpr std::string_view kDictionaryWords[] = {
#include "textnorm/itn/ja/NumeralWordList.inc"
};
constexpr cjk::NumeralDictionary kDictionary{kDictionaryWords, std::size(kDictionaryWords), 8, is_numeral};

// Sayings and set phrases whose counts count nothing, said as a whole ("三度目の正直", the third time
// lucky; "一目置く", to look up to; "一文無し", penniless; "十五夜", the night of the full moon), and places
// named so ("二子玉川"), sorted by their UTF-8 bytes; the same counts outside them read ("三度目に").
constexpr std::string_view kSayingWords[] = {
    "一から十まで", "一か八か", "一を聞いて十を知る", "一人旅", "一件落着", "一回り", "一姫二太郎",
    "一富士二鷹三茄子", "一寸の虫にも五分の魂", "一役買", "一手に引き受け", "一手間", "一文無し",
    "一本取られ", "一枚上手", "一目置", "一筆書", "一線を画", "一足先", "一足早",
    "三つ子の魂百まで", "三人寄れば文殊の知恵", "三十六計逃げるに如かず", "三度の飯", "三度目の正直", "九死に一生",
    "二兎を追う者は一兎をも得ず", "二子玉川", "二度あることは三度ある", "人の噂も七十五日", "仏の顔も三度", "十五夜",
    "十年一昔", "十把一絡げ", "千里の道も一歩から", "四十にして惑わず", "悪事千里を走る", "早起きは三文の徳",
    "桃栗三年柿八年", "百も承知", "百聞は一見に如かず", "石の上にも三年", "腹八分目",
};
constexpr cjk::NumeralDictionary kSayings{kSayingWords, std::size(kSayingWords), 13, is_numeral};

// A numeral and the counter after it that 的 makes an adjective of, or 化 a noun of its making: "一時的"
// (passing), "二次的" (secondary), "三次元的", "一本化" (unifying), "二極化"; the counter is one or two kanji
// that are no numerals.
bool beforeAdjectiveSuffix(const cjk::ScalarText& chars, std::size_t to) {
  for (std::size_t k = to; k < chars.size() && k < to + 3; ++k) {
    if (chars[k] == U'的' || chars[k] == U'化') return k > to;
    if (chars[k] < U'\u4E00' || chars[k] > U'\u9FFF' || is_numeral(chars[k])) return false;
  }
  return false;
}

// Words of a numeral and a counter that mean no count of it: 十分 (enough: 十分な, 十分に) and 一口
// (a mouthful, in a word: 一口食べる, 一口サイズ). Each is the count where what stands beside it
// counts: a time word for the minutes (an hour before them, "三時十分", a word that counts time
// before, "約十分", "あと十分", a span of time after, "十分間", "十分後", "十分ほど"), an amount or a
// share word after the mouthfuls ("一口千円", "一口あたり").
struct CountWord {
  std::u32string_view run, counter;
  std::initializer_list<std::u32string_view> countsBefore, countsAfter;
  bool numberAfterCounts;
};
const CountWord kCountWords[] = {
    {U"十", U"分", {U"時", U"約", U"あと", U"毎", U"残り", U"各"},
     {U"間", U"前", U"後", U"過ぎ", U"すぎ", U"以内", U"以上", U"程度", U"ほど", U"くらい", U"ぐらい", U"頃", U"ごろ",
      U"おき", U"遅れ", U"早く", U"遅く"},
     false},
    {U"一", U"口", {}, {U"あたり", U"当たり", U"につき", U"以上", U"から"}, true},
};

bool isNumber(char32_t c) { return is_numeral(c) || (c >= U'0' && c <= U'9'); }

// Whether a side of a range stands beside [from, to): a joiner and a number after it, or a number,
// the counter or not, and a joiner before it ("五分から十分", "五から十分", "十分から十五分"). Both
// sides of a range count alike.
bool sideOfRange(const cjk::ScalarText& chars, std::size_t from, std::size_t to, std::u32string_view counter) {
  static constexpr std::u32string_view kJoiners[] = {U"から", U"〜", U"～"};
  for (const std::u32string_view joiner : kJoiners) {
    if (chars.startsWith(to, joiner) && to + joiner.size() < chars.size() && isNumber(chars[to + joiner.size()])) return true;
    if (from < joiner.size() || chars.scalars(from - joiner.size(), from) != joiner) continue;
    std::size_t before = from - joiner.size();
    if (before >= counter.size() && chars.scalars(before - counter.size(), before) == counter) before -= counter.size();
    if (before > 0 && isNumber(chars[before - 1])) return true;
  }
  return false;
}

bool isCountWord(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  for (const auto& word : kCountWords) {
    if (chars.scalars(from, to) != word.run || !chars.startsWith(to, word.counter)) continue;
    const std::size_t after = to + word.counter.size();
    if (sideOfRange(chars, from, after, word.counter)) return false;
    for (const auto cue : word.countsBefore) {
      if (from >= cue.size() && chars.startsWith(from - cue.size(), cue)) return false;
    }
    for (const auto cue : word.countsAfter) {
      if (chars.startsWith(after, cue)) return false;
    }
    if (word.numberAfterCounts && after < chars.size() && (is_numeral(chars[after]) || (chars[after] >= U'0' && chars[after] <= U'9'))) {
      return false;
    }
    return true;
  }
  return false;
}

// A run of large units alone is said in no number (ten thousand is 一万, never 万 alone): it is part of
// a word, "前兆" (an omen), "兆候", "万人受け" (for everyone), "億万長者", "万灯".
bool onlyLargeUnits(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to; ++k) {
    if (chars[k] != U'万' && chars[k] != U'億' && chars[k] != U'兆') return false;
  }
  return true;
}

// 数 or 何 before a numeral, or 数 after one, makes it an approximate count, no number: "数百人" (some
// hundreds), "何十年も" (tens of years), "十数人" (ten-odd), as 几 does in Chinese.
bool approximate(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  return (from > 0 && (chars[from - 1] == U'数' || chars[from - 1] == U'何')) || (to < chars.size() && chars[to] == U'数');
}

// The continuative forms of mecab-ipadic's verbs of one kanji and kana ("惚れ", "休み"), made by
// tools/make_ja_numeral_words.py.
constexpr std::string_view kContinuativeForms[] = {
#include "textnorm/itn/ja/ContinuativeList.inc"
};

bool isKana(char32_t c) { return c >= U'\u3041' && c <= U'\u30FF'; }
constexpr cjk::CharClass isKanji = cjk::is_ideograph;

// A thousand or more before 歳 or 才 is no one's age: the word it makes names a place or wishes a long
// life, "千歳" (Chitose), "万歳", "万才"; an age counts below it ("百二十歳").
bool pastAnyAge(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to >= chars.size() || (chars[to] != U'歳' && chars[to] != U'才')) return false;
  const auto years = kanji_to_number(chars.scalars(from, to));
  return years && *years >= 1000;
}

// A lone 一, a counter or none, and a verb's continuative form used as a noun (before する, a particle,
// だ, a mark or the end) make a noun of one act, no count: "一目惚れした", "一休みしよう", "一人勝ちの",
// "一儲けする". A count goes on as a verb ("一個買いました", "一冊読み終えた"), counts a unit of time or
// age ("一日休み"), or has another numeral ("三人勝ち"); the forms ipadic also spells as suffixes of a
// count are left out of the list ("一口当たり", per mouthful).
bool nounOfOneAct(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kTimeAndAge = U"年月日時分秒週歳才";
  static constexpr std::u32string_view kAfterANoun = U"しすさせのをがはにでもとだ";
  if (to != from + 1 || chars[from] != U'一') return false;
  for (std::size_t form = to; form <= to + 1 && form < chars.size(); ++form) {
    if (form > to && (isKana(chars[to]) || is_numeral(chars[to]) || kTimeAndAge.find(chars[to]) != std::u32string_view::npos)) break;
    std::size_t end = form + 1;
    while (end < chars.size() && chars[end] >= U'\u3041' && chars[end] <= U'\u309F') ++end;
    // The form is the kanji and the longest listed run of its kana; what follows it tells a noun, and a
    // kanji after it goes on with a verb ("読み終えた").
    for (std::size_t stop = end; stop > form + 1; --stop) {
      if (!std::binary_search(std::begin(kContinuativeForms), std::end(kContinuativeForms), chars.bytes(form, stop))) continue;
      if (stop == chars.size() || kAfterANoun.find(chars[stop]) != std::u32string_view::npos) return true;
      if (!isKana(chars[stop]) && !isKanji(chars[stop])) return true;
    }
  }
  return false;
}

// A lone 一 and a counter before も, with a negation later in the sentence, say "not a single one"
// and count nothing: "一人もいない", "一度も行ったことがない", "一円も払わない". Without the negation も
// adds a count ("一人も二人も来た").
bool notASingleOne(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kNegations[] = {U"ない", U"なかっ", U"ません", U"ず", U"ぬ"};
  static constexpr std::u32string_view kSentenceEnds = U"。！？!?";
  if (to != from + 1 || chars[from] != U'一') return false;
  std::size_t mo = to;
  while (mo < to + 2 && mo < chars.size() && isKanji(chars[mo]) && !is_numeral(chars[mo])) ++mo;
  if (mo == to || mo >= chars.size() || chars[mo] != U'も') return false;
  for (std::size_t k = mo + 1; k < chars.size() && kSentenceEnds.find(chars[k]) == std::u32string_view::npos; ++k) {
    if (is_numeral(chars[k])) return false;
    for (const std::u32string_view negation : kNegations) {
      if (chars.startsWith(k, negation)) return true;
    }
  }
  return false;
}

// A lone 一, a counter of one kanji and 中 say "all through" it and count nothing: "一晩中", "一夏中"
// (as ipadic's "一日中", "一年中").
bool allThrough(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  return to == from + 1 && chars[from] == U'一' && to + 1 < chars.size() && isKanji(chars[to]) && !is_numeral(chars[to]) &&
         chars[to + 1] == U'中';
}

bool startsWithAny(const cjk::ScalarText& chars, std::size_t at, std::initializer_list<std::u32string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::u32string_view word) { return chars.startsWith(at, word); });
}

// 一時 before a noun of kanji or before は is "for a while", "at one time": "一時停止", "一時帰国",
// "一時は危なかった". The hour one is what a clock word stands beside: a period of the day before it
// ("午後一時帰宅"), or after it its half, minutes, span or place on the clock ("一時半", "一時間", "一時頃",
// "一時過ぎ", "一時前", "一時以降"), a kana particle ("一時に").
bool forAWhile(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kClockAfter = U"半間頃過前後分迄以丁";
  if (to != from + 1 || chars[from] != U'一' || to + 1 >= chars.size() || chars[to] != U'時') return false;
  for (const std::u32string_view period : {U"午前", U"午後", U"朝", U"夜", U"夕方", U"深夜", U"未明", U"正午"}) {
    if (from >= period.size() && chars.scalars(from - period.size(), from) == period) return false;
  }
  const char32_t next = chars[to + 1];
  if (next == U'は') return true;
  return isKanji(next) && !is_numeral(next) && kClockAfter.find(next) == std::u32string_view::npos;
}

// A numeral before 重 says how many times over, "double", "triple": "二重に確認する", "三重構造", "八重桜",
// which counts nothing; 重 that begins another word after it ("重要", "重量") is no fold.
bool timesOver(const cjk::ScalarText& chars, std::size_t to) {
  static constexpr std::u32string_view kOtherWords = U"要量大点視";
  return to < chars.size() && chars[to] == U'重' &&
         (to + 1 == chars.size() || kOtherWords.find(chars[to + 1]) == std::u32string_view::npos);
}

// A lone 一 and a noun of one act before で or に say "at a single", "in one": "一目で分かった", "一息で",
// "一言で言えば", "一気に", "一発で合格".
bool inOneAct(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kActs = U"目息言声撃発気挙瞬";
  return to == from + 1 && chars[from] == U'一' && to + 1 < chars.size() && kActs.find(chars[to]) != std::u32string_view::npos &&
         (chars[to + 1] == U'で' || chars[to + 1] == U'に');
}

// 一人 and 二人 said ひとり and ふたり before きり or ぼっち say "all alone", "just the two": "二人きりで",
// "一人っきり", "一人ぼっち", and 一人 before で "by oneself": "一人で行く" (but for the copula, "一人です");
// a count reads ("三人で", "二人で").
bool alone(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (to != from + 1 || (chars[from] != U'一' && chars[from] != U'二') || to >= chars.size() || chars[to] != U'人') return false;
  if (chars[from] == U'一' && chars.startsWith(to + 1, U"で") && !startsWithAny(chars, to + 1, {U"です", U"でし"})) return true;
  return startsWithAny(chars, to + 1, {U"きり", U"っきり", U"ぼっち"});
}

// 一度, 一杯 and 一通り, which ipadic also lists as adverbs or adverbial nouns, say "once", "full", "a lot", "a
// drink" and "through", and count nothing where no noun they count follows (の and a noun: "一杯のコーヒー",
// "一度の失敗", "一通りの方法"), no object they count stands before them (を: "水を一杯"), no ordinal's 目
// follows, and 度 is no degree of heat (a word of temperature before it, "気温が一度上がった"): "一度だけ行った",
// "お腹が一杯", "一杯やろう", "一通り読んだ". Another numeral counts.
bool adverbOfACount(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kCounters[] = {U"度", U"杯", U"通り"};
  static constexpr std::u32string_view kHeat[] = {U"気温", U"温度", U"体温", U"水温", U"室温", U"熱"};
  if (to != from + 1 || chars[from] != U'一' || (from > 0 && chars[from - 1] == U'を')) return false;
  const auto counter = std::find_if(std::begin(kCounters), std::end(kCounters), [&](std::u32string_view c) { return chars.startsWith(to, c); });
  if (counter == std::end(kCounters)) return false;
  const std::size_t after = to + counter->size();
  if (after < chars.size() && (chars[after] == U'の' || chars[after] == U'目')) return false;
  if (*counter != U"度") return true;
  for (std::size_t k = from; k > 0 && from - k < 4; --k) {
    for (const std::u32string_view heat : kHeat) {
      if (k >= heat.size() && chars.scalars(k - heat.size(), k) == heat) return false;
    }
  }
  return true;
}

// 一人前 before に or な says "full-fledged": "一人前になった", "一人前に扱う", "一人前な口をきく"; before の, a
// copula or alone it is one serving ("一人前のラーメン", "一人前です"), as "三人前" is three.
bool fullFledged(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  return to == from + 1 && chars[from] == U'一' && chars.startsWith(to, U"人前") && to + 2 < chars.size() &&
         (chars[to + 2] == U'に' || chars[to + 2] == U'な');
}

// A lone 一 and a counter before ずつ say "one at a time", "step by step", and count nothing: "一歩ずつ進む",
// "一人ずつ入る", "一枚ずつ"; more than one at a time is counted ("三個ずつ").
bool oneAtATime(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  return to == from + 1 && chars[from] == U'一' && to + 1 < chars.size() && isKanji(chars[to]) && !is_numeral(chars[to]) &&
         chars.startsWith(to + 1, U"ずつ");
}

// One numeral before 男 or 女 names a child by the place of its birth and counts nothing: "三男の太郎" (the
// third son), "二女". Children are counted with a numeral on both ("二男一女": two sons and a daughter).
bool childByBirth(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  const auto child = [&](std::size_t at) { return at < chars.size() && (chars[at] == U'男' || chars[at] == U'女'); };
  if (to != from + 1 || chars[from] == U'〇' || chars[from] == U'零' || !child(to)) return false;
  const bool countedAfter = to + 1 < chars.size() && is_numeral(chars[to + 1]) && child(to + 2);
  const bool countedBefore = from >= 2 && child(from - 1) && is_numeral(chars[from - 2]);
  return !countedAfter && !countedBefore;
}

// A lone 一 before から and what is done from it says "from scratch" and counts nothing: "一から始める",
// "一から出直す", "一からやり直す". A range goes on with its other number ("一から三まで", "一から10"), and a
// particle after から leaves the number ("一からよ", "一からです").
bool fromScratch(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kParticles = U"よねなだでもはがをにとのへ";
  if (to != from + 1 || chars[from] != U'一' || !chars.startsWith(to, U"から") || to + 2 >= chars.size()) return false;
  const char32_t next = chars[to + 2];
  return (isKanji(next) || (isKana(next) && kParticles.find(next) == std::u32string_view::npos)) && !is_numeral(next);
}

}  // namespace

namespace {

// A numeral between the name of an era and 年 is the era's year, which no word takes in: the
// dictionary's names that would start inside the era's ("和七" inside "昭和七年", and the dictionary is
// older than 令和) say nothing of it.
bool eraYear(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  static constexpr std::u32string_view kEras[] = {U"明治", U"大正", U"昭和", U"平成", U"令和"};
  return chars.startsWith(to, U"年") && std::any_of(std::begin(kEras), std::end(kEras), [&](std::u32string_view era) {
           return from >= era.size() && chars.scalars(from - era.size(), from) == era;
         });
}

// The counters of how often and of each one, which make 一X一Y a rate ("一日一回", "一人一個"), and the units
// whose smaller unit follows them, which make it a date, a clock or an amount ("一月一日", "一時一分").
constexpr std::u32string_view kRates = U"回個";
constexpr std::u32string_view kCompoundUnits = U"時月円点";
// The units of a date or a clock, two of which list two dates or times ("三月五月").
constexpr std::u32string_view kDateUnits = U"月日時";

}  // namespace

bool in_word(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  if (eraYear(chars, from, to)) return false;
  return forAWhile(chars, from, to) || timesOver(chars, to) || inOneAct(chars, from, to) || alone(chars, from, to) ||
         approximate(chars, from, to) || onlyLargeUnits(chars, from, to) || cjk::in_numeral_word(chars, from, to, kNumeralWords) || cjk::in_dictionary_word(chars, from, to, kDictionary) ||
         cjk::in_dictionary_word(chars, from, to, kSayings) ||
         cjk::in_repeated_counter(chars, from, to, is_numeral) || beforeAdjectiveSuffix(chars, to) ||
         isCountWord(chars, from, to) || nounOfOneAct(chars, from, to) || notASingleOne(chars, from, to) ||
         allThrough(chars, from, to) || pastAnyAge(chars, from, to) || adverbOfACount(chars, from, to) ||
         fullFledged(chars, from, to) || oneAtATime(chars, from, to) || fromScratch(chars, from, to) ||
         childByBirth(chars, from, to) || cjk::in_paired_ones(chars, from, to, is_numeral, kRates, kCompoundUnits) ||
         cjk::in_approximate_pair(chars, from, to, is_numeral, kDateUnits);
}

bool is_numeral(char32_t c) {
  switch (c) {
    case U'〇': case U'零': case U'一': case U'二': case U'三': case U'四': case U'五': case U'六':
    case U'七': case U'八': case U'九': case U'十': case U'百': case U'千': case U'万': case U'億':
    case U'兆':
      return true;
    default:
      return false;
  }
}

std::optional<int> digit_value(char32_t c) {
  switch (c) {
    case U'〇': case U'零': return 0;
    case U'一': return 1;
    case U'二': return 2;
    case U'三': return 3;
    case U'四': return 4;
    case U'五': return 5;
    case U'六': return 6;
    case U'七': return 7;
    case U'八': return 8;
    case U'九': return 9;
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> parse_group(std::u32string_view chars) {
  const std::size_t n = chars.size();
  std::int64_t value = 0;
  std::size_t p = 0;
  // 千 counts only as the first or second character, so it is looked for in the whole list.
  const std::size_t thousands = findFrom(chars, U'千', 0);
  if (thousands == 0) {
    value = 1000;
    p = 1;
  } else if (thousands == 1 && thousands < n) {
    const auto d = digit_value(chars[0]);
    if (!d) return std::nullopt;
    value = *d * 1000;
    p = 2;
  } else if (thousands < n) {
    return std::nullopt;
  }
  if (p < n && !cjk::read_unit(chars, p, isHundred, 100, digit_value, value)) return std::nullopt;
  if (p < n && !cjk::read_unit(chars, p, isTen, 10, digit_value, value)) return std::nullopt;
  if (p == n) return value;
  if (n - p != 1) return std::nullopt;
  const auto d = digit_value(chars[p]);
  if (!d) return std::nullopt;
  return value + *d;
}

std::optional<std::int64_t> kanji_to_number(std::u32string_view chars) {
  if (chars.empty() || chars.size() > cjk::kLongestNumeral) return std::nullopt;
  for (const char32_t c : chars) {
    if (!is_numeral(c)) return std::nullopt;
  }
  std::optional<std::int64_t> total = 0;
  std::size_t p = 0;
  const struct {
    char32_t unit;
    std::int64_t weight;
  } larges[] = {{U'兆', 1'000'000'000'000}, {U'億', 100'000'000}, {U'万', 10'000}};
  for (const auto& large : larges) {
    const std::size_t at = findFrom(chars, large.unit, p);
    if (at == chars.size()) continue;
    total = checked_add(total, checked_mul(multiplierBefore(chars, p, at), large.weight));
    if (!total) return std::nullopt;
    p = at + 1;
  }
  if (p == chars.size()) return total;
  return checked_add(total, parse_group(chars.substr(p)));
}

std::optional<std::int64_t> kanji_to_number(std::string_view text) {
  return kanji_to_number(std::u32string_view(quillory::text::scalars(text)));
}

std::optional<std::string> kanji_to_digits(std::u32string_view chars) {
  const auto value = kanji_to_number(chars);
  if (!value) return std::nullopt;
  return std::to_string(*value);
}

namespace {

bool isUnit(char32_t c) { return c == U'十' || c == U'百' || c == U'千' || c == U'万' || c == U'億' || c == U'兆'; }

// A lone digit before 、 and a number of the next digit and its units alone is the first of an
// approximate pair that shares those units: "五、六十歳" is fifty or sixty, "二、三百人" two or three
// hundred. The units that digit counts, "十" there; empty when the run is no such digit.
std::u32string_view sharedUnits(const cjk::ScalarText& chars, std::size_t from, std::size_t to) {
  const auto digit = digit_value(chars[from]);
  if (to != from + 1 || !digit || to + 2 >= chars.size() || (chars[to] != U'、' && chars[to] != U'，')) return {};
  const auto next = digit_value(chars[to + 1]);
  std::size_t end = to + 2;
  while (end < chars.size() && isUnit(chars[end])) ++end;
  if (!next || *next != *digit + 1 || end == to + 2 || (end < chars.size() && is_numeral(chars[end]))) return {};
  return chars.scalars(to + 2, end);
}

}  // namespace

std::string replace_kanji_numbers(std::string_view text) {
  return cjk::rewrite_runs(text, is_numeral, [](const cjk::ScalarText& chars, std::size_t from, std::size_t to) -> std::optional<std::string> {
    if (in_word(chars, from, to)) return std::nullopt;
    const std::u32string_view units = sharedUnits(chars, from, to);
    const auto value = kanji_to_number(std::u32string(chars.scalars(from, to)) + std::u32string(units));
    if (!value) return std::nullopt;
    return format_with_commas(*value);
  });
}

std::string write_score_zeros(std::string_view text) {
  static constexpr std::string_view kZero = "ゼロ", kVersus = "対";
  const auto digitAt = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = text.find(kZero); at != std::string_view::npos; at = text.find(kZero, at + kZero.size())) {
    const std::size_t end = at + kZero.size();
    const bool afterVersus = at > kVersus.size() && text.substr(at - kVersus.size(), kVersus.size()) == kVersus &&
                             digitAt(at - kVersus.size() - 1);
    const bool beforeVersus = text.substr(end, kVersus.size()) == kVersus && digitAt(end + kVersus.size());
    if (!afterVersus && !beforeVersus) continue;
    out += text.substr(copied, at - copied);
    out += '0';
    copied = end;
  }
  out += text.substr(copied);
  return out;
}

}  // namespace textnorm::itn::ja::cardinal
