#include "speech/asr/canary/CanaryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/log/Logger.h"
#include "speech/asr/canary/FakeCanaryModels.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/sensevoice/OfflineToneAudio.h"
#include "speech/audio/TestAudio.h"
#include "tests/support/SharedUntilTestsEnd.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace fs = std::filesystem;
using Ranges = std::vector<SampleRange>;
using Tokens = std::vector<int>;
using testing::FrameTone;

const std::vector<std::int32_t> englishPrompt(CanaryConfig::promptEnTranscribePnc.begin(),
                                              CanaryConfig::promptEnTranscribePnc.end());

TEST(CanaryManager, LongAudioIsCutIntoOverlappingWindows) {
  const std::vector<std::pair<std::int64_t, Ranges>> cases{
      {0, {{0, 0}}},
      {240000, {{0, 240000}}},
      {240001, {{0, 240000}, {192000, 240001}}},
      {432000, {{0, 240000}, {192000, 432000}}},
      {432001, {{0, 240000}, {192000, 432000}, {384000, 432001}}},
      {1000000, {{0, 240000}, {192000, 432000}, {384000, 624000}, {576000, 816000}, {768000, 1000000}}}};
  for (const auto& [samples, windows] : cases) EXPECT_EQ(CanaryManager::windowRanges(samples), windows) << samples;
}

TEST(CanaryManager, WindowTokensJoinAtTheLongestSharedRun) {
  const struct {
    Tokens earlier, next, merged;
  } cases[] = {
      {{1, 2, 5, 6, 7, 8, 9}, {6, 7, 8, 9, 10, 11}, {1, 2, 5, 6, 7, 8, 9, 10, 11}},
      {{1, 2, 5, 6, 7, 8, 9}, {7, 8, 9, 10, 11}, {1, 2, 5, 6, 7, 8, 9, 7, 8, 9, 10, 11}},  // a run of 3 is no seam
      {{}, {1, 2}, {1, 2}},
      {{1, 2}, {}, {1, 2}},
      // Tokens of the earlier window after the run are heard again by the next one; they are
      // taken once, from the next.
      {{1, 2, 5, 6, 7, 8, 9, 12}, {6, 7, 8, 9, 10, 11}, {1, 2, 5, 6, 7, 8, 9, 10, 11}},
      {{1, 6, 7, 8, 9, 40, 41}, {0, 6, 7, 8, 9, 40, 42, 43}, {1, 6, 7, 8, 9, 40, 42, 43}},
      // Of two equally long runs the later one in the earlier window wins, so that nothing only
      // the earlier window heard is dropped; then the earlier one in the next window.
      {{1, 2, 3, 4, 9, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 9, 1, 2, 3, 4, 5}},
      {{5, 1, 2, 3, 4}, {1, 2, 3, 4, 1, 2, 3, 4, 7}, {5, 1, 2, 3, 4, 1, 2, 3, 4, 7}},
  };
  for (const auto& c : cases) EXPECT_EQ(CanaryManager::mergeTokens(c.earlier, c.next, 32, 4), c.merged);

  // Only the last 32 tokens of the earlier window and the first 32 of the next are searched.
  Tokens earlier(40), next{0, 1, 2, 3, 4, 77};
  std::iota(earlier.begin(), earlier.end(), 0);
  Tokens joined = earlier;
  joined.insert(joined.end(), next.begin(), next.end());
  EXPECT_EQ(CanaryManager::mergeTokens(earlier, next, 32, 4), joined);
  // A run that would drop more than 32 tokens on both sides together is no seam either.
  next = {100, 101, 102, 103, 8, 9, 10, 11, 200};
  joined = earlier;
  joined.insert(joined.end(), next.begin(), next.end());
  EXPECT_EQ(CanaryManager::mergeTokens(earlier, next, 32, 4), joined);
  next = {100, 101, 102, 103, 12, 13, 14, 15, 200};  // 24 dropped after the run, 8 up to its end
  joined.assign(earlier.begin(), earlier.begin() + 16);
  joined.push_back(200);
  EXPECT_EQ(CanaryManager::mergeTokens(earlier, next, 32, 4), joined);
}

