// The Chinese reader, formatters and whole-text passes against the examples and edge cases of
// their definitions: one table per function, "-" standing for "no value".
#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"
#include "textnorm/itn/zh/Date.h"
#include "textnorm/itn/zh/Decimal.h"
#include "textnorm/itn/zh/Fraction.h"
#include "textnorm/itn/zh/Money.h"
#include "textnorm/itn/zh/Ordinal.h"
#include "textnorm/itn/zh/Pipeline.h"
#include "textnorm/itn/zh/Time.h"
#include "textnorm/itn/zh/Whitelist.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace textnorm::itn::zh {
namespace {

struct Rewrite {
  const char* input;
  const char* output;
};

void check(const std::function<std::string(std::string_view)>& pass, std::initializer_list<Rewrite> cases) {
  for (const auto& c : cases) EXPECT_EQ(pass(c.input), c.output) << "input: " << c.input;
}

// The pipeline on each form in each frame: the frame's words around the form stay as they are.
template <typename Frames, typename Forms>
void checkInFrames(const Frames& frames, const Forms& forms) {
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_zh(text), std::string(before) + written + after) << text;
    }
  }
}

std::string valueOf(std::string_view text) {
  const auto value = cardinal::zh_to_number(text);
  return value ? std::to_string(*value) : "-";
}

TEST(ChineseCardinal, ReadsNumerals) {
  const std::pair<const char*, const char*> cases[] = {
      {"十", "10"}, {"百", "100"}, {"千", "1000"}, {"一十", "10"}, {"两千", "2000"}, {"十五", "15"},
      {"两百", "200"}, {"一千零五", "1005"}, {"三百零五", "305"},
      // A lone digit after a unit is its next lower place; after 零 (or no unit) it is units.
      {"一千一", "1100"}, {"三百二", "320"}, {"六百三", "630"}, {"一百一", "110"}, {"九千九", "9900"},
      {"一千二百三", "1230"}, {"六百零三", "603"}, {"一千零一十", "1010"}, {"十一", "11"}, {"二十五", "25"},
      {"一万二", "12000"}, {"万五", "15000"}, {"万一", "11000"}, {"一万零二", "10002"}, {"三百二万", "3200000"},
      {"一亿二", "120000000"}, {"一亿零二", "100000002"}, {"一亿二万", "100020000"}, {"一万二亿", "1200000000000"},
      {"〇", "0"}, {"零", "0"}, {"零五", "5"}, {"十万零五", "100005"},
      {"三亿五千万", "350000000"},
      {"一千二百三十四", "1234"}, {"壹仟贰佰叁拾肆", "1234"}, {"貳萬", "20000"}, {"參億", "300000000"},
      {"十二万三千亿零五万", "12300000050000"},
      // The largest value the reader can make.
      {"九千九百九十九万九千九百九十九亿九千九百九十九万九千九百九十九", "9999999999999999"},
      // The longest numeral that reads (46 characters, every 零 that may be skipped in place).
      {"零九千零九百零九十九万零零九千零九百零九十九亿零零九千零九百零九十九万零零九千零九百零九十九", "9999999999999999"},
      // Only one 零 is skipped after a unit; repeated or stray units; no units at all.
      {"一千零零五", "-"}, {"十十", "-"}, {"五十五十", "-"}, {"一二三", "-"}, {"一亿亿", "-"},
      // Big units alone.
      {"万", "-"}, {"亿万", "-"}, {"萬億", "-"},
      {"", "-"}, {"点", "-"}, {"廿", "-"}, {"5", "-"},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(valueOf(text), value) << "text: " << text;
  // Every numeral character with its financial and traditional forms, alone and before a unit.
  const std::pair<const char*, const char*> characters[] = {
      {"零", "0"}, {"〇", "0"}, {"一", "1"}, {"壹", "1"}, {"二", "2"}, {"两", "2"}, {"兩", "2"}, {"贰", "2"},
      {"貳", "2"}, {"三", "3"}, {"叁", "3"}, {"參", "3"}, {"四", "4"}, {"肆", "4"}, {"五", "5"}, {"伍", "5"},
      {"六", "6"}, {"陆", "6"}, {"陸", "6"}, {"七", "7"}, {"柒", "7"}, {"八", "8"}, {"捌", "8"}, {"九", "9"},
      {"玖", "9"}, {"伍拾", "50"}, {"陆佰", "600"}, {"陸仟", "6000"}, {"柒萬", "70000"}, {"捌億", "800000000"},
      {"玖拾玖", "99"}, {"兩百", "200"}, {"四十", "40"}, {"五百", "500"}, {"六千", "6000"}, {"七万", "70000"},
      {"八亿", "800000000"}, {"肆拾", "40"},
  };
  for (const auto& [text, value] : characters) EXPECT_EQ(valueOf(text), value) << "text: " << text;
}

TEST(ChineseCardinal, FormatsRuns) {
  const auto cardinal = [](std::string_view run) { return cardinal::format_zh_cardinal(run).value_or("-"); };
  const auto ordinal = [](std::string_view run) { return cardinal::format_zh_ordinal(run).value_or("-"); };
  check(cardinal, {
      {"一千二百三十四", "1,234"}, {"五", "5"}, {"三亿", "3亿"}, {"一千二百亿", "1,200亿"},
      {"三万", "3万"}, {"一千二百万", "1,200万"}, {"三万五千", "35,000"}, {"三万五", "35,000"}, {"三万零五", "30,005"},
      {"三万零", "3万"}, {"三亿零", "3亿"}, {"萬", "-"}, {"万", "-"}, {"一万亿", "-"},
      {"三亿零五", "300,000,005"}, {"三亿二万零五", "300,020,005"}, {"万一", "11,000"}, {"三亿二", "320,000,000"},
  });
  check(ordinal, {
      {"十二亿", "12亿"}, {"三万", "3万"}, {"一万五千", "15000"}, {"二十一", "21"},
      {"三亿五千万", "350000000"}, {"一二三", "-"}, {"万", "-"},
  });
  EXPECT_EQ(cardinal::format_with_commas(-1234), "-1,234");
  EXPECT_EQ(cardinal::format_with_commas(1005), "1,005");
  EXPECT_EQ(cardinal::format_with_commas(999), "999");
  EXPECT_EQ(decimal::digits_to_string(U"五零"), "50");
  EXPECT_EQ(decimal::digits_to_string(U""), "");
}

TEST(ChineseCardinal, ReplacesEveryReadableRun) {
  check(cardinal::replace_zh_numbers, {
      {"我有一千二百三十四本书", "我有1,234本书"},
      {"一二三", "一二三"},
      {"万", "万"},
      {"没有数字", "没有数字"},
      // A numeral that is part of a word stays; the same numeral beside other characters reads.
      {"万一出事", "万一出事"}, {"一些", "一些"}, {"一共三十个", "一共30个"}, {"十一共", "11共"},
      {"增长两个百分点", "增长2个百分点"}, {"百分", "100分"}, {"一百分点", "100分点"},
      {"统一", "统一"}, {"统三", "统3"}, {"星期一", "星期一"}, {"星期七", "星期7"}, {"期一", "期1"},
      // Beside 几 a numeral is no number.
      {"几十万", "几十万"}, {"十几个", "十几个"}, {"几", "几"}, {"几十二", "几十二"}, {"二十几", "二十几"},
      // A run that touches digits already written would join them.
      {"¥3380五角", "¥3380五角"}, {"五3", "五3"}, {"3 五", "3 5"}, {"五9", "五9"}, {"9五", "9五"}, {"五0", "五0"},
  });
  for (const char* word : {"一共", "一些", "一起", "一样", "一定", "一直", "一般", "一切", "一下", "一旦", "一致",
                           "一向", "一律", "一边", "一会儿", "统一", "唯一", "之一", "万一", "万万", "百分点", "十分",
                           "百姓", "百货", "千万", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六",
                           "一路", "一点点", "一再", "一味", "一贯", "一同", "一齐", "一概", "一并", "一流", "一生",
                           "一心", "一旁", "一带", "零下", "零上", "零星", "零食", "零钱", "零件", "零售", "零碎", "零散",
                           "万岁", "万物", "万分", "四周", "四处", "三明治", "八卦", "十足", "百科", "百合"}) {
    EXPECT_EQ(cardinal::replace_zh_numbers(word), word);
  }
  // The same numerals inside a longer number, or before another character, read.
  check(cardinal::replace_zh_numbers, {
      {"三十四周", "34周"}, {"两路", "2路"}, {"零度", "0度"}, {"十万岁", "10万岁"}, {"十一点", "11点"},
      {"五百科", "500科"}, {"二十足", "20足"},
  });
}

// A numeral inside a word of the dictionary stays as written, in any frame, where a numeral that
// counts (a number before a counting character) reads; none of these words is in the table above.
TEST(ChineseCardinal, NumeralsInsideDictionaryWordsStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他", "地说"}, {"真是", "。"}, {"好", "啊"}};
  const std::pair<const char*, const char*> forms[] = {
      {"一心一意", "一心一意"}, {"十全十美", "十全十美"}, {"一石二鸟", "一石二鸟"}, {"七上八下", "七上八下"},
      {"七夕节", "七夕节"}, {"一点一点", "一点一点"}, {"三心二意", "三心二意"}, {"五颜六色", "五颜六色"},
      {"四面八方", "四面八方"}, {"一模一样", "一模一样"}, {"千军万马", "千军万马"}, {"一年一度", "一年一度"},
      {"一面之交", "一面之交"}, {"三角形", "三角形"}, {"百度", "百度"}, {"此地无银三百两", "此地无银三百两"},
      {"五峰土家族自治县", "五峰土家族自治县"}, {"不管三七二十一", "不管三七二十一"}, {"乱七八糟", "乱七八糟"},
      // Numbers before what they count, in the dictionary too.
      {"三年", "3年"}, {"五公里", "5公里"}, {"两个", "2个"}, {"一百个", "100个"}, {"近三年", "近3年"},
      {"十二本", "12本"}, {"七十", "70"},
      // Runs as long as the longest word and longer are looked up no further.
      {"一千二百三十四万", "1,234万"}, {"一千二百三十四万五千六百", "12,345,600"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(cardinal::replace_zh_numbers(text), std::string(before) + written + after) << text;
    }
  }
  // A word never starts or ends inside a numeral run: the run reads, and so does the numeral the
  // word would have kept.
  check(cardinal::replace_zh_numbers, {{"三十一石二鸟", "31石2鸟"}, {"七夕节十", "七夕节10"}, {"二十七夕节", "27夕节"}});
  check(normalize_zh, {{"一心一意地工作了三年", "一心一意地工作了3年"}, {"七点一刻过七夕节", "07:15过七夕节"}});
}

// Every pass leaves a numeral inside a word of the dictionary, not only the last: the decimal's
// point, the hour's 点 and the currency's 元 stand inside words too, where a number said with them
// still reads.
TEST(ChinesePipeline, NumeralsInsideDictionaryWordsStayInEveryPass) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他", "地说"}, {"真是", "。"}, {"好", "啊"}};
  const std::pair<const char*, const char*> forms[] = {
      {"一点一点", "一点一点"}, {"一点一滴", "一点一滴"}, {"三点一线", "三点一线"}, {"一点两点", "一点两点"},
      {"一元复始", "一元复始"}, {"二元论", "二元论"}, {"一元方程", "一元方程"},
      {"一点儿", "一点儿"}, {"一块儿", "一块儿"}, {"一个劲儿", "一个劲儿"},
      // Adverbs: "almost", "further", "once and for all", "doggedly", "at the same time".
      {"差一点", "差一点"}, {"进一步", "进一步"}, {"一次性", "一次性"}, {"一个劲地", "一个劲地"}, {"同一时间", "同一时间"},
      {"加一点", "加一点"}, {"一次", "1次"}, {"一步", "1步"}, {"三点", "3点"},
      // Decimals, hours and amounts said the same way.
      {"十点五", "10.5"}, {"二点六", "2.6"}, {"一点六亿", "1.6亿"}, {"三点五公斤", "3.5公斤"}, {"一点一米", "1.1米"},
      {"一点四十五分", "01:45"}, {"三点钟", "3点钟"}, {"一元", "¥1"}, {"五元五角", "¥5.5"}, {"二十元", "¥20"},
  };
  checkInFrames(frames, forms);
}

