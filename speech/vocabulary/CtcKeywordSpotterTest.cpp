/*
 * Checks CtcKeywordSpotter in three ways. Tones built by speak run through fixture model sets, to
 * test detection and stitching on real inference. Pairs of FakeModel objects return chosen
 * tensors, so that output reading, trimming, averaging and cancellation can be compared with exact
 * numbers. The score bar and the log-softmax are tested on literal matrices with no model at all.
 * Some fakes capture test locals by reference, which lets a test change the encoder's answer
 * between calls, so those locals must outlive the last call on the spotter.
 */
#include "speech/vocabulary/CtcKeywordSpotter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>
#include <tuple>

#include "platform/errors/DomainError.h"
#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

fs::path toneFolder(const char* name) { return fs::path(QUILLORY_FIXTURES) / "onnx" / "ctc-tone" / name; }

// The tone set hears 440, 700, 1100, 1800, 2900 and 3700 Hz as the tokens 101 to 106 ("▁qu",
// "ill", "or", "y", "▁ne", "w"); an encoder frame is 1,280 samples.
struct Tone {
  int token;
  int startFrame;
  int frames;
};

// Starts from silence and writes each tone on an encoder frame boundary, with its sine restarting
// at phase zero. Tones are assigned and not mixed, so a later entry overwrites an earlier one
// where they overlap.
std::vector<float> speak(const std::vector<Tone>& tones, std::size_t totalSamples) {
  static const std::map<int, double> frequency{{101, 440}, {102, 700}, {103, 1100}, {104, 1800}, {105, 2900}, {106, 3700}};
  std::vector<float> samples(totalSamples, 0.0f);
  for (const auto& tone : tones) {
    const std::size_t begin = static_cast<std::size_t>(tone.startFrame) * 1280;
    // Cuts a tone that runs past the end of the audio. One that starts past the end writes
    // nothing, because begin is then already at or above end.
    const std::size_t end = std::min(totalSamples, begin + static_cast<std::size_t>(tone.frames) * 1280);
    for (std::size_t i = begin; i < end; ++i) {
      // The lookup with at() throws for a token that has no frequency, so a mistyped token fails
      // the test and does not turn into silence.
      samples[i] = static_cast<float>(0.3 * std::sin(2.0 * M_PI * frequency.at(tone.token) * double(i - begin) / 16000.0));
    }
  }
  return samples;
}

CustomVocabularyContext vocabulary() {
  CustomVocabularyContext context;
  // "new" passes its ids one argument earlier than the others, so both id parameters of the
  // constructor are covered. Token 103 of "ox" is also spoken inside "Quillory", so its absence
  // from the results comes from the term and not from the audio. "nothing" has an empty id list,
  // and 300 is a token that speak has no tone for.
  context.terms = {CustomVocabularyTerm("Quillory", std::nullopt, std::nullopt, std::nullopt, std::vector<int>{101, 102, 103, 104}),
                   CustomVocabularyTerm("new", std::nullopt, std::nullopt, std::vector<int>{105, 106}),
                   CustomVocabularyTerm("ox", std::nullopt, std::nullopt, std::nullopt, std::vector<int>{103}),
                   CustomVocabularyTerm("nothing", std::nullopt, std::nullopt, std::nullopt, std::vector<int>{}),
                   CustomVocabularyTerm("absent", std::nullopt, std::nullopt, std::nullopt, std::vector<int>{300})};
  return context;
}

// Keeps the order of the detections, so the assertions check order and duplicates as well as which
// terms were found.
std::vector<std::string> termsFound(const SpotKeywordsResult& result) {
  std::vector<std::string> texts;
  for (const auto& d : result.detections) texts.push_back(d.term.text);
  return texts;
}

