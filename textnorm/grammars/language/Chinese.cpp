#include "textnorm/grammars/language/Languages.h"

#include "textnorm/core/ScoreCues.h"

#include <iterator>

namespace textnorm::grammars::lang {
namespace {

const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// 1 to 9999, the way the Mandarin front end reads it: 一百零五, 一千零一十, and a ten that
// leads the whole number is 十 alone.
std::string group(unsigned v, bool leading) {
  const unsigned t = v / 1000, h = v / 100 % 10, d = v / 10 % 10, o = v % 10;
  std::string out;
  if (v >= 1000) out += std::string(kDigits[t]) + "千";
  if (h > 0) out += std::string(kDigits[h]) + "百";
  else if (v >= 1000 && d > 0) out += "零";
  if (d > 0) out += (v < 100 && d == 1 && leading) ? std::string("十") : std::string(kDigits[d]) + "十";
  if (o > 0) out += (d == 0 && v >= 100) ? std::string("零") + kDigits[o] : std::string(kDigits[o]);
  return out;
}

std::string digits(unsigned v) {
  std::string out;
  for (const char c : std::to_string(v)) out += kDigits[c - '0'];
  return out;
}

}  // namespace

Language chinese() {
  Language l;
  l.code = "zh";
  l.numbering.widths = {4, 4, 4, 4};
  l.numbering.zero = "零";
  // A group below a thousand after a written one starts with 零 (一万零五, 一亿零一; 一亿五千).
  // 10^12 is 万亿, as readers of spoken Chinese take it (兆 means a million to many): the group
  // above the 亿 says 万 and the 亿 follows it, written or not (一万二千亿, 一万亿).
  l.numbering.block = [](unsigned v, std::size_t index, const Above& above) {
    static const char* const kUnits[] = {"", "万", "亿", "万"};
    const bool gap = above.any && v < 1000;
    return std::string(gap ? "零" : "") + group(v, !above.any) + kUnits[index];
  };
  l.numbering.zeroBlock = [](std::size_t index, const Above& above) {
    return index == 2 && above.index == 3 ? std::string("亿") : std::string();
  };
  l.compact = true;
  l.rangeWord = "到";
  l.ratioWord = "比";
  // The words beside the numbers of a score or a ratio ("比分3:10" -> 比分三比十).
  l.ratioCues = {std::begin(core::kChineseScoreCuesBefore), std::end(core::kChineseScoreCuesBefore)};
  l.ratioCuesAfter = {std::begin(core::kChineseScoreCuesAfter), std::end(core::kChineseScoreCuesAfter)};
  l.negative = "-";
  l.minus = "负";
  l.groupMarks = {","};
  l.decimalMarks = ".";
  l.decimalWord = "点";
  l.digitNames = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  l.ordinals = [spell = l.numbering](unsigned v) {
    return std::vector<std::pair<std::string, std::string>>{{"第" + std::to_string(v), "第" + lang::spell(spell, v)}};
  };
  // A dollar with a country's letters before it is that country's dollar.
  l.currencies = {{{"¥", "￥", "元", "RMB", "CNY"}, "元", "元", "", ""},
                  {{"$", "美元", "US$", "USD"}, "美元", "美元", "", ""},
                  {{"JPY", "日元"}, "日元", "日元", "", ""},
                  {{"HK$"}, "港元", "港元", "", ""},
                  {{"A$", "AU$"}, "澳元", "澳元", "", ""},
                  {{"C$", "CA$"}, "加元", "加元", "", ""},
                  {{"NT$"}, "新台币", "新台币", "", ""},
                  {{"S$"}, "新加坡元", "新加坡元", "", ""},
                  {{"€", "欧元", "EUR"}, "欧元", "欧元", "", ""},
                  {{"£", "英镑", "GBP"}, "英镑", "英镑", "", ""}};
  l.decimalMoney = true;
  l.currencyKey = "currency";
  l.units = {{{"km"}, "公里", "公里"},       {{"m"}, "米", "米"},           {{"cm"}, "厘米", "厘米"},
             {{"mm"}, "毫米", "毫米"},       {{"kg"}, "公斤", "公斤"},      {{"g"}, "克", "克"},
             {{"mg"}, "毫克", "毫克"},       {{"l", "L"}, "升", "升"},      {{"ml", "mL"}, "毫升", "毫升"},
             {{"km/h"}, "公里每小时", "公里每小时"}, {{"h"}, "小时", "小时"}, {{"min"}, "分钟", "分钟"},
             {{"s"}, "秒", "秒"},            {{"°C", "℃"}, "摄氏度", "摄氏度"},
             {{"%", "％"}, "百分之", "百分之", true}, {{"‰"}, "千分之", "千分之", true}, {{"m²", "㎡"}, "平方米", "平方米"},
             {{"ha"}, "公顷", "公顷"},       {{"t"}, "吨", "吨"},           {{"GB"}, "吉字节", "吉字节"},
             {{"kWh"}, "千瓦时", "千瓦时"}};
  l.day = [spell = l.numbering](unsigned d) { return lang::spell(spell, d); };
  for (unsigned m = 1; m <= 12; ++m) l.months[m - 1] = lang::spell(l.numbering, m);
  // Years are read digit by digit: 二零二四年.
  l.year = [](unsigned y) { return digits(y); };
  l.dateMarks = "-/";
  l.yearFirst = true;
  l.yearSign = "年";
  // A count of years after a past, an approximation or a bound ("已经2000年了", "大约1000年", "长达300年").
  l.yearCountBefore = {"了", "每", "近", "已经", "已有", "历经", "经过", "大约", "约", "大概", "将近", "接近", "差不多", "几乎",
                       "长达", "超过", "不到", "至少", "足足", "整整"};
  l.yearCountBetween = {"多"};
  l.yearCountAfter = {"前", "来", "历史", "的历史", "之久"};
  l.yearCountAfterNot = {"前后", "来到", "来了", "来过", "来自"};
  l.yearWords = {"学年", "赛季", "财年"};
  l.monthSign = "月";
  l.daySign = "日";
  // Two o'clock is 两点, as 2 before a counter.
  l.hours = [spell = l.numbering](unsigned h, bool alone) {
    return (h == 2 ? std::string("两") : lang::spell(spell, h)) + "点" + (alone ? "零分" : "");
  };
  l.minutes = [spell = l.numbering](unsigned m) { return lang::spell(spell, m) + "分"; };
  l.seconds = [spell = l.numbering](unsigned s) { return lang::spell(spell, s) + "秒"; };
  // Mobile numbers: eleven digits from 13 to 19.
  l.unzeroedNumbers = {{{"13", "14", "15", "16", "17", "18", "19"}, 11}};
  // Measure words and counters: a number of a mobile's shape before one counts ("14960000000公里"),
  // and 2 before one is 两 ("两个人", "两公斤"), as before the scale words ("2万人" -> 两万人).
  l.counterWords = {"个", "人", "次", "件", "只", "条", "张", "台", "辆", "本", "册", "名", "位", "家", "户", "套", "块",
                    "颗", "粒", "棵", "株", "头", "匹", "斤", "亩", "里", "千米", "平方公里", "立方米", "光年", "字节",
                    "倍", "天", "百", "千", "万", "亿", "杯", "种", "岁", "瓶", "碗", "双", "对", "份", "篇", "首", "部",
                    "场", "座", "间", "节", "道", "把", "支", "架", "艘", "封", "片", "盒", "包", "箱", "袋", "样", "项",
                    "所", "幅", "根", "群", "批", "周", "点", "盘", "类", "朵", "句", "遍", "趟", "回", "顿", "枚", "扇",
                    "滴", "排", "轮", "集", "星期",
                    // A count of years by the word after 年, not 年 alone ("2年级" is a grade): "2年后" -> 两年后.
                    "年后", "年前", "年以来", "年来", "年多", "年半", "年之久"};
  l.twoBeforeCounter = "两";
  l.twoBeforeScales = {"千", "万", "亿"};
  // An account, an order or a line to call: 号, 号码, 编号 (QQ号是…, 订单号…), 打, 拨, 拨打 (打120), and
  // the names of a line or a service (电话, 热线, 火警119, 匪警110, 急救120).
  l.digitCues = {"号", "号码", "编号", "打", "拨", "拨打", "电话", "热线", "火警", "匪警", "急救", "报警"};
  l.digitCueJoins = {std::begin(core::kChineseCueJoins), std::end(core::kChineseCueJoins)};
  l.plusWord = "加";
  return l;
}

}  // namespace textnorm::grammars::lang
