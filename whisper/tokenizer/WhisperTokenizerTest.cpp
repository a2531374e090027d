// The BPE tokenizer over the tone set's real-size "tokenizer.json", the special and language
// tokens it resolves, the split into words, and finding a tokenizer on disk.
#include "whisper/tokenizer/WhisperTokenizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/files/PrivateTempDir.h"
#include "whisper/tokenizer/TokenizerLoader.h"

namespace murmel {
namespace {

namespace fs = std::filesystem;

fs::path toneFolder() { return fs::path(QUILLORY_FIXTURES) / "onnx" / "whisper-tone" / "openai_whisper-tiny"; }

const WhisperTokenizerWrapper& tokenizer() {
  static const WhisperTokenizerWrapper wrapper(BpeTokenizer::load(toneFolder()), toneFolder());
  return wrapper;
}

TEST(WhisperTokenizer, RoundTripsTexts) {
  EXPECT_EQ(tokenizer().tokenizer().vocabularySize(), 51865u);
  for (const std::string text :
       {"hello world", " the café in Zürich", "naïve façade — déjà vu", "emoji 🎙️ and 👍🏽!", "中文字幕 日本語のテキスト",
        "  two  spaces\nnew line\ttab", "<|startoftranscript|><|en|> hello<|0.00|>", "numbers 12345 and 3.14", "",
        "it's they're we'll"}) {
    EXPECT_EQ(tokenizer().decode(tokenizer().encode(text)), text) << text;
  }
  EXPECT_EQ(tokenizer().encode(" hello"), (std::vector<std::int64_t>{*tokenizer().convertTokenToId("\u0120hello")}));
  EXPECT_EQ(tokenizer().encode("<|en|>"), (std::vector<std::int64_t>{50259}));
  EXPECT_EQ(tokenizer().convertIdToToken(50364), "<|0.00|>");
  EXPECT_FALSE(tokenizer().convertTokenToId("<|xx|>"));
}

TEST(WhisperTokenizer, ResolvesSpecialAndLanguageTokens) {
  const SpecialTokens& s = tokenizer().specialTokens();
  EXPECT_EQ(s.endToken, 50257);
  EXPECT_EQ(s.startOfTranscriptToken, 50258);
  EXPECT_EQ(s.noSpeechToken, 50362);
  EXPECT_EQ(s.timeTokenBegin, 50364);
  EXPECT_EQ(s.transcribeToken, 50359);
  EXPECT_EQ(tokenizer().allLanguageTokens().size(), 99u);  // every code but yue, the aliases add none

  // A vocabulary without the special tokens falls back to the usual ids.
  const WhisperTokenizerWrapper bare(BpeTokenizer::fromJson(R"({"model": {"type": "BPE", "vocab": {"a": 0}, "merges": []}})"),
                                     std::nullopt);
  EXPECT_EQ(bare.specialTokens(), SpecialTokens{});
  EXPECT_TRUE(bare.allLanguageTokens().empty());
}

// A file that is not a byte-level BPE tokenizer is refused with what is wrong with it.
TEST(WhisperTokenizer, RefusesMalformedFiles) {
  using ::testing::StrEq;
  using ::testing::ThrowsMessage;
  const std::pair<const char*, const char*> cases[] = {
      {"{", "tokenizer.json is not a JSON object"},
      {"[]", "tokenizer.json is not a JSON object"},
      {R"({"vocab": {}})", "tokenizer.json has no model"},
      {R"({"model": []})", "tokenizer.json has no model"},
      {R"({"model": {"type": "WordPiece", "vocab": {}}})", "tokenizer.json is not a BPE model"},
      {R"({"model": {"type": "BPE"}})", "tokenizer.json has no vocabulary"},
      {R"({"model": {"vocab": ["a"]}})", "tokenizer.json has no vocabulary"},
      {R"({"model": {"vocab": {"a": "0"}}})", "tokenizer.json: the id of \"a\" is not an integer"},
      {R"({"model": {"vocab": {"a": 0}, "merges": [["a"]]}})", "tokenizer.json: a merge is neither a text nor a pair"},
      {R"({"model": {"vocab": {"a": 0}, "merges": [7]}})", "tokenizer.json: a merge is neither a text nor a pair"},
      {R"({"model": {"vocab": {}}, "added_tokens": [{"id": 1}]})", "tokenizer.json: an added token lacks its id or content"},
      {R"({"model": {"vocab": {}}, "added_tokens": [{"id": "1", "content": "x"}]})",
       "tokenizer.json: an added token lacks its id or content"},
  };
  for (const auto& [text, message] : cases)
    EXPECT_THAT([&] { BpeTokenizer::fromJson(text); }, ThrowsMessage<TokenizerError>(StrEq(message))) << text;
  // Without a type the model counts as BPE; merges written either way are taken.
  EXPECT_NO_THROW(BpeTokenizer::fromJson(R"({"model": {"vocab": {"a": 0}, "merges": ["a b", ["a", "b"]]}})"));

  quillory::files::PrivateTempDir empty("tokenizer-missing");
  EXPECT_THAT([&] { BpeTokenizer::load(empty.path()); },
              ThrowsMessage<TokenizerError>(StrEq("Cannot read " + (empty.path() / "tokenizer.json").string())));
}

TEST(WhisperTokenizer, SplitsTokensIntoWords) {
  const auto& t = tokenizer();
  auto ids = t.encode(" hello world, again");
  ids.insert(ids.begin(), 50364);
  const auto split = t.splitToWordTokens(ids);
  EXPECT_EQ(split.words, (std::vector<std::string>{"<|0.00|>", " hello", " world", ",", " again"}));
  // A character split across tokens stays one group.
  const auto cafe = t.encode("é");
  ASSERT_EQ(cafe.size(), 2u);
  EXPECT_EQ(t.splitIntoCharacterGroups(cafe).words, (std::vector<std::string>{"é"}));
  // Japanese is split into characters, not at spaces.
  EXPECT_EQ(t.splitToWordTokens(t.encode("日本語")).words, (std::vector<std::string>{"日", "本", "語"}));
  EXPECT_TRUE(t.splitToWordTokens({}).words.empty());
  EXPECT_EQ(dominantLanguage("hello"), "en");
  EXPECT_EQ(dominantLanguage("ひらがな"), "ja");
  EXPECT_FALSE(dominantLanguage("123 !"));
}

// The pre-split decides what BPE may merge: a contraction closing the text stays one piece, and
// trailing blanks stay together (only blanks before a word leave it their last one).
TEST(WhisperTokenizer, PreSplitKeepsContractionsAndTrailingBlanks) {
  const auto bpe = BpeTokenizer::fromJson(R"({"model": {"vocab": {"i": 0, "t": 1, "'": 2, "s": 3, "'s": 4, "it": 5,
      "\u0120": 6, "\u0120\u0120": 7, "a": 8, "\u0120a": 9}, "merges": ["i t", "' s", "\u0120 \u0120", "\u0120 a"]}})");
  const std::pair<const char*, std::vector<std::int64_t>> cases[] = {
      {"it's", {5, 4}},
      {"it'sa", {5, 4, 8}},
      {"a  ", {8, 7}},
      {"a  a", {8, 6, 9}},
  };
  for (const auto& [text, ids] : cases) {
    EXPECT_EQ(bpe->encode(text), ids) << text;
    EXPECT_EQ(bpe->decode(ids), text);
  }
}

