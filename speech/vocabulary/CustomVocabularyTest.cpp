/*
 * Checks both vocabulary file formats, the cleaning of terms, the JSON round trip and the
 * constants that tune biasing. The fixture writes each sample to a new temporary file and captures
 * the log, so that terms and messages can be compared exactly. The last two tests need no files:
 * one walks the borders of the vocabulary size tiers, the other sets an environment variable,
 * reads the constant that depends on it and removes the variable again.
 */
#include "speech/vocabulary/CustomVocabulary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/vocabulary/ContextBiasingConstants.h"

namespace sonwick {
namespace {

// GoogleTest builds the fixture anew for each test, so file numbers and captured messages do not
// carry over from one test to the next.
class CustomVocabularyTest : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& content) {
    // Numbered names (vocab1, vocab2, ...) keep the files written earlier in the same test intact.
    const auto path = dir.path() / ("vocab" + std::to_string(++files));
    // Binary mode keeps "\r\n" and the invalid UTF-8 byte as they are. The unnamed stream is
    // destroyed at the end of the statement, which closes the file before its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  quillory::files::PrivateTempDir dir{"vocabulary-test"};
  quillory::ScopedLogCapture capture;
  int files = 0;
};

TEST_F(CustomVocabularyTest, SimpleTextLines) {
  struct Case {
    const char* line;
    // Absent when the line must yield no term.
    std::optional<std::string> text;
    std::optional<std::vector<std::string>> aliases;
  };
  // Covers a trailing comma and a blank piece, both dropped; a colon with nothing on one side; a
  // second colon, which belongs to the alias; and "#", which matters only at the start of a line.
  const Case cases[] = {
      {"tachycardia: tacky cardia, tacky cardio,", "tachycardia", std::vector<std::string>{"tacky cardia", "tacky cardio"}},
      {"Term: a, , b", "Term", std::vector<std::string>{"a", "b"}},
      {"Term:", "Term", std::nullopt},
      {": alias", std::nullopt, std::nullopt},
      {"a:b:c", "a", std::vector<std::string>{"b:c"}},
      {"# a comment", std::nullopt, std::nullopt},
      {"A# minor", "A# minor", std::nullopt},
      {"  [bracketed]  ", "[bracketed]", std::nullopt},
  };
  for (const auto& c : cases) {
    // The added CR LF makes sure that the line ending neither sticks to the text nor produces an
    // extra term.
    const auto context = CustomVocabularyContext::loadVocabularyFile(write(std::string(c.line) + "\r\n"));
    if (!c.text) {
      EXPECT_TRUE(context.terms.empty()) << c.line;
      continue;
    }
    ASSERT_EQ(context.terms.size(), 1u) << c.line;
    EXPECT_EQ(context.terms[0].text, *c.text);
    EXPECT_EQ(context.terms[0].aliases, c.aliases) << c.line;
    EXPECT_EQ(context.terms[0].weight, 10.0f);
  }
  EXPECT_TRUE(capture.sink().messages().empty());  // the plain format logs nothing
}

TEST_F(CustomVocabularyTest, FormatIsChosenByTheFirstByteAndDefaultsFillTheRest) {
  // A file of nothing but white space takes the plain format and is no error. The defaults seen
  // here are the struct's initial values.
  const auto empty = CustomVocabularyContext::loadVocabularyFile(write(" \n\t\r\n"));
  EXPECT_TRUE(empty.terms.empty());
  EXPECT_EQ(empty.alpha, 0.5f);
  EXPECT_EQ(empty.minTermLength, 3);

  // The brace is found behind a line break and spaces. The null alpha must act like a missing one,
  // and 1.7 and -0.2 must be limited to 1 and 0.
  const auto json = CustomVocabularyContext::loadVocabularyFile(
      write("\n  {\"terms\": [{\"text\": \"Quillory\", \"minSimilarity\": 1.7}, {\"text\": \"x\", \"minSimilarity\": -0.2}],"
            " \"minTermLength\": 5, \"alpha\": null}"));
  EXPECT_EQ(json.alpha, 0.5f);
  EXPECT_EQ(json.minTermLength, 5);
  EXPECT_EQ(json.minSimilarity, 0.52f);
  ASSERT_EQ(json.terms.size(), 2u);
  EXPECT_EQ(json.terms[0].minSimilarity, 1.0f);
  EXPECT_EQ(json.terms[1].minSimilarity, 0.0f);
  EXPECT_EQ(json.terms[0].textLowercased, "quillory");
  // A file that sets nothing gets the defaults.
  const auto bare = CustomVocabularyContext::loadVocabularyFile(write("{\"terms\": []}"));
  // These come from load's own fallbacks; minTermLength and alpha must match what the blank file
  // gave.
  EXPECT_EQ(bare.minTermLength, 3);
  EXPECT_EQ(bare.alpha, 0.5f);
  EXPECT_EQ(bare.minCtcScore, -12.0f);
  EXPECT_EQ(bare.minSimilarity, 0.52f);
  EXPECT_EQ(bare.minCombinedConfidence, 0.54f);

  // JSON that breaks off, a term that is a bare string, and an object without "terms".
  EXPECT_THROW(CustomVocabularyContext::loadVocabularyFile(write("{\"terms\": [")), std::exception);
  EXPECT_THROW(CustomVocabularyContext::loadVocabularyFile(write("{\"terms\": [\"bare\"]}")), std::exception);
  EXPECT_THROW(CustomVocabularyContext::loadVocabularyFile(write("{}")), std::exception);
  // In UTF-8, 0xE9 opens a three-byte sequence, but a line feed follows, so the text is invalid.
  const auto latin1 = write("caf\xe9\n");
  EXPECT_THAT([&] { CustomVocabularyContext::loadFromSimpleFormat(latin1); },
              ::testing::ThrowsMessage<VocabularyFileError>(
                  ::testing::StrEq("The vocabulary file " + latin1.string() + " is not UTF-8 text")));
  // The last part of the message is the system's own text for a missing file, so this check
  // depends on the platform's wording.
  EXPECT_THAT([&] { CustomVocabularyContext::loadVocabularyFile(dir.path() / "missing"); },
              ::testing::ThrowsMessage<VocabularyFileError>(::testing::StrEq(
                  "The vocabulary file " + (dir.path() / "missing").string() + " could not be read: No such file or directory")));
}

TEST_F(CustomVocabularyTest, JsonTermsAreCleanedAndTheirWarningsLogged) {
  // In a raw string the escapes reach the JSON parser untouched, and it turns them into the
  // accented letter, the tabs and the line break.
  const auto context = CustomVocabularyContext::load(write(R"({"terms": [
      {"text": "Zo\u00eb"}, {"text": "R2-D2", "aliases": ["\t", "artoo"]}, {"text": "\t"}, {"text": "   "},
      {"text": "line\nbreak"}]})"));
  // Of the five terms only the lone tab is dropped.
  ASSERT_EQ(context.terms.size(), 4u);
  EXPECT_EQ(context.terms[0].text, "Zo\u00eb");
  EXPECT_EQ(context.terms[1].aliases, std::vector<std::string>{"artoo"});
  // A space is no control character and sanitizeTerm does not trim, so this term stays and logs
  // nothing.
  EXPECT_EQ(context.terms[2].text, "   ");
  EXPECT_EQ(context.terms[3].text, "linebreak");
  // The messages follow the order of the file. The tab alias of "R2-D2" leaves no trace, because
  // warnings about aliases are dropped.
  EXPECT_EQ(capture.sink().messages(),
            (std::vector<std::string>{
                "Term 'Zo\u00eb': contains diacritics - consider adding ASCII alias",
                "Term 'R2-D2': contains numbers, contains unusual characters",
                "Term '\t': contains control characters",
                "Term '\t' is empty after sanitization, skipping",
                "Term 'line\nbreak': contains control characters",
            }));
}

