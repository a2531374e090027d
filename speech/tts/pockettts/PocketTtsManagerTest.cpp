#include "speech/tts/pockettts/PocketTtsManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <functional>
#include <limits>
#include <span>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/media/AudioReader.h"
#include "speech/models/ModelHub.h"
#include "speech/tts/frontend/sentencepiece/SentencePieceTokenizer.h"
#include "speech/tts/pockettts/PocketTtsDeEssing.h"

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

  PocketTtsManager manager(Placement placement,
                           const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader()) const {
    PocketTtsManager::Options options;
    options.language = PocketTtsLanguage::german;
    options.directory = base_.path();
    options.placement = placement;
    return PocketTtsManager(options, loader);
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

std::vector<float> readFloats(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> values(bytes.size() / 4);
  std::memcpy(values.data(), bytes.data(), values.size() * 4);
  return values;
}

// (-1)^j: the tone models' rows alternate, so a row read one value off flips that part.
double alternating(int j) { return j % 2 == 0 ? 1.0 : -1.0; }

// A row's mean plus its alternating mean.
double rowValue(std::span<const float> row) {
  double sum = 0;
  for (std::size_t j = 0; j < row.size(); ++j) sum += (1 + alternating(static_cast<int>(j))) * row[j];
  return sum / static_cast<double>(row.size());
}

// The tone models' rule, written out. Conditioning: each prefill adds 0.1 (p + 1) rowValue(row)
// for each row it is given at position p. Step s: base = 0.01 s + digest + voice + 0.5 q, where q
// is z of the step before (of bos_emb at step 0), and z = sum_j ((j + 1) / 528 + a_j / 32) latent_j
// for the latent the flow gives at temperature 0, base (1 + j / 1024) + 0.25 a_j. Frame s:
// (0.25 + 0.02 z) sin(n w + phase), the phase moving on by 1920 w a frame.
struct ToneRule {
  double digest = 0;
  double voice = 0;
  std::int64_t position = 0;

  void condition(const std::vector<std::span<const float>>& rows) {
    for (const auto& row : rows) digest += 0.1 * static_cast<double>(++position) * rowValue(row);
  }
  static double weighted(const std::function<double(int)>& value) {
    double sum = 0;
    for (int j = 0; j < 32; ++j) sum += ((j + 1) / 528.0 + alternating(j) / 32) * value(j);
    return sum;
  }
  std::vector<float> samples(int frames, const std::vector<float>& bos) const {
    const double w = 2 * M_PI * 235.0 / 24000;
    double z = weighted([&](int j) { return bos[static_cast<std::size_t>(j)]; });
    double phase = 0;
    std::vector<float> out;
    for (int s = 0; s < frames; ++s) {
      const double base = 0.01 * s + digest + voice + 0.5 * z;
      z = weighted([&](int j) { return base * (1 + j / 1024.0) + 0.25 * alternating(j); });
      for (int n = 0; n < 1920; ++n) out.push_back(static_cast<float>((0.25 + 0.02 * z) * std::sin(n * w + phase)));
      phase = std::fmod(phase + std::fmod(1920 * w, 2 * M_PI), 2 * M_PI);
    }
    return out;
  }
};

float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return INFINITY;
  float largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const float difference = std::fabs(a[i] - b[i]);
    if (std::isnan(difference)) return INFINITY;
    largest = std::max(largest, difference);
  }
  return largest;
}

// Loads the tone models as they are, with the transformer's step model failing once at a chosen call.
class FailingStepLoader final : public quillory::ml::ModelLoader {
 public:
  std::shared_ptr<quillory::ml::Model> load(const fs::path& location,
                                            const quillory::ml::ModelConfiguration& config) const override {
    auto model = quillory::ml::onnxLoader().load(location, config);
    if (!location.filename().string().starts_with("flowlm_step")) return model;
    return std::make_shared<Step>(std::move(model), callsBeforeFailure);
  }
  // The step calls that still succeed before one fails; below 0, none fails.
  mutable std::shared_ptr<std::atomic<int>> callsBeforeFailure = std::make_shared<std::atomic<int>>(-1);

 private:
  class Step final : public quillory::ml::Model {
   public:
    Step(std::shared_ptr<quillory::ml::Model> inner, std::shared_ptr<std::atomic<int>> calls)
        : inner_(std::move(inner)), calls_(std::move(calls)) {}
    const quillory::ml::ModelDescription& description() const override { return inner_->description(); }
    const quillory::ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
    quillory::ml::DictionaryFeatureProvider predict(const quillory::ml::FeatureProvider& inputs,
                                                    const quillory::ml::PredictionOptions& options) override {
      if ((*calls_)-- == 0) throw quillory::ml::ModelError("step failed");
      return inner_->predict(inputs, options);
    }

