#include <gtest/gtest.h>

#include "speech/tts/frontend/japanese/JapaneseCutlet.h"

namespace sonwick {
namespace {

namespace jc = JapaneseCutlet;

TEST(JapaneseCutlet, NumberReadings) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"0", "ゼロ"},
      {"007", "なな"},
      {"0000", "ゼロ"},
      {"10", "じゅう"},
      {"11", "じゅういち"},
      {"20", "にじゅう"},
      {"25", "にじゅうご"},
      {"100", "ひゃく"},
      {"101", "ひゃくいち"},
      {"305", "さんびゃくご"},
      {"350", "さんびゃくごじゅう"},
      {"600", "ろっぴゃく"},
      {"800", "はっぴゃく"},
      {"999", "きゅうひゃくきゅうじゅうきゅう"},
      {"1000", "せん"},
      {"1005", "せんご"},
      {"1234", "せんにひゃくさんじゅうよん"},
      {"1010", "せんじゅう"},
      {"1100", "せんひゃく"},
      {"2001", "にせんいち"},
      {"3000", "さんぜん"},
      {"8000", "はっせん"},
      {"10000", "いちまん"},
      {"11000", "いちまんいっせん"},
      {"100000", "じゅうまん"},
      {"3000000", "さんびゃくまん"},
      {"10000000", "いっせんまん"},
      {"100000000", "いちおく"},
      {"100010000", "いちおくいちまん"},
      {"123456789", "いちおくにせんさんびゃくよんじゅうごまんろくせんななひゃくはちじゅうきゅう"},
      {"999999999", "きゅうおくきゅうせんきゅうひゃくきゅうじゅうきゅうまんきゅうせんきゅうひゃくきゅうじゅうきゅう"},
      // From ten digits on, digit by digit (leading zeros included).
      {"1234567890", "いちにさんよんごろくななはちきゅうゼロ"},
      {"0123456789", "ゼロいちにさんよんごろくななはちきゅう"},
  };
  for (const auto& [digits, reading] : cases) EXPECT_EQ(jc::numberReading(digits), reading) << digits;
  // The group readers themselves keep their parts apart.
  EXPECT_EQ(jc::readTwoDigits({"0", "0"}), "ゼロ");
  EXPECT_EQ(jc::readFourDigits({"1", "0", "0", "0"}, false), "いっせん");
  EXPECT_EQ(jc::readFourDigits({"0", "0", "0", "0"}, true), "");
  EXPECT_EQ(jc::readThreeDigits({"2", "1", "0"}), "に ひゃく じゅう");
  // Nine digits at most are read as one number.
  EXPECT_FALSE(jc::readDigits(jc::Digits(9, "1")).empty());
  EXPECT_EQ(jc::readDigits(jc::Digits(10, "1")), "");
}

TEST(JapaneseCutlet, TextPrePasses) {
  const std::vector<std::pair<std::string, std::string>> normalized = {
      {"3〜5", " さんから ご"},
      // Either wave dash, with a digit on one side or the other.
      {"3～5", " さんから ご"},
      {"a〜5", "aから ご"},
      {"a～5", "aから ご"},
      {"3〜a", " さん〜a"},
      {"3～a", " さん~a"},  // compatibility folding makes the full-width tilde "~"
      {"１２３", " ひゃくにじゅうさん"},
      // 0 and 9 are digits of a run, the marks beside them ("/" and ":") are not.
      {"/09:", "/ きゅう:"},
      {"12,000", " じゅうに, ゼロ"},
      // A wave dash before a non-ASCII digit turns into から; the digit itself is not read.
      {"～٣", "から٣"},
      {"〜", "〜"},
      {"〜a", "〜a"},
      {"ㇷㇰ", "フク"},
      {"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ", "クシストヌハヒフヘホムラリルレロ"},  // each small one of the block
      {"ｶﾞｷﾞ", "ガギ"},
      {"ＡＢ", "AB"},
  };
  for (const auto& [text, out] : normalized) EXPECT_EQ(jc::normalize(text), out) << text;
  const std::vector<std::pair<std::string, std::string>> halfwidth = {
      {"ｶﾞ", "ガ"},
      {"ＡｶﾞＢ", "ＡガＢ"},
      {"\uFF61\uFF9F", "\u3002\u309A"},  // each end of the half-width block
      {"\uFF60\uFFA0", "\uFF60\uFFA0"},
      {"～1", "〜1"},
      {"～a", "～a"},
      {"～", "～"},
      {"ｶ～１", "カ〜１"},
  };
  for (const auto& [text, out] : halfwidth) EXPECT_EQ(jc::normalizeHalfwidthKana(text), out) << text;
}

