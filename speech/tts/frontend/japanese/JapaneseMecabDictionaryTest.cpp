/*
 * Checks the dictionary reader against files built byte by byte and against the tiny test
 * dictionary. Header, char.bin and matrix.bin checks run first on buffers in memory, then through
 * the constructor on a copied folder with one file damaged at a time. The later tests read
 * features, costs, categories and lookups from dictionaries that load. Failures are compared by
 * their full message, which also pins down which check fired when a file breaks more than one
 * rule.
 */
#include <gtest/gtest.h>

#include "speech/tts/frontend/japanese/JapaneseTestDictionary.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;
namespace fs = std::filesystem;
using Dict = JapaneseMecabDictionary;

// The message of the KokoroAneError::modelNotLoaded that `check` throws; "" when it throws none.
template <typename Check>
std::string notLoadedMessage(Check check) {
  // Only KokoroAneError is caught; another exception type escapes and fails the test instead of
  // passing for an empty message.
  try {
    check();
  } catch (const KokoroAneError& error) {
    EXPECT_EQ(error.kind(), KokoroAneError::Kind::modelNotLoaded);
    return error.message();
  }
  return "";
}

TEST(JapaneseMecabDictionary, HeaderChecksInTheirOrder) {
  struct Case {
    Bytes bytes;
    std::string message;
  };
  // The base case has sections of 8, 16 and 4 bytes, 72 + 8 + 16 + 4 = 100 in all. Zeroing the
  // entry or context count leaves that length right, so only the empty-section check can object.
  Bytes noEntries = lexiconBytes(102, 8, 16, 4);
  putU32(noEntries, 12, 0);
  Bytes noRightContexts = lexiconBytes(102, 8, 16, 4);
  putU32(noRightContexts, 20, 0);
  // Each other size of zero, at offsets 16 (left contexts), 24, 28 and 32 (the sections).
  std::vector<Bytes> zeroSizes;
  // Zeroing a section size also makes the length wrong, yet the empty-section message is expected
  // because that check runs first.
  for (std::size_t offset : {16, 24, 28, 32}) {
    zeroSizes.push_back(lexiconBytes(102, 8, 16, 4));
    putU32(zeroSizes.back(), offset, 0);
  }
  const std::vector<Case> cases = {
      {Bytes(71), "MeCab dictionary sys.dic is truncated"},
      {lexiconBytes(101, 8, 16, 4), "MeCab dictionary sys.dic has version 101, expected 102"},
      // A misaligned size is an empty section even when the length disagrees too.
      {lexiconBytes(102, 8, 24, 4, 5), "MeCab dictionary sys.dic has an empty section"},
      {lexiconBytes(102, 12, 16, 4), "MeCab dictionary sys.dic has an empty section"},
      {lexiconBytes(102, 8, 16, 0), "MeCab dictionary sys.dic has an empty section"},
      {noEntries, "MeCab dictionary sys.dic has an empty section"},
      {noRightContexts, "MeCab dictionary sys.dic has an empty section"},
      {zeroSizes[0], "MeCab dictionary sys.dic has an empty section"},
      {zeroSizes[1], "MeCab dictionary sys.dic has an empty section"},
      {zeroSizes[2], "MeCab dictionary sys.dic has an empty section"},
      {zeroSizes[3], "MeCab dictionary sys.dic has an empty section"},
      {lexiconBytes(102, 8, 16, 4, 1), "MeCab dictionary sys.dic is 101 bytes, header implies 100"},
      {lexiconBytes(102, 8, 16, 4, -1), "MeCab dictionary sys.dic is 99 bytes, header implies 100"},
      {lexiconBytes(102, 8, 16, 4), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notLoadedMessage([&] { Dict::validateHeader(c.bytes, "sys.dic"); }), c.message) << c.message;
  }
}

