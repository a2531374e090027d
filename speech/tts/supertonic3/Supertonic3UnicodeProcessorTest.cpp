/*
 * Checks the path from raw text to model input. preprocess is called directly and compared with
 * the exact string it must return, language tags included. process is then run on a small made-up
 * indexer table, so each expected id can be worked out by hand, together with the padding and the
 * mask beside it. The last tests cover the language check that can stop a whole batch, and
 * lengthToMask on its own.
 */
#include "speech/tts/supertonic3/Supertonic3UnicodeProcessor.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>

#include "speech/tts/supertonic3/Supertonic3Error.h"

namespace sonwick {
namespace {

struct PreprocessCase {
  const char* input;
  const char* language;
  const char* expected;
};

// Many rows test how two rewrites meet. In "item #4" the "#" turns into a blank and the doubled
// blank then shrinks to one; "me@home" gains blanks around "at", while "me @ home" doesn't end up
// with two. Empty or blank text gets its tags but no full stop.
TEST(Supertonic3UnicodeProcessorTest, PreprocessNormalisesAndTags) {
  // "a]" is the row that differs among the closing marks: the bracket becomes a blank and is
  // trimmed, so the text ends in a letter and gains a full stop. U+2015 isn't a closing mark, so
  // one is added after it too.
  const PreprocessCase cases[] = {
      {"", "en", "<en></en>"},
      {"  \n ", "en", "<en></en>"},
      {"Really?", "en", "<en>Really?</en>"},
      {"Wait\u2026", "en", "<en>Wait...</en>"},
      {"\u300C\u306F\u3044\u300D", "ja", "<ja>\u300C\u306F\u3044\u300D</ja>"},
      {"He said \u201Chi\u201D", "en", "<en>He said \"hi\"</en>"},
      {"a\u2013b don\u2019t", "en", "<en>a-b don't.</en>"},
      {"Room 12", "en", "<en>Room 12.</en>"},
      {"A & B \u2014 see e.g., item #4", "en", "<en>A & B - see for example, item 4.</en>"},
      {"mail me @ home", "en", "<en>mail me at home.</en>"},
      {"me@home", "en", "<en>me at home.</en>"},
      {"that is i.e., this", "en", "<en>that is that is, this.</en>"},
      {"Hi \U0001F600 there \U0001F1E9\U0001F1EA ok", "en", "<en>Hi there ok.</en>"},
      {"sun \u2600 and \u2764 love", "en", "<en>sun and love.</en>"},
      {"a_b [c] |d| x/y \u2192 z \u2190", "en", "<en>a b c d x y z.</en>"},
      {"\u2665\u2606\u2661\u00A9back\\slash", "en", "<en>backslash.</en>"},
      {"wait , what ! ok .", "en", "<en>wait, what! ok.</en>"},
      {"a ? b ; c : d 'e", "en", "<en>a? b; c: d'e.</en>"},
      {"say \"\"\"\"yes\"\"", "en", "<en>say \"yes\"</en>"},
      {"it''''s `` fine", "en", "<en>it's' fine.</en>"},
      {"\uFB01ne \uFF21", "en", "<en>fine A.</en>"},
      {"caf\u00E9", "fr", "<fr>cafe\u0301.</fr>"},
      // Each closing mark ends a text without a full stop.
      {"a.", "en", "<en>a.</en>"},
      {"a!", "en", "<en>a!</en>"},
      {"a;", "en", "<en>a;</en>"},
      {"a:", "en", "<en>a:</en>"},
      {"a,", "en", "<en>a,</en>"},
      {"a'", "en", "<en>a'</en>"},
      {"a\"", "en", "<en>a\"</en>"},
      {"a\u201C", "en", "<en>a\"</en>"},
      {"a\u2018", "en", "<en>a'</en>"},
      {"a)", "en", "<en>a)</en>"},
      {"a]", "en", "<en>a.</en>"},
      {"a}", "en", "<en>a}</en>"},
      {"a\u3002", "ja", "<ja>a\u3002</ja>"},
      {"a\u300D", "ja", "<ja>a\u300D</ja>"},
      {"a\u300F", "ja", "<ja>a\u300F</ja>"},
      {"a\u3011", "ja", "<ja>a\u3011</ja>"},
      {"a\u3009", "ja", "<ja>a\u3009</ja>"},
      {"a\u300B", "ja", "<ja>a\u300B</ja>"},
      {"a\u203A", "en", "<en>a\u203A</en>"},
      {"a\u00BB", "en", "<en>a\u00BB</en>"},
      {"a\uFF1F", "ja", "<ja>a?</ja>"},
      {"a\u2015", "en", "<en>a\u2015.</en>"},
      {"line\n\n\tbreak\u00A0space", "en", "<en>line break space.</en>"},
  };
  for (const auto& c : cases) {
    // The input is streamed so that a failure names its row.
    EXPECT_EQ(Supertonic3UnicodeProcessor::preprocess(c.input, c.language), c.expected) << c.input;
  }
}

// The letters on both sides keep a replacement blank from being trimmed: "a/b" must give "a b.",
// and so must the full-width U+FF0F. U+00B4 needs care, because Unicode decomposes it to a blank
// and U+0301, yet an apostrophe is expected here.
TEST(Supertonic3UnicodeProcessorTest, EveryReplacementMatchesItsCharacterAndWhatDecomposesToIt) {
  // Each member of the table between two letters, and the compatibility forms that decompose to
  // a member.
  const std::pair<const char*, const char*> cases[] = {
      {"\u2013", "-"},  {"\u2011", "-"},  {"\u2014", "-"},  {"_", " "},       {"\u201C", "\""}, {"\u201D", "\""},
      {"\u2018", "'"},  {"\u2019", "'"},  {"\u00B4", "'"},  {"`", "'"},       {"[", " "},        {"]", " "},
      {"|", " "},       {"/", " "},       {"#", " "},       {"\u2192", " "},  {"\u2190", " "},
      {"\uFF3F", " "},  {"\uFF3B", " "},  {"\uFF3D", " "},  {"\uFF5C", " "},  {"\uFF0F", " "},   {"\uFF03", " "},
      {"\uFF40", "'"},
  };
  for (const auto& [find, with] : cases) {
    EXPECT_EQ(Supertonic3UnicodeProcessor::preprocess(std::string("a") + find + "b", "en"),
              std::string("<en>a") + with + "b.</en>")
        << find;
  }
}

// Both ends of a range are tested in one text, and removal must leave no blank: the letters close
// up to "abc". U+2600 to U+27BF is covered by two adjoining ranges, so the kept neighbours are
// U+25FF, one below, and U+27C0, one above.
TEST(Supertonic3UnicodeProcessorTest, EachEmojiRangeIsRemovedToBothEnds) {
  const std::pair<const char*, const char*> ranges[] = {
      {"\U0001F300", "\U0001F64F"}, {"\U0001F680", "\U0001F6FF"}, {"\U0001F700", "\U0001F7FF"},
      {"\U0001F800", "\U0001F9FF"}, {"\U0001FA00", "\U0001FAFF"}, {"\u2600", "\u26FF"},
      {"\u2700", "\u27BF"},         {"\U0001F1E6", "\U0001F1FF"},
  };
  for (const auto& [first, last] : ranges) {
    EXPECT_EQ(Supertonic3UnicodeProcessor::preprocess(std::string("a") + first + "b" + last + "c", "en"), "<en>abc.</en>")
        << first;
  }
  // Just outside: kept.
  EXPECT_EQ(Supertonic3UnicodeProcessor::preprocess("a\u25FFb\u27C0c", "en"), "<en>a\u25FFb\u27C0c.</en>");
}

TEST(Supertonic3UnicodeProcessorTest, ProcessMapsScalarsThroughTheIndexer) {
  // Every scalar below 0x80 maps to its value + 1000; "~" (0x7E) and above are past the end.
  std::vector<std::int64_t> indexer(0x7E);
  // The offset of 1000 keeps ids that were looked up apart from the 0 of padding and the -1 of a
  // scalar outside the table.
  std::iota(indexer.begin(), indexer.end(), 1000);
  indexer['z'] = -7;  // negative entries are used as stored
  const Supertonic3UnicodeProcessor processor(indexer);

  const auto short_ = processor.process({"z~"}, {"en"});
  // "<en>z~.</en>": twelve scalars.
  ASSERT_EQ(short_.textIds.size(), 1U);
  const auto& row = short_.textIds[0];
  // Twelve scalars still give a row of 128, the rest being padding.
  ASSERT_EQ(row.size(), 128U);
  EXPECT_EQ(row[0], 1000 + '<');
  // The tag "<en>" fills positions 0 to 3, so the text itself starts at 4.
  EXPECT_EQ(row[4], -7);
  // "~" is 0x7E, equal to the table's size and so the first index past its end.
  EXPECT_EQ(row[5], -1);
  EXPECT_EQ(row[11], 1000 + '>');
  EXPECT_EQ(row[12], 0);
  EXPECT_EQ(row[127], 0);
  ASSERT_EQ(short_.textMasks.size(), 1U);
  // The masks have one more level than the ids: text, then a single row, then position.
  ASSERT_EQ(short_.textMasks[0].size(), 1U);
  const auto& mask = short_.textMasks[0][0];
  ASSERT_EQ(mask.size(), 128U);
  // The sum counts the ones, and the two checks after it place the border between positions 11 and
  // 12.
  EXPECT_EQ(std::accumulate(mask.begin(), mask.end(), 0.0F), 12.0F);
  EXPECT_EQ(mask[11], 1.0F);
  EXPECT_EQ(mask[12], 0.0F);

  // The first text comes to 210 scalars: 4 for the opening tag, 200 letters, a full stop and 5 for
  // the closing tag. It is cut at 128, so position 127 still holds an "a" and the closing tag is
  // lost.
  const auto long_ = processor.process({std::string(200, 'a'), "b"}, {"en", "na"});
  ASSERT_EQ(long_.textIds.size(), 2U);
  EXPECT_EQ(long_.textIds[0][127], 1000 + 'a');
  EXPECT_EQ(std::accumulate(long_.textMasks[0][0].begin(), long_.textMasks[0][0].end(), 0.0F), 128.0F);
  // "<na>" is four scalars long as well, so "b" lands at 4. The short text keeps its own row next
  // to the cut one.
  EXPECT_EQ(long_.textIds[1][4], 1000 + 'b');
}

TEST(Supertonic3UnicodeProcessorTest, LanguagesAreComparedExactly) {
  // An empty table is enough, since the call is expected to end in the language error.
  const Supertonic3UnicodeProcessor processor({});
  try {
    // The first language is valid and the second differs only in case, so one bad entry must fail
    // the whole call.
    processor.process({"hello", "hallo"}, {"en", "EN"});
    FAIL() << "EN was accepted";
  } catch (const Supertonic3Error& error) {
    EXPECT_EQ(error.kind(), Supertonic3Error::Kind::unsupportedLanguage);
    // The full text is compared, which fixes the order of the languages too, and the rejected one
    // must be quoted as it was passed.
    EXPECT_EQ(std::string(error.what()),
              "Supertonic3 unsupported language 'EN'. Available: en, ko, ja, ar, bg, cs, da, de, el, es, et, fi, fr, "
              "hi, hr, hu, id, it, lt, lv, nl, pl, pt, ro, ru, sk, sl, sv, tr, uk, vi, na");
  }
}

TEST(Supertonic3UnicodeProcessorTest, LengthToMaskCapsAtTheMaximum) {
  // The second argument is the width of each row. Length 0 gives no ones, 2 gives ones at
  // positions 0 and 1, and 9 is held to the width of 4.
  const auto masks = Supertonic3UnicodeProcessor::lengthToMask({0, 2, 9}, 4);
  ASSERT_EQ(masks.size(), 3U);
  EXPECT_EQ(masks[0][0], (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(masks[1][0], (std::vector<float>{1, 1, 0, 0}));
  EXPECT_EQ(masks[2][0], (std::vector<float>{1, 1, 1, 1}));
}

}  // namespace
}  // namespace sonwick