TEST(CtcKeywordSpotterTest, HearsTermsSpokenAsTonesInBothModelLayouts) {
  // "Quillory" at frames 10-21, "new" at 26-31: 3 s of audio, trimmed to 38 of 188 frames.
  const auto audio = speak({{101, 10, 3}, {102, 13, 3}, {103, 16, 3}, {104, 19, 3}, {105, 26, 3}, {106, 29, 3}}, 48000);
  for (const char* folder : {"parakeet-ctc-110m-coreml", "half-rank4"}) {
    const CtcKeywordSpotter spotter(CtcModels::loadDirect(toneFolder(folder), CtcModelVariant::ctc110m), 1024);
    const auto result = spotter.spotKeywordsWithLogProbs(audio, vocabulary());
    // 48,000 samples at 1,280 per frame are 37.5 frames, and the partly filled last frame is kept,
    // hence 38.
    EXPECT_EQ(result.totalFrames, 38) << folder;
    // The duration is the real audio length divided by the kept frames: 3 s / 38 is about 0.0789
    // s, slightly less than the nominal 0.08 s of an encoder frame.
    EXPECT_DOUBLE_EQ(result.frameDuration, 48000.0 / 38 / 16000);
    ASSERT_EQ(termsFound(result), (std::vector<std::string>{"Quillory", "new"})) << folder;  // "ox" is too short
    EXPECT_EQ(result.detections[0].startFrame, 12);  // frames before the start are free: the last frame of the first tone
    // The last tone covers frames 19 to 21, and the end is exclusive.
    EXPECT_EQ(result.detections[0].endFrame, 22);
    EXPECT_GT(result.detections[0].score, -0.1f);
    EXPECT_DOUBLE_EQ(result.detections[0].endTime, 22 * result.frameDuration);
  }
}

TEST(CtcKeywordSpotterTest, LongAudioIsStitchedFromOverlappingWindows) {
  const CtcKeywordSpotter spotter(CtcModels::loadDirect(toneFolder("parakeet-ctc-110m-coreml"), CtcModelVariant::ctc110m), 1024);
  // 20 s: windows [0, 240000) and [208000, 320000); "new" at frame 200 lies in the second only.
  const auto audio = speak({{101, 20, 3}, {102, 23, 3}, {103, 26, 3}, {104, 29, 3}, {105, 200, 4}, {106, 204, 4}}, 320000);
  const auto result = spotter.spotKeywordsWithLogProbs(audio, vocabulary());
  // A full window has 188 frames for 15 s, about 0.0798 s each, so the 2 s overlap is 25.07
  // frames, cut to 25.
  const int overlap = static_cast<int>(2.0 / (15.0 / 188));
  // The second window holds 112,000 samples, 87.5 frames rounded up to 88, so the stitched matrix
  // has 188 + 88 - 25 = 251 frames.
  EXPECT_EQ(result.totalFrames, 188 + 88 - overlap);
  ASSERT_EQ(termsFound(result), (std::vector<std::string>{"Quillory", "new"}));
  // Tone 105 fills frames 200 to 203. The tolerance of 0.15 s is a little under two frames, needed
  // because the windows are joined at a whole frame (163) while the second one really starts at
  // 208,000 / 1,280 = 162.5.
  EXPECT_NEAR(result.detections[1].startTime, 203 * 0.08, 0.15);  // the last frame of its first tone
  EXPECT_TRUE(spotter.spotKeywordsWithLogProbs({}, vocabulary()).detections.empty());
}

