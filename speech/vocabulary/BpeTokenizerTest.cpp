#include "speech/vocabulary/BpeTokenizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/vocabulary/CustomVocabulary.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

class BpeTokenizerTest : public ::testing::Test {
 protected:
  std::filesystem::path folderWith(const std::string& json) {
    const auto folder = dir.path() / std::to_string(++folders);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "tokenizer.json") << json;
    return folder;
  }
  // Pieces: the marker, single letters, and merges that build "▁new", "york" and "aa".
  std::filesystem::path standard() {
    return folderWith(R"({"model": {"type": "BPE",
        "vocab": {"<unk>": 0, "▁": 1, "n": 2, "e": 3, "w": 4, "y": 5, "o": 6, "r": 7, "k": 8, "▁n": 9, "▁ne": 10,
                  "▁new": 11, "yo": 12, "yor": 13, "york": 14, "a": 15, "aa": 16, "ne": 17, "new": 18},
        "merges": ["▁ n", "▁n e", "▁ne w", "y o", "yo r", "yor k", "a a", "n e", "ne w", "  a b c", "nospace", "x "]},
      "added_tokens": [{"content": "york", "id": 99}, {"content": 5}, {"id": 3}]})");
  }
  quillory::files::PrivateTempDir dir{"bpe-test"};
  int folders = 0;
};

TEST_F(BpeTokenizerTest, EncodesWithAndWithoutTheWordBoundary) {
  const auto tokenizer = CtcTokenizer::load(standard());
  EXPECT_EQ(tokenizer->bpeTokenizer().mergedSymbols("New York", true), (std::vector<std::string>{"▁new", "▁", "york"}));
  // The added token's id wins over the vocabulary's for "york".
  EXPECT_EQ(tokenizer->encode("New York"), (std::vector<int>{11, 1, 99}));
  EXPECT_EQ(tokenizer->encodeWithoutBoundary("New York"), (std::vector<int>{18, 1, 99}));
  // Upper case, full width and a no-break space encode like plain lower-case text; a tab does not.
  EXPECT_EQ(tokenizer->encode("\uff2e\uff25\uff37\u00a0york"), tokenizer->encode("new york"));
  EXPECT_NE(tokenizer->encode("new\tyork"), tokenizer->encode("new york"));
  // Three equal symbols under (a, a) become "aa", "a"; unknown symbols map to "<unk>".
  EXPECT_EQ(tokenizer->encodeWithoutBoundary("aaa"), (std::vector<int>{16, 15}));
  EXPECT_EQ(tokenizer->encodeWithoutBoundary("q"), (std::vector<int>{0}));
  // An empty text: nothing without the marker, the marker alone with it.
  EXPECT_EQ(tokenizer->encodeVariants(""), (std::vector<std::vector<int>>{{1}, {}}));
  EXPECT_EQ(tokenizer->encodeVariants("yo").size(), 2u);
}

TEST_F(BpeTokenizerTest, MergeEntriesAndFallbackIds) {
  const auto bpe = BpeTokenizer::load(standard());
  // "  a b c" is the pair (a, "b c"); entries without a second piece take no rank.
  ASSERT_EQ(bpe.merges().size(), 10u);
  EXPECT_EQ(bpe.merges().back(), (std::pair<std::string, std::string>{"a", "b c"}));
  EXPECT_EQ(bpe.addedTokens().size(), 1u);
  const auto bare = BpeTokenizer::load(folderWith(R"({"model": {"type": "BPE", "vocab": {"a": 5}, "merges": []}})"));
  EXPECT_EQ(bare.encode("ab", false, false), (std::vector<int>{5, 0}));
}

TEST_F(BpeTokenizerTest, LoadErrors) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"[]", "Invalid JSON: Root is not a dictionary"},
      {"{}", "Missing required field: model"},
      {R"({"model": {"vocab": {}}})", "Missing required field: model.type"},
      {R"({"model": {"type": "bpe"}})", "Unsupported tokenizer type: bpe. Only 'BPE' is supported."},
      {R"({"model": {"type": "BPE", "vocab": {"a": "1"}, "merges": []}})", "Missing required field: model.vocab"},
      {R"({"model": {"type": "BPE", "vocab": {}, "merges": [["a", "b"]]}})", "Missing required field: model.merges"},
  };
  for (const auto& c : cases) {
    const auto folder = folderWith(c.json);
    try {
      BpeTokenizer::load(folder);
      ADD_FAILURE() << c.json << " loaded";
    } catch (const BpeTokenizer::Error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    try {
      CtcTokenizer::load(folder);
      ADD_FAILURE() << c.json << " loaded";
    } catch (const CtcTokenizer::Error& error) {
      EXPECT_EQ(error.kind(), CtcTokenizer::Error::Kind::initializationFailed);
      EXPECT_EQ(std::string(error.what()), std::string("Failed to initialize HuggingFace tokenizer: ") + c.message);
    }
  }
  const auto empty = dir.path() / "empty";
  std::filesystem::create_directories(empty);
  try {
    CtcTokenizer::load(empty);
    ADD_FAILURE() << "loaded from an empty folder";
  } catch (const CtcTokenizer::Error& error) {
    EXPECT_EQ(std::string(error.what()), "tokenizer.json not found at " + empty.string());
  }
  EXPECT_THAT([&] { BpeTokenizer::load(empty); },
              quillory::testing::throwsError<BpeTokenizer::Error>(
                  BpeTokenizer::Error::Kind::fileNotFound, "tokenizer.json not found at " + (empty / "tokenizer.json").string()));
}

TEST_F(BpeTokenizerTest, VocabularyTermsGetTheirCtcTokens) {
  // With the marker every text encodes to something, so an empty encoding needs an empty text.
  const auto tokenizer = CtcTokenizer::load(standard());
  CustomVocabularyContext vocabulary;
  vocabulary.terms = {CustomVocabularyTerm("new"), CustomVocabularyTerm("york", std::nullopt, std::nullopt, std::nullopt,
                                                                        std::vector<int>{7, 7})};
  const auto result = vocabulary.withCtcTokenIds(*tokenizer);
  EXPECT_EQ(result.newlyTokenised, 1u);
  EXPECT_TRUE(result.dropped.empty());
  EXPECT_EQ(result.vocabulary.terms[0].ctcTokenIds, std::vector<int>{11});
  EXPECT_EQ(result.vocabulary.terms[1].ctcTokenIds, (std::vector<int>{7, 7}));  // kept as it was
}

}  // namespace
}  // namespace sonwick
