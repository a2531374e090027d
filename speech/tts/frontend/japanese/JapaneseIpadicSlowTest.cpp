#include <gtest/gtest.h>

#include "speech/tts/frontend/japanese/JapaneseG2P.h"
#include "speech/tts/frontend/japanese/JapaneseTestDictionary.h"

namespace sonwick {
namespace {

// A real dictionary (mecab-ipadic rewritten into the front end's feature layout).
TEST(JapaneseIpadic, SegmentsAndReadsRealText) {
  const auto folder = std::filesystem::path(MECAB_FIXTURES) / "ipadic";
  for (const char* name : {"sys.dic", "unk.dic", "char.bin", "matrix.bin", "ja_words.txt"}) {
    EXPECT_NO_THROW(JapaneseMecabDictionary::validateAssetFile(name, folder / name)) << name;
  }
  const auto g2p = JapaneseG2P::load(folder);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"私は東京タワーに行きます。", "βataɕi βa toːkʲoːtaβaː ɲi ikʲi masɨ."},
      {"学校で3000円のコーヒーを買った。", "ɡaʔkoː de saɴʣeɴ eɴ no koːçiː o kaʔta."},
      {"「今日は、いい天気ですね！」と彼女は言った。", "“kʲoː βa, ii teŋkʲi desɨ ne !” to kanoʥo βa iʔta."},
  };
  // 東京タワー is a line of the word list; ！ and 」 make one unknown symbol word.
  for (const auto& [text, phonemes] : cases) EXPECT_EQ(g2p->phonemize(text), phonemes) << text;
  // Every category of character goes through without error.
  EXPECT_FALSE(g2p->phonemize("ＡＢＣとabc、ΩとЖ、123、🙂、〜～・ー々").empty());
}

}  // namespace
}  // namespace sonwick
