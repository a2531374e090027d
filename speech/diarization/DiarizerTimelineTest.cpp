/*
 * Pins down how the diarizer timeline turns frame probabilities into speaker segments, first
 * through its records and per-slot speakers, then through the timeline itself. Most timeline tests
 * feed short hand-written blocks through addPredictions and compare frame ranges in the returned
 * update with the state the timeline keeps. Finalized frames advance the timeline, while tentative
 * ones are a preview that the next call replaces. Other tests compare two routes to one result:
 * streamed against rebuilt, reset against fresh, and rolled back against built from a snapshot.
 */
#include "speech/diarization/DiarizerTimeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

using quillory::testing::throwsError;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// With a single slot, value i of a prediction list is simply frame i, which keeps the hand-written
// lists readable.
DiarizerTimelineConfig oneSpeaker() { return DiarizerTimelineConfig::defaults(1, 0.08f); }

using Frames = std::vector<std::pair<std::int64_t, std::int64_t>>;
// Reduces segments to their start and exclusive end, so comparisons ignore the random ids, the
// activity and the finalized flag.
Frames framesOf(const std::vector<DiarizerSegment>& segments) {
  Frames frames;
  for (const auto& s : segments) frames.emplace_back(s.startFrame, s.endFrame);
  return frames;
}

std::vector<float> silence(std::size_t frames) { return std::vector<float>(frames, 0.1f); }

TEST(DiarizerTimelineRecords, ConfigurationFormsAndActivity) {
  const auto frames = DiarizerTimelineConfig{};
  EXPECT_EQ(frames.numSpeakers, 1);
  EXPECT_FLOAT_EQ(frames.frameDurationSeconds, 0.08f);

  // 1.25 s at 0.5 s per frame is 2.5 frames. Halves go away from zero, so the pads become 3 and
  // -3, and reading the onset pad back gives 1.5 s rather than 1.25 s. The negative pad is stored
  // because fromSeconds does not validate.
  auto seconds = DiarizerTimelineConfig::fromSeconds({.frameDurationSeconds = 0.5f, .onsetPadSeconds = 1.25f,
                                                      .offsetPadSeconds = -1.25f});
  EXPECT_EQ(seconds.onsetPadFrames, 3);
  EXPECT_EQ(seconds.offsetPadFrames, -3);
  EXPECT_FLOAT_EQ(seconds.onsetPadSeconds(), 1.5f);
  EXPECT_THAT([] { secondsToFrames(1, 0); },
              ThrowsMessage<std::invalid_argument>(StrEq("The frame duration must be positive")));
  EXPECT_THAT([] { secondsToFrames(INFINITY, 0.08f); },
              ThrowsMessage<std::invalid_argument>(StrEq("The duration is not a finite number of frames")));

  const auto& sortformer = DiarizerTimelineConfig::sortformerDefault();
  EXPECT_EQ(sortformer.numSpeakers, 4);
  EXPECT_FLOAT_EQ(sortformer.frameDurationSeconds, 0.08f);
  EXPECT_FALSE(sortformer.maxStoredFrames);
  EXPECT_TRUE(sortformer.storeSegments);

  EXPECT_FLOAT_EQ(evaluateActivity(DiarizerActivityType::sigmoids, 0.7f), 0.7f);
  EXPECT_NEAR(evaluateActivity(DiarizerActivityType::logits, 0.5f), 0, 1e-6);
  // The two ends of the clamp are not mirror images in float: 1 - 0.999999f comes to about
  // 1.013e-6, so a probability of 1 scores 13.8023 and not 13.8155.
  EXPECT_NEAR(evaluateActivity(DiarizerActivityType::logits, 0), -13.8155, 1e-3);
  EXPECT_NEAR(evaluateActivity(DiarizerActivityType::logits, 1), 13.8023, 1e-3);

  // Each entry puts one field out of range in an otherwise valid configuration, so the message can
  // only come from that field's check.
  const std::vector<std::pair<void (*)(DiarizerTimelineConfig&), std::string>> refused{
      {[](DiarizerTimelineConfig& c) { c.numSpeakers = 0; }, "numSpeakers must be at least 1"},
      {[](DiarizerTimelineConfig& c) { c.frameDurationSeconds = 0; }, "frameDurationSeconds must be positive"},
      {[](DiarizerTimelineConfig& c) { c.frameDurationSeconds = INFINITY; }, "frameDurationSeconds must be positive"},
      {[](DiarizerTimelineConfig& c) { c.onsetPadFrames = -1; }, "pad frames must not be negative"},
      {[](DiarizerTimelineConfig& c) { c.offsetPadFrames = -1; }, "pad frames must not be negative"},
      {[](DiarizerTimelineConfig& c) { c.minFramesOn = -1; }, "minimum durations must not be negative"},
      {[](DiarizerTimelineConfig& c) { c.minFramesOff = -1; }, "minimum durations must not be negative"},
      {[](DiarizerTimelineConfig& c) { c.maxStoredFrames = -1; }, "maxStoredFrames must not be negative"}};
  for (const auto& [bad, message] : refused) {
    auto config = oneSpeaker();
    bad(config);
    // Constructing a timeline is expected to run the validation, so the refusal is tested there
    // and not by calling validate().
    EXPECT_THAT([&] { DiarizerTimeline{config}; },
                ThrowsMessage<std::invalid_argument>(StrEq("Diarizer timeline: " + message)));
  }
  // The limits themselves are accepted.
  auto edge = oneSpeaker();
  edge.onsetPadFrames = edge.offsetPadFrames = edge.minFramesOn = edge.minFramesOff = 0;
  edge.maxStoredFrames = 0;
  EXPECT_NO_THROW(DiarizerTimeline{edge});
}