// A dictionary word stays before a date's 年, 月 or 日 too, a counter (with its noun or alone) said
// twice after 一 is one by one, and 一 after 每 is every single one: no count, in every pass; a date
// and a count beside them still read.
TEST(ChinesePipeline, WordsBeforeADateCharacterAndCountersSaidTwiceStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他", "地来"}, {"真是", "。"}};
  const std::pair<const char*, const char*> forms[] = {
      {"一年四季", "一年四季"}, {"一日三餐", "一日三餐"}, {"三年五载", "三年五载"}, {"一日千里", "一日千里"},
      {"一日之计", "一日之计"}, {"百年大计", "百年大计"}, {"一日不见", "一日不见"}, {"五月花", "五月花"},
      {"一个一个", "一个一个"}, {"一步一步", "一步一步"}, {"一天一天", "一天一天"}, {"一次一次", "一次一次"},
      {"一张一张", "一张一张"}, {"一元一元", "一元一元"}, {"一年一年", "一年一年"}, {"一点一点", "一点一点"},
      {"一个人一个人", "一个人一个人"}, {"一个月一个月", "一个月一个月"}, {"每一个人", "每一个人"}, {"每一天", "每一天"},
      {"每一次", "每一次"},
      // Dates and counts.
      {"一月一日", "1月1日"}, {"三年", "3年"}, {"二零二四年三月五日", "2024年3月5日"}, {"一个人", "1个人"},
      {"一个两个三个", "1个2个3个"}, {"十一个十一个", "11个11个"}, {"一千个一个", "1,000个一个"}, {"一元", "¥1"}, {"三个三个", "3个3个"},
      {"一个人两个人", "1个人2个人"}, {"每一百人", "每100人"}, {"每三天", "每3天"},
  };
  checkInFrames(frames, forms);
}

// A number said digit by digit after a word that names one is written in digits, 幺 as 1, with every
// join or none; fewer than three digit words, words of tens and hundreds, a cue right after a
// numeral and digit words without a cue are left to the other passes.
TEST(ChinesePipeline, DigitsSaidOneByOneAfterANumberCueAreWrittenAsDigits) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"请", "。"}, {"他说", "吧"}};
  const char* const cues[] = {"手机号", "号码", "编号", "电话", "拨打", "打", "房间号", "手机", "拨", "号"};
  const char* const joins[] = {"", "是", "为", "：", ":", " ", "是 "};
  const std::pair<const char*, const char*> numbers[] = {
      {"一三九一二三四五六七八", "13912345678"}, {"幺幺零", "110"}, {"三零五", "305"}, {"幺二零", "120"}, {"〇一〇", "010"},
      // Said in groups, with the pauses written as commas or blanks.
      {"一三九，一二三四，五六七八", "139-1234-5678"}, {"一三九、一二三四、五六七八", "139-1234-5678"},
      {"一三九,一二三四,五六七八", "139-1234-5678"}, {"一三九 一二三四 五六七八", "139-1234-5678"},
      {"零一零，八七六五四三二一", "010-87654321"}, {"一二三，四五六七", "123-4567"}, {"一二三四，五六，七八九零", "1234-56-7890"}};
  for (const auto& [before, after] : frames) {
    for (const char* cue : cues) {
      for (const char* join : joins) {
        for (const auto& [said, written] : numbers) {
          const std::string text = std::string(before) + cue + join + said + after;
          EXPECT_EQ(normalize_zh(text), std::string(before) + cue + join + written + after) << text;
        }
      }
    }
    const std::pair<const char*, const char*> left[] = {
        {"号码是一百二十", "号码是120"}, {"三号一二三四", "3号一二三四"},
        {"幺蛾子", "幺蛾子"}, {"号码是 一三", "号码是 一三"}, {"号码是是 一二三", "号码是是 一二三"},
        {"0号一二三", "0号一二三"}, {"9号一二三", "9号一二三"}, {"三号码一二三", "3号码一二三"},
        {"电话/手机一三九一二三四五六七八", "电话/手机13912345678"}, {"(号码一二三)", "(号码123)"},
        // A count said in order is the number's digits after a cue, the text's first word too.
        {"号码一二三", "号码123"},
        // Groups of too few digits in all, a group of one and a group before a numeral are no grouped number.
        {"拨打幺幺零、幺幺九", "拨打110、119"}, {"电话一二三，四五六", "电话123，四五六"},
        {"电话一三九，一，二三四五六七", "电话139，1，二三四五六七"}, {"电话一三九，一二三四，五六七八十", "电话139，一二三四，五六七八十"},
        {"电话一三九，一二三四，五六七八9", "电话139，一二三四，五六七八9"}, {"电话一三九，一二三四，五六七八0", "电话139，一二三四，五六七八0"}};
    for (const auto& [form, written] : left) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_zh(text), std::string(before) + written + after) << text;
    }
  }
}

// After the name of a code the digits said one by one are the code, in counting order too, where there
// are as many as such a code has (a password's 4 to 8, a postcode's 6); without the name, or with too
// few or too many digits, a count said in order stays.
TEST(ChinesePipeline, DigitsAfterTheNameOfACodeAreTheCode) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"我的", "。"}, {"他说", "吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"密码是一二三四五六", "密码是123456"}, {"密码一二三四", "密码1234"}, {"密码：一二三四五六七八", "密码：12345678"},
      {"验证码是一二三四", "验证码是1234"}, {"取件码一二三四五六", "取件码123456"}, {"邮编一二三四五六", "邮编123456"},
      {"密码是八八八八", "密码是8888"}, {"验证码四八三九二零", "验证码483920"},
      {"密码是一二三", "密码是一二三"}, {"密码是一二三四五六七八九", "密码是一二三四五六七八九"},
      {"邮编一二三四五", "邮编一二三四五"}, {"数到一二三四五六", "数到一二三四五六"}, {"一二三四五六", "一二三四五六"},
      // Two joins at most between the name and the code.
      {"密码： 一二三四", "密码： 1234"}, {"密码是： 一二三四", "密码是： 一二三四"},
  };
  checkInFrames(frames, forms);
}

// Each code's name takes a count-off of as many digits as such a code has, from the fewest to the most, and
// leaves one digit fewer or more as said ("房间号", "房号" and "门牌号" end in the number cue 号, which takes any
// length; past nine digits a count-off is out of order and read without a name).
TEST(ChinesePipeline, EachCodeNameTakesItsLengths) {
  struct Lengths {
    const char* name;
    std::size_t shortest, longest;
  };
  const Lengths names[] = {{"邮编", 6, 6},   {"邮政编码", 6, 6}, {"客服", 5, 5},    {"验证码", 4, 8}, {"校验码", 4, 8},
                           {"密码", 4, 8},   {"取件码", 4, 8},   {"提取码", 4, 8},  {"取货码", 4, 8}, {"兑换码", 4, 12},
                           {"激活码", 4, 12}, {"房间", 3, 6},    {"联系", 5, 12},  {"致电", 5, 12},  {"QQ", 5, 11},
                           {"微信", 5, 11},   {"账户", 6, 19},    {"帐户", 6, 19},  {"ID", 4, 16}};
  const char* const said[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  const auto countOff = [&](std::size_t length, bool written) {
    std::string out;
    for (std::size_t k = 0; k < length; ++k) out += written ? std::string(1, "1234567890123456789"[k]) : said[k];
    return out;
  };
  for (const auto& [name, shortest, longest] : names) {
    for (const std::size_t length : {shortest, longest}) {
      EXPECT_EQ(normalize_zh(std::string(name) + "是" + countOff(length, false)), std::string(name) + "是" + countOff(length, true)) << name;
    }
    for (const std::size_t length : {shortest - 1, longest + 1}) {
      if (length > 9) continue;
      const std::string text = std::string(name) + "是" + countOff(length, false);
      EXPECT_EQ(normalize_zh(text), text) << name << " " << length;
    }
  }
}

// Without a cue a run of three digit words or more said one by one is a number too, wherever it
// stands, up to a bank card's length; a count said in order, a word of the dictionary, a run beside
// another numeral or a point, and shorter or longer runs keep their old reading.
TEST(ChinesePipeline, DigitsSaidOneByOneStandingAloneAreWrittenAsDigits) {
  const std::pair<const char*, const char*> frames[] = {
      {"", ""}, {"", "是我的号码"}, {"他住在", "房间"}, {"请记下", "。"}, {"", "的主人"}, {"记住", "吧"}};
  std::string ones;
  for (int i = 0; i < 20; ++i) ones += "一";
  const std::pair<std::string, std::string> forms[] = {
      {"三零二", "302"}, {"幺三九一二三四五六七八", "13912345678"}, {"一三九一二三四五六七八", "13912345678"},
      {"九九九", "999"}, {"二零二五", "2025"}, {"幺幺零", "110"}, {"五四三二零", "54320"}, {ones, std::string(20, '1')},
      // Kept: counting up or down, a word, beside a numeral or a point, two digits, past 20.
      {"一二三", "一二三"}, {"五四三二一", "五四三二一"}, {"九一八事变", "九一八事变"}, {"一五一十", "一五一十"},
      {"三点一四一五", "3.1415"}, {"一九二点一六八点零点一", "192.168.0.1"}, {"一二", "一二"}, {"三四个", "三四个"},
      {ones + "一", ones + "一"}, {"二十一二三", "二十一二三"}, {"0三零二", "0三零二"}, {"9三零二", "9三零二"}, {"三零二.五", "三零二.5"}, {"十三零二", "十三零二"},
  };
  checkInFrames(frames, forms);
}

// A lone 一 after a word that picks one out stays: after a determiner, and after 上 or 下 (the
// previous, the next) that end no word with the character before them, in the time and date passes
// too. After a word that 上 or 下 ends, a larger numeral, and 一 that counts beside a counter said once
// more with 比, the count reads.
TEST(ChinesePipeline, OneThatPicksOutStays) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他说，", "很重要"}, {"我记得", "的事"}};
  std::vector<std::pair<std::string, std::string>> forms = {
      {"上一次", "上一次"}, {"下一个", "下一个"}, {"上一年", "上一年"}, {"下一站", "下一站"}, {"在上一次", "在上一次"},
      {"的下一位", "的下一位"}, {"是上一任", "是上一任"}, {"到下一页", "到下一页"}, {"，下一位", "，下一位"},
      {"记得上一次", "记得上一次"}, {"看下一页", "看下一页"},
      {"一天比一天", "一天比一天"}, {"一次比一次", "一次比一次"}, {"一个比一个", "一个比一个"},
      {"一山还比一山高", "一山还比一山高"}, {"一浪更比一浪高", "一浪更比一浪高"}, {"一代更比一代强", "一代更比一代强"},
      {"一山也比一山高", "1山也比1山高"}, {"一山还一山", "1山还1山"},
      // Kept: the count after a word that ends in 上 or 下, a larger numeral, a count said twice.
      {"放下一个包", "放下1个包"}, {"桌上一本书", "桌上1本书"}, {"留下一个印象", "留下1个印象"},
      {"楼下一个人", "楼下1个人"}, {"这一百块", "这100块"}, {"这十年", "这10年"},
      {"一年比两年", "1年比2年"}, {"三天比三天", "3天比3天"}, {"统三", "统3"},
  };
  for (const char* picker : {"这", "那", "哪", "某", "另", "同", "任何"}) {
    for (const char* counter : {"年", "次", "个人", "点", "天", "种", "位"}) {
      const std::string said = std::string(picker) + "一" + counter;
      forms.emplace_back(said, said);
    }
  }
  checkInFrames(frames, forms);
  // 上 and 一 that end the text pick nothing out.
  EXPECT_EQ(normalize_zh("他排在上一"), "他排在上1");
}