TEST(JapaneseMecabDictionary, CharBinAndMatrixSizes) {
  const auto charBin = [](std::uint32_t n, std::size_t size) {
    Bytes bytes(size);
    // A buffer under 4 bytes has no room for the count and stays all zero.
    if (size >= 4) putU32(bytes, 0, n);
    return bytes;
  };
  const auto matrix = [](std::uint16_t l, std::uint16_t r, std::size_t size) {
    Bytes bytes(size);
    if (size >= 4) {
      putU16(bytes, 0, l);
      putU16(bytes, 2, r);
    }
    return bytes;
  };
  // 4 + 2 * 32 + 4 * 65535 = 262208 bytes for two categories; the next case is one byte short.
  EXPECT_EQ(notLoadedMessage([&] { Dict::validateCharBin(charBin(2, 262208)); }), "");
  EXPECT_EQ(notLoadedMessage([&] { Dict::validateCharBin(charBin(2, 262207)); }),
            "MeCab char.bin is 262207 bytes with 2 categories");
  // 262144 is the right length for no categories (4 + 4 * 65535), so the zero count alone causes
  // the error.
  EXPECT_EQ(notLoadedMessage([&] { Dict::validateCharBin(charBin(0, 262144)); }),
            "MeCab char.bin is 262144 bytes with 0 categories");
  EXPECT_EQ(notLoadedMessage([&] { Dict::validateCharBin(Bytes(3)); }), "MeCab char.bin is truncated");
  // Six costs of 2 bytes after the 4-byte header make 16.
  EXPECT_EQ(notLoadedMessage([&] { Dict::validateMatrix(matrix(3, 2, 16)); }), "");
  EXPECT_EQ(notLoadedMessage([&] { Dict::validateMatrix(matrix(3, 2, 17)); }),
            "MeCab matrix.bin is 17 bytes for 3\u00d72 contexts");
  // With no left contexts the expected length is just the header's 4 bytes, so the size agrees and
  // only the zero is refused.
  EXPECT_EQ(notLoadedMessage([&] { Dict::validateMatrix(matrix(0, 2, 4)); }),
            "MeCab matrix.bin is 4 bytes for 0\u00d72 contexts");
  EXPECT_EQ(notLoadedMessage([&] { Dict::validateMatrix(Bytes(3)); }), "MeCab matrix.bin is truncated");
}

// A copy of the tiny dictionary whose files a test may change.
struct DictionaryCopy {
  quillory::files::PrivateTempDir dir{"mecab"};
  DictionaryCopy() {
    for (const auto& file : fs::directory_iterator(tinyDictionaryFolder())) {
      fs::copy_file(file.path(), dir.path() / file.path().filename());
    }
  }
  fs::path operator/(const char* name) const { return dir.path() / name; }
};

TEST(JapaneseMecabDictionary, ConstructionChecksEveryFileAndTheContexts) {
  {
    DictionaryCopy copy;
    // This 3×2 matrix is valid by itself. The error comes from comparing it with the lexicons,
    // which are 3×3, and shows that the comparison runs after the single-file checks.
    Bytes matrix(4 + 2 * 3 * 2);
    putU16(matrix, 0, 3);
    putU16(matrix, 2, 2);
    writeBytes(copy / "matrix.bin", matrix);
    EXPECT_EQ(notLoadedMessage([&] { Dict dictionary(copy.dir.path()); }),
              "MeCab dictionary contexts 3\u00d73 do not match matrix.bin 3\u00d72");
  }
  {
    DictionaryCopy copy;
    // sys.dic is intact and opened first, so the message must name unk.dic.
    writeBytes(copy / "unk.dic", lexiconBytes(101, 8, 16, 4));
    EXPECT_EQ(notLoadedMessage([&] { Dict dictionary(copy.dir.path()); }),
              "MeCab dictionary unk.dic has version 101, expected 102");
  }
  {
    DictionaryCopy copy;
    // A missing file surfaces as std::system_error from opening it, not as KokoroAneError.
    fs::remove(copy / "char.bin");
    EXPECT_THROW(Dict dictionary(copy.dir.path()), std::system_error);
  }
  // Every shipped file passes the asset check; an empty word list does not.
  for (const char* name : {"sys.dic", "unk.dic", "char.bin", "matrix.bin", "ja_words.txt"}) {
    EXPECT_EQ(notLoadedMessage([&] { Dict::validateAssetFile(name, tinyDictionaryFolder() / name); }), "") << name;
  }
  quillory::files::PrivateTempDir dir;
  // The asset check is stricter than JapaneseG2P::load, which accepts an empty word list as an
  // empty set.
  writeBytes(dir.path() / "ja_words.txt", {});
  EXPECT_EQ(notLoadedMessage([&] { Dict::validateAssetFile("ja_words.txt", dir.path() / "ja_words.txt"); }),
            "Japanese G2P asset ja_words.txt is empty");
  // The file is called "bad" while the name passed is "unk.dic": the name selects the check and
  // appears in the message. 80 zero bytes are enough for a header, so the version is the first
  // thing found wrong.
  writeBytes(dir.path() / "bad", Bytes(80));
  EXPECT_EQ(notLoadedMessage([&] { Dict::validateAssetFile("unk.dic", dir.path() / "bad"); }),
            "MeCab dictionary unk.dic has version 0, expected 102");
  EXPECT_THROW(Dict::validateAssetFile("sys.dic", dir.path() / "absent"), std::system_error);
}