TEST(JapaneseCutlet, KanaRules) {
  const auto kana = [](const std::string& hira) { return jc::wordPhonemes({"語", hira, 6}); };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {jc::katakanaToHiragana("コーヒー"), "koːçiː"},
      {"にゅう", "ɲɨɯ"},
      {"がっこう", "ɡaʔkoɯ"},
      {"あっ", "aʔ"},
      {"っゃ", ""},
      {"さんぽ", "sampo"},
      {"さんか", "saŋka"},
      {"さんが", "saŋɡa"},
      {"さんば", "samba"},
      {"さんざ", "saɴʣa"},
      {"さんにん", "saɲɲiɴ"},
      {"さんちゃ", "saɲʨa"},
      {"さんた", "santa"},
      // One kana for every other first sound the moraic nasal takes on.
      {"さんま", "samma"},
      {"さんじゃ", "saɲʥa"},
      {"さんな", "sanna"},
      {"さんだ", "sanda"},
      {"さんら", "sanɾa"},
      {"さんず", "sanzɨ"},
      {"さんあ", "saɴa"},
      {"さん", "saɴ"},
      {"んー", "ɴː"},
      {"ちぇ", "ʨe"},
      {"ふぁ", "ɸa"},
      {"みぇ", "mʲe"},
      {"あぁ", "a"},
      {"きゃっ", "kʲaʔ"},
      {"かゝ", "kaka"},
      {"かゞ", "kaɡa"},
      {"あゞ", "a"},
      {"ゞ", ""},
      {"か々", "ka"},
      {"ゝか", "ka"},
      {"か\u3099", ""},
      {"\u3099", ""},
      {"ゐゑを", "ieo"},
      {"ヷ", "va"},
      {"ゔゅ", "bʲɨ"},
      {"・", " "},
  };
  for (const auto& [hira, phonemes] : cases) EXPECT_EQ(kana(hira), phonemes) << hira;
  EXPECT_EQ(jc::katakanaToHiragana("ァヶーヽヾ・ヷヺ"), "ぁゖーヽヾ・ヷヺ");
  EXPECT_EQ(jc::voicedKana("ほ"), "ぼ");
  EXPECT_EQ(jc::voicedKana("あ"), std::nullopt);
}

