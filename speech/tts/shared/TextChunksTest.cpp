#include <gtest/gtest.h>

#include "platform/text/Unicode.h"
#include "speech/tts/shared/TextChunks.h"

namespace sonwick {
namespace {

TEST(TextChunksTest, Splitting) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::vector<CharacterRange> expected;
  };
  const Case cases[] = {
      {"aaaa, bbbb", 6, {{0, 5}, {6, 10}}},
      {std::string(600, 'x'), 510, {{0, 510}, {510, 600}}},
      {"   ", 2, {}},
      {"   ", 100, {}},
      {"  Hi  ", 100, {{2, 4}}},
      {"abcdef", 6, {{0, 6}}},          // exactly the limit: one range
      {"abcdefg", 6, {{0, 6}, {6, 7}}},  // one more goes through the loop and cuts hard
      {"ab.cdefgh", 6, {{0, 3}, {3, 9}}},  // a break character ends its chunk
      {"abcdef.gh", 6, {{0, 6}, {6, 9}}},  // ... but not one just past the limit
      {".abcdefgh", 6, {{0, 6}, {6, 9}}},  // position start itself is never a cut
      {"  abcdefgh ij", 6, {{2, 8}, {8, 13}}},
      {"a\u2014bcdefgh", 6, {{0, 2}, {2, 8}, {8, 9}}},
      {"h\u00e9llo w\u00f6rld", 6, {{0, 5}, {6, 11}}},
      {"", 6, {}},                       // no characters to trim from either end
      {"ab", 1, {{0, 1}, {1, 2}}},       // the smallest limit there is
      {" a", 1, {{1, 2}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitTextIntoChunks(quillory::text::graphemes(c.text), c.limit, chunkBreakCharacters()), c.expected) << c.text;
  }
  EXPECT_EQ(chunkBreakCharacters(),
            (std::set<std::string>{",", ".", ";", ":", "!", "?", "\u2026", "\u2014", "/"}));
  EXPECT_THROW(splitTextIntoChunks(quillory::text::graphemes("abc"), 0, chunkBreakCharacters()), std::invalid_argument);
}

// Each break character ends the chunk it closes; a mark outside the set is cut through like a letter.
TEST(TextChunksTest, EveryBreakCharacterEndsItsChunk) {
  for (const std::string mark : {",", ".", ";", ":", "!", "?", "\u2026", "\u2014", "/"}) {
    EXPECT_EQ(splitTextIntoChunks(quillory::text::graphemes("ab" + mark + "cdefgh"), 6, chunkBreakCharacters()),
              (std::vector<CharacterRange>{{0, 3}, {3, 9}}))
        << mark;
  }
  for (const std::string mark : {"-", "\\", "\u2013", "'"}) {
    EXPECT_EQ(splitTextIntoChunks(quillory::text::graphemes("ab" + mark + "cdefgh"), 6, chunkBreakCharacters()),
              (std::vector<CharacterRange>{{0, 6}, {6, 9}}))
        << mark;
  }
}

}  // namespace
}  // namespace sonwick
