/*
 * Runs the segmentation processor against fake models whose answers are fixed, and checks the
 * windows sent in, the decoded weights and the log lines. Sources with numbered samples show where
 * each window was read from, and the recorded model inputs show how windows were batched. The
 * fakes differ in output shape and in the scores of a frame, which steers the decoder into its
 * separate paths.
 */
#include "speech/diarization/offline/OfflineSegmentationProcessor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/errors/DomainError.h"

#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// 10 s windows at 100 Hz: 1000 samples, hop 200.
OfflineDiarizerConfig smallConfig() {
  OfflineDiarizerConfig config;
  config.segmentation.sampleRate = 100;
  return config;
}

// Samples numbered 1, 2, 3, ... so a window's contents tell where it was read from.
ArrayAudioSampleSource numbered(std::size_t count) {
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<float>(i + 1);
  return ArrayAudioSampleSource(samples);
}

// Answers 4 frames per window, class 1 (speaker 0) winning; `twoDimensional` answers one window
// whatever the batch.
std::shared_ptr<ml::FakeModel> fakeSegmentation(bool twoDimensional = false, ml::Shape forced = {}) {
  // The window length of 1000 matches smallConfig, and the seven classes are silence, three single
  // speakers and three pairs.
  ml::ModelDescription description{{ml::floatFeature("audio", {-1, 1, 1000})}, {ml::floatFeature("segments", {-1, 4, 7})}, {}};
  return std::make_shared<ml::FakeModel>(description, [=](const ml::FakeModel::Features& inputs) {
    const auto batch = inputs.at("audio").shape()[0];
    ml::Shape shape = twoDimensional ? ml::Shape{4, 7} : ml::Shape{batch, 4, 7};
    // A forced shape replaces the output shape outright, whatever the batch, to provoke the
    // processor's shape check.
    if (!forced.empty()) shape = forced;
    ml::MultiArray scores(shape, ml::ElementType::float32);
    // Steps one row of seven classes at a time, so flat indexes 1, 8, 15 and so on, class 1 of
    // each frame, get the score 5.
    for (std::int64_t i = 0; i < scores.count(); i += 7) scores.setValue(i + 1, 5.0);
    return ml::FakeModel::Features{{"segments", scores}};
  });
}

// Covers batching, window offsets, the early end of handler calls, and buffer contents when
// windows are filled by shifting the overlap.
TEST(OfflineSegmentationProcessor, WindowsBatchesAndIncrementalReads) {
  auto model = fakeSegmentation();
  OfflineSegmentationProcessor processor;
  auto config = smallConfig();
  const auto source = numbered(14000);  // 70 windows
  int handled = 0;
  const auto output = processor.process(source, *model, config, [&](const SegmentationChunk& chunk) {
    EXPECT_EQ(chunk.chunkIndex, handled);
    ++handled;
    return handled == 1;  // asks to stop after the first window
  });
  // The handler returned true on window 0 and is not called again, while the output below still
  // holds all 70 windows.
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(output.numChunks, 70);
  EXPECT_EQ(output.numFrames, 4);
  EXPECT_DOUBLE_EQ(output.frameDuration, 2.5);
  // Window 69 starts at sample 13800, which is 138 s at 100 Hz.
  EXPECT_DOUBLE_EQ(output.chunkOffsets[69], 138.0);
  EXPECT_EQ(output.speakerWeights[3][0], (std::vector<float>{1, 0, 0}));
  // One score of 5 against six of 0, so normalizing must give exp(5) / (exp(5) + 6), about 0.96.
  EXPECT_NEAR(std::exp(output.logProbs[0][0][1]), std::exp(5.0) / (std::exp(5.0) + 6), 1e-5);

  const auto inputs = model->recordedInputs();
  // The warm-up is a prediction too, so real batches begin at index 1.
  ASSERT_EQ(inputs.size(), 4u);  // warm-up, 32, 32, 6
  EXPECT_EQ(inputs[1].at("audio").shape()[0], 32);
  EXPECT_EQ(inputs[3].at("audio").shape()[0], 6);
  const auto lastBatch = inputs[3].at("audio").toFloats();
  // Window 64 starts at 12800; window 69 at 13800 runs past the end and ends in zeros.
  EXPECT_EQ(lastBatch[0], 12801.0f);
  // Window 69 is the sixth row of the last batch, hence 5 * 1000. From window 66 at 13200 on, the
  // new part would begin at 14000 or later, so those rows come from shifting and zero filling
  // without a read.
  EXPECT_EQ(lastBatch[5 * 1000 + 199], 14000.0f);
  EXPECT_EQ(lastBatch[5 * 1000 + 200], 0.0f);
}

TEST(OfflineSegmentationProcessor, ShortAndEmptySources) {
  auto model = fakeSegmentation();
  OfflineSegmentationProcessor processor;
  // Shorter than one hop of 200 samples, so only the window at 0 exists.
  const auto one = processor.process(numbered(150), *model, smallConfig());
  EXPECT_EQ(one.numChunks, 1);
  EXPECT_EQ(one.chunkOffsets, (std::vector<double>{0.0}));
  const auto before = model->predictionCount();
  try {
    processor.process(numbered(0), *model, smallConfig());
    ADD_FAILURE();
  } catch (const OfflineDiarizationError& e) {
    EXPECT_EQ(e.kind(), OfflineDiarizationError::Kind::noSpeechDetected);
  }
  // The empty source is refused before the warm-up, so the model must not have run at all.
  EXPECT_EQ(model->predictionCount(), before);
  std::stop_source stop;
  // Requested before the call, so the first check in the batch loop throws, ahead of any real
  // batch.
  stop.request_stop();
  EXPECT_THROW(processor.process(numbered(150), *model, smallConfig(), {}, stop.get_token()), quillory::CancelledError);
}

