/*
 * Covers decoding, tag lookup and the clean-up of the vocabulary. The decoding tests share a small
 * in-memory vocabulary whose odd entries each provoke one edge case; the vocabulary test writes
 * real files to a temporary folder and captures the log to check the warning.
 */
#include "speech/streaming/nemotron/NemotronMultilingualTokenizer.h"

#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"

namespace sonwick {
namespace {

// The tag ids are chosen apart from the pieces: 40 is a tag id with no piece, 6 a tag whose piece
// has no brackets, and 11 looks like a tag but is not in the set.
NemotronMultilingualTokenizer tokenizer() {
  return NemotronMultilingualTokenizer(Tokenizer::fromJsonText(R"({"1": "<de>", "2": "<fr>", "3": "\u2581Guten",
      "4": "\u2581Tag", "5": "<it>", "6": "en", "7": "\u2581\u2581a", "8": "\u2581\u2581b", "9": "x\t", "10": "y\n",
      "11": "<DE>"})"),
                                       {1, 2, 5, 6, 40});
}

TEST(NemotronMultilingualTokenizer, DecodesAndDetectsTheFirstTag) {
  const auto t = tokenizer();
  // In the table, {3, 1, 2, 4} shows that a second tag does not replace the first, and id 99,
  // which is unknown, adds nothing. Ids 9 and 10 differ only in their last character: the tab is
  // trimmed, the line break stays.
  struct Case {
    std::vector<int> ids;
    std::string text;
    std::optional<std::string> language;
  } cases[] = {
      {{1, 3, 4}, "Guten Tag", "de"},
      {{3, 1, 2, 4}, "Guten Tag", "de"},
      {{40, 5, 3}, "Guten", "it"},  // a tag without a piece leaves the language open
      {{6, 4}, "Tag", "en"},        // a tag piece without brackets names the language as it is
      {{7, 8}, "a b", std::nullopt},
      {{3, 9}, "Gutenx", std::nullopt},
      {{3, 10}, "Guteny\n", std::nullopt},
      {{}, "", std::nullopt},
      {{99, 3}, "Guten", std::nullopt},
      {{11, 3}, "<DE> Guten", std::nullopt},  // not a tag id: an ordinary piece
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t.decode(c.ids), (NemotronMultilingualDecoded{c.text, c.language})) << c.text;
  }
  EXPECT_EQ(t.rawToken(3), "\u2581Guten");
  EXPECT_EQ(t.rawToken(99), std::nullopt);
  EXPECT_EQ(t.langTagTokenId("de"), 1);
  EXPECT_EQ(t.langTagTokenId("DE"), std::nullopt);  // id 11 is not among the tag ids
  EXPECT_EQ(t.langTagTokenId("xx"), std::nullopt);
  // "<" is shorter than a bracket pair and comes back unchanged, while "<>" gives an empty code.
  for (const auto& [tag, code] : std::vector<std::pair<std::string, std::string>>{
           {"<en>", "en"}, {"<>", ""}, {"en>", "en>"}, {"<", "<"}}) {
    EXPECT_EQ(languageCodeFromTag(tag), code);
  }
}

TEST(NemotronVocabulary, DropsOnlyStrayBlankEntries) {
  quillory::files::PrivateTempDir dir("nemotron-vocabulary");
  const auto file = dir.path() / "tokenizer.json";
  // Id 12 is the stray entry and 1024 the real blank id; "abc" is a key that is no decimal id.
  quillory::files::writeAtomically(file, R"({"12": "<blank>", "13": "\u2581hi", "1024": "<blank>", "abc": "<blank>"})");
  // Must exist before the vocabulary is read, so that the warning lands in it.
  quillory::ScopedLogCapture log;
  const AppLogger logger("NemotronStreaming");
  const auto vocabulary = readNemotronVocabulary(file, 1024, logger);
  EXPECT_EQ(vocabulary.piece(12), std::nullopt);
  EXPECT_EQ(vocabulary.piece(1024), "<blank>");
  EXPECT_EQ(vocabulary.decode(std::vector<int>{12, 13}), "hi");
  ASSERT_FALSE(log.sink().messages().empty());
  EXPECT_EQ(log.sink().messages().back(), file.string() + " has a stray '<blank>' entry at id 12; the id decodes to nothing");

  // Without a stray entry both pieces are kept, the real blank included.
  quillory::files::writeAtomically(file, R"({"12": "\u2581a", "1024": "<blank>"})");
  const auto clean = readNemotronVocabulary(file, 1024, logger);
  EXPECT_EQ(clean.vocabulary().size(), 2u);
  EXPECT_THROW(readNemotronVocabulary(dir.path() / "absent.json", 1024, logger), std::system_error);
}

}  // namespace
}  // namespace sonwick
