/*
 * Checks the manager at two levels. FakeSet supplies scripted models whose frame counts follow
 * from the sample count, which makes encoder lengths, cutting and failures predictable; the
 * recorded encoder inputs show what was fed. collapse, splitTags and argmaxPerFrame are called
 * directly on small values. The SenseVoiceToneTest cases load a model folder from disk and run
 * tone audio through the whole path.
 */
#include "speech/asr/sensevoice/SenseVoiceManager.h"

#include <gtest/gtest.h>

#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/sensevoice/ArgmaxPerFrame.h"
#include "speech/asr/sensevoice/OfflineToneAudio.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using testing::FrameTone;

// A preprocessor giving one feature frame per 10 samples, and an encoder whose logits pick
// token 1 in every frame; the encoder records its inputs.
struct FakeSet {
  std::shared_ptr<ml::FakeModel> preprocessor;
  std::shared_ptr<ml::FakeModel> encoder;

  // An empty `enumerated` makes the manager look at speechShape, whose default has an open
  // dimension and so leads to the default buckets.
  explicit FakeSet(const std::vector<ml::Shape>& enumerated, ml::Shape speechShape = {1, -1, 560}) {
    ml::ModelDescription pre;
    pre.inputs = {ml::floatFeature("waveform", {1, -1})};
    pre.outputs = {ml::floatFeature("features", {1, -1, 560})};
    preprocessor = std::make_shared<ml::FakeModel>(pre, [](const ml::FakeModel::Features& in) {
      // 4500 samples become 450 frames. The manager sees this ratio and sizes its pieces by it.
      const auto frames = in.at("waveform").shape()[1] / 10;
      return ml::FakeModel::Features{{"features", ml::MultiArray({1, frames, 560}, ml::ElementType::float32)}};
    });
    ml::ModelDescription enc;
    auto speech = ml::floatFeature("speech", speechShape);
    speech.enumeratedShapes = enumerated;
    auto int32 = [](std::string name) {
      auto d = ml::floatFeature(std::move(name), {1});
      d.elementType = ml::ElementType::int32;
      return d;
    };
    enc.inputs = {speech, int32("speech_lengths"), int32("language"), int32("textnorm")};
    enc.outputs = {ml::floatFeature("ctc_logits", {1, -1, 3})};
    encoder = std::make_shared<ml::FakeModel>(enc, [](const ml::FakeModel::Features& in) {
      // Four more frames than the input, matching numQueryTokens, which the manager adds to its
      // count of valid frames.
      const auto frames = in.at("speech").shape()[1] + 4;
      ml::MultiArray logits({1, frames, 3}, ml::ElementType::float32);
      // Values are addressed by flat index: frame f starts at f * 3, and the 1 after it selects
      // token 1.
      for (std::int64_t f = 0; f < frames; ++f) logits.setValue(f * 3 + 1, 1.0);
      return ml::FakeModel::Features{{"ctc_logits", logits}};
    });
  }
  // The fakes are shared with the manager, so a test can still read the recorded inputs or change
  // the handler afterwards. Token 1 in every frame collapses to a single id, so each encoder run
  // yields "a".
  SenseVoiceManager manager() const {
    return SenseVoiceManager(SenseVoiceModels{preprocessor, encoder, {{1, "\u2581a"}}}, 0, 15);
  }
};

// Covers the four sources of lengths: listed shapes out of order with a duplicate, an open range,
// one fixed shape, and a listed shape of rank 2, which is ignored.
TEST(SenseVoiceManager, EncoderLengthsComeFromTheSpeechInput) {
  EXPECT_EQ(FakeSet({{1, 400, 560}, {1, 200, 560}, {1, 200, 560}}).manager().encoderFrameCounts(),
            (std::vector<std::int64_t>{200, 400}));
  EXPECT_EQ(FakeSet({}).manager().encoderFrameCounts(), SenseVoiceConfig::buckets());  // a range
  EXPECT_EQ(FakeSet({}, {1, 300, 560}).manager().encoderFrameCounts(), (std::vector<std::int64_t>{300}));
  EXPECT_EQ(FakeSet({{1, 300}}).manager().encoderFrameCounts(), SenseVoiceConfig::buckets());  // no rank-3 shape
}

