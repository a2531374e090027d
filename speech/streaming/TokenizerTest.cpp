/*
 * Checks loading and decoding against one small vocabulary whose keys and pieces are chosen to hit
 * the edges of the parser. Most tests read it from text; the last ones go through the file
 * constructor.
 */
#include "speech/streaming/Tokenizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/json/Json.h"
#include "speech/streaming/StreamingAsrUtils.h"

namespace sonwick {
namespace {

// The raw string leaves the escapes for the JSON parser to resolve. The large key is one above the
// signed 64-bit maximum.
const char* kVocab = R"({"0": "\u2581the", "1": "\u2581cat", "2": "s", "3": "\u2581\u2581", "4": "\tline\n",
                         "abc": "letters", "+7": "plus", "-3": "minus", "9223372036854775808": "too big",
                         " 5": "blank", "+-2": "signs", "": "empty"})";

TEST(Tokenizer, DecodeCases) {
  const auto tokenizer = Tokenizer::fromJsonText(kVocab);
  struct Case {
    std::vector<int> ids;
    std::string text;
  } cases[] = {
      {{0, 1, 2}, "the cats"},
      {{2, 0}, "s the"},
      {{}, ""},
      {{5000}, ""},
      {{0, 5000}, "the"},
      {{0, 3, 1}, "the   cat"},  // two word marks make two spaces; nothing is collapsed
      {{4}, "line\n"},            // tabs are trimmed, line breaks kept
      {{7, -3}, "plusminus"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tokenizer.decode(c.ids), c.text);
    EXPECT_EQ(StreamingAsrUtils::decodeTokens(c.ids, tokenizer), c.text);
  }
}

TEST(Tokenizer, KeysThatAreNotDecimalIdsStayOnlyInTheFile) {
  const auto tokenizer = Tokenizer::fromJsonText(kVocab);
  EXPECT_EQ(tokenizer.vocab().size(), 12u);
  EXPECT_EQ(tokenizer.vocab().at("abc"), "letters");
  EXPECT_EQ(tokenizer.vocabulary().size(), 7u);  // 0..4, +7, -3
  EXPECT_EQ(tokenizer.piece(7), "plus");
  EXPECT_EQ(tokenizer.piece(-3), "minus");
  // 5 and -2 are in the list because " 5" and "+-2" resemble them but must not register as ids.
  for (const std::int64_t id : {0, 1, 2, 7, -3, 5, -2, 5000}) EXPECT_EQ(tokenizer.piece(id), tokenizer.rawToken(id));
  EXPECT_FALSE(tokenizer.piece(5000).has_value());
}

TEST(Tokenizer, RefusesWhatIsNotAnObjectOfTexts) {
  // In order: an array, a value that is not a string, an unclosed object, a bare string and empty
  // input.
  for (const char* text : {"[\"a\"]", "{\"0\": 1}", "{\"0\": \"a\"", "\"text\"", ""}) {
    EXPECT_THROW(Tokenizer::fromJsonText(text), quillory::json::DecodeError) << text;
  }
  EXPECT_THROW(Tokenizer("/nonexistent/vocab.json"), std::system_error);
}

TEST(Tokenizer, ReadsTheFile) {
  const auto path = std::filesystem::path(testing::TempDir()) / "tokenizer-vocab.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back.
  std::ofstream(path) << kVocab;
  EXPECT_EQ(Tokenizer(path).decode(std::vector<int>{0, 1}), "the cat");
}

}  // namespace
}  // namespace sonwick