TEST(CtcKeywordSpotterTest, LongerTermsGetALowerBar) {
  // Every real token scores `score` where it is spoken; the blank 0 elsewhere.
  const auto frames = [](std::size_t tokens, float score) {
    // One blank frame stands before and one after the tokens. The -30 filler makes a token placed
    // on the wrong frame cost far more than any score in the cases, so the best alignment gives
    // each token its own frame and the mean equals score.
    CtcFrames m(tokens + 2, std::vector<float>(8, -30.0f));
    for (auto& f : m) f[0] = 0.0f;
    // Ids cycle through 1 to 6, so neighbouring tokens always differ and need no blank between
    // them.
    for (std::size_t i = 0; i < tokens; ++i) m[i + 1][1 + i % 6] = score, m[i + 1][0] = -30.0f;
    return m;
  };
  // The bar: -15 without a minimum; else the minimum, lowered by 1 for each token above three.
  struct Case {
    std::size_t tokens;
    std::optional<float> minScore;
    float score;
    bool found;
  };
  // The cases sit 0.1 on either side of the bar. With a minimum of -10, three tokens still need
  // -10, four need -11 (so -10.9 passes and -11.1 fails) and six need -13.
  const Case cases[] = {
      {2, std::nullopt, -14.9f, true}, {2, std::nullopt, -15.1f, false}, {2, -10.0f, -9.9f, true},
      {2, -10.0f, -10.1f, false},      {3, -10.0f, -10.1f, false},       {4, -10.0f, -10.9f, true},
      {4, -10.0f, -11.1f, false},      {6, -10.0f, -12.9f, true},        {6, -10.0f, -13.1f, false},
  };
  // Empty models are enough here, because spotKeywordsFromLogProbs works on a finished matrix.
  // Blank id 0 matches the column that frames fills with 0.
  const CtcKeywordSpotter spotter(CtcModels{}, 0);
  for (const Case& c : cases) {
    std::vector<int> tokens;
    for (std::size_t i = 0; i < c.tokens; ++i) tokens.push_back(1 + static_cast<int>(i % 6));
    CustomVocabularyContext context;
    context.terms = {CustomVocabularyTerm("term", std::nullopt, std::nullopt, std::nullopt, tokens)};
    const auto found = spotter.spotKeywordsFromLogProbs(frames(c.tokens, c.score), 0.08, context, c.minScore);
    EXPECT_EQ(found.detections.size(), c.found ? 1u : 0u) << c.tokens << " tokens at " << c.score;
  }
}