TEST(CanaryManager, SegmentsBecomeSampleRangesInsideTheAudio) {
  const double nan = std::nan("");
  const std::vector<std::pair<std::vector<VadSegment>, Ranges>> cases{
      {{{0.5, 1.0}}, {{8000, 16000}}},
      {{{-1.0, 1.0}}, {{0, 16000}}},
      {{{1.0, 30.0}}, {{16000, 160000}}},
      {{{12.0, 13.0}}, {}},  // wholly past the end
      {{{2.0, 2.0}}, {}},
      {{{3.0, 2.0}}, {}},
      {{{nan, 1.0}, {1.5, nan}}, {{0, 16000}}},
      {{{0.00003, 0.0001}}, {{0, 1}}},  // truncated toward zero
  };
  for (const auto& [segments, ranges] : cases) EXPECT_EQ(CanaryManager::segmentRanges(segments, 160000), ranges);
}

TEST(CanaryManager, NearbySegmentsFormGroupsOfAtMostTheLimit) {
  const std::vector<std::pair<Ranges, Ranges>> cases{
      {{}, {}},
      {{{0, 80000}, {96000, 240000}}, {{0, 240000}}},
      {{{0, 80000}, {96000, 240001}}, {{0, 80000}, {96000, 240001}}},
      {{{0, 80000}, {192000, 320000}}, {{0, 80000}, {192000, 320000}}},
      {{{0, 300000}, {310000, 320000}}, {{0, 300000}, {310000, 320000}}},
      {{{0, 10}, {20, 30}, {40, 50}, {240010, 240020}}, {{0, 50}, {240010, 240020}}},
      {{{0, 100000}, {20000, 50000}}, {{0, 100000}}},  // out of order: the group keeps its end
  };
  for (const auto& [ranges, groups] : cases) EXPECT_EQ(CanaryManager::groupSegments(ranges, 240000), groups);
}

// Sample i holds i, so each window's first sample tells where it starts.
std::vector<float> countingAudio(std::size_t samples) {
  std::vector<float> audio(samples);
  std::iota(audio.begin(), audio.end(), 0.0f);
  return audio;
}

std::vector<std::pair<float, double>> windowsSeen(const ml::FakeModel& preprocessor) {
  std::vector<std::pair<float, double>> seen;
  for (const auto& in : preprocessor.recordedInputs()) {
    seen.emplace_back(in.at("audio_signal").dataAs<const float>()[0], in.at("audio_length").value(0));
  }
  return seen;
}

TEST(CanaryManager, LongAudioDecodesEveryWindowAndJoinsTheirTokens) {
  const auto fake = testing::fakeCanary({.tokens = {8, 9, 10, 8, 9}});
  CanaryManager manager(fake.models(), englishPrompt);
  quillory::ScopedLogCapture log;
  // Every window writes the same five tokens, which overlap completely.
  EXPECT_EQ(manager.transcribe(countingAudio(432001)), "good day. good day");
  EXPECT_EQ(windowsSeen(*fake.preprocessor),
            (std::vector<std::pair<float, double>>{{0, 240000}, {192000, 240000}, {384000, 48001}}));
  EXPECT_TRUE(log.sink().messages().empty());
}

// Two windows that write the same tokens: a shared run of four joins them, three does not.
TEST(CanaryManager, WindowsJoinOnlyOnAtLeastFourSharedTokens) {
  const struct {
    Tokens tokens;
    std::string text;
  } cases[]{{{8, 9, 10}, "good day. good day."}, {{8, 9, 10, 8}, "good day. good"}};
  for (const auto& c : cases) {
    const auto fake = testing::fakeCanary({.tokens = c.tokens});
    CanaryManager manager(fake.models(), englishPrompt);
    EXPECT_EQ(manager.transcribe(countingAudio(300000)), c.text) << c.tokens.size();
  }
}