TEST(DiarizerTimelineRecords, SegmentsOverlapAbsorbAndOrder) {
  // The end is exclusive, so a and b share no frame but touch at 10, which counts as overlap. c
  // starts one frame later and does not.
  const DiarizerSegment a(0, 0, 10, true, 0.08f), b(0, 10, 20, true, 0.08f), c(0, 11, 20, true, 0.08f);
  EXPECT_TRUE(a.overlaps(b));
  EXPECT_FALSE(a.overlaps(c));

  DiarizerSegment into(0, 10, 20, true, 0.08f, 0.8f);
  // The weights are the full lengths, 10 and 25, although frames 15 to 20 lie in both: (10 * 0.8 +
  // 25 * 0.2) / 35 is about 0.371.
  into.absorb(DiarizerSegment(0, 15, 40, true, 0.08f, 0.2f));
  EXPECT_EQ(into.startFrame, 10);
  EXPECT_EQ(into.endFrame, 40);
  EXPECT_NEAR(into.activity, (25 * 0.2 + 10 * 0.8) / 35, 1e-6);
  // Lengths that add up to nothing give no activity rather than a division by zero.
  for (const auto& [start, end] : {std::pair{4, 4}, {6, 2}}) {
    DiarizerSegment empty(0, 4, 4, true, 0.08f, 0.8f);
    // The added lengths are 0 for the range 4 to 4 and -4 for the reversed range 6 to 2, so both
    // signs of the guard are covered.
    empty.absorb(DiarizerSegment(0, start, end, true, 0.08f, 0.2f));
    EXPECT_EQ(empty.activity, 0.0f) << start << " " << end;
  }

  // Flag, activity and id all differ here, yet frames and slot decide equality.
  EXPECT_EQ(DiarizerSegment(1, 3, 5, true, 0.08f, 0.1f), DiarizerSegment(1, 3, 5, false, 0.08f, 0.9f));
  EXPECT_LT(DiarizerSegment(0, 3, 5, true, 0.08f), DiarizerSegment(1, 3, 5, true, 0.08f));
  EXPECT_EQ(DiarizerSegment::fromTimes(2, 0.2f, 0.6f, true, 0.08f).endFrame, 8);  // 7.5 rounds up
  EXPECT_EQ(a.speakerLabel(), "Speaker 0");

  // Two frames of two speakers, starting at absolute frame 5; the lookups below count frames from
  // the block's own start.
  const DiarizerChunkResult chunk(5, {0.1f, 0.2f, 0.3f, 0.4f}, 2, {}, 0);
  EXPECT_FLOAT_EQ(chunk.probability(1, 1, 2), 0.4f);
  EXPECT_EQ(chunk.probability(0, 2, 2), 0);
  // Speaker 2 of frame 0 would fall on index 2, which holds 0.3; the expected 0 shows that the
  // speaker bound is checked and not just the index.
  EXPECT_EQ(chunk.probability(2, 0, 2), 0);
  EXPECT_EQ(chunk.tentativeStartFrame(), 7);

  EXPECT_STREQ(DiarizerTimelineError(DiarizerTimelineError::Kind::misalignedFinalizedPredictions, 7, 2).what(),
               "The number of finalized predictions (7) isn't a multiple of the speaker count (2).");
}

