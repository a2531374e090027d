#include <gtest/gtest.h>

#include "speech/tts/frontend/japanese/JapaneseG2P.h"
#include "speech/tts/frontend/japanese/JapaneseTestDictionary.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;
namespace fs = std::filesystem;

const JapaneseG2P& tinyG2P() {
  static const auto g2p = JapaneseG2P::load(tinyDictionaryFolder());
  return *g2p;
}

TEST(JapaneseG2P, SentencesThroughTheTinyDictionary) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // 東京 and タワー are one line of the word list: one word, no space between them.
      {"私は東京タワーに行きます。", "βataɕi βa toːkʲoːtaβaː ɲi ikʲi masɨ."},
      {"  私は\t東京 ", "βataɕi βa toːkʲoː"},
      // The listed line is trimmed of its spaces and tab; the merged word reads ん before ぽ.
      {"さんぽ", "sampo"},
      {"ぽさん", "po saɴ"},
      // A final small tsu joins the next word.
      {"あった", "aʔta"},
      {"「あっ」た", "“aʔ” ta"},
      // Brackets become guillemets with no space inside them.
      {"私（私）私", "βataɕi «βataɕi» βataɕi"},
      {"は「私」は", "βa “βataɕi” βa"},
      {"私はOKか", "βataɕi βa OK ka"},
      // Numbers are read in kana first: 3 is さん, a dictionary word.
      {"3", "saɴ"},
      // No pronunciation: the kana field; neither: the surface, which kana rules cannot read.
      {"珈琲", "koːçiː"},
      {"星か", "ka"},
  };
  for (const auto& [text, phonemes] : cases) EXPECT_EQ(tinyG2P().phonemize(text), phonemes) << text;
}

std::string inputError(const std::string& text) {
  try {
    tinyG2P().phonemize(text);
  } catch (const KokoroAneError& error) {
    EXPECT_EQ(error.kind(), KokoroAneError::Kind::inputProcessingFailed);
    return error.message();
  }
  return "";
}

TEST(JapaneseG2P, BlankTextAndTextWithoutPhonemesAreErrors) {
  EXPECT_EQ(inputError(""), "Japanese G2P received empty text.");
  EXPECT_EQ(inputError(" \n\u3000\t"), "Japanese G2P received empty text.");
  EXPECT_EQ(inputError(" 漢字\n"), "Japanese G2P produced no phonemes for ' 漢字\n'.");
  EXPECT_EQ(inputError("星"), "Japanese G2P produced no phonemes for '星'.");
}

TEST(JapaneseG2P, WordListLinesAndLoadingErrors) {
  using Set = JapaneseCutlet::WordSet;
  const std::vector<std::pair<std::string, Set>> lists = {
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\u2028b\u0085c\u2029d\ve\ff", {"a", "b", "c", "d", "e", "f"}},
      {" \tx \u3000\n\n  \n", {"x"}},
      {"a b", {"a b"}},
      {"", {}},
  };
  for (const auto& [text, words] : lists) EXPECT_EQ(JapaneseG2P::parseWordList(text), words) << text;

  quillory::files::PrivateTempDir dir;
  for (const char* name : {"sys.dic", "unk.dic", "char.bin", "matrix.bin"}) {
    fs::copy_file(tinyDictionaryFolder() / name, dir.path() / name);
  }
  const auto loadError = [&] {
    try {
      JapaneseG2P::load(dir.path());
    } catch (const std::system_error& error) {
      return error.code();
    }
    return std::error_code();
  };
  EXPECT_EQ(loadError(), std::errc::no_such_file_or_directory);
  writeBytes(dir.path() / "ja_words.txt", {'a', 0xff, '\n'});
  EXPECT_EQ(loadError(), std::errc::illegal_byte_sequence);
  writeBytes(dir.path() / "ja_words.txt", {});
  EXPECT_EQ(JapaneseG2P::load(dir.path())->dictionaryWords().size(), 0u);
  // A dictionary error comes before the word list is read.
  writeBytes(dir.path() / "sys.dic", Bytes(10));
  EXPECT_THROW(JapaneseG2P::load(dir.path()), KokoroAneError);
}

}  // namespace
}  // namespace sonwick