TEST(CanaryManager, TranslatingLongAudioWarnsOncePerCall) {
  const auto fake = testing::fakeCanary({.tokens = {8}});
  CanaryManager manager(fake.models(), CanaryLanguage::english, CanaryLanguage::german, true);
  EXPECT_EQ(manager.prompt()[5], 78);
  quillory::ScopedLogCapture log;
  manager.transcribe(std::vector<float>(240000));
  EXPECT_TRUE(log.sink().messages().empty());
  manager.transcribe(std::vector<float>(432001));
  EXPECT_EQ(log.sink().messages(),
            std::vector<std::string>{"Translating 432001 samples (> 15 s) via overlap chunking; seam merges are "
                                     "unreliable for translation output. Use transcribe(audio:vad:) to split at "
                                     "pauses."});
  log.sink().clear();
  manager.transcribe(std::vector<float>(432001), std::vector<VadSegment>{{0, 27}});
  EXPECT_TRUE(log.sink().messages().empty());

  EXPECT_THROW(CanaryManager(fake.models(), CanaryLanguage::german, CanaryLanguage::french, true), ASRError);
}

TEST(CanaryManager, SegmentGroupsAreDecodedOneAfterAnother) {
  const struct {
    std::vector<VadSegment> segments;
    std::vector<std::pair<float, double>> windows;
    std::string text;
  } cases[] = {
      {{{0, 5}, {6, 15}}, {{0, 240000}}, "good day"},  // the pause between them included
      {{{0, 5}, {12, 20}}, {{0, 80000}, {192000, 128000}}, "good day good day"},
      {{{1, 28}}, {{16000, 240000}, {208000, 240000}}, "good day good day"},  // past 15 s: windows
      {{}, {}, ""},
  };
  for (const auto& c : cases) {
    const auto fake = testing::fakeCanary({.tokens = {8, 9}});
    CanaryManager manager(fake.models(), englishPrompt);
    EXPECT_EQ(manager.transcribe(countingAudio(480000), c.segments), c.text);
    EXPECT_EQ(windowsSeen(*fake.preprocessor), c.windows);
  }
  // Groups without text add nothing, not even a space.
  const auto silent = testing::fakeCanary({.tokens = {99}});
  CanaryManager manager(silent.models(), englishPrompt);
  EXPECT_EQ(manager.transcribe(countingAudio(480000), std::vector<VadSegment>{{0, 5}, {12, 20}, {22, 25}}), "");
}

TEST(CanaryManager, AFailingWindowFailsTheWholeCall) {
  const auto fake = testing::fakeCanary({.tokens = {8}});
  CanaryManager manager(fake.models(), englishPrompt);
  fake.encoder->failNextPrediction("encoder down");
  EXPECT_THROW(manager.transcribe(countingAudio(300000)), ml::ModelError);
  EXPECT_EQ(manager.transcribe(countingAudio(1000)), "good");
}

// ---- End to end, through the tone model set ----

constexpr std::size_t frameSamples = 1280;  // the tone models' frame

auto& canaryToneModels = quillory::testing::SharedUntilTestsEnd<CanaryModels>::make(
    [] { return CanaryModels::load(testing::offlineToneFolder("canary-1b-v2"), CanaryPrecision::int4); });

class CanaryToneTest : public ::testing::Test {
 protected:
  static CanaryModels models() { return canaryToneModels.get(); }
  static std::string expectedText(const std::vector<FrameTone>& tones, bool translated = false) {
    static const char* transcribed[] = {" good", " mor", "ning", " day", " to", "day"};
    static const char* german[] = {" gut", " Mor", "gen", " Tag", " heu", "te"};
    std::string text;
    for (const auto& t : tones) text += (translated ? german : transcribed)[t.tone];
    return text.empty() ? text : text.substr(text.front() == ' ' ? 1 : 0);
  }
  // Tones two frames on and two off, in an order that does not repeat within a window.
  static std::vector<FrameTone> irregularTones(std::size_t frames) {
    std::vector<int> order;
    for (unsigned state = 7; order.size() < 400;) {
      state = state * 1103515245u + 12345u;
      order.push_back(static_cast<int>((state >> 16) % 6));
    }
    return testing::toneSequence(order, frames, 2, 2);
  }
  static std::vector<float> audio(const std::vector<FrameTone>& tones, std::size_t frames) {
    return testing::toneFrames(tones, frames, frameSamples);
  }
};