TEST(DiarizerTimelineRecords, SpeakerListsPopAndSnapshot) {
  DiarizerSpeaker speaker(quillory::Uuid::random(), 2);
  EXPECT_EQ(speaker.description(), "Speaker 2");
  speaker.rename("Ada");
  EXPECT_EQ(speaker.description(), "Ada");
  speaker.rename(std::nullopt);
  EXPECT_EQ(speaker.description(), "Speaker 2");

  // One tentative and one finalized segment of 4 frames each. The totals below span both kinds: 8
  // frames, or 4 s at 0.5 s per frame.
  const DiarizerSegment a(2, 5, 9, false, 0.5f), b(2, 0, 4, true, 0.5f);
  speaker.append(a);
  speaker.append(b);
  EXPECT_EQ(speaker.numSpeechFrames(), 8);
  EXPECT_FLOAT_EQ(speaker.speechDuration(), 4.0f);
  // The predicate matches only b, which was appended last, and still nothing is popped: the last
  // segment is a, because tentative segments come after finalized ones.
  EXPECT_FALSE(speaker.popLastIf([](const DiarizerSegment& s) { return s.startFrame == 0; }));
  EXPECT_EQ(speaker.segmentCount(), 2u);
  // A predicate that throws must leave the lists as they were, so the count is checked again
  // afterwards.
  EXPECT_THROW(speaker.popLastIf([](const DiarizerSegment&) -> bool { throw std::runtime_error("no"); }),
               std::runtime_error);
  EXPECT_EQ(speaker.segmentCount(), 2u);

  // Taken before the pops and the rename, so the rollback has both segments to restore.
  const auto snapshot = speaker.takeSnapshot();
  EXPECT_EQ(speaker.popLast(), a);
  EXPECT_EQ(speaker.popLast(), b);
  EXPECT_FALSE(speaker.popLast());
  speaker.rename("Grace");
  // The true argument keeps the current name, so the segments come back while "Grace" stays.
  speaker.rollback(snapshot, true);
  EXPECT_EQ(speaker.description(), "Grace");
  // Finalizing appends the tentative a behind b, which is why index 1 below is the segment with
  // the unset flag.
  speaker.finalize();
  ASSERT_EQ(speaker.finalizedSegmentCount(), 2u);
  EXPECT_FALSE(speaker.finalizedSegments()[1].isFinalized);  // moved, flag kept
  // The snapshot still lists a as tentative, so finalizing the live speaker has not reached into
  // it.
  EXPECT_EQ(DiarizerSpeaker(snapshot).tentativeSegmentCount(), 1u);
}

// One speaker, thresholds 0.5, no pads or minimums unless a case says otherwise.
struct DerivationCase {
  const char* name;
  // Applied to a fresh one-speaker configuration, so a case names only the settings it changes.
  std::function<void(DiarizerTimelineConfig&)> configure;
  // Each inner list goes in as one addPredictions call, which lets a case show what a chunk border
  // does.
  std::vector<std::vector<float>> finalizedChunks;
  Frames finalSegments;      // over all chunks
  Frames lastTentative;      // of the last update
};

