/*
 * Runs the lexicon cache against small JSON files in a temporary directory: what filtering keeps,
 * when a second call reads the file again, and which failures keep the earlier tables. GoogleTest
 * builds a new fixture for each test, so directory and cache start out fresh. The tests rewrite
 * the file between two calls, which shows whether the second one read it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/tts/frontend/lexicon/LexiconAssetCache.h"
#include "speech/tts/shared/TTSError.h"

namespace sonwick {
namespace {

using Tokens = std::vector<std::string>;

class LexiconAssetCacheTest : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // next load opens it. Writing to the same name replaces the old content.
  void write(const std::string& name, const std::string& json) { std::ofstream(dir.path() / name) << json; }
  quillory::files::PrivateTempDir dir{"lexicon"};
  LexiconAssetCache cache;
  const std::unordered_set<std::string> catTokens{"k", "\u00e6"};
};

TEST_F(LexiconAssetCacheTest, FiltersTokensAndKeepsEveryWord) {
  EXPECT_EQ(LexiconAssetCache::englishFileName(false), "us_lexicon_cache.json");
  EXPECT_EQ(LexiconAssetCache::englishFileName(true), "gb_lexicon_cache.json");
  EXPECT_TRUE(cache.lexicons()->word.empty());
  // The number under "other" does no harm, since only the two named tables are looked up and
  // checked.
  write("us_lexicon_cache.json",
        R"({"lower": {"cat": ["k", "æ", "t"]}, "caseSensitive": {"Cat": ["æ", "x"]}, "other": 1})");
  quillory::ScopedLogCapture logs;
  cache.ensureLoaded(dir.path(), catTokens, "us_lexicon_cache.json");
  EXPECT_TRUE(cache.isLoaded());
  EXPECT_EQ(cache.lexicons()->word.at("cat"), (Tokens{"k", "\u00e6"}));
  EXPECT_EQ(cache.lexicons()->caseSensitive.at("Cat"), (Tokens{"\u00e6"}));
  // The count covers the lower-case table alone: one word, although "Cat" was loaded as well.
  EXPECT_EQ(logs.sink().messages(), std::vector<std::string>{"Loaded lexicon cache: 1 entries"});

  // A second cache is needed because the first has a non-empty case table and would ignore the new
  // token set.
  LexiconAssetCache other;
  other.ensureLoaded(dir.path(), {"x"}, "us_lexicon_cache.json");
  EXPECT_EQ(other.lexicons()->word.at("cat"), Tokens{});
}

TEST_F(LexiconAssetCacheTest, LoadsOnceWhenTheCaseTableHasWords) {
  write("us_lexicon_cache.json", R"({"lower": {"cat": ["k"]}, "caseSensitive": {"Cat": ["k"]}})");
  cache.ensureLoaded(dir.path(), catTokens, "us_lexicon_cache.json");
  // Reading this text would throw, so the next call passes only if it leaves the file alone.
  write("us_lexicon_cache.json", "not json");
  cache.ensureLoaded(dir.path(), catTokens, "us_lexicon_cache.json");
  cache.ensureLoaded(dir.path(), catTokens, "missing.json");  // returns at once, another name or not
  EXPECT_TRUE(cache.lexicons()->word.contains("cat"));
}

TEST_F(LexiconAssetCacheTest, AnEmptyCaseTableIsReadAgainEveryTime) {
  write("us_lexicon_cache.json", R"({"lower": {"cat": ["k"]}, "caseSensitive": {}})");
  cache.ensureLoaded(dir.path(), catTokens, "us_lexicon_cache.json");
  // The second load replaces the tables as a whole and doesn't add to them, so cat is gone once
  // dog is in.
  write("us_lexicon_cache.json", R"({"lower": {"dog": ["k"]}, "caseSensitive": {}})");
  cache.ensureLoaded(dir.path(), catTokens, "us_lexicon_cache.json");
  EXPECT_FALSE(cache.lexicons()->word.contains("cat"));
  EXPECT_TRUE(cache.lexicons()->word.contains("dog"));
}

TEST_F(LexiconAssetCacheTest, Failures) {
  // The empty case table matters: with a word in it, the second ensureLoaded() would return at
  // once and no case would reach its failure.
  const std::string good = R"({"lower": {"cat": ["k"]}, "caseSensitive": {}})";
  struct Case {
    std::string content;  // empty: no file at all
    std::string message;
    bool keepsTables;
  };
  // The first two cases fail outside the try block in ensureLoaded() and keep cat; the others fail
  // while the file is decoded, which empties the tables.
  const Case cases[] = {
      {"", "Missing lexicon cache (expected us_lexicon_cache.json)", true},
      {R"({"lower": {}, "caseSensitive": {"A": ["k"]}})",
       "us_lexicon_cache.json had no entries within the allowed token set", true},
      {R"({"lower": {"cat": ["k"]}})", "Failed to load lexicon cache: No value for the key \"caseSensitive\"", false},
      {"{\"lower\": ", "Failed to load lexicon cache: The data isn't valid JSON", false},
      {"[1]", "Failed to load lexicon cache: The data isn't a JSON object", false},
      {R"({"lower": [], "caseSensitive": {}})", "Failed to load lexicon cache: The value of \"lower\" isn't an object",
       false},
      {R"({"lower": {"cat": "k"}, "caseSensitive": {}})",
       "Failed to load lexicon cache: The entry \"cat\" of \"lower\" isn't an array", false},
      {R"({"lower": {"cat": ["k", 3]}, "caseSensitive": {}})",
       "Failed to load lexicon cache: The entry \"cat\" of \"lower\" holds a value that isn't a string", false},
  };
  for (const auto& c : cases) {
    LexiconAssetCache fresh;
    write("us_lexicon_cache.json", good);
    fresh.ensureLoaded(dir.path(), catTokens, "us_lexicon_cache.json");
    // Removed first so that a case with empty content really finds no file.
    std::filesystem::remove(dir.path() / "us_lexicon_cache.json");
    if (!c.content.empty()) write("us_lexicon_cache.json", c.content);
    try {
      fresh.ensureLoaded(dir.path(), catTokens, "us_lexicon_cache.json");
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.message;
    } catch (const TTSError& error) {
      EXPECT_EQ(error.kind(), TTSError::Kind::processingFailed);
      EXPECT_EQ(error.message(), c.message);
    }
    EXPECT_EQ(fresh.isLoaded(), c.keepsTables) << c.message;
    EXPECT_EQ(fresh.lexicons()->word.contains("cat"), c.keepsTables) << c.message;
  }
}

}  // namespace
}  // namespace sonwick