TEST(JapaneseMecabDictionary, FeatureFieldsStayInsideTheirSection) {
  quillory::files::PrivateTempDir dir;
  using namespace std::string_literals;
  // The s suffix keeps the trailing zero byte in each string; a plain literal would be cut at it.
  // Without that byte, two features would run together.
  const std::vector<std::string> strings = {"名詞,*,*\0"s, "single\0"s, "a,b,c,d\0"s, "x,y"s};
  std::string features;
  std::vector<std::int64_t> offsets;
  for (const auto& text : strings) {
    // Offsets count from the start of the feature section, as in a token, not from the start of
    // the file.
    offsets.push_back(static_cast<std::int64_t>(features.size()));
    features += text;
  }
  writeBytes(dir.path() / "sys.dic", lexiconBytes(102, 8, 16, features.size(), 0, features));
  const Dict::Lexicon lexicon(dir.path() / "sys.dic");
  using Fields = std::array<std::string, 3>;
  EXPECT_EQ(lexicon.feature(offsets[0]), (Fields{"名詞", "*", ""}));
  EXPECT_EQ(lexicon.feature(offsets[1]), (Fields{"single", "", ""}));
  EXPECT_EQ(lexicon.feature(offsets[2]), (Fields{"a", "b", "c"}));
  // The last string has no zero byte: it ends with the section.
  EXPECT_EQ(lexicon.feature(offsets[3]), (Fields{"x", "y", ""}));
  // The section's length is the first offset outside it.
  EXPECT_EQ(lexicon.feature(static_cast<std::int64_t>(features.size())), (Fields{"", "", ""}));
  EXPECT_EQ(lexicon.feature(-1), (Fields{"", "", ""}));
  // A zero double array finds nothing and reads nothing outside the file.
  const std::string key = "名詞";
  // The array is a single zero unit. Its base is 0, not negative, so no key ends at the root, and
  // the first byte leads to unit 1 or higher, past the end, where the walk stops.
  EXPECT_TRUE(lexicon.exactMatch(key).empty());
  EXPECT_TRUE(lexicon.lookup(reinterpret_cast<const std::uint8_t*>(key.data()), key.size(), 0).empty());
}