   private:
    std::shared_ptr<quillory::ml::Model> inner_;
    std::shared_ptr<std::atomic<int>> calls_;
  };
};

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
  const auto expected = pockettts_test::deEssed(plain.samples);
  ASSERT_EQ(filtered.samples.size(), expected.size());
  EXPECT_NE(filtered.samples, plain.samples);
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(filtered.samples[i], expected[i], 1e-6f) << i;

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
    // Each frame's sine has an amplitude of its own (its peak), which may change at a chunk.
    const auto unit = [](const std::vector<float>& samples, std::size_t n) {
      float peak = 0;
      for (const float v : samples) peak = std::max(peak, std::fabs(v));
      return samples[n] / peak;
    };
    int chunks = 0;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
      chunks += frames[i + 1].frameIndex == 0;
      // The Mimi state carries the phase: no jump at any frame boundary (a sample moves the unit
      // sine by at most 2 pi 235 / 24000 = 0.062).
      EXPECT_LT(std::fabs(unit(frames[i + 1].samples, 0) - unit(frames[i].samples, 1919)), 0.07f) << i;
    }
    EXPECT_GE(chunks, 1);
    EXPECT_EQ(frames.front().utteranceIndex.has_value(), placement == Placement::aneState);
  }
}

TEST_F(PocketTtsManagerTest, LongTextsStreamInChunksOfThePreferredSizeOnEveryPath) {
  // Twelve short sentences fit the budget of 512 tokens whole; chunks of at most 50 tokens
  // (about three of these sentences) take four.
  std::string text;
  for (int i = 0; i < 12; ++i) text += "Guten Morgen. ";
  for (const auto placement : {Placement::gpu, Placement::ane, Placement::aneState}) {
    SCOPED_TRACE(static_cast<int>(placement));
    auto m = manager(placement);
    m.initialize();
    const auto frames = drain(*m.synthesizeStreaming(text, with(std::nullopt, 0.0f, 512)));
    ASSERT_FALSE(frames.empty());
    std::set<int> chunks;
    for (const auto& frame : frames) {
      EXPECT_EQ(frame.chunkCount, 4);
      chunks.insert(frame.chunkIndex);
    }
    EXPECT_EQ(chunks, (std::set<int>{0, 1, 2, 3}));
  }
}

