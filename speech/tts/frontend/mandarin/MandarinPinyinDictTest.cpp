/*
 * Builds dictionary records byte by byte and checks how the parsers take them. The first test cuts
 * or spoils a record at each point where parsing can stop and compares the full error text. The
 * second covers valid edge cases such as empty lists, long keys and repeated records, and the last
 * one loads files from disk and checks the order in which they are read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/tts/frontend/mandarin/MandarinPinyinDict.h"

namespace sonwick {
namespace {

// Low byte first, as the parsers expect.
std::string u32(std::uint32_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)}; }
std::string u16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
// The prefix counts bytes, not characters: "zhōng" has length 6, as ō takes two.
std::string reading(const std::string& text) { return char(text.size()) + text; }

// Returns the LoadError text, or "parsed" if the data was accepted, so an unexpected success shows
// up in the comparison.
std::string singlesFailure(const std::string& data) {
  try {
    MandarinPinyinDict::parseSingles(data);
  } catch (const MandarinPinyinDict::LoadError& e) {
    return e.what();
  }
  return "parsed";
}

std::string phrasesFailure(const std::string& data) {
  try {
    MandarinPinyinDict::parsePhrases(data);
  } catch (const MandarinPinyinDict::LoadError& e) {
    return e.what();
  }
  return "parsed";
}

TEST(MandarinPinyinDict, DamagedFilesNameWhereReadingStopped) {
  const std::string zhong = u32(0x4E2D);
  // Four bytes are one short of the smallest record, a code point and a count.
  EXPECT_EQ(singlesFailure("abcd"), "Mandarin G2P dict singles is truncated");
  // The count says two but one reading follows, so the data ends where the second length byte
  // should be.
  EXPECT_EQ(singlesFailure(zhong + '\x02' + reading("zhōng")), "Mandarin G2P dict singles pinyin is truncated");
  EXPECT_EQ(singlesFailure(zhong + '\x01' + "\x09zh"), "Mandarin G2P dict singles pinyin payload is truncated");
  EXPECT_EQ(singlesFailure(zhong + '\x01' + reading("\xFF")), "Mandarin G2P dict singles pinyin utf8 is truncated");
  EXPECT_EQ(phrasesFailure("ab"), "Mandarin G2P dict phrases is truncated");
  // The key claims 9 bytes, so the record needs 2 + 9 + 1 = 12, but only 9 are there.
  EXPECT_EQ(phrasesFailure(u16(9) + "中国" + '\x00'), "Mandarin G2P dict phrases payload is truncated");
  EXPECT_EQ(phrasesFailure(u16(1) + "\xFF" + '\x00'), "Mandarin G2P dict phrases utf8 is truncated");
  EXPECT_EQ(phrasesFailure(u16(6) + "中国" + '\x01'), "Mandarin G2P dict phrases pinyin is truncated");
  EXPECT_EQ(phrasesFailure(u16(6) + "中国" + '\x01' + "\x05zh"), "Mandarin G2P dict phrases pinyin payload is truncated");
}

TEST(MandarinPinyinDict, RecordsAndTheirEdges) {
  // A count byte that ends the file with count 0 is a valid empty list; a later record replaces.
  const auto phrases = MandarinPinyinDict::parsePhrases(u16(6) + "中国" + '\x02' + reading("zhōng") + reading("guó") +
                                                       u16(6) + "你好" + '\x00');
  EXPECT_EQ(phrases.at("中国"), (MandarinPinyinDict::Readings{"zhōng", "guó"}));
  EXPECT_TRUE(phrases.at("你好").empty());
  // A key's length is two bytes, low byte first: 300 bytes of key.
  const std::string longKey(300, 'a');
  // 300 is stored as 2C 01; with the low byte alone the key would be 44 bytes long.
  EXPECT_EQ(MandarinPinyinDict::parsePhrases(u16(300) + longKey + '\x01' + reading("a")).at(longKey),
            (MandarinPinyinDict::Readings{"a"}));
  // The second record for the same code point wins, and a zero length byte is a valid empty
  // reading.
  const auto singles = MandarinPinyinDict::parseSingles(u32(0x4E2D) + '\x01' + reading("zhōng") + u32(0x4E2D) + '\x02' +
                                                       reading("zhòng") + reading(""));
  EXPECT_EQ(singles.at(0x4E2D), (MandarinPinyinDict::Readings{"zhòng", ""}));
  EXPECT_EQ(MandarinPinyinDict({}, {}).maxPhraseCharCount, 1);
  EXPECT_EQ(MandarinPinyinDict({{"中国", {}}, {"人工智能", {}}}, {}).maxPhraseCharCount, 4);
  EXPECT_TRUE(MandarinPinyinDict::parseSingles("").empty());
}

TEST(MandarinPinyinDict, LoadsTheGeneratedFilesAndStopsAtTheSinglesFile) {
  const auto dict = MandarinPinyinDict::load(MANDARIN_FIXTURES "/pinyin_single.bin", MANDARIN_FIXTURES "/pinyin_phrases.bin");
  EXPECT_EQ(dict.singles.at(0x884C).front(), "xíng");
  EXPECT_EQ(dict.phrases.at("你好"), (MandarinPinyinDict::Readings{"nǐ", "hǎo"}));
  EXPECT_EQ(dict.maxPhraseCharCount, 4);
  quillory::files::PrivateTempDir dir;
  quillory::files::writeAtomically(dir.path() / "single.bin", "abc");
  try {
    // Both files are unusable; getting LoadError and not std::system_error shows that the missing
    // phrases file was not reached.
    MandarinPinyinDict::load(dir.path() / "single.bin", dir.path() / "missing.bin");
    FAIL();
  } catch (const MandarinPinyinDict::LoadError& e) {
    EXPECT_EQ(e.where(), "singles");
  }
  EXPECT_THROW(MandarinPinyinDict::load(dir.path() / "missing.bin", MANDARIN_FIXTURES "/pinyin_phrases.bin"), std::system_error);
}

}  // namespace
}  // namespace sonwick