// A numeral that says no number where it stands keeps its characters in every frame: 一点 "a little"
// with no clock word beside it, a numeral after a word of degree with nothing counted after it (an
// adjective: 二 "silly"). Beside them the hour, the count, a score's sides across 比 (though "一比" is
// a word), an age before 岁 and a measure before its unit (though "年三十", "大三", "高三" are words)
// read.
TEST(ChinesePipeline, NumeralsThatSayNoNumberWhereTheyStandStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"请", "吧"}, {"他说", "。"}};
  const std::pair<const char*, const char*> forms[] = {
      {"快一点", "快一点"}, {"便宜一点", "便宜一点"}, {"多一点耐心", "多一点耐心"}, {"有一点累", "有一点累"},
      {"一点都不知道", "一点都不知道"}, {"一点也不", "一点也不"}, {"一点", "一点"},
      {"这个人很二", "这个人很二"}, {"太二了", "太二了"}, {"挺三八的", "挺三八的"}, {"真二啊", "真二啊"},
      {"有点二", "有点二"}, {"非常二", "非常二"},
      // Kept: the hour with a clock word, the count after a word of degree.
      {"下午一点", "下午1点"}, {"凌晨一点", "凌晨1点"}, {"到一点", "到1点"}, {"一点钟", "1点钟"},
      {"一点半", "01:30"}, {"一点十分", "01:10"}, {"一点左右", "1点左右"}, {"一点以后", "1点以后"},
      {"一点多", "1点多"}, {"十一点", "11点"}, {"两点", "2点"}, {"差五分一点", "00:55"}, {"一点一刻", "01:15"},
      {"真三个人", "真3个人"}, {"很二十个", "很20个"},
      // Scores and ages.
      {"一比零", "1比0"}, {"一比一", "1比1"}, {"比分是一比二", "比分是1比2"}, {"二比一", "2比1"},
      {"一比高下", "一比高下"}, {"一天比一天", "一天比一天"},
      {"今年三十岁", "今年30岁"}, {"今年二十五岁", "今年25岁"}, {"年三十", "年三十"}, {"大年三十", "大年三十"},
      {"万岁", "万岁"}, {"比我大三岁", "比我大3岁"}, {"比我高三公分", "比我高3公分"}, {"高三米", "高3米"},
      {"高三厘米", "高3厘米"}, {"重三公斤", "重3公斤"}, {"上大三了", "上大三了"}, {"高三学生", "高三学生"},
      {"垂涎三尺", "垂涎三尺"}, {"一米阳光", "一米阳光"},
  };
  checkInFrames(frames, forms);
}

// Money said as it is spoken reads in every frame: a numeral before 块钱, 毛钱 or 角钱, the tenths after
// an amount of 块, 钱 after a yuan amount; 毛 and 角 with no amount before them keep their words.
TEST(ChinesePipeline, MoneySaidAsSpokenReads) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"花了", "。"}, {"一共", "啊"}};
  const std::pair<const char*, const char*> forms[] = {
      {"三块五毛", "3块5毛"}, {"二十块五毛", "20块5毛"}, {"三块五角", "3块5角"}, {"五毛钱", "5毛钱"}, {"三角钱", "3角钱"},
      {"两块钱", "2块钱"}, {"十块钱", "10块钱"}, {"三元钱", "¥3"}, {"三元五角钱", "¥3.5"}, {"三块蛋糕", "3块蛋糕"},
      {"五毛", "五毛"}, {"一毛不拔", "一毛不拔"},
      // A price per unit of one after a short price keeps its 一, and the price its jiao's digit.
      {"两块五一斤", "2块5一斤"}, {"三块五一个", "3块5一个"}, {"十块八一斤", "10块8一斤"}, {"两块一斤", "2块一斤"},
      {"三块五", "3块5"}, {"两块五", "2块5"}, {"三块两斤", "3块2斤"},
      // A zero between the yuan and a smaller unit fills the missing place: dropped before the jiao, kept
      // before the fen.
      {"十块零五毛", "10块5毛"}, {"三块零五角", "3块5角"}, {"三块零五分", "3块零5分"}, {"两块零五", "2块零5"},
      {"两块零两毛", "2块2毛"}, {"0块五毛", "0块5毛"}, {"9块五毛", "9块5毛"},
  };
  checkInFrames(frames, forms);
}

// 元 after a numeral is money unless it starts a word with what follows: one of jieba's nouns of 元, a word
// of jieba's that takes in the numeral, 元 and more, or the unknowns and the degree of an equation. The
// amount and its jiao and fen read with a 零 filling the place between.
TEST(ChinesePipeline, YuanThatStartsAWordIsNoMoney) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"这是", "。"}, {"他说", "吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"五元素理论", "五元素理论"}, {"三元组", "三元组"}, {"这是一个三元组", "这是一个三元组"}, {"这是一个三本书", "这是1个3本书"}, {"三元色", "三元色"}, {"五元音", "五元音"}, {"两元件", "两元件"},
      {"一元化管理", "一元化管理"}, {"二元化", "二元化"}, {"三元里", "三元里"}, {"一元论", "一元论"},
      {"三元一次方程", "三元一次方程"}, {"二元一次方程组", "二元一次方程组"}, {"三元方程", "三元方程"},
      {"二元二次多项式", "二元二次多项式"}, {"一元三次函数", "一元三次函数"},
      // Money: nothing or no such word after 元, and 次 before no equation.
      {"三元钱", "¥3"}, {"五元一斤", "¥5一斤"}, {"五元一次", "¥5一次"}, {"五元二次", "¥5二次"}, {"三元", "¥3"},
      {"五元年票", "¥5年票"},
      {"十元零五角", "¥10.5"}, {"十元零五毛", "¥10.5"}, {"十元零五分", "¥10.05"}, {"十元零五角八分", "¥10.58"},
      {"十元五角", "¥10.5"}, {"五元零", "¥5零"}, {"汽车的三元催化器", "汽车的三元催化器"},
      // 角 before a noun names a shape; beside money it is the jiao.
      {"三角关系", "三角关系"}, {"三角地带", "三角地带"}, {"三角钱", "3角钱"}, {"五角的", "5角的"}, {"五角", "5角"},
      {"两角五分", "2角5分"}, {"三块五角", "3块5角"}, {"五角一个", "5角1个"},
  };
  checkInFrames(frames, forms);
}

// Sayings told by their shape stay in every frame: 一X一Y of two parallel things, two numerals before one
// counter said roughly, two clauses of the same character between numerals, one thing that does not bear
// two, a count and its counter before 之 and what it measures, and a count before its counter said twice. A
// rate, a date, a clock, an amount, a count-off, arithmetic, a span before its place and a fraction read.
TEST(ChinesePipeline, SayingsToldByTheirShapeStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他说", "。"}, {"真是", "啊"}};
  const std::pair<const char*, const char*> forms[] = {
      {"一分一秒", "一分一秒"}, {"一进一退", "一进一退"}, {"一上一下", "一上一下"}, {"一南一北", "一南一北"},
      {"一分一秒都不能浪费", "一分一秒都不能浪费"}, {"一年一度的盛会", "一年一度的盛会"}, {"一针一线地缝", "一针一线地缝"},
      {"一人一台电脑", "1人1台电脑"}, {"一加一等于二", "1加1等于2"}, {"一比一平", "1比1平"}, {"一减一等于零", "1减1等于零"},
      {"一天一次", "1天一次"}, {"一人一个", "1人1个"}, {"一人一回", "1人1回"}, {"一月一日", "1月1日"}, {"一块一毛", "1块1毛"},
      {"一尺一寸", "1尺1寸"}, {"十一分一秒", "11分1秒"}, {"一分一秒五", "1分1秒5"},
      {"十年八年", "十年八年"}, {"三年五年", "三年五年"}, {"十个八个", "十个八个"}, {"一个两个", "一个两个"}, {"三天两天", "三天两天"}, {"一天半天", "一天半天"}, {"一天半", "1天半"}, {"十天半月", "十天半月"},
      {"十天半月就回来", "十天半月就回来"}, {"十天半斤", "10天半斤"}, {"十斤半天", "10斤半天"},
      {"三月五月", "3月5月"}, {"三号五号", "3号5号"}, {"一个两个三个", "1个2个3个"}, {"三年三年", "3年3年"},
      {"十一年八年", "11年8年"}, {"第三年五年", "第3年5年"},
      {"一是一二是二", "一是一二是二"}, {"一是一，二是二", "一是一，二是二"}, {"一传十十传百", "一传十十传百"},
      {"一传十，十传百", "一传十，十传百"}, {"三生万万生亿", "三生万万生亿"},
      {"一加一二加二", "1加一二加2"}, {"三比一二比一", "3比一二比1"}, {"三对三四对四", "3对三四对4"}, {"二是二三非三", "2是二三非3"},
      {"一山不容二虎", "一山不容二虎"}, {"一心不能二用", "一心不能二用"}, {"一女不嫁二夫", "一女不嫁二夫"},
      {"一个不如两个", "一个不如2个"}, {"三人不如两人", "3人不如2人"}, {"一山不容易二虎", "一山不容易二虎"}, {"一山不能容下二虎", "1山不能容下2虎"},
      {"九层之台", "九层之台"}, {"三寸之舌", "三寸之舌"}, {"百尺之台", "百尺之台"},
      {"三天之内", "3天之内"}, {"五年之后", "5年之后"}, {"三人之间", "3人之间"}, {"十倍之多", "10倍之多"}, {"三年之久", "3年之久"},
      {"三分之一", "1/3"},
      {"三百六十行行行出状元", "三百六十行行行出状元"}, {"三百六十行，行行出状元", "三百六十行，行行出状元"}, {"三个个个", "三个个个"},
      {"两个个子", "2个个子"}, {"三百六十行出状元", "360行出状元"},
  };
  checkInFrames(frames, forms);
}

// Digits said one by one that read as a month and a day name the event after them by its date; a date
// past a month's days, a count with its counter and other numerals read.
TEST(ChinesePipeline, DatesThatNameAnEventStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"纪念", "。"}, {"发生了", "，对吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"三一八惨案", "三一八惨案"}, {"一二八事变", "一二八事变"}, {"九一八事变", "九一八事变"}, {"四一二政变", "四一二政变"},
      {"八一起义", "八一起义"}, {"五三零惨案", "五三零惨案"}, {"一二一二事变", "一二一二事变"}, {"七七事变", "七七事变"},
      {"二七血案", "二七血案"}, {"三三一暴动", "三三一暴动"},
      {"三六五惨案", "365惨案"}, {"一三三二惨案", "1332惨案"}, {"零一八惨案", "018惨案"}, {"三起惨案", "3起惨案"},
      {"十三惨案", "13惨案"}, {"一二八事件", "128事件"},
  };
  checkInFrames(frames, forms);
}

// A lunar date stays in words: a month and a day with no 日 or 号 after 农历 or 阴历, in a month of the lunar
// calendar's own names, or before one of its festivals; a day with 日 or 号, or with nothing lunar beside it, reads.
TEST(ChinesePipeline, LunarDatesStayInWords) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"今年", "。"}, {"他说", "吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"腊月二十三过小年", "腊月二十三过小年"}, {"正月十五", "正月十五"}, {"冬月二十", "冬月二十"}, {"农历八月十五", "农历八月十五"},
      {"阴历三月三", "阴历三月三"}, {"七月初七", "七月初七"}, {"七月初", "7月初"}, {"八月十五中秋节", "八月十五中秋节"}, {"八月十五是中秋节", "八月十五是中秋节"},
      {"五月初五端午节", "五月初五端午节"}, {"正月十五元宵节", "正月十五元宵节"},
      {"八月十五", "8月15"}, {"八月十五日中秋节", "8月15日中秋节"}, {"八月十五号", "8月15号"}, {"农历八月十五日", "农历8月15日"},
      {"十月一日国庆节", "10月1日国庆节"}, {"八月十五来了中秋", "8月15来了中秋"}, {"三个月十五天", "3个月15天"},
  };
  checkInFrames(frames, forms);
}

