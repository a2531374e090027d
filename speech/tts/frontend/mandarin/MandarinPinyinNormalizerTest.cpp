/*
 * Checks the pinyin parsers and the bopomofo map, mostly with tables of inputs and expected
 * results. The first two tests cover normalize and parseDigitForm; the others cover encode, which
 * turns a base, a tone and an erhua flag into a code, and decode, which turns a bopomofo label
 * into a syllable. The loops print the input on failure, so the row at fault can be found from the
 * output.
 */
#include <gtest/gtest.h>

#include "speech/tts/frontend/mandarin/MandarinBopomofoMap.h"
#include "speech/tts/frontend/mandarin/MandarinPinyinNormalizer.h"

namespace sonwick {
namespace {

using MandarinPinyinNormalizer::Syllable;

TEST(MandarinPinyinNormalizer, ToneMarkedReadings) {
  // Rows without a tone mark expect 5, the default tone. "zhong1" keeps its digit in the base,
  // since only marks set a tone here, and "Zhōng" keeps its capital.
  const struct {
    std::string reading;
    std::string base;
    int tone;
  } cases[] = {
      {"zhōng", "zhong", 1}, {"lǜ", "lv", 4},   {"nü", "nv", 5},     {"ḿ", "m", 2},         {"ň", "n", 3},
      {"", "", 5},           {"de", "de", 5},   {"Zhōng", "Zhong", 1}, {"zhong1", "zhong1", 5},
      {"a\u0304", "a", 1},   // a decomposed ā
      {"xiǎohuà", "xiaohua", 4},  // the last mark decides
  };
  for (const auto& c : cases) {
    const Syllable s = MandarinPinyinNormalizer::normalize(c.reading);
    EXPECT_EQ(s.base, c.base) << c.reading;
    EXPECT_EQ(s.tone, c.tone) << c.reading;
    EXPECT_FALSE(s.erhua || s.isErhuaSuffix);
  }
}

TEST(MandarinPinyinNormalizer, DigitForm) {
  // The two erhua flags are left at false here, and equality compares all four fields, so these
  // lines check the flags as well.
  EXPECT_EQ(MandarinPinyinNormalizer::parseDigitForm("zhong1"), (Syllable{"zhong", 1}));
  EXPECT_EQ(MandarinPinyinNormalizer::parseDigitForm("LV3"), (Syllable{"lv", 3}));
  EXPECT_EQ(MandarinPinyinNormalizer::parseDigitForm("nü3"), (Syllable{"nv", 3}));
  EXPECT_EQ(MandarinPinyinNormalizer::parseDigitForm("a5"), (Syllable{"a", 5}));
  // Reasons for refusal are a missing digit, a digit outside 1 to 5, no letters before the digit,
  // and a character that is neither a letter nor ü.
  for (const char* bad : {"zhong", "zhong0", "zhong6", "1", "", "zhōng1", "u:3", "zh ong1"}) {
    EXPECT_FALSE(MandarinPinyinNormalizer::parseDigitForm(bad)) << bad;
  }
  EXPECT_NE((Syllable{"a", 1, true, false}), (Syllable{"a", 1, false, false}));
  EXPECT_NE((Syllable{"a", 1, false, true}), (Syllable{"a", 1, false, false}));
}

TEST(MandarinBopomofoMap, Encodes) {
  // The erhua R stands before the tone digit, as in ㄏ穵R1, but "ge" becomes ㄍㄦ instead. Tones 0 and
  // 6 get no digit. The code is optional because an empty base, "yo" and "ng" have no encoding.
  const struct {
    std::string base;
    int tone;
    bool erhua;
    std::optional<std::string> code;
  } cases[] = {
      {"zhong", 1, false, "ㄓ中1"}, {"shi", 4, false, "ㄕ十4"}, {"zi", 3, false, "ㄗㄭ3"},   {"xue", 2, false, "ㄒ月2"},
      {"qun", 2, false, "ㄑ云2"},   {"gui", 4, false, "ㄍ为4"}, {"yuan", 2, false, "元2"},   {"er", 2, false, "ㄦ2"},
      {"hua", 1, true, "ㄏ穵R1"},   {"ge", 4, true, "ㄍㄦ4"},   {"e", 2, true, "ㄜR2"},      {"er", 2, true, "ㄦR2"},
      {"ju", 4, false, "ㄐㄩ4"},    {"lv", 4, false, "ㄌㄩ4"},  {"lu", 4, false, "ㄌㄨ4"},   {"diu", 1, false, "ㄉ又1"},
      {"you", 3, false, "又3"},     {"zhi", 0, false, "ㄓ十"},  {"zhi", 6, false, "ㄓ十"},   {"m", 2, false, "ㄇ2"},
      {"zhang", 1, false, "ㄓㄤ1"}, {"", 1, false, std::nullopt}, {"yo", 1, false, std::nullopt},
      {"ng", 2, false, std::nullopt},
      // "un" after an initial is written out as "uen" (the zero-initial "wen" is the same final).
      {"dun", 4, false, "ㄉ文4"},   {"chun", 1, false, "ㄔ文1"}, {"wen", 2, false, "文2"},
  };
  for (const auto& c : cases) {
    // The tone is printed too, as it is all that sets the two "zhi" rows apart.
    EXPECT_EQ(MandarinBopomofoMap::encode(c.base, c.tone, c.erhua), c.code) << c.base << c.tone;
  }
}

TEST(MandarinBopomofoMap, DecodesCatalogLabels) {
  // A label without mark or digit is tone 1, and the digits 0 and 6 are refused. Letters are read
  // by their neighbours: ㄨㄥ alone is "weng", but after ㄉ it gives "dong". ㄓ may stand without a
  // final, ㄅ may not.
  const struct {
    std::string label;
    std::optional<Syllable> syllable;
  } cases[] = {
      {"ㄓㄨㄥ", Syllable{"zhong", 1}}, {"ㄒㄩㄝˊ", Syllable{"xue", 2}}, {"ㄦˊ", Syllable{"er", 2}},
      {"ㄋㄩ3", Syllable{"nv", 3}},     {"ㄅㄧㄥ", Syllable{"bing", 1}}, {"ㄕˋ", Syllable{"shi", 4}},
      {"ㄓ4", Syllable{"zhi", 4}},      {"ㄉㄨㄥ1", Syllable{"dong", 1}}, {"ㄨㄥ1", Syllable{"weng", 1}},
      {"ㄐㄩㄥ3", Syllable{"jiong", 3}}, {"ㄉㄧㄡ1", Syllable{"diu", 1}},  {"ㄍㄨㄟˋ", Syllable{"gui", 4}},
      {"ㄌㄨㄣ2", Syllable{"lun", 2}},   {"ㄨㄣ4", Syllable{"wen", 4}},
      {"ㄅ1", std::nullopt},            {"ㄇㄚ0", std::nullopt},         {"ㄇㄚ6", std::nullopt},
      {"ㄝ", std::nullopt},             {"", std::nullopt},              {"ˊ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(MandarinBopomofoMap::decode(c.label), c.syllable) << c.label;
  // A label decoded and encoded again is the voice's alphabet.
  const auto zhong = MandarinBopomofoMap::decode("ㄓㄨㄥ");
  // The round trip need not restore the label: ㄨㄥ comes back as the single character 中, and the
  // implied tone 1 is written out.
  EXPECT_EQ(MandarinBopomofoMap::encode(zhong->base, zhong->tone, false), "ㄓ中1");
}

// Every initial, final and zero-initial spelling of the tables, both ways.
TEST(MandarinBopomofoMap, EveryInitialFinalAndSpelling) {
  // First the initials with the final a, then the finals after l, then the spellings without an
  // initial. "la" is listed twice, once for each role. Rows such as "lueng" exercise the tables
  // and need not be real syllables.
  const std::pair<const char*, const char*> encoded[] = {
      {"ba", "ㄅㄚ1"}, {"pa", "ㄆㄚ1"}, {"ma", "ㄇㄚ1"}, {"fa", "ㄈㄚ1"}, {"da", "ㄉㄚ1"}, {"ta", "ㄊㄚ1"}, {"na", "ㄋㄚ1"},
      {"la", "ㄌㄚ1"}, {"ga", "ㄍㄚ1"}, {"ka", "ㄎㄚ1"}, {"ha", "ㄏㄚ1"}, {"ja", "ㄐㄚ1"}, {"qa", "ㄑㄚ1"}, {"xa", "ㄒㄚ1"},
      {"zha", "ㄓㄚ1"}, {"cha", "ㄔㄚ1"}, {"sha", "ㄕㄚ1"}, {"ra", "ㄖㄚ1"}, {"za", "ㄗㄚ1"}, {"ca", "ㄘㄚ1"},
      {"sa", "ㄙㄚ1"}, {"la", "ㄌㄚ1"}, {"lo", "ㄌㄛ1"}, {"le", "ㄌㄜ1"}, {"lie", "ㄌㄝ1"}, {"lai", "ㄌㄞ1"},
      {"lei", "ㄌㄟ1"}, {"lao", "ㄌㄠ1"}, {"lou", "ㄌㄡ1"}, {"lan", "ㄌㄢ1"}, {"len", "ㄌㄣ1"}, {"lang", "ㄌㄤ1"},
      {"leng", "ㄌㄥ1"}, {"ler", "ㄌㄦ1"}, {"li", "ㄌㄧ1"}, {"lu", "ㄌㄨ1"}, {"lv", "ㄌㄩ1"}, {"lve", "ㄌ月1"},
      {"lia", "ㄌ压1"}, {"lian", "ㄌ言1"}, {"liang", "ㄌ阳1"}, {"liao", "ㄌ要1"}, {"lin", "ㄌ阴1"}, {"ling", "ㄌ应1"},
      {"liou", "ㄌ又1"}, {"long", "ㄌ中1"}, {"lua", "ㄌ穵1"}, {"luai", "ㄌ外1"}, {"luan", "ㄌ万1"}, {"luang", "ㄌ王1"},
      {"luei", "ㄌ为1"}, {"luen", "ㄌ文1"}, {"lueng", "ㄌ瓮1"}, {"luo", "ㄌ我1"}, {"lvan", "ㄌ元1"}, {"lvn", "ㄌ云1"},
      {"liong", "ㄌ用1"}, {"yi", "ㄧ1"}, {"ya", "压1"}, {"ye", "ㄝ1"}, {"yao", "要1"}, {"you", "又1"}, {"yan", "言1"},
      {"yin", "阴1"}, {"yang", "阳1"}, {"ying", "应1"}, {"yong", "用1"}, {"wu", "ㄨ1"}, {"wa", "穵1"}, {"wo", "我1"},
      {"wai", "外1"}, {"wei", "为1"}, {"wan", "万1"}, {"wen", "文1"}, {"wang", "王1"}, {"weng", "瓮1"}, {"yu", "ㄩ1"},
      {"yue", "月1"}, {"yuan", "元1"}, {"yun", "云1"},
  };
  for (const auto& [base, code] : encoded) EXPECT_EQ(MandarinBopomofoMap::encode(base, 1, false), code) << base;
  // Not the mirror image of the table above: ㄌㄧㄡ, ㄌㄨㄟ and ㄌㄨㄣ come back contracted as "liu", "lui"
  // and "lun", where encode was given "liou", "luei" and "luen".
  const std::pair<const char*, const char*> decoded[] = {
      {"ㄅㄚ1", "ba"}, {"ㄆㄚ1", "pa"}, {"ㄇㄚ1", "ma"}, {"ㄈㄚ1", "fa"}, {"ㄉㄚ1", "da"}, {"ㄊㄚ1", "ta"}, {"ㄋㄚ1", "na"},
      {"ㄌㄚ1", "la"}, {"ㄍㄚ1", "ga"}, {"ㄎㄚ1", "ka"}, {"ㄏㄚ1", "ha"}, {"ㄐㄚ1", "ja"}, {"ㄑㄚ1", "qa"}, {"ㄒㄚ1", "xa"},
      {"ㄓㄚ1", "zha"}, {"ㄔㄚ1", "cha"}, {"ㄕㄚ1", "sha"}, {"ㄖㄚ1", "ra"}, {"ㄗㄚ1", "za"}, {"ㄘㄚ1", "ca"},
      {"ㄙㄚ1", "sa"}, {"ㄌㄚ1", "la"}, {"ㄌㄛ1", "lo"}, {"ㄌㄜ1", "le"}, {"ㄌㄞ1", "lai"}, {"ㄌㄟ1", "lei"},
      {"ㄌㄠ1", "lao"}, {"ㄌㄡ1", "lou"}, {"ㄌㄢ1", "lan"}, {"ㄌㄣ1", "len"}, {"ㄌㄤ1", "lang"}, {"ㄌㄥ1", "leng"},
      {"ㄌㄧ1", "li"}, {"ㄌㄧㄚ1", "lia"}, {"ㄌㄧㄝ1", "lie"}, {"ㄌㄧㄠ1", "liao"}, {"ㄌㄧㄡ1", "liu"}, {"ㄌㄧㄢ1", "lian"},
      {"ㄌㄧㄣ1", "lin"}, {"ㄌㄧㄤ1", "liang"}, {"ㄌㄧㄥ1", "ling"}, {"ㄌㄨ1", "lu"}, {"ㄌㄨㄚ1", "lua"}, {"ㄌㄦ1", "ler"},
      {"ㄌㄨㄛ1", "luo"}, {"ㄌㄨㄞ1", "luai"}, {"ㄌㄨㄟ1", "lui"}, {"ㄌㄨㄢ1", "luan"}, {"ㄌㄨㄣ1", "lun"}, {"ㄌㄨㄤ1", "luang"},
      {"ㄌㄨㄥ1", "long"}, {"ㄌㄩ1", "lv"}, {"ㄌㄩㄝ1", "lve"}, {"ㄌㄩㄢ1", "lvan"}, {"ㄌㄩㄣ1", "lvn"}, {"ㄌㄩㄥ1", "liong"},
      {"ㄚ1", "a"}, {"ㄛ1", "o"}, {"ㄜ1", "e"}, {"ㄞ1", "ai"}, {"ㄟ1", "ei"}, {"ㄠ1", "ao"}, {"ㄡ1", "ou"},
      {"ㄢ1", "an"}, {"ㄣ1", "en"}, {"ㄤ1", "ang"}, {"ㄥ1", "eng"}, {"ㄧ1", "yi"}, {"ㄧㄚ1", "ya"}, {"ㄧㄝ1", "ye"},
      {"ㄧㄠ1", "yao"}, {"ㄧㄡ1", "you"}, {"ㄧㄢ1", "yan"}, {"ㄧㄣ1", "yin"}, {"ㄧㄤ1", "yang"}, {"ㄧㄥ1", "ying"},
      {"ㄨ1", "wu"}, {"ㄨㄚ1", "wa"}, {"ㄦ1", "er"}, {"ㄨㄛ1", "wo"}, {"ㄨㄞ1", "wai"}, {"ㄨㄟ1", "wei"}, {"ㄨㄢ1", "wan"},
      {"ㄨㄣ1", "wen"}, {"ㄨㄤ1", "wang"}, {"ㄨㄥ1", "weng"}, {"ㄩ1", "yu"}, {"ㄩㄝ1", "yue"}, {"ㄩㄢ1", "yuan"},
      {"ㄩㄣ1", "yun"}, {"ㄩㄥ1", "yong"},
  };
  for (const auto& [label, base] : decoded) {
    // The labels in this table all end in 1, so one fixed tone serves them.
    EXPECT_EQ(MandarinBopomofoMap::decode(label), (Syllable{base, 1})) << label;
  }
  // Compared as a whole set, so a mark added or lost on either side fails; the space is a member.
  EXPECT_EQ(MandarinBopomofoMap::allowedPunctuation(),
            (std::unordered_set<std::string>{";", ":", ",", ".", "!", "?", "/", "—", "…", "\"", "(", ")", "“", "”", " "}));
}

}  // namespace
}  // namespace sonwick
