// The unified recognisers with a real boosting session: the unified tone models write "neil"
// where the CTC tone models hear the term "Neill" ("▁ne" at 2.9 kHz, then "ill" at 700 Hz).
#include "speech/vocabulary/UnifiedVocabularyBoosting.h"

#include <gtest/gtest.h>

#include "speech/streaming/unified/UnifiedToneAudio.h"
#include "speech/vocabulary/CtcToneFolder.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;
namespace fs = std::filesystem;

using testing::ctcToneFolder;

CustomVocabularyContext neill() {
  CustomVocabularyContext vocabulary;
  vocabulary.terms.emplace_back("Neill");
  return vocabulary;
}

// "two neil three two", the term heard under "neil", over `frames` encoder frames.
std::vector<float> saidNeill(int frames) {
  auto audio = speakUnified({{two, 40}, {neil, 60}, {three, 80}, {two, 100}}, static_cast<std::size_t>(frames) * 1280);
  addTone(audio, 2900.0, 60, 3);
  addTone(audio, 700.0, 63, 3);
  return audio;
}

TEST(UnifiedVocabularyBoosting, TheStreamingRecogniserPutsTheTermIn) {
  const auto audio = saidNeill(260);  // 20.8 s: one segment while streaming, the rest at finish
  StreamingUnifiedAsrManager engine(UnifiedConfig::english(13, 13));
  engine.loadModels(unifiedToneFolder());
  configureVocabularyBoosting(engine, neill(), CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m));
  for (std::size_t at = 0; at < audio.size(); at += 1600) {
    engine.appendAudio(pcmBuffer(audio.data() + at, std::min<std::size_t>(1600, audio.size() - at)));
    engine.processBufferedAudio();
  }
  EXPECT_EQ(engine.finish(), "two Neill three two");
  const auto replacements = engine.consumeVocabularyReplacements();
  ASSERT_EQ(replacements.size(), 1u);
  EXPECT_EQ(replacements[0].originalWord, "neil");
  EXPECT_EQ(replacements[0].replacementWord, "Neill");
}

TEST(UnifiedVocabularyBoosting, TheOfflineRecogniserReportsTheTermsAndKeepsItsTimings) {
  const auto audio = saidNeill(160);
  UnifiedAsrManager engine(UnifiedConfig::english(13, 13));
  engine.loadModels(unifiedToneFolder());
  const ASRResult plain = engine.transcribeDetailed(audio);
  EXPECT_EQ(plain.text, "two neil three two");
  EXPECT_FALSE(plain.ctcDetectedTerms);

  configureVocabularyBoosting(engine, neill(), CtcModels::loadDirect(ctcToneFolder, CtcModelVariant::ctc110m));
  const ASRResult boosted = engine.transcribeDetailed(audio);
  EXPECT_EQ(boosted.text, "two Neill three two");
  EXPECT_EQ(boosted.ctcDetectedTerms, std::vector<std::string>{"Neill"});
  EXPECT_EQ(boosted.ctcAppliedTerms, std::vector<std::string>{"Neill"});
  ASSERT_TRUE(boosted.ctcReplacements);
  ASSERT_EQ(boosted.ctcReplacements->size(), 1u);
  EXPECT_TRUE(boosted.ctcReplacements->front().shouldReplace);
  // The recognised text's measures stay.
  EXPECT_EQ(boosted.confidence, plain.confidence);
  EXPECT_EQ(boosted.duration, plain.duration);
  ASSERT_TRUE(boosted.tokenTimings);
  ASSERT_EQ(boosted.tokenTimings->size(), plain.tokenTimings->size());
  EXPECT_EQ(boosted.tokenTimings->at(1).token, " neil");
  EXPECT_EQ(engine.transcribe(audio), "two Neill three two");
  EXPECT_EQ(engine.transcribeWithTimings(audio).text, "two Neill three two");
}

}  // namespace
}  // namespace sonwick