// The numerals of a title stay: between the marks of a title, and in a tale's name told or read before what
// it is; a count outside the marks, after 了, or of a counter alone before the tale reads.
TEST(ChinesePipeline, TitlesKeepTheirNumerals) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"我说", "。"}, {"昨天", "吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"读了《三只小猪》", "读了《三只小猪》"}, {"《白雪公主和七个小矮人》", "《白雪公主和七个小矮人》"}, {"〈一千零一夜〉", "〈一千零一夜〉"},
      {"讲三只小猪的故事", "讲三只小猪的故事"}, {"读一千零一夜的传说", "读一千零一夜的传说"}, {"听七个小矮人的童话", "听七个小矮人的童话"},
      {"《一》和三本书", "《一》和3本书"}, {"三本书《一》", "3本书《一》"}, {"讲了三个人的故事", "讲了3个人的故事"},
      {"讲七国的故事", "讲7国的故事"}, {"讲三只小猪和大灰狼们的故事", "讲三只小猪和大灰狼们的故事"},
      {"讲三只小猪和大灰狼先生的故事", "讲3只小猪和大灰狼先生的故事"},
      {"讲白雪公主和七个小矮人的故事", "讲白雪公主和七个小矮人的故事"}, {"讲过三次他的故事", "讲过3次他的故事"},
      {"讲公主，七个小矮人的故事", "讲公主，7个小矮人的故事"}, {"读了《三本书", "读了《3本书"}, {"讲三只小猪", "讲3只小猪"}, {"讲三只小猪，的故事", "讲3只小猪，的故事"},
  };
  checkInFrames(frames, forms);
  // A title holds up to 30 characters on either side of its numeral.
  const auto words = [](std::size_t count) {
    std::string out;
    for (std::size_t k = 0; k < count; ++k) out += "书";
    return out;
  };
  EXPECT_EQ(normalize_zh("《三" + words(29) + "》"), "《三" + words(29) + "》");
  EXPECT_EQ(normalize_zh("《三" + words(30) + "》"), "《3" + words(30) + "》");
  EXPECT_EQ(normalize_zh("《" + words(29) + "三》"), "《" + words(29) + "三》");
  EXPECT_EQ(normalize_zh("《" + words(30) + "三》"), "《" + words(30) + "3》");
}

// A licence plate's and a train's number after their names, with the letters that open them, are the
// code in any order; a train's number before 次 after the letter of its kind without a name.
TEST(ChinesePipeline, PlatesAndTrainsAreCodes) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"我的", "。"}, {"他说", "吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"车牌是粤A一二三四五", "车牌是粤A12345"}, {"车牌号是京AB一二三四", "车牌号是京AB1234"}, {"车牌京A一二三四五六", "车牌京A123456"},
      {"车牌是A一二三四五", "车牌是A12345"}, {"车次是G一二三", "车次是G123"}, {"车次G一二三四", "车次G1234"},
      {"车次是一二三", "车次是123"}, {"车牌是粤ABC一二三四五", "车牌是粤ABC一二三四五"}, {"车牌是粤A一二三四", "车牌是粤A1234"}, {"车牌是粤A一二三", "车牌是粤A一二三"},
      {"车牌是粤A一二三四五六七", "车牌是粤A一二三四五六七"}, {"车次是G一二三四五", "车次是G一二三四五"},
      {"坐K二一次列车", "坐K21次列车"}, {"坐G一二三四次", "坐G1234次"}, {"坐T八次", "坐T8次"}, {"坐Z一二三次", "坐Z123次"},
      {"坐G一二三四五次", "坐G一二三四五次"}, {"坐KK二一次", "坐KK二一次"}, {"坐0K二一次", "坐0K二一次"}, {"坐9K二一次", "坐9K二一次"},
      {"坐aK二一次", "坐aK二一次"}, {"坐zK二一次", "坐zK二一次"}, {"车牌是粤Z一二三四五", "车牌是粤Z12345"}, {"车牌是粤AZ一二三四", "车牌是粤AZ1234"}, {"坐K二一列车", "坐K二一列车"}, {"坐X二一次", "坐X二一次"},
  };
  checkInFrames(frames, forms);
}

// A numeral that makes one word with what follows stays in every frame: 一 before a noun it is all but
// always said with ("一方面", "一部分"), a bare 千 before a unit jieba names as a word ("千里", "千米"), a
// counter's own numeral ("四季"). A count reads beside them: a numeral before a counter jieba shows
// after few numbers ("三双", "两顿", "两批"), before a two-character unit that a word of jieba's ends
// inside ("二十四小时"), a numeral of two characters before a counter after a word that ends in it
// ("今年三十个人"; 年三十 is New Year's Eve), and a count of kilo units ("五千米" is 5 km).
// One numeral naming a day before a counter stays ("周一天气").
TEST(ChinesePipeline, WordsOfANumeralAndWhatFollowsStayCountsRead) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他说", "。"}, {"真是", "啊"}};
  const std::pair<const char*, const char*> forms[] = {
      {"一方面", "一方面"}, {"一部分人", "一部分人"}, {"千里之外", "千里之外"}, {"远在千里", "远在千里"},
      {"千米", "千米"}, {"一年四季", "一年四季"}, {"周一天气", "周一天气"}, {"大年三十晚上", "大年三十晚上"},
      {"三双鞋", "3双鞋"}, {"两双", "2双"}, {"吃了两顿饭", "吃了2顿饭"}, {"三顿", "3顿"}, {"两批货", "2批货"},
      {"二十四小时", "24小时"}, {"每天二十四小时", "每天24小时"}, {"一天有二十四小时", "1天有24小时"},
      {"十二小时", "12小时"}, {"三个", "3个"}, {"今年三十个人", "今年30个人"}, {"七亿人", "7亿人"},
      {"两方面", "2方面"}, {"五千米", "5千米"}, {"三季", "3季"},
      // The upper bound of a range is no word.
      {"一至三年级", "1至3年级"}, {"1到三年级", "1到3年级"}, {"到三年级", "到三年级"}, {"三年级", "三年级"},
  };
  checkInFrames(frames, forms);
}

// A lone 一 and a counter before an adverb or a verb and what goes on it say how an action is done
// and stay, whatever the counter; a count goes on with what it counts (also a noun that starts with a
// verb or adverb character), ends the clause, counts a unit of time, or has another numeral.
TEST(ChinesePipeline, OneAndACounterBeforeAnActionStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他说", "。"}, {"后来", "，对吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"我们一块走吧", "我们一块走吧"}, {"他一时想不起来", "他一时想不起来"}, {"我一眼就认出来了", "我一眼就认出来了"},
      {"他一把抓住我", "他一把抓住我"}, {"一拳打倒", "一拳打倒"}, {"一刀切开", "一刀切开"}, {"一口咬住", "一口咬住"},
      {"一眼望去", "一眼望去"}, {"一声都没吭", "一声都没吭"}, {"一把拉开门", "一把拉开门"}, {"一时已经来不及", "一时已经来不及"},
      {"一块顿时碎了", "一块顿时碎了"}, {"一手终于成了", "一手终于成了"},
      // Counts: what is counted, also a noun that starts with a verb or adverb character, the clause's end,
      // a unit of time, another numeral.
      {"一块石头", "1块石头"}, {"一根树苗", "1根树苗"}, {"一个包很重", "1个包很重"}, {"一把锁是坏的", "1把锁是坏的"},
      {"一个包就够了", "1个包就够了"}, {"一条直线", "1条直线"}, {"买了一把锁", "买了1把锁"},
      {"一条边", "1条边"}, {"一把刀", "1把刀"}, {"一个人走了", "1个人走了"}, {"一只鸟飞过", "1只鸟飞过"},
      {"一天就完成了", "1天就完成了"}, {"一年没回家", "1年没回家"}, {"一周就到", "1周就到"},
      {"两口吃掉", "2口吃掉"}, {"十块就够了", "10块就够了"}, {"三拳打倒", "3拳打倒"}, {"一块", "1块"},
  };
  checkInFrames(frames, forms);
}

// A numeral that says how or when an action is done, or that names a holiday, a congress, a school or
// a title, stays in every frame; beside each, the count that reads.
TEST(ChinesePipeline, NumeralsOfAnActionOrANameStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他说", "。"}, {"后来", "，对吧"}};
  const std::pair<const char*, const char*> forms[] = {
      // 一 + verb: as soon as, for any verb, whatever follows it but a number.
      {"我一看就懂", "我一看就懂"}, {"他一听就明白了", "他一听就明白了"}, {"我一到家就睡了", "我一到家就睡了"},
      {"她一笑就", "她一笑就"}, {"一说就懂", "一说就懂"}, {"一摸就知道", "一摸就知道"}, {"一进门便哭", "一进门便哭"},
      {"一想起来就笑", "一想起来就笑"}, {"一看这本书就懂", "一看这本书就懂"}, {"一看那本旧书就懂", "一看那本旧书就懂"},
      {"一个就够了", "一个就够了"}, {"一天就完成了", "1天就完成了"}, {"三看就懂", "3看就懂"}, {"一看书也好", "一看书也好"},
      // A verb of two characters that starts with a counter; the counter with its noun counts.
      {"他一回头就走了", "他一回头就走了"}, {"我一出门就下雨", "我一出门就下雨"}, {"他一开门就走了", "他一开门就走了"},
      {"他一点头我就懂了", "他一点头我就懂了"}, {"一点头绪也没有", "一点头绪也没有"}, {"一张纸就够了", "1张纸就够了"}, {"一回就够了", "一回就够了"}, {"三回头就走", "3回头就走"},
      {"一回头也好", "1回头也好"},
      // 一块 + verb after those who act together; money and pieces count.
      {"我们一块去", "我们一块去"}, {"咱俩一块走", "咱俩一块走"}, {"大家一块吃饭", "大家一块吃饭"},
      {"我和他一块玩", "我和他一块玩"}, {"跟朋友一块看电影", "跟朋友一块看电影"},
      {"给我一块钱", "给我1块钱"}, {"我们一块蛋糕", "我们1块蛋糕"}, {"我们两块去", "我们2块去"}, {"给他一块吃", "给他1块吃"},
      // Once: 一 before a counter of times; two or more count.
      {"再说一遍", "再说一遍"}, {"去一趟", "去一趟"}, {"打量一番", "打量一番"}, {"说了三遍", "说了3遍"}, {"去两趟", "去2趟"},
      // A holiday by its date, a congress by its number, a school by its number, a title.
      {"十一假期去哪", "十一假期去哪"}, {"五一长假", "五一长假"}, {"六一放假", "六一放假"}, {"八一小长假", "八一小长假"},
      {"十一黄金周", "十一黄金周"}, {"三天假期", "3天假期"}, {"十一国庆节", "十一国庆节"}, {"五一劳动节", "五一劳动节"},
      {"六一儿童节", "六一儿童节"}, {"一二九运动", "一二九运动"}, {"三场运动", "3场运动"}, {"三个国庆节", "3个国庆节"},
      {"零上五度", "零上5度"}, {"零下五度", "零下5度"}, {"零点五度", "0.5度"},
      {"十九大报告", "十九大报告"}, {"二十大精神", "二十大精神"}, {"党的十八大", "党的十八大"}, {"十七大以来", "十七大以来"},
      {"三大优势", "3大优势"}, {"十大歌手", "10大歌手"}, {"十二大企业", "12大企业"},
      {"他在一中读书", "他在一中读书"}, {"二中的学生", "二中的学生"}, {"考上了十一中", "考上了十一中"}, {"三中毕业", "三中毕业"},
      {"十中有九", "10中有9"},
      {"一千零一夜", "一千零一夜"}, {"一千零一个", "1,001个"},
  };
  checkInFrames(frames, forms);
}