TEST(SenseVoiceManager, FeedsTheEncoderTheFirstLengthThatHoldsTheFrames) {
  struct Case {
    std::int64_t frames, length;
  };
  // Includes an exact fit (128), lengths that need padding (100 to 128, 300 to 512) and the
  // largest default length (1800), which must still go through in one run.
  for (const auto& c : std::vector<Case>{{100, 128}, {128, 128}, {300, 512}, {1800, 1800}}) {
    FakeSet set({});
    auto manager = set.manager();
    const std::vector<float> audio(static_cast<std::size_t>(c.frames * 10), 0.1f);
    EXPECT_EQ(manager.transcribe(audio), "a");
    const auto inputs = set.encoder->recordedInputs().at(0);
    EXPECT_EQ(inputs.at("speech").shape()[1], c.length) << c.frames;
    // The length input has to stay at the real frame count although the array is padded.
    EXPECT_EQ(inputs.at("speech_lengths").value(0), c.frames);
    EXPECT_EQ(inputs.at("textnorm").value(0), 15);
  }
}

TEST(SenseVoiceManager, InputPastTheLongestLengthIsCutIntoPiecesThatFit) {
  FakeSet set({{1, 200, 560}, {1, 400, 560}});
  auto manager = set.manager();
  const std::vector<float> audio(4500, 0.1f);  // 450 frames
  // The fakes emit no tags, so no language is set and the two pieces are joined with a space.
  EXPECT_EQ(manager.transcribe(audio), "a a");
  ASSERT_EQ(set.encoder->predictionCount(), 2);
  // A piece may hold at most 399 * 4500 / 450 = 3990 samples, or 399 frames, so neither run should
  // need truncating.
  for (const auto& inputs : set.encoder->recordedInputs()) EXPECT_LE(inputs.at("speech_lengths").value(0), 400);
}

TEST(SenseVoiceManager, MissingOutputsAreProcessingFailures) {
  FakeSet set({});
  set.encoder->setHandler([](const ml::FakeModel::Features&) { return ml::FakeModel::Features{}; });
  auto manager = set.manager();
  // Caught by hand because the message is checked as well as the type; ADD_FAILURE reports the
  // case where nothing is thrown.
  try {
    manager.transcribe(std::vector<float>(100, 0.1f));
    ADD_FAILURE();
  } catch (const ASRError& e) {
    EXPECT_STREQ(e.what(), "ASR processing failed: SenseVoice encoder produced no `ctc_logits`");
  }
  // An error from the model itself must arrive as ModelError, not wrapped in an ASRError. Using
  // the same manager also shows that the first exception released its mutex, or this call would
  // wait forever.
  set.encoder->failNextPrediction("broken");
  EXPECT_THROW(manager.transcribe(std::vector<float>(100, 0.1f)), ml::ModelError);
}

TEST(SenseVoiceManager, CollapseDropsBlanksAndRepeats) {
  // The blank between the fives keeps both, while the adjacent sevens become one.
  EXPECT_EQ(SenseVoiceManager::collapse({0, 5, 5, 0, 5, 7, 7, 0}), (std::vector<int>{5, 5, 7}));
  EXPECT_TRUE(SenseVoiceManager::collapse({0, 0}).empty());
}

