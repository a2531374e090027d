#include "speech/tts/pockettts/PocketTtsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/media/AudioReader.h"
#include "speech/models/ModelHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using Placement = PocketTtsModelPlacement;

constexpr int kEosStep = 6;  // where the tone models' end-of-speech logit crosses -4.0

// A copy of the tone model cache, which a test may break.
class PocketTtsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(POCKETTTS_FIXTURES) / "Models", base_.path() / "Models", fs::copy_options::recursive);
    ModelHub::setOfflineMode(true);  // the cache is complete: nothing may be fetched
  }
  void TearDown() override { ModelHub::setOfflineMode(false); }

  fs::path pack() const { return base_.path() / "Models" / "pocket-tts" / "v2.1" / "german"; }

  PocketTtsManager manager(Placement placement) const {
    PocketTtsManager::Options options;
    options.language = PocketTtsLanguage::german;
    options.directory = base_.path();
    options.placement = placement;
    return PocketTtsManager(options);
  }

  static std::vector<PocketTtsSession::AudioFrame> drain(PocketTtsSynthesizer::FrameStream& stream) {
    std::vector<PocketTtsSession::AudioFrame> frames;
    while (auto frame = stream.next()) frames.push_back(std::move(*frame));
    return frames;
  }

  quillory::files::PrivateTempDir base_{"pocket-manager"};
};

PocketTtsManager::Synthesis with(std::optional<std::string> voice, std::optional<float> temperature,
                                 int maxTokensPerChunk = PocketTtsConstants::maxTokensPerChunk) {
  PocketTtsManager::Synthesis options;
  options.voice = std::move(voice);
  options.temperature = temperature;
  options.maxTokensPerChunk = maxTokensPerChunk;
  return options;
}

std::string messageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const PocketTTSError& error) {
    return error.message();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

// A load that fails after the models were loaded leaves the manager unusable and says so again
// at the next call, instead of reporting success while every synthesis fails.
TEST_F(PocketTtsManagerTest, AFailedInitializeIsNeverReportedAsSuccess) {
  const fs::path bos = pack() / "constants_bin" / "bos_emb.bin";
  const fs::path aside = base_.path() / "bos_emb.bin";
  fs::rename(bos, aside);
  auto m = manager(Placement::gpu);
  EXPECT_THROW(m.initialize(), PocketTtsConstantsLoader::LoadError);
  EXPECT_FALSE(m.isAvailable());
  EXPECT_THROW(m.initialize(), PocketTtsConstantsLoader::LoadError);
  EXPECT_FALSE(m.isAvailable());
  EXPECT_EQ(messageOf([&] { m.synthesize("Hallo."); }), "PocketTTS model not initialized");
  fs::rename(aside, bos);
  m.initialize();
  EXPECT_TRUE(m.isAvailable());
  EXPECT_EQ(m.synthesizeDetailed("Hallo.", with(std::nullopt, 0.0f)).frameCount, kEosStep + 5);
}

TEST_F(PocketTtsManagerTest, BatchSynthesisGivesANormalisedWavAndTheSameFile) {
  auto m = manager(Placement::gpu);
  EXPECT_EQ(messageOf([&] { m.synthesizeStreaming("Hallo."); }), "PocketTTS model not initialized");
  const fs::path output = base_.path() / "speech.wav";
  quillory::files::writeAtomically(output, "old");
  EXPECT_EQ(messageOf([&] { m.synthesizeToFile("Hallo.", output); }), "PocketTTS model not initialized");
  EXPECT_FALSE(fs::exists(output));  // removed before the check

  m.initialize();
  const auto exact = with(std::nullopt, 0.0f);
  const auto result = m.synthesizeDetailed("Guten Morgen.", exact);
  // A short sentence: 3 frames after the end of speech and 2 more.
  EXPECT_EQ(result.frameCount, kEosStep + 5);
  EXPECT_EQ(result.samples.size(), static_cast<std::size_t>(result.frameCount) * 1920);
  EXPECT_FALSE(result.eosStep);
  quillory::ScopedLogCapture capture;
  m.synthesizeToFile("Guten Morgen.", output, exact);
  std::error_code error;
  const auto written = quillory::files::readFile(output, error);
  ASSERT_TRUE(written);
  EXPECT_EQ(std::vector<std::uint8_t>(written->begin(), written->end()), result.audio);
  const auto messages = capture.sink().messages();
  EXPECT_EQ(messages.back(), "Saved synthesized audio to: speech.wav");

  const auto info = quillory::media::probeMedia(output);
  EXPECT_EQ(info.sampleRate, 24000);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.codec, "pcm_s16le");
  int peak = 0;
  for (std::size_t i = 44; i + 1 < result.audio.size(); i += 2) {
    const auto sample = static_cast<std::int16_t>(result.audio[i] | (result.audio[i + 1] << 8));
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  EXPECT_EQ(peak, 32767);

  // De-essing changes the samples, not their count; temperature 0 is exact, so equal otherwise.
  const auto plain = m.synthesizeDetailed("Guten Morgen.", exact);
  EXPECT_EQ(plain.samples, result.samples);
  auto deEssed = exact;
  deEssed.deEss = true;
  const auto filtered = m.synthesizeDetailed("Guten Morgen.", deEssed);
  ASSERT_EQ(filtered.samples.size(), plain.samples.size());
  EXPECT_NE(filtered.samples, plain.samples);
  EXPECT_EQ(filtered.samples[0], plain.samples[0]);  // the high-pass keeps the first sample

  EXPECT_NE(messageOf([&] { m.synthesize("Hallo.", with("nobody", std::nullopt)); }), "no error");
  // Nothing to speak: refused in every form, before the voice is looked up.
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { m.synthesize("\U0001F600 \U0001F389"); }, [&] { m.synthesizeDetailed(""); },
           [&] { m.synthesizeStreaming(" ?! "); }, [&] { m.synthesize("\U0001F600", with("nobody", std::nullopt)); }}) {
    EXPECT_EQ(messageOf(call), "PocketTTS text has nothing to speak");
  }
  m.cleanup();
  EXPECT_FALSE(m.isAvailable());
  EXPECT_EQ(messageOf([&] { m.makeSession(); }), "PocketTTS model not initialized");
}

