/*
 * Runs French texts through FrenchG2P with the build's lexicon and checks the phoneme strings, the
 * words the fallback receives and what the cache keeps. Four of the tests use a FrenchRig, whose
 * fallback logs each request and can be made to fail. The cache lives as long as the rig, so the
 * order of calls within a test matters: a word asked for once must not be asked for again. The
 * last test swaps in a fallback that blocks, to show that other calls still get through.
 */
#include "speech/tts/frontend/french/FrenchG2P.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <stdexcept>
#include <thread>

#include "platform/errors/DomainError.h"

namespace sonwick {
namespace {

// The build's small French lexicon (tools/make_romance_lexicons.py) and a fallback that answers
// from a table and records what it was asked.
struct FrenchRig {
  std::map<std::string, std::optional<std::string>> answers;
  std::vector<std::string> asked;
  std::string failOn;
  // The lambda holds `this`, so a rig has to stay where it was built.
  FrenchG2P g2p{KokoroAneLexicon::load(std::string(ROMANCE_LEXICONS) + "/fr_lexicon_cache.json"),
                [this](const std::string& word, std::stop_token) -> std::optional<std::string> {
                  // Logged before the failure check, so a word that makes the fallback throw is in
                  // the log too.
                  asked.push_back(word);
                  if (word == failOn) throw std::runtime_error("model failed");
                  if (auto found = answers.find(word); found != answers.end()) return found->second;
                  return std::nullopt;
                }};
};

TEST(FrenchG2PTest, SentencesFromTheLexicon) {
  FrenchRig rig;
  // "est." shows a function word stressed before a pause. In "3 amis" the digit gives no sound,
  // and in "très, bon" the comma stands between the two words, so nothing links.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"Il est là.", "il ɛ lˈa."},
      {"est.", "ˈɛ."},
      {"Tout le monde", "tulmˈɔ̃d"},
      {"parce que", "paʁskˌə"},
      {"est-ce que", "ɛs kə"},
      {"est-ce", "ɛs"},
      {"etc.", "ɛtseteʁˈa."},
      {"l'homme", "lˈɔm"},
      {"l’homme", "lˈɔm"},
      {"l' homme", "l ˈɔm"},
      {"qu'il a", "kil ˈa"},
      {"a-t-il", "atil"},
      {"vont-ils", "vˈɔ̃til"},
      {"SNCF", "ˌɛsˌɛnsˌeˈɛf"},
      {"pour.", "pˈuʁ."},
      {"pour elle", "puʁ ˈɛl"},
      {"3 amis", "amˈi"},
      {"«Bon»", "“bˈɔ̃”"},
      {"?! , .", "?! , ."},
      // liaison
      {"les amis", "lez amˈi"},
      {"deux enfants", "dˈøz ɑ̃fˈɑ̃"},
      {"un ami", "œ̃n amˈi"},
      {"petit arbre", "pətˈit ˈaʁbʁ"},
      {"les yeux", "lez jˈø"},
      {"les oiseaux", "lez wazˈo"},
      {"les héros", "le eʁˈo"},
      {"les hache", "le ˈaʃ"},
      {"très, bon", "tʁˈɛ, bˈɔ̃"},
      {"nous donne", "nu dˈɔn"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(rig.g2p.phonemize(text), expected) << text;
  EXPECT_TRUE(rig.asked.empty());
}

TEST(FrenchG2PTest, FallbackForMissingWords) {
  FrenchRig rig;
  rig.answers = {{"porte", "pɔʁt"}, {"clés", "kle"}, {"aujourd", "oʒuʁd"}, {"hui", "ɥi"},
                 {"onu", "ɔny"},    {"hibou", "ʼibu"}, {"zut", std::nullopt}};
  EXPECT_EQ(rig.g2p.phonemize("porte-clés"), "pˈɔʁtklˈe");
  EXPECT_EQ(rig.g2p.phonemize("aujourd'hui"), "oʒuʁdyˈi");
  // Capitals alone do not get a word spelled out: "ONU" is asked for as "onu", unlike "SNCF"
  // above.
  EXPECT_EQ(rig.g2p.phonemize("ONU"), "onˈy");
  EXPECT_EQ(rig.g2p.phonemize("les hibou"), "le ibˈu");  // "ʼ" marks an aspirated h: no liaison
  // A word without phonemes leaves no stray space, and the other half of "zut-là" is still spoken.
  EXPECT_EQ(rig.g2p.phonemize("zut zut, zut-là"), ", lˈa");
  EXPECT_EQ(rig.g2p.phonemize("zut hibou onu"), "ibˈu onˈy");
  // The whole of a hyphenated or elided word is never sent, each word at most once.
  EXPECT_EQ(rig.asked, (std::vector<std::string>{"porte", "clés", "aujourd", "hui", "onu", "hibou", "zut"}));
  EXPECT_EQ(rig.g2p.fallbackCache().at("zut"), "");
}

TEST(FrenchG2PTest, OverridesWinOverTheLexicon) {
  FrenchRig rig;
  // The lexicon has "est" as "ˈɛ"; the override "ɛ" is generated, so unstressed before a word.
  EXPECT_EQ(rig.g2p.phonemize("il est petit"), "il ɛ pətˈi");
  EXPECT_EQ(rig.g2p.lookupWord("est")->source, FrenchPhonology::WordLookup::Source::generated);
  EXPECT_TRUE(rig.g2p.lookupWord("hache")->hAspire);
  EXPECT_FALSE(rig.g2p.lookupWord("homme")->hAspire);
  EXPECT_FALSE(rig.g2p.lookupWord("inconnu"));
  // Every override.
  const std::pair<const char*, const char*> overrides[] = {
      {"est", "ɛ"},  {"fils", "fis"}, {"as", "a"},  {"plus", "ply"},  {"y", "i"},    {"eu", "y"},
      {"tous", "tu"}, {"os", "ɔs"},   {"eus", "y"}, {"un", "œ̃"},      {"ai", "e"},   {"eut", "y"},
      {"six", "sis"}, {"es", "ɛ"},    {"août", "ut"}, {"dix", "dis"}, {"ces", "se"}, {"pays", "pɛi"}};
  for (const auto& [word, phonemes] : overrides) {
    const auto found = rig.g2p.lookupWord(word);
    ASSERT_TRUE(found) << word;
    EXPECT_EQ(found->phonemes, phonemes) << word;
    EXPECT_EQ(found->source, FrenchPhonology::WordLookup::Source::generated) << word;
  }
}

TEST(FrenchG2PTest, FallbackErrorsAndCancellation) {
  FrenchRig rig;
  rig.answers = {{"chat", "ʃa"}, {"chien", "ʃjɛ̃"}};
  rig.failOn = "chien";
  EXPECT_THROW(rig.g2p.phonemize("chat chien souris"), std::runtime_error);
  // The error ends the call at once, so "souris" is not reached.
  EXPECT_EQ(rig.asked, (std::vector<std::string>{"chat", "chien"}));
  EXPECT_EQ(rig.g2p.fallbackCache().size(), 1U);  // what came before the error stays

  rig.failOn.clear();
  rig.asked.clear();
  // "chat" now comes from the cache, and "souris", which has no answer, adds nothing to the
  // result.
  EXPECT_EQ(rig.g2p.phonemize("chat chien souris"), "ʃˈa ʃjˈɛ̃");
  EXPECT_EQ(rig.asked, (std::vector<std::string>{"chien", "souris"}));

  std::stop_source stop;
  stop.request_stop();
  rig.asked.clear();
  // "loup" is the first word that needs the fallback, and the raised token is noticed before that
  // call.
  EXPECT_THROW(rig.g2p.phonemize("chat loup", stop.get_token()), quillory::CancelledError);
  EXPECT_TRUE(rig.asked.empty());
  EXPECT_EQ(rig.g2p.phonemize("chat amis", stop.get_token()), "ʃˈa amˈi");  // nothing left to ask
}

TEST(FrenchG2PTest, OtherCallsRunWhileTheFallbackWaits) {
  std::promise<void> entered, release;
  auto released = release.get_future().share();
  FrenchG2P g2p(KokoroAneLexicon::load(std::string(ROMANCE_LEXICONS) + "/fr_lexicon_cache.json"),
                [&](const std::string&, std::stop_token) -> std::optional<std::string> {
                  // A promise can be set only once, so a second fallback call would throw here.
                  entered.set_value();
                  released.wait();
                  return "ʃa";
                });
  // A deferred call would not start before slow.get(), and the wait below would hang;
  // launch::async forces a separate thread.
  auto slow = std::async(std::launch::async, [&] { return g2p.phonemize("chat"); });
  entered.get_future().wait();
  // If the lock were held during the fallback, this would block for good, since the release comes
  // after it.
  EXPECT_EQ(g2p.phonemize("les amis"), "lez amˈi");
  release.set_value();
  EXPECT_EQ(slow.get(), "ʃˈa");
}

}  // namespace
}  // namespace sonwick
