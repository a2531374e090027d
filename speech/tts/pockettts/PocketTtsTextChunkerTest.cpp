#include "speech/tts/pockettts/PocketTtsTextChunker.h"

#include <gtest/gtest.h>

#include "speech/tts/pockettts/PocketTtsTestModels.h"

namespace sonwick {
namespace {

namespace synth = PocketTtsSynthesizer;
using Strings = std::vector<std::string>;

// Single-character pieces: a text's token count is its character count plus one (the leading
// "▁"), so the limits below are easy to reason about.
const SentencePieceTokenizer& tokenizer() {
  static const SentencePieceTokenizer instance = pockettts_test::characterTokenizer();
  return instance;
}

synth::ChunkLimits limits(int maxTokens, int preferred = 50, PocketTtsLanguage language = PocketTtsLanguage::english) {
  return {tokenizer(), maxTokens, preferred, 0, language, 512};
}

TEST(PocketTtsTextChunker, SentencesEndAtTerminatorsButNotAtAbbreviationsInitialsOrNumbers) {
  using Language = PocketTtsLanguage;
  const std::vector<std::tuple<std::string, Language, Strings>> cases = {
      {"Dr. Smith arrived. He sat down.", Language::english, {"Dr. Smith arrived.", "He sat down."}},
      {"It costs 3.50 today. Really?! Yes.", Language::english, {"It costs 3.50 today.", "Really?!", "Yes."}},
      {"Is it? Stop! Now.", Language::english, {"Is it?", "Stop!", "Now."}},
      {"(He left.) Then he came back.", Language::english, {"(He left.)", "Then he came back."}},
      {"J. R. R. Tolkien wrote books. Done", Language::english, {"J. R. R. Tolkien wrote books.", "Done"}},
      // An initial is one upper-case scalar of up to four bytes; a lower-case one ends the sentence.
      {"\u00C9. Zola wrote. \U0001D400. B came. \U0001D41A. b came.", Language::english,
       {"\u00C9. Zola wrote.", "\U0001D400. B came.", "\U0001D41A.", "b came."}},
      {"Use e.g. this one.", Language::english, {"Use e.g. this one."}},
      {"Use e.g. this one.", Language::french24L, {"Use e.g.", "this one."}},
      {"M. Dupont arrive. Il part.", Language::english, {"M. Dupont arrive.", "Il part."}},
      {"Wait... what", Language::english, {"Wait...", "what"}},
      {"version 2.0 is out", Language::english, {"version 2.0 is out"}},
      {"He said \u201CGo!\u201D Then left.", Language::english, {"He said \u201CGo!\u201D", "Then left."}},
      {"\u3000Dr. Who.", Language::english, {"Dr. Who."}},
      {"", Language::english, {}},
  };
  for (const auto& [text, language, sentences] : cases) {
    EXPECT_EQ(synth::splitSentences(text, language), sentences) << text;
  }
}

// Every abbreviation of each language keeps its period inside the sentence (written in lower case,
// so that no one-letter one passes as an initial); a word that is none ends it.
TEST(PocketTtsTextChunker, EveryAbbreviationOfEachLanguageKeepsTheSentenceGoing) {
  using Language = PocketTtsLanguage;
  const std::vector<std::pair<Language, Strings>> tables = {
      {Language::english,
       {"dr", "mr", "mrs", "ms", "prof", "sr", "jr", "st", "vs", "etc", "inc", "ltd", "co", "corp", "dept", "univ",
        "govt", "approx", "avg", "est", "gen", "gov", "hon", "sgt", "cpl", "pvt", "capt", "lt", "col", "maj", "cmdr",
        "adm", "rev", "sen", "rep", "e.g", "i.e"}},
      {Language::french24L,
       {"m", "mm", "mme", "mmes", "mlle", "mlles", "mtre", "mtres", "dr", "drs", "pr", "prs", "me", "mes", "st", "ste",
        "sts", "stes", "etc", "cf", "ibid", "op", "cit", "ndlr", "nb", "p", "pp", "vol", "chap", "tome", "fig", "av",
        "bd", "bld", "rte", "no", "nos"}},
  };
  for (const auto& [language, abbreviations] : tables) {
    for (const auto& abbreviation : abbreviations) {
      EXPECT_EQ(synth::splitSentences("See " + abbreviation + ". Smith here. Done.", language),
                (Strings{"See " + abbreviation + ". Smith here.", "Done."}))
          << abbreviation;
    }
    EXPECT_EQ(synth::splitSentences("See word. Smith here.", language), (Strings{"See word.", "Smith here."}));
  }
}

// Each closing mark after a terminator stays with the sentence it closes.
TEST(PocketTtsTextChunker, ClosingMarksStayWithTheirSentence) {
  for (const std::string mark : {"\"", "'", ")", "]", "\u00BB", "\u201D", "\u2019"}) {
    EXPECT_EQ(synth::splitSentences("He said go." + mark + " Then left.", PocketTtsLanguage::english),
              (Strings{"He said go." + mark, "Then left."}))
        << mark;
  }
  EXPECT_EQ(synth::splitSentences("He said go.\u00AB Then left.", PocketTtsLanguage::english),
            (Strings{"He said go.", "\u00AB Then left."}));
}

// The cache holds the voice, the chunk's tokens and its frame estimate: a chunk that fills it
// to the last position fits, one position short of that it does not.
TEST(PocketTtsTextChunker, AChunkMayFillTheCacheExactly) {
  const std::string text = "Hi there.";
  const std::size_t tokens = tokenizer().encode(text).size();
  const auto need = static_cast<int>(tokens) + synth::estimateMaxFrames(text);
  for (const std::int64_t voice : {0, 100}) {
    for (const int spare : {0, -1}) {
      const synth::ChunkLimits cache{tokenizer(), 50, 50, voice, PocketTtsLanguage::english,
                                     static_cast<int>(voice) + need + spare};
      EXPECT_EQ(cache.fitsPrepared(text, tokens), spare == 0) << voice << " " << spare;
    }
  }
}

TEST(PocketTtsTextChunker, ClausesSplitAtSeparatorsSpacedDashesAndBracketGroups) {
  using C = synth::Clause;
  EXPECT_EQ(synth::splitClauses("Well, if you ask me (and you did) the answer - in short - is no; but 1,000 people "
                                "disagree\u2026 fine"),
            (std::vector<C>{{"Well,", false},
                            {"if you ask me", true},
                            {"(and you did)", true},
                            {"the answer -", true},
                            {"in short -", true},
                            {"is no;", true},
                            {"but 1,000 people disagree\u2026", true},
                            {"fine", true}}));
  EXPECT_EQ(synth::splitClauses("A well-known fact: x(y) and [z] \u2013 or not."),
            (std::vector<C>{{"A well-known fact:", false},
                            {"x(y) and", true},
                            {"[z]", true},
                            {"\u2013", true},
                            {"or not.", true}}));
  EXPECT_EQ(synth::splitClauses("a,b"), (std::vector<C>{{"a,", false}, {"b", false}}));
  EXPECT_TRUE(synth::splitClauses("").empty());
}

TEST(PocketTtsTextChunker, WholeTextsSentencesAndMerges) {
  // Empty: one empty chunk.
  EXPECT_EQ(synth::chunkText("", limits(30)), (std::vector<synth::TextChunk>{{"", false}}));
  // Several sentences within the preferred size stay one chunk.
  EXPECT_EQ(synth::chunkText("  Hi there.  Bye.", limits(30)), (std::vector<synth::TextChunk>{{"Hi there. Bye.", false}}));
  // Together above the preferred size: two chunks, though each is short.
  EXPECT_EQ(synth::chunkText("Hi there. Bye now.", limits(60, 12)),
            (std::vector<synth::TextChunk>{{"Hi there.", false}, {"Bye now.", false}}));
  // Exactly at the preferred size (19 tokens) they stay one chunk; one token short of it, two.
  EXPECT_EQ(synth::chunkText("Hi there. Bye now.", limits(60, 19)),
            (std::vector<synth::TextChunk>{{"Hi there. Bye now.", false}}));
  EXPECT_EQ(synth::chunkText("Hi there. Bye now.", limits(60, 18)),
            (std::vector<synth::TextChunk>{{"Hi there.", false}, {"Bye now.", false}}));
  // Together within the preferred size (19 tokens), but not once prepared as a short text (27).
  EXPECT_EQ(synth::chunkText("Hi there. Bye now.", limits(20)),
            (std::vector<synth::TextChunk>{{"Hi there.", false}, {"Bye now.", false}}));
  // A sentence above the preferred size but within the limit stays whole.
  const std::string sentence = "The river runs past the old mill.";  // 34 characters, 35 tokens
  EXPECT_EQ(synth::chunkText(sentence, limits(40, 10)), (std::vector<synth::TextChunk>{{sentence, false}}));
}

TEST(PocketTtsTextChunker, LongSentencesSplitIntoClausesAndThenWords) {
  // 30 tokens at most, measured on the prepared text: "        First part here." takes 25 (the
  // eight blanks of a short text count), the first two clauses together 35; the last two fit
  // together (30). The continuation is mid-sentence, so the merge pass keeps it apart.
  const auto chunks = synth::chunkText("First part here, second part here, third part.", limits(30, 30));
  EXPECT_EQ(chunks, (std::vector<synth::TextChunk>{{"First part here,", false},
                                                   {"second part here, third part.", true}}));
  EXPECT_FALSE(limits(29).fits("second part here, third part.", false));
  EXPECT_TRUE(limits(25).fits("First part here,", false));
  EXPECT_FALSE(limits(24).fits("First part here,", false));

  // A clause ending in a decimal number absorbs the next one when the pair fits.
  EXPECT_EQ(synth::splitLongSentence("It rose 3.5, then fell, and stayed down", limits(26)),
            (Strings{"It rose 3.5, then fell,", "and stayed down"}));
  // The decimal clause goes with the one after it, not with the one before, and a comma marks
  // a decimal as a period does.
  const std::vector<std::pair<std::string, Strings>> decimals = {
      {"Up a bit, then 3.5, and stayed there", {"Up a bit,", "then 3.5, and stayed there"}},
      {"Up a bit, then 3,5, and stayed there", {"Up a bit,", "then 3,5, and stayed there"}},
      {"Up a bit, then 35, and stayed there", {"Up a bit, then 35,", "and stayed there"}},
  };
  for (const auto& [sentence, expected] : decimals) EXPECT_EQ(synth::splitLongSentence(sentence, limits(30)), expected) << sentence;

  // A word that fits nowhere is cut between characters into the longest pieces that fit: ten
  // letters, with the eight blanks, the capital and the period of a short text. Nothing is dropped;
  // when not even one character fits, the word stays whole.
  const std::string ten(10, 'x');
  EXPECT_TRUE(limits(20).fits(ten, false));
  EXPECT_FALSE(limits(20).fits(ten + "x", false));
  EXPECT_EQ(synth::chunkText(ten + ten + ten + ten, limits(20)),
            (std::vector<synth::TextChunk>{{ten, false}, {ten, true}, {ten, true}, {ten, true}}));
  EXPECT_EQ(synth::splitByWords("ab " + ten + ten + "xx cd", limits(20)), (Strings{"ab", ten, ten, "xx", "cd"}));

  // Words: 30 one-letter words, at most 14 to a piece (2 tokens a word, 1 for the period). The
  // backward pass needs three pieces (2, 14, 14 words); the balanced ones hold 10 each.
  std::vector<std::string> letters;
  for (int i = 0; i < 30; ++i) letters.push_back(std::string(1, static_cast<char>('a' + i % 26)));
  const auto join = [&](std::size_t a, std::size_t b) {
    std::string out;
    for (std::size_t i = a; i < b; ++i) out += (i > a ? " " : "") + letters[i];
    return out;
  };
  EXPECT_TRUE(limits(30).fits(join(0, 14), false));
  EXPECT_FALSE(limits(30).fits(join(0, 15), false));
  EXPECT_EQ(synth::splitByWords(join(0, 30), limits(30)), (Strings{join(0, 10), join(10, 20), join(20, 30)}));
  // Four padded words do not fit 16 tokens where five unpadded ones do: two-word pieces.
  EXPECT_EQ(synth::splitByWords("aa bb cc dd ee ff gg hh ii jj", limits(16)),
            (Strings{"aa bb", "cc dd", "ee ff", "gg hh", "ii jj"}));
  EXPECT_EQ(synth::splitByWords("single", limits(3)), (Strings{"single"}));
  // A one-word tail takes the last word of a piece of two when both still fit.
  EXPECT_EQ(synth::splitByWords("aa bbbbb cccc", limits(21)), (Strings{"aa", "bbbbb cccc"}));

  // Dotted text is one long word: every chunk fits, and together they are the text.
  std::string dotted;
  for (int i = 0; i < 500; ++i) dotted += "a.";
  std::string joined;
  for (const auto& chunk : synth::chunkText(dotted, limits(30))) {
    EXPECT_TRUE(limits(30).fits(chunk.text, chunk.isMidSentence)) << chunk.text;
    joined += chunk.text;
  }
  EXPECT_EQ(joined, dotted);
}

}  // namespace
}  // namespace sonwick
