#include <gtest/gtest.h>

#include "platform/errors/DomainError.h"
#include "platform/log/Logger.h"
#include "speech/tts/frontend/english/KokoroAneEnglishPhonemizer.h"
#include "speech/tts/frontend/lexicon/LexiconAssetCache.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {
namespace {

using Phonemizer = KokoroAneEnglishPhonemizer;
using Strings = std::vector<std::string>;

Phonemizer::Table words() {
  return {{"cat", {"k", "æ", "t"}}, {"dog", {"d", "ɔ", "ɡ"}}, {"bus", {"b", "ʌ", "s"}},  {"mother", {"m", "ʌ", "ð", "ə", "ɹ"}},
          {"in", {"ɪ", "n"}},       {"law", {"l", "ɔ"}},      {"nasa", {"n", "æ", "s", "ə"}}, {"ai", {"A"}},
          {"'tis", {"t", "ɪ", "z"}}, {"empty", {}},           {"us", {"ʌ", "s"}},
          // One stem for each voiceless and each sibilant ending of the possessive.
          {"cup", {"k", "ʌ", "p"}}, {"duck", {"d", "ʌ", "k"}}, {"cliff", {"k", "l", "ɪ", "f"}}, {"myth", {"m", "ɪ", "θ"}},
          {"fizz", {"f", "ɪ", "z"}}, {"wish", {"w", "ɪ", "ʃ"}}, {"beige", {"b", "A", "ʒ"}},
          {"church", {"ʧ", "ɜ", "ɹ", "ʧ"}}, {"judge", {"ʤ", "ʌ", "ʤ"}}};
}
Phonemizer::Table letters() {
  return {{"A", {"A"}}, {"I", {"I"}}, {"U", {"j", "u"}}, {"S", {"ɛ", "s"}}, {"F", {"ɛ", "f"}}, {"B", {"b", "i"}}};
}

// A fallback that answers "x" + the key for keys it knows, and records every key it gets.
struct Recording {
  Strings keys;
  std::set<std::string> known = {"zork", "zork's", "cats", "abcdef"};
  Phonemizer::Fallback fallback() {
    return [this](const std::string& key, std::stop_token) -> std::optional<Strings> {
      keys.push_back(key);
      if (!known.contains(key)) return std::nullopt;
      return Strings{"x", key};
    };
  }
};

TEST(KokoroAneEnglishPhonemizerTest, Texts) {
  const Phonemizer phonemizer(words(), letters(), {{"gif", "ʤɪf"}, {"blank", ""}}, {",", "!", "."});
  struct Case {
    const char* text;
    const char* expected;
    Strings fallbackKeys;
  };
  const Case cases[] = {
      {"cat, dog!", "kæt, dɔɡ!", {}},
      {", cat", ", kæt", {}},
      {"cat qqq, dog", "kæt, dɔɡ", {"qqq"}},  // the comma goes to the last element present
      {"cat; dog", "kæt dɔɡ", {}},             // not allowed: gone
      {"cat\u2019s", "kæts", {}},              // the typographic apostrophe is the ASCII one
      {"cat\u2018s cat\u02BCs", "kæts kæts", {}},  // so are the turned comma and the modifier letter
      {"bus's", "bʌsᵻz", {}},
      {"mother's", "mʌðəɹz", {}},
      {"dog's", "dɔɡz", {}},
      {"A's", "Az", {}},                       // the shortest possessive: a stem of one letter
      {"cup's duck's cliff's myth's", "kʌps dʌks klɪfs mɪθs", {}},
      {"fizz's wish's beige's church's judge's", "fɪzᵻz wɪʃᵻz bAʒᵻz ʧɜɹʧᵻz ʤʌʤᵻz", {}},
      {"'tis", "tɪz", {}},
      {"'cat", "kæt", {}},                     // no leading contraction: the apostrophe is a token
      {"cats'", "xcats", {"cats"}},            // plural possessive: the word, then the apostrophe
      {"AI US", "A I ju ɛs", {}},            // letter names even though the lexicon has them
      {"ai us", "A ʌs", {}},
      {"NASA", "næsə", {}},                    // an acronym in the lexicon uses it
      {"FAB", "ɛf A bi", {}},                // one that is absent is spelled
      {"ABCDEF", "xabcdef", {"abcdef"}},       // six letters go to the fallback
      {"in-law", "ɪn lɔ", {}},
      {"in-zork", "ɪn xzork", {"zork"}},
      {"in-qq", "", {"qq", "inqq"}},           // a part without result: the whole word, hyphens lost
      {"zork's", "xzork's", {"zork's"}},       // the stem is not looked up through the fallback
      {"mother-in-law's", "mʌðəɹ ɪn lɔz", {}},
      {"dog's-", "", {"dog's"}},
      {"--", "", {}},
      {"gif blank cat", "ʤɪf  kæt", {}},     // an empty custom entry is an empty element
      {"GIF", "ʤɪf", {}},                      // the custom lexicon by key
      {"empty", "", {"empty"}},                // an entry without tokens is no result
  };
  for (const auto& c : cases) {
    Recording recording;
    std::string result;
    try {
      result = phonemizer.phonemize(c.text, recording.fallback());
    } catch (const KokoroAneError& error) {
      EXPECT_EQ(error.message(), std::string("produced no phonemes for input '") + c.text + "'") << c.text;
    }
    EXPECT_EQ(result, c.expected) << c.text;
    EXPECT_EQ(recording.keys, c.fallbackKeys) << c.text;
  }
  const Phonemizer british(words(), letters(), {}, {}, true);
  Recording recording;
  EXPECT_EQ(british.phonemize("bus's", recording.fallback()), "bʌsɪz");
}

TEST(KokoroAneEnglishPhonemizerTest, Failures) {
  const Phonemizer phonemizer(words(), letters(), {}, {","});
  Recording recording;
  try {
    phonemizer.phonemize(" \n\t", recording.fallback());
    ADD_FAILURE();
  } catch (const KokoroAneError& error) {
    EXPECT_EQ(error.errorDescription(), "KokoroAne input processing failed: (empty input)");
  }
  {
    quillory::ScopedLogCapture logs;
    EXPECT_THROW(phonemizer.phonemize("  qq rr ", recording.fallback()), KokoroAneError);
    EXPECT_EQ(logs.sink().messages(), (Strings{"G2P returned nil for word 'qq' \u2014 skipping",
                                               "G2P returned nil for word 'rr' \u2014 skipping"}));
  }
  // A failing fallback ends the call after one warning.
  quillory::ScopedLogCapture logs;
  int calls = 0;
  const Phonemizer::Fallback failing = [&](const std::string&, std::stop_token) -> std::optional<Strings> {
    ++calls;
    throw std::runtime_error("model gone");
  };
  EXPECT_THROW(phonemizer.phonemize("cat qq rr", failing), std::runtime_error);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(logs.sink().messages(), Strings{"G2P failed on word 'qq': model gone"});

  // Letter-name words that cannot be spelled warn and go on down the pipeline.
  logs.sink().clear();
  const Phonemizer noLetters(words(), {{"X", {"ɛ", "k", "s"}}}, {}, {});
  EXPECT_EQ(noLetters.phonemize("AI", recording.fallback()), "A");
  EXPECT_EQ(logs.sink().messages(),
            Strings{"Letter-name override 'AI' unspellable (missing per-letter lexicon entries); falling back to the "
                    "bundled pronunciation"});

  // A raised stop token ends the call before the next word.
  std::stop_source stop;
  const Phonemizer::Fallback stopping = [&](const std::string&, std::stop_token) -> std::optional<Strings> {
    stop.request_stop();
    return Strings{"x"};
  };
  EXPECT_THROW(phonemizer.phonemize("qq cat", stopping, stop.get_token()), quillory::CancelledError);
}

TEST(KokoroAneEnglishPhonemizerTest, BritishNotation) {
  struct Case {
    const char* american;
    const char* british;
  };
  const Case cases[] = {
      {"ɹˈɛd", "ɹˈɛd"},     {"fˈɑɹ", "fˈɑː"},  {"hˈɪɹ", "hˈɪə"},   {"mʌðəɹ", "mʌðə"},  {"kˈɑ", "kˈɒ"},
      {"kˈɑɹd", "kˈɑːd"},   {"ɹ", "ɹ"},        {"kæt", "kat"},      {"ɡO", "ɡQ"},       {"bᵻɾəɹ", "bɪtə"},
      {"ɛɹˈi", "ɛɹˈi"},     {"tʊɹ", "tʊə"},    {"bɔɹn", "bɔːn"},    {"kɑʔ", "kɒt"},     {"hAɹ", "hAɹ"},
      // Each vowel the r lengthens or turns into a schwa, the "aw" and "eye" diphthongs too.
      {"bɜɹd", "bɜːd"},     {"ðɛɹ", "ðɛː"},    {"fIɹ", "fIə"},      {"ˈWɹ", "ˈWə"},     {"pjʊɹ", "pjʊə"},
      {"kɑɹˈ", "kɑːˈ"},     {"ɾ", "t"},        {"T", "t"},          {"ᵻ", "ɪ"},
      // Before every vowel, past a stress mark too, the r stays.
      {"fɑɹA", "fɒɹA"}, {"fɑɹI", "fɒɹI"}, {"fɑɹO", "fɒɹQ"}, {"fɑɹQ", "fɒɹQ"}, {"fɑɹW", "fɒɹW"},
      {"fɑɹY", "fɒɹY"}, {"fɑɹa", "fɒɹa"}, {"fɑɹæ", "fɒɹa"}, {"fɑɹe", "fɒɹe"}, {"fɑɹi", "fɒɹi"},
      {"fɑɹo", "fɒɹo"}, {"fɑɹu", "fɒɹu"}, {"fɑɹɑ", "fɒɹɒ"}, {"fɑɹɒ", "fɒɹɒ"}, {"fɑɹɔ", "fɒɹɔ"},
      {"fɑɹə", "fɒɹə"}, {"fɑɹɛ", "fɒɹɛ"}, {"fɑɹɜ", "fɒɹɜ"}, {"fɑɹɪ", "fɒɹɪ"}, {"fɑɹʊ", "fɒɹʊ"},
      {"fɑɹʌ", "fɒɹʌ"}, {"fɑɹᵊ", "fɒɹᵊ"}, {"fɑɹᵻ", "fɒɹɪ"}, {"fɑɹː", "fɒɹː"},
      {"fɑɹˈi", "fɒɹˈi"},   {"fɑɹˌo", "fɒɹˌo"},
  };
  for (const auto& c : cases) EXPECT_EQ(Phonemizer::convertToBritish(c.american), c.british) << c.american;
}

TEST(KokoroAneEnglishPhonemizerTest, Tokens) {
  EXPECT_EQ(Phonemizer::tokenize("don't 'em, it's' ok-ish (x)"),
            (Strings{"don't", "'em", ",", "it's", "'", "ok-ish", "(", "x", ")"}));
  // Each leading contraction keeps its apostrophe; any other word does not.
  EXPECT_EQ(Phonemizer::tokenize("'Cause 'til 'tis 'twas 'twere 'twix"),
            (Strings{"'Cause", "'til", "'tis", "'twas", "'twere", "'", "twix"}));
  EXPECT_EQ(Phonemizer::lookupKey("Ca-fé's"), "café's");
  EXPECT_EQ(Phonemizer::lookupKey("--"), "");
  // Decimal digits stay in a key, other numbers and symbols go. An apostrophe that ends the text
  // is a token of its own.
  EXPECT_EQ(Phonemizer::lookupKey("B2B x\u00B2!"), "b2bx");
  EXPECT_EQ(Phonemizer::tokenize("it '"), (Strings{"it", "'"}));
  EXPECT_EQ(Phonemizer::tokenize("'"), (Strings{"'"}));
  EXPECT_EQ(Phonemizer::tokenize("'90s"), (Strings{"'", "90s"}));  // a digit starts no contraction
}

// The lexicon generated from the CMU dictionary, loaded as an engine loads it.
TEST(KokoroAneEnglishPhonemizerTest, CommonWordsFromTheGeneratedLexicon) {
  LexiconAssetCache cache;
  std::unordered_set<std::string> symbols;
  for (const char* s : {"ˈ", "ˌ", "ɑ", "æ", "ʌ", "ə", "ɔ", "W", "I", "ɛ", "ɜ", "ɹ", "A", "ɪ", "i", "O", "Y", "ʊ",
                        "u", "b", "ʧ", "d", "ð", "f", "ɡ", "h", "ʤ", "k", "l", "m", "n", "ŋ", "p", "s", "ʃ", "t",
                        "θ", "v", "w", "j", "z", "ʒ"}) {
    symbols.insert(s);
  }
  cache.ensureLoaded(ENGLISH_FIXTURES, symbols, "us_lexicon_cache.json");
  const auto tables = cache.lexicons();
  const Phonemizer phonemizer(tables->word, tables->caseSensitive, {}, {",", "."});
  const std::string text =
      "the of and to a in is you that it he was for on are as with his they I at be this have from or one had "
      "by word but not what all were we when your can said there use an each which she do how their if will up "
      "other about out many then them these so some her would make like him into time has look two more write "
      "go see number no way could people my than first water been call who oil its now find long down day did "
      "get come made may part";
  std::size_t words = 0;
  for (std::size_t at = 0; at != std::string::npos; at = text.find(' ', at + 1)) ++words;
  ASSERT_EQ(words, 100u);
  Recording recording;
  const auto phonemes = phonemizer.phonemize(text, recording.fallback());
  EXPECT_TRUE(recording.keys.empty()) << recording.keys.front();  // every word is in the lexicon
  std::size_t spoken = 0;
  for (std::size_t at = 0; at != std::string::npos; at = phonemes.find(' ', at + 1)) ++spoken;
  EXPECT_EQ(spoken, 100u);
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {{"water, people.", "wˈɔtəɹ, pˈipəl."}, {"hello world", "həlˈO wˈɜɹld"},
                        {"the number", "ðə nˈʌmbəɹ"},          {"I", "ˈI"},
                        {"sound's", "sˈWndz"},                  {"water's", "wˈɔtəɹz"},
                        {"FBI", "ˈɛf bˈi ˈI"},                  {"water-sound", "wˈɔtəɹ sˈWnd"}};
  for (const auto& c : cases) EXPECT_EQ(phonemizer.phonemize(c.text, recording.fallback()), c.expected) << c.text;
}

}  // namespace
}  // namespace sonwick
