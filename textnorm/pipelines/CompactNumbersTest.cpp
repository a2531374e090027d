#include "textnorm/pipelines/CompactNumbers.h"

#include <gtest/gtest.h>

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
      {"100-200元", "100-200元"},     {"2-3", "2-3"},                 {"1万元-2元", "1万元-2元"},       {"1万元-2万人", "1万元-2万人"},
      {"A1-2万", "A1-2万"},           {"1.1-2万", "1.1到2万"},        {"3:1-2万", "3:1-2万"},           {"1万ー2万", "1万ー2万"},
      {"1万，2-3", "1万，2-3"},       {"1万是很多的钱-2万", "1万是很多的钱-2万"}, {"z1-2万", "z1-2万"}, {"Z1-2万", "Z1-2万"},
      {"1万人民币-2万人民币", "1万人民币到2万人民币"}, {"1万元人民币-2万元人民币", "1万元人民币-2万元人民币"},
  };
  for (const auto& [written, said] : chinese) EXPECT_EQ(withScaledRanges(written, kChinese), said) << written;
  const std::pair<const char*, const char*> japanese[] = {
      {"1万〜2万円", "1万から2万円"}, {"1万円-2万円", "1万円から2万円"}, {"2-3万円", "2から3万円"}, {"1万ー2万", "1万から2万"},
      {"100ー200円", "100〜200円"},  {"3ー5km", "3〜5km"},            {"ラー100", "ラー100"},      {"100ー", "100ー"},
      {"100-200円", "100-200円"},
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
  };
  for (const auto& [written, said] : forms) EXPECT_EQ(withSpelledChineseDigits(written), said) << written;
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
