// The sliding-window recogniser with a real boosting session: Parakeet's tone models hear the
// tones 440, 700, 1100 and 1800 Hz as "hello world." and the CTC tone models as "Quillory".
#include "speech/vocabulary/SlidingWindowVocabularyBoosting.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/log/Logger.h"
#include "speech/asr/parakeet/ToneModels.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;
namespace fs = std::filesystem;

TEST(SlidingWindowVocabularyBoosting, EveryWindowIsRescoredAgainstTheVocabulary) {
  const fs::path ctcFolder = fs::path(QUILLORY_FIXTURES) / "onnx" / "ctc-tone" / "parakeet-ctc-110m-coreml";
  SlidingWindowAsrManager recogniser;
  quillory::ScopedLogCapture capture;
  CustomVocabularyContext vocabulary;
  vocabulary.terms.emplace_back("Quillory");
  configureVocabularyBoosting(recogniser, vocabulary, CtcModels::loadDirect(ctcFolder, CtcModelVariant::ctc110m));
  recogniser.loadModels(AsrModels::loadLocal(toneModelFolder(), AsrModelVersion::v3, std::nullopt,
                                             ParakeetEncoderPrecision::int8));
  const auto updates = recogniser.transcriptionUpdates();
  recogniser.startStreaming(AudioSource::microphone);
  const auto samples = speak({{hello, 10, 3}, {wor, 13, 3}, {ld, 16, 3}, {period, 19, 3}}, 48000);
  AudioPcmBuffer buffer(AudioFormat::monoFloat(16000), static_cast<std::int64_t>(samples.size()));
  buffer.setFrameLength(static_cast<std::int64_t>(samples.size()));
  std::copy(samples.begin(), samples.end(), buffer.floatChannel(0));
  recogniser.streamAudio(std::move(buffer));
  // The term is heard, but "hello world." is too far from it to be replaced.
  EXPECT_EQ(recogniser.finish(), "hello world.");
  bool configured = false;
  for (const auto& r : capture.sink().records()) {
    configured |= r.message == "Vocabulary boosting configured with 1 terms (isLargeVocab: false)";
  }
  EXPECT_TRUE(configured);
  std::thread reader([&] {
    int windows = 0;
    while (const auto u = updates->next()) {
      ++windows;
      ASSERT_TRUE(u->ctcDetectedTerms);
      EXPECT_EQ(*u->ctcDetectedTerms, std::vector<std::string>{"Quillory"});
      EXPECT_FALSE(u->ctcAppliedTerms);
    }
    EXPECT_EQ(windows, 1);
  });
  recogniser.cancel();
  reader.join();
}

}  // namespace
}  // namespace sonwick
