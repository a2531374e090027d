/*
 * Runs boosting sessions on synthetic audio, where the fixture models turn tones of known
 * frequency into known tokens. The first tests pair recognised words with times on the same axis
 * as the tones, then check which words are replaced and which terms are reported. The later ones
 * cover an empty vocabulary, a missing tokenizer, the two default configurations and a failing
 * model. Log captures are opened before the session is built, so that warnings from its
 * constructor are seen too.
 */
#include "speech/vocabulary/VocabularyBoostingSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/vocabulary/CtcToneFolder.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using testing::ctcToneFolder;

// Tones of the fixture set (tokens 101-106: "▁qu" "ill" "or" "y" "▁ne" "w"), encoder frames of
// 1,280 samples.
std::vector<float> speakTokens(const std::vector<std::pair<int, int>>& tokenAtFrame, std::size_t totalSamples) {
  // Kept inside the function because the namespace-scope audio below calls it during static
  // initialisation. Lookup with at() throws for a token that has no tone, rather than leaving
  // silence.
  static const std::map<int, double> hz{{101, 440}, {102, 700}, {103, 1100}, {104, 1800}, {105, 2900}, {106, 3700}};
  std::vector<float> samples(totalSamples, 0.0f);
  for (const auto& [token, frame] : tokenAtFrame) {
    const std::size_t begin = static_cast<std::size_t>(frame) * 1280;
    // Each token sounds for three frames: one at frame 10 fills samples 12,800 to 16,639, that is
    // 0.8 to 1.04 s. A tone running past the end is cut off.
    for (std::size_t i = begin; i < begin + 3 * 1280 && i < totalSamples; ++i) {
      // The phase counts from the tone's own start, so a token sounds the same at whatever frame
      // it is placed.
      samples[i] = static_cast<float>(0.3 * std::sin(2.0 * M_PI * hz.at(token) * double(i - begin) / 16000.0));
    }
  }
  return samples;
}

// "quill aura" where the audio says "Quillory" (frames 10-21, 0.8-1.76 s).
const std::vector<float> audio = speakTokens({{101, 10}, {102, 13}, {103, 16}, {104, 19}}, 48000);

std::vector<TokenTiming> timedWords(std::vector<std::tuple<const char*, double, double>> words) {
  std::vector<TokenTiming> out;
  // Each word becomes a single timing that carries the word-start mark U+2581. The 0 and the 0.9
  // are the same for all words, so only text and times tell them apart.
  for (const auto& [w, start, end] : words) out.push_back({std::string("\u2581") + w, 0, start, end, 0.9f});
  return out;
}

// Only the third word overlaps the tones; the words around it lie over silence.
const std::vector<TokenTiming> misheard =
    timedWords({{"I", 0.0, 0.4}, {"use", 0.4, 0.8}, {"quillery's,", 0.8, 1.76}, {"daily", 1.8, 2.4}});
const std::string misheardText = "I use quillery's, daily";

CustomVocabularyContext vocabulary(std::initializer_list<const char*> texts) {
  CustomVocabularyContext context;
  for (const char* t : texts) context.terms.emplace_back(t);
  return context;
}

TEST(VocabularyBoostingSessionTest, ATermHeardInTheAudioReplacesTheMisheardWords) {
  quillory::ScopedLogCapture capture;
  // "Nebula" is in the vocabulary but is not spoken, so the checks below also show that an unheard
  // term is not reported.
  const VocabularyBoostingSession session(vocabulary({"Quillory", "Nebula"}), CtcModels::loadDirect(ctcToneFolder,
                                                                                                    CtcModelVariant::ctc110m));
  EXPECT_TRUE(session.hasCTCRescoringCandidates(misheardText, misheard));
  const auto out = session.rescore(misheardText, misheard, audio);
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->wasModified);
  EXPECT_EQ(out->text, "I use Quillory's, daily");  // the possessive and the comma carry over
  EXPECT_EQ(out->detectedTerms, std::vector<std::string>{"Quillory"});
  ASSERT_EQ(out->replacements.size(), 1u);
  EXPECT_EQ(out->replacements[0].originalWord, "quillery's,");

  // Nothing to work on: no model runs.
  EXPECT_FALSE(session.rescore("x", {}, audio));
  // Timings without audio are turned away just as audio without timings is.
  EXPECT_FALSE(session.rescore("x", misheard, {}));
}

TEST(VocabularyBoostingSessionTest, ATermIsPutInOnlyWhereTheAudioHoldsIt) {
  // "quilly" is "▁qu" "ill" "y": when the audio says just that, the term ("▁qu" "ill" "or" "y")
  // lacks its "or" and the words stay; when it says the term, the term goes in.
  const VocabularyBoostingSession session(vocabulary({"Quillory"}), CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m));
  // "quilly" is two insertions away from the eight letters of "quillory", a similarity of 1 - 2/8
  // = 0.75. Text and timings are the same in both calls below, so the audio alone makes the
  // difference.
  const auto words = timedWords({{"I", 0.0, 0.4}, {"use", 0.4, 0.8}, {"quilly", 0.8, 1.76}, {"daily", 1.8, 2.4}});
  // An empty result says more than that the words stayed: the term was not reported as heard
  // either.
  EXPECT_FALSE(session.rescore("I use quilly daily", words, speakTokens({{101, 10}, {102, 13}, {104, 16}}, 48000)));
  const auto heard = session.rescore("I use quilly daily", words, audio);
  ASSERT_TRUE(heard);
  EXPECT_EQ(heard->text, "I use Quillory daily");
  EXPECT_EQ(heard->detectedTerms, std::vector<std::string>{"Quillory"});
}