TEST_F(CanaryToneTest, AWindowOfTonesIsTranscribedOrTranslated) {
  const std::vector<FrameTone> tones{{0, 3}, {1, 8, 3}, {2, 14}, {3, 20}, {5, 30}};
  CanaryManager transcriber(models(), englishPrompt);
  EXPECT_EQ(transcriber.transcribe(audio(tones, 100)), "good morning dayday");
  EXPECT_EQ(transcriber.transcribe(audio({}, 100)), "");
  CanaryManager translator(models(), CanaryLanguage::english, CanaryLanguage::german, true);
  EXPECT_EQ(translator.transcribe(audio(tones, 100)), "gut Morgen Tagte");
}

TEST_F(CanaryToneTest, LongAudioKeepsEveryToneOnceAcrossTheSeams) {
  // 40 s: four windows; each seam's 3 s hold about nine tones.
  const auto tones = irregularTones(500);
  CanaryManager manager(models(), englishPrompt);
  EXPECT_EQ(manager.transcribe(audio(tones, 500)), expectedText(tones));
}

TEST_F(CanaryToneTest, AnAudioFileIsReadAt16Khz) {
  const std::vector<FrameTone> tones{{3, 5}, {4, 12}};
  const auto samples = audio(tones, 30);
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) { return std::int16_t(s * 32767); });
  const fs::path file = fs::path(::testing::TempDir()) / ("canary-tones-" + std::to_string(::getpid()) + ".wav");
  testaudio::writeWav(file, 16000, 1, pcm);
  CanaryManager manager(models(), englishPrompt);
  EXPECT_EQ(manager.transcribe(file), "day to");
  fs::remove(file);
}

// A detector that hears speech in any chunk whose loudest sample passes 0.05.
std::unique_ptr<VadManager> loudnessVad() {
  ml::ModelDescription d;
  d.inputs = {ml::floatFeature("audio_input", {1, 4160}), ml::floatFeature("hidden_state", {1, 128}),
              ml::floatFeature("cell_state", {1, 128})};
  auto model = std::make_shared<ml::FakeModel>(d, [](const ml::FakeModel::Features& in) {
    const auto samples = in.at("audio_input").toFloats();
    const bool loud = std::any_of(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 0.05f; });
    return ml::FakeModel::Features{
        {"VAD_Output_0", ml::MultiArray::fromFloats({1, 1}, std::vector<float>{loud ? 1.0f : 0.0f})},
        {"new_hidden_state_out", ml::MultiArray({1, 128}, ml::ElementType::float32)},
        {"New_Cell_State", ml::MultiArray({1, 128}, ml::ElementType::float32)}};
  });
  return std::make_unique<VadManager>(VadConfig{}, model);
}

TEST_F(CanaryToneTest, TheDetectorsSegmentsAreGroupedAndTheirTextsJoined) {
  // Two bursts within 15 s, a pause of 8 s, then 20 s of tones: two groups, the second windowed.
  const std::vector<FrameTone> first{{0, 10}, {1, 14}}, second{{3, 60}, {4, 64}};
  auto third = irregularTones(250);
  for (auto& t : third) t.startFrame += 250;
  std::vector<FrameTone> all = first;
  all.insert(all.end(), second.begin(), second.end());
  all.insert(all.end(), third.begin(), third.end());
  CanaryManager manager(models(), englishPrompt);
  auto vad = loudnessVad();
  const auto text = manager.transcribe(audio(all, 520), *vad, CanaryConfig::vadSegmentation(1.0));
  std::vector<FrameTone> firstGroup = first;
  firstGroup.insert(firstGroup.end(), second.begin(), second.end());
  EXPECT_EQ(text, expectedText(firstGroup) + " " + expectedText(third));
}

}  // namespace
}  // namespace sonwick
