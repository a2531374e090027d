#include "speech/tts/supertonic3/Supertonic3TextChunker.h"

#include <gtest/gtest.h>

#include "platform/text/Unicode.h"
#include "speech/tts/supertonic3/Supertonic3Constants.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"
#include "speech/tts/supertonic3/Supertonic3UnicodeProcessor.h"

namespace sonwick {
namespace {

using Supertonic3TextChunker::chunksForModel;
using Supertonic3TextChunker::chunkText;
using Chunks = std::vector<std::string>;

std::string sentence(char letter, std::size_t length) {  // "aaaa aaaa ... a." of `length` characters
  std::string text;
  while (text.size() + 1 < length) text += (text.size() % 5 == 4) ? ' ' : letter;
  return text + ".";
}

TEST(Supertonic3TextChunkerTest, ChunkTextPrefersParagraphsSentencesCommasWords) {
  const std::string s30a = sentence('a', 30), s30b = sentence('b', 30), s30c = sentence('c', 30);
  const std::string hundred = std::string(9, 'w') + " " + std::string(9, 'x') + " " + std::string(9, 'y') + " " +
                              std::string(9, 'z') + " " + std::string(9, 'v') + " " + std::string(9, 'u') + " " +
                              std::string(9, 't') + " " + std::string(9, 's') + " " + std::string(9, 'r') + " " +
                              std::string(9, 'q');
  const std::string longWord(80, 'k');
  struct Case {
    std::string text;
    int maxLength;
    Chunks expected;
  } cases[] = {
      {"", 70, {}},
      {" \n\n \t\n", 70, {}},
      {"  First one.  \n \n  Second one.  ", 70, {"First one.", "Second one."}},
      {"One\n\n\n\nTwo\nstill two", 70, {"One", "Two\nstill two"}},
      {s30a + " " + s30b + " " + s30c, 70, {s30a + " " + s30b, s30c}},
      {s30a + " " + s30b + " " + s30c, 61, {s30a + " " + s30b, s30c}},
      {s30a + " " + s30b + " " + s30c, 60, {s30a, s30b, s30c}},
      {"Dr. Smith arrived. He sat.", 20, {"Dr. Smith arrived.", "He sat."}},
      {"Mr. X met XDr. Y today. Then left.", 30, {"Mr. X met XDr. Y today.", "Then left."}},
      {"DR. Who came! Fine? Yes.", 12, {"DR.", "Who came!", "Fine? Yes."}},
      // Each mark ends a sentence: words alone would pack "Go on? Yes" together.
      {"Go on? Yes no.", 10, {"Go on?", "Yes no."}},
      {"Go on! Yes no.", 10, {"Go on!", "Yes no."}},
      {"Go on. Yes no.", 10, {"Go on.", "Yes no."}},
      {"Go on?Yes no.", 10, {"Go on?Yes", "no."}},
      {hundred, 70, {hundred.substr(0, 69), hundred.substr(70)}},
      {hundred, 69, {hundred.substr(0, 69), hundred.substr(70)}},
      {hundred, 68, {hundred.substr(0, 59), hundred.substr(60)}},
      {"alpha beta gamma, delta epsilon zeta, eta theta iota, kappa lambda", 40,
       {"alpha beta gamma, delta epsilon zeta", "eta theta iota, kappa lambda"}},
      {"tiny " + longWord + " end", 20, {"tiny", longWord, "end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(chunkText(c.text, c.maxLength), c.expected) << c.text;
  // Every white space of the pattern language joins two line feeds into a paragraph break and
  // follows a sentence mark; a vertical tab is none of it.
  for (const std::string space : {"\t", "\f", "\r", " ", "\u00A0", "\u2028", "\u2029", "\u3000"}) {
    EXPECT_EQ(chunkText("One\n" + space + "\nTwo", 70), (Chunks{"One", "Two"})) << int(space[0]);
    EXPECT_EQ(chunkText("Go on." + space + "Yes no.", 10), (Chunks{"Go on.", "Yes no."})) << int(space[0]);
  }
  EXPECT_EQ(chunkText("One\n\v\nTwo", 70), Chunks{"One\n\v\nTwo"});
  EXPECT_EQ(chunkText("Go on.\vYes no.", 10), (Chunks{"Go on. Yes", "no."}));
}

TEST(Supertonic3TextChunkerTest, AbbreviationsDoNotEndSentences) {
  const std::string run = "Mr. Mr. Mr. Mr. Mr. Mr. Mr. Mr. Mr. Mr. Mr. Mr. Al. Be.";
  struct Case {
    std::string text;
    int maxLength;
    Chunks expected;
  } cases[] = {
      // The white space before the mark does not count, a run of abbreviations is one sentence,
      // and a part of one at the start of the text ("r.") or with another mark ("Mr!") ends one.
      {"Go Mr . Al. Be.", 10, {"Go Mr .", "Al.", "Be."}},
      {"Go Mr .  \t. Al. Be.", 10, {"Go Mr . .", "Al. Be."}},
      {"r. Go on. Be.", 6, {"r.", "Go on.", "Be."}},
      {"We met e.g. Ph.D. Al. Be.", 14, {"We met e.g.", "Ph.D. Al.", "Be."}},
      {"Yes Mr.\tAl. Be.", 8, {"Yes Mr.", "Al.", "Be."}},
      {"Yes Mr! Al. Be.", 8, {"Yes Mr!", "Al. Be."}},
      {run, 12, {"Mr. Mr. Mr.", "Mr. Mr. Mr.", "Mr. Mr. Mr.", "Mr. Mr. Mr.", "Al.", "Be."}},
  };
  for (const auto& c : cases) EXPECT_EQ(chunkText(c.text, c.maxLength), c.expected) << c.text;
  // Every abbreviation keeps "Al." in its sentence, which is then cut between words; a word that is
  // none ends its sentence, and "Al. Be." is packed into one chunk.
  for (const std::string abbreviation : {"Dr.", "Mr.", "Mrs.", "Ms.", "Prof.", "Sr.", "Jr.", "St.", "Ave.", "Rd.",
                                         "Blvd.", "Dept.", "Inc.", "Ltd.", "Co.", "Corp.", "etc.", "vs.", "i.e.",
                                         "e.g.", "Ph.D."}) {
    const std::string first = "Yes " + abbreviation;
    EXPECT_EQ(chunkText(first + " Al. Be.", static_cast<int>(first.size())), (Chunks{first, "Al.", "Be."}))
        << abbreviation;
  }
  EXPECT_EQ(chunkText("Yes Blv. Al. Be.", 8), (Chunks{"Yes Blv.", "Al. Be."}));
}

TEST(Supertonic3TextChunkerTest, ChunkLimitFollowsTheLanguage) {
  // 63 characters of words: one chunk for Latin languages (70), cut for ko and ja (57).
  std::string text;
  for (int i = 0; i < 12; ++i) text += (i ? " " : "") + std::string("abcd");
  text += " ab.";
  ASSERT_EQ(quillory::text::graphemeCount(text), 63U);
  EXPECT_EQ(chunksForModel(text, "EN").size(), 1U);
  // Every language of the model, each on its own limit.
  for (const auto language : Supertonic3Constants::availableLanguages) {
    const bool cjk = language == "ko" || language == "ja";
    EXPECT_EQ(chunksForModel(text, language).size(), cjk ? 2U : 1U) << language;
  }
  // At the 57 of ko and ja and just past it.
  const std::string fits = text.substr(0, 56) + ".";
  EXPECT_EQ(chunksForModel(fits, "ja"), Chunks{fits});
  EXPECT_EQ(chunksForModel(text.substr(0, 57) + ".", "ko").size(), 2U);
}

// What the model reads of a chunk, without tags, spaces or the full stops preprocessing adds.
std::u32string modelScalars(const std::string& chunk, const std::string& language) {
  const std::u32string all = quillory::text::scalars(Supertonic3UnicodeProcessor::preprocess(chunk, language));
  const std::size_t tag = language.size() + 2;
  std::u32string kept;
  for (const char32_t c : all.substr(tag, all.size() - 2 * tag - 1)) {
    if (c != U' ' && c != U'.') kept += c;
  }
  return kept;
}

TEST(Supertonic3TextChunkerTest, ChunksThatDecomposePastTheRowAreSplitWithoutLoss) {
  // 57 Hangul syllables with final consonants decompose to 171 jamo; accented Latin letters to two
  // scalars each; a comma-rich text is first split after its commas.
  std::string korean;
  for (int i = 0; i < 57; ++i) korean += (i % 6 == 5) ? "\uD55C " : "\uAC01";  // 한 and 각
  std::string accented;
  for (int i = 0; i < 14; ++i) accented += (i ? " " : "") + std::string("\u00E9\u00E8\u00EA\u00EB");
  std::string commas;  // 68 characters, 124 scalars in seven pieces
  for (int i = 0; i < 7; ++i) commas += (i ? ", " : "") + std::string("\u00E9\u00E8\u00EA\u00EB\u00E9\u00E8\u00EA\u00EB");
  std::string unbroken(10, 'x');  // one word of 70 characters, 130 scalars
  for (int i = 0; i < 60; ++i) unbroken += "\u00E9";
  struct Case {
    std::string text;
    std::string language;
  } cases[] = {{korean, "ko"}, {accented, "fr"}, {commas, "es"}, {unbroken, "de"}};
  for (const auto& c : cases) {
    const Chunks chunks = chunksForModel(c.text, c.language);
    std::u32string read;
    for (const auto& chunk : chunks) {
      EXPECT_LE(Supertonic3UnicodeProcessor::preprocessedLength(chunk, c.language), 128U) << chunk;
      read += modelScalars(chunk, c.language);
    }
    EXPECT_GT(chunks.size(), 1U) << c.text;
    EXPECT_EQ(read, modelScalars(c.text, c.language)) << c.text;
  }
  // Split after the commas, the commas stay with their pieces.
  const Chunks afterCommas = chunksForModel(commas, "es");
  for (std::size_t i = 0; i + 1 < afterCommas.size(); ++i) EXPECT_EQ(afterCommas[i].back(), ',') << afterCommas[i];
}

TEST(Supertonic3TextChunkerTest, AWordPastTheRowIsSplitBetweenCharacters) {
  // 130 letters without a break: a row takes 118 of them, with the 9 tag scalars and the full stop.
  const Chunks chunks = chunksForModel(std::string(130, 'x'), "en");
  ASSERT_EQ(chunks.size(), 2U);
  EXPECT_EQ(chunks[0], std::string(118, 'x'));
  EXPECT_EQ(chunks[1], std::string(12, 'x'));
}

TEST(Supertonic3TextChunkerTest, ChunksWithNothingToSpeakAreDropped) {
  // Emoji alone preprocess to the bare tags; a full stop or a letter beside them is kept.
  EXPECT_EQ(chunksForModel("\U0001F600\U0001F389", "en"), Chunks{});
  EXPECT_EQ(chunksForModel("\U0001F600\n\nHi \U0001F389\n\n\U0001F680", "ko"), Chunks{"Hi \U0001F389"});
  EXPECT_EQ(chunksForModel("\U0001F600.", "ja"), Chunks{"\U0001F600."});
  EXPECT_EQ(chunksForModel("a", "en"), Chunks{"a"});
}

TEST(Supertonic3TextChunkerTest, ACharacterThatCannotFitIsTooLong) {
  // One character: a letter carrying 125 combining marks, 136 scalars once tagged and closed.
  std::string character = "a";
  for (int i = 0; i < 125; ++i) character += "\u0301";
  try {
    chunksForModel("ok " + character, "en");
    FAIL() << "the character was accepted";
  } catch (const Supertonic3Error& error) {
    EXPECT_EQ(error.kind(), Supertonic3Error::Kind::textTooLong);
    EXPECT_STREQ(error.what(), "Supertonic3 input chunk has 136 chars; max chunk length is 128.");
  }
  // With 117 marks the character fills the row exactly.
  character.resize(1 + 2 * 117);
  EXPECT_EQ(chunksForModel(character, "en"), Chunks{character});
}

}  // namespace
}  // namespace sonwick