TEST(JapaneseMecabDictionary, MatrixCostsAndCharacterCategories) {
  DictionaryCopy copy;
  Bytes matrix(16);
  putU16(matrix, 0, 3);
  putU16(matrix, 2, 2);
  // Byte 14 is the cost for right ID 2 and left ID 1: 4 + 2 * (2 + 3 * 1). The negative value
  // shows that costs are read as signed.
  putU16(matrix, 14, static_cast<std::uint16_t>(-7));
  // Right ID 1 with left ID 0 lies at byte 6. Swapping the two IDs in the formula would miss it.
  putU16(matrix, 4 + 2 * (1 + 3 * 0), 9);
  writeBytes(copy / "matrix.bin", matrix);
  // Both lexicons get the context counts 3 and 2 in their headers, since the constructor would
  // otherwise refuse them beside this matrix.
  const auto contexts = [](Bytes bytes) {
    putU32(bytes, 16, 3);
    putU32(bytes, 20, 2);
    return bytes;
  };
  for (const char* name : {"sys.dic", "unk.dic"}) {
    std::error_code error;
    const std::string bytes = *quillory::files::readFile(copy / name, error);
    writeBytes(copy / name, contexts(Bytes(bytes.begin(), bytes.end())));
  }
  const Dict dictionary(copy.dir.path());
  EXPECT_EQ(dictionary.connectionCost(2, 1), -7);
  EXPECT_EQ(dictionary.connectionCost(1, 0), 9);
  // Each ID is tried at its own limit, 3 for the right and 2 for the left; both are outside the
  // matrix and cost 0.
  EXPECT_EQ(dictionary.connectionCost(3, 0), 0);
  EXPECT_EQ(dictionary.connectionCost(0, 2), 0);

  const Dict& tiny = *tinyDictionary();
  ASSERT_EQ(tiny.categoryNames().size(), 11u);
  EXPECT_EQ(tiny.categoryNames()[3], "SYMBOL");
  EXPECT_EQ(tiny.categoryNames()[6], "HIRAGANA");
  const Dict::CharInfo katakana = tiny.charInfo(U'ア');
  // In order: the bit of category 7, category 7 itself, unknown words of up to 2 characters, then
  // group and invoke.
  EXPECT_EQ(katakana, (Dict::CharInfo{1u << 7, 7, 2, true, true}));
  // The long-vowel mark is katakana by default and hiragana too.
  EXPECT_EQ(tiny.charInfo(U'ー').type, (1u << 7) | (1u << 6));
  EXPECT_EQ(tiny.charInfo(U'漢'), (Dict::CharInfo{1u << 2, 2, 2, false, false}));
  // Code points above U+FFFF have no word in the map and share that of code point 0; U+FFFF is the
  // first to do so.
  EXPECT_EQ(tiny.charInfo(U'🙂'), tiny.charInfo(0));
  EXPECT_EQ(tiny.charInfo(0xffff), tiny.charInfo(0));
  // U+FFFE still has a word of its own, the last in the map.
  EXPECT_NE(tiny.charInfo(0xfffe), tiny.charInfo(U'ア'));
}

TEST(JapaneseMecabDictionary, LookupFindsEveryPrefixShortestFirst) {
  const Dict& tiny = *tinyDictionary();
  const std::string text = "かなのか";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto entries = tiny.system().lookup(bytes, text.size(), 0);
  // Each kana takes 3 bytes in UTF-8, so か matches with length 3 and かな with 6, while the rest of
  // the text adds no longer key.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].byteLength, 3);
  EXPECT_EQ(entries[0].cost, 100);
  EXPECT_EQ(entries[1].byteLength, 6);
  EXPECT_EQ(entries[1].cost, 200);
  EXPECT_EQ(tiny.system().feature(entries[1].featureOffset)[1], "カナ");
  // From an offset inside the text, and cut short by the length given.
  EXPECT_EQ(tiny.system().lookup(bytes, text.size(), 6).size(), 1u);
  // A length of 4 cuts な after its first byte, which leaves only か.
  EXPECT_EQ(tiny.system().lookup(bytes, 4, 0).size(), 1u);
  EXPECT_EQ(tiny.system().exactMatch("かな").size(), 1u);
  // The lookup does find か and かな inside this key, but their 3 and 6 bytes fall short of its 9.
  EXPECT_TRUE(tiny.system().exactMatch("かなの").empty());
  // unk.dic is keyed by category name, so its entries are fetched with an exact match on that
  // name.
  const auto katakana = tiny.unknown().exactMatch("KATAKANA");
  ASSERT_EQ(katakana.size(), 1u);
  EXPECT_EQ(katakana[0].cost, 3000);
  // KATA only begins a key: the walk gets through its bytes but finds no key ending there.
  EXPECT_TRUE(tiny.unknown().exactMatch("KATA").empty());
}

}  // namespace
}  // namespace sonwick