// A lone 一 before an action says "as soon as" whatever follows it (就, 才, a mark, the next clause): the action a
// verb (喝 too), or, after the one who acts or an adverb, a word of a counter that is also a verb and its object
// (开口, 回家, 张嘴). A number after the action makes a sum or a range; a counter counts what follows it at the
// start of a clause, after a verb or after the object of one, or as a unit of time.
TEST(ChinesePipeline, OneBeforeAnActionSaysAsSoonAs) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"是啊，", "。"}, {"我知道", "，真的"}};
  const std::pair<const char*, const char*> forms[] = {
      {"他一开口就走了", "他一开口就走了"}, {"他一张嘴就走了", "他一张嘴就走了"}, {"他一回国就笑了", "他一回国就笑了"},
      {"她一出院就哭了", "她一出院就哭了"}, {"她一回家就哭了", "她一回家就哭了"}, {"她一开灯就哭了", "她一开灯就哭了"},
      {"她一开窗就哭了", "她一开窗就哭了"}, {"他们一开口就吵", "他们一开口就吵"}, {"咱俩一回家就睡", "咱俩一回家就睡"}, {"它一张嘴就咬人", "它一张嘴就咬人"},
      {"大家一开口就笑", "大家一开口就笑"}, {"他又一开口就错", "他又一开口就错"}, {"他常常一开口便错", "他常常一开口便错"},
      {"他一喝酒就走了", "他一喝酒就走了"}, {"她一喝水就哭了", "她一喝水就哭了"}, {"她一喝茶就哭了", "她一喝茶就哭了"},
      {"一喝酒就脸红", "一喝酒就脸红"},
      {"他一拿起电话就笑了", "他一拿起电话就笑了"}, {"他一开口大家就笑了", "他一开口大家就笑了"},
      {"他一拿起新电话就笑了", "他一拿起新电话就笑了"}, {"一问才知道是他", "一问才知道是他"},
      {"我一看，原来是他", "我一看，原来是他"}, {"一听这话他笑了", "一听这话他笑了"}, {"他一进来大家都站起来了", "他一进来大家都站起来了"},
      {"一到冬天这里很冷", "一到冬天这里很冷"}, {"我一看时间已经三点了", "我一看时间已经3点了"}, {"一想到明天考试我就紧张", "一想到明天考试我就紧张"},
      {"他一开口，大家都笑了", "他一开口，大家都笑了"}, {"他一回家才知道", "他一回家才知道"}, {"他一开门口大家就笑了", "他1开门口大家就笑了"}, {"她一看", "她一看"},
      {"一加一", "1加1"}, {"从一到十", "从1到10"}, {"一到3", "1到3"}, {"从一数到十", "从1数到10"},
      // Counts.
      {"一张纸就够了", "1张纸就够了"}, {"一开口就走", "1开口就走"}, {"给他一张纸就走", "给他1张纸就走"},
      {"让她一回家就走", "让她1回家就走"}, {"买一张票就走", "买1张票就走"}, {"他一分钟就跑完了", "他1分钟就跑完了"},
      {"他一开口也好", "他1开口也好"}, {"他一张三角纸就走", "他1张三角纸就走"},
      {"他一包烟就抽完了", "他1包烟就抽完了"}, {"一张大桌子就够了", "1张大桌子就够了"},
  };
  checkInFrames(frames, forms);
}

// A numeral of a phrase that measures nothing it counts stays: 两头 before an adverb ("both sides"), one digit
// and 分 before a likeness, a cause or a state (tenths, a share), 有一套 after an adverb with nothing after it (a
// knack), 一连 before a number or a verb (in a row). Beside each, the count of the same characters.
TEST(ChinesePipeline, NumeralsOfBothSidesOrAShareStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"是啊，", "。"}, {"我觉得", "吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"两头都不讨好", "两头都不讨好"}, {"两头不讨好", "两头不讨好"}, {"两头也", "两头也"}, {"两头牛", "2头牛"},
      {"买了两头", "买了2头"}, {"三头都", "3头都"}, {"两只都", "2只都"},
      {"这人真有一套", "这人真有一套"}, {"他很有一套", "他很有一套"}, {"还真有一套嘛", "还真有一套嘛"},
      {"真有一套房子", "真有1套房子"}, {"我有一套", "我有1套"}, {"真有两套", "真有2套"}, {"真有一本", "真有1本"},
      {"一连三天下雨", "一连3天下雨"}, {"一连5天", "一连5天"}, {"一连打了三个电话", "一连打了3个电话"},
      {"一连的战士", "1连的战士"}, {"两连三天", "2连3天"}, {"一连", "1连"},
      {"他有三分像他爸", "他有三分像他爸"}, {"七分似", "七分似"}, {"七分靠打拼", "七分靠打拼"}, {"三分天注定", "三分天注定"},
      {"八分饱", "八分饱"}, {"九分醉", "九分醉"}, {"五分熟", "五分熟"}, {"得了三分", "得了3分"}, {"三分钟", "3分钟"},
      {"九十分像", "90分像"}, {"两分像", "两分像"}, {"三秒像", "3秒像"},
  };
  checkInFrames(frames, forms);
}

// A 千 that ends a count before a unit is its prefix, kilo, for every unit and count; where it is the
// place under a larger unit it stays the number's, and 千 before no unit is a thousand.
TEST(ChinesePipeline, KiloBeforeAUnitIsTheUnits) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"我买了", "苹果"}, {"大约", "。"}};
  const std::pair<const char*, const char*> forms[] = {
      {"两千克", "2千克"}, {"三千米", "3千米"}, {"五千瓦", "5千瓦"}, {"十千焦", "10千焦"}, {"一百千帕", "100千帕"},
      {"二十五千伏", "25千伏"}, {"九十九千卡", "99千卡"}, {"六千赫", "6千赫"}, {"四千升", "4千升"},
      {"一万两千克", "12,000克"}, {"两千个", "2,000个"}, {"两千", "2,000"}, {"千克", "千克"}, {"两千吨", "2,000吨"},
  };
  checkInFrames(frames, forms);
}

// The hour after a period of the day or a word of time reads whatever follows it, 一点 too; "a little"
// stays.
TEST(ChinesePipeline, AnHourAfterAPeriodOfTheDayReads) {
  const std::pair<const char*, const char*> frames[] = {{"", "开会"}, {"明天", "出发"}, {"我们", "见，好吗"}};
  const std::pair<const char*, const char*> forms[] = {
      {"上午一点", "上午1点"}, {"下午一点", "下午1点"}, {"晚上一点", "晚上1点"}, {"凌晨一点", "凌晨1点"},
      {"中午一点", "中午1点"}, {"早上一点", "早上1点"}, {"傍晚一点", "傍晚1点"}, {"到一点", "到1点"},
      {"下午两点", "下午2点"}, {"下午十一点", "下午11点"},
      {"快一点", "快一点"}, {"有一点", "有一点"}, {"多吃一点", "多吃一点"}, {"下午一点点", "下午一点点"},
  };
  checkInFrames(frames, forms);
}

// A lone 一 and a counter, with a noun of up to two characters or none, before 都 or 也 and a negation
// say "not a single one" and stay, a unit of time too; without the negation, past the noun or with
// another numeral they count.
TEST(ChinesePipeline, NotASingleOneStays) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他说", "。"}, {"后来", "，对吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"一个人都没有", "一个人都没有"}, {"一句话也不说", "一句话也不说"}, {"一次也没有", "一次也没有"},
      {"一天都没休息", "一天都没休息"}, {"一次都没去过", "一次都没去过"}, {"一本书也没买", "一本书也没买"},
      {"一张照片都不给", "一张照片都不给"},
      {"一个人也好", "1个人也好"}, {"一个人都来了", "1个人都来了"}, {"一张大照片都不给", "1张大照片都不给"},
      {"两个人都没有", "2个人都没有"}, {"一个人，都没有", "1个人，都没有"}, {"一个都", "1个都"},
  };
  checkInFrames(frames, forms);
}

// A height said as metres and then the centimetres' digits is written as said: one digit after 米 or
// two ("一米八", "一米七五"), a zero said first ("两米零五"); 两 among them, or no metres
// before 米 are no centimetres.
TEST(ChinesePipeline, CentimetresAfterMetresAreWrittenAsSaid) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"身高", "左右"}, {"他身高", "。"}, {"我", "的个子"}};
  const std::pair<const char*, const char*> forms[] = {
      {"一米七五", "1米75"}, {"一米八五", "1米85"}, {"一米六零", "1米60"}, {"两米零五", "2米05"}, {"五米七五", "5米75"},
      {"一米八", "1米8"}, {"一米七", "1米7"}, {"一米", "1米"}, {"三米五", "3米5"},
      {"一米两五", "1米两五"},
  };
  checkInFrames(frames, forms);
  check(normalize_zh, {{"米七五", "米七五"}, {"大米七五", "大米七五"}, {"0米七五", "0米75"}, {"9米七五", "9米75"}});
}

// After a word of marks, with 是 or 为 or not, a number with a point is a mark and no clock, within
// a clock's bounds too; past 24 hours it is one anywhere. Elsewhere a clock stays a clock.
TEST(ChinesePipeline, AMarkWithAPointIsNoClock) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"听说", "。"}, {"去年", "，对吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"他考了九十点五分", "他考了90.5分"}, {"他得了八十点五分", "他得了80.5分"}, {"平均分是七十五点五分", "平均分是75.5分"},
      {"评分九点五分", "评分9.5分"}, {"他考了二十三点五分", "他考了23.5分"}, {"分数为八点五分", "分数为8.5分"},
      {"得分七点五分", "得分7.5分"}, {"成绩是六点五分", "成绩是6.5分"}, {"打分三点五分", "打分3.5分"},
      {"九十点五分", "90.5分"}, {"考了九十五分", "考了95分"},
      {"九点五分开会", "09:05开会"}, {"他九点五分到", "他09:05到"}, {"三点六十分", "3点60分"},
      {"记得九点五分开会", "记得09:05开会"}, {"思考九点五分", "思考09:05"}, {"成绩了九点五分", "成绩了09:05"},
  };
  checkInFrames(frames, forms);
}

// Two digits said one by one before 折 are a discount written as said, as one digit is; 两 among them
// makes no such discount.
TEST(ChinesePipeline, DiscountDigitsAreWrittenAsSaid) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"全场", "。"}, {"这件衣服", "优惠"}};
  const std::pair<const char*, const char*> forms[] = {
      {"打八五折", "打85折"}, {"打七五折", "打75折"}, {"九五折", "95折"}, {"打零五折", "打05折"}, {"打八折", "打8折"},
      {"打五折", "打5折"}, {"打两五折", "打两五折"},
  };
  checkInFrames(frames, forms);
}

// Digit words said one by one from a zero keep every zero, two of them as more; one zero alone,
// a decimal and a zero inside a number are values.
TEST(ChinesePipeline, DigitsSaidFromAZeroKeepTheirZeros) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他是", "后"}, {"房间", "。"}};
  const std::pair<const char*, const char*> forms[] = {
      {"零零", "00"}, {"零一", "01"}, {"零九", "09"}, {"零零七", "007"}, {"零八一五", "0815"},
      {"零点五", "0.5"}, {"一百零五", "105"}, {"零", "0"},
  };
  checkInFrames(frames, forms);
}