// Every kana, two-kana combination and mark of the table read on its own; a small kana follows
// one it makes no combination with, so it stands for the vowel it replaces.
TEST(JapaneseCutlet, EveryKanaAndMark) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ねぁ", "na"}, {"あ", "a"}, {"ねぃ", "ni"}, {"い", "i"}, {"ねぅ", "nɯ"}, {"う", "ɯ"}, {"ねぇ", "ne"}, {"え", "e"},
      {"ねぉ", "no"}, {"お", "o"}, {"か", "ka"}, {"が", "ɡa"}, {"き", "kʲi"}, {"ぎ", "ɡʲi"}, {"く", "kɯ"}, {"ぐ", "ɡɯ"},
      {"け", "ke"}, {"げ", "ɡe"}, {"こ", "ko"}, {"ご", "ɡo"}, {"さ", "sa"}, {"ざ", "ʣa"}, {"し", "ɕi"}, {"じ", "ʥi"},
      {"す", "sɨ"}, {"ず", "zɨ"}, {"せ", "se"}, {"ぜ", "ʣe"}, {"そ", "so"}, {"ぞ", "ʣo"}, {"た", "ta"}, {"だ", "da"},
      {"ち", "ʨi"}, {"ぢ", "ʥi"}, {"つ", "ʦɨ"}, {"づ", "zɨ"}, {"て", "te"}, {"で", "de"}, {"と", "to"}, {"ど", "do"},
      {"な", "na"}, {"に", "ɲi"}, {"ぬ", "nɯ"}, {"ね", "ne"}, {"の", "no"}, {"は", "ha"}, {"ば", "ba"}, {"ぱ", "pa"},
      {"ひ", "çi"}, {"び", "bʲi"}, {"ぴ", "pʲi"}, {"ふ", "ɸɯ"}, {"ぶ", "bɯ"}, {"ぷ", "pɯ"}, {"へ", "he"}, {"べ", "be"},
      {"ぺ", "pe"}, {"ほ", "ho"}, {"ぼ", "bo"}, {"ぽ", "po"}, {"ま", "ma"}, {"み", "mʲi"}, {"む", "mɯ"}, {"め", "me"},
      {"も", "mo"}, {"ねゃ", "nja"}, {"や", "ja"}, {"ねゅ", "njɯ"}, {"ゆ", "jɯ"}, {"ねょ", "njo"}, {"よ", "jo"}, {"ら", "ɾa"},
      {"り", "ɾʲi"}, {"る", "ɾɯ"}, {"れ", "ɾe"}, {"ろ", "ɾo"}, {"ゎ", "βa"}, {"わ", "βa"}, {"ゐ", "i"}, {"ゑ", "e"},
      {"を", "o"}, {"ゔ", "vɯ"}, {"ゕ", "ka"}, {"ゖ", "ke"}, {"ヷ", "va"}, {"ヸ", "vʲi"}, {"ヹ", "ve"}, {"ヺ", "vo"},
      {"いぇ", "je"}, {"うぃ", "βi"}, {"うぇ", "βe"}, {"うぉ", "βo"}, {"きぇ", "kʲe"}, {"きゃ", "kʲa"}, {"きゅ", "kʲɨ"},
      {"きょ", "kʲo"}, {"ぎゃ", "ɡʲa"}, {"ぎゅ", "ɡʲɨ"}, {"ぎょ", "ɡʲo"}, {"くぁ", "kᵝa"}, {"くぃ", "kᵝi"}, {"くぇ", "kᵝe"},
      {"くぉ", "kᵝo"}, {"ぐぁ", "ɡᵝa"}, {"ぐぃ", "ɡᵝi"}, {"ぐぇ", "ɡᵝe"}, {"ぐぉ", "ɡᵝo"}, {"しぇ", "ɕe"}, {"しゃ", "ɕa"},
      {"しゅ", "ɕɨ"}, {"しょ", "ɕo"}, {"じぇ", "ʥe"}, {"じゃ", "ʥa"}, {"じゅ", "ʥɨ"}, {"じょ", "ʥo"}, {"ちぇ", "ʨe"}, {"ちゃ", "ʨa"},
      {"ちゅ", "ʨɨ"}, {"ちょ", "ʨo"}, {"ぢゃ", "ʥa"}, {"ぢゅ", "ʥɨ"}, {"ぢょ", "ʥo"}, {"つぁ", "ʦa"}, {"つぃ", "ʦʲi"}, {"つぇ", "ʦe"},
      {"つぉ", "ʦo"}, {"てぃ", "tʲi"}, {"てゅ", "tʲɨ"}, {"でぃ", "dʲi"}, {"でゅ", "dʲɨ"}, {"とぅ", "tɯ"}, {"どぅ", "dɯ"},
      {"にぇ", "ɲe"}, {"にゃ", "ɲa"}, {"にゅ", "ɲɨ"}, {"にょ", "ɲo"}, {"ひぇ", "çe"}, {"ひゃ", "ça"}, {"ひゅ", "çɨ"}, {"ひょ", "ço"},
      {"びゃ", "bʲa"}, {"びゅ", "bʲɨ"}, {"びょ", "bʲo"}, {"ぴゃ", "pʲa"}, {"ぴゅ", "pʲɨ"}, {"ぴょ", "pʲo"}, {"ふぁ", "ɸa"},
      {"ふぃ", "ɸʲi"}, {"ふぇ", "ɸe"}, {"ふぉ", "ɸo"}, {"ふゅ", "ɸʲɨ"}, {"ふょ", "ɸʲo"}, {"みゃ", "mʲa"}, {"みゅ", "mʲɨ"},
      {"みょ", "mʲo"}, {"りゃ", "ɾʲa"}, {"りゅ", "ɾʲɨ"}, {"りょ", "ɾʲo"}, {"ゔぁ", "va"}, {"ゔぃ", "vʲi"}, {"ゔぇ", "ve"},
      {"ゔぉ", "vo"}, {"ゔゅ", "bʲɨ"}, {"ゔょ", "bʲo"}, {"。", "."}, {"、", ","}, {"？", "?"}, {"！", "!"}, {"「", "“"},
      {"」", "”"}, {"『", "“"}, {"』", "”"}, {"：", ":"}, {"；", ";"}, {"（", "("}, {"）", ")"}, {"《", "("}, {"》", ")"},
      {"【", "["}, {"】", "]"}, {"・", " "}, {"，", ","}, {"～", "—"}, {"〜", "—"}, {"—", "—"}, {"«", "“"}, {"»", "”"},
      {"\u309a", ""}, {"\u3099", ""},
  };
  for (const auto& [hira, phonemes] : cases) EXPECT_EQ(jc::wordPhonemes({"語", hira, 6}), phonemes) << hira;
}

