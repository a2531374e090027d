/*
 * Checks how vocabulary text becomes ids and how characters become padded arrays with positions.
 * Most inputs are short literals whose ids can be counted by hand; one load uses a fixture file.
 */
#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/text/Unicode.h"
#include "speech/tts/frontend/mandarin/MandarinBertTokenizer.h"

namespace sonwick {
namespace {

using Tokenizer = MandarinBertTokenizer;

TEST(MandarinBertTokenizer, LoadsOneTokenALine) {
  const auto four = Tokenizer::parse("[CLS]\n[SEP]\n[PAD]\n[UNK]\n", "v.txt");
  EXPECT_EQ(four.vocab().size(), 4u);
  EXPECT_EQ(four.clsId(), 0);
  EXPECT_EQ(four.unkId(), 3);
  const std::string lf = "[PAD]\n[UNK]\n\n我\n[CLS]\n[SEP]\n我";
  std::string crlf;
  for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const auto a = Tokenizer::parse(lf, "v.txt");
  EXPECT_EQ(a.vocab(), Tokenizer::parse(crlf, "v.txt").vocab());
  EXPECT_EQ(a.vocab().at(""), 2);  // an inner empty line is an entry
  EXPECT_EQ(a.vocab().at("我"), 6);  // the last occurrence wins
  const auto description = [](const std::string& text) {
    try {
      Tokenizer::parse(text, "/x/vocab.txt");
    } catch (const Tokenizer::LoadError& e) {
      return std::string(e.what());
    }
    return std::string("loaded");
  };
  EXPECT_EQ(description("[CLS]\n[SEP]\n[UNK]\n"), "BERT vocab is missing required special token '[PAD]'");
  // [PAD] is missing here too, but [CLS] is looked up first and is the one reported.
  EXPECT_EQ(description("[SEP]\n[UNK]\n"), "BERT vocab is missing required special token '[CLS]'");
  EXPECT_EQ(description(""), "BERT vocab at /x/vocab.txt is empty");
  quillory::files::PrivateTempDir dir;
  EXPECT_THROW(Tokenizer::load(dir.path() / "missing.txt"), std::system_error);
  EXPECT_EQ(Tokenizer::load(MANDARIN_FIXTURES "/vocab.txt").padId(), 0);
}

TEST(MandarinBertTokenizer, EncodesCharactersWithTheirPositions) {
  const Tokenizer tokenizer({{"[PAD]", 0}, {"[UNK]", 1}, {"[CLS]", 2}, {"[SEP]", 3}, {"我", 4}, {"们", 5}});
  const auto encoded = tokenizer.encode(quillory::text::graphemes("我 们"), 8);
  EXPECT_EQ(encoded.inputIds, (std::vector<std::int32_t>{2, 4, 5, 3, 0, 0, 0, 0}));
  EXPECT_EQ(encoded.attentionMask, (std::vector<std::int32_t>{1, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(encoded.tokenTypeIds, std::vector<std::int32_t>(8, 0));
  // 我 is token 1; the space points at token 2, which is 们, so both share that index.
  EXPECT_EQ(encoded.tokenPositionForChar, (std::vector<int>{1, 2, 2}));
  // Length 4 leaves room for two characters. 好 finds the sequence full and ends the loop before
  // its lookup, so no [UNK] appears and only two of five positions exist.
  const auto full = tokenizer.encode(quillory::text::graphemes("我们好我们"), 4);
  EXPECT_EQ(full.inputIds, (std::vector<std::int32_t>{2, 4, 5, 3}));
  EXPECT_EQ(full.tokenPositionForChar.size(), 2u);
  // At the minimum length even the first character finds 1 > 0 and stops before a position is
  // recorded.
  const auto none = tokenizer.encode(quillory::text::graphemes("我 们"), 2);
  EXPECT_EQ(none.inputIds, (std::vector<std::int32_t>{2, 3}));
  EXPECT_TRUE(none.tokenPositionForChar.empty());
  // White space gets a position until a character finds the sequence full.
  EXPECT_EQ(tokenizer.encode(quillory::text::graphemes("我 好 们"), 4).tokenPositionForChar, (std::vector<int>{1, 2, 2, 3}));
}

}  // namespace
}  // namespace sonwick