// A numeral stays as written where it names rather than counts, in every pass and frame: a tier
// (a digit before 线 or 流), a place (a numeral, a character or two that are no counter, and a kind
// of place), a name said after 个 with nothing counted after it, a vague amount of jieba's (一, a
// counter, 半 and no unit of time), a counter said twice with 又 between, and 八成 (most likely)
// before a verb or an adverb. The counts beside each still read.
// 两天 and 两年 after 这, 那, 前, 近 and a 过 of its own are "a couple of" and stay; each span, each word
// before, and what makes a count: no such word, 了 between, 过 after a verb or in a word, another
// counter, another numeral.
TEST(ChinesePipeline, ACoupleOfDaysOrYearsStays) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"我", "很忙。"}, {"那就", "再说"}};
  const std::pair<const char*, const char*> forms[] = {
      {"这两天", "这两天"}, {"那两天", "那两天"}, {"前两天", "前两天"}, {"近两天", "近两天"}, {"过两天", "过两天"},
      {"这两年", "这两年"}, {"那两年", "那两年"}, {"前两年", "前两年"}, {"近两年", "近两年"}, {"过两年", "过两年"},
      {"再过两天", "再过两天"}, {"们过两天", "们过两天"},
      {"两天后", "2天后"}, {"过了两天", "过了2天"}, {"经过两天", "经过2天"}, {"度过两天", "度过2天"}, {"越过两年", "越过2年"},
      {"住过两天", "住过2天"}, {"超过两年", "超过2年"}, {"不过两天", "不过2天"}, {"这两个人", "这2个人"}, {"这两周", "这2周"},
      {"这三天", "这3天"}, {"这二天", "这2天"},
  };
  checkInFrames(frames, forms);
}

// 有, a lone 一 and a counter of a day or an occasion opening a clause tell of a time in a story; after a
// word of quantity, before what measures the span, or with another number they count. 一个人 between a
// person and a verb is "alone"; more people, or no verb, count.
TEST(ChinesePipeline, OnceUponATimeAndAloneStay) {
  const std::pair<const char*, const char*> frames[] = {
      {"", "我去了北京"}, {"后来，", "，他来了。"}, {"他", "又迟到了"}, {"", "晚上下雨了"}, {"", "去了"}, {"", ""}};
  const std::pair<const char*, const char*> forms[] = {
      {"有一天", "有一天"}, {"有一次", "有一次"}, {"有一回", "有一回"}, {"有一年", "有一年"}, {"有一晚", "有一晚"},
      {"有一阵", "有一阵"},
  };
  checkInFrames(frames, forms);
  check(normalize_zh, {
      {"只有一天", "只有1天"}, {"还有一次。", "还有1次。"}, {"有两天我去了北京", "有2天我去了北京"}, {"他有三次。", "他有3次。"},
      {"他只有一天我去了北京", "他只有1天我去了北京"},
      {"他有一次机会", "他有1次机会"}, {"有一天的时间", "有1天的时间"}, {"有一天多", "有1天多"}, {"有一天时间", "有1天时间"},
      {"有一个我", "有1个我"}, {"有一天三", "有1天3"}, {"我们有一天假期", "我们有1天假期"},
  });
  const std::pair<const char*, const char*> alone[] = {{"", "。"}, {"后来", "了"}};
  const std::pair<const char*, const char*> people[] = {
      {"他一个人住", "他一个人住"}, {"我一个人去", "我一个人去"}, {"她一个人吃", "她一个人吃"}, {"你一个人走", "你一个人走"},
      {"他们三个人住", "他们3个人住"}, {"他一个人的事", "他1个人的事"}, {"他两个人住", "他2个人住"},
      {"让我一个人静一静", "让我一个人静一静"}, {"他一个人静", "他1个人静"}, {"他一个人静二静", "他1个人静2静"},
  };
  checkInFrames(alone, people);
}

// A lone 一 and a counter after 是 before what they describe say "a"; a count of time, a clock, more than
// one, or a 一 that ends the clause count.
TEST(ChinesePipeline, OneAfterTheCopulaIsAnArticle) {
  const std::pair<const char*, const char*> frames[] = {{"这", "。"}, {"他说那", "吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"是一种感觉", "是一种感觉"}, {"是一个好人", "是一个好人"}, {"是一条好狗", "是一条好狗"}, {"是一位老师", "是一位老师"},
      {"是一本书", "是一本书"},
      {"是三种感觉", "是3种感觉"}, {"是一年前的事", "是1年前的事"}, {"是一点钟", "是1点钟"}, {"是一个", "是1个"},
      {"是一个半", "是1个半"}, {"是一个的", "是1个的"}, {"是十一个人", "是11个人"},
      {"是一个吧", "是1个吧"}, {"是一个呢", "是1个呢"},
  };
  checkInFrames(frames, forms);
  check(normalize_zh, {
      {"他是一个好人", "他是一个好人"}, {"我们是一个团队", "我们是一个团队"}, {"它是一种病", "它是一种病"},
      {"他们俩是一对好朋友", "他们俩是一对好朋友"}, {"他们俩是一对", "他们俩是一对"}, {"他们是一对", "他们是一对"},
      {"我们俩是一组", "我们俩是一组"}, {"这俩是一套", "这俩是一套"}, {"他们是两对", "他们是2对"}, {"他是一对", "他是1对"},
      {"他们是一本", "他们是1本"},
      {"真是一个好人", "真是1个好人"}, {"是一个好人", "是1个好人"}, {"要是一个人去", "要是1个人去"},
  });
}

// A lone 一 and a measure that counts nothing stay in every frame: the measure of an action after its
// verb with nothing counted after it, a room or the body as "a whole ... of", 把 before an age, a person's
// 一个 and someone they know ("a friend of mine"), 一手 "first-hand", 一种 "a kind of", and the words whose
// numeral ranks or names. Beside each, the count of the same measure: another numeral, a noun it counts
// after it, or no verb, person or noun of its phrase.
TEST(ChinesePipeline, OneAndAMeasureThatCountsNothingStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他说", "。"}, {"后来", "，对吧"}, {"你", "吧"}};
  const std::pair<const char*, const char*> forms[] = {
      {"帮我一把", "帮我一把"}, {"拉他一把", "拉他一把"}, {"说一声", "说一声"}, {"说了一声就走", "说了一声就走"},
      {"看了一眼", "看了一眼"}, {"瞪了我一眼", "瞪了我一眼"}, {"喝一杯", "喝一杯"}, {"打了他一拳", "打了他一拳"},
      {"看过一眼", "看过一眼"}, {"拍了一掌", "拍了一掌"}, {"看了一眼手表", "看了一眼手表"}, {"瞥了一眼", "瞥了一眼"},
      {"拉了我一把", "拉了我一把"}, {"听到一声巨响", "听到一声巨响"}, {"留一手", "留一手"}, {"露了一手", "露了一手"},
      {"洗一把脸", "洗一把脸"}, {"擦了一把汗", "擦了一把汗"}, {"买了一手股票", "买了1手股票"}, {"洗两把脸", "洗2把脸"},
      {"拿一把脸盆", "拿1把脸盆"},
      {"写得一手好字", "写得一手好字"}, {"说一口流利的英语", "说一口流利的英语"}, {"一副好嗓子", "一副好嗓子"},
      {"一把好手", "一把好手"}, {"一片好心", "一片好心"}, {"一天好几次", "1天好几次"}, {"三把好手", "3把好手"},
      {"一副眼镜", "1副眼镜"},
      {"她有一头长发", "她有一头长发"}, {"留着一头白发", "留着一头白发"}, {"她有一张利嘴", "她有一张利嘴"},
      {"一副热心肠", "一副热心肠"}, {"一双大眼睛", "一双大眼睛"}, {"一口白牙", "一口白牙"}, {"一张圆圆的脸", "一张圆圆的脸"},
      {"多了一张嘴", "多了1张嘴"}, {"一头牛", "1头牛"}, {"一张大桌子", "1张大桌子"}, {"一个大眼睛", "1个大眼睛"},
      {"三头长发", "3头长发"}, {"一头长长的发", "一头长长的发"}, {"他有一颗金子般的心", "他有一颗金子般的心"},
      {"一颗心", "1颗心"}, {"一头长长长长的发", "1头长长长长的发"},
      {"碎了一地", "碎了一地"}, {"洒了一地", "洒了一地"}, {"掉了一地的书", "掉了一地的书"}, {"散落一地", "散落一地"},
      {"买了一块地", "买了1块地"}, {"一地鸡毛", "一地鸡毛"}, {"一地的落叶", "一地的落叶"}, {"碎了十一地", "碎了11地"}, {"一地", "1地"}, {"好了，一地", "好了，1地"},
      {"聊一聊", "聊一聊"}, {"查一查", "查一查"}, {"走一走", "走一走"}, {"笑了一笑", "笑了一笑"}, {"静一静", "静一静"},
      {"聊三聊", "聊3聊"}, {"查一本", "查1本"}, {"三月一月", "3月1月"}, {"数一数", "数一数"}, {"个一本", "个1本"},
      {"看了三眼", "看了3眼"}, {"喝了三杯", "喝了3杯"}, {"说两声", "说2声"}, {"喝一杯水", "喝1杯水"}, {"喝一杯一百块的酒", "喝1杯100块的酒"},
      {"买了一把椅子", "买了1把椅子"}, {"一把刀", "1把刀"},
      {"一屋子人", "一屋子人"}, {"来了一屋子人", "来了一屋子人"}, {"一桌子菜", "一桌子菜"}, {"一把年纪", "一把年纪"},
      {"一大把年纪", "一大把年纪"}, {"一把力气", "一把力气"}, {"两屋子人", "2屋子人"}, {"三把椅子", "3把椅子"},
      {"两把年纪", "2把年纪"},
      {"我一个朋友", "我一个朋友"}, {"他的一个同事", "他的一个同事"}, {"她一个亲戚说", "她一个亲戚说"},
      {"我两个朋友", "我2个朋友"}, {"来了一个朋友", "来了1个朋友"}, {"我一个苹果", "我1个苹果"},
      {"一手资料", "一手资料"}, {"第一手资料", "第一手资料"}, {"第一手消息", "第一手消息"}, {"一手房", "一手房"},
      {"一只手", "1只手"}, {"第一章", "第1章"}, {"两手资料", "2手资料"},
      {"一种感觉", "一种感觉"}, {"有一种感觉", "有一种感觉"}, {"给人一种亲切感", "给人一种亲切感"},
      {"三种感觉", "3种感觉"}, {"只有一种", "只有1种"}, {"一种的", "1种的"},
      {"一把手", "一把手"}, {"二把手", "二把手"}, {"一根筋", "一根筋"}, {"二货", "二货"}, {"他是个二把刀", "他是个二把刀"}, {"八角", "八角"},
      {"九层塔", "九层塔"}, {"四大天王", "四大天王"},
      {"一根绳子", "1根绳子"}, {"八角钱", "8角钱"}, {"九层楼", "9层楼"}, {"四大优势", "4大优势"}, {"三货", "3货"},
  };
  checkInFrames(frames, forms);
}

// A numeral of a name stays in every frame: one before a word of kin or after 老 names the one born in
// that place, one after a surname the name said for anyone. Kin counted as a pair or with a counter, a
// counter after 老's numeral, and a surname after a number, where it counts, read.
TEST(ChinesePipeline, NumeralsOfANameStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"我", "来了"}, {"昨天", "说的。"}};
  const std::pair<const char*, const char*> forms[] = {
      {"三哥", "三哥"}, {"五哥", "五哥"}, {"三姐", "三姐"}, {"四姨", "四姨"}, {"三舅", "三舅"}, {"三婶", "三婶"},
      {"四弟", "四弟"}, {"七姑", "七姑"}, {"三伯", "三伯"}, {"三嫂", "三嫂"}, {"五叔", "五叔"}, {"三妹", "三妹"},
      {"老三", "老三"}, {"老七", "老七"}, {"老十", "老十"}, {"三表哥", "三表哥"}, {"三少爷", "三少爷"}, {"四堂妹", "四堂妹"},
      {"三爷", "三爷"}, {"三小时", "3小时"}, {"三表妹妹", "3表妹妹"},
      {"三姐妹", "3姐妹"}, {"五姐弟", "5姐弟"}, {"三个姐姐", "3个姐姐"},
      {"张三", "张三"}, {"李四", "李四"}, {"王五", "王五"}, {"赵六", "赵六"}, {"张三和李四", "张三和李四"},
      {"两张三", "2张3"}, {"王五个", "王5个"}, {"张七", "张7"},
  };
  checkInFrames(frames, forms);
}

