/*
 * Checks the token table from both ends: which texts parse accepts or refuses, and which ids and
 * warnings the lookups then give. The tables are short literals passed straight to parse; only the
 * unreadable file goes through the constructor. Error texts are compared in full where the
 * tokenizer words them itself.
 */
#include "speech/tts/luxtts/LuxTtsTokenizer.h"

#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/tts/luxtts/LuxTtsError.h"

namespace sonwick {
namespace {

// Gives the error's message, or "no error" when the text parses, so a table wrongly accepted shows
// up as a mismatch in the caller's comparison.
std::string tokenizerFailure(std::string_view text) {
  try {
    LuxTtsTokenizer::parse(text);
  } catch (const LuxTtsError& error) {
    EXPECT_EQ(error.kind(), LuxTtsError::Kind::tokenizerFailed);
    return error.what();
  }
  return "no error";
}

TEST(LuxTtsTokenizer, ReadsTokensAndThePadId) {
  const auto tokenizer = LuxTtsTokenizer::parse("_\t0\na\t1\n\nb\t2\n \t3\nxy\t-4\n");
  EXPECT_EQ(tokenizer.padId(), 0);
  EXPECT_EQ(tokenizer.tokenToId().at(" "), 3);
  EXPECT_EQ(tokenizer.tokenToId().at("xy"), -4);
  EXPECT_EQ(tokenizer.tokenIds(std::string_view("ab")), (std::vector<int>{1, 2}));
  // "?" is dropped, while "xy" is matched whole. The string overload looks up one scalar at a time
  // and could never find it.
  EXPECT_EQ(tokenizer.tokenIds(std::vector<std::string>{"a", "?", "xy", "b"}), (std::vector<int>{1, -4, 2}));
  // Blank lines are skipped wherever they stand, the first line and the last too.
  const auto blanks = LuxTtsTokenizer::parse("\n_\t0\n\na\t1\n\n");
  EXPECT_EQ(blanks.tokenToId(), (LuxTtsTokenizer::parse("_\t0\na\t1").tokenToId()));
  EXPECT_EQ(blanks.tokenToId().size(), 2u);
  // A text's first line feed ends its first line whatever byte lies before the text.
  const std::string afterReturn = "\r\n_\t0\na\t1\n";
  // The view starts at the line feed, with the carriage return just before it in memory. The line
  // splitter must not look there, or the line feed would not count as a break.
  EXPECT_EQ(LuxTtsTokenizer::parse(std::string_view(afterReturn).substr(1)).tokenToId(), blanks.tokenToId());
}

TEST(LuxTtsTokenizer, RefusesMalformedFilesNamingTheLine) {
  // In the CR LF case no line feed counts as a break, so the whole text is one line, and its id
  // stops being a number at the first carriage return. A repeated token is refused even with the
  // same id.
  const std::pair<const char*, const char*> cases[] = {
      {"_\t0\na\t1\tx\n", "LuxTTS tokenizer failure: malformed tokens.txt line: a\t1\tx"},
      {"_\t0\na 1\n", "LuxTTS tokenizer failure: malformed tokens.txt line: a 1"},
      {"_\t0\na\t\n", "LuxTTS tokenizer failure: malformed tokens.txt line: a\t"},
      {"_\t0\na\t 1\n", "LuxTTS tokenizer failure: malformed tokens.txt line: a\t 1"},
      {"_\t0\na\t1.5\n", "LuxTTS tokenizer failure: malformed tokens.txt line: a\t1.5"},
      {"_\t0\na\t+-1\n", "LuxTTS tokenizer failure: malformed tokens.txt line: a\t+-1"},
      {"_\t0\r\na\t1\r\n", "LuxTTS tokenizer failure: malformed tokens.txt line: _\t0\r\na\t1\r\n"},
      {"_\t0\na\t1\na\t1\n", "LuxTTS tokenizer failure: duplicate token: a"},
      {"a\t1\nb\t2\n", "LuxTTS tokenizer failure: tokens.txt has no pad token '_'"},
      {"", "LuxTTS tokenizer failure: tokens.txt has no pad token '_'"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(tokenizerFailure(text), message) << text;
}

TEST(LuxTtsTokenizer, ReportsAnUnreadableFileWithItsPath) {
  quillory::files::PrivateTempDir folder("luxtts-tokenizer");
  try {
    LuxTtsTokenizer(folder.path() / "tokens.txt");
    ADD_FAILURE();
  } catch (const LuxTtsError& error) {
    // Only the start is compared, because the system's own error text follows the path.
    EXPECT_EQ(std::string(error.what()).rfind("LuxTTS tokenizer failure: cannot read " + (folder.path() / "tokens.txt").string() + ": ", 0), 0u);
  }
}

TEST(LuxTtsTokenizer, SkipsScalarsOutsideTheVocabularyWithOneSortedWarning) {
  const auto tokenizer = LuxTtsTokenizer::parse("_\t0\na\t1\ne\t2\n");
  quillory::ScopedLogCapture capture;
  // z is missing twice but listed once, and after x, although it comes first in the input.
  EXPECT_EQ(tokenizer.tokenIds(std::string_view("azaxz")), (std::vector<int>{1, 1}));
  EXPECT_EQ(tokenizer.tokenIds(std::string_view("e\u0301")), (std::vector<int>{2}));  // e + combining acute
  // Empty input must log nothing: the capture below holds just the two earlier warnings.
  EXPECT_TRUE(tokenizer.tokenIds(std::string_view("")).empty());
  EXPECT_EQ(capture.sink().messages(),
            (std::vector<std::string>{"Skipped OOV phoneme tokens: x z", "Skipped OOV phoneme tokens: \u0301"}));
}

}  // namespace
}  // namespace sonwick
