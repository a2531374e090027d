/*
 * Checks the lexicon from text to lookup: parsing lines, the exact wording and line numbers of
 * errors, building from token texts or a file, merging, and longest-match search. Expected tokens
 * are built by hand with ofSyllable and ofBopomofo and compared by value. A small helper turns a
 * rejected text into its error description, so a table of bad inputs can be checked against whole
 * messages. The one case that needs a real file writes it into a temporary directory first.
 */
#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/text/Unicode.h"
#include "speech/tts/frontend/mandarin/MandarinCustomLexicon.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

using Lexicon = MandarinCustomLexicon;
using Token = Lexicon::Token;

// A text that is accepted gives "parsed", which matches no expected message, so wrong acceptance
// shows up as a mismatch. Exceptions of other types pass through and fail the test.
std::string failure(const std::string& text) {
  try {
    Lexicon::parse(text);
  } catch (const KokoroAneError& e) {
    EXPECT_EQ(e.kind(), KokoroAneError::Kind::inputProcessingFailed);
    return e.errorDescription();
  }
  return "parsed";
}

TEST(MandarinCustomLexicon, ParsesLines) {
  // Covers a line of spaces, an indented comment, a tab and doubled spaces as separators, literal
  // and syllable tokens in one entry, and Hua1, which must come out as lower-case hua.
  const auto lexicon = Lexicon::parse("# names\n重庆 chong2 qing4\n  \n   # a note\n行长\thang2  zhang3\n嗯 @ㄣ4\n花 @ㄏ穵R1 Hua1\n");
  EXPECT_EQ(lexicon.entries().at("重庆"),
            (std::vector<Token>{Token::ofSyllable({"chong", 2}), Token::ofSyllable({"qing", 4})}));
  EXPECT_EQ(lexicon.entries().at("行长"), (std::vector<Token>{Token::ofSyllable({"hang", 2}), Token::ofSyllable({"zhang", 3})}));
  EXPECT_EQ(lexicon.entries().at("嗯"), (std::vector<Token>{Token::ofBopomofo("ㄣ4")}));
  EXPECT_EQ(lexicon.entries().at("花"), (std::vector<Token>{Token::ofBopomofo("ㄏ穵R1"), Token::ofSyllable({"hua", 1})}));
  // Key length counts characters, not bytes: 重庆 takes six bytes in UTF-8 but counts as 2.
  EXPECT_EQ(lexicon.maxKeyCharCount(), 2u);
  const auto comments = Lexicon::parse("# one\n\n#two\n\t# tabbed\n\t\n");
  EXPECT_TRUE(comments.isEmpty());
  EXPECT_EQ(comments.maxKeyCharCount(), 0u);
}

TEST(MandarinCustomLexicon, WindowsLineEndingsReadLikeUnixOnes) {
  const std::string unix = "重庆 chong2 qing4\n\n# note\n行长 hang2 zhang3\n";
  std::string windows;
  for (const char c : unix) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(Lexicon::parse(windows), Lexicon::parse(unix));
  // The added last line has no line end and must still be read, giving 重庆, 行长 and 好.
  EXPECT_EQ(Lexicon::parse(windows + "好 hao3").entries().size(), 3u);
  // A carriage return that does not end a line stays white space inside it.
  EXPECT_EQ(Lexicon::parse("好\rhao3\n").entries().at("好").size(), 1u);
}