TEST_F(CustomVocabularyTest, TermsRoundTripThroughJsonWithoutTheDerivedField) {
  // tokenIds is left absent to show that it is omitted from the JSON rather than written as null.
  const CustomVocabularyTerm term("NASA", 2.0f, std::vector<std::string>{"nasa"}, std::nullopt, std::vector<int>{4, 5}, 0.7f);
  const auto encoded = term.toJson();
  EXPECT_FALSE(encoded.contains("textLowercased"));
  EXPECT_FALSE(encoded.contains("tokenIds"));
  // Goes through printed text, so the digits written for 0.7f are covered as well. Equality
  // includes textLowercased, which the constructor derives again.
  EXPECT_EQ(CustomVocabularyTerm::fromJson(quillory::json::Json::parse(encoded.dump())), term);
}

TEST(ContextBiasingConstantsTest, VocabularySizeTiers) {
  using ContextBiasingConstants::rescorerConfig;
  // Sizes on both sides of each border: 10 and 11, 100 and 101. Only the similarity changes
  // between tiers; the other value stays 4.5.
  const std::pair<int, float> tiers[] = {{0, 0.50f}, {10, 0.50f}, {11, 0.55f}, {100, 0.55f}, {101, 0.60f}, {5000, 0.60f}};
  for (const auto& [size, similarity] : tiers) {
    EXPECT_EQ(rescorerConfig(size), (ContextBiasingConstants::VocabSizeConfig{similarity, 4.5f})) << size;
  }
}

