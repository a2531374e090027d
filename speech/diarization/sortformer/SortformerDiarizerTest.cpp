/*
 * Runs the live diarizer on synthetic tone audio with a model fixture and checks the updates, the
 * timeline and the streaming state it leaves behind. A shared script of four turns, one for each
 * speaker slot, is the reference that detected segments are compared with. The expected numbers
 * follow from the default geometry: 160 samples per mel frame, 8 mel frames per encoder frame, 6
 * encoder frames in a chunk and 7 of right context. A finalized session refuses more audio until a
 * reset, or a cleanup followed by a new initialize, opens the next one.
 */
#include "speech/diarization/sortformer/SortformerDiarizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "speech/diarization/StreamingDiarizerDoubles.h"
#include "speech/diarization/ToneAudio.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

// Shared by the calls made before models are installed and after cleanup. It is given the message
// as well as the kind, so the text here has to follow the diarizer's wording.
const auto sortformerNotInitialized = quillory::testing::throwsError<SortformerError>(
    SortformerError::Kind::notInitialized, "Sortformer diarizer not initialized. Call initialize() first.");


namespace fs = std::filesystem;
namespace ml = quillory::ml;
const fs::path model = fs::path(QUILLORY_ONNX_FIXTURES) / "streaming-diarizer-tone" / "sortformer" / "v3" / "fp16" /
                       "Sortformer_v2.1.mlmodelc";
using tonetest::FailingModel;
using tonetest::segmentsOf;
using tonetest::Turn;
using tonetest::sortformerToneAudio;

SortformerModels loadModels() {
  // Explicit units take precedence over the choice made from the host's memory, so every machine
  // runs the fixture on the CPU.
  return SortformerModels::load(SortformerConfig::defaultPreset(), model, ComputeUnits::cpuOnly);
}

// Loads the models anew for each diarizer, because copies of one SortformerModels share their
// input arrays.
std::unique_ptr<SortformerDiarizer> ready() {
  auto diarizer = std::make_unique<SortformerDiarizer>();
  diarizer->initialize(loadModels());
  return diarizer;
}

// Speaker, start and end in seconds. The slots are out of numerical order (0, 2, 1, 3), so a
// diarizer that numbered voices by first appearance would fail. Speaker 1 starts at 6.0 s, exactly
// where speaker 2 stops.
const std::vector<Turn> script = {{0, 0.5, 3.0}, {2, 3.5, 6.0}, {1, 6.0, 8.5}, {3, 9.0, 11.0}};

TEST(SortformerDiarizer, ConstantsAndLifecycle) {
  // The timeline configuration asks for 2 speakers, yet the capacity comes out as the model's 4.
  SortformerDiarizer diarizer(SortformerConfig::defaultPreset(), DiarizerTimelineConfig::defaults(2, 0.08f));
  EXPECT_EQ(diarizer.timeline().speakerCapacity(), 4);
  EXPECT_NEAR(*diarizer.modelFrameHz(), 12.5, 1e-5);
  EXPECT_EQ(diarizer.targetSampleRate(), 16000);
  EXPECT_FALSE(diarizer.isAvailable());
  // More than the 16680 samples a first chunk needs, so there is enough audio for a chunk and only
  // the models are lacking.
  diarizer.addAudio(std::vector<float>(20000, 0.0f));
  EXPECT_THAT([&] { diarizer.process(); }, sortformerNotInitialized);
  EXPECT_THAT([&] { diarizer.finalizeSession(); }, sortformerNotInitialized);

  // Installing models discards the 20000 samples added above, which is why finalizing right
  // afterwards yields no update.
  diarizer.initialize(loadModels());
  EXPECT_TRUE(diarizer.isAvailable());
  EXPECT_FALSE(diarizer.finalizeSession());  // no audio since the models came
  EXPECT_FALSE(diarizer.finalizeSession());
  EXPECT_FALSE(diarizer.process(sortformerToneAudio(script, 2), std::nullopt));  // refused after the session ended
  EXPECT_EQ(diarizer.timeline().numFrames(), 0);

  diarizer.cleanup();
  EXPECT_FALSE(diarizer.isAvailable());
  EXPECT_THAT([&] { diarizer.process(); }, sortformerNotInitialized);
  // A new initialize also lifts the refusal left by the finalized session, so the same audio now
  // produces an update.
  diarizer.initialize(loadModels());
  EXPECT_EQ(diarizer.state().spkcacheLength, 0);
  EXPECT_TRUE(diarizer.process(sortformerToneAudio(script, 2), std::nullopt));
}