// Every text row, the position it lands at, the voice's layers and the sequence fed back reach the
// tone models' audio, so a row taken for another, a position off by one, a layer or half of the voice
// put in another's place or a step fed the wrong latent shows, in each placement and each way in.
TEST_F(PocketTtsManagerTest, TextRowsPositionsAndTheVoiceReachTheAudio) {
  const fs::path constants = pack() / "constants_bin";
  const auto table = readFloats(constants / "text_embed_table.bin");
  const auto bos = readFloats(constants / "bos_emb.bin");
  const auto bosBeforeVoice = readFloats(constants / "bos_before_voice.bin");
  std::ifstream in(constants / "tokenizer.model", std::ios::binary);
  const std::vector<std::uint8_t> model((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A short text is spoken after eight blanks.
  const auto ids = SentencePieceTokenizer(model).encode("        Guten Morgen.");
  std::vector<std::span<const float>> text;
  for (const int id : ids) text.emplace_back(table.data() + static_cast<std::size_t>(id) * 1024, 1024);

  // The shipped voice: 4 positions; in layer i value j of K 0.01 (i + 1) (1 + a_j / 2), of V
  // 0.02 (i + 1) (1 + a_j / 2). The models read value 0 of each.
  ToneRule shipped;
  shipped.position = 4;
  for (int i = 0; i < 6; ++i) shipped.voice += 0.1 * (i + 1) * 1.5 * (0.01 * (i + 1) + 3 * 0.02 * (i + 1));
  shipped.condition(text);
  const auto expected = shipped.samples(kEosStep + 5, bos);

  for (const auto placement : {Placement::gpu, Placement::ane, Placement::aneState}) {
    SCOPED_TRACE(static_cast<int>(placement));
    auto m = manager(placement);
    m.initialize();
    EXPECT_LT(largestDifference(m.synthesizeDetailed("Guten Morgen.", with(std::nullopt, 0.0f)).samples, expected),
              1e-4f);

    const auto spoken = [&](const PocketTtsVoiceData* voice) {
      auto session = voice ? m.makeSession(*voice, 0.0f, 1) : m.makeSession(std::nullopt, 0.0f, 1);
      session->enqueue("Guten Morgen.");
      session->finish();
      std::vector<float> samples;
      for (const auto& frame : drain(*session->frames())) samples.insert(samples.end(), frame.samples.begin(), frame.samples.end());
      return samples;
    };
    EXPECT_LT(largestDifference(spoken(nullptr), expected), 1e-4f);

    // A cloned voice: bos_before_voice, then its frames, from position 0, and no voice term.
    const auto voice = m.cloneVoice(fs::path(POCKETTTS_FIXTURES) / "clip.wav");
    ToneRule rule;
    std::vector<std::span<const float>> prompt{bosBeforeVoice};
    for (int k = 0; k < voice.promptLength; ++k) prompt.emplace_back(voice.audioPrompt.data() + k * 1024, 1024);
    rule.condition(prompt);
    rule.condition(text);
    EXPECT_LT(largestDifference(spoken(&voice), rule.samples(kEosStep + 5, bos)), 1e-4f);
  }
}

// A shipped voice is conditioned once and kept with the loaded voice, and every request starts
// from it as it was loaded: requests in a row, one after a request that failed half way and one
// after a request dropped at its first frame all give a fresh engine's audio, chunk after chunk.
TEST_F(PocketTtsManagerTest, EveryRequestStartsFromTheVoiceAsLoaded) {
  const std::string text = "Guten Morgen. Die Sonne scheint heute sehr hell und warm.";
  const auto exact = with(std::nullopt, 0.0f, 12);  // several chunks
  for (const auto placement : {Placement::gpu, Placement::ane}) {
    SCOPED_TRACE(static_cast<int>(placement));
    auto fresh = manager(placement);
    fresh.initialize();
    const auto expected = fresh.synthesizeDetailed(text, exact).samples;
    ASSERT_GT(expected.size(), 2u * (kEosStep + 5) * 1920);

    const FailingStepLoader loader;
    auto m = manager(placement, loader);
    m.initialize();
    EXPECT_EQ(m.synthesizeDetailed(text, exact).samples, expected);
    EXPECT_EQ(m.synthesizeDetailed(text, exact).samples, expected);
    *loader.callsBeforeFailure = kEosStep + 8;  // in the second chunk
    EXPECT_EQ(messageOf([&] { m.synthesizeDetailed(text, exact); }), "step failed");
    EXPECT_EQ(m.synthesizeDetailed(text, exact).samples, expected);
    {
      const auto dropped = m.synthesizeStreaming(text, exact);
      ASSERT_TRUE(dropped->next());
    }
    EXPECT_EQ(m.synthesizeDetailed(text, exact).samples, expected);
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


// Without the pack's own encoder, cloning falls back to the shared one and places its frames
// through the two projection files: here value 0 of a frame into latent 0, and latent 0 twice into
// every value, so each frame comes out twice its value 0 (the encoder gives one value per frame).
TEST_F(PocketTtsManagerTest, TheSharedEncodersFramesArePlacedThroughTheProjectionFiles) {
  const fs::path clip = fs::path(POCKETTTS_FIXTURES) / "clip.wav";
  fs::remove_all(pack() / "mimi_encoderv3.mlmodelc");
  auto bare = manager(Placement::gpu);
  bare.initialize();
  const auto plain = bare.cloneVoice(clip);  // no projection files: the encoder's frames as they are

  const auto write = [](const fs::path& file, const std::vector<float>& values) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * 4));
  };
  std::vector<float> pinv(32768), proj(32768);
  pinv[0] = 1;                                                  // [1024 values][32 latents]
  for (std::size_t d = 0; d < 1024; ++d) proj[d * 32] = 2;      // [1024 values][32 latents]
  write(base_.path() / "Models" / "pocket-tts" / "encoder_recover_pinv.bin", pinv);
  write(pack() / "constants_bin" / "speaker_proj_weight.bin", proj);
  auto shared = manager(Placement::gpu);
  shared.initialize();
  const auto projected = shared.cloneVoice(clip);
  ASSERT_EQ(projected.promptLength, plain.promptLength);
  ASSERT_EQ(projected.audioPrompt.size(), plain.audioPrompt.size());
  for (std::size_t i = 0; i < plain.audioPrompt.size(); ++i) {
    ASSERT_FLOAT_EQ(projected.audioPrompt[i], 2 * plain.audioPrompt[i - i % 1024]) << i;
  }
}



// The English pack lives in its own folder ("v2.1/english_2026-10") and always clones through the
// shared encoder, though the pack holds one of its own (which gives twice the shared one's frames).
TEST_F(PocketTtsManagerTest, TheEnglishPackSpeaksFromItsFolderAndClonesThroughTheSharedEncoder) {
  const fs::path clip = fs::path(POCKETTTS_FIXTURES) / "clip.wav";
  auto german = manager(Placement::gpu);
  german.initialize();
  const auto own = german.cloneVoice(clip);

  fs::remove_all(pack());  // only the English pack is left
  PocketTtsManager::Options options;
  options.language = PocketTtsLanguage::english;
  options.directory = base_.path();
  options.placement = Placement::gpu;
  PocketTtsManager english(options);
  english.initialize();
  EXPECT_EQ(english.synthesizeDetailed("Good morning.", with(std::nullopt, 0.0f)).frameCount, kEosStep + 5);
  const auto shared = english.cloneVoice(clip);
  ASSERT_EQ(shared.audioPrompt.size(), own.audioPrompt.size());
  for (std::size_t i = 0; i < own.audioPrompt.size(); ++i) ASSERT_FLOAT_EQ(2 * shared.audioPrompt[i], own.audioPrompt[i]) << i;
}


}  // namespace
}  // namespace sonwick