TEST(VocabularyBoostingSessionTest, AHeardTermIsReportedEvenWhenTheTextAlreadySaysIt) {
  const VocabularyBoostingSession session(vocabulary({"Quillory"}), CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m));
  const auto words = timedWords({{"I", 0.0, 0.4}, {"use", 0.4, 0.8}, {"Quillory", 0.8, 1.76}, {"daily", 1.8, 2.4}});
  // The result is present although nothing changes, because a detection alone is enough to return
  // one.
  const auto out = session.rescore("I use Quillory daily", words, audio);
  ASSERT_TRUE(out);
  EXPECT_FALSE(out->wasModified);
  EXPECT_EQ(out->text, "I use Quillory daily");
  EXPECT_EQ(out->detectedTerms, std::vector<std::string>{"Quillory"});
}

TEST(VocabularyBoostingSessionTest, TermsWithoutTokensAreDroppedAndThresholdsCombine) {
  quillory::ScopedLogCapture capture;
  const auto models = CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m);
  VocabularyBoostingSession::Thresholds thresholds;
  thresholds.minSimilarity = 0.4f;
  // A vocabulary without terms still gives a usable session; the constructor warns and does not
  // throw.
  const VocabularyBoostingSession empty(vocabulary({}), models, std::nullopt, thresholds);
  EXPECT_TRUE(empty.vocabulary().terms.empty());
  bool warned = false;
  for (const auto& m : capture.sink().messages()) {
    warned |= m == "Vocabulary boosting configured with no usable terms; rescoring will be a no-op";
  }
  EXPECT_TRUE(warned);
  EXPECT_FALSE(empty.rescore(misheardText, misheard, audio));

  // A model folder without a tokenizer fails the session when a term needs tokens.
  quillory::files::PrivateTempDir bare("session-bare");
  auto elsewhere = models;
  // The models stay loaded and only the folder is changed, so the error can come from nothing but
  // reading the tokenizer.
  elsewhere.directory = bare.path();
  EXPECT_THAT([&] { VocabularyBoostingSession(vocabulary({"Quillory"}), elsewhere); },
              quillory::testing::throwsError<CtcTokenizer::Error>(CtcTokenizer::Error::Kind::tokenizerNotFound,
                                                                   "tokenizer.json not found at " + bare.path().string()));

  // The session's own configuration: the rescorer's defaults without the confident-word gate.
  for (const auto* made : {&VocabularyBoostingSession::itnDefaultConfig(), &VocabularyRescorer::Config::defaults()}) {
    // Both functions return a reference to a static object, so comparing addresses tells which
    // configuration is being checked.
    const bool session = made == &VocabularyBoostingSession::itnDefaultConfig();
    SCOPED_TRACE(session ? "session" : "rescorer");
    EXPECT_TRUE(made->useAdaptiveThresholds);
    EXPECT_EQ(made->referenceTokenCount, 3);
    // A pivot below 2 keeps adaptiveCbw from tapering short terms, so the exponent has no effect
    // with these values.
    EXPECT_EQ(made->shortTermCbwTaperPivot, 1);
    EXPECT_EQ(made->shortTermCbwTaperExponent, 2.0f);
    EXPECT_EQ(made->spotterRescueMinSimilarity, 0.3f);
    EXPECT_EQ(made->spotterRescueMultiWordMinSimilarity, 0.5f);
    EXPECT_TRUE(made->spotterRescueEnabled);
    // The only field in which the two configurations differ.
    EXPECT_EQ(made->confidentWordBiasGate, !session);
  }
}

TEST(VocabularyBoostingSessionTest, ASpotterFailureKeepsTheText) {
  quillory::ScopedLogCapture capture;
  auto models = CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m);
  // The fake keeps the real model's description and throws on each prediction, so the failure
  // appears when audio is processed and not while the session is built.
  const auto failing = std::make_shared<quillory::ml::FakeModel>(
      models.melSpectrogram->description(), [](const quillory::ml::FakeModel::Features&) -> quillory::ml::FakeModel::Features {
        throw quillory::ml::ModelError("the model is gone");
      });
  models.melSpectrogram = failing;
  const VocabularyBoostingSession session(vocabulary({"Quillory"}), models);
  EXPECT_FALSE(session.rescore(misheardText, misheard, audio));
  bool warned = false;
  // The text after the colon is the exception's own message, so the cause of the failure reaches
  // the log.
  for (const auto& m : capture.sink().messages()) warned |= m == "Vocabulary rescoring failed: the model is gone";
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace sonwick