TEST(SortformerDiarizer, FirstChunkRunsOnceItsRightContextExists) {
  auto diarizer = ready();
  const auto audio = sortformerToneAudio(script, 2);
  // The first chunk needs 6 + 7 = 13 encoder frames, or 104 mel frames. The last of them is
  // centred on sample 103 * 160 = 16480 and its 400-sample window reaches 200 further, so 16680
  // samples are needed and 16679 are one short.
  EXPECT_FALSE(diarizer->process(std::span(audio).first(16679), std::nullopt));
  EXPECT_EQ(diarizer->timeline().numFrames(), 0);
  const auto update = diarizer->process(std::span(audio).subspan(16679, 1), std::nullopt);
  ASSERT_TRUE(update);
  EXPECT_EQ(update->chunkResult.finalizedFrameCount, 6);
  EXPECT_EQ(update->chunkResult.tentativeFrameCount, 7);
  // Only final frames count as processed; the 7 tentative ones will be replaced by the next
  // delivery.
  EXPECT_EQ(diarizer->numFramesProcessed(), 6);
}

// Any piece size gives the segments of the whole-recording pass, and each tone lands in its slot.
TEST(SortformerDiarizer, StreamedPiecesMatchTheWholeRecording) {
  const auto audio = sortformerToneAudio(script, 12);
  auto whole = ready();
  const auto expected = segmentsOf(whole->processComplete(audio, std::nullopt, std::nullopt, true));
  ASSERT_EQ(expected.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& [slot, start, end] = expected[i];
    // Segments come back in slot order while the script is in time order, so the turn is looked up
    // by speaker.
    const auto& turn = *std::find_if(script.begin(), script.end(), [&](const Turn& t) { return t.speaker == int(i); });
    EXPECT_EQ(slot, turn.speaker);
    // Segment bounds are frame indices of 0.08 s; the tolerance allows just over two frames (0.16
    // s).
    EXPECT_NEAR(double(start) * 0.08, turn.start, 0.17);
    EXPECT_NEAR(double(end) * 0.08, turn.end, 0.17);
  }
  for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(4000)}) {
    SCOPED_TRACE(piece);
    auto streamed = ready();
    for (std::size_t at = 0; at < audio.size(); at += piece) {
      const auto chunk = std::span(audio).subspan(at, std::min(piece, audio.size() - at));
      // Single samples are only queued, and the process() after the loop runs all their chunks in
      // one go. The larger pieces run chunks as they arrive, so both ways of feeding are covered.
      if (piece == 1)
        streamed->addAudio(chunk);
      else
        streamed->process(chunk, std::nullopt);
    }
    streamed->process();
    streamed->finalizeSession();
    EXPECT_EQ(segmentsOf(streamed->timeline()), expected);
    EXPECT_EQ(streamed->numFramesProcessed(), whole->numFramesProcessed());
  }
}

// A finished session, reset, then the same audio again: the second session equals the first.
TEST(SortformerDiarizer, AResetAfterFinalizingStartsAFreshSession) {
  const auto audio = sortformerToneAudio(script, 12);
  auto diarizer = ready();
  auto session = [&] {
    diarizer->process(audio, std::nullopt);
    EXPECT_TRUE(diarizer->finalizeSession());
    return std::make_pair(segmentsOf(diarizer->timeline()), diarizer->numFramesProcessed());
  };
  const auto first = session();
  ASSERT_EQ(first.first.size(), 4u);
  diarizer->reset();
  EXPECT_EQ(diarizer->timeline().numFrames(), 0);
  EXPECT_EQ(session(), first);
}