TEST(ChinesePipeline, NumeralsThatNameRatherThanCountStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他在", "。"}, {"真是", "啊"}};
  const std::pair<const char*, const char*> forms[] = {
      {"一线", "一线"}, {"二线", "二线"}, {"三线", "三线"}, {"四线城市", "四线城市"}, {"五线谱", "五线谱"},
      {"三流", "三流"}, {"二流", "二流"}, {"三条线", "3条线"}, {"三号线", "3号线"}, {"二十线", "20线"},
      {"三元桥", "三元桥"}, {"三A桥", "3A桥"}, {"六郎庄", "六郎庄"}, {"九龙坡", "九龙坡"}, {"四季青桥", "四季青桥"}, {"八角村", "八角村"},
      {"九棵树村", "九棵树村"}, {"六铺炕村", "六铺炕村"}, {"九棵大树村", "9棵大树村"},
      {"三座桥", "3座桥"}, {"五个村", "5个村"}, {"两条沟", "2条沟"}, {"三天岛上", "3天岛上"}, {"十元", "¥10"},
      {"三元一斤", "¥3一斤"}, {"三元北京桥", "¥3北京桥"},
      {"个二百五", "个二百五"}, {"这个二百五", "这个二百五"}, {"个三八", "个三八"}, {"个二百五的", "个二百五的"},
      {"个二百五･", "个二百五･"}, {"个二百五ｦ", "个250ｦ"}, {"个十三点", "个十三点"}, {"个十三点吧", "个十三点吧"}, {"个十点的会", "个10点的会"},
      {"个十三点半", "个13:30"},
      {"三个十年", "3个10年"}, {"十个八块", "10个8块"}, {"二百五", "250"}, {"二百五十个", "250个"}, {"个二百五个", "个250个"},
      {"一年半载", "一年半载"}, {"一星半点", "一星半点"}, {"一点半点", "一点半点"}, {"一个半月", "1个半月"},
      {"一年又一年", "一年又一年"}, {"一次又一次", "一次又一次"}, {"一天又一天", "一天又一天"}, {"一个又一个", "一个又一个"},
      {"一遍又一遍", "一遍又一遍"}, {"一个人又一个人", "一个人又一个人"}, {"一年又两年", "1年又2年"},
      {"三年又三年", "3年又3年"}, {"一年又", "1年又"},
      {"八成是他", "八成是他"}, {"八成会来", "八成会来"}, {"八成不去", "八成不去"}, {"八成又忘了", "八成又忘了"},
      {"八成就是", "八成就是"}, {"有八成是学生", "有8成是学生"}, {"占八成", "占8成"}, {"八成的人", "8成的人"},
      {"九成是学生", "9成是学生"}, {"十八成是", "18成是"}, {"约八成是", "约8成是"}, {"八成", "8成"},
      {"八成他忘了", "八成他忘了"}, {"八成她不来", "八成她不来"}, {"八成它坏了", "八成它坏了"}, {"八成我们会输", "八成我们会输"},
      {"八成你错了", "八成你错了"}, {"八成您忘了", "八成您忘了"}, {"八成咱们赢", "八成咱们赢"}, {"有八成他们", "有8成他们"},
      {"九成他们", "9成他们"},
  };
  checkInFrames(frames, forms);
}

TEST(ChineseDate, WritesDates) {
  check(date::process, {
      {"二〇二四年十二月二十五日", "2024年12月25日"},
      {"公元前二二一年", "公元前221年"},
      {"纪元前二二一年", "公元前221年"},
      {"纪元前", "公元前"},
      {"纪元二〇〇〇年", "公元2000年"},
      // A year said with units is read whole when it has four digits, else left to the cardinals.
      {"两千零二十年", "2020年"}, {"两千零五年", "2005年"}, {"一千年", "1000年"}, {"九千九百九十九年", "9999年"},
      {"九百九十九年", "九百九十九年"}, {"一万年", "一万年"}, {"三十年", "三十年"},
      {"一九九八年", "1998年"},
      {"万月", "万月"},
      {"十二月万日", "12月万日"},
      {"今天很好", "今天很好"},
      {"年月日", "年月日"},
  });
  EXPECT_EQ(date::convert_before("三月和四月", U'月'), "3月和4月");
}

TEST(ChineseDecimal, WritesDecimals) {
  check(decimal::process, {
      {"三点一四", "3.14"},
      {"一千二百三十四点五", "1,234.5"},
      {"负三点五", "-3.5"},
      {"負三點五", "-3.5"},
      {"点五", "点五"},
      {"第三版本点五", "第三版本点五"},
      {"三点十", "三点十"},
      // A unit after the digits moves the point; a big unit stays after the decimal.
      {"三点五千", "3,500"}, {"三点二五十", "32.5"}, {"三点一二三百", "312.3"}, {"三点五千万", "3,500万"},
      {"三点五万", "3.5万"}, {"九点九九拾", "99.9"}, {"一点五佰", "150"}, {"一点五仟", "1,500"},
      {"一二点五", "一2.5"},
      {"负点五", "负点五"},
      {"三点五和四点二", "3.5和4.2"},
      // Several dotted groups are one address: digits only are read whole, any other is left.
      {"一九二点一六八点零点一", "192.168.0.1"}, {"版本一点二点三", "版本1.2.3"}, {"一点二点", "1.2点"},
      {"十点五点六", "十点五点六"}, {"一点二点十", "一点二点十"}, {"一点二點三", "1.2.3"}, {"负一点二点三", "负1.2.3"},
  });
  const auto parsed = decimal::parse_decimal("三点一四元");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->first, "3.14");
  EXPECT_EQ(parsed->second, std::string("三点一四").size());
}

TEST(ChineseFraction, WritesFractions) {
  check(fraction::process, {
      {"三分之一", "1/3"},
      {"四分之三", "3/4"},
      {"三又四分之一", "3又1/4"},
      {"分之一", "分之一"},
      {"分之一和三分之二", "分之一和2/3"},
      {"三分之", "三分之"},
      {"一二分之一", "一二分之一"},
      {"又四分之一", "又1/4"},
      {"三分之一和四分之三", "1/3和3/4"},
      {"百分之九十九", "99%"},
      // A hundredth is a percentage; one in a larger denominator is not.
      {"增长了百分之五点二", "增长了5.2%"}, {"百分之零点五", "0.5%"}, {"百分之五十点二五个", "50.25%个"},
      {"百分之五點二", "5.2%"}, {"百分之五", "5%"}, {"百分之五点", "5%点"}, {"百分之点五", "百分之点五"},
      {"三百分之五点二", "5.2/300"}, {"百分之五点二和百分之三点一", "5.2%和3.1%"},
      // A decimal on either side of a fraction is read whole.
      {"三分之五点二", "5.2/3"}, {"五点二分之一", "1/5.2"}, {"二点五分之一点五", "1.5/2.5"},
      {"负三分之五点二", "负5.2/3"}, {"三又四分之一点五", "3又1.5/4"},
      {"三分之五点", "5/3点"}, {"点二分之一", "点1/2"},
      {"百分之五点二百分之三点一", "5.2%3.1%"},
  });
}

// A share said with 百分之 or 千分之 is written with its sign, whole or decimal, and a range said
// with the share once has it on both numbers where no counter follows the second; a larger
// denominator before 百 or 千, or no number after the share, is no share.
TEST(ChineseFraction, SharesAreWrittenWithTheirSign) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"增长了", "。"}, {"约", "的人"}, {"有", "左右"}};
  const std::pair<const char*, const char*> forms[] = {
      {"百分之五十", "50%"}, {"百分之五", "5%"}, {"百分之百", "100%"}, {"百分之一百", "100%"}, {"百分之零", "0%"},
      {"百分之零点五", "0.5%"}, {"百分之十二点五", "12.5%"}, {"百分之一千", "1000%"}, {"千分之三", "3‰"},
      {"千分之零点五", "0.5‰"}, {"千分之三十", "30‰"},
      {"百分之十到百分之二十", "10%到20%"}, {"百分之十到二十", "10%到20%"}, {"百分之十至二十", "10%至20%"},
      {"百分之十二点五到十五", "12.5%到15%"}, {"千分之一到千分之二", "1‰到2‰"}, {"千分之一到二", "1‰到2‰"},
      {"百分之五和千分之三", "5%和3‰"},
      {"三百分之一", "1/300"}, {"三千分之一", "1/3000"}, {"百分之", "百分之"}, {"千分之", "千分之"},
      {"百分之点五", "百分之点五"}, {"百分之一二", "百分之一二"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(fraction::process(text), std::string(before) + written + after) << text;
    }
  }
  // The second number of a range before a counter counts it.
  check(fraction::process, {{"百分之十到二十个人", "10%到二十个人"}, {"百分之十到二十之间", "10%到20%之间"},
                            {"百分之十到二十，", "10%到20%，"}, {"百分之十到", "10%到"}, {"百分之十到二十･", "10%到20%･"},
                            {"百分之十到二十ｦ", "10%到二十ｦ"}, {"百分之十到二十㐀", "10%到二十㐀"}});
  check(normalize_zh, {{"百分之十到二十个人", "10%到20个人"}, {"大约百分之五十的人", "大约50%的人"}});
}

TEST(ChineseWhitelist, ReplacesLongestTermsFirst) {
  check(whitelist::process, {
      {"脱氧核糖核酸和核糖核酸", "DNA和RNA"},
      {"刷卡机", "POS机"},
      {"博士和首席执行官", "PhD和CEO"},
      {"研究生管理专业入学考试", "GMAT"},
      {"没有", "没有"},
      // Every term.
      {"人力资源", "HR"}, {"自动取款机", "ATM"}, {"首席执行官", "CEO"}, {"美国研究生入学考试", "GRE"},
      {"研究生管理专业入学考试", "GMAT"}, {"全球定位系统", "GPS"}, {"刷卡机", "POS机"}, {"数位多功能光碟", "DVD"},
      {"镭射唱片", "CD"}, {"通用串行总线", "USB"}, {"统一资源定位符", "URL"}, {"虚拟专用网络", "VPN"},
      {"网络互联协议", "IP"}, {"脱氧核糖核酸", "DNA"}, {"核糖核酸", "RNA"}, {"平均学分绩点", "GPA"},
      {"发光二极管", "LED"}, {"可移植文档格式", "PDF"}, {"社会性网络服务", "SNS"}, {"博士", "PhD"},
  });
}

TEST(ChineseMoney, WritesSymbolAndAmount) {
  check(money::process, {
      {"五美元", "US$5"},
      {"公元二零二一年", "公元二零二一年"},
      {"纪元", "纪元"},
      {"一百元", "¥100"},
      {"五点五零元", "¥5.50"},
      {"五点五元", "¥5.5"},
      {"五点十元", "¥五点十"}, {"三点万元", "¥三点万"}, {"三点元", "¥三点"}, {"点五元", "¥点五"},
      {"美元汇率", "美元汇率"},
      {"三点五万美元", "US$3.5万"},
      {"三万元", "¥3万"},
      {"三万零元", "¥3万"}, {"三万零五元", "¥30005"},
      {"三万五千元", "¥35000"},
      {"一千二百三十四元", "¥1234"},
      {"三亿元", "¥300000000"},
      {"亿元", "¥亿"},
      {"万元", "¥1万"},
      {"三亿五千万元", "¥350000000"},
      {"十英镑和二十欧元", "£10和€20"},
      {"一百印度卢布", "₹100"},
      {"五韩元六日元", "₩5JPY¥6"},
      {"点五元", "¥点五"},
      // 角 (or 毛) and 分 after 元 are its decimals.
      {"三千三百八十元五角八分", "¥3380.58"}, {"二十五元三毛", "¥25.3"}, {"五元五角", "¥5.5"},
      {"五元八分", "¥5.08"}, {"九元五角", "¥9.5"}, {"五元零八分", "¥5.08"}, {"五元零", "¥5零"}, {"五元三", "¥5三"},
      {"三万元五角", "¥3万五角"}, {"五美元五角", "US$5五角"}, {"八点三十元", "¥八点三十"},
  });
}

