/*
 * Checks WordNetTagger against three sources: a fixture folder, a folder holding the verb index
 * alone, and the installed Debian data where there is any. The distinction that recurs is between
 * `other`, for a word no index lists, and `none`, for an offset without a word or a tagger without
 * data. The last test covers wordAround, on which the tagger's answers rest, and the scripted
 * tagger; neither needs index files.
 */
#include "platform/text/WordNetTagger.h"

#include "platform/text/ScriptedLexicalTagger.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillory::text {
namespace {

const std::filesystem::path kFixture = std::filesystem::path(QUILLORY_FIXTURES) / "wordnet";

TEST(WordNetTagger, AWordWithASenseGetsItsClass) {
  const WordNetTagger tagger(kFixture);
  ASSERT_TRUE(tagger.hasData());
  const std::string text = "Add a Dash of salt, then RUN home; percent plus hash pipe the 'zyx' x";
  const struct {
    std::string_view word;
    LexicalClass expected;
  } cases[] = {
      {"Dash", LexicalClass::noun},  // a noun and a verb: the noun comes first
      {"RUN", LexicalClass::noun},   {"percent", LexicalClass::noun},
      {"plus", LexicalClass::noun},  {"the", LexicalClass::other},
      {"zyx", LexicalClass::other},  {"x", LexicalClass::other},
  };
  for (const auto& c : cases) {
    const std::size_t at = text.find(c.word);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(tagger.classAt(text, at), c.expected) << c.word;
    // "Dash" covers bytes 6 to 9 of the text, and asking at 9 must find the same word as asking at
    // 6.
    EXPECT_EQ(tagger.classAt(text, at + c.word.size() - 1), c.expected) << c.word << ", its last byte";
  }
  EXPECT_EQ(tagger.classAt(text, text.find(',')), LexicalClass::none) << "no word there";
  EXPECT_EQ(tagger.classAt(text, text.size()), LexicalClass::none);
}

TEST(WordNetTagger, ClassesComeFromTheFilesPresent) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "wordnet-verbs-only";
  std::filesystem::create_directories(folder);
  // Nothing here removes the folder, so the copy must replace a file left by an earlier run.
  std::filesystem::copy_file(kFixture / "index.verb", folder / "index.verb", std::filesystem::copy_options::overwrite_existing);
  const WordNetTagger verbs(folder);
  // The full fixture answers noun for this word; with no noun index to match first, the search
  // reaches the verbs.
  EXPECT_EQ(verbs.classAt("dash", 0), LexicalClass::verb);
  EXPECT_EQ(verbs.classAt("colon", 0), LexicalClass::other) << "a noun only";

  const WordNetTagger none(folder / "missing");
  EXPECT_FALSE(none.hasData());
  EXPECT_EQ(none.classAt("dash", 0), LexicalClass::none) << "without the data, no tag";
}

TEST(WordNetTagger, TheDebianDataWhenInstalled) {
  const WordNetTagger tagger;
  if (!tagger.hasData()) GTEST_SKIP() << "wordnet-base is not installed";
  EXPECT_EQ(tagger.classAt("quickly", 0), LexicalClass::adverb);
  // Also an adjective, but the noun index is searched first.
  EXPECT_EQ(tagger.classAt("green", 0), LexicalClass::noun);
  EXPECT_EQ(tagger.classAt("aardvark", 0), LexicalClass::noun);
  EXPECT_EQ(tagger.classAt("zymurgy", 0), LexicalClass::noun) << "near the end of the file";
  EXPECT_EQ(tagger.classAt("and", 0), LexicalClass::other);
}

TEST(LexicalTagger, WordAroundAnOffset) {
  const std::string text = "a don't  Zoë—x";
  EXPECT_EQ(wordAround(text, 0), "a");
  EXPECT_EQ(wordAround(text, 3), "don't");
  EXPECT_EQ(wordAround(text, 1), "");
  // Z is byte 9 and the two-byte letter fills 11 and 12, so this asks at 12, a continuation byte.
  EXPECT_EQ(wordAround(text, text.find("Zo") + 3), "Zoë") << "inside a two-byte letter";
  EXPECT_EQ(wordAround(text, text.size() - 1), "x");
  EXPECT_EQ(wordAround(text, 99), "");

  const ScriptedLexicalTagger scripted({{"dash", LexicalClass::verb}});
  EXPECT_EQ(scripted.classAt("to dash off", 4), LexicalClass::verb);
  EXPECT_EQ(scripted.classAt("to dash off", 0), LexicalClass::other);
  EXPECT_EQ(scripted.classAt("to dash off", 2), LexicalClass::none);
  // The question that ended in none is counted too.
  EXPECT_EQ(scripted.questions(), 3);
}

}  // namespace
}  // namespace quillory::text