TEST(ContextBiasingConstantsTest, EnvironmentOverrides) {
  namespace c = ContextBiasingConstants;
  struct Case {
    const char* name;
    const char* value;
    // A function, not a value: the table is built before the loop sets a variable, so the constant
    // has to be read later.
    std::function<bool()> check;
  };
  // The integer reader takes a leading plus but falls back to 1 on a leading space, a fraction,
  // empty text or a number too large. The float reader falls back to 2 when a space stands on
  // either side, and accepts hexadecimal: 0x1p2 is 1 * 2^2 = 4. "off " and "disabled" are not
  // known spellings, so the rescue stays on. A minimum similarity of 2 is passed through, not
  // limited to 1.
  const Case cases[] = {
      {"QORVA_CBW_TAPER_PIVOT", "4", [] { return c::defaultShortTermCbwTaperPivot() == 4; }},
      {"QORVA_CBW_TAPER_PIVOT", "+4", [] { return c::defaultShortTermCbwTaperPivot() == 4; }},
      {"QORVA_CBW_TAPER_PIVOT", " 4", [] { return c::defaultShortTermCbwTaperPivot() == 1; }},
      {"QORVA_CBW_TAPER_PIVOT", "4.0", [] { return c::defaultShortTermCbwTaperPivot() == 1; }},
      {"QORVA_CBW_TAPER_PIVOT", "", [] { return c::defaultShortTermCbwTaperPivot() == 1; }},
      {"QORVA_CBW_TAPER_PIVOT", "99999999999999999999", [] { return c::defaultShortTermCbwTaperPivot() == 1; }},
      {"QORVA_CBW_TAPER_EXP", "1.5", [] { return c::defaultShortTermCbwTaperExponent() == 1.5f; }},
      {"QORVA_CBW_TAPER_EXP", "1.5 ", [] { return c::defaultShortTermCbwTaperExponent() == 2.0f; }},
      {"QORVA_CBW_TAPER_EXP", " 1.5", [] { return c::defaultShortTermCbwTaperExponent() == 2.0f; }},
      {"QORVA_CBW_TAPER_EXP", "0x1p2", [] { return c::defaultShortTermCbwTaperExponent() == 4.0f; }},
      {"QORVA_SPOTTER_RESCUE", "OFF", [] { return !c::defaultSpotterRescueEnabled(); }},
      {"QORVA_SPOTTER_RESCUE", "No", [] { return !c::defaultSpotterRescueEnabled(); }},
      {"QORVA_SPOTTER_RESCUE", "disabled", [] { return c::defaultSpotterRescueEnabled(); }},
      {"QORVA_SPOTTER_RESCUE", "off ", [] { return c::defaultSpotterRescueEnabled(); }},
      // The switch reader itself: a spelling of "on" reads as on, not as the fallback.
      {"QORVA_SPOTTER_RESCUE", "TRUE", [] { return c::envBool("QORVA_SPOTTER_RESCUE") == true; }},
      {"QORVA_SPOTTER_RESCUE", "1", [] { return c::envBool("QORVA_SPOTTER_RESCUE") == true; }},
      {"QORVA_SPOTTER_RESCUE", "Yes", [] { return c::envBool("QORVA_SPOTTER_RESCUE") == true; }},
      {"QORVA_SPOTTER_RESCUE", "on", [] { return c::envBool("QORVA_SPOTTER_RESCUE") == true; }},
      {"QORVA_SPOTTER_RESCUE", "0", [] { return c::envBool("QORVA_SPOTTER_RESCUE") == false; }},
      {"QORVA_SPOTTER_RESCUE", "", [] { return c::envBool("QORVA_SPOTTER_RESCUE") == std::nullopt; }},
      {"QORVA_SPOTTER_MIN_SIM", "2", [] { return c::defaultSpotterRescueMinSimilarity() == 2.0f; }},
  };
  for (const auto& testCase : cases) {
    ::setenv(testCase.name, testCase.value, 1);
    // EXPECT lets the loop go on after a failed check, so the variable is still removed; an ASSERT
    // would return and leave it set for later tests.
    EXPECT_TRUE(testCase.check()) << testCase.name << "='" << testCase.value << "'";
    ::unsetenv(testCase.name);
  }
  // The cases leave nothing set, so this reads the fallback.
  EXPECT_EQ(c::defaultSpotterRescueMultiWordMinSimilarity(), 0.5f);
}

}  // namespace
}  // namespace sonwick
