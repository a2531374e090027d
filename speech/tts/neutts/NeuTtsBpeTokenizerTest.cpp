#include "speech/tts/neutts/NeuTtsBpeTokenizer.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"

namespace sonwick {
namespace {

using quillory::json::Json;
using Ids = std::vector<std::int64_t>;

// The byte alphabet as ids 0 ... 255, "hi", "Ġt" and "Ġth" merged (256 ... 258).
Json document(const Json& merges = Json::array({"h i", "\u0120 t", "\u0120t h"})) {
  Json vocab = Json::object();
  for (int b = 0; b < 256; ++b) vocab[NeuTtsBpeTokenizer::byteCharacter(static_cast<std::uint8_t>(b))] = b;
  vocab["hi"] = 256;
  vocab["\u0120t"] = 257;
  vocab["\u0120th"] = 258;
  vocab["<|speech_5|>"] = 400;
  Json doc = Json::object();
  doc["model"] = Json{{"type", "BPE"}, {"vocab", vocab}, {"merges", merges}};
  doc["added_tokens"] = Json::array({Json{{"content", "<|speech_5|>"}, {"id", 325}}, Json{{"content", "<|X|>"}, {"id", 9}}});
  return doc;
}

NeuTtsBpeTokenizer tokenizer(const Json& doc) { return NeuTtsBpeTokenizer::fromJson(doc.dump()); }

TEST(NeuTtsBpeTokenizer, ByteLevelPiecesWithTheBuiltInPattern) {
  // Each edge of the printable ranges and the byte just past it: printable bytes stand for
  // themselves, the others take U+0100 onwards in byte order.
  const struct {
    std::uint8_t byte;
    const char* character;
  } bytes[] = {{0, "\u0100"},   {32, "\u0120"},  {33, "!"},       {126, "~"},       {127, "\u0121"}, {160, "\u0142"},
               {161, "\u00A1"}, {172, "\u00AC"}, {173, "\u0143"}, {174, "\u00AE"}, {255, "\u00FF"}};
  for (const auto& c : bytes) EXPECT_EQ(NeuTtsBpeTokenizer::byteCharacter(c.byte), c.character) << int{c.byte};
  const auto t = tokenizer(document());
  const struct {
    const char* text;
    Ids ids;
  } cases[] = {
      {"", {}},
      {"hi there", {256, 258, 'e', 'r', 'e'}},  // the second piece starts with U+0120
      {"\u00E9", {0xC3, 0xA9}},
      {"I'M 42", {'I', '\'', 'M', 32, '4', '2'}},  // the contraction case-insensitively; digits one by one
      {"a  the", {'a', 32, 258, 'e'}},             // a run of spaces leaves its last to the word
      // An added token's text is ordinary text: "<|", "speech", "_", "5", "|>".
      {"<|speech_5|>", {'<', '|', 's', 'p', 'e', 'e', 'c', 'h', '_', '5', '|', '>'}},
  };
  for (const auto& c : cases) EXPECT_EQ(t.encode(c.text), c.ids) << c.text;
  // Added tokens first, then the vocabulary.
  EXPECT_EQ(t.tokenId("<|speech_5|>"), 325);
  EXPECT_EQ(t.tokenId("hi"), 256);
  EXPECT_EQ(t.tokenId("<|nope|>"), std::nullopt);
  // A symbol the vocabulary lacks is dropped.
  auto without = document();
  without["model"]["vocab"].erase("e");
  EXPECT_EQ(tokenizer(without).encode("the"), (Ids{'t', 'h'}));
}

TEST(NeuTtsBpeTokenizer, MergesAddedTokensAndPatternsFromTheFile) {
  // Pairs and joined strings give the same ranks; a later duplicate wins; other forms are skipped
  // but keep their place in the count.
  const auto pairs = tokenizer(document(Json::array({Json::array({"h", "i"}), 7, Json::array({"\u0120", "t"}),
                                                      Json::array({"\u0120t", "h"})})));
  EXPECT_EQ(pairs.encode("hi the"), (Ids{256, 258, 'e'}));
  // "t h" would merge first at rank 0, but its later duplicate ranks it after "Ġ t".
  auto reordered = document(Json::array({"t h", "\u0120 t", "\u0120t h", "t h"}));
  reordered["model"]["vocab"]["th"] = 259;
  EXPECT_EQ(tokenizer(reordered).encode(" th"), (Ids{258}));

  // No added tokens: special tokens are found only in the vocabulary.
  auto bare = document();
  bare.erase("added_tokens");
  EXPECT_EQ(tokenizer(bare).tokenId("<|speech_5|>"), 400);
  EXPECT_EQ(tokenizer(bare).tokenId("<|X|>"), std::nullopt);

  const Json split{{"type", "Split"}, {"pattern", Json{{"Regex", "[a-z]+"}}}, {"behavior", "Isolated"}};
  const struct {
    Json preTokenizer;
    Ids ids;
  } patterns[] = {
      {split, {256, 't', 'h', 'e', 'r', 'e'}},  // what lies between matches is dropped
      {Json{{"type", "Sequence"}, {"pretokenizers", Json::array({Json{{"type", "ByteLevel"}}, split})}},
       {256, 't', 'h', 'e', 'r', 'e'}},
      {Json{{"type", "ByteLevel"}, {"add_prefix_space", false}}, {256, 258, 'e', 'r', 'e', '1'}},
      // A split without a regular expression gives way to the built-in pattern.
      {Json{{"type", "Split"}, {"pattern", Json{{"String", "[a-z]+"}}}}, {256, 258, 'e', 'r', 'e', '1'}},
      {Json{{"type", "Split"}, {"pattern", Json{{"Regex", 5}}}}, {256, 258, 'e', 'r', 'e', '1'}},
  };
  for (const auto& p : patterns) {
    auto doc = document();
    doc["pre_tokenizer"] = p.preTokenizer;
    EXPECT_EQ(tokenizer(doc).encode("hi there1"), p.ids) << p.preTokenizer.dump();
  }
  // A file's pattern is read with Unicode line ends: "." matches no carriage return.
  auto dots = document();
  dots["pre_tokenizer"] = Json{{"type", "Split"}, {"pattern", Json{{"Regex", "."}}}, {"behavior", "Isolated"}};
  EXPECT_EQ(tokenizer(dots).encode("h\ri\n"), (Ids{'h', 'i'}));
}

TEST(NeuTtsBpeTokenizer, KeysMatchUnderCanonicalEquivalence) {
  // "Ã" (byte 0xC3) spelled "A" + U+0303 in the file is the same key.
  auto doc = document(Json::array({"A\u0303 \u00A9"}));
  doc["model"]["vocab"].erase("\u00C3");
  doc["model"]["vocab"]["A\u0303"] = 0xC3;
  doc["model"]["vocab"]["\u00C3\u00A9"] = 260;
  EXPECT_EQ(tokenizer(doc).encode("\u00E9"), (Ids{260}));
  EXPECT_EQ(tokenizer(doc).tokenId("\u00C3"), 0xC3);
}

TEST(NeuTtsBpeTokenizer, LayoutFaults) {
  const struct {
    const char* json;
    const char* detail;
  } cases[] = {
      {"[]", "root is not an object"},
      {"{}", "missing model.vocab"},
      {R"({"model": []})", "missing model.vocab"},
      {R"({"model": {"vocab": []}})", "missing model.vocab"},
      {R"({"model": {"vocab": {}}})", "missing model.merges"},
      {R"({"model": {"vocab": {}, "merges": {}}})", "missing model.merges"},
  };
  for (const auto& c : cases) {
    try {
      NeuTtsBpeTokenizer::fromJson(c.json);
      ADD_FAILURE() << c.json;
    } catch (const NeuTtsBpeTokenizer::TokenizerError& e) {
      EXPECT_EQ(e.detail(), c.detail);
      EXPECT_EQ(std::string(e.what()), std::string("Malformed tokenizer.json: ") + c.detail);
    }
  }
  // Entries of the wrong form are skipped; a merge after them still applies.
  const auto lenient = NeuTtsBpeTokenizer::fromJson(
      R"({"model": {"vocab": {"a": 1, "b": "x", "c": 3, "ac": 4}, "merges": [[1, "c"], ["a", 2], ["a"], ["a", "c", "c"], 5, ["a", "c"]]},)"
      R"( "added_tokens": [{"content": "<|s|>"}, 4]})");
  EXPECT_EQ(lenient.encode("ac"), (Ids{4}));
  EXPECT_EQ(lenient.tokenId("a"), 1);
  EXPECT_EQ(lenient.tokenId("b"), std::nullopt);
  EXPECT_EQ(lenient.tokenId("<|s|>"), std::nullopt);
  EXPECT_THROW(NeuTtsBpeTokenizer::fromJson("{"), quillory::json::DecodeError);
  EXPECT_THROW(NeuTtsBpeTokenizer::fromJson(
                   R"({"model": {"vocab": {}, "merges": []}, "pre_tokenizer": {"type": "Split", "pattern": {"Regex": "("}}})"),
               std::runtime_error);
  EXPECT_THROW(NeuTtsBpeTokenizer("/nonexistent/tokenizer.json"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace sonwick
