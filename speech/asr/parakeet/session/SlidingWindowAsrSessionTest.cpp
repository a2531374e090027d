// The session with the tone models: one sliding-window recogniser per source over one model set,
// one streaming engine per source loaded from the (mock) model hub, failures passed on with
// nothing kept, removal and clean-up.
#include "speech/asr/parakeet/session/SlidingWindowAsrSession.h"

#include <gtest/gtest.h>

#include "platform/log/Logger.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/streaming/eou/StreamingEouAsrManager.h"
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"
#include "speech/streaming/unified/StreamingUnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedToneAudio.h"
#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {

using V = StreamingModelVariant;

AsrModels toneModels() {
  // The Parakeet tone set (its audio helpers would clash with the unified ones used here).
  return AsrModels::loadLocal(std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "parakeet-tone" / "parakeet-tdt-0.6b-v3",
                              AsrModelVersion::v3, std::nullopt, ParakeetEncoderPrecision::int8);
}

// The mock hub serving the end-of-utterance and unified tone repositories to a fresh user
// account, whose model cache the engines' own loads fill.
class SessionEngineTest : public ::testing::Test {
 protected:
  SessionEngineTest() {
    hub_.publish(remotePath(Repo::parakeetEou160),
                 std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "streaming-tone" / "parakeet-eou-streaming");
    // The unified tone repository has the encoders of the 2080 ms and 320 ms windows only.
    hub_.publish(remotePath(Repo::parakeetUnified), testing::unifiedToneFolder());
    hub_.publish(remotePath(Repo::nemotronStreaming560),
                 std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "nemotron-tone");
  }
  // The session's own log lines.
  std::vector<std::string> sessionLines() const {
    std::vector<std::string> lines;
    for (const auto& r : capture_.sink().records()) {
      if (r.category == "SlidingWindowSession") lines.push_back(r.message);
    }
    capture_.sink().clear();
    return lines;
  }
  quillory::testing::ScopedHome home_;
  tonetest::ToneModelHub hub_;
  mutable quillory::ScopedLogCapture capture_;
};

TEST(SlidingWindowAsrSession, KeepsOneStreamPerSourceOverOneModelSet) {
  int loads = 0;
  SlidingWindowAsrSession session([&] {
    ++loads;
    return toneModels();
  });
  const auto mic = session.createStream(AudioSource::microphone, SlidingWindowAsrConfig::defaults());
  EXPECT_EQ(session.createStream(AudioSource::microphone, SlidingWindowAsrConfig::streaming()), mic);
  const auto system = session.createStream(AudioSource::system, SlidingWindowAsrConfig::defaults());
  EXPECT_NE(system, mic);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(session.createStream(AudioSource::system, SlidingWindowAsrConfig::custom(11.5, 0.9)), system);
  session.removeStream(AudioSource::system);
  EXPECT_EQ(session.getStream(AudioSource::system), nullptr);
  EXPECT_THROW(session.createStream(AudioSource::system, SlidingWindowAsrConfig::custom(11.5, 0.9)),
               SlidingWindowAsrError);
  EXPECT_EQ(session.activeStreams().size(), 1u);
  session.cleanup();
  EXPECT_TRUE(session.activeStreams().empty());
  session.createStream(AudioSource::microphone, SlidingWindowAsrConfig::defaults());
  EXPECT_EQ(loads, 2);
}

TEST_F(SessionEngineTest, OneLoadedEnginePerSourceAndAFailedLoadKeepsNothing) {
  SlidingWindowAsrSession session([]() -> AsrModels { throw std::logic_error("no Parakeet models here"); });
  // The hub lacks the 640 ms window's encoder: the load's error comes through, nothing is kept.
  EXPECT_THROW(session.createEngine(V::parakeetUnified640ms, AudioSource::microphone), DownloadError);
  EXPECT_EQ(session.getEngine(AudioSource::microphone), nullptr);

  const auto mic = session.createEngine(V::parakeetEou160ms, AudioSource::microphone);
  ASSERT_NE(dynamic_cast<StreamingEouAsrManager*>(mic.get()), nullptr);
  EXPECT_EQ(session.createEngine(V::parakeetUnified2080ms, AudioSource::microphone), mic);
  EXPECT_EQ(session.getEngine(AudioSource::microphone), mic);

  const auto system = session.createEngine(V::parakeetUnified2080ms, AudioSource::system);
  ASSERT_NE(dynamic_cast<StreamingUnifiedAsrManager*>(system.get()), nullptr);
  // Loaded: the engine transcribes at once.
  const auto audio = testing::speakUnified({{testing::one, 40}, {testing::two, 55}}, 80 * 1280);
  system->appendAudio(testing::pcmBuffer(audio.data(), audio.size()));
  EXPECT_EQ(system->finish(), "one two");

  EXPECT_EQ(sessionLines(),
            (std::vector<std::string>{
                "Created new SlidingWindowAsrSession",
                "Creating Parakeet Unified 0.6B (640ms) engine for source: microphone",
                "Creating Parakeet EOU 120M (160ms) engine for source: microphone",
                "Engine already exists for source: microphone. Returning existing engine.",
                "Creating Parakeet Unified 0.6B (2080ms) engine for source: system",
            }));

  session.removeEngine(AudioSource::system);
  const auto nemotron = session.createEngine(V::nemotron560ms, AudioSource::system);
  ASSERT_NE(dynamic_cast<StreamingNemotronAsrManager*>(nemotron.get()), nullptr);
  EXPECT_NO_THROW(nemotron->processBufferedAudio());  // it runs models only once loaded
}

TEST_F(SessionEngineTest, RemovalForgetsTheEngineAndCleanupResetsIt) {
  SlidingWindowAsrSession session(toneModels);
  session.createStream(AudioSource::microphone, SlidingWindowAsrConfig::defaults());
  const auto engine = session.createEngine(V::parakeetUnified2080ms, AudioSource::microphone);
  const auto audio = testing::speakUnified({{testing::one, 40}}, 80 * 1280);
  engine->appendAudio(testing::pcmBuffer(audio.data(), audio.size()));
  engine->processBufferedAudio();
  ASSERT_EQ(engine->getPartialTranscript(), "one");
  sessionLines();

  session.cleanup();
  EXPECT_EQ(sessionLines(), (std::vector<std::string>{
                                "Cleaning up SlidingWindowAsrSession...",
                                "Cancelled stream for source: microphone",
                                "Reset engine for source: microphone",
                                "SlidingWindowAsrSession cleanup complete",
                            }));
  EXPECT_EQ(engine->getPartialTranscript(), "");
  EXPECT_EQ(session.getEngine(AudioSource::microphone), nullptr);
  EXPECT_TRUE(session.activeStreams().empty());

  // Removing forgets the engine and leaves it as it is; a source without one logs nothing.
  const auto again = session.createEngine(V::parakeetUnified320ms, AudioSource::system);
  EXPECT_NE(again, engine);
  again->appendAudio(testing::pcmBuffer(audio.data(), audio.size()));
  sessionLines();
  session.removeEngine(AudioSource::system);
  session.removeEngine(AudioSource::system);
  session.removeEngine(AudioSource::microphone);
  EXPECT_EQ(sessionLines(), (std::vector<std::string>{"Removed engine for source: system"}));
  EXPECT_EQ(session.getEngine(AudioSource::system), nullptr);
  EXPECT_EQ(again->finish(), "one");
}

}  // namespace
}  // namespace sonwick
