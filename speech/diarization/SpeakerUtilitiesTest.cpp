/*
 * Checks SpeakerUtilities on small vectors and intervals whose results can be worked out by hand.
 * Where a failure is reported through the log, a ScopedLogCapture is created before the call and
 * whole messages are compared, so rewording a log text breaks these tests. The last test runs the
 * interval routines alone and then the full cleaning on a three-speaker example.
 */
#include "speech/diarization/SpeakerUtilities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/Logger.h"

namespace sonwick {
namespace {

using ::testing::Contains;
using U = SpeakerUtilities;

TEST(SpeakerUtilities, DistanceAndValidity) {
  quillory::ScopedLogCapture log;
  EXPECT_NEAR(U::cosineDistance({0.6f, 0.8f}, {0.6f, 0.8f}), 0, 1e-6);
  // Opposite vectors reach the lower clamp at similarity -1, so exact equality holds.
  EXPECT_EQ(U::cosineDistance({1, 0}, {-1, 0}), 2.0f);
  EXPECT_EQ(U::cosineDistance({1, 2, 3}, {1, 2, 3, 4}), INFINITY);
  EXPECT_THAT(log.sink().messages(), Contains("Invalid embeddings: a.count=3, b.count=4"));
  EXPECT_EQ(U::cosineDistance({0, 0}, {1, 0}), INFINITY);
  EXPECT_THAT(log.sink().messages(), Contains("Zero magnitude embedding detected"));
  // Near-unit vectors use the plain dot product.
  EXPECT_NEAR(U::cosineDistance({1.0004f, 0}, {0.7072f, 0.7072f}), 1 - 1.0004f * 0.7072f, 1e-6);

  EXPECT_FALSE(U::validateEmbedding({0.05f, 0}));
  EXPECT_THAT(log.sink().messages(), Contains("Low magnitude embedding: 0.05"));
  // Sits on the default limit of 0.1, which has to be exceeded.
  EXPECT_FALSE(U::validateEmbedding({0.1f, 0}));
  // The infinite magnitude passes the lower limit, so the finite check has to catch this one.
  EXPECT_FALSE(U::validateEmbedding({1, INFINITY}));
  EXPECT_FALSE(U::validateEmbedding({}));
  EXPECT_TRUE(U::validateEmbedding({0.1f, 0.1f}));
}

TEST(SpeakerUtilities, AssignmentDecisionTable) {
  // With the macOS limits, distance 0.1 assigns a duration of 0.5 but does not update, as that
  // needs 4. Distances 0.5 and 0.4 fall on either side of the 0.45 update limit.
  struct Case {
    float distance, duration;
    bool assign, update;
    const char* reason;
  } cases[] = {
      {0.1f, 0.5f, true, false, "Very high confidence match"},
      {0.5f, 5, true, false, "Sufficient confidence and duration"},
      {0.4f, 5, true, true, "Sufficient confidence and duration"},
      {0.6f, 0.5f, false, false, "Duration too short"},
      {0.7f, 5, false, false, "Distance too far"},
  };
  for (const auto& c : cases) {
    const auto d = U::shouldAssignSpeaker(c.distance, c.duration, U::AssignmentConfig::macOS());
    EXPECT_EQ(d.shouldAssign, c.assign) << c.distance;
    EXPECT_EQ(d.shouldUpdate, c.update) << c.distance;
    EXPECT_EQ(d.reason, c.reason) << c.distance;
    EXPECT_FLOAT_EQ(d.confidence, 1 - c.distance);
  }
  quillory::ScopedLogCapture log;
  EXPECT_FALSE(U::createSpeaker("9", std::nullopt, 3.9f, {1, 0}));
  EXPECT_THAT(log.sink().messages(), Contains("Failed to create speaker: Duration 3.9 < minimum 4.0"));
  // {3, 4} has length 5, so this also covers creation from a vector that is not unit length.
  const auto created = U::createSpeaker("9", std::nullopt, 5, {3, 4});
  ASSERT_TRUE(created);
  EXPECT_EQ(created->name, "Speaker 9");
  // Both candidates are at distance 0 from the query, which pins the rule that the first one wins.
  const std::vector<Speaker> candidates{Speaker("a", "a", {1, 0}), Speaker("b", "b", {1, 0})};
  EXPECT_EQ(U::findClosestSpeaker({1, 0}, candidates).first->id, "a");
}

TEST(SpeakerUtilities, HistoryListsAndMerging) {
  const auto t0 = quillory::SystemClock::instance().wallNow();
  std::vector<RawEmbedding> list;
  for (int i = 0; i < 50; ++i) list.emplace_back(Uuid::random(), std::vector<float>{1, 0}, t0);
  // Adding to the full list drops entry 0, which makes entry 1 the new front.
  const auto first = list[1].segmentId;
  const auto full = U::addRawEmbedding(list, Uuid::random(), {0, 1}, t0, 50);
  ASSERT_TRUE(full);
  ASSERT_EQ(full->updated.size(), 50u);
  EXPECT_EQ(full->updated.front().segmentId, first);
  EXPECT_FALSE(U::addRawEmbedding({}, Uuid::random(), {1, 0}, t0, 50)->shouldRecalculate);
  const auto only = U::removeRawEmbedding({list[0]}, list[0].segmentId);
  EXPECT_TRUE(only.updated.empty());
  EXPECT_TRUE(only.removed);
  EXPECT_FALSE(only.shouldRecalculate);

  std::vector<RawEmbedding> a, b;
  for (int i = 0; i < 30; ++i) a.emplace_back(Uuid::random(), std::vector<float>{1, 0}, t0 + std::chrono::seconds(i));
  // These are later than everything in a, so the cut to 50 keeps all 30 of them and the newest 20
  // of a. The front is then at 100 + 29 = 129 seconds.
  for (int i = 0; i < 30; ++i) b.emplace_back(Uuid::random(), std::vector<float>{0, 1}, t0 + std::chrono::seconds(100 + i));
  const auto merged = U::mergeSpeakers(a, 1, b, 2, 50);
  ASSERT_EQ(merged.mergedRaw.size(), 50u);
  EXPECT_EQ(merged.mergedRaw.front().timestamp, t0 + std::chrono::seconds(129));
  EXPECT_FLOAT_EQ(merged.mergedDuration, 3);
  const auto blend = U::updateEmbedding({1, 0}, {0, 1}, 0.5f);
  ASSERT_TRUE(blend);
  EXPECT_NEAR((*blend)[0], std::sqrt(0.5f), 1e-6);
  EXPECT_FALSE(U::updateEmbedding({}, {0, 1}, 0.5f));
  EXPECT_FALSE(U::averageEmbeddings({}));
}

TEST(SpeakerUtilities, IntervalsAndCleanEmbeddings) {
  using I = U::Interval;
  // {5, 4} is reversed and dropped, while 0-1 and 1-1.5 touch and join.
  EXPECT_EQ(U::mergeIntervals({{2, 3}, {0, 1}, {1, 1.5}, {5, 4}}), (std::vector<I>{{0, 1.5}, {2, 3}}));
  // The cursor goes from 0 to 3 to 6, leaving a piece before each cut and one after the last.
  EXPECT_EQ(U::subtractIntervals({{0, 10}}, {{2, 3}, {5, 6}}), (std::vector<I>{{0, 2}, {3, 5}, {6, 10}}));
  // Two chunks covering the same clean second share it.
  EXPECT_EQ(U::apportionCleanTime({{{0, 1}}, {{0, 1}}}), (std::vector<float>{0.5f, 0.5f}));

  quillory::ScopedLogCapture log;
  // Chunk embeddings are not set yet, so the first call warns and returns an empty map.
  DiarizationResult result;
  EXPECT_TRUE(U::cleanEmbeddingsBySpeaker(result, 0.5, 1, 0.3f, 0.5, 1).empty());
  EXPECT_THAT(log.sink().messages(),
              Contains("cleanEmbeddingsBySpeaker needs chunk embeddings; set exposeChunkEmbeddings = true"));
  // Speaker 1 alone in 0-5 s, speaker 2 in 4-8 s (overlap 4-5), speaker 3 only under speaker 2.
  result.segments = {TimedSpeakerSegment("1", {}, 0, 5, 1), TimedSpeakerSegment("2", {}, 4, 8, 1),
                     TimedSpeakerSegment("3", {}, 5, 6, 1)};
  result.chunkEmbeddings = std::vector<ChunkEmbedding>{
      {"1", 0, 0, 0, 5, {1, 0, 0}, {}},
      {"1", 1, 0, 2, 5, {0.9f, 0.1f, 0}, {}},
      {"2", 0, 1, 4, 8, {0, 1, 0}, {}},
      {"3", 1, 1, 5, 6, {0, 0, 1}, {}},
  };
  // Speaker 1 is clean in 0-4; its chunks clip to 0-4 and 2-4 and are credited 3 and 1 seconds.
  // Speaker 2 keeps 6-8, having lost 4-5 to speaker 1 and 5-6 to speaker 3.
  const auto clean = U::cleanEmbeddingsBySpeaker(result, 0.5, 1, 0.3f, 0.5, 1);
  EXPECT_TRUE(clean.count("1"));
  EXPECT_TRUE(clean.count("2"));
  EXPECT_FALSE(clean.count("3"));  // all its speech lies under another speaker
  // Weights 3 and 1 pull the mean towards {1, 0, 0}, giving a first component of about 0.9996.
  EXPECT_GT(clean.at("1")[0], 0.99f);
}

}  // namespace
}  // namespace sonwick
