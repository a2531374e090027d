/*
 * Writes small JSON lexicons into a private temporary folder and loads them through the public
 * interface. One test follows successful loads and the order in which lookups try the two tables;
 * the other runs a table of bad inputs and compares the complete error text, so a change of
 * wording in the loader shows up here.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "speech/tts/frontend/lexicon/KokoroAneLexicon.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

TEST(KokoroAneLexiconTest, LoadsAndLooksUp) {
  quillory::files::PrivateTempDir dir("fr-lexicon");
  const auto file = dir.path() / "fr_lexicon_cache.json";
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before load opens it.
  std::ofstream(file) << R"({"lower": {"paris": ["p", "a", "ʁ", "i"], "été": ["e", "t", "e"]},
                            "caseSensitive": {"Paris": ["P"]}, "hAspire": ["haricot", "Héros"]})";
  const auto lexicon = KokoroAneLexicon::load(file);
  EXPECT_EQ(lexicon.lower().at("paris"), "pa\u0281i");
  EXPECT_EQ(lexicon.lookup("Paris"), "P");
  // No exact-case entry matches "PARIS", so it falls through to "paris"; "Paris" above stops at
  // its own entry, "P".
  EXPECT_EQ(lexicon.lookup("PARIS"), "pa\u0281i");
  EXPECT_EQ(lexicon.lookup("\u00c9T\u00c9"), "ete");  // full lower-casing reaches accented capitals
  EXPECT_EQ(lexicon.lookup(" paris"), std::nullopt);   // no trimming
  EXPECT_EQ(lexicon.lookup("ete"), std::nullopt);      // no accent folding
  EXPECT_EQ(lexicon.hAspireWords(), (std::unordered_set<std::string>{"haricot", "H\u00e9ros"}));
  EXPECT_EQ(KokoroAneLexicon::empty().lookup("paris"), std::nullopt);

  // Without "caseSensitive" and "hAspire" the file still loads (the English form needs both tables).
  std::ofstream(file) << R"({"lower": {"cat": ["k"]}})";
  const auto minimal = KokoroAneLexicon::load(file);
  EXPECT_TRUE(minimal.caseSensitive().empty());
  EXPECT_TRUE(minimal.hAspireWords().empty());
  EXPECT_EQ(minimal.lookup("Cat"), "k");
}

TEST(KokoroAneLexiconTest, Failures) {
  quillory::files::PrivateTempDir dir("es-lexicon");
  const auto file = dir.path() / "es_lexicon_cache.json";
  struct Case {
    std::string content;  // empty: no file
    std::string description;
  };
  const std::string prefix = "KokoroAne input processing failed: Failed to load lexicon cache es_lexicon_cache.json: ";
  // The "hAspire" cases carry a valid "lower" table because load reads that one first and would
  // otherwise stop there.
  const Case cases[] = {
      {"", "The file \"es_lexicon_cache.json\" couldn't be opened: No such file or directory"},
      {R"({"caseSensitive": {}})", "No value for the key \"lower\""},
      {R"({"lower": {"a": ["x"]}, "hAspire": "h"})", "The value of \"hAspire\" isn't an array"},
      {R"({"lower": {"a": ["x"]}, "hAspire": [1]})", "\"hAspire\" holds a value that isn't a string"},
      {R"({"lower": {"a": [1]}})", "The entry \"a\" of \"lower\" holds a value that isn't a string"},
      {"{", "The data isn't valid JSON"},
  };
  for (const auto& c : cases) {
    // Clears the previous case's file, so that a case with empty content really meets a missing
    // one; removing an absent file is no error.
    std::filesystem::remove(file);
    if (!c.content.empty()) std::ofstream(file) << c.content;
    try {
      KokoroAneLexicon::load(file);
      // Reached only when load returns normally, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << c.description;
    } catch (const KokoroAneError& error) {
      EXPECT_EQ(error.kind(), KokoroAneError::Kind::inputProcessingFailed);
      EXPECT_EQ(error.errorDescription(), prefix + c.description);
    }
  }
}

}  // namespace
}  // namespace sonwick