TEST(SortformerDiarizer, EnrolmentNamesTheSlotOfTheVoice) {
  auto diarizer = ready();
  EXPECT_FALSE(diarizer->enrollSpeaker({}, std::nullopt, "Ada", false));
  const auto shortAudio = sortformerToneAudio({{2, 0, 2}}, 2);
  // Too little audio to enrol a voice gives null, just as empty audio does.
  EXPECT_FALSE(diarizer->enrollSpeaker(std::span(shortAudio).first(16367), std::nullopt, "Ada", false));

  const auto speaker = diarizer->enrollSpeaker(sortformerToneAudio({{2, 0, 3}}, 3), std::nullopt, "Ada", false);
  ASSERT_TRUE(speaker);
  EXPECT_EQ(speaker->index(), 2);
  // Enrolment leaves its mark in the FIFO and the speaker's name, not in the frame count or
  // timeline, so the session that follows still starts at frame 0.
  EXPECT_EQ(diarizer->numFramesProcessed(), 0);
  EXPECT_EQ(diarizer->timeline().numFrames(), 0);
  EXPECT_GT(diarizer->state().fifoLength, 0);
  EXPECT_EQ(diarizer->timeline().speakers().size(), 1u);

  // The same voice again: refused without overwriting, renamed with it.
  EXPECT_FALSE(diarizer->enrollSpeaker(sortformerToneAudio({{2, 0, 3}}, 3), std::nullopt, "Grace", false));
  EXPECT_EQ(diarizer->timeline().speakers().at(2)->name(), "Ada");
  EXPECT_EQ(diarizer->enrollSpeaker(sortformerToneAudio({{2, 0, 3}}, 3), std::nullopt, "Grace", true)->name(), "Grace");

  // No audio was streamed since the enrolment, so an absent keep argument retains the enrolled
  // speaker. The last test block on whole recordings shows the opposite case.
  auto& timeline = diarizer->processComplete(sortformerToneAudio(script, 12), std::nullopt, std::nullopt, true);
  ASSERT_TRUE(timeline.speakers().contains(2));
  EXPECT_EQ(timeline.speakers().at(2)->name(), "Grace");
  EXPECT_TRUE(timeline.speakers().at(2)->hasSegments());

  diarizer->reset();
  EXPECT_TRUE(diarizer->timeline().speakers().empty());
}

TEST(SortformerDiarizer, WholeRecordingReportsProgressAndStartsOverAfterAStream) {
  auto diarizer = ready();
  std::vector<std::int64_t> steps;
  auto& timeline = diarizer->processComplete(sortformerToneAudio(script, 12), std::nullopt, false, false,
                                             [&](std::int64_t done, std::int64_t total, std::int64_t chunks) {
                                               EXPECT_LE(done, total);
                                               steps.push_back(chunks);
                                             });
  // 12 s give 192000 / 160 + 1 = 1201 mel frames, and 1201 / 8 rounds up to 151.
  EXPECT_EQ(timeline.numFrames(), 151);  // 1201 mel frames
  // One call per chunk: 1201 mel frames in cores of 48 make 25 full chunks and one holding a
  // single frame.
  ASSERT_EQ(steps.size(), 26u);
  EXPECT_EQ(steps.front(), 1);
  // After streamed audio, an absent keep starts over without speakers.
  diarizer->process(sortformerToneAudio(script, 3), std::nullopt);
  diarizer->timeline().upsertSpeaker("Lin", 0);
  EXPECT_EQ(diarizer->processComplete(sortformerToneAudio({{1, 0, 2}}, 3), std::nullopt, std::nullopt, true).speakers().count(0), 0u);
}

// A model failing at chunk k: the chunks before it reach the timeline, so the frames after a retry
// keep their place.
TEST(SortformerDiarizer, FramesOfFinishedChunksSurviveAFailedChunk) {
  auto models = loadModels();
  // Wraps the loaded model, so the chunks before the failure still get genuine output.
  models.mainModel = std::make_shared<FailingModel>(models.mainModel, 3);
  SortformerDiarizer diarizer;
  diarizer.initialize(models);
  const auto audio = sortformerToneAudio(script, 6);
  diarizer.addAudio(audio);
  EXPECT_THROW(diarizer.process(), ml::ModelError);
  // Three chunks of 6 frames finished before the failure, and both counters must agree on 18.
  EXPECT_EQ(diarizer.numFramesProcessed(), 18);
  EXPECT_EQ(diarizer.timeline().numFinalizedFrames(), 18);

  std::stop_source stop;
  diarizer.setStopToken(stop.get_token());
  // The stop is requested before the pass begins, so it must end in cancellation instead of
  // returning a timeline.
  stop.request_stop();
  EXPECT_THROW(diarizer.processComplete(audio, std::nullopt, false, true), quillory::CancelledError);
}

}  // namespace
}  // namespace sonwick