TEST(JapaneseCutlet, WordPhonemesByCategory) {
  struct Case {
    jc::Word word;
    std::string phonemes;
  };
  const std::vector<Case> cases = {
      {{"「", "「", 3}, "“"},
      {{"「☆」", "", 3}, "“☆”"},
      {{"（", "", 3}, "("},
      // ASCII passes through whatever the category, a CR LF pair included.
      {{"OK", "おけ", 6}, "OK"},
      {{"a\r\nb", "", 2}, "a\r\nb"},
      {{"漢", "漢", 2}, ""},
      {{"漢", "かん", 6}, "kaɴ"},
      {{"Ａ", "", 5}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(jc::wordPhonemes(c.word), c.phonemes) << c.word.surface;
}

std::string joined(const std::vector<jc::Token>& tokens) {
  std::string out;
  for (const auto& t : tokens) out += t.surface + (t.space ? "|" : "");
  return out;
}

TEST(JapaneseCutlet, MergingByTheWordListAndSpacing) {
  const jc::WordSet words = {"とうきょうたわー", "かに"};
  const auto kana = [](const char* text) { return jc::Word{text, text, 6}; };
  const auto symbol = [](const char* text) { return jc::Word{text, text, 3}; };
  // The longest span of the run that the list holds becomes one word.
  EXPECT_EQ(joined(jc::phonemeTokens({kana("とう"), kana("きょう"), kana("たわー")}, words)), "toɯkʲoɯtaβaː|");
  EXPECT_EQ(joined(jc::phonemeTokens({kana("とう"), kana("きょう"), kana("たわー")}, {})), "toɯ|kʲoɯ|taβaː|");
  EXPECT_EQ(joined(jc::phonemeTokens({kana("か"), kana("に")}, words)), "kaɲi|");
  // Kana rules then see across the former boundary: ん before に.
  EXPECT_EQ(joined(jc::phonemeTokens({kana("かん"), kana("に")}, {"かんに"})), "kaɲɲi|");
  EXPECT_EQ(joined(jc::phonemeTokens({kana("かん"), kana("に")}, {})), "kaɴ|ɲi|");
  // A span never crosses into another category.
  EXPECT_EQ(joined(jc::phonemeTokens({kana("か"), {"に", "に", 3}}, words)), "ka|ɲi|");
  // Opening marks take the space before them, closing marks give theirs away.
  EXPECT_EQ(joined(jc::phonemeTokens({kana("か"), symbol("「"), kana("に"), symbol("」"), kana("か")}, {})),
            "ka|“ɲi”|ka|");
  EXPECT_EQ(joined(jc::phonemeTokens({symbol("（"), kana("か"), symbol("）"), symbol("。"), kana("か")}, {})),
            "(ka).|ka|");
  EXPECT_EQ(joined(jc::phonemeTokens({kana("か"), symbol("・"), kana("か")}, {})), "ka| ka|");
  // Every other opening and closing mark.
  const std::pair<std::pair<const char*, const char*>, const char*> pairs[] = {
      {{"『", "』"}, "ka|“ɲi”|ka|"}, {{"«", "»"}, "ka|“ɲi”|ka|"}, {{"【", "】"}, "ka|[ɲi]|ka|"},
      {{"（", "，"}, "ka|(ɲi,|ka|"}, {{"「", "！"}, "ka|“ɲi!|ka|"}, {{"「", "？"}, "ka|“ɲi?|ka|"},
      {{"「", "："}, "ka|“ɲi:|ka|"},
      {{"「", "；"}, "ka|“ɲi|;|ka|"},  // a semicolon closes nothing
  };
  for (const auto& [marks, expected] : pairs) {
    EXPECT_EQ(joined(jc::phonemeTokens({kana("か"), symbol(marks.first), kana("に"), symbol(marks.second), kana("か")}, {})),
              expected)
        << marks.first << marks.second;
  }
  // A small tsu left over (before a small kana) vanishes from the tokens.
  EXPECT_EQ(joined(jc::phonemeTokens({{"っ", "っ", 3}}, {})), "|");
}

TEST(JapaneseCutlet, GlottalStopsJoinTheirNeighbours) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"aʔ ta", "aʔta"},
      {"ka ʔta", "kaʔta"},
      {" ʔa", " ʔa"},
      {"ka. ʔta", "ka. ʔta"},
      {"ka» ʔta", "ka» ʔta"},
      {"ka\" ʔta", "ka\" ʔta"},
      // Every stop that keeps the space before a glottal stop, each on its own.
      {"ka! ʔta", "ka! ʔta"},
      {"ka, ʔta", "ka, ʔta"},
      {"ka: ʔta", "ka: ʔta"},
      {"ka; ʔta", "ka; ʔta"},
      {"ka? ʔta", "ka? ʔta"},
      {"ka— ʔta", "ka— ʔta"},
      {"ka… ʔta", "ka… ʔta"},
      {"ka” ʔta", "ka” ʔta"},
      {"ka« ʔta", "ka«ʔta"},
      {"ka“ ʔta", "ka“ʔta"},
      {"ka) ʔta", "ka)ʔta"},
      {"aʔ «ka", "aʔ «ka"},
      {"aʔ “ka", "aʔ “ka"},
      {"aʔ \"ka", "aʔ \"ka"},
      {"aʔ ", "aʔ"},
      {"aʔ ʔa", "aʔʔa"},
      {"a b", "a b"},
  };
  for (const auto& [text, out] : cases) EXPECT_EQ(jc::attachGlottalStops(text), out) << text;
}

}  // namespace
}  // namespace sonwick
