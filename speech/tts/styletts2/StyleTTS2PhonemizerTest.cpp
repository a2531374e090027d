#include "speech/tts/styletts2/StyleTTS2Phonemizer.h"

#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/tts/frontend/g2p/G2PModel.h"
#include "speech/tts/styletts2/StyleTTS2Error.h"
#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {

using Table = StyleTTS2Phonemizer::Table;

const Table kLower = {
    {"good", {"ɡ", "ʊ", "d"}}, {"morning", {"m", "ɔ", "ɹ", "n", "ɪ", "ŋ"}}, {"world", {"w", "ɜ", "ɹ", "l", "d"}},
    {"ai", {"A"}},             {"us", {"ʌ", "s"}},                          {"home", {"h", "O", "m"}},
    {"box", {"b", "ɑ", "X"}},  {"nasa", {"n", "æ", "s", "ə"}},                    {"now", {"n", "W"}},
    {"boy", {"b", "Y"}},
};
const Table kLetters = {{"A", {"A"}}, {"I", {"I"}}, {"U", {"j", "u"}}, {"S", {"ɛ", "s"}}, {"B", {"b", "i"}},
                        {"C", {"s", "i"}}};

class StyleTTS2PhonemizerTest : public ::testing::Test {
 protected:
  // The G2P model of an empty folder: every call fails, and the word is passed on as written.
  StyleTTS2Phonemizer make(Table lower = kLower, Table caseSensitive = kLetters) {
    return StyleTTS2Phonemizer(std::move(lower), std::move(caseSensitive), std::make_shared<G2PModel>(empty_.path()));
  }
  std::vector<std::string> logged(quillory::LogLevel level) const {
    std::vector<std::string> lines;
    for (const auto& record : log_.sink().records()) {
      if (record.level == level && record.category == "StyleTTS2Phonemizer") lines.push_back(record.message);
    }
    return lines;
  }
  quillory::testing::ScopedEnv ci_{"CI", std::nullopt};
  quillory::files::PrivateTempDir empty_{"styletts2-no-g2p"};
  mutable quillory::ScopedLogCapture log_;
};

TEST_F(StyleTTS2PhonemizerTest, WordsComeFromTablesLettersOrTheirOwnSpelling) {
  const auto phonemizer = make();
  struct Case {
    std::string text;
    std::string phonemes;
  } cases[] = {
      {"Good morning, world.", "ɡʊd mɔɹnɪŋ , wɜɹld ."},
      // Letter-name overrides are spelled from the per-letter entries, before the word table.
      {"AI", "eɪ aɪ"},
      {"US", "ju ɛs"},
      {"us", "ʌs"},
      // An acronym in a table is read from it; one that is not is spelled.
      {"NASA", "næsə"},
      {"CIA", "si aɪ eɪ"},
      // Diphthong shorthand is written out; other capitals in an entry stay.
      {"home box", "hoʊm bɑX"},
      {"now boy", "naʊ bɔɪ"},
      // Unknown words pass as written, once something else resolved.
      {"zork.", "zork ."},
      {"  \n", ""},
      // A symbol that no table knows is not guessed at: an emoji is skipped.
      {"good \U0001F600 morning\u2122", "ɡʊd mɔɹnɪŋ"},
  };
  for (const auto& c : cases) EXPECT_EQ(phonemizer.phonemize(c.text), c.phonemes) << c.text;
}

TEST_F(StyleTTS2PhonemizerTest, OverridesWithoutLettersTakeTheNormalPath) {
  const auto phonemizer = make(kLower, {});
  EXPECT_EQ(phonemizer.phonemize("AI"), "eɪ");
  EXPECT_EQ(logged(quillory::LogLevel::Notice),
            (std::vector<std::string>{"Letter-name override 'AI' unspellable (missing per-letter lexicon entries); "
                                      "falling back to the bundled pronunciation"}));
  // Six capitals are no acronym: the G2P model is asked (and fails here).
  log_.sink().clear();
  EXPECT_EQ(phonemizer.phonemize("ABCDEF good"), "ABCDEF ɡʊd");
  ASSERT_EQ(logged(quillory::LogLevel::Warning).size(), 1U);
  EXPECT_EQ(logged(quillory::LogLevel::Warning)[0].rfind("G2P failed for 'ABCDEF': ", 0), 0U);
}

TEST_F(StyleTTS2PhonemizerTest, NothingResolvedFailsQuotingTheInput) {
  const auto phonemizer = make();
  const std::string input = "Xyzzyqwertyuiopasdfghjklzxcvbnmxyzzyplughplover";
  try {
    phonemizer.phonemize(input);
    ADD_FAILURE();
  } catch (const StyleTTS2Error& error) {
    EXPECT_EQ(error.kind(), StyleTTS2Error::Kind::phonemizationFailed);
    EXPECT_EQ(std::string(error.what()), "StyleTTS2 phonemization failed: no words resolved by lexicon or G2P (input='" +
                                             input.substr(0, 40) + "')");
  }
  // Nor does a text of emoji alone, which holds nothing to speak.
  EXPECT_THROW(phonemizer.phonemize("\U0001F600 \U0001F389\u200D\U0001F680"), StyleTTS2Error);
  // The G2P model giving no answer (no models under CI) is logged and passes the word on as well.
  quillory::testing::ScopedEnv ci("CI", "1");
  log_.sink().clear();
  EXPECT_EQ(phonemizer.phonemize("Frobnicate!"), "Frobnicate !");
  EXPECT_EQ(logged(quillory::LogLevel::Notice), (std::vector<std::string>{"G2P returned nil for 'Frobnicate'; passing graphemes"}));
}

TEST_F(StyleTTS2PhonemizerTest, TheCountsLineNeedsAWordTable) {
  make().phonemize("good zork");
  EXPECT_EQ(logged(quillory::LogLevel::Debug),
            (std::vector<std::string>{"Phonemized 2 tokens \u2014 lexicon hits: 1, G2P fallback: 0"}));
  log_.sink().clear();
  EXPECT_EQ(make({}, {{"good", {"ɡ", "ʊ", "d"}}}).phonemize("good"), "ɡʊd");
  EXPECT_TRUE(logged(quillory::LogLevel::Debug).empty());
}

TEST_F(StyleTTS2PhonemizerTest, TheNeuralModelAnswersWhatTheTablesLack) {
  const auto phonemizer = StyleTTS2Phonemizer({}, {}, std::make_shared<G2PModel>(std::string(G2P_FIXTURES) + "/english"));
  const auto answer = phonemizer.phonemize("cat");
  EXPECT_FALSE(answer.empty());
  EXPECT_NE(answer, "cat");
  EXPECT_EQ(phonemizer.encode("cat").front(), 0);
}

TEST(StyleTTS2PhonemizerTokenizeTest, WordsKeepApostrophesHyphensAndDigits) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    V tokens;
  } cases[] = {
      {"don't state-of-the-art", {"don't", "state-of-the-art"}},
      {"it\u2019s", {"it", "\u2019", "s"}},
      {"Hi, there!", {"Hi", ",", "there", "!"}},
      {"3D & more", {"3D", "&", "more"}},
  };
  for (const auto& c : cases) EXPECT_EQ(StyleTTS2Phonemizer::tokenize(c.text), c.tokens) << c.text;
}

}  // namespace
}  // namespace sonwick
