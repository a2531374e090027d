#include <gtest/gtest.h>

#include "speech/tts/frontend/mandarin/MandarinBopomofoMap.h"
#include "speech/tts/frontend/mandarin/MandarinPinyinNormalizer.h"

namespace sonwick {
namespace {

using MandarinPinyinNormalizer::Syllable;

TEST(MandarinPinyinNormalizer, ToneMarkedReadings) {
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
  EXPECT_EQ(MandarinPinyinNormalizer::parseDigitForm("zhong1"), (Syllable{"zhong", 1}));
  EXPECT_EQ(MandarinPinyinNormalizer::parseDigitForm("LV3"), (Syllable{"lv", 3}));
  EXPECT_EQ(MandarinPinyinNormalizer::parseDigitForm("nü3"), (Syllable{"nv", 3}));
  EXPECT_EQ(MandarinPinyinNormalizer::parseDigitForm("a5"), (Syllable{"a", 5}));
  for (const char* bad : {"zhong", "zhong0", "zhong6", "1", "", "zhōng1", "u:3", "zh ong1"}) {
    EXPECT_FALSE(MandarinPinyinNormalizer::parseDigitForm(bad)) << bad;
  }
  EXPECT_NE((Syllable{"a", 1, true, false}), (Syllable{"a", 1, false, false}));
  EXPECT_NE((Syllable{"a", 1, false, true}), (Syllable{"a", 1, false, false}));
}

TEST(MandarinBopomofoMap, Encodes) {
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
    EXPECT_EQ(MandarinBopomofoMap::encode(c.base, c.tone, c.erhua), c.code) << c.base << c.tone;
  }
}

TEST(MandarinBopomofoMap, DecodesCatalogLabels) {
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
  EXPECT_EQ(MandarinBopomofoMap::encode(zhong->base, zhong->tone, false), "ㄓ中1");
}

}  // namespace
}  // namespace sonwick
