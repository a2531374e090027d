#include "speech/tts/chatterbox/ChatterboxTokenizer.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"
#include "speech/tts/chatterbox/ChatterboxError.h"

namespace sonwick {
namespace {

using Tokenizer = ChatterboxTokenizer;

TEST(ChatterboxTokenizer, CleansPunctuationInBothVariants) {
  const struct {
    const char* in;
    const char* multilingual;
    const char* nano;
  } cases[] = {
      {"", "You need to add some text for me to talk.", "You need to add some text for me to talk."},
      {"   ", ".", ""},
      {"good   morning", "Good morning.", "Good morning."},
      {"  good", "good.", "good."},
      {"Wait...", "Wait,", "Wait..."},
      {"a - b; c", "A, b,  c.", "A - b; c."},
      {"Really?", "Really?", "Really?"},
      {"\u597D\u3002", "\u597D\u3002", "\u597D\u3002."},
      {"\u00DFtra\u00DFe", "SStra\u00DFe.", "SStra\u00DFe."},
      // Only a lower-case first letter is raised: a title-case one stays.
      {"\u01C5ivot", "\u01C5ivot.", "\u01C5ivot."},
      {"\u201CHi\u201D \u2018x\u2019 a\u2014b\u2013c: d\u2026", "\"Hi\" 'x' a-b-c, d,", "\"Hi\" 'x' a-b-c, d,"},
      {"x ,y\t\n", "X,y.", "X,y."},
      // A text that ends in a mark gets no full stop; the full-width and ideographic marks end
      // only the multilingual text.
      {"Hi!", "Hi!", "Hi!"},
      {"Hi-", "Hi-", "Hi-"},
      {"Hi,", "Hi,", "Hi,"},
      {"Hi\u3001", "Hi\u3001", "Hi\u3001."},
      {"Hi\uFF0C", "Hi\uFF0C", "Hi\uFF0C."},
      {"Hi\uFF1F", "Hi\uFF1F", "Hi\uFF1F."},
      {"Hi\uFF01", "Hi\uFF01", "Hi\uFF01."},
      {"Hi\u2015", "Hi\u2015.", "Hi\u2015."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tokenizer::normalizePunctuation(c.in), c.multilingual) << c.in;
    EXPECT_EQ(Tokenizer::normalizePunctuationNano(c.in), c.nano) << c.in;
  }
}

// A vocabulary of single letters a..z (10..35), a few merges and added tokens.
std::string document(const std::string& added, const std::string& merges = R"(["h i", ["t", "h"], "th e"])",
                     const std::string& extraVocab = "") {
  std::string vocab = R"("[SPACE]": 2, "[en]": 3, "hi": 50, "th": 51, "the": 52, ".": 40, "e": 14, "\u0301": 60)";
  for (char c = 'a'; c <= 'z'; ++c) {
    if (c != 'e') vocab += ", \"" + std::string(1, c) + "\": " + std::to_string(10 + (c - 'a'));
  }
  return R"({"model": {"vocab": {)" + vocab + extraVocab + R"(}, "merges": )" + merges + R"(}, "added_tokens": )" +
         added + "}";
}

const std::string standardAdded = R"([{"content": "[en]", "id": 3}, {"content": "[SPACE]", "id": 2}])";

TEST(ChatterboxTokenizer, EncodesTagsSpacesAndMergedPieces) {
  const auto tokenizer = Tokenizer::fromJson(document(standardAdded));
  // [en] hi [SPACE] the re .  ("there": t h e r e -> th e r e -> the r e)
  EXPECT_EQ(tokenizer.encode("Hi there.", "EN"),
            (std::vector<std::int64_t>{3, 50, 2, 52, 27, 14, 40}));
  // NFKD splits é into e and U+0301, which stay one word piece but have no merge.
  EXPECT_EQ(tokenizer.encode("\u00E9", "en"), (std::vector<std::int64_t>{3, 14, 60}));
  // No "[UNK]" in the vocabulary: unknown symbols become 1.
  EXPECT_EQ(tokenizer.unkId(), 1);
  EXPECT_EQ(tokenizer.encode("7", "en"), (std::vector<std::int64_t>{3, 1}));
  // A tag that is not an added token is ordinary text: "[", "fr", "]".
  EXPECT_EQ(Tokenizer::fromJson(document(standardAdded, "[]", R"(, "[": 70, "]": 71)")).encode("a", "fr"),
            (std::vector<std::int64_t>{70, 15, 27, 71, 10}));
}

TEST(ChatterboxTokenizer, WhiteSpaceOtherThanTheSpaceIsDroppedBetweenPieces) {
  const auto tokenizer = Tokenizer::fromJson(document(standardAdded));
  for (const std::string space : {"\t", "\n", "\f", "\r", "\u2028", "\u2029", "\u1680"}) {
    EXPECT_EQ(tokenizer.encode("a" + space + "b", "en"), (std::vector<std::int64_t>{3, 10, 11})) << space;
  }
  EXPECT_EQ(tokenizer.encode("a\u00A0b", "en"), (std::vector<std::int64_t>{3, 10, 2, 11}));  // NFKD: a space
}

TEST(ChatterboxTokenizer, KeysMatchUnderCanonicalEquivalence) {
  // The text is decomposed (e + U+0301) before merging; the file may spell the merged key and the
  // merge either way, and both spellings are one key.
  const struct {
    const char* vocabKey;
    const char* merge;
  } spellings[] = {
      {"\u00E9", R"(["e \u0301"])"},
      {"e\u0301", R"([["e", "\u0301"]])"},
      {"\u00E9", R"([["e", "\u0301"]])"},
  };
  for (const auto& s : spellings) {
    const auto tokenizer =
        Tokenizer::fromJson(document(standardAdded, s.merge, std::string(R"(, ")") + s.vocabKey + R"(": 61)"));
    EXPECT_EQ(tokenizer.encode("caf\u00E9", "en"), (std::vector<std::int64_t>{3, 12, 10, 15, 61})) << s.vocabKey;
    EXPECT_EQ(tokenizer.encode("cafe\u0301", "en"), (std::vector<std::int64_t>{3, 12, 10, 15, 61})) << s.vocabKey;
  }
  EXPECT_EQ(canonicalKey("e\u0301 x"), "\u00E9 x");
  EXPECT_EQ(canonicalKey("plain"), "plain");
}

TEST(ChatterboxTokenizer, LongestAddedTokenAndLaterMergeWin) {
  // "[a" is a prefix of "[ab]": only trying the longest first finds "[ab]".
  for (const char* added : {R"([{"content": "[a", "id": 4}, {"content": "[ab]", "id": 5}])",
                            R"([{"content": "[ab]", "id": 5}, {"content": "[a", "id": 4}])"}) {
    const auto tokenizer = Tokenizer::fromJson(document(added));
    const auto ids = tokenizer.encode("[ab]", "x");
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), 5) << added;
  }
  EXPECT_EQ(applyBpeMerges({"a", "b", "c"}, {{"a b", 2}, {"b c", 1}}), (std::vector<std::string>{"a", "bc"}));
  EXPECT_EQ(applyBpeMerges({"a", "b", "a", "b"}, {{"a b", 0}}), (std::vector<std::string>{"ab", "ab"}));
  EXPECT_EQ(applyBpeMerges({"x"}, {{"a b", 0}}), (std::vector<std::string>{"x"}));
  const auto later = Tokenizer::fromJson(
      R"({"model": {"vocab": {"a": 1, "b": 2, "c": 3, "ab": 4, "bc": 5, "[SPACE]": 6}, "merges": ["a b", "b c", ["a", "b"]]}})");
  // A pair that is not two strings is no merge, but takes its rank.
  const auto odd = Tokenizer::fromJson(document(standardAdded, R"([[1, "b"], {"x": "y"}, "t h"])"));
  EXPECT_EQ(odd.encode("th", "en"), (std::vector<std::int64_t>{3, 51}));
  // "a b" at rank 0 and again at rank 2: the later rank counts, so "b c" (1) merges first.
  EXPECT_EQ(later.encode("abc", "x").back(), 5);
}

TEST(ChatterboxTokenizer, LoadFaultsAndIdChecks) {
  const auto fault = [](const std::string& json) {
    try {
      Tokenizer::fromJson(json);
      return std::string();
    } catch (const ChatterboxError& e) {
      EXPECT_EQ(e.kind(), ChatterboxError::Kind::malformedAsset);
      return e.payload();
    }
  };
  EXPECT_EQ(fault("[]"), "tokenizer json missing model.vocab");
  EXPECT_EQ(fault(R"({"model": {"vocab": []}})"), "tokenizer json missing model.vocab");
  EXPECT_EQ(fault(R"({"model": {"vocab": {"a": 3.5}}})"), "tokenizer json: non-integer id for vocab entry 'a'");
  EXPECT_EQ(fault(R"({"model": {"vocab": {"a": 3.0}}})"), "");
  EXPECT_EQ(fault(R"({"model": {"vocab": {}}, "added_tokens": [{"content": "[x]"}]})"),
            "tokenizer json: malformed added_tokens entry");
  // One non-object element: no added tokens at all, and no error.
  const auto noAdded = Tokenizer::fromJson(R"({"model": {"vocab": {"[": 1}}, "added_tokens": [{"content": "[x]", "id": 9}, 4]})");
  EXPECT_NO_THROW(noAdded.validate(2));
  EXPECT_THROW(Tokenizer::fromJson("{"), quillory::json::DecodeError);

  const auto checkFault = [](const std::string& json, std::int64_t n) {
    try {
      Tokenizer::fromJson(json).validate(n);
      return std::string();
    } catch (const ChatterboxError& e) {
      return e.payload();
    }
  };
  EXPECT_EQ(checkFault(R"({"model": {"vocab": {"a": 4}}})", 4), "tokenizer vocab id 4 for 'a' outside 0..<4");
  EXPECT_EQ(checkFault(R"({"model": {"vocab": {"a": 3}}, "added_tokens": [{"content": "[x]", "id": -1}]})", 4),
            "tokenizer added-token id -1 for '[x]' outside 0..<4");
  EXPECT_EQ(checkFault(R"({"model": {"vocab": {"a": 0}}})", 1), "tokenizer [UNK] id 1 out of range");
  EXPECT_EQ(checkFault(R"({"model": {"vocab": {"a": 0, "[UNK]": 0}}})", 1), "");
}

TEST(ChatterboxTokenizer, EveryKindOfIdIsCheckedAtBothEndsOfTheTable) {
  // A table of 4 ids: 0 and 3 are in it, -1 and 4 are not; for the vocabulary, the added tokens
  // and "[UNK]" alike.
  const auto check = [](const std::string& json) {
    try {
      Tokenizer::fromJson(json).validate(4);
      return std::string();
    } catch (const ChatterboxError& e) {
      return e.payload();
    }
  };
  for (const std::int64_t id : {-1, 0, 3, 4}) {
    const std::string n = std::to_string(id);
    const bool inside = id >= 0 && id < 4;
    EXPECT_EQ(check(R"({"model": {"vocab": {"a": )" + n + R"(, "[UNK]": 0}}})"),
              inside ? "" : "tokenizer vocab id " + n + " for 'a' outside 0..<4");
    EXPECT_EQ(check(R"({"model": {"vocab": {"[UNK]": 0}}, "added_tokens": [{"content": "[x]", "id": )" + n + "}]}"),
              inside ? "" : "tokenizer added-token id " + n + " for '[x]' outside 0..<4");
    // An "[UNK]" outside the table is named as the vocabulary entry it also is.
    EXPECT_EQ(check(R"({"model": {"vocab": {"[UNK]": )" + n + "}}}"),
              inside ? "" : "tokenizer vocab id " + n + " for '[UNK]' outside 0..<4");
  }
}

}  // namespace
}  // namespace sonwick
