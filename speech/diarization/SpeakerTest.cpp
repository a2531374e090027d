/*
 * Pins down the value types the diarizer passes around: timing totals, JSON forms, and above all
 * how a Speaker keeps its history and main embedding. The history tests use vectors along one of
 * four axes, so normalised and blended results can be compared exactly. Raw embeddings feed the
 * history, from which an update recomputes the main embedding; adding, merging and removing have
 * their own rules for which entries stay.
 */
#include "speech/diarization/Speaker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "speech/diarization/AudioValidation.h"
#include "speech/diarization/DiarizationResult.h"

namespace sonwick {
namespace {

std::vector<float> axis(std::size_t i, std::size_t length = 4, float value = 1.0f) {
  std::vector<float> v(length, 0.0f);
  v[i] = value;
  return v;
}

float norm(const std::vector<float>& v) { return std::sqrt(sumOfSquares(v)); }

TEST(DiarizationResult, TimingsTotalsPercentagesAndBottleneck) {
  const PipelineTimings zero(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(zero.totalProcessingSeconds, 0);
  EXPECT_TRUE(zero.stagePercentages().empty());
  EXPECT_EQ(zero.bottleneckStage(), "Model Compilation");

  // Segmentation and embedding extraction tie at 2 s and the earlier stage wins. The 1 s of
  // compilation counts towards the total of 5 but not towards the inference total of 4.
  const PipelineTimings t(1, 0, 2, 2, 0, 0);
  EXPECT_EQ(t.bottleneckStage(), "Segmentation");
  EXPECT_EQ(t.totalInferenceSeconds, 4);
  EXPECT_EQ(t.totalProcessingSeconds, 5);
  const auto p = t.stagePercentages();
  EXPECT_DOUBLE_EQ(p.at("Model Compilation"), 20);
  EXPECT_DOUBLE_EQ(p.at("Segmentation"), 40);
  EXPECT_DOUBLE_EQ(p.at("Embedding Extraction"), 40);
  EXPECT_DOUBLE_EQ(p.at("Post Processing"), 0);

  // A decoded value keeps its stored totals.
  auto json = toJson(t);
  json["totalProcessingSeconds"] = 0;
  const auto decoded = pipelineTimingsFromJson(quillory::json::Json::parse(json.dump()));
  EXPECT_EQ(decoded.totalProcessingSeconds, 0);
  EXPECT_TRUE(decoded.stagePercentages().empty());
}

TEST(DiarizationResult, ChunkEmbeddingJsonNeedsEveryKey) {
  ChunkEmbedding c{"3", 7, 1, 0.5, 2.25, {0.1f, -0.2f}, {}};
  auto json = quillory::json::Json::parse(toJson(c).dump());
  EXPECT_EQ(chunkEmbeddingFromJson(json), c);
  // The field is empty in c, yet its key must be there: an empty list and a missing key are
  // different things.
  json.erase("rho128");
  EXPECT_THROW(chunkEmbeddingFromJson(json), quillory::json::DecodeError);

  TimedSpeakerSegment a("1", {}, 2, 1, 0), b("1", {}, 2, 1, 0);
  EXPECT_FLOAT_EQ(a.durationSeconds(), -1);
  EXPECT_NE(a.id, b.id);
  EXPECT_EQ(AudioValidation::validateAudio(std::vector<float>(8000, 0.5f)).issues.size(), 1u);
}

TEST(Speaker, ConstructionNormalisesAndDefaults) {
  const Speaker s(std::nullopt, std::nullopt, {3, 4});
  EXPECT_EQ(s.id.size(), 36u);
  EXPECT_EQ(s.name, s.id);
  EXPECT_EQ(s.createdAt, s.updatedAt);
  EXPECT_EQ(s.updateCount, 1);
  EXPECT_FLOAT_EQ(norm(s.currentEmbedding), 1);
  // A zero vector has no length to divide by and stays as it is.
  EXPECT_EQ(Speaker("a", "a", {0, 0}).currentEmbedding, (std::vector<float>{0, 0}));
  EXPECT_TRUE(Speaker("a", "a", {}).currentEmbedding.empty());
  // Identity is the id alone, so equal speakers may differ in name and embedding, and the hash has
  // to follow the same rule for unordered containers to work.
  EXPECT_EQ(Speaker("x", "one", {1}), Speaker("x", "two", {2}));
  EXPECT_EQ(std::hash<Speaker>{}(Speaker("x", "one", {1})), std::hash<Speaker>{}(Speaker("x", "two", {2})));
}

TEST(Speaker, HistoryCapEnergyFloorAndRemoval) {
  Speaker s("1", "one", axis(0));
  const auto before = s.updatedAt;
  s.addRawEmbedding(RawEmbedding(Uuid::random(), {0, 0, 0, 0}, before));
  // The largest component whose square does not exceed the floor: still ignored.
  float x = 0.0999f;
  while (std::nextafter(x, 1.0f) * std::nextafter(x, 1.0f) <= Speaker::energyFloor) x = std::nextafter(x, 1.0f);
  const std::vector<float> atFloor{x, 0, 0, 0};
  ASSERT_LE(sumOfSquares(atFloor), Speaker::energyFloor);
  RawEmbedding floorEntry(Uuid::random(), {}, before);
  // Set after construction because the constructor would scale it to unit length, far above the
  // floor.
  floorEntry.embedding = atFloor;  // unnormalised: exactly at the floor
  s.addRawEmbedding(floorEntry);
  EXPECT_TRUE(s.rawEmbeddings.empty());

  std::vector<Uuid> ids;
  for (int i = 0; i < 51; ++i) {
    ids.push_back(Uuid::random());
    s.addRawEmbedding(RawEmbedding(ids.back(), axis(i % 4), before));
  }
  // The entries share one timestamp, so the one dropped from 51 is the first added, not the oldest
  // by time.
  ASSERT_EQ(s.rawEmbeddings.size(), 50u);
  EXPECT_EQ(s.rawEmbeddings.front().segmentId, ids[1]);
  EXPECT_EQ(s.rawEmbeddings.back().segmentId, ids[50]);

  EXPECT_FALSE(s.removeRawEmbedding(Uuid::random()));
  Speaker single("2", "two", axis(1));
  single.addRawEmbedding(RawEmbedding(ids[0], axis(2), before));
  const auto embedding = single.currentEmbedding;
  EXPECT_TRUE(single.removeRawEmbedding(ids[0]));
  EXPECT_EQ(single.currentEmbedding, embedding);  // an emptied history is not recalculated
}

TEST(Speaker, UpdateMainEmbeddingBlendsAndCounts) {
  Speaker s("1", "one", axis(0));
  // The input of length 5 is normalised first. The starting embedding on axis 0 is not in the
  // history and so leaves no trace in the result.
  s.updateMainEmbedding(2.0f, axis(1, 4, 5.0f), Uuid::random(), 0.9f);
  // Only history entry is the new one: the mean is it, and the blend gives it back.
  EXPECT_EQ(s.currentEmbedding, axis(1));
  EXPECT_EQ(s.updateCount, 2);
  EXPECT_FLOAT_EQ(s.duration, 2);
  const auto updated = s.updatedAt;
  // An embedding without energy is refused as a whole: neither its 3 s nor a new update time is
  // recorded.
  s.updateMainEmbedding(3.0f, {0, 0, 0, 0}, Uuid::random(), 0.9f);
  EXPECT_EQ(s.updateCount, 2);
  EXPECT_FLOAT_EQ(s.duration, 2);
  EXPECT_EQ(s.updatedAt, updated);
}

TEST(Speaker, MergeKeepsNewestFiftyNewestFirst) {
  const auto t0 = quillory::SystemClock::instance().wallNow();
  auto history = [&](int count, int offset) {
    std::vector<RawEmbedding> h;
    for (int i = 0; i < count; ++i) h.emplace_back(Uuid::random(), axis(0), t0 + std::chrono::seconds(offset + i));
    return h;
  };
  Speaker a("1", "a", axis(0)), b("2", "b", axis(0));
  a.rawEmbeddings = history(30, 0);
  b.rawEmbeddings = history(30, 100);
  b.updateCount = 4;
  a.mergeWith(b);
  // Of 60 entries, all 30 of b stay (seconds 100 to 129) with the 20 newest of a (10 to 29), so
  // the last one kept is at 10.
  ASSERT_EQ(a.rawEmbeddings.size(), 50u);
  EXPECT_EQ(a.rawEmbeddings.front().timestamp, t0 + std::chrono::seconds(129));
  EXPECT_EQ(a.rawEmbeddings.back().timestamp, t0 + std::chrono::seconds(10));
  EXPECT_EQ(a.name, "a");
  EXPECT_EQ(a.updateCount, 5);

  Speaker c("3", "c", axis(0)), d("4", "d", axis(0));
  c.rawEmbeddings = history(20, 50);
  d.rawEmbeddings = history(10, 0);
  c.mergeWith(d, "merged");
  // 30 entries fit under the cap, so nothing is sorted: sorting would put second 69 in front. Code
  // reading the history can't rely on its order.
  ASSERT_EQ(c.rawEmbeddings.size(), 30u);
  EXPECT_EQ(c.rawEmbeddings.front().timestamp, t0 + std::chrono::seconds(50));  // unsorted, this speaker first
  EXPECT_EQ(c.name, "merged");
}

TEST(Speaker, SendableIdsAndLabels) {
  struct Case {
    const char* id;
    std::optional<std::int64_t> number;
  } cases[] = {{"42", 42}, {"007", 7}, {"-3", -3}, {"+", std::nullopt}, {"ab1", std::nullopt},
               {"99999999999999999999", std::nullopt}};
  // Leading zeros and a sign parse, so 007 and 7 share a number; a bare sign, mixed text or a
  // value beyond 64 bits falls back to some non-negative number.
  for (const auto& c : cases) {
    const auto snapshot = Speaker(c.id, "", axis(0)).toSendable();
    if (c.number) {
      EXPECT_EQ(snapshot.id, *c.number) << c.id;
    } else {
      EXPECT_GE(snapshot.id, 0) << c.id;
    }
  }
  const auto t = quillory::SystemClock::instance().wallNow();
  EXPECT_EQ(SendableSpeaker(42, "", 0, {}, t, t).label(), "Speaker #42");
  EXPECT_EQ(SendableSpeaker(42, "Ann", 0, {}, t, t).label(), "Ann");
}

TEST(Speaker, JsonRoundTripAndStrictKeys) {
  Speaker s("7", "Seven", axis(2), 3.5f);
  s.addRawEmbedding(RawEmbedding(Uuid::random(), axis(1), s.createdAt));
  s.isPermanent = true;
  auto json = quillory::json::Json::parse(toJson(s).dump());
  const auto back = speakerFromJson(json);
  EXPECT_EQ(back.name, "Seven");
  EXPECT_EQ(back.currentEmbedding, s.currentEmbedding);
  ASSERT_EQ(back.rawEmbeddings.size(), 1u);
  EXPECT_EQ(back.rawEmbeddings[0].segmentId, s.rawEmbeddings[0].segmentId);
  EXPECT_TRUE(back.isPermanent);
  EXPECT_EQ(back.updateCount, s.updateCount);
  // Unknown keys are ignored on reading while a missing isPermanent is an error, so a newly
  // required key would break documents saved without it.
  json["extra"] = 1;
  EXPECT_NO_THROW(speakerFromJson(json));
  json.erase("isPermanent");
  EXPECT_THROW(speakerFromJson(json), quillory::json::DecodeError);
}

}  // namespace
}  // namespace sonwick