// Special tokens start words and stay out of the language guess; language tokens must lie above
// the first special token.
TEST(WhisperTokenizer, SpecialTokensAtTheirBoundary) {
  const auto& t = tokenizer();
  const auto end = t.specialTokens().specialTokenBegin;
  ASSERT_EQ(end, t.specialTokens().endToken);
  auto hello = t.encode(" hello");
  hello.push_back(end);
  EXPECT_EQ(t.mergeIntoSpacedWords(hello).words, (std::vector<std::string>{" hello", "<|endoftext|>"}));
  // Two Han characters and the end token: still Chinese, so split into characters.
  auto chinese = t.encode("中文");
  chinese.push_back(end);
  EXPECT_EQ(t.splitToWordTokens(chinese).words, (std::vector<std::string>{"中", "文", "<|endoftext|>"}));

  const WhisperTokenizerWrapper low(
      BpeTokenizer::fromJson(R"({"model": {"vocab": {"<|endoftext|>": 3, "<|en|>": 3, "<|fr|>": 2, "<|de|>": 4}}})"),
      std::nullopt);
  EXPECT_EQ(low.allLanguageTokens(), (std::set<std::int64_t>{4}));
}

TEST(TokenizerLoader, FindsTheFirstFolderHoldingATokenizer) {
  quillory::files::PrivateTempDir dir("tokenizer-search");
  const fs::path hub = dir.path() / "hub", folder = dir.path() / "folder", extra = dir.path() / "extra";
  fs::create_directories(hub);
  fs::create_directories(folder);
  fs::create_directories(extra);
  std::ofstream(extra / "tokenizer.json") << "{}";
  EXPECT_EQ(findLocalTokenizerFolder(hub, folder, {extra}), extra);
  std::ofstream(folder / "tokenizer.json") << "{}";
  EXPECT_EQ(findLocalTokenizerFolder(hub, folder, {extra}), folder);
  EXPECT_FALSE(findLocalTokenizerFolder(hub, std::nullopt, {}));
  // A tokenizer in the model folder is loaded from there.
  const auto loaded = loadTokenizer(ModelVariant::tiny, dir.path() / "base", {toneFolder()}, false);
  EXPECT_EQ(loaded->specialTokens().timeTokenBegin, 50364);
}

}  // namespace
}  // namespace murmel