TEST(MandarinCustomLexicon, ErrorsNameTheFirstBadLine) {
  const std::string prefix = "KokoroAne input processing failed: MandarinCustomLexicon: ";
  const std::pair<std::string, std::string> cases[] = {
      {"# c\n\n好\n", "line 3 has no tokens: '好'"},
      {"\n重庆 chong2 qing4\n\n\n重庆 a1\n", "duplicate word '重庆' on line 5"},
      {"你好 ni3 hao3 # note\n", "'你好' has invalid pinyin token '#' (expected base+tone-digit, e.g. 'zi4') on line 1"},
      {"你好 ni hao3\n", "'你好' has invalid pinyin token 'ni' (expected base+tone-digit, e.g. 'zi4') on line 1"},
      {"你好 ni0 hao3\n", "'你好' has invalid pinyin token 'ni0' (expected base+tone-digit, e.g. 'zi4') on line 1"},
      {"嗯 ng2\n", "'嗯' token 'ng2' parsed but MandarinBopomofoMap can't encode it on line 1"},
      {"包 @ㄅa\n", "'包' bopomofo token contains char 'a' that is not in the v1.1-zh vocab on line 1"},
      {"包 @\n", "'包' has a bare '@' token on line 1"},
      // Several bad words: the first line in the file is the one reported, whatever the words.
      {"乙 ok\n甲 bad\n", "'乙' has invalid pinyin token 'ok' (expected base+tone-digit, e.g. 'zi4') on line 1"},
      {"好 hao3\r\n中 x\r\n", "'中' has invalid pinyin token 'x' (expected base+tone-digit, e.g. 'zi4') on line 2"},
      // A carriage return with no line feed after it ends no line, the last one included.
      {"好 hao3\n\r", "line 2 has no tokens: '\r'"},
      {"好 hao3\n中\r", "line 2 has no tokens: '中\r'"},
      {"好 hao3\n中\r\r\n", "line 2 has no tokens: '中\r'"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(failure(text), prefix + message) << text;
}

TEST(MandarinCustomLexicon, TokenTextsAndFiles) {
  const auto built = Lexicon::fromTokenTexts({{"重庆", {"chong2", "qing4"}}});
  EXPECT_EQ(built, Lexicon::parse("重庆 chong2 qing4"));
  // Compares message(), which lacks the "KokoroAne input processing failed: " part that
  // errorDescription() puts in front. Entries from a map have no lines, so these messages end
  // without a line number.
  const auto message = [](const std::map<std::string, std::vector<std::string>>& entries) {
    try {
      Lexicon::fromTokenTexts(entries);
    } catch (const KokoroAneError& e) {
      return e.message();
    }
    return std::string("built");
  };
  EXPECT_EQ(message({{"", {"a1"}}}), "MandarinCustomLexicon: empty word");
  EXPECT_EQ(message({{"好", {}}}), "MandarinCustomLexicon: '好' has no tokens");
  EXPECT_EQ(message({{"好", {""}}}), "MandarinCustomLexicon: '好' has an empty token");
  quillory::files::PrivateTempDir dir;
  // The byte FF never occurs in UTF-8, so the whole file is refused although its first line is
  // good, and the error names the path instead of a line.
  quillory::files::writeAtomically(dir.path() / "bad.txt", "好 hao3\n\xFF\n");
  try {
    Lexicon::load(dir.path() / "bad.txt");
    FAIL();
  } catch (const KokoroAneError& e) {
    EXPECT_EQ(e.message(), "MandarinCustomLexicon: file is not valid UTF-8 at " + (dir.path() / "bad.txt").string());
  }
  EXPECT_THROW(Lexicon::load(dir.path() / "missing.txt"), std::system_error);
}

TEST(MandarinCustomLexicon, MergingAndLongestMatch) {
  const auto a = Lexicon::parse("甲 jia3\n");
  const auto merged = a.merged(Lexicon::parse("甲 yi3\n乙丙 yi3 bing3\n"));
  // The argument's reading replaces the old one as a whole; jia3 is not kept beside yi3.
  EXPECT_EQ(merged.entries().at("甲"), (std::vector<Token>{Token::ofSyllable({"yi", 3})}));
  EXPECT_EQ(merged.entries().size(), 2u);
  // The maximum must grow with the merge: the first lexicon alone gives 1, and 乙丙 raises it to 2.
  EXPECT_EQ(merged.maxKeyCharCount(), 2u);
  const auto lexicon = Lexicon::parse("重 zhong4\n重庆 chong2 qing4\n");
  const auto chars = quillory::text::graphemes("重庆火锅重");
  const auto match = lexicon.longestMatch(chars, 0);
  // Must be an ASSERT, because the next line dereferences the match.
  ASSERT_TRUE(match);
  // Both 重 and 重庆 start here, and the longer one wins.
  EXPECT_EQ(match->first, 2u);
  EXPECT_EQ(lexicon.longestMatch(chars, 4)->first, 1u);  // shorter than the longest key near the end
  EXPECT_FALSE(lexicon.longestMatch(chars, 2));
  // Index 5 is one past the last of the five characters and must give no match.
  EXPECT_FALSE(lexicon.longestMatch(chars, 5));
  EXPECT_FALSE(Lexicon::empty().longestMatch(chars, 0));
}

}  // namespace
}  // namespace sonwick