// A range that names its currency once, after the second side, is an amount of that currency on
// both sides, written alike; a first side below the second's number of 万 or 亿 counts that unit.
TEST(ChineseMoney, BothSidesOfARangeAreAmounts) {
  const std::pair<const char*, const char*> currencies[] = {{"元", "¥"}, {"美元", "US$"}, {"欧元", "€"}};
  const std::pair<const char*, const char*> sides[] = {
      {"一千", "1000"}, {"十", "10"}, {"一百", "100"}, {"三点五", "3.5"},
  };
  for (const char* joiner : {"到", "至"}) {
    for (const auto& [word, symbol] : currencies) {
      for (const auto& [said, written] : sides) {
        const std::string text = std::string("在") + said + joiner + "两千" + word + "之间";
        EXPECT_EQ(money::process(text), std::string("在") + symbol + written + joiner + symbol + "2000之间") << text;
      }
    }
  }
  check(money::process, {
      {"两到三万元", "¥2万到¥3万"}, {"十到二十万元", "¥10万到¥20万"}, {"两万到三万元", "¥2万到¥3万"},
      {"二十到二十万元", "¥20到¥20万"}, {"一千到两万元", "¥1000到¥2万"}, {"两到三亿元", "¥200000000到¥300000000"},
      {"三点五到四点五万元", "¥3.5万到¥4.5万"}, {"四点二到四点五万元", "¥4.2万到¥4.5万"}, {"四点五到四点五万元", "¥4.5到¥4.5万"},
      {"四点五到四点五零万元", "¥4.5到¥4.50万"}, {"四点四九到四点五万元", "¥4.49万到¥4.5万"}, {"三到四点五万元", "¥3万到¥4.5万"},
      {"五点五到四万元", "¥5.5到¥4万"}, {"九到十万元", "¥9万到¥10万"}, {"十到九万元", "¥10到¥9万"},
      {"四到四点五万元", "¥4万到¥4.5万"}, {"四点五到四万元", "¥4.5到¥4万"}, {"五到三万元", "¥5到¥3万"},
      // A second side with no 万 or 亿 at its end shares none.
      {"二到三十元", "¥2到¥30"},
      // A second side that does not read makes no range.
      {"三到亿元", "三到¥亿"},
      // Only a numeral right before the joiner is a side; a word or a lone joiner is none.
      {"从到两千元", "从到¥2000"}, {"到两千元", "到¥2000"}, {"一心到两千元", "一心到¥2000"},
      {"十一到十五美元", "US$11到US$15"}, {"点到五元", "点到¥5"},
  });
  check(normalize_zh, {{"价格在一百到二百元之间", "价格在¥100到¥200之间"}, {"五到十块钱", "5到10块钱"}});
}

TEST(ChineseTime, WritesTimesAndDurations) {
  check(time::process, {
      {"三十分钟", "30分钟"},
      {"十秒钟", "10秒钟"},
      {"三点", "3点"},
      {"三點", "3点"},
      {"三点半", "03:30"},
      {"三点十分", "03:10"},
      {"三点零五分", "03:05"}, {"三点零零五分", "03:05"},
      {"三点十分五秒", "03:10:05"},
      // Quarters: 一刻 15 minutes, 两刻 30, 三刻 45; past them the words stay a count.
      {"三点一刻", "03:15"}, {"三点两刻", "03:30"}, {"七点三刻", "07:45"}, {"三点四刻", "3点4刻"},
      {"三点钟", "3点钟"},
      // A word's numeral is no hour; the same hour before one 点 is.
      {"一点点", "一点点"}, {"一点钟", "1点钟"}, {"两点点", "2点点"},
      // Minutes said without 分, from 十 up to 59.
      {"三点十", "03:10"}, {"八点三十", "08:30"}, {"八点五十九", "08:59"}, {"八点六十", "八点六十"},
      {"三点五", "三点五"}, {"三点零五", "三点零五"},
      // No clock past 24 hours or 59 minutes: minutes with a unit stay as said, digits make a decimal.
      {"二十五点七十分", "25点70分"}, {"一百点一百分", "100点100分"}, {"三点六十分", "3点60分"}, {"二十四点五十九分", "24:59"},
      {"二十五点十分", "25点10分"}, {"二十五点五分", "二十五点五分"},
      {"点", "点"},
      {"点三点", "点3点"},
      {"三点半五点", "03:305点"},
      {"三点十分钟", "03:10钟"}, {"三点十分五", "03:10五"}, {"三点十分秒", "03:10秒"},
      {"分钟", "分钟"},
      {"一二三点", "一二三点"},
  });
}

// An hour said with the minutes past it (过) or lacking (差, before or after the hour), a quarter as
// 15 minutes, and 零点 (midnight, a word of the dictionary) before its minutes, in every frame; the
// words that are no clock time keep their old reading.
TEST(ChineseTime, MinutesPastLackingAndAfterMidnight) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"我们", "见"}, {"火车", "的"}, {"大概", "。"}};
  const std::pair<const char*, const char*> forms[] = {
      {"八点差五分", "07:55"}, {"差五分八点", "07:55"}, {"八点差一刻", "07:45"}, {"差一刻八点", "07:45"},
      {"八点差三刻", "07:15"}, {"差五十九分八点", "07:01"}, {"零点差五分", "23:55"}, {"差一分零点", "23:59"},
      {"两点过五分", "02:05"}, {"两点过一刻", "02:15"}, {"十二点过五十九分", "12:59"}, {"二十四点差一分", "23:59"},
      {"零点三十分", "00:30"}, {"零点半", "00:30"}, {"零点一刻", "00:15"}, {"零点零五分", "00:05"},
      {"零点十分五秒", "00:10:05"}, {"零点三十", "00:30"},
      // Kept: no minutes or too many, no 差 before minutes before the hour, no hour, an hour past 24,
      // a word, a decimal.
      {"差五分", "差5分"}, {"等五分八点", "等5分8点"}, {"八点过", "8点过"}, {"八点差", "8点差"}, {"差六十分八点", "差60分8点"},
      {"八点差四刻", "8点差4刻"}, {"八点差零刻", "8点差0刻"}, {"八点过零分", "8点过零分"}, {"二十五点差五分", "25点差5分"}, {"零点", "零点"}, {"零点五", "0.5"},
      {"一点一滴", "一点一滴"}, {"一点点", "一点点"},
  };
  checkInFrames(frames, forms);
}

TEST(ChineseOrdinal, WritesOrdinals) {
  check(ordinal::process, {
      {"第二十一名", "第21名"},
      {"第三万", "第3万"},
      {"第一万五千", "第15000"},
      {"第", "第"},
      {"第一二三", "第一二三"},
      {"第一和第二", "第1和第2"},
  });
}

// An ordinal that a word of the dictionary takes in with more after it than one counting character
// or one noun the dictionary numbers with ordinals is part of the word (a word of one character
// more, and of several); an ordinal alone, before a counter or such a noun (with runs the dictionary
// does not hold too), before a counter and a word the dictionary holds, or before a word of no
// dictionary reads.
TEST(ChinesePipeline, OrdinalsInsideDictionaryWordsStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"他是", "。"}, {"关于", "的问题"}};
  const std::pair<const char*, const char*> forms[] = {
      {"第三者", "第三者"},       {"第一印象", "第一印象"}, {"第三世界", "第三世界"}, {"第二语言", "第二语言"},
      {"第一夫人", "第一夫人"},   {"第三产业", "第三产业"}, {"第二次世界大战", "第二次世界大战"},
      {"第三章", "第3章"},        {"第一批", "第1批"},      {"第一", "第1"},          {"第二十一届", "第21届"},
      {"第五课", "第5课"},        {"第三名", "第3名"},      {"第一天", "第1天"},      {"第三号", "第3号"},
      {"第三者们", "第三者们"},   {"第四者", "第4者"},      {"第三版", "第3版"},      {"第二十课", "第20课"},
      {"第一流", "第一流"},       {"第一线", "第1线"},
  };
  checkInFrames(frames, forms);
}

// A place of a numeral and a counter that holds most of the counter's numerals is a name before any
// word; the counts of the same counter with another numeral read.
TEST(ChinesePipeline, PlacesNamedByTheirCounterStay) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"讲", "的故事"}, {"他去了", "。"}};
  const std::pair<const char*, const char*> forms[] = {
      {"三国", "三国"}, {"三国时期", "三国时期"}, {"三国人物", "三国人物"}, {"四平", "四平"}, {"四平市", "四平市"},
      {"七国", "7国"},  {"两国", "2国"},          {"五国", "5国"},
  };
  checkInFrames(frames, forms);
}

TEST(ChinesePipeline, RunsThePassesInOrder) {
  check(normalize_zh, {
      // Money before the final cardinals (no grouping), fractions, times, decimals and dates.
      {"一千二百三十四元", "¥1234"},
      {"三分之一", "1/3"},
      {"三点十分", "03:10"},
      {"三点一四", "3.14"},
      {"二〇二四年十二月二十五日", "2024年12月25日"},
      {"第二十一名", "第21名"},
      {"我有一千二百三十四本书", "我有1,234本书"},
      {"首席执行官有五美元", "CEO有US$5"},
      {"今天很好", "今天很好"},
      // The whole amount, time or year, never two readings side by side.
      {"三千三百八十元五角八分", "¥3380.58"}, {"二十五元三毛", "¥25.3"}, {"二十五元三", "¥25三"},
      {"八点三十", "08:30"}, {"两千零五年", "2005年"}, {"六百三", "630"}, {"一共", "一共"},
      {"百分点", "百分点"}, {"几十万", "几十万"}, {"三点五千公里", "3,500公里"},
      {"增长了百分之五点二", "增长了5.2%"}, {"地址是一九二点一六八点零点一", "地址是192.168.0.1"},
      {"三百分之五点二", "5.2/300"},
      // A numeral that is part of a word stays as written beside the numbers that read.
      {"零下五度", "零下5度"}, {"一点点", "一点点"}, {"一路平安", "一路平安"}, {"三明治两个", "三明治2个"},
  });
}

// Long runs of numerals have no value and pass unchanged, in linear time: the decimal pass
// tries a number at every numeral and must not read the rest of the run each time. Only the
// run's last character, which reads alone, takes part in a decimal.
TEST(ChinesePipeline, LongNumeralRunsStayLinear) {
  std::string run;
  for (int i = 0; i < 1000000; ++i) run += "一";
  const std::string allButLast = run.substr(0, run.size() - std::string("一").size());
  check(normalize_zh, {{run.c_str(), run.c_str()}});
  EXPECT_EQ(decimal::process(run + "点五"), allButLast + "1.5");
  EXPECT_EQ(fraction::process(run + "分之" + run), run + "分之" + run);
  EXPECT_EQ(fraction::process("百分之" + run + "点五"), "百分之" + run + "点五");
  EXPECT_EQ(money::process(run + "元"), "¥" + run);
  EXPECT_EQ(time::process(run + "点" + run + "分钟"), run + "点" + run + "分钟");
  EXPECT_EQ(date::process(run + "月" + run + "日"), run + "月" + run + "日");
  EXPECT_FALSE(cardinal::zh_to_number(std::u32string(cjk::kLongestNumeral + 1, U'十')).has_value());
}

}  // namespace
}  // namespace textnorm::itn::zh
