#include "speech/vocabulary/ARPALanguageModel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"

namespace sonwick {
namespace {

class ARPALanguageModelTest : public ::testing::Test {
 protected:
  ARPALanguageModel loadText(const std::string& text) {
    const auto path = dir.path() / "model.arpa";
    std::ofstream(path, std::ios::binary) << text;
    return ARPALanguageModel::load(path);
  }
  quillory::files::PrivateTempDir dir{"arpa-test"};
  quillory::ScopedLogCapture capture;
};

constexpr float ln10 = ARPALanguageModel::log10ToNat;

TEST_F(ARPALanguageModelTest, AnEmptyModelScoresEveryWordAsUnknown) {
  const auto model = loadText("\\data\\\nngram 1=0\n\\end\\\n");
  EXPECT_TRUE(model.unigrams.empty());
  EXPECT_FLOAT_EQ(model.score("cat", std::nullopt), -23.026f);
  EXPECT_FLOAT_EQ(model.score("cat", "the"), -23.026f);
}

TEST_F(ARPALanguageModelTest, ScoresWithOneLevelOfBackoff) {
  const std::string head = "\\data\\\nngram 1=2\nngram 2=1\n\n\\1-grams:\n-1.0\ta\t-0.5\n-2.0\tb\n";
  auto model = loadText(head + "\\end\\\n");
  EXPECT_FLOAT_EQ(model.unigrams.at("a").logProb, -1.0f * ln10);
  EXPECT_FLOAT_EQ(model.unigrams.at("a").backoff, -0.5f * ln10);
  EXPECT_FLOAT_EQ(model.score("b", "a"), -0.5f * ln10 + -2.0f * ln10);
  EXPECT_FLOAT_EQ(model.score("b", std::nullopt), -2.0f * ln10);
  EXPECT_FLOAT_EQ(model.score("zzz", "a"), -0.5f * ln10 + ARPALanguageModel::unkLogProb);

  // A bigram wins over the back-off, and its value stands alone.
  model = loadText(head + "\\2-grams:\n-0.3\ta b\t-0.1\n\\end\\\n");
  EXPECT_EQ(model.score("b", "a"), -0.3f * ln10);
  EXPECT_FLOAT_EQ(model.bigrams.at("a").at("b").backoff, -0.1f * ln10);
}

TEST_F(ARPALanguageModelTest, ReadsFieldsAndSectionsAsTheFormatHasThem) {
  const auto model = loadText(
      "\\data\\\r\nngram 1=3\r\n\\1-grams:\r\n-1\tcat\t-0.5\r\n-1 cat   nonsense\r\n-2 dog\r\n"
      "\\2-grams:\n-0.3\t\tthe\t\tdog\n\\3-grams:\n-0.1 a b c\nngram\n  \\end\\   \nnot a number\n-1 late");
  // The later line for "cat" wins; a back-off that is not a number reads as 0.
  EXPECT_FLOAT_EQ(model.unigrams.at("cat").logProb, -1.0f * ln10);
  EXPECT_EQ(model.unigrams.at("cat").backoff, 0.0f);
  EXPECT_TRUE(model.bigrams.at("the").contains("dog"));
  EXPECT_FALSE(model.unigrams.contains("late"));  // after \end\ nothing is read
  // Only "ngram" without its space is malformed; the trigram is dropped silently.
  const auto messages = capture.sink().messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Skipping malformed ARPA line: ngram");
}

TEST_F(ARPALanguageModelTest, ALineThatIsNotUtf8IsSkippedNotTheEndOfTheModel) {
  const auto model = loadText("\\1-grams:\n-1 one\n-1 t\xff\xfe\n-2 two");  // last line without a line feed
  EXPECT_TRUE(model.unigrams.contains("one"));
  EXPECT_TRUE(model.unigrams.contains("two"));
  EXPECT_EQ(model.unigrams.size(), 2u);
  ASSERT_EQ(capture.sink().messages().size(), 1u);
  EXPECT_TRUE(capture.sink().messages()[0].starts_with("Skipping malformed ARPA line: "));
}

TEST_F(ARPALanguageModelTest, WordsOfEveryUtf8LengthAreKeptAndBrokenSequencesSkipped) {
  // Each word ends its line, so a sequence that reaches the line's last byte is read whole.
  struct Case {
    const char* word;
    bool kept;
  };
  const Case cases[] = {
      {"caf\xc3\xa9", true},              // two bytes
      {"\xe2\x82\xac", true},             // three bytes
      {"\xf0\x9f\x98\x80", true},         // four bytes
      {"\xf4\x8f\xbf\xbf", true},         // the last code point
      {"caf\xc3", false},                 // cut short at the end of the line
      {"\xe2\x82", false},
      {"\xc0\xaf", false},                // overlong
      {"\xed\xa0\x80", false},            // the first and the last surrogate
      {"\xed\xbf\xbf", false},
      {"\xee\x80\x80", true},             // the first code point after them
      {"\xf4\x90\x80\x80", false},        // above U+10FFFF
      {"\xf8\x88\x80\x80\x80", false},    // five-byte lead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.word)));
    const auto model = loadText(std::string("\\1-grams:\n-1 ") + c.word + "\n-2 after\n");
    EXPECT_EQ(model.unigrams.contains(c.word), c.kept);
    EXPECT_TRUE(model.unigrams.contains("after"));
  }
}

TEST_F(ARPALanguageModelTest, DeclaredCountsSetAsideNoMoreThanTheFileCanHold) {
  // A short file declaring fifty million entries of each order gets tables for its few lines.
  for (const char* count : {"49999999", "18446744073709551615"}) {
    SCOPED_TRACE(count);
    const auto model = loadText(std::string("\\data\\\nngram 1=") + count + "\nngram 2=" + count +
                                "\n\\1-grams:\n-1 a\n-1 b\n\\2-grams:\n-1 a b\n\\end\\\n");
    EXPECT_EQ(model.unigrams.size(), 2u);
    EXPECT_TRUE(model.bigrams.at("a").contains("b"));
    EXPECT_LT(model.unigrams.bucket_count(), 100u);
    EXPECT_LT(model.bigrams.bucket_count(), 100u);
  }
}

TEST_F(ARPALanguageModelTest, AFileThatCannotBeOpenedNamesItsPath) {
  // A folder opens for reading but holds no lines: it is no model either.
  for (const auto& path : {dir.path() / "missing.arpa", dir.path()}) {
    try {
      ARPALanguageModel::load(path);
      FAIL() << "loaded " << path;
    } catch (const ARPAError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot open ARPA file: " + path.string());
    }
  }
}

}  // namespace
}  // namespace sonwick