TEST(SenseVoiceManager, TagsAreSplitFromTheText) {
  struct Case {
    std::string raw, text;
    std::vector<std::string> tags;
    std::optional<std::string> language;
  };
  // The cases cover trimming around removed tags, a language code that is not the first tag, an
  // unknown code used as a fallback, and text with no tags at all.
  const std::vector<Case> cases{
      {"<|en|><|HAPPY|><|Speech|> good morning  ", "good morning", {"en", "HAPPY", "Speech"}, "en"},
      {"<|HAPPY|><|ja|>hi", "hi", {"HAPPY", "ja"}, "ja"},
      {"<|xx|>hi", "hi", {"xx"}, "xx"},
      {"hi", "hi", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto split = SenseVoiceManager::splitTags(c.raw);
    EXPECT_EQ(split.text, c.text) << c.raw;
    EXPECT_EQ(split.tags, c.tags) << c.raw;
    EXPECT_EQ(split.language, c.language) << c.raw;
  }
}

TEST(SenseVoiceManager, ArgmaxReadsFloat16AndTakesTheFirstOfEqualValues) {
  // Two frames of three classes: 0 2 2 has its maximum twice and gives index 1, and 5 1 0 gives
  // index 0.
  const std::vector<float> values{0, 2, 2, 5, 1, 0};
  const auto logits = ml::MultiArray::fromFloats({1, 2, 3}, values);
  EXPECT_EQ(argmaxPerFrame(logits, 2), (std::vector<int>{1, 0}));
  EXPECT_EQ(argmaxPerFrame(logits.converted(ml::ElementType::float16), 2), (std::vector<int>{1, 0}));
  EXPECT_TRUE(argmaxPerFrame(logits, 0).empty());
  EXPECT_THROW(argmaxPerFrame(logits, 3), std::invalid_argument);
}

class SenseVoiceToneTest : public ::testing::Test {
 protected:
  // Returns the manager as a temporary, which needs no move; the type has none because of its
  // mutex.
  static SenseVoiceManager manager(std::int32_t textNorm = 15) {
    return SenseVoiceManager(
        SenseVoiceModels::load(testing::offlineToneFolder("sensevoice-small"), SenseVoiceEncoderPrecision::fp16), 0,
        textNorm);
  }
};

TEST_F(SenseVoiceToneTest, TranscribesTonesWithTagsAndScores) {
  auto sense = manager();
  EXPECT_EQ(sense.encoderFrameCounts(), (std::vector<std::int64_t>{128, 256}));
  // "▁good" "▁mor" "ning" "▁day", two frames each; "▁mor" and "ning" touch.
  const auto audio = testing::toneFrames({{0, 2}, {1, 6}, {2, 8}, {3, 14}}, 30);
  const auto result = sense.transcribeDetailed(audio);
  EXPECT_EQ(result.text, "good morning day");
  EXPECT_EQ(result.language, "en");
  EXPECT_EQ(result.tags, (std::vector<std::string>{"en", "NEUTRAL", "Speech", "woitn"}));
  ASSERT_FALSE(result.scores.language.empty());
  EXPECT_EQ(result.scores.language.front().tag, "en");
  EXPECT_EQ(result.emotion()->tag, "NEUTRAL");
  EXPECT_EQ(result.event()->tag, "Speech");
  // The probabilities are shares among the emotion candidates alone, so they add up to 1 within
  // that group.
  float sum = 0;
  for (const auto& score : result.scores.emotion) sum += score.probability;
  EXPECT_NEAR(sum, 1.0f, 1e-5f);
  // Only the text normalisation prompt differs here: 15 ends the tags with "woitn" and 14 with
  // "withitn", which shows that the value reaches the encoder.
  EXPECT_EQ(manager(14).transcribeDetailed(audio).tags.back(), "withitn");
}

TEST_F(SenseVoiceToneTest, AudioPastTheEncoderLimitKeepsEveryTone) {
  auto sense = manager();
  // 40 s (667 frames, the encoder takes 256): a tone every four frames.
  const auto tones = testing::toneSequence({0, 1, 2, 3, 4, 5}, 667, 2, 2);
  const auto result = sense.transcribeDetailed(testing::toneFrames(tones, 667));
  // Indexed by tone number; tones 3 and 5 both stand for "day".
  const std::vector<std::string> pieces{"good", "mor", "ning", "day", "to", "day"};
  std::string expected;
  for (const auto& tone : tones) expected += pieces[tone.tone];
  // A cut between pieces may fall inside a word and add a space there: compare without spaces.
  std::string heard = result.text;
  std::erase(heard, ' ');
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(result.language, "en");
  // Every piece adds its own tags to the joined list, so a second "en" shows that the audio was
  // really cut.
  EXPECT_GT(std::count(result.tags.begin(), result.tags.end(), "en"), 1);
}

}  // namespace
}  // namespace sonwick
