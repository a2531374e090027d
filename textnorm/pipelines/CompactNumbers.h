#pragma once
// Chinese and Japanese numbers whose reading hangs on the characters around them, read before the
// grammars see the text: a grammar reads a number by its shape, and every such case it weighs
// against every other shape of number grows it by their product. So the cases are told here, on
// the text, and written in a form the grammars read as they stand.
#include "textnorm/itn/cjk/CodeName.h"

#include <string>
#include <string_view>
#include <vector>

namespace textnorm::fst {

// The length of the dash or wave at `at` that parts the sides of a range or a score ("-", the en
// and em dashes, the full-width hyphen, the waves), or 0.
std::size_t compact_dash_at(std::string_view text, std::size_t at);

// How a language writes and says a range whose side carries a scale character.
struct ScaledRange {
  std::vector<std::string_view> scales;  // the scale characters, "万", "千万"
  std::string_view word;                 // said between the sides, "到"
  std::string_view two;                  // a lone 2 before a scaled second side, or empty
  bool longVowelDash = false;            // "ー" between two numbers is a dash ("100ー200円")
};

// Two numbers parted by a dash or a wave, one of them or both with a scale character after it
// ("1万-2万元", "1.5万~2万", "1-2万元", "3千〜5千人"), are a range: the dash is written as the range
// word, so that the grammars read each side with its scale alone ("1万到2万元" -> 一万到两万元). The
// first side may carry a word after its scale where the second has a scale too ("1万元-2万元",
// "1万元-2万人": each side is said with its own word). A lone 2 before a
// scaled second side is written as the language says it there ("2-3万元" -> 两到三万元). A number
// glued to a digit, a letter, a point or a colon before it is none. Where `longVowelDash` is set,
// the long vowel mark between two numbers without a scale is written as the wave the grammars
// read as a dash ("100ー200円" -> "100〜200円").
std::string withScaledRanges(std::string_view text, const ScaledRange& range);

// The words that make two numbers beside them a score or a ratio: before them, with up to two
// joins between or none, and after them (`core/ScoreWords`).
struct ScoreWords {
  std::vector<std::string_view> before, after, joins;
};

// Two numbers of one or two digits with a dash or a wave between them, alone, beside a word of a
// score are a score, not a range: the dash is written as the colon the grammars read a score by
// ("比分2-1" -> 比分2:1 -> 比分二比一, "3-1击败", "スコアは2-1"). A side of three digits, or a number
// glued to another, is none ("112-1获胜" is a range).
std::string withDashedScores(std::string_view text, const ScoreWords& cues);

// Two numbers in an hour's shape with a colon between them ("16:10", "16：10"), alone, beside a
// noun whose shape a ratio gives (`core/ScoreCues`: a screen's, a picture's; before them with up
// to two joins or after them) are a ratio, not a time: the colon is written as the ratio word,
// which the grammars read between two counts ("16:10的显示器" -> 16比10的显示器 -> 十六比十的显示器),
// the minutes' zero left out ("16:09" -> 16比9).
std::string withShapedRatios(std::string_view text, const ScoreWords& shapes, std::string_view ratioWord);

// How a language says the dashed pairs no range is.
struct CompactPairWords {
  std::string_view ratio;      // said between the sides of a score ("比", "対")
  std::string_view rangeWord;  // said between the years of a season its digits say ("到"), or empty
  std::string_view blockJoin;  // said between the numbers of a block address ("の"), or empty
  std::vector<std::string_view> hoursWords;  // before hours from one to another ("营业时间9-5"), no score
  std::string_view ordinalRange = "";        // said between two ranks that go up after 第 ("から"), or empty
  std::vector<std::string_view> places = {};  // after a pair of an address's numbers ("1-1号楼"), no score
  std::vector<std::string_view> blockParts = {};  // before the last numbers of a block address ("3丁目2-1")
};

// Numbers joined by a hyphen that no range is, alone: two of one or two digits whose second is no
// more than the first are a score ("比赛3-1结束" -> 比赛3比1结束, "3-1の勝利" -> 3対1の勝利); a year and a
// month of one or two digits are a year-month, written with their signs ("2024-03发布" -> 2024年3月发布),
// but before a sign of a date; a year and the last two digits of the next one are a season, said
// digit by digit with `rangeWord` where it is set ("2022-23赛季" -> 二零二二到二三赛季), else left as a
// range; and, where `blockJoin` is set, three or four numbers of four digits at most, the first of
// one or two and the last of three at most, none with a leading zero, are a block address
// ("六本木6-10-1" -> 六本木6の10の1), as are two after a part of one (`blockParts`: "3丁目2-1" ->
// 3丁目2の1); where `ordinalRange` is set, two ranks after 第 that go up are a
// range of ranks ("第1-3位" -> 第1から3位).
// A number glued to a digit, a letter, a point, a colon or a slash before it, a side with a
// leading zero or a decimal is none; nor is a score a pair right after a word of opening or
// working hours, which goes from one hour to a later one past noon ("营业时间9-5"), or before a
// word of a place it numbers (`places`: "1-1号楼") or a date's sign.
std::string withCompactPairs(std::string_view text, const CompactPairWords& words);

// A currency's name is said after its amount only ("100元"): where one stands right before a
// number, and after no digit ("元100", "美元100", "公元10000年"), the word joiner U+2060 is written
// between them, so that the grammars read the number alone, and `withoutJoiners` takes it out of
// what they say.
std::string withNamesApart(std::string_view text, const std::vector<std::string_view>& names);
std::string withoutJoiners(std::string spoken);

// A currency's sign and its name after the amount, in the language's words ({"$", "美元"}).
struct SignName {
  std::string_view sign, name;
};

// An amount after a currency's sign with a scale character after it ("$5亿", "¥1.2万", "€3千万")
// is said with the scale before the currency's name, as the language says it ("5亿美元" ->
// 五亿美元, not 五美元亿): the sign is written as the name after the scale. So is a sign before a range,
// with a blank between or none, a scale after either side or none ("$5-10亿" -> 5-10亿美元, "$ 5-10"
// -> 5-10美元). A sign and a blank before hours and minutes are no part of the clock ("$ 12:30"): the
// word joiner is written before it. `signs` holds the longer signs before their tails ("HK$" before
// "$"), `scales` the longer scales before their parts.
std::string withSignsAfterScales(std::string_view text, const std::vector<SignName>& signs,
                                 const std::vector<std::string_view>& scales);

// The grammars know the written ordinals up to 100 only ("第100名", ja "100番目", "100位"): a
// larger one would be read as the table's ordinal of its last digits after the others said alone
// ("第123" -> 第一二十三). Its number is parted from the ordinal's mark before it (`before`, "第") or
// after it (`after`, "番目") by the word joiner, so that the grammars say it as the count it is
// ("第123名" -> 第一百二十三名, "第1,000位" -> 第一千位); `withoutJoiners` takes the joiner out again.
// So is a decimal after the mark ("第3.5代" -> 第三点五代). A number with a leading zero is a code
// the grammars say digit by digit either way.
std::string withLongOrdinalsApart(std::string_view text, const std::vector<std::string_view>& before,
                                  const std::vector<std::string_view>& after);

// A Chinese year is said digit by digit, a count of years as the number: a round hundred or thousand
// of four digits before 年间, and a round thousand but 2000 before 年 and 的, 后 or 之, are a count
// ("1000年的等待", "1000年后的世界", "1900年间"), unless a word that opens a year or a point of time
// stands before ("自1000年后", "公元1000年") or a season or a point of time after 的 ("1000年的冬天"). The word joiner is written between the number and 年, so
// that the grammars read the number alone; `withoutJoiners` takes it out again.
std::string withCountedYearsApart(std::string_view text);

// Three groups of digits or more parted by points are no decimal. A year of four digits, a month
// and a day ("2024.3.15", "1999.12.01") are a date, written with the signs of its parts
// ("2024年3月15日"), which the grammars read; any other run is an address or a version
// ("192.168.1.1", "V2.1.3"), each group said digit by digit in the digits' characters with 点
// between them (一九二点一六八点一点一), as Chinese and Japanese say them. A run glued to a point, a
// colon or a slash before it is none.
std::string withDottedGroups(std::string_view text);

// The words that make hours, minutes and seconds after them a time taken: before them with one
// join between or none ("用时2:15:30", "所要時間は1:02:03"), and the units a duration is written with.
// A unit of a duration, as said after one and after more.
struct DurationUnit {
  DurationUnit(const char* both) : one(both), many(both) {}
  DurationUnit(std::string_view one, std::string_view many) : one(one), many(many) {}
  std::string_view one, many;
};
struct DurationWords {
  std::vector<std::string_view> cues, joins;
  DurationUnit hours, minutes, seconds;
  // What stands between a count and its unit and between two parts (nothing in Chinese and
  // Japanese, a blank elsewhere), and the word before the last part ("und"), if any.
  std::string_view apart = "";
  std::string_view lastJoin = "";
  // Whether a cue is a word of its own, no letter before it.
  bool wholeCues = false;
  // Whether minutes and seconds with a decimal after them are a time taken whatever stands
  // before them ("1:23.456", a lap), the seconds said with the decimal.
  bool laps = false;
  // The words that make two parts after them minutes and seconds, a length ("时长12:34",
  // "再生時間3:45"), and those that make them hours and minutes ("所要時間1:30").
  std::vector<std::string_view> minuteCues = {}, hourCues = {};
  // The words after hours, minutes and seconds and one blank that make them a time taken too
  // (Hindi "1:45:30 लगा", "2:08:30 में").
  std::vector<std::string_view> cuesAfter = {};
  // The mark between the seconds and their decimal ("1:23,456" in German), and another read as it
  // and written as it (the point of timing boards, "1:23.456"), but before three zeros, which are
  // a group of thousands ("1:25.000").
  char decimalMark = '.';
  char otherMark = 0;
};

// Hours, minutes and seconds parted by colons after a word of time taken (or before one of
// `cuesAfter`) are a duration, not a
// clock time: written with the units ("用时2:15:30" -> 用时2小时15分30秒, "Zeit: 1:23:45" -> "Zeit:
// 1 Stunde 23 Minuten und 45 Sekunden"), each part without its leading zero and a part of zero
// left out ("1:00:05" -> 1小时5秒). Two parts after a word of a length are minutes and seconds
// ("时长12:34" -> 时长12分34秒), after a word of a time taken that `hourCues` holds hours and minutes
// ("所要時間1:30" -> 所要時間1時間30分). Where `laps` is set, minutes and seconds with a decimal after
// them are a time taken too ("圈速是1:23.456" -> 圈速是1分23.456秒, "0:10.49" -> 10.49秒), and the
// seconds of hours, minutes and seconds after a cue may carry one ("成绩是2:15:30.5").
std::string withDurations(std::string_view text, const DurationWords& words);

// A degree sign after a number that no scale's letter follows is an angle's, said as `word`
// ("45°" -> 45度); "45°C" and "45°F" stay for the grammars' temperatures.
std::string withAngleDegrees(std::string_view text, std::string_view word);

// The seconds of a clock at the full minute are not said, as the hours and minutes of one are
// ("08:00:00" -> 08:00, "13:10:00" -> 13:10); other seconds stay ("08:00:05"), and so do three
// numbers beside a word of a ratio ("縮尺2:10:00").
std::string withoutZeroSeconds(std::string_view text, const ScoreWords& ratios);

// A whole or a decimal over a whole no smaller, after a word of a rating with a join between or
// none, is a rating said as the fraction it is, the whole first with the fraction's word between
// ("评分4.5/5" -> 评分5分之4.5, "評価は4/5" -> 評価は5分の4).
std::string withRatings(std::string_view text, const std::vector<std::string_view>& ratingWords,
                        const std::vector<std::string_view>& joins, std::string_view fractionWord);

// A price per unit: a number with a currency's name after it and a slash before a word ("5000元/月",
// "3元/斤") says the slash as `perWord` ("5000元每月"), which the grammars read as a word; where
// `units` holds any, only before one of them ("5万円/月" -> 5万円毎月, "円/人" stays).
std::string withPricesPerUnit(std::string_view text, const std::vector<std::string_view>& names, std::string_view perWord,
                              const std::vector<std::string_view>& units = {});

// The grammars say a lone 2 before a counter as 两 ("2元" -> 两元), but not before the small units of a
// price, which they read as none: a lone 2 before 毛, 角 or 分钱 is written 两 ("2毛钱" -> 两毛钱, "2分钱"
// -> 两分钱), but after the larger unit of its price, where it says the tail ("1块2毛"). A 分 alone
// is also a minute or a point, which the grammars say as they read it.
std::string withTwoBeforeSmallUnits(std::string_view text);

// 以 right before two numbers around a colon with a word after them, or around a dash with the verb
// of a result after them, gives the score a game was won or lost by ("以21:19赢了", "比赛以12:10结束",
// "以21-19赢了"): the mark is written as 比, which the grammars say. Not where 以 ends a word of its
// own ("可以", "所以", "难以"), a word after the numbers makes them a time ("以10:30为准", "以8:00前"),
// no word follows them ("以3:10") or a dash stands before a word of no result ("以3-5人为一组").
std::string withScoresAfterYi(std::string_view text);

// A word that names a code, and the shortest and longest run of digits it names.
using NamedCode = itn::cjk::CodeName;

// What makes a Chinese or Japanese number a code or a telephone number said digit by digit.
struct SpelledDigitWords {
  std::vector<NamedCode> codes;
  std::vector<std::string_view> lineWords;  // the words of a telephone line ("电话", "内線")
  std::vector<std::string_view> joins;      // what may stand between a word and its number ("是", "は")
  std::string_view dash;                    // the word a dash between a code's groups is said as ("杠")
  std::size_t shortestAreaCode;             // its zero too ("010", "03")
  std::size_t shortestLine;                 // the fewest digits of a line after its area code
  bool lettered;                            // Chinese: years after an era, generations, codes after a capital
  std::vector<std::string_view> counted;    // what a number after a code's name counts ("房间100多个"), no code
};
const SpelledDigitWords& chinese_spelled_digits();
const SpelledDigitWords& japanese_spelled_digits();

// Chinese and Japanese numbers said digit by digit by the word beside them, written in the digits'
// characters: a code of its lengths after its name, with a join between or none, before nothing it
// counts (`counted`: "房间200多间" is a count) ("邮编100080",
// "验证码是483920", "会員番号は12345です"), its groups parted by a dash said with the dash word
// ("房间号12-305" -> 房间号一二杠三零五); a telephone line in groups after a word of one but a mobile's
// ("电话 1234 5678" -> 电话 一二三四五六七八, "お問い合わせは1234-5678まで": the marks between the groups are
// not said); a telephone number after its area code in brackets or with a dash, whole or in groups
// parted by a blank or a dash ("(010)12345678" -> (零一零)一二三四五六七八, "010-8765 4321" ->
// 零一零八七六五四三二一, "(03)1234-5678"); the brackets around an area code after a country code left out,
// so that the grammars read the international number ("+86 (10) 8765 4321" -> +86 10 8765 4321); and two groups of a line's shape whose later is below the
// earlier, which no range is ("5678-1234"). Chinese also says so a year of one to four digits after an
// era's word ("公元2年" -> 公元二年, "公元前221年"), two digits before 后 for a generation ("90后" ->
// 九零后), a service line of five from 95 or 96 in quotation marks or brackets ("“95588”"), three to
// five digits right after a capital letter, a code ("G1234次" -> G一二三四次, "GB2312"), which counts
// before a scale character ("GDP1000亿") or a currency's name ("A100元"), after a currency's code
// ("RMB100"), as a decimal ("A380.5") and as a side of a range ("A100-200元"), a code after a
// capital with a dash in it that counts nothing after it ("型号X1-200" -> 型号X一杠二零零), a room's
// number of three or four digits before 室 ("501室"), and a year before 至, 到, 和 or 、 and another
// year of 年 ("2019至2021年" -> 二零一九至2021年), which the grammars read as a year after it. In both
// languages a number of seven digits or more after 第 is a serial's ("第2024001号" -> 第二零二四零零一号).
std::string withSpelledDigits(std::string_view text, const SpelledDigitWords& words);

}  // namespace textnorm::fst
