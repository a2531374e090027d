#include "textnorm/pipelines/CompactNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace textnorm::fst {
namespace {

const ScaledRange kChinese{{"百", "千", "万", "亿", "百万", "千万", "万亿"}, "到", "两"};
const ScaledRange kJapanese{{"千", "万", "億", "兆", "百万", "千万"}, "から", "", true};

// Each side with or without its scale character, the word both carry, the lone 2, each dash, and
// the numbers glued to something before them or with no scale on either side, which stay.
TEST(CompactNumbers, ScaledRangesWriteTheRangeWord) {
  const std::pair<const char*, const char*> chinese[] = {
      {"1万-2万元", "1万到2万元"},     {"1.5万~2万", "1.5万到2万"},   {"1-2万元", "1到2万元"},         {"1万-2", "1万到2"},
      {"1千万—2千万", "1千万到2千万"}, {"1万元-2万元", "1万元到2万元"}, {"3千人～5千人", "3千人到5千人"}, {"2-3万元", "两到3万元"},
      {"2万-3万", "2万到3万"},         {"12-3万", "12到3万"},          {"2.5-3万", "2.5到3万"},          {"价格在1万〜2万元之间", "价格在1万到2万元之间"},
      {"100-200元", "100-200元"},     {"2-3", "2-3"},                 {"1万元-2元", "1万元-2元"},       {"1万元-2万人", "1万元到2万人"},
      {"A1-2万", "A1-2万"},           {"1.1-2万", "1.1到2万"},        {"3:1-2万", "3:1-2万"},           {"1万ー2万", "1万ー2万"},
      {"1万，2-3", "1万，2-3"},       {"1万是很多的钱-2万", "1万是很多的钱-2万"}, {"z1-2万", "z1-2万"}, {"Z1-2万", "Z1-2万"},
      {"1万人民币-2万人民币", "1万人民币到2万人民币"}, {"1万元人民币-2万元人民币", "1万元人民币-2万元人民币"},
  };
  for (const auto& [written, said] : chinese) EXPECT_EQ(withScaledRanges(written, kChinese), said) << written;
  const std::pair<const char*, const char*> japanese[] = {
      {"1万〜2万円", "1万から2万円"}, {"1万円-2万円", "1万円から2万円"}, {"2-3万円", "2から3万円"}, {"1万ー2万", "1万から2万"},
      {"100ー200円", "100〜200円"},  {"3ー5km", "3〜5km"},            {"ラー100", "ラー100"},      {"100ー", "100ー"},
      {"100-200円", "100-200円"},    {"1万円-2万人", "1万円から2万人"}, {"1万円-2人", "1万円-2人"},
  };
  for (const auto& [written, said] : japanese) EXPECT_EQ(withScaledRanges(written, kJapanese), said) << written;
}

// A dash between sides of one or two digits is the colon beside each kind of cue: before the
// numbers with no join, one or two, or after them; no cue, a side of three digits, a number glued
// to another or a third side keep the dash.
TEST(CompactNumbers, DashedScoresBesideACueWriteTheColon) {
  const ScoreWords chinese{{"比分", "战成"}, {"获胜", "击败"}, {"是", " "}};
  const std::pair<const char*, const char*> forms[] = {
      {"比分2-1", "比分2:1"},     {"比分是2-1", "比分是2:1"},   {"比分是 2—1", "比分是 2:1"}, {"战成12～10", "战成12:10"},
      {"以3-1击败", "以3:1击败"}, {"02-10获胜", "02:10获胜"},   {"比分是是 2-1", "比分是是 2-1"},   {"以3-1", "以3-1"},
      {"112-1获胜", "112-1获胜"}, {"比分2-100", "比分2-100"},   {"比分1.2-1", "比分1.2-1"},   {"比分2-1.5", "比分2-1.5"},
      {"比分2-1-0", "比分2-1-0"}, {"比分2-1:0", "比分2-1:0"},   {"A2-1获胜", "A2-1获胜"},     {"2-1", "2-1"},
      {"比分2-", "比分2-"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withDashedScores(written, chinese), said) << written;
  const ScoreWords japanese{{"スコア"}, {"で勝"}, {"は"}};
  EXPECT_EQ(withDashedScores("スコアは2〜1", japanese), "スコアは2:1");
  EXPECT_EQ(withDashedScores("2-1で勝った", japanese), "2:1で勝った");
}

// An hour's shape beside a noun of a shape, before it with no join, one or two, or after it, takes
// the ratio word, either colon, the minutes' zero left out; no noun, or a join too many, a side of
// three digits or of one, a number glued to another, a third side or a decimal keep the colon.
TEST(CompactNumbers, HoursShapesBesideANounOfAShapeTakeTheRatioWord) {
  const ScoreWords chinese{{"屏幕"}, {"的显示器"}, {"是", " "}};
  const std::pair<const char*, const char*> forms[] = {
      {"16:10的显示器", "16比10的显示器"}, {"16：10的显示器", "16比10的显示器"}, {"屏幕16:10", "屏幕16比10"},
      {"屏幕是16:10", "屏幕是16比10"},     {"屏幕是 16:10", "屏幕是 16比10"},     {"屏幕是是 16:10", "屏幕是是 16:10"},
      {"4:05的显示器", "4比5的显示器"},     {"16:00的显示器", "16比0的显示器"},     {"16:10开会", "16:10开会"},
      {"116:10的显示器", "116:10的显示器"}, {"16:1的显示器", "16:1的显示器"},       {"16:100的显示器", "16:100的显示器"},
      {"A16:10的显示器", "A16:10的显示器"}, {"1.16:10的显示器", "1.16:10的显示器"}, {"16:10:30的显示器", "16:10:30的显示器"},
      {"16:10.5的显示器", "16:10.5的显示器"}, {"屏幕16:10:30", "屏幕16:10:30"},       {"屏幕16:", "屏幕16:"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withShapedRatios(written, chinese, "比"), said) << written;
}

// Each reading at its shortest and longest run and one past each, and the neighbours that keep
// the number: no era before it, no year sign after it, a digit or a letter glued before the
// generation's pair, a small letter, a currency's code, a scale character or a decimal beside a code, an area code
// without its zero or a bracket.
TEST(CompactNumbers, ChineseDigitsSaidOneByOne) {
  const std::pair<const char*, const char*> forms[] = {
      {"公元2年", "公元二年"},       {"公元前221年", "公元前二二一年"}, {"公元后2024年", "公元后二零二四年"}, {"西元1998年", "西元一九九八年"},
      {"西元前10年", "西元前一零年"}, {"公元10000年", "公元10000年"},     {"公元02年", "公元02年"},           {"公元2月", "公元2月"},
      {"2年", "2年"},                {"活了2年", "活了2年"},                {"90后", "九零后"},               {"很多00后都", "很多零零后都"},       {"5后", "5后"},
      {"1990后", "1990后"},          {"A90后", "A90后"},               {"G1234次", "G一二三四次"},           {"A380", "A三八零"},
      {"ISO14001", "ISO一四零零一"},  {"G20", "G20"},                   {"A123456", "A123456"},              {"GDP1000亿", "GDP1000亿"},
      {"A100元", "A100元"}, {"A100-200", "A100-200"}, {"A100-", "A一零零-"}, {"RMB100", "RMB100"}, {"USD2500元", "USD2500元"}, {"XRMB100", "XRMB100"}, {"MB100", "MB一零零"},
      {"A100万", "A100万"},          {"iPhone150", "iPhone150"},       {"A380.5", "A380.5"},                {"PM2.5", "PM2.5"},
      {"(010)12345678", "(零一零)一二三四五六七八"}, {"电话（0755） 1234567", "电话（零七五五） 一二三四五六七"},
      {"(010)123456", "(010)123456"}, {"(010)123456789", "(010)123456789"}, {"(10)12345678", "(10)12345678"},
      {"(01)12345678", "(01)12345678"}, {"(01234)12345678", "(01234)12345678"}, {"010)12345678", "010)12345678"},
      {"(010)12345678和100", "(零一零)一二三四五六七八和100"},
      // A code after its word, with a join or none, at its length and one past it either way.
      {"邮编100080", "邮编一零零零八零"}, {"邮政编码：200000", "邮政编码：二零零零零零"}, {"邮编是100080。", "邮编是一零零零八零。"},
      {"邮编10008", "邮编10008"}, {"邮编1000800", "邮编1000800"}, {"客服95588", "客服九五五八八"}, {"银行客服 95588", "银行客服 九五五八八"},
      {"客服9558", "客服9558"}, {"客服955888", "客服955888"}, {"邮编是是100080", "邮编是是100080"}, {"客服95588.5", "客服95588.5"},
      {"验证码是483920", "验证码是四八三九二零"}, {"密码1234", "密码一二三四"}, {"密码12345678", "密码一二三四五六七八"},
      {"密码123", "密码123"}, {"密码123456789", "密码123456789"},
      // A line in groups after its word: two groups or more of three digits or more, seven to twelve in all.
      {"电话1234-5678", "电话一二三四五六七八"},   {"电话1234-5678，谢谢", "电话一二三四五六七八，谢谢"},   {"电话 1234 5678", "电话 一二三四五六七八"}, {"服务热线 400 123 4567", "服务热线 四零零一二三四五六七"},
      {"分机：876-5432", "分机：八七六五四三二"},   {"传真 138 1234 56789", "传真 一三八一二三四五六七八九"}, {"手机 138 1234 5678", "手机 138 1234 5678"},
      {"电话 138 1234 567890", "电话 138 1234 567890"}, {"电话12-345678", "电话12-345678"}, {"电话1234-56", "电话1234-56"},
      {"电话123-456", "电话123-456"}, {"电话12345678", "电话12345678"}, {"价格1234-5678", "价格1234-5678"}, {"电话1234-5678.5", "电话1234-5678.5"},
      // An area code with a dash, the line whole or in groups of three digits or more.
      {"010-8765 4321", "零一零八七六五四三二一"}, {"电话:0755-888 9999。", "电话:零七五五八八八九九九九。"},
      {"010-8765-4321", "零一零八七六五四三二一"}, {"(010)8765 4321", "(零一零)八七六五四三二一"},
      {"010-1234567", "零一零一二三四五六七"},    {"010-123456", "010-123456"},           {"010-123456789", "010-123456789"},
      {"010-87 654321", "010-87 654321"},         {"010-8765 4321 5", "010-8765 4321 5"}, {"010-8765 43210", "010-8765 43210"},
      {"10-8765 4321", "10-8765 4321"},  {"3.010-8765 4321", "3.010-8765 4321"},           {"A010-8765 4321", "A010-8765 4321"}, {"1-010-87654321", "1-010-87654321"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withSpelledChineseDigits(written), said) << written;
}

// Three groups or more are an address or a version, said digit by digit, or at three a date where
// its parts are one's (each bound and one past it); two groups are a decimal, and a run glued to a
// point, colon or slash is left.
TEST(CompactNumbers, DottedGroupsAreAddressesVersionsOrDates) {
  const std::pair<const char*, const char*> forms[] = {
      {"192.168.1.1", "一九二点一六八点一点一"}, {"IP是10.0.0.1。", "IP是一零点零点零点一。"}, {"版本2.1.3", "版本二点一点三"},
      {"V2.1.3", "V二点一点三"},               {"1.2.3.4.5", "一点二点三点四点五"},         {"3.14", "3.14"},
      {"2024.3.15", "2024年3月15日"},          {"1999.12.01", "1999年12月1日"},            {"2024.1.31", "2024年1月31日"},
      {"2024.2.29", "2024年2月29日"},          {"2024.2.30", "二零二四点二点三零"},        {"2024.4.31", "二零二四点四点三一"},
      {"2024.0.1", "二零二四点零点一"},         {"2024.13.1", "二零二四点一三点一"},        {"2024.12.0", "二零二四点一二点零"},
      {"0024.3.15", "零零二四点三点一五"},      {"202.3.15", "二零二点三点一五"},           {"2024.3.15.1", "二零二四点三点一五点一"},
      {"2024.003.15", "二零二四点零零三点一五"}, {"V2024.3.15", "V二零二四点三点一五"},    {"1.2.", "1.2."},
      {"3:1.2.3", "3:1.2.3"},                  {"1/1.2.3", "1/1.2.3"},                    {"1.1.2.3", "一点一点二点三"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withDottedGroups(written), said) << written;
  // Each month's last day is a date, the day after it an address.
  const std::pair<const char*, const char*> lastDays[] = {{"1", "31"},  {"2", "29"},  {"3", "31"},  {"4", "30"},
                                                          {"5", "31"},  {"6", "30"},  {"7", "31"},  {"8", "31"},
                                                          {"9", "30"},  {"10", "31"}, {"11", "30"}, {"12", "31"}};
  for (const auto& [month, day] : lastDays) {
    EXPECT_EQ(withDottedGroups("2024." + std::string(month) + "." + day), "2024年" + std::string(month) + "月" + day + "日");
    const std::string past = std::to_string(std::stoi(day) + 1);
    EXPECT_NE(withDottedGroups("2024." + std::string(month) + "." + past).find("点"), std::string::npos) << month << "." << past;
  }
}

// Each cue with each join or none, each part at its bounds and one past them: a part of one digit, or
// of sixty, hours of four digits, a fourth group, a decimal or no cue keep the colons.
TEST(CompactNumbers, TimesTakenAfterTheirWordAreDurations) {
  const DurationWords chinese{{"用时", "计时"}, {"是", "："}, "小时", "分", "秒"};
  const std::pair<const char*, const char*> forms[] = {
      {"用时2:15:30", "用时2小时15分30秒"}, {"计时1:02:03", "计时1小时2分3秒"},   {"用时是1:00:05", "用时是1小时5秒"},
      {"用时：0:59:59", "用时：59分59秒"},  {"用时123:00:00", "用时123小时"},       {"用时0:00:00", "用时0秒"},
      {"用时1：02：03", "用时1小时2分3秒"}, {"用时1234:00:00", "用时1234:00:00"},   {"用时1:60:00", "用时1:60:00"},
      {"用时1:00:60", "用时1:00:60"},       {"用时1:2:03", "用时1:2:03"},           {"用时1:02:3", "用时1:02:3"},
      {"用时1:02", "用时1:02"},             {"用时1:02:03:04", "用时1:02:03:04"},   {"用时1:02:03.5", "用时1:02:03.5"},
      {"用时是是1:02:03", "用时是是1:02:03"}, {"2:15:30", "2:15:30"},               {"时间2:15:30", "时间2:15:30"},
      {"用时1:02:035", "用时1:02:035"},     {"用时A1:02:03", "用时A1:02:03"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withDurations(written, chinese), said) << written;
  EXPECT_EQ(withDurations("所要時間は1:02:03", {{"所要時間"}, {"は"}, "時間", "分", "秒"}), "所要時間は1時間2分3秒");
  // Words parted by blanks: a unit after one and after more, the join before the last part, a
  // cue that is a word of its own only, and a stop after the seconds.
  const DurationWords german{{"Zeit"}, {": ", " "}, {"Stunde", "Stunden"}, {"Minute", "Minuten"}, {"Sekunde", "Sekunden"}, " ", "und", true};
  const std::pair<const char*, const char*> spaced[] = {
      {"Zeit: 1:23:45", "Zeit: 1 Stunde 23 Minuten und 45 Sekunden"}, {"Zeit 2:01:01.", "Zeit 2 Stunden 1 Minute und 1 Sekunde."},
      {"Zeit: 0:00:05", "Zeit: 5 Sekunden"},  {"Zeit: 0:00:01", "Zeit: 1 Sekunde"}, {"Zeit: 3:00:10", "Zeit: 3 Stunden und 10 Sekunden"},
      {"Zeit: 0:00:00", "Zeit: 0 Sekunden"},  {"Uhrzeit: 1:23:45", "Uhrzeit: 1:23:45"}, {"(Zeit: 0:01:00)", "(Zeit: 1 Minute)"}, {"Zeit: 1:23:45.5", "Zeit: 1:23:45.5"},
  };
  for (const auto& [written, said] : spaced) EXPECT_EQ(withDurations(written, german), said) << written;
}

// 以 before the numbers with each mark and side length at its bounds and a word after a colon or a
// result's verb after a dash (a score cue of the grammars too); the words
// that end in 以, the words after that make a time, nothing or no ideograph after them (the first and
// last ideographs of the blocks and a character past each), a third side, a decimal and a side of four digits keep
// the mark.
TEST(CompactNumbers, NumbersAfterYiAreTheScoreOfAResult) {
  const std::pair<const char*, const char*> forms[] = {
      {"以21:19赢了", "以21比19赢了"},   {"以3-1击败", "以3比1击败"},       {"以21-19赢了", "以21比19赢了"},   {"以3-1拿下", "以3比1拿下"},
      {"以3-5人为一组", "以3-5人为一组"}, {"以10-20元的价格", "以10-20元的价格"}, {"以18:00截止", "以18:00截止"},       {"以2：0拿下", "以2比0拿下"},     {"以105:98获胜", "以105比98获胜"},
      {"以12—10结束", "以12比10结束"},   {"以1:0胜", "以1比0胜"},               {"以1000:98获胜", "以1000:98获胜"}, {"以21:1000获胜", "以21:1000获胜"},
      {"可以10:30来", "可以10:30来"},   {"所以9:00出发", "所以9:00出发"},   {"难以3:1", "难以3:1"},             {"以10:30为准", "以10:30为准"},
      {"以8:00前", "以8:00前"},         {"以8:00左右", "以8:00左右"},       {"以21:19:5获胜", "以21:19:5获胜"}, {"以2:1.5", "以2:1.5"},
      {"以2-1-0", "以2-1-0"},           {"以21", "以21"},                   {"以21:", "以21:"},                 {"21:19赢了", "21:19赢了"},
      {"以1:0", "以1:0"},               {"以1:0。", "以1:0。"},             {"以1:0 赢", "以1:0 赢"},         {"以1:0で", "以1:0で"},
      {"以3:1举起奖杯", "以3比1举起奖杯"}, {"以1:0鿿", "以1比0鿿"},          {"以1:0ꀀ", "以1:0ꀀ"},             {"以1:0㐀", "以1比0㐀"},          {"以1:0〿", "以1:0〿"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withScoresAfterYi(written), said) << written;
}

// A name right before a number is kept apart from it, after no digit; the joiner goes again from
// what is said.
TEST(CompactNumbers, CurrencyNamesBeforeANumberStandApart) {
  const std::pair<const char*, const char*> forms[] = {
      {"元100", "元\u2060100"}, {"美元100", "美元\u2060100"}, {"公元10000年", "公元\u206010000年"}, {"英镑5", "英镑\u20605"},
      {"100元", "100元"},       {"1元2角", "1元2角"},          {"元", "元"},                        {"¥100", "¥100"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withNamesApart(written, {"元", "英镑"}), said) << written;
  EXPECT_EQ(withoutJoiners("元\u2060一百\u2060"), "元一百");
}

}  // namespace
}  // namespace textnorm::fst
