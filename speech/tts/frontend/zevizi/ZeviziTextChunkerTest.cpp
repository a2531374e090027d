#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/zevizi/ZeviziScalars.h"
#include "speech/tts/frontend/zevizi/ZeviziTextChunker.h"

namespace sonwick {
namespace {

// One id per scalar, decoded back to the same scalars; optionally one id for the whole of
// ".!...?", or failing on a marked text.
struct ScalarTokenizer {
  bool sentenceEndsAsOneId = false;
  bool emptyDecodesAsSpace = false;
  int encodeCalls = 0;
  std::vector<std::vector<std::int64_t>> decoded;

  std::vector<std::int64_t> encode(const std::string& text) {
    ++encodeCalls;
    if (text.find("FAIL") != std::string::npos) throw std::runtime_error("encode failed");
    if (sentenceEndsAsOneId && text == ".!...?") return {1'000'000};
    std::vector<std::int64_t> ids;
    for (char32_t c : quillory::text::scalars(text)) ids.push_back(c);
    return ids;
  }
  std::string decode(const std::vector<std::int64_t>& ids) {
    decoded.push_back(ids);
    if (ids.empty() && emptyDecodesAsSpace) return " ";
    std::u32string scalars;
    for (auto id : ids) scalars.push_back(static_cast<char32_t>(id));
    return zeviziScalars::utf8(scalars);
  }
};
static_assert(ZeviziChunkTokenizer<ScalarTokenizer>);

using Chunks = std::vector<std::string>;

TEST(ZeviziTextChunkerTest, PacksSentencesIntoTheBudget) {
  ScalarTokenizer tokenizer;
  const char* text = "Hi. How are you? Fine.";
  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences(text, tokenizer, 10), (Chunks{"Hi.", "How are you?", "Fine."}));
  // The sentences decoded: 3, 13 and 6 ids, the space before a sentence belonging to it.
  ASSERT_EQ(tokenizer.decoded.size(), 3U);
  EXPECT_EQ(tokenizer.decoded[0].size(), 3U);
  EXPECT_EQ(tokenizer.decoded[1].size(), 13U);
  EXPECT_EQ(tokenizer.decoded[2].size(), 6U);

  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences(text, tokenizer, 50), (Chunks{"Hi.  How are you?  Fine."}));
  // 3 + 13 fits 16 exactly; 16 + 6 does not.
  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences(text, tokenizer, 16), (Chunks{"Hi.  How are you?", "Fine."}));
  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences(text, tokenizer, 15), (Chunks{"Hi.", "How are you?", "Fine."}));
  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences("a. b. c.", tokenizer, 0), (Chunks{"A.", "b.", "c."}));
}

TEST(ZeviziTextChunkerTest, SentenceEnds) {
  ScalarTokenizer tokenizer;
  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences("Really?! Yes.", tokenizer, 5), (Chunks{"Really?!", "Yes."}));
  const std::string longText(300, 'a');
  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences(longText, tokenizer, 10), (Chunks{"A" + longText.substr(1) + "."}));
  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences("", tokenizer, 10), Chunks{});
  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences("   ", tokenizer, 10), Chunks{});
  // Emptiness is tested before trimming: a chunk of white space is given, as an empty string.
  ScalarTokenizer spaced;
  spaced.emptyDecodesAsSpace = true;
  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences("", spaced, 10), Chunks{""});

  // ".!...?" as one id: that id alone ends sentences, so "!" no longer does.
  ScalarTokenizer oneId;
  oneId.sentenceEndsAsOneId = true;
  EXPECT_EQ(ZeviziTextChunker::splitIntoBestSentences("Hi! Yes. No", oneId, 1), (Chunks{"Hi! Yes. No."}));
}

TEST(ZeviziTextChunkerTest, ChunkNormalisesFirstAndPassesErrorsOn) {
  ScalarTokenizer tokenizer;
  EXPECT_EQ(ZeviziTextChunker::chunk("It costs $5. Fine…", tokenizer, 5), (Chunks{"It costs 5 dollars.", "Fine."}));
  EXPECT_THROW(ZeviziTextChunker::chunk("FAIL now", tokenizer, 5), std::runtime_error);
}

}  // namespace
}  // namespace sonwick
