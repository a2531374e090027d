/*
 * Checks the merging passes together through `boundaries`, with one table of word lists and
 * expected flags. `word` builds an entry whose characters all share one tone. Since a flag is true
 * where a unit starts, an expected false after the first word means that it was joined to the
 * left.
 */
#include <gtest/gtest.h>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/mandarin/MandarinWordBoundaries.h"

namespace sonwick {
namespace {

using MandarinWordBoundaries::Word;

// "不4" -> the word 不 with tone 4; a word of several characters gives one tone per character.
Word word(const std::string& text, int tone = 1) {
  Word w;
  w.text = quillory::text::graphemes(text);
  // The default tone 1 keeps a word out of the third-tone passes, so such cases exercise the other
  // merges alone.
  w.tones.assign(w.text.size(), tone);
  return w;
}

TEST(MandarinWordBoundaries, MergePasses) {
  // The length limit shows in 展览 with 馆, which makes 3 characters and joins, against 展览 with 馆长,
  // which makes 4 and does not. A word without characters or tones must pass through as well.
  const struct {
    std::vector<Word> words;
    std::vector<bool> flags;
  } cases[] = {
      {{}, {}},
      {{word("好")}, {false}},
      {{word("不", 4), word("对", 4)}, {false, false}},
      {{word("X"), word("不", 4)}, {false, true}},
      {{word("不", 4), word("不", 4), word("X")}, {false, true, false}},
      {{word("看", 4), word("一"), word("看", 4)}, {false, false, false}},
      {{word("看看", 4), word("一"), word("看看", 4)}, {false, true, false}},
      {{word("一"), word("个", 4)}, {false, false}},
      {{word("一"), word("一"), word("个", 4)}, {false, false, true}},
      {{word("好", 3), word("好", 3)}, {false, false}},
      {{word("你", 3), word("好", 3)}, {false, false}},
      {{word("展览", 3), word("馆", 3)}, {false, false}},
      {{word("展览", 3), word("馆长", 3)}, {false, true}},
      {{word("我", 3), word("也", 3), word("很", 3), word("好", 3)}, {false, false, true, false}},
      {{word("水", 3), word("果", 3), word("好", 3)}, {false, false, false}},
      {{word("好好", 3), word("走", 3)}, {false, true}},  // a two-character reduplication stays apart
      {{word("花"), word("儿", 2)}, {false, false}},
      {{word("花"), word("兒", 2)}, {false, false}},
      {{word("中国"), word("人", 2)}, {false, true}},
      {{Word{}, word("人", 2)}, {false, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MandarinWordBoundaries::boundaries(c.words), c.flags) << c.words.size();
  }
}

}  // namespace
}  // namespace sonwick