// The fake drops the batch dimension, so the processor must take the answer as one window and
// queue the others again without losing or reordering any.
TEST(OfflineSegmentationProcessor, OutputWithOneRowLosesNoWindow) {
  auto model = fakeSegmentation(true);
  OfflineSegmentationProcessor processor;
  const auto output = processor.process(numbered(2000), *model, smallConfig());  // 10 windows
  ASSERT_EQ(output.numChunks, 10);
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(output.chunkOffsets[i], 2.0 * i);
  // The first batch of 10 answered one window; the other nine went one by one.
  EXPECT_EQ(model->predictionCount(), 1 + 1 + 9);
  const auto inputs = model->recordedInputs();
  // The last window starts at sample 1800, and samples are numbered from 1.
  EXPECT_EQ(inputs.back().at("audio").toFloats()[0], 1801.0f);

  // Four dimensions are refused. The warm-up gets the same odd shape but its result is not
  // examined, so the error comes from the first real batch.
  auto fourD = fakeSegmentation(false, {1, 1, 4, 7});
  try {
    processor.process(numbered(150), *fourD, smallConfig());
    ADD_FAILURE();
  } catch (const OfflineDiarizationError& e) {
    EXPECT_STREQ(e.what(), "Processing failed: Unexpected segmentation output shape [1, 1, 4, 7]");
  }
}

// Every frame of every window carries `row` (of as many classes as it has).
std::shared_ptr<ml::FakeModel> rowModel(std::vector<float> row, std::int64_t frames) {
  const auto classes = static_cast<std::int64_t>(row.size());
  ml::ModelDescription description{
      {ml::floatFeature("audio", {-1, 1, 1000})}, {ml::floatFeature("segments", {-1, frames, classes})}, {}};
  return std::make_shared<ml::FakeModel>(description, [=](const ml::FakeModel::Features& inputs) {
    const auto batch = inputs.at("audio").shape()[0];
    std::vector<float> values;
    // Repeats the row once per frame of each window, matching the window, frame, class order the
    // decoder reads.
    for (std::int64_t i = 0; i < batch * frames; ++i) values.insert(values.end(), row.begin(), row.end());
    return ml::FakeModel::Features{{"segments", ml::MultiArray::fromFloats({batch, frames, classes}, values)}};
  });
}

// Ties go to the lower class; the winning probability's bins and the speech mask count at their
// thresholds; classes beyond the eight powerset entries are logged and decode as all speakers.
TEST(OfflineSegmentationProcessor, DecodesAndCountsAtTheThresholds) {
  // Its exponential is 0, so the class gets no probability, yet it is finite and stays above the
  // decoder's starting value for the best score.
  constexpr float none = -1e30f;
  // Each text in logged must occur within some message, and each in absent within none.
  struct Case {
    const char* name;
    std::int64_t frames;
    std::vector<float> row;
    std::vector<float> weights;
    std::vector<std::string> logged, absent;
  };
  const std::string tooMany = "Segmentation model returned 9 classes but only 8 powerset entries available";
  // The ties give probabilities of exactly one half, which tests that bins and mask include their
  // bounds. Four frames last 2.5 s each and a single frame 10 s, so both report 10.0 s of speech.
  // A winning ninth class is not counted, which is why its histogram line must be missing.
  const std::vector<Case> cases = {
      {"speakers 0 and 1 tied at one half", 4, {none, 0, 0, none, none, none, none}, {1, 0, 0},
       {"Winning probability distribution ≥0.500:4, ≥0.700:0, ≥0.800:0, ≥0.900:0, ≥0.950:0, ≥0.980:0, ≥0.990:0, "
        "≥0.995:0, ≥0.999:0",
        "Segmentation mask speech frames = 4 / 4 (ratio=1.000, speechSeconds≈10.0s)",
        "Segmentation timings: windows=1 prepareTotal="},
       {}},
      {"silence tied with speaker 0", 4, {0, 0, none, none, none, none, none}, {0, 0, 0},
       {"Segmentation histogram: speechFrames=0 totalFrames=4 speechRatio=0.000 avgNonSpeechProb=0.500",
        "Segmentation mask speech frames = 4 / 4 (ratio=1.000, speechSeconds≈10.0s)"},
       {"Winning speaker probability stats"}},
      {"one frame", 1, {none, 0, none, none, none, none, none}, {1, 0, 0},
       {"Segmentation mask speech frames = 1 / 1 (ratio=1.000, speechSeconds≈10.0s)"}, {}},
      {"eight classes", 4, {none, none, none, none, none, none, none, 0}, {1, 1, 1}, {}, {"Segmentation model returned"}},
      {"a ninth class wins", 4, {none, none, none, none, none, none, none, none, 0}, {1, 1, 1}, {tooMany},
       {"Segmentation histogram:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Created anew for each case, so lines logged by one case cannot satisfy or spoil the checks
    // of another.
    quillory::ScopedLogCapture log;
    auto model = rowModel(c.row, c.frames);
    const auto output = OfflineSegmentationProcessor().process(numbered(150), *model, smallConfig());
    // Asserted first because the loop below reads window 0.
    ASSERT_EQ(output.numChunks, 1);
    for (const auto& frame : output.speakerWeights[0]) EXPECT_EQ(frame, c.weights);
    const auto messages = log.sink().messages();
    for (const auto& line : c.logged) EXPECT_THAT(messages, Contains(HasSubstr(line)));
    for (const auto& text : c.absent) EXPECT_THAT(messages, Not(Contains(HasSubstr(text))));
  }
}

}  // namespace
}  // namespace sonwick
