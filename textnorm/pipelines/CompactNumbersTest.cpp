#include "textnorm/pipelines/CompactNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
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
      // The word after the first side's scale at its longest, ten bytes, and past it.
      {"1万abcdefghij-2万", "1万abcdefghij到2万"}, {"1万abcdefghijk-2万", "1万abcdefghijk-2万"},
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
      {"010-1234567", "零一零一二三四五六七"},    {"010-1234 567", "零一零一二三四五六七"}, {"010-123456", "010-123456"},           {"010-123456789", "010-123456789"},
      {"010-87 654321", "010-87 654321"},         {"010-8765 4321 5", "010-8765 4321 5"}, {"010-8765 43210", "010-8765 43210"},
      {"10-8765 4321", "10-8765 4321"},  {"3.010-8765 4321", "3.010-8765 4321"},           {"A010-8765 4321", "A010-8765 4321"}, {"1-010-87654321", "1-010-87654321"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withSpelledDigits(written, chinese_spelled_digits()), said) << written;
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

// A language whose decimal mark is the comma: a lap and the seconds after a cue take that mark
// alone, nothing more of a number after them; a word after the time makes it one taken where it
// is whole, after one blank.
TEST(CompactNumbers, LapsWithACommaAndWordsOfTimeTakenAfterTheTime) {
  const DurationWords german{{"lief"}, {" "}, {"Stunde", "Stunden"}, {"Minute", "Minuten"}, {"Sekunde", "Sekunden"}, " ", "und", true, true,
                             {}, {}, {"lang", "लगा"}, ','};
  const std::pair<const char*, const char*> forms[] = {
      {"1:23,456", "1 Minute und 23,456 Sekunden"},   {"war 1:23,456.", "war 1 Minute und 23,456 Sekunden."},
      {"0:10,49", "10,49 Sekunden"},                  {"1:00,5", "1 Minute und 0,5 Sekunden"},
      {"59:59,9", "59 Minuten und 59,9 Sekunden"},    {"60:00,5", "60:00,5"},
      {"1:23.456", "1:23.456"},                       {"1:23,4,5", "1:23,4,5"},
      {"1:23,4.5", "1:23,4.5"},                       {"1:23,4:5", "1:23,4:5"},
      {"1:23,", "1:23,"},                             {"1:23, 4", "1:23, 4"},
      {"lief 2:15:30,5", "lief 2 Stunden 15 Minuten und 30,5 Sekunden"}, {"lief 2:15:30.5", "lief 2:15:30.5"},
      {"2:08:30 lang", "2 Stunden 8 Minuten und 30 Sekunden lang"},     {"2:08:30 lang.", "2 Stunden 8 Minuten und 30 Sekunden lang."},
      {"2:08:30 langsam", "2:08:30 langsam"},         {"2:08:30  lang", "2:08:30  lang"},
      {"2:08:30lang", "2:08:30lang"},                 {"2:08:30 lang5", "2:08:30 lang5"},
      {"1:45:30 लगा।", "1 Stunde 45 Minuten und 30 Sekunden लगा।"}, {"1:45:30 लगाया", "1:45:30 लगाया"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withDurations(written, german), said) << written;
  // The point of timing boards read as the comma and written as it, but before three zeros alone.
  DurationWords boards = german;
  boards.otherMark = '.';
  const std::pair<const char*, const char*> pointed[] = {
      {"1:32.567", "1 Minute und 32,567 Sekunden"}, {"0:09.58", "9,58 Sekunden"},     {"1:25.000", "1:25.000"},
      {"1:25.0001", "1 Minute und 25,0001 Sekunden"}, {"1:25.00", "1 Minute und 25,00 Sekunden"}, {"1:25.000.", "1:25.000."},
      {"lief 2:15:30.5", "lief 2 Stunden 15 Minuten und 30,5 Sekunden"}, {"1:23,456", "1 Minute und 23,456 Sekunden"},
      {"1:23.4.5", "1:23.4.5"},
  };
  for (const auto& [written, said] : pointed) EXPECT_EQ(withDurations(written, boards), said) << written;
  // Where cues are no words of their own, one stands right after the time or after a blank.
  const DurationWords chinese{{"用时"}, {}, "小时", "分", "秒", "", "", false, true, {}, {}, {"完赛"}};
  const std::pair<const char*, const char*> glued[] = {
      {"2:08:30完赛", "2小时8分30秒完赛"}, {"2:08:30 完赛", "2小时8分30秒 完赛"}, {"2:08:30完", "2:08:30完"}, {"2:08:30  完赛", "2:08:30  完赛"},
  };
  for (const auto& [written, said] : glued) EXPECT_EQ(withDurations(written, chinese), said) << written;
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

namespace textnorm::fst {
namespace {

// Each reading of a dashed pair at its bounds and one past them, in either language's words: a
// score of short sides that does not go up, a year-month, a season, a Japanese block address; a
// pair that goes up, a side of three digits, a leading zero, a minus before, a third side, a
// point or a letter glued to it keep the dash.
TEST(CompactNumbers, DashedPairsThatNoRangeIs) {
  const CompactPairWords chinese{"比", "到", "", {"营业时间"}, "", {"楼"}}, japanese{"対", "", "の", {"営業時間"}, "から", {"階"}, {"丁目"}};
  const std::tuple<const char*, const char*, const char*> forms[] = {
      // written, Chinese, Japanese
      {"比赛3-1结束", "比赛3比1结束", "比赛3対1结束"}, {"21-19", "21比19", "21対19"},       {"1-1", "1比1", "1対1"},
      {"99-10", "99比10", "99対10"},                  {"3-5", "3-5", "3-5"},                 {"100-1", "100-1", "100-1"},
      {"12-100", "12-100", "12-100"},                 {"03-1", "03-1", "03-1"},              {"-5-3", "-5-3", "-5-3"},
      {"3-1.5", "3-1.5", "3-1.5"},                    {"3-1:0", "3-1:0", "3-1:0"},           {"X3-1", "X3-1", "X3-1"},
      {"3-1a", "3-1a", "3-1a"},                       {"1.3-1", "1.3-1", "1.3-1"},
      {"2024-03发布", "2024年3月发布", "2024年3月发布"}, {"1000-1", "1000年1月", "1000年1月"}, {"2999-12", "2999年12月", "2999年12月"},
      {"0999-1", "0999-1", "0999-1"},                 {"3000-1", "3000-1", "3000-1"},        {"2024-13", "2024-13", "2024-13"},
      {"2024-0", "2024-0", "2024-0"},                 {"2024-003", "2024-003", "2024-003"},  {"2024-03月", "2024-03月", "2024-03月"},
      {"2022-23赛季", "二零二二到二三赛季", "2022-23赛季"}, {"1999-00", "一九九九到零零", "1999-00"}, {"2022-24", "2022-24", "2022-24"},
      {"六本木6-10-1", "六本木6-10-1", "六本木6の10の1"}, {"1-2-3-40", "1-2-3-40", "1の2の3の40"}, {"1-2-3-4-5", "1-2-3-4-5", "1-2-3-4-5"},
      {"123-4-5", "123-4-5", "123-4-5"},             {"1-2-1234", "1-2-1234", "1-2-1234"},  {"1-02-3", "1-02-3", "1-02-3"},
      {"1-12345-3", "1-12345-3", "1-12345-3"},         {"营业时间9-5", "营业时间9-5", "营业时间9対5"}, {"営業時間9-5", "営業時間9比5", "営業時間9-5"},
      {"1-1楼", "1-1楼", "1対1楼"},                   {"2-1階", "2比1階", "2-1階"},              {"3-1日", "3-1日", "3-1日"},
      {"3丁目2-1", "3丁目2比1", "3丁目2の1"},         {"3丁目123-5", "3丁目123-5", "3丁目123の5"}, {"3丁目12345-5", "3丁目12345-5", "3丁目12345-5"},
      {"3丁目2-1234", "3丁目2-1234", "3丁目2-1234"},
      {"第1-3位", "第1-3位", "第1から3位"},           {"第3-1位", "第3比1位", "第3対1位"},       {"第1-1位", "第1比1位", "第1対1位"},
  };
  for (const auto& [written, zh, ja] : forms) {
    EXPECT_EQ(withCompactPairs(written, chinese), zh) << written;
    EXPECT_EQ(withCompactPairs(written, japanese), ja) << written;
  }
}

// Japanese codes after each name with each join or none at their lengths and one past them, their
// dashed groups said without the dash; telephone lines after their words, after an area code of
// two digits; a pair of a line's shape that goes down; and the neighbours that keep their digits.
TEST(CompactNumbers, JapaneseCodesAndLinesSaidDigitByDigit) {
  const std::pair<const char*, const char*> forms[] = {
      {"会員番号は12345です", "会員番号は一二三四五です"}, {"注文番号123456789", "注文番号一二三四五六七八九"}, {"番号：123", "番号：一二三"},
      {"番号は12です", "番号は12です"},                   {"番号1234567890123456", "番号一二三四五六七八九零一二三四五六"},
      {"番号12345678901234567", "番号12345678901234567"}, {"認証コードは483920です", "認証コードは四八三九二零です"}, {"コード12", "コード12"},
      {"パスワードは1234", "パスワードは一二三四"},       {"パスワードは123", "パスワードは123"}, {"PIN 1234", "PIN 一二三四"},
      {"PIN 123456789", "PIN 123456789"},                {"番号は5678-1234です", "番号は五六七八一二三四です"}, {"番号は1.5です", "番号は1.5です"},
      {"番号はとても123", "番号はとても123"},        {"番号1234人", "番号1234人"},        {"〒123-4567", "〒一二三四五六七"}, {"〒 1234567", "〒 一二三四五六七"}, {"〒123-456", "〒123-456"},
      {"電話 1234 5678", "電話 一二三四五六七八"},       {"お問い合わせは1234-5678まで", "お問い合わせは一二三四五六七八まで"},
      {"内線：123-4567", "内線：一二三四五六七"},         {"電話 12 345678", "電話 12 345678"}, {"価格1234-5678", "価格1234-5678"},
      {"電話は(03)1234-5678", "電話は(零三)一二三四五六七八"}, {"(0)1234-5678", "(0)1234-5678"}, {"(03)12345", "(03)12345"},
      {"5678-1234です", "五六七八一二三四です"},           {"1234-5678", "1234-5678"},           {"567-1234", "567-1234"},
      {"5678-123", "5678-123"},                          {"5678-1234-1", "5678-1234-1"},       {"5678-1234.5", "5678-1234.5"},
      {"+81 (3) 1234-5678", "+81 3 1234-5678"},
      {"IDは12345678です", "IDは一二三四五六七八です"}, {"ユーザーID：1234", "ユーザーID：一二三四"}, {"IDは123です", "IDは123です"},
      {"IDは12345678901234567", "IDは12345678901234567"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withSpelledDigits(written, japanese_spelled_digits()), said) << written;
}

// Chinese codes of the names the table took in last, a service line of five in quotes or brackets,
// a model's code with a dash, and an area code in brackets after a country code; each with the
// neighbours that keep the number.
TEST(CompactNumbers, ChineseCodesServiceLinesAndModels) {
  const std::pair<const char*, const char*> forms[] = {
      {"取件码是483920", "取件码是四八三九二零"}, {"提取码1234", "提取码一二三四"}, {"提取码123", "提取码123"},
      {"501室", "五零一室"},                     {"1501室", "一五零一室"}, {"50室", "50室"}, {"15012室", "15012室"}, {"0501室", "0501室"},
      {"2019至2021年", "二零一九至2021年"},       {"1990和2000年", "一九九零和2000年"}, {"2019至2021", "2019至2021"}, {"2019至202年", "2019至202年"},
      {"2019-2021年", "2019-2021年"},           {"201至2021年", "201至2021年"},
      {"第2024001号", "第二零二四零零一号"},      {"第202400号", "第202400号"}, {"第2024001.5", "第2024001.5"}, {"2024001号", "2024001号"},
      {"房间1205", "房间一二零五"},             {"房间号12-305", "房间号一二杠三零五"}, {"房间12", "房间12"},
      {"房间200多间", "房间200多间"},           {"房间1205个", "房间1205个"},
      {"有问题请联系95588或发邮件", "有问题请联系九五五八八或发邮件"}, {"联系1234", "联系1234"},
      {"“95588”是谁的号码", "“九五五八八”是谁的号码"}, {"（96123）", "（九六一二三）"}, {"“95588元”", "“95588元”"},
      {"“95588.5”", "“95588.5”"}, {"“94588”", "“94588”"}, {"“955880”", "“955880”"}, {"价格是95588", "价格是95588"},
      {"型号X1-200", "型号X一杠二零零"},         {"X12-3", "X一二杠三"},           {"型号AB100-200", "型号AB一零零杠二零零"},
      {"A100-200", "A100-200"},                 {"A3-5km长", "A3-5km长"},          {"A10-20%", "A10-20%"},
      {"A2-3小时", "A2-3小时"},                 {"x1-200", "x1-200"},
      {"电话+86 (10) 8765 4321", "电话+86 10 8765 4321"}, {"+86（10）87654321", "+86 10 87654321"}, {"+86 (10)", "+86 (10)"},
      {"他的QQ是12345678", "他的QQ是一二三四五六七八"}, {"QQ：12345", "QQ：一二三四五"}, {"QQ为12345678901", "QQ为一二三四五六七八九零一"},
      {"QQ为1234", "QQ为1234"},                 {"QQ为123456789012", "QQ为123456789012"}, {"QQ是12345678人", "QQ是12345678人"},
      {"账户是6222021234567890123", "账户是六二二二零二一二三四五六七八九零一二三"}, {"微信是13912345", "微信是一三九一二三四五"},
      {"拨打400 820 8820", "拨打四零零八二零八八二零"}, {"400 820 8820", "四零零八二零八八二零"}, {"800 810 8888咨询", "八零零八一零八八八八咨询"},
      {"致电010 8765 4321", "致电零一零八七六五四三二一"}, {"请联系123 4567", "请联系一二三四五六七"}, {"拨打12 3456 7890", "拨打12 3456 7890"},
      {"500 820 8820", "500 820 8820"},         {"400 8208 820", "400 8208 820"},       {"400 820 88201", "400 820 88201"},
      {"1400 820 8820", "1400 820 8820"},       {"共有100 200 300人", "共有100 200 300人"},
      {"+1234 (10) 8765", "+1234 (10) 8765"},   {"5+86 (10) 8765", "5+86 (10) 8765"}, {"+86 (12345) 8765", "+86 (12345) 8765"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withSpelledDigits(written, chinese_spelled_digits()), said) << written;
}

// Every Chinese code's name takes a code of as many digits as such a code has, after each join or
// none (a name of capitals after a join), said digit by digit from its fewest digits to its most; one digit fewer or more, or a word
// it counts after it, leaves the number to the grammars.
TEST(CompactNumbers, EachChineseCodeNameTakesItsLengths) {
  struct Lengths {
    const char* name;
    std::size_t shortest, longest;
  };
  const Lengths names[] = {{"邮编", 6, 6},   {"邮政编码", 6, 6}, {"客服", 5, 5},   {"验证码", 4, 8}, {"校验码", 4, 8}, {"密码", 4, 8},
                           {"取件码", 4, 8}, {"提取码", 4, 8},   {"取货码", 4, 8}, {"兑换码", 4, 12}, {"激活码", 4, 12}, {"房间", 3, 6},
                           {"房间号", 3, 6}, {"房号", 3, 6},     {"门牌号", 3, 6}, {"联系", 5, 12},  {"致电", 5, 12},  {"QQ", 5, 11},
                           {"微信", 5, 11},  {"账户", 6, 19},    {"帐户", 6, 19}, {"ID", 4, 16},   {"车牌", 4, 6},   {"车牌号", 4, 6},
                           {"车次", 1, 4}};
  const char* const said[] = {"九", "八", "七", "六", "五", "四", "三", "二", "一", "九", "八", "七", "六", "五", "四", "三", "二", "一", "九", "八"};
  const std::string digits = "98765432198765432198";
  const auto spelled = [&](std::size_t length) {
    std::string out;
    for (std::size_t k = 0; k < length; ++k) out += said[k];
    return out;
  };
  for (const auto& [name, shortest, longest] : names) {
    for (const char* join : {"", "是", "为", "：", " "}) {
      // Three to five digits right after a capital are a code by themselves.
      if (*join == '\0' && name[0] >= 'A' && name[0] <= 'Z') continue;
      const std::string head = std::string(name) + join;
      for (const std::size_t length : {shortest, longest}) {
        EXPECT_EQ(withSpelledDigits(head + digits.substr(0, length), chinese_spelled_digits()), head + spelled(length)) << head << length;
        EXPECT_EQ(withSpelledDigits(head + digits.substr(0, length) + "人", chinese_spelled_digits()), head + digits.substr(0, length) + "人") << head;
      }
      for (const std::size_t length : {shortest - 1, longest + 1}) {
        const std::string text = head + digits.substr(0, length);
        EXPECT_EQ(withSpelledDigits(text, chinese_spelled_digits()), text) << head << length;
      }
    }
  }
}

// Numbers used as names, said digit by digit: a month and a day with a point before an event's or
// a festival's name (each bound of the date and past it, a zero first, a festival of one character
// or four before 节), three digits or more before an event, a service line of five from each head
// before a word of its use; and each year of a list joined by range words or commas whose last
// one takes 年. Japanese reads none of them so.
TEST(CompactNumbers, NumbersThatNameAnEventAServiceOrAListOfYears) {
  const std::pair<const char*, const char*> forms[] = {
      {"5.1劳动节放假", "五一劳动节放假"}, {"3.15晚会", "三一五晚会"}, {"7.1建党节", "七一建党节"}, {"10.1国庆节", "十一国庆节"},
      {"12.31晚会", "一二三一晚会"},       {"2.29活动", "2月29日活动"},   {"2.30活动", "2.30活动"},     {"13.1晚会", "13.1晚会"},
      {"5.0晚会", "5.0晚会"},              {"05.1晚会", "05.1晚会"},     {"5.123晚会", "5.123晚会"},   {"1.5.1晚会", "1.5.1晚会"},
      {"5.4运动", "五四运动"},             {"5.1假期", "五一假期"},      {"3.5折促销", "3.5折促销"},   {"共3.15元", "共3.15元"},
      {"5.1小节", "5.1小节"},              {"5.1中国共产党节", "5月1日中国共产党节"}, {"5.1青年节", "五一青年节"}, {"11.11购物节", "双十一购物节"}, {"12.12大促", "双十二大促"}, {"10.10庆典", "双十庆典"},
      {"11.12购物节", "一一一二购物节"}, {"5.5活动", "五五活动"}, {"5.20表白日", "五二零表白日"}, {"520表白", "五二零表白"},
      {"5.1放假三天", "五一放假三天"}, {"10.1出游", "十一出游"}, {"12.12年终盛典", "双十二年终盛典"}, {"618年中大促", "六一八年中大促"},
      {"2.5倍促销", "2.5倍促销"}, {"3.5折大促", "3.5折大促"}, {"300元促销", "300元促销"}, {"618放假", "618放假"}, {"2.5吉字节", "2.5吉字节"}, {"100千字节", "100千字节"},
      {"618大促", "六一八大促"},           {"618购物节", "六一八购物节"}, {"61大促", "61大促"},         {"618活动", "618活动"},
      {"300多节课", "300多节课"},          {"618.5大促", "618.5大促"},
      {"12306买票", "一二三零六买票"},     {"12306网站", "一二三零六网站"}, {"95588客服", "九五五八八客服"},
      {"96888热线", "九六八八八热线"},     {"10086客服", "一零零八六客服"}, {"12580查询", "一二五八零查询"},
      {"12000买票", "12000买票"},          {"1230买票", "1230买票"},     {"123066买票", "123066买票"}, {"12306人", "12306人"},
      {"“95588”是", "“九五五八八”是"}, {"“12306”是", "“12306”是"},
      {"2019、2020和2021年", "二零一九、二零二零和2021年"}, {"1990、2000至2010年间", "一九九零、二零零零至2010年间"},
      {"2019至2021年", "二零一九至2021年"}, {"2019、2020、2021", "2019、2020、2021"}, {"2019、202和2021年", "2019、202和2021年"},
      {"2019、2020个和2021年", "2019、2020个和2021年"},
      {"10.24程序员节", "10月24日程序员节"}, {"10.31万圣节", "10月31日万圣节"}, {"1.1元旦", "一一元旦"}, {"9.10教师节", "9月10日教师节"}, {"3.5万元节省", "3.5万元节省"}, {"3.5万节", "3.5万节"}, {"10.9活动", "10月9日活动"}, {"10.9晚会", "一零九晚会"}, {"12.25圣诞节", "12月25日圣诞节"},
      {"7-11便利店", "七一一便利店"}, {"7-11店", "七一一店"}, {"去7-11超市", "去七一一超市"}, {"7-11-1店", "7-11-1店"}, {"7-11家店", "7-11家店"},
      {"A7-11店", "A7-11店"}, {"7-11", "7-11"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withSpelledDigits(written, chinese_spelled_digits()), said) << written;
  for (const char* written : {"5.1劳动节", "618大促", "12306買票"}) EXPECT_EQ(withSpelledDigits(written, japanese_spelled_digits()), written);
}

// A dotted month and day before a verb or a noun is a date whatever the word (each date before each
// kind of word): the month and the day with their signs, the doubled ones and those before 节 or an
// event's word as their names; but a decimal before what opens a unit, a counter, a scale or a
// measure, after a word of a value, before a mark or at the end; an invalid month or day, a zero
// first and a number before keep it a decimal too.
TEST(CompactNumbers, DottedMonthAndDayBeforeAWordIsADate) {
  // Each date as a date, before a word of a day's event or a festival, and before a gala's word.
  struct Date {
    const char *written, *date, *dayEvent, *gala;
  };
  const Date dates[] = {{"10.1", "10月1日", "十一", "十一"},         {"12.12", "双十二", "双十二", "双十二"},
                        {"6.18", "6月18日", "6月18日", "六一八"},   {"3.8", "3月8日", "三八", "三八"},
                        {"1.31", "1月31日", "1月31日", "一三一"},   {"10.5", "10月5日", "10月5日", "一零五"},
                        {"9.9", "9月9日", "九九", "九九"},           {"12.5", "12月5日", "12月5日", "一二五"}};
  for (const char* before : {"", "我们", "，"}) {
    for (const auto& [written, date, dayEvent, gala] : dates) {
      const auto expect = [&, written = written](const char* word, const char* said) {
        EXPECT_EQ(withSpelledDigits(std::string(before) + written + word, chinese_spelled_digits()), std::string(before) + said + word) << written << word;
      };
      for (const char* word : {"回家", "狂欢", "购物", "期间", "那天", "出发"}) expect(word, date);
      for (const char* word : {"节快乐", "放假", "劳动节"}) expect(word, dayEvent);
      for (const char* word : {"晚会", "大促"}) expect(word, gala);
    }
  }
  for (const char* unit : {"公斤", "千克", "毫升", "平方米", "英寸", "小时", "分", "秒", "米", "斤", "吨", "升", "度", "倍", "折", "成", "级", "星",
                           "寸", "元", "块", "毛", "美元", "日元", "万", "亿", "个", "次", "岁", "年", "天", "周", "代", "版", "声道", "码",
                           "杯", "份", "比", "多", "以上", "左右", "吉字节", "赫兹", "瓦", "%", "?", "", "e", "人", "张", "光年", "星期",
                           "回", "节", "回。", "场", "遍", "的高分", "是圆周率", "到4.5", "至5", "和2.5", "乘2", "减1"}) {
    const std::string text = std::string("10.1") + unit;
    EXPECT_EQ(withSpelledDigits(text, chinese_spelled_digits()), text) << unit;
  }
  for (const char* text : {"版本1.2更新", "评分9.10回家", "评分是9.10回家", "价格为3.8购买", "13.1回家", "2.30回家", "10.0回家", "10.01回家",
                           "010.1回家", "1.10.1回家", "A10.1回家", "10.123回家"}) {
    EXPECT_EQ(withSpelledDigits(text, chinese_spelled_digits()), text) << text;
  }
  EXPECT_EQ(withSpelledDigits("10.1回家", japanese_spelled_digits()), "10.1回家");
}

// A round count of years before 年 and a word of a span or of what follows is a count, the number
// parted from 年 by the word joiner: each roundness at its bound and past it, each word after, 2000
// a year but within, and a word that opens a year before.
TEST(CompactNumbers, RoundCountsOfYearsArePartedFromTheirSign) {
  const std::pair<const char*, const char*> forms[] = {
      {"1000年的等待", "1000\u2060年的等待"}, {"1000年后的世界", "1000\u2060年后的世界"}, {"3000年之后", "3000\u2060年之后"},
      {"1000年间", "1000\u2060年间"},       {"1900年间", "1900\u2060年间"},           {"2000年间", "2000\u2060年间"},
      {"2000年的夏天", "2000年的夏天"},       {"2000年后", "2000年后"},                 {"1900年的时候", "1900年的时候"},
      {"1950年间", "1950年间"},               {"1100年后", "1100年后"},                 {"1000年", "1000年"},
      {"1000年前", "1000年前"},               {"100年间", "100年间"},                   {"10000年间", "10000年间"},
      {"自1000年后", "自1000年后"},           {"公元1000年的", "公元1000年的"},          {"到1000年的", "到1000年的"},
      {"1000年的冬天", "1000年的冬天"},       {"1000年的那天", "1000年的那天"},         {"1000年的时候", "1000年的时候"},
      {"21000年间", "21000年间"},             {"A1000年间", "A1000年间"},               {"1000年级的", "1000年级的"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withCountedYearsApart(written), said) << written;
}

// A lone 2 before each small unit of a price is 两, but after a larger unit, before a 分 of no price,
// and as a digit of a longer number or a decimal.
TEST(CompactNumbers, ALoneTwoBeforeASmallUnitOfAPriceIsLiang) {
  const std::pair<const char*, const char*> forms[] = {
      {"他花了2毛钱", "他花了两毛钱"}, {"2角", "两角"},   {"2分钱", "两分钱"},   {"，2毛", "，两毛"},   {"1块2毛", "1块2毛"},
      {"5元2角", "5元2角"},           {"3点2分", "3点2分"}, {"1小时2分3秒", "1小时2分3秒"}, {"2分之1", "2分之1"}, {"12毛", "12毛"},
      {"0.2毛", "0.2毛"},             {"A2毛", "A2毛"},   {"2个", "2个"},       {"22分钱", "22分钱"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withTwoBeforeSmallUnits(written), said) << written;
}

// Two parts after a word of a length are minutes and seconds, after a word of hours taken hours
// and minutes, a part of sixty or none of them left as written; three parts stay a duration's.
TEST(CompactNumbers, TwoPartsAfterAWordOfALengthOrOfHoursTaken) {
  const DurationWords words{{"所要時間"}, {"は"}, "時間", "分", "秒", "", "", false, true, {"再生時間"}, {"所要時間"}};
  const std::pair<const char*, const char*> forms[] = {
      {"再生時間3:45", "再生時間3分45秒"}, {"再生時間は12:34", "再生時間は12分34秒"}, {"再生時間123:05", "再生時間123分5秒"},
      {"再生時間0:59", "再生時間59秒"},    {"再生時間3:60", "再生時間3:60"},         {"再生時間1234:05", "再生時間1234:05"},
      {"所要時間1:30", "所要時間1時間30分"}, {"所要時間は2:00", "所要時間は2時間"},     {"所要時間1:02:03", "所要時間1時間2分3秒"},
      {"所要時間2:15:30.5", "所要時間2時間15分30.5秒"}, {"所要時間2:15:00.5", "所要時間2時間15分0.5秒"}, {"所要時間2:15:30.5:1", "所要時間2:15:30.5:1"},
      {"所要時間2:15:30.5.1", "所要時間2:15:30.5.1"},
      {"再生時間1:02:03", "再生時間1:02:03"}, {"開始時間8:30", "開始時間8:30"},         {"再生時間3:45:", "再生時間3:45:"},
      // A lap, whatever stands before it: minutes of two digits at most, the seconds' decimal, nothing after it.
      {"ベストは1:23.456", "ベストは1分23.456秒"}, {"0:10.49", "10.49秒"}, {"59:05.5", "59分5.5秒"}, {"123:05.5", "123:05.5"},
      {"1:23.4:5", "1:23.4:5"},               {"1:23.4.5", "1:23.4.5"},             {"1:23.", "1:23."},   {"1:2.5", "1:2.5"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withDurations(written, words), said) << written;
  EXPECT_EQ(withDurations("0:10.49", {{}, {}, "時間", "分", "秒"}), "0:10.49");
}

// A sign before a range takes its name after the range, with a blank after it or none and a
// scale after either side; a sign and a blank before a clock are kept apart from it.
TEST(CompactNumbers, SignsBeforeRangesAndClocks) {
  const std::vector<SignName> signs{{"$", "美元"}, {"¥", "元"}};
  const std::vector<std::string_view> scales{"亿", "万"};
  const std::pair<const char*, const char*> forms[] = {
      {"$5-10亿", "5-10亿美元"},         {"$5亿-10亿", "5亿-10亿美元"}, {"$ 5-10", "5-10美元"},       {"¥100-200", "100-200元"},
      {"$5亿", "5亿美元"},               {"$ 5", "$ 5"},                {"$5-$10", "$5-$10"},         {"€ 2024-13-45", "€ 2024-13-45"},
      {"$ 2024-13-45", "$ 2024-13-45"},  {"$ 12:30", "$ \u206012:30"},  {"$  9:05", "$  \u20609:05"}, {"$12:30", "$12:30"},
      {"$ 123:30", "$ 123:30"},          {"$ 12:3", "$ 12:3"},
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withSignsAfterScales(written, signs, scales), said) << written;
}

// The small marks: an angle's degree, a clock's zero seconds, a rating over its whole, a decimal
// after 第; each with the neighbour that stays.
TEST(CompactNumbers, DegreesZeroSecondsRatingsAndDecimalOrdinals) {
  const std::pair<const char*, const char*> degrees[] = {{"角度为45°", "角度为45度"}, {"45°C", "45°C"}, {"45°f", "45°f"}, {"°5", "°5"}, {"a°", "a°"}};
  for (const auto& [written, said] : degrees) EXPECT_EQ(withAngleDegrees(written, "度"), said) << written;
  const ScoreWords ratios{{"縮尺"}, {"の比率"}, {"は"}};
  const std::pair<const char*, const char*> clocks[] = {
      {"開始時間08:00:00", "開始時間08:00"}, {"13:10:00です", "13:10です"}, {"08:00:05", "08:00:05"}, {"08:00:000", "08:00:000"},
      {"08:00:00:00", "08:00:00:00"},      {"08:00:00.5", "08:00:00.5"},  {"123:00:00", "123:00:00"}, {"縮尺は2:10:00", "縮尺は2:10:00"},
      {"2:10:00の比率", "2:10:00の比率"},   {"1.08:00:00", "1.08:00:00"},  {"8:0:00", "8:0:00"},
  };
  for (const auto& [written, said] : clocks) EXPECT_EQ(withoutZeroSeconds(written, ratios), said) << written;
  const std::pair<const char*, const char*> ratings[] = {
      {"评分4.5/5", "评分5分之4.5"}, {"评分是9/10", "评分是10分之9"}, {"评分5/5", "评分5分之5"},     {"评分5.5/5", "评分5.5/5"},
      {"评分5.0/5", "评分5分之5.0"}, {"评分6/5", "评分6/5"},           {"评分4.5/1000", "评分4.5/1000"}, {"评分4.5/05", "评分4.5/05"},
      {"评分4.5/5分", "评分4.5/5分"}, {"评分4.5/5/6", "评分4.5/5/6"},   {"价格4.5/5", "价格4.5/5"},       {"评分4.5", "评分4.5"},
  };
  for (const auto& [written, said] : ratings) EXPECT_EQ(withRatings(written, {"评分"}, {"是"}, "分之"), said) << written;
  const std::pair<const char*, const char*> prices[] = {
      {"月薪5000元/月", "月薪5000元每月"}, {"3元/斤", "3元每斤"}, {"5万元/年", "5万元每年"}, {"万元/年", "万元/年"}, {"元/月", "元/月"}, {"5元/2", "5元/2"}, {"5元/kg", "5元/kg"}, {"5个/月", "5个/月"}};
  for (const auto& [written, said] : prices) EXPECT_EQ(withPricesPerUnit(written, {"元"}, "每"), said) << written;
  EXPECT_EQ(withPricesPerUnit("5万円/月", {"円"}, "毎", {"月"}), "5万円毎月");
  EXPECT_EQ(withPricesPerUnit("30円/人", {"円"}, "毎", {"月"}), "30円/人");
  EXPECT_EQ(withLongOrdinalsApart("第3.5代", {"第"}, {}), "第\u20603.5代");
  EXPECT_EQ(withLongOrdinalsApart("第3代", {"第"}, {}), "第3代");
}

}  // namespace
}  // namespace textnorm::fst
