/*
 * Pins the exact results of the text preparation steps, mostly through tables of inputs and
 * expected outputs that a loop runs through the function under test. Many rows sit on a limit,
 * such as four words against five or the last free cache position, so a shifted comparison shows
 * up at once. The failing input is usually streamed into the message, because the loop itself
 * would not tell which row broke. Each test builds its own data, so their order does not matter.
 */
#include "speech/tts/pockettts/PocketTtsTextPreparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/log/Logger.h"

namespace sonwick {
namespace {

namespace synth = PocketTtsSynthesizer;
using Language = PocketTtsLanguage;

TEST(PocketTtsTextPreparation, NormalisesQuotesAndWhitespace) {
  struct Case {
    std::string in;
    Language language;
    std::string out;
  };
  // The same guillemets appear under French and English: French turns them into plain quotes,
  // English must leave them alone.
  const std::vector<Case> cases = {
      {"  \u201CHi\u201D  there\n\nfriend  ", Language::english, "\"Hi\" there friend"},
      {"\u2018it\u2019s\u2019", Language::german, "'it's'"},
      {"\u00AB\u00A0Bonjour\u202F\u00BB", Language::french24L, "\" Bonjour \""},
      {"\u00AB Bonjour \u00BB", Language::english, "\u00AB Bonjour \u00BB"},
      {"\t\n ", Language::english, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(synth::normalizeText(c.in, c.language), c.out) << c.in;
}

TEST(PocketTtsTextPreparation, TerminalPunctuation) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Good morning", "Good morning."},   {"Wait, what?", "Wait, what?"},  {"first, second,", "first, second."},
      {"He said (go)", "He said (go)."},   {"(see above,", "(see above."}, {"(yes,)", "(yes.)"},
      {",", ""},                           {"...", "..."},                {"\u201Cfine\u201D", "\u201Cfine\u201D."},
      {"so \u2014 ", "so."},               {"", ""},                      {" ) ", " ) "},
      // Each closing mark after a terminal one, each terminal and continuation mark.
      {"Oui. \u00BB", "Oui. \u00BB"},     {"Stop!\u201D", "Stop!\u201D"},   {"Why?\u2019", "Why?\u2019"},
      {"Wait\u2026", "Wait\u2026"},       {"so \u2013 ", "so."},            {"so -", "so."},
      {"one; two:", "one; two."},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(synth::ensureTerminalPunctuation(in), out) << in;
}

TEST(PocketTtsTextPreparation, PreparesSentenceStartsAndShortTexts) {
  struct Case {
    std::string in;
    bool mid;
    std::string out;
    int frames;
  };
  const std::string pad(8, ' ');
  // The mid-sentence row has only four words, yet gets no padding, capital or period and just 1
  // frame. The empty row shows that padding is added even with no words, and the accented row that
  // the capital is made from a whole two-byte letter.
  const std::vector<Case> cases = {
      {"good morning", false, pad + "Good morning.", 3},
      {"this is a longer sentence here", false, "This is a longer sentence here.", 1},
      {"and then it ended", true, "and then it ended", 1},
      {"", false, pad, 3},
      {"42 apples", false, pad + "42 apples.", 3},
      {"one two three four", false, pad + "One two three four.", 3},   // four words: short
      {"one two three four five", false, "One two three four five.", 1},
      {"\u00E9t\u00E9 chaud", false, pad + "\u00C9t\u00E9 chaud.", 3},
      {"stra\u00DFe", false, pad + "Stra\u00DFe.", 3},
  };
  for (const auto& c : cases) {
    const auto prepared = synth::prepareText(c.in, c.mid, Language::english);
    EXPECT_EQ(prepared.text, c.out) << c.in;
    EXPECT_EQ(prepared.framesAfterEos, c.frames) << c.in;
  }
}

// The two estimates round in opposite directions: one word gives 31.25, raised to 32, in the first
// and 37.5, cut to 37, in the second. The eight leading blanks before "Good morning." must not
// count as words: (2 + 2) * 12.5 = 50.
TEST(PocketTtsTextPreparation, FrameEstimatesAndBudgets) {
  EXPECT_EQ(synth::estimateMaxFrames(""), 25);
  EXPECT_EQ(synth::estimateMaxFrames("one"), 32);
  EXPECT_EQ(synth::estimateMaxFrames("a b\tc\nd"), 50);
  EXPECT_EQ(synth::maxGenerationFrames(""), 25);
  EXPECT_EQ(synth::maxGenerationFrames("        Good morning."), 50);
  EXPECT_EQ(synth::maxGenerationFrames("one"), 37);
  EXPECT_EQ(synth::maxGenerationFrames("a b c d e f g h i j"), 150);

  EXPECT_EQ(synth::chunkTokenBudget(512, 125, 512), 386);
  EXPECT_EQ(synth::chunkTokenBudget(50, 125, 512), 50);
  EXPECT_EQ(synth::chunkTokenBudget(512, 510, 512), 1);
  EXPECT_EQ(synth::chunkTokenBudget(1, 0, 512), 1);
  // The row with 0 tokens and position -1 breaks two rules at once and so fixes which check comes
  // first.
  const std::vector<std::tuple<int, std::int64_t, std::string>> refusals = {
      {512, 511, "PocketTTS voice conditioning uses 511 of 512 cache positions, leaving too little room for generation"},
      {0, -1, "PocketTTS maxTokensPerChunk must be greater than zero"},
      {5, -1, "PocketTTS voice cache position cannot be negative"},
  };
  for (const auto& [max, position, message] : refusals) {
    try {
      synth::chunkTokenBudget(max, position, 512);
      // Reached only when the call did not throw; without it a missing refusal would pass
      // unnoticed.
      ADD_FAILURE() << message;
    } catch (const PocketTTSError& error) {
      EXPECT_EQ(error.message(), message);
    }
  }

  // A cloned voice fills its prompt's rows and the row before them; one of one row fills two.
  PocketTtsVoiceData cloned;
  for (const auto& [rows, position] : {std::pair{125, 126}, {1, 2}, {0, 0}, {-1, 0}}) {
    cloned.promptLength = rows;
    EXPECT_EQ(synth::voiceCachePosition(cloned), position) << rows;
  }
  PocketTtsVoiceData shipped;
  // The sequence length of 300 exceeds every layer offset, yet 210 is expected: it counts only
  // when there are no layers, as in the next case.
  shipped.cacheSnapshot = PocketTtsVoiceCacheSnapshot{{{{}, 200}, {{}, 210}, {{}, 205}}, 300};
  EXPECT_EQ(synth::voiceCachePosition(shipped), 210);
  shipped.cacheSnapshot = PocketTtsVoiceCacheSnapshot{{}, 140};
  EXPECT_EQ(synth::voiceCachePosition(shipped), 140);
}

TEST(PocketTtsTextPreparation, EmbeddingIdsOutsideTheTableAreClampedAndLogged) {
  PocketTtsConstantsBundle constants{{}, std::vector<float>(4001 * 1024), SentencePieceTokenizer(std::span<const std::uint8_t>{}), std::nullopt};
  // The last value of each row holds the row's own number, so back() tells which row was copied
  // and that the copy reached the row's full width.
  for (std::size_t row = 0; row < 4001; ++row) constants.textEmbedTable[row * 1024 + 1023] = static_cast<float>(row);
  // Has to be in place before embedTokens runs, or the two warnings compared below would not be
  // captured.
  quillory::ScopedLogCapture capture;
  const auto rows = synth::embedTokens({5, -3, 5000}, constants);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].back(), 5.0f);
  EXPECT_EQ(rows[1].back(), 0.0f);
  EXPECT_EQ(rows[2].back(), 4000.0f);
  EXPECT_EQ(rows[2].size(), 1024u);
  EXPECT_EQ(capture.sink().messages(), (std::vector<std::string>{"Token ID -3 out of range [0, 4001), clamping",
                                                                 "Token ID 5000 out of range [0, 4001), clamping"}));
  EXPECT_TRUE(synth::embedTokens({}, constants).empty());

  const auto bos = synth::makeBosLatentInput();
  EXPECT_EQ(bos.shape(), (quillory::ml::Shape{1, 1, 32}));
  EXPECT_TRUE(std::isnan(bos.value(31)));
  // Eight values more than the tensors hold, to show that the surplus is cut off and not written
  // past the end.
  std::vector<float> values(40);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i);
  EXPECT_EQ(synth::makeVectorInput(values).toFloats(), std::vector<float>(values.begin(), values.begin() + 32));
  EXPECT_EQ(synth::makeLatentInput(values).shape(), (quillory::ml::Shape{1, 1, 32}));
}

}  // namespace
}  // namespace sonwick
