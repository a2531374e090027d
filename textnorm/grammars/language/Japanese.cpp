/*
 * Builds the Japanese rules for reading numbers, money, units, dates and times aloud. A number is
 * cut into blocks of four digits; group spells one block, the numbering's block function adds its
 * scale, and lang::spell does this for a whole number. The numbering must be complete before the
 * lambdas below it are created, because each copies it at that moment, and the month names are
 * spelled from it on the spot.
 */
#include "textnorm/grammars/language/Languages.h"

#include "textnorm/core/ScoreCues.h"

#include <iterator>

namespace textnorm::grammars::lang {
namespace {

// Indexed by the digit itself. The zero only holds its place for group, which skips zero digits.
const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// 1 to 9999: a one before 十, 百 and 千 is not said ("千二百", "千万").
std::string group(unsigned v) {
  std::string out;
  const unsigned places[] = {1000, 100, 10};
  const char* const names[] = {"千", "百", "十"};
  // Zero places leave no trace: 1203 gives 千, then 二百, nothing for the tens, and 三 from the last
  // step. For 0 the result is empty.
  for (int i = 0; i < 3; ++i) {
    const unsigned digit = v / places[i] % 10;
    if (digit == 0) continue;
    if (digit > 1) out += kDigits[digit];
    out += names[i];
  }
  // The ones stay out of the loop because a one is said here: 11 is 十一.
  if (v % 10) out += kDigits[v % 10];
  return out;
}

}  // namespace

Language japanese() {
  Language l;
  l.code = "ja";
  l.numbering.widths = {4, 4, 4, 4};
  l.numbering.zero = "零";
  // The index counts blocks from the right and picks the unit, so kUnits needs an entry for each
  // width above. 10000 arrives as v 1, index 1.
  l.numbering.block = [](unsigned v, std::size_t index, const Above&) {
    static const char* const kUnits[] = {"", "万", "億", "兆"};
    // A lone one before a unit is said: 一万, 一億, 一兆.
    return (index > 0 && v == 1 ? std::string("一") : group(v)) + kUnits[index];
  };
  l.compact = true;
  l.rangeWord = "から";
  l.ratioWord = "対";
  // The words beside the numbers of a score or a ratio ("縮尺1:50" -> 縮尺一対五十), with a particle
  // between a cue and its numbers or none.
  l.ratioCues = {std::begin(core::kJapaneseScoreCuesBefore), std::end(core::kJapaneseScoreCuesBefore)};
  l.ratioCuesAfter = {std::begin(core::kJapaneseScoreCuesAfter), std::end(core::kJapaneseScoreCuesAfter)};
  l.digitCueJoins = {std::begin(core::kJapaneseCueJoins), std::end(core::kJapaneseCueJoins)};
  l.negative = "-";
  l.minus = "マイナス";
  l.groupMarks = {","};
  l.decimalMarks = ".";
  l.decimalWord = "点";
  l.digitNames = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  // The numbering is captured by value because l is a local that is gone when the lambda runs.
  l.ordinals = [spell = l.numbering](unsigned v) {
    const std::string n = std::to_string(v), said = lang::spell(spell, v);
    return std::vector<std::pair<std::string, std::string>>{{"第" + n, "第" + said}, {n + "番目", said + "番目"}, {n + "位", said + "位"}};
  };
  // The minor names are empty because decimalMoney has the amount said as one decimal before the
  // currency word.
  l.currencies = {{{"¥", "￥", "円", "JPY"}, "円", "円", "", ""},
                  {{"$", "ドル"}, "ドル", "ドル", "", ""},
                  // A dollar with a country's letters before it is that country's dollar.
                  {{"US$", "USD"}, "米ドル", "米ドル", "", ""},
                  {{"HK$"}, "香港ドル", "香港ドル", "", ""},
                  {{"A$", "AU$"}, "豪ドル", "豪ドル", "", ""},
                  {{"C$", "CA$"}, "カナダドル", "カナダドル", "", ""},
                  {{"NT$"}, "台湾ドル", "台湾ドル", "", ""},
                  {{"S$"}, "シンガポールドル", "シンガポールドル", "", ""},
                  {{"€", "ユーロ", "EUR"}, "ユーロ", "ユーロ", "", ""},
                  {{"£", "ポンド", "GBP"}, "ポンド", "ポンド", "", ""}};
  l.decimalMoney = true;
  l.units = {{{"km"}, "キロメートル", "キロメートル"}, {{"m"}, "メートル", "メートル"},
             {{"cm"}, "センチメートル", "センチメートル"}, {{"mm"}, "ミリメートル", "ミリメートル"},
             {{"kg"}, "キログラム", "キログラム"},     {{"g"}, "グラム", "グラム"},
             {{"mg"}, "ミリグラム", "ミリグラム"},     {{"l", "L"}, "リットル", "リットル"},
             {{"ml", "mL"}, "ミリリットル", "ミリリットル"}, {{"km/h"}, "キロメートル毎時", "キロメートル毎時"},
             {{"h"}, "時間", "時間"},                   {{"min"}, "分", "分"},
             {{"s"}, "秒", "秒"},                       {{"°C", "℃"}, "度", "度"},
             {{"%", "％"}, "パーセント", "パーセント"}, {{"‰"}, "千分の", "千分の", true}, {{"m²", "㎡"}, "平方メートル", "平方メートル"},
             {{"ha"}, "ヘクタール", "ヘクタール"},     {{"t"}, "トン", "トン"},
             {{"GB"}, "ギガバイト", "ギガバイト"},     {{"kWh"}, "キロワット時", "キロワット時"}};
  l.day = [spell = l.numbering](unsigned d) { return lang::spell(spell, d); };
  // The names are bare numbers, 一 to 十二, since monthSign supplies the 月.
  for (unsigned m = 1; m <= 12; ++m) l.months[m - 1] = lang::spell(l.numbering, m);
  l.year = [spell = l.numbering](unsigned y) { return lang::spell(spell, y); };
  l.dateMarks = "-/";
  l.yearFirst = true;
  l.yearSign = "年";
  l.monthSign = "月";
  l.daySign = "日";
  l.weekdays = {{"月", "月曜日"}, {"火", "火曜日"}, {"水", "水曜日"}, {"木", "木曜日"},
                {"金", "金曜日"}, {"土", "土曜日"}, {"日", "日曜日"}};
  l.hours = [spell = l.numbering](unsigned h, bool) { return lang::spell(spell, h) + "時"; };
  // The late-night hours of a broadcast day: "25:00" is 二十五時.
  l.lastHour = 29;
  // Zero is not silent here: before seconds it gives 零分.
  l.minutes = [spell = l.numbering](unsigned m) { return lang::spell(spell, m) + "分"; };
  l.seconds = [spell = l.numbering](unsigned s) { return lang::spell(spell, s) + "秒"; };
  l.plusWord = "プラス";
  return l;
}

}  // namespace textnorm::grammars::lang