TEST(CtcKeywordSpotterTest, ModelOutputsThatCannotBeReadFail) {
  // The mel output has 7 in its last dimension, 1 in dimension 2 and a mel_length of 99. The three
  // numbers differ on purpose, so the length that reaches the encoder shows which one was used.
  const auto mel = std::make_shared<ml::FakeModel>(
      ml::ModelDescription{{ml::floatFeature("audio", {1, 240000})}, {}, {}}, [](const ml::FakeModel::Features&) {
        return ml::FakeModel::Features{{"melspectrogram_features", ml::MultiArray({1, 80, 1, 7}, ml::ElementType::float32)},
                                       {"mel_length", ml::MultiArray::fromInts({1}, std::vector<std::int32_t>{99})}};
      });
  // The encoder's lambda reads this by reference at each run. It starts empty, which gives the
  // missing-output error, and each later assignment changes what the next computeLogProbs call
  // sees.
  ml::FakeModel::Features encoderOut;
  const auto encoder = std::make_shared<ml::FakeModel>(
      ml::ModelDescription{{ml::floatFeature("melspectrogram_features", {1, 80, 1, 7}),
                            ml::FeatureDescription{"mel_length", ml::ElementType::int32, {1}, {}},
                            ml::FeatureDescription{"input_1", ml::ElementType::float16, {1, 1, 1, 1}, {}}},
                           {}, {}},
                                                       [&](const ml::FakeModel::Features& inputs) { return encoderOut; });
  CtcModels models;
  models.melSpectrogram = mel;
  models.encoder = encoder;
  const CtcKeywordSpotter spotter(models, 4);
  const std::vector<float> audio(16000, 0.0f);
  // Catches only ASRError. Any other exception leaves the lambda and fails the test, so the error
  // type is checked along with its text.
  const auto message = [&] {
    try {
      spotter.computeLogProbs(audio);
    } catch (const ASRError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message(),
            "ASR processing failed: Missing CTC head output from encoder model (expected ctc_head_raw_output or ctc_head_output)");
  // A four-dimensional mel output gives its length from dimension 2, whatever mel_length says.
  ASSERT_FALSE(encoder->recordedInputs().empty());
  EXPECT_EQ(encoder->recordedInputs().back().at("mel_length").value(0), 1.0);
  encoderOut = {{"ctc_head_output", ml::MultiArray({1, 5}, ml::ElementType::float32)}};
  EXPECT_EQ(message(), "ASR processing failed: Unexpected CTC output rank: [1, 5]");
  // Both outputs offered: the raw logits are read and turned into log-probabilities.
  encoderOut = {{"ctc_head_raw_output", ml::MultiArray::fromFloats({1, 2, 2}, std::vector<float>{0, 0, 1, 1})},
                {"ctc_head_output", ml::MultiArray({1, 2, 2}, ml::ElementType::float32)}};
  const auto result = spotter.computeLogProbs(audio);
  EXPECT_EQ(result.totalFrames, 1);  // 1 s of 15 keeps ceil(1/7.5) frames
  EXPECT_NEAR(result.logProbs[0][0], std::log(0.5f), 1e-6);
  // An output of one frame is read like any other.
  encoderOut = {{"ctc_head_output", ml::MultiArray::fromFloats({1, 1, 2}, std::vector<float>{0, 0})}};
  ASSERT_EQ(spotter.computeLogProbs(audio).totalFrames, 1);
}

// Two windows of 15 frames of one second each share two frames; each shared frame is the mean of
// the two windows' probabilities.
TEST(CtcKeywordSpotterTest, OverlappingWindowsAverageTheirSharedFrames) {
  const auto mel = std::make_shared<ml::FakeModel>(
      ml::ModelDescription{{ml::floatFeature("audio", {1, 240000})}, {}, {}}, [](const ml::FakeModel::Features&) {
        return ml::FakeModel::Features{{"melspectrogram_features", ml::MultiArray({1, 80, 7}, ml::ElementType::float32)}};
      });
  // Counts encoder runs to tell the windows apart: run 0 is the first window and later runs answer
  // as the second. The test therefore depends on windows being processed in order, one encoder run
  // each, and on the spotter being used once.
  int window = 0;
  const float inf = std::numeric_limits<float>::infinity();
  const auto encoder = std::make_shared<ml::FakeModel>(
      ml::ModelDescription{{ml::floatFeature("melspectrogram_features", {1, 80, 7})}, {}, {}},
      [&](const ml::FakeModel::Features&) {
        // Class 0 at 0.2 in the first window and 0.6 in the second; class 2 never.
        const std::vector<float> frame = window++ == 0 ? std::vector<float>{std::log(0.2f), std::log(0.8f), -inf}
                                                       : std::vector<float>{std::log(0.6f), std::log(0.4f), -inf};
        std::vector<float> values;
        for (int f = 0; f < 15; ++f) values.insert(values.end(), frame.begin(), frame.end());
        return ml::FakeModel::Features{{"ctc_head_output", ml::MultiArray::fromFloats({1, 15, 3}, values)}};
      });
  CtcModels models;
  models.melSpectrogram = mel;
  models.encoder = encoder;
  const CtcKeywordSpotter spotter(models, 1);
  // [0, 240000) and [208000, 300000): 15 frames, then 6 of the second window's, 2 of them shared.
  const auto result = spotter.computeChunkedLogProbs(std::vector<float>(300000, 0.0f));
  ASSERT_EQ(result.totalFrames, 19);
  EXPECT_DOUBLE_EQ(result.frameDuration, 1.0);
  // Frames 13 and 14 are shared. The mean is taken on probabilities, (0.2 + 0.6) / 2 = 0.4;
  // averaging the logs would give about 0.35. Frames 12 and 15 check that the neighbours on each
  // side stay unmixed.
  for (const auto& [frame, p] : {std::pair{12, 0.2f}, {13, 0.4f}, {14, 0.4f}, {15, 0.6f}, {18, 0.6f}}) {
    EXPECT_NEAR(result.logProbs[frame][0], std::log(p), 1e-5) << frame;
    // A class with probability zero in both windows must stay at minus infinity. Subtracting one
    // infinity from another during the averaging would give NaN, which this comparison rejects.
    EXPECT_EQ(result.logProbs[frame][2], -inf) << frame;
  }
}

TEST(CtcKeywordSpotterTest, LogSoftmaxTemperatureAndBlankBias) {
  // Temperature 2 turns the logits {2, 0} into {1, 0}, giving about -0.313 and -1.313. The bias
  // comes after the softmax, so only the blank moves, to about -1.813, and the frame no longer
  // sums to one. The second, empty frame must come back empty.
  const auto out = CtcKeywordSpotter::applyLogSoftmax({{2.0f, 0.0f}, {}}, 1, 2.0f, 0.5f);
  const float expected0 = 1.0f - std::log(std::exp(1.0f) + 1.0f);
  EXPECT_NEAR(out[0][0], expected0, 1e-6);
  EXPECT_NEAR(out[0][1], -std::log(std::exp(1.0f) + 1.0f) - 0.5f, 1e-6);
  EXPECT_TRUE(out[1].empty());
  // The bias reaches a blank in column 0, and none outside the frame.
  const float half = std::log(0.5f);
  // Blank 2 is one past the last column and -1 is before the first. Both must leave the frame
  // alone, so the index needs a check at either end.
  for (const auto& [blank, first, second] : {std::tuple{0, half - 0.5f, half}, std::tuple{2, half, half},
                                             std::tuple{-1, half, half}}) {
    const auto biased = CtcKeywordSpotter::applyLogSoftmax({{0.0f, 0.0f}}, blank, 1.0f, 0.5f);
    EXPECT_NEAR(biased[0][0], first, 1e-6) << blank;
    EXPECT_NEAR(biased[0][1], second, 1e-6) << blank;
  }
}

// Long audio whose first window yields no frames gives the empty result; a stop ends it before
// the first window runs.
TEST(CtcKeywordSpotterTest, ChunkedLogProbsWithoutFramesOrAfterAStop) {
  const auto mel = std::make_shared<ml::FakeModel>(
      ml::ModelDescription{{ml::floatFeature("audio", {1, 240000})}, {}, {}}, [](const ml::FakeModel::Features&) {
        return ml::FakeModel::Features{{"melspectrogram_features", ml::MultiArray({1, 80, 7}, ml::ElementType::float32)}};
      });
  const auto encoder = std::make_shared<ml::FakeModel>(
      ml::ModelDescription{{ml::floatFeature("melspectrogram_features", {1, 80, 7})}, {}, {}},
      [](const ml::FakeModel::Features&) {
        // A valid rank of three with zero frames, so the frame count is zero without any read
        // error.
        return ml::FakeModel::Features{{"ctc_head_output", ml::MultiArray({1, 0, 5}, ml::ElementType::float32)}};
      });
  CtcModels models;
  models.melSpectrogram = mel;
  models.encoder = encoder;
  const CtcKeywordSpotter spotter(models, 4);
  const std::vector<float> audio(300000, 0.0f);
  const auto empty = spotter.computeChunkedLogProbs(audio);
  EXPECT_TRUE(empty.logProbs.empty());
  EXPECT_EQ(empty.totalFrames, 0);
  // Exactly zero, so the duration must not come from dividing by the frame count.
  EXPECT_EQ(empty.frameDuration, 0.0);
  EXPECT_EQ(empty.audioSamplesUsed, 0u);

  std::stop_source stop;
  stop.request_stop();
  // The earlier call has already recorded runs, so the check after the stop compares with this
  // count and not with zero.
  const auto runs = mel->recordedInputs().size();
  EXPECT_THROW(spotter.computeChunkedLogProbs(audio, stop.get_token()), quillory::CancelledError);
  EXPECT_EQ(mel->recordedInputs().size(), runs);
}

}  // namespace
}  // namespace sonwick