TEST_F(PocketTtsManagerTest, ATemperatureBelowZeroOrNotFiniteIsRefusedFirst) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  auto m = manager(Placement::gpu);
  const struct {
    float temperature;
    const char* shown;
  } refused[] = {{std::nextafter(0.0F, -1.0F), "-1e-45"}, {-inf, "-inf"}, {inf, "inf"},
                 {std::numeric_limits<float>::quiet_NaN(), "nan"}};
  for (const bool ready : {false, true}) {
    if (ready) m.initialize();
    for (const auto& c : refused) {
      const std::string refusal = std::string("PocketTTS temperature ") + c.shown + " is outside 0.0 or more";
      // Before the initialisation check, the voice and the text.
      for (const auto& call : std::vector<std::function<void()>>{
               [&] { m.synthesize("\U0001F600", with("nobody", c.temperature)); },
               [&] { m.synthesizeStreaming("Hallo.", with(std::nullopt, c.temperature)); },
               [&] { m.makeSession(std::nullopt, c.temperature); }}) {
        EXPECT_EQ(messageOf(call), refusal) << ready;
      }
    }
  }
  EXPECT_EQ(m.synthesizeDetailed("Hallo.", with(std::nullopt, std::numeric_limits<float>::max())).samples.size() % 1920,
            0U);
}

TEST_F(PocketTtsManagerTest, StreamsAreContinuousSinesAcrossFramesAndChunks) {
  for (const auto placement : {Placement::gpu, Placement::ane, Placement::aneState}) {
    SCOPED_TRACE(static_cast<int>(placement));
    auto m = manager(placement);
    m.initialize();
    const auto frames = drain(*m.synthesizeStreaming("Guten Morgen. Die Sonne scheint heute sehr hell und warm.",
                                                     with(std::nullopt, 0.0f, 12)));
    ASSERT_GT(frames.size(), 20u);
    int chunks = 0;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
      chunks += frames[i + 1].frameIndex == 0;
      // The Mimi state carries the phase: no jump at any frame boundary.
      EXPECT_LT(std::fabs(frames[i + 1].samples[0] - frames[i].samples[1919]), 0.03f) << i;
    }
    EXPECT_GE(chunks, 1);
    EXPECT_EQ(frames.front().utteranceIndex.has_value(), placement == Placement::aneState);
  }
}

TEST_F(PocketTtsManagerTest, SessionsNumberTheirUtterancesAndRepeatWithASeed) {
  auto m = manager(Placement::gpu);
  m.initialize();
  const auto speak = [&](std::uint64_t seed) {
    auto session = m.makeSession(std::nullopt, 0.7f, seed);
    for (const char* text : {"Hallo.", "Guten Morgen.", "Bis bald."}) session->enqueue(text);
    session->finish();
    return drain(*session->frames());
  };
  const auto first = speak(9);
  ASSERT_EQ(first.size(), 3u * (kEosStep + 5));
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].utteranceIndex, static_cast<int>(i / (kEosStep + 5)));
  }
  const auto again = speak(9);
  const auto other = speak(10);
  ASSERT_EQ(again.size(), first.size());
  EXPECT_EQ(again.back().samples, first.back().samples);
  EXPECT_NE(other.back().samples, first.back().samples);
}

TEST_F(PocketTtsManagerTest, ClonedVoicesComeFromTheRecordingAndTheirFiles) {
  auto m = manager(Placement::gpu);
  EXPECT_FALSE(m.isVoiceCloningAvailable());  // the pack folder is not known yet
  const fs::path voiceFile = base_.path() / "voice.bin";
  const auto voice = m.cloneVoiceToFile(fs::path(POCKETTTS_FIXTURES) / "clip.wav", voiceFile);
  EXPECT_GT(voice.promptLength, 12);
  EXPECT_LE(voice.promptLength, 125);
  EXPECT_EQ(PocketTtsManager::loadClonedVoice(voiceFile).audioPrompt, voice.audioPrompt);
  // The pack's own encoder maps each frame's energy to every value: speech frames are louder
  // than silence.
  const auto loudest = *std::max_element(voice.audioPrompt.begin(), voice.audioPrompt.end());
  EXPECT_GT(loudest, 0.0f);

  m.initialize();
  EXPECT_TRUE(m.isVoiceCloningAvailable());
  auto session = m.makeSession(voice, 0.0f, 1);
  session->enqueue("Hallo.");
  session->finish();
  EXPECT_EQ(drain(*session->frames()).size(), static_cast<std::size_t>(kEosStep + 5));
  EXPECT_EQ(messageOf([&] { m.cloneVoice(std::vector<float>(1000)); }),
            "Audio too short for voice cloning: 0.0s (minimum 1.0s required)");
}

}  // namespace
}  // namespace sonwick