// A closed run stays tentative while a later run could still join it. With minFramesOff = 2, the
// run 0 to 2 is pending after four frames, as speech at frame 4 would leave a gap of just 2. With
// an onset pad of 2 and an offset pad of 1, speech in frames 3 and 4 becomes 1 to 6; a run at
// frame 8 would be padded back to 6 and touch it, so the segment is final only once a silent frame
// 9 has been read.
TEST(DiarizerTimeline, DerivesSegmentsFromThresholdsPadsAndMinimums) {
  // The minimum length applies to a run by itself, before it joins an earlier segment. With both
  // minimums at 2, one speech frame at 4 is within reach of the segment 0 to 2 but too short, so
  // the segment stays 0 to 2; a second frame at 5 makes it 0 to 6. In the threshold case, 0.5 at
  // frame 0 does not start a run, 0.5 at frame 2 keeps it going and NaN at frame 3 ends it.
  const std::vector<DerivationCase> cases = {
      {"one run", [](auto&) {}, {{0.9f, 0.9f, 0.1f, 0.1f}}, {{0, 2}}, {}},
      {"pending inside the gap horizon", [](auto& c) { c.minFramesOff = 2; }, {{0.9f, 0.9f, 0.1f, 0.1f}}, {}, {{0, 2}}},
      {"finalized by the next chunk", [](auto& c) { c.minFramesOff = 2; }, {{0.9f, 0.9f, 0.1f, 0.1f}, {0.1f, 0.1f}},
       {{0, 2}}, {}},
      {"bridged gap", [](auto& c) { c.minFramesOff = 2; },
       {{0.9f, 0.1f, 0.1f, 0.9f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}}, {{0, 4}}, {}},
      {"too short", [](auto& c) { c.minFramesOn = 3; }, {{0.9f, 0.9f, 0.1f, 0.1f, 0.1f, 0.1f}}, {}, {}},
      {"pads, not final before frame 9", [](auto& c) { c.onsetPadFrames = 2, c.offsetPadFrames = 1; },
       {{0.1f, 0.1f, 0.1f, 0.9f, 0.9f, 0.1f}, {0.1f, 0.1f, 0.1f}}, {}, {{1, 6}}},
      {"pads, final at frame 9", [](auto& c) { c.onsetPadFrames = 2, c.offsetPadFrames = 1; },
       {{0.1f, 0.1f, 0.1f, 0.9f, 0.9f, 0.1f}, {0.1f, 0.1f, 0.1f, 0.1f}}, {{1, 6}}, {}},
      {"thresholds are strict to start, inclusive to go on, NaN ends", [](auto&) {},
       {{0.5f, 0.9f, 0.5f, NAN, 0.1f, 0.1f}}, {{1, 3}}, {}},
      // The minimum length holds at equality, for a closed run, a reopened segment and an open run.
      {"exactly the minimum length", [](auto& c) { c.minFramesOn = 3; }, {{0.9f, 0.9f, 0.9f, 0.1f, 0.1f}}, {{0, 3}}, {}},
      {"a short run leaves a reopened segment of the minimum length pending",
       [](auto& c) { c.minFramesOn = 2, c.minFramesOff = 2; },
       {{0.9f, 0.9f, 0.1f, 0.1f, 0.9f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}}, {{0, 2}}, {}},
      {"an open run of the minimum length is tentative", [](auto& c) { c.minFramesOn = 3; },
       {{0.1f, 0.9f, 0.9f, 0.9f}}, {}, {{1, 4}}},
      {"an open run one frame short is not", [](auto& c) { c.minFramesOn = 3; }, {{0.1f, 0.1f, 0.9f, 0.9f}}, {}, {}},
      {"an open run reopening a segment reaches the block end at the minimum length",
       [](auto& c) { c.minFramesOn = 2, c.minFramesOff = 2; }, {{0.9f, 0.9f, 0.1f, 0.1f, 0.9f, 0.9f}}, {}, {{0, 6}}},
      {"one frame shorter it leaves the reopened segment as it was",
       [](auto& c) { c.minFramesOn = 2, c.minFramesOff = 2; }, {{0.9f, 0.9f, 0.1f, 0.1f, 0.9f}}, {}, {{0, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = oneSpeaker();
    c.configure(config);
    DiarizerTimeline timeline(config);
    // Finalized segments are collected over the chunks because an update reports only those it
    // made final; a segment reported twice would show up here. Tentative ones are read from the
    // last update alone, which lists those still pending.
    std::vector<DiarizerSegment> finals;
    DiarizerTimelineUpdate update;
    for (const auto& chunk : c.finalizedChunks) {
      update = timeline.addPredictions(chunk);
      finals.insert(finals.end(), update.finalizedSegments.begin(), update.finalizedSegments.end());
    }
    EXPECT_EQ(framesOf(finals), c.finalSegments);
    EXPECT_EQ(framesOf(update.tentativeSegments), c.lastTentative);
  }
}

TEST(DiarizerTimeline, OneChunkKeepsPredictionsSpeakersAndActivity) {
  DiarizerTimeline timeline(oneSpeaker());
  const auto update = timeline.addPredictions({0.9f, 0.9f, 0.1f, 0.1f});
  ASSERT_EQ(update.finalizedSegments.size(), 1u);
  // The mean covers the two speech frames and leaves out the silence after them.
  EXPECT_FLOAT_EQ(update.finalizedSegments[0].activity, 0.9f);
  EXPECT_TRUE(update.finalizedSegments[0].isFinalized);
  EXPECT_EQ(timeline.numFinalizedFrames(), 4);
  // Nobody registered a speaker; the slot gets one when its first segment is stored.
  ASSERT_TRUE(timeline.speakers().contains(0));
  EXPECT_EQ(timeline.speakers().at(0)->finalizedSegments(), update.finalizedSegments);

  auto logits = oneSpeaker();
  logits.activityType = DiarizerActivityType::logits;
  DiarizerTimeline logTimeline(logits);
  // In log-odds, 0.9 scores log(0.9 / 0.1) = log 9, about 2.197.
  EXPECT_NEAR(logTimeline.addPredictions({0.9f, 0.9f, 0.1f, 0.1f}).finalizedSegments.at(0).activity, std::log(9.0),
              1e-4);
}

TEST(DiarizerTimeline, TentativeFramesRunOnACopyOfTheScratch) {
  DiarizerTimeline timeline(oneSpeaker());
  // A block with only tentative frames yields a preview without moving the finalized cursor.
  auto update = timeline.addPredictions({}, {0.9f, 0.9f});
  EXPECT_EQ(framesOf(update.tentativeSegments), (Frames{{0, 2}}));
  EXPECT_FLOAT_EQ(update.tentativeSegments[0].activity, 0.9f);
  EXPECT_EQ(timeline.numTentativeFrames(), 2);
  EXPECT_FLOAT_EQ(timeline.tentativeProbability(0, 1), 0.9f);

  // The same two frames arrive again as finalized. The result is 0 to 2 and not 0 to 4, because
  // the preview left no trace in the kept run state.
  update = timeline.addPredictions({0.9f, 0.9f});
  EXPECT_TRUE(update.finalizedSegments.empty());  // the run is still open
  EXPECT_EQ(framesOf(update.tentativeSegments), (Frames{{0, 2}}));
  // A count of 1 shows that the old preview was replaced in the stored speaker and not added to.
  EXPECT_EQ(timeline.speakers().at(0)->tentativeSegmentCount(), 1u);

  timeline.addPredictions({}, {0.9f, 0.1f});
  // Finalizing takes the two tentative frames into the finalized count, 2 + 2 = 4, and moves the
  // pending segment across with its flag still unset.
  timeline.finalize();
  EXPECT_TRUE(timeline.tentativePredictions().empty());
  EXPECT_EQ(timeline.numFinalizedFrames(), 4);
  const auto speaker = timeline.speakers().at(0);
  EXPECT_EQ(speaker->tentativeSegmentCount(), 0u);
  ASSERT_EQ(speaker->finalizedSegmentCount(), 1u);
  EXPECT_FALSE(speaker->finalizedSegments()[0].isFinalized);
}

TEST(DiarizerTimeline, MisalignedPredictionsChangeNothing) {
  DiarizerTimeline timeline(DiarizerTimelineConfig::defaults(2, 0.08f));
  timeline.addPredictions({0.9f, 0.1f, 0.9f, 0.1f}, {0.9f, 0.1f});
  // The reference state holds an open run in slot 0 as well as finalized and tentative
  // predictions, so a partial change would be visible.
  const auto before = timeline.takeSnapshot();
  try {
    timeline.addPredictions({0.1f, 0.2f, 0.3f});
    FAIL();
  } catch (const DiarizerTimelineError& error) {
    EXPECT_EQ(error.kind(), DiarizerTimelineError::Kind::misalignedFinalizedPredictions);
    EXPECT_EQ(error.count(), 3);
    EXPECT_EQ(error.numSpeakers(), 2);
    EXPECT_STREQ(error.what(), "The number of finalized predictions (3) isn't a multiple of the speaker count (2).");
  }
  // The finalized list is well formed here and only the tentative one is not, so both have to be
  // checked before either is applied.
  EXPECT_THAT([&] { timeline.addPredictions({0.1f, 0.2f}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}); },
              throwsError<DiarizerTimelineError>(
                  DiarizerTimelineError::Kind::misalignedTentativePredictions,
                  "The number of tentative predictions (5) isn't a multiple of the speaker count (2)."));
  EXPECT_THAT([&] { timeline.rebuild({}, {0.1f}, false, true); },
              throwsError<DiarizerTimelineError>(
                  DiarizerTimelineError::Kind::misalignedTentativePredictions,
                  "The number of tentative predictions (1) isn't a multiple of the speaker count (2)."));
  const auto after = timeline.takeSnapshot();
  EXPECT_EQ(after.finalizedPredictions, before.finalizedPredictions);
  EXPECT_EQ(after.tentativePredictions, before.tentativePredictions);
  EXPECT_EQ(after.numFinalizedFrames, before.numFinalizedFrames);
  // The scratches carry the derivation between calls; a change here would only surface in later
  // segments, so they are compared directly.
  EXPECT_EQ(after.scratches, before.scratches);
  EXPECT_EQ(after.speakers.at(0).tentativeSegments, before.speakers.at(0).tentativeSegments);
  EXPECT_THAT([] { DiarizerTimeline({0.1f}, {}, DiarizerTimelineConfig::defaults(2, 0.08f), true); },
              throwsError<DiarizerTimelineError>(
                  DiarizerTimelineError::Kind::misalignedFinalizedPredictions,
                  "The number of finalized predictions (1) isn't a multiple of the speaker count (2)."));
}

TEST(DiarizerTimeline, StoredPredictionsAreBounded) {
  auto config = oneSpeaker();
  config.maxStoredFrames = 2;
  DiarizerTimeline timeline(config);
  // Six frames go in, two at a time. With a limit of 2, only frames 4 and 5 stay stored, while the
  // frame count goes on to 6.
  for (float base : {0.1f, 0.3f, 0.5f}) timeline.addPredictions({base, base + 0.1f});
  EXPECT_EQ(timeline.finalizedPredictions(), (std::vector<float>{0.5f, 0.6f}));
  EXPECT_EQ(timeline.numFinalizedFrames(), 6);
  // Frame numbers stay absolute after trimming: frame 3 has been dropped and reads as NaN, and
  // frame 4 is the first value still held.
  EXPECT_TRUE(std::isnan(timeline.probability(0, 3)));
  EXPECT_FLOAT_EQ(timeline.probability(0, 4), 0.5f);

  config.maxStoredFrames = 0;
  DiarizerTimeline none(config);
  none.addPredictions({0.9f, 0.1f}, {0.9f});
  // Two finalized frames and one tentative frame make 3; a limit of 0 discards the values but not
  // the count.
  none.finalize();
  EXPECT_TRUE(none.finalizedPredictions().empty());
  EXPECT_EQ(none.numFinalizedFrames(), 3);
}

// Random probabilities with long runs, cut at random points into finalized pieces.
TEST(DiarizerTimeline, AnyChunkingThenFinalizeEqualsACompleteRebuild) {
  // The fixed seed makes the sequence the same on each run, so a failing trial can be repeated.
  std::mt19937 random(7);
  auto config = DiarizerTimelineConfig::defaults(3, 0.08f);
  // Pads, both minimums and separate thresholds are all active, so chunk borders can fall inside
  // each kind of pending decision.
  config.onsetPadFrames = 2;
  config.offsetPadFrames = 1;
  config.minFramesOn = 2;
  config.minFramesOff = 3;
  config.onsetThreshold = 0.6f;
  config.offsetThreshold = 0.4f;
  std::vector<float> all;
  std::vector<float> level(3, 0.1f);
  for (int frame = 0; frame < 400; ++frame)
    for (int s = 0; s < 3; ++s) {
      // A level changes with a chance of one in nine per frame, giving runs of about nine frames
      // on average, long enough to span chunks.
      if (random() % 9 == 0) level[s] = float(random() % 100) / 100.0f;
      all.push_back(level[s]);
    }
  const DiarizerTimeline whole(all, config, true);
  // Makes sure the data has speech in at least two slots; otherwise the comparison below could
  // pass on empty lists.
  ASSERT_GE(whole.speakers().size(), 2u);

  for (int trial = 0; trial < 5; ++trial) {
    DiarizerTimeline streamed(config);
    std::size_t frame = 0;
    while (frame < 400) {
      // The first trial feeds zero or one finalized frame per call and the others up to 39. Zero
      // is wanted: it gives calls with nothing but a preview.
      const std::size_t finals = std::min<std::size_t>(400 - frame, random() % (trial == 0 ? 2 : 40));
      const std::size_t tentatives = std::min<std::size_t>(400 - frame - finals, random() % 10);
      // Turns a frame number into a position in the list, which holds three values per frame.
      auto at = [&](std::size_t f) { return all.begin() + std::ptrdiff_t(f * 3); };
      streamed.addPredictions({at(frame), at(frame + finals)}, {at(frame + finals), at(frame + finals + tentatives)});
      // Only the finalized frames are consumed. The tentative ones are sent again in later calls,
      // so an effect left behind by a preview would distort the result.
      frame += finals;
    }
    streamed.addPredictions({}, {});  // the last tentative pass closes open runs
    streamed.finalize();
    for (std::int64_t s = 0; s < 3; ++s) {
      SCOPED_TRACE(s);
      // A slot without any segment may have no speaker, which counts as an empty list on either
      // side.
      const auto expected = whole.speakers().count(s) ? whole.speakers().at(s)->finalizedSegments()
                                                      : std::vector<DiarizerSegment>{};
      const auto actual = streamed.speakers().count(s) ? streamed.speakers().at(s)->finalizedSegments()
                                                       : std::vector<DiarizerSegment>{};
      EXPECT_EQ(framesOf(actual), framesOf(expected));
    }
    EXPECT_EQ(streamed.finalizedPredictions(), whole.finalizedPredictions());
  }
}

TEST(DiarizerTimeline, UpsertAndRemoveSpeakers) {
  DiarizerTimeline timeline(DiarizerTimelineConfig::defaults(2, 0.08f));
  // Without an index, a speaker goes to the first free slot. Once both are taken the call returns
  // nothing, as it does for the indexes 2 and -1.
  EXPECT_EQ(timeline.upsertSpeaker("Ada")->index(), 0);
  EXPECT_EQ(timeline.upsertSpeaker("Grace")->index(), 1);
  EXPECT_FALSE(timeline.upsertSpeaker("Hedy"));
  EXPECT_FALSE(timeline.upsertSpeaker("Hedy", 2));
  EXPECT_FALSE(timeline.upsertSpeaker("Hedy", -1));
  // Slot 1 already belongs to Grace, so naming the index renames that slot's speaker.
  EXPECT_EQ(timeline.upsertSpeaker("Hedy", 1)->description(), "Hedy");

  // An open run moves with its segment to a speaker put in the slot.
  timeline.addPredictions({0.1f, 0.9f, 0.1f, 0.9f}, {0.1f, 0.9f});
  // Created with index 7 on purpose: being put into slot 1 has to overwrite it.
  auto replacement = std::make_shared<DiarizerSpeaker>(quillory::Uuid::random(), 7, "Lin");
  timeline.upsertSpeaker(replacement, 1, true);
  EXPECT_EQ(replacement->index(), 1);
  EXPECT_EQ(replacement->tentativeSegmentCount(), 1u);
  // Slot 1 speaks for one more frame and then stops, so the run begun under the previous speaker
  // closes as 0 to 3 in the replacement's list.
  timeline.addPredictions({0.1f, 0.9f, 0.1f, 0.1f});
  EXPECT_EQ(framesOf(replacement->finalizedSegments()), (Frames{{0, 3}}));

  // Removing with the current segment forgets the run: the slot starts over idle.
  timeline.addPredictions({0.9f, 0.1f, 0.9f, 0.1f}, {0.9f, 0.1f});
  EXPECT_EQ(timeline.removeSpeaker(0, true)->description(), "Ada");
  EXPECT_FALSE(timeline.removeSpeaker(0, true));
  // Had the run opened at frame 4 survived the removal, this silence would have closed it and
  // reported a segment.
  const auto update = timeline.addPredictions({0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f});
  EXPECT_TRUE(update.finalizedSegments.empty());
  // New speech in the emptied slot creates a new speaker with the default label, not Ada.
  timeline.addPredictions({0.9f, 0.1f, 0.1f, 0.1f});
  ASSERT_TRUE(timeline.speakers().contains(0));
  EXPECT_EQ(timeline.speakers().at(0)->description(), "Speaker 0");
}

TEST(DiarizerTimeline, SnapshotRollbackAndSnapshotConstruction) {
  auto config = DiarizerTimelineConfig::defaults(2, 0.08f);
  DiarizerTimeline timeline(config);
  timeline.upsertSpeaker("Ada", 0);
  timeline.addPredictions({0.9f, 0.1f, 0.9f, 0.1f}, {0.9f, 0.1f});
  const auto snapshot = timeline.takeSnapshot();

  // Moves past the snapshot in several ways at once: slot 0 falls silent, slot 1 gets a speaker,
  // and the next line changes a name.
  timeline.addPredictions({0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.1f});
  timeline.speakers().at(0)->rename("Changed");
  auto keeping = snapshot;
  // Keeping speakers leaves the later speaker in slot 1 and the new name in place; the second
  // rollback, without keeping, undoes both.
  timeline.rollback(keeping, true);
  EXPECT_EQ(timeline.speakers().size(), 2u);
  EXPECT_EQ(timeline.speakers().at(0)->description(), "Changed");

  timeline.rollback(snapshot, false);
  EXPECT_EQ(timeline.speakers().size(), 1u);
  EXPECT_EQ(timeline.speakers().at(0)->description(), "Ada");
  const auto restored = timeline.takeSnapshot();
  EXPECT_EQ(restored.finalizedPredictions, snapshot.finalizedPredictions);
  EXPECT_EQ(restored.tentativePredictions, snapshot.tentativePredictions);
  EXPECT_EQ(restored.numFinalizedFrames, 2);
  EXPECT_EQ(restored.scratches, snapshot.scratches);

  // Derivation carries on exactly where the snapshot was taken.
  DiarizerTimeline copy(DiarizerTimeline::ConfiguredSnapshot{config, snapshot});
  // Slot 0 was still open in the snapshot, so silence must close the same segment in the
  // rolled-back timeline and in the one built from the snapshot.
  const auto a = timeline.addPredictions({0.1f, 0.1f, 0.1f, 0.1f});
  const auto b = copy.addPredictions({0.1f, 0.1f, 0.1f, 0.1f});
  EXPECT_EQ(framesOf(a.finalizedSegments), framesOf(b.finalizedSegments));
  // The two timelines hold separate speakers, even though both states come from one snapshot.
  EXPECT_NE(copy.speakers().at(0)->id(), timeline.speakers().at(0)->id());

  // With storage off, the update still reports the segment but no speaker is created, and speakers
  // contained in a snapshot are left out as well.
  config.storeSegments = false;
  DiarizerTimeline bare(config);
  EXPECT_EQ(bare.addPredictions({0.9f, 0.1f, 0.1f, 0.1f}).finalizedSegments.size(), 1u);
  EXPECT_TRUE(bare.speakers().empty());
  EXPECT_TRUE(DiarizerTimeline(snapshot, config).speakers().empty());
}

TEST(DiarizerTimeline, ResetKeepsOrDropsSpeakers) {
  DiarizerTimeline timeline(DiarizerTimelineConfig::defaults(2, 0.08f));
  timeline.upsertSpeaker("Ada", 0);
  // Both slots speak in frame 0, so slot 1 gains an unnamed speaker for the predicate to drop,
  // while Ada stays without segments.
  timeline.addPredictions({0.9f, 0.9f, 0.1f, 0.1f});
  timeline.resetKeepingSpeakersWhere([](const DiarizerSpeaker& s) { return s.name().has_value(); });
  ASSERT_EQ(timeline.speakers().size(), 1u);
  EXPECT_FALSE(timeline.speakers().at(0)->hasSegments());
  EXPECT_EQ(timeline.numFrames(), 0);
  timeline.reset(false);
  EXPECT_TRUE(timeline.speakers().empty());
}

// After each form of reset, and after a rollback to a snapshot without scratches, the same
// chunks give what a fresh timeline gives: no open run, tentative frame or segment survives.
TEST(DiarizerTimeline, AResetTimelineRunsLikeAFreshOne) {
  const auto config = DiarizerTimelineConfig::defaults(2, 0.08f);
  // The second chunk finalizes frame 3, which the first only previewed, so the script covers a
  // closed run, a preview and its replacement.
  const auto run = [](DiarizerTimeline& timeline) {
    const auto first = timeline.addPredictions({0.9f, 0.1f, 0.9f, 0.1f, 0.1f, 0.1f}, {0.9f, 0.1f});
    const auto second = timeline.addPredictions({0.9f, 0.1f, 0.1f, 0.1f});
    return std::vector<Frames>{framesOf(first.finalizedSegments), framesOf(first.tentativeSegments),
                               framesOf(second.finalizedSegments), framesOf(second.tentativeSegments)};
  };
  DiarizerTimeline fresh(config);
  const auto expected = run(fresh);
  const auto freshSegments = fresh.speakers().at(0)->finalizedSegmentCount();

  const std::vector<std::pair<const char*, std::function<void(DiarizerTimeline&)>>> resets = {
      {"keeping speakers", [](DiarizerTimeline& t) { t.reset(true); }},
      {"dropping speakers", [](DiarizerTimeline& t) { t.reset(false); }},
      {"keeping speakers where", [](DiarizerTimeline& t) { t.resetKeepingSpeakersWhere([](const auto&) { return true; }); }},
      {"rollback to nothing", [](DiarizerTimeline& t) { t.rollback(DiarizerTimeline::Snapshot{}, false); }},
  };
  // Each timeline is first dirtied with five finalized and two tentative frames, so a cursor that
  // was not reset would shift the ranges returned by run.
  for (const auto& [name, reset] : resets) {
    SCOPED_TRACE(name);
    DiarizerTimeline timeline(config);
    // A finished segment, then a run still open at frame 3, and tentative frames.
    timeline.addPredictions({0.9f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f}, {0.9f, 0.1f, 0.9f, 0.1f});
    reset(timeline);
    EXPECT_EQ(timeline.numFrames(), 0);
    EXPECT_TRUE(timeline.tentativePredictions().empty());
    EXPECT_EQ(run(timeline), expected);
    // The updates alone would not reveal old segments left in a kept speaker; the stored count
    // would then exceed that of the fresh timeline.
    if (timeline.speakers().contains(0))
      EXPECT_EQ(timeline.speakers().at(0)->finalizedSegmentCount(), freshSegments);
  }
}

// Finalizing moves the cursor without deriving; a later empty chunk must not emit the pending
// segment a second time.
TEST(DiarizerTimeline, AnEmptyChunkAfterFinalizeEmitsNothing) {
  auto config = oneSpeaker();
  config.minFramesOff = 2;
  DiarizerTimeline timeline(config);
  // A gap of 2 can still be bridged after four frames, so the segment 0 to 2 is pending and
  // finalize() has something to move.
  timeline.addPredictions({0.9f, 0.9f, 0.1f, 0.1f}, {0.1f, 0.1f});
  timeline.finalize();
  ASSERT_EQ(timeline.speakers().at(0)->finalizedSegmentCount(), 1u);
  // An empty chunk still runs the derivation, now with the cursor at frame 6, past the point where
  // the segment would become final.
  const auto update = timeline.addPredictions({}, {});
  EXPECT_TRUE(update.finalizedSegments.empty());
  EXPECT_EQ(timeline.speakers().at(0)->finalizedSegmentCount(), 1u);
}

TEST(DiarizerTimeline, AddChunkCountsFromItsOwnCursor) {
  DiarizerTimeline timeline(oneSpeaker());
  // The chunk claims to start at frame 50, yet the segment is 0 to 1: segments count from the
  // timeline's own cursor, and the chunk's start is only handed back in the update.
  const auto update = timeline.addChunk(DiarizerChunkResult(50, {0.9f, 0.1f}, 2, {}, 0));
  EXPECT_EQ(framesOf(update.finalizedSegments), (Frames{{0, 1}}));
  EXPECT_EQ(update.chunkResult.startFrame, 50);
}

}  // namespace
}  // namespace sonwick
