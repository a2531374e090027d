/*
 * Exercises SpeakerManager through its public calls. Voices lie on a unit circle, so the cosine
 * distance between two of them is 1 minus the cosine of the angle between them, and each test
 * picks angles that fall on the wanted side of its thresholds. Speakers enter by assignSpeaker,
 * upsertSpeaker or initializeKnownSpeakers, and results are read back as copies or through
 * captured log messages. Later steps of a test build on the database left by earlier ones, so
 * changing an early angle, duration or count shifts the numbers expected further down.
 */
#include "speech/diarization/SpeakerManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/Logger.h"

namespace sonwick {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// A 256-value unit embedding at `angle` in the plane of the first two axes.
std::vector<float> voice(double angle) {
  std::vector<float> v(256, 0.0f);
  v[0] = static_cast<float>(std::cos(angle));
  v[1] = static_cast<float>(std::sin(angle));
  return v;
}

Speaker known(const std::string& id, double angle, bool permanent = false) {
  Speaker s(id, "Known " + id, voice(angle));
  s.isPermanent = permanent;
  return s;
}

TEST(SpeakerManager, AssignFoundsMatchesAndRefuses) {
  quillory::ScopedLogCapture log;
  SpeakerManager db(0.84f, 0.56f, 1.0f, 2.0f);
  const auto first = db.assignSpeaker(voice(0), 1.5f);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id, "1");
  EXPECT_EQ(first->name, "Speaker 1");
  EXPECT_EQ(db.nextSpeakerId(), 2);
  EXPECT_EQ(db.highestSpeakerId(), 1);
  EXPECT_THAT(log.sink().messages(), Contains("Created new speaker 1 (distance to closest: inf)"));

  // Angle 3.0 is about 1.99 away, past the 0.84 threshold, so it would need a new speaker, and 0.5
  // s is too short for one. Exactly 1.0 s succeeds further down: the minimum is inclusive.
  EXPECT_FALSE(db.assignSpeaker(voice(3.0), 0.5f));
  EXPECT_THAT(log.sink().messages(), Contains("Audio segment too short (0.5s) to create new speaker"));
  EXPECT_FALSE(db.assignSpeaker(std::vector<float>(255, 1.0f), 5));
  EXPECT_THAT(log.sink().messages(), Contains("Invalid embedding size: 255"));

  // Between the two thresholds: duration only.
  const double between = std::acos(1 - 0.7);
  // Distance 0.7 lies under the 0.84 that joins a speaker but over the 0.56 that updates its
  // voice, so the duration grows from 1.5 to 3.5 s while history and count stay at 1.
  const auto matched = db.assignSpeaker(voice(between), 2.0f);
  ASSERT_TRUE(matched);
  EXPECT_EQ(matched->id, "1");
  EXPECT_EQ(matched->updateCount, 1);
  EXPECT_EQ(matched->rawEmbeddings.size(), 1u);
  EXPECT_FLOAT_EQ(matched->duration, 3.5f);
  // Below the embedding threshold: history, count and blend.
  const auto close = db.assignSpeaker(voice(0.3), 1.0f);
  EXPECT_EQ(close->updateCount, 2);
  EXPECT_EQ(close->rawEmbeddings.size(), 2u);
  EXPECT_NE(close->currentEmbedding, voice(0));

  // A new voice far away founds speaker 2.
  EXPECT_EQ(db.assignSpeaker(voice(3.0), 1.0f)->id, "2");
}

TEST(SpeakerManager, ThresholdIsStrictForAssignButInclusiveForFind) {
  SpeakerManager db(0.5f, 0.1f, 1.0f, 2.0f);
  db.upsertSpeaker(known("1", 0));
  // cos(60°) = 0.5 -> distance 0.5 exactly (to float precision of the inputs).
  const auto probe = voice(M_PI / 3);
  const float d = db.findNearestSpeaker(probe).second;
  // The threshold is set to the distance the manager itself computed, so the comparison is an
  // exact tie whatever rounding the embedding brings.
  db.speakerThreshold = d;
  EXPECT_EQ(db.findSpeaker(probe).first, "1");
  EXPECT_EQ(db.findMatchingSpeakers(probe).size(), 1u);
  // At a tie the assignment treats the speaker as too far away and founds another; the id is 2
  // because upserting 1 had already counted it.
  EXPECT_EQ(db.assignSpeaker(probe, 2.0f)->id, "2");
}

// A match strictly below the embedding threshold folds the segment in: the history mean (with
// the new segment) blended 0.9 to 0.1 with it; at the threshold itself only the duration grows.
TEST(SpeakerManager, UpdateBlendsBelowTheEmbeddingThresholdOnly) {
  SpeakerManager db(0.84f, 0.56f, 1.0f, 2.0f);
  ASSERT_TRUE(db.assignSpeaker(voice(0), 1.5f));
  // The distance comes from the caller and is not recomputed: voice(0.3) is really about 0.045
  // from voice(0), yet passing 0.56 is enough to leave the embedding as it was.
  db.updateExistingSpeaker("1", voice(0.3), 1.0f, 0.56f);
  Speaker atThreshold = *db.getSpeaker("1");
  EXPECT_EQ(atThreshold.currentEmbedding, voice(0));
  EXPECT_EQ(atThreshold.updateCount, 1);
  EXPECT_FLOAT_EQ(atThreshold.duration, 2.5f);

  db.updateExistingSpeaker("1", voice(0.3), 1.0f, std::nextafter(0.56f, 0.0f));
  const Speaker blended = *db.getSpeaker("1");
  EXPECT_EQ(blended.updateCount, 2);
  EXPECT_FLOAT_EQ(blended.duration, 3.5f);
  // Mean of the unit vectors at 0 and 0.3 points at 0.15; then 0.9 of it and 0.1 of the new one.
  const double x = 0.9 * std::cos(0.15) + 0.1 * std::cos(0.3);
  const double y = 0.9 * std::sin(0.15) + 0.1 * std::sin(0.3);
  // The history mean is brought to unit length before the blend; at its raw length of cos(0.15),
  // about 0.989, it would turn the result by some 0.00015, well beyond the 1e-6 tolerance.
  const double norm = std::hypot(x, y);
  EXPECT_NEAR(blended.currentEmbedding[0], x / norm, 1e-6);
  EXPECT_NEAR(blended.currentEmbedding[1], y / norm, 1e-6);
}

// The nearest speaker is the first of equally near ones in id order; the matching ones come
// nearest first, whatever their id order.
TEST(SpeakerManager, NearestKeepsTheFirstOfEqualsAndMatchesComeNearestFirst) {
  SpeakerManager db(0.84f, 0.56f, 1.0f, 2.0f);
  // Cosine is even, so both are equally far from angle 0 and only the id order can decide between
  // them.
  db.upsertSpeaker(known("1", 0.2));
  db.upsertSpeaker(known("2", -0.2));
  const auto probe = voice(0);
  EXPECT_EQ(db.findNearestSpeaker(probe).first, "1");
  db.upsertSpeaker(known("3", 0.1));
  const auto matches = db.findMatchingSpeakers(probe);
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0].first, "3");
  EXPECT_TRUE(matches[1].first == "1" && matches[2].first == "2");
}

TEST(SpeakerManager, FormedIdAlreadyTakenMovesToNextFree) {
  SpeakerManager db(0.84f, 0.56f, 1.0f, 2.0f);
  db.upsertSpeaker(known("1", 0.0));
  db.upsertSpeaker(known("2", 1.5));
  // Seeding counts only the known speakers of the call: next id becomes 1, which is taken.
  db.initializeKnownSpeakers({known("alice", 3.0)}, SpeakerInitializationMode::merge, true);
  EXPECT_EQ(db.nextSpeakerId(), 1);
  // Angle -1.5 is more than 0.92 from each stored speaker, beyond 0.84, so a speaker must be
  // founded. Ids 1 and 2 are taken, which moves it on to 3.
  const auto created = db.assignSpeaker(voice(-1.5), 2.0f);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->id, "3");
  EXPECT_EQ(db.speakerCount(), 4u);
  EXPECT_EQ(db.getSpeaker("1")->name, "Known 1");  // not overwritten
}

TEST(SpeakerManager, SeedingModes) {
  quillory::ScopedLogCapture log;
  SpeakerManager db;
  db.initializeKnownSpeakers({known("3", 0), known("alice", 1)}, SpeakerInitializationMode::skip, true);
  EXPECT_EQ(db.nextSpeakerId(), 4);
  EXPECT_EQ(db.assignSpeaker(voice(2.5), 2.0f)->id, "4");

  db.initializeKnownSpeakers({known("3", 0.5)}, SpeakerInitializationMode::skip, true);
  EXPECT_THAT(log.sink().messages(), Contains("Speaker 3 is already initialized. Skipping new speaker."));
  EXPECT_EQ(db.getSpeaker("3")->currentEmbedding, voice(0));

  // Merging gives the stored speaker the incoming name and history; its own history was empty, so
  // one entry results.
  Speaker renamed = known("3", 0.5);
  renamed.name = "Renamed";
  renamed.rawEmbeddings.emplace_back(Uuid::random(), voice(0.5), renamed.createdAt);
  db.initializeKnownSpeakers({renamed}, SpeakerInitializationMode::merge, true);
  EXPECT_EQ(db.getSpeaker("3")->name, "Renamed");
  EXPECT_EQ(db.getSpeaker("3")->rawEmbeddings.size(), 1u);

  db.makeSpeakerPermanent("3");
  db.initializeKnownSpeakers({known("3", 2.0)}, SpeakerInitializationMode::overwrite, true);
  EXPECT_THAT(log.sink().messages(), Contains("Failed to overwrite Speaker 3 because it is permanent. Skipping"));
  db.initializeKnownSpeakers({known("3", 2.0)}, SpeakerInitializationMode::merge, true);
  EXPECT_THAT(log.sink().messages(),
              Contains("Failed to merge Speaker 3 into Speaker 3 because the existing speaker is permanent. Skipping"));
  EXPECT_EQ(db.getSpeaker("3")->name, "Renamed");

  db.initializeKnownSpeakers({Speaker("bad", "bad", {1, 2})}, SpeakerInitializationMode::merge, true);
  EXPECT_THAT(log.sink().messages(), Contains("Skipping speaker bad - invalid embedding size: 2"));
}

TEST(SpeakerManager, ResetUpsertAndIdOrder) {
  SpeakerManager db;
  db.upsertSpeaker(known("2", 0, true));
  db.upsertSpeaker(known("9", 1));
  db.upsertSpeaker(known("x", 2, true));
  // Dropping 9 lets the counter fall back: the highest number left is 2, so the next id is 3, and
  // x has no number to count.
  db.reset(true);
  EXPECT_EQ(db.speakerIds(), (std::vector<std::string>{"2", "x"}));
  EXPECT_EQ(db.nextSpeakerId(), 3);

  db.reset(false);
  db.upsertSpeaker(known("1", 0));
  db.upsertSpeaker(known("10", 1));
  db.upsertSpeaker(known("abc", 2));
  EXPECT_EQ(db.nextSpeakerId(), 11);
  db.upsertSpeaker(known("2", 3, true));
  EXPECT_EQ(db.speakerIds(), (std::vector<std::string>{"1", "10", "2", "abc"}));
  EXPECT_EQ(db.permanentSpeakerIds(), (std::vector<std::string>{"2"}));
  db.upsertSpeaker(known("2", 3, false));  // an upsert never clears permanence
  EXPECT_TRUE(db.getSpeaker("2")->isPermanent);
}

TEST(SpeakerManager, MergeRemoveReassignAndStats) {
  quillory::ScopedLogCapture log;
  SpeakerManager db(0.5f, 0.3f, 1.0f, 2.0f);
  db.upsertSpeaker(known("a", 0));
  db.upsertSpeaker(known("b", 0.1, true));
  db.upsertSpeaker(known("c", 2.0));
  // a and b are about 0.005 apart and c is more than 1.3 from both, so one pair qualifies. Only b
  // is permanent, which makes it the destination.
  EXPECT_EQ(db.findMergeablePairs(), (std::vector<SpeakerManager::MergePair>{{"a", "b"}}));
  db.makeSpeakerPermanent("a");
  EXPECT_TRUE(db.findMergeablePairs().empty());
  EXPECT_THAT(log.sink().messages(), Contains("findMergeablePairs: Skipping a and b as both are permanent"));

  db.mergeSpeaker("a", "b");  // permanent source stops it
  EXPECT_TRUE(db.hasSpeaker("a"));
  // Permanence is overruled here, so the speaker survives only because source and destination are
  // the same.
  db.mergeSpeaker("a", "a", std::nullopt, false);
  EXPECT_TRUE(db.hasSpeaker("a"));
  db.mergeSpeaker("a", "b", "Both", false);
  EXPECT_FALSE(db.hasSpeaker("a"));
  EXPECT_EQ(db.getSpeaker("b")->name, "Both");

  db.removeSpeaker("b");
  EXPECT_THAT(log.sink().messages(), Contains("Failed to remove speaker: b (Speaker is permanent)"));
  db.removeSpeaker("zzz");
  EXPECT_THAT(log.sink().messages(), Contains("Failed to remove speaker: zzz (Speaker not found)"));
  const auto cutoff = db.getSpeaker("c")->updatedAt;
  db.removeSpeakersInactive(cutoff);
  EXPECT_TRUE(db.hasSpeaker("c"));  // strictly earlier only

  Speaker d = known("d", 1.0);
  const auto segment = Uuid::random();
  d.rawEmbeddings.emplace_back(segment, voice(1.0), d.createdAt);
  db.upsertSpeaker(d);
  EXPECT_FALSE(db.reassignSegment(Uuid::random(), "d", "c"));
  // The moved entry points at 1.0 while c points at 2.0, so a recalculation from the history would
  // show.
  const auto before = db.getSpeaker("c")->currentEmbedding;
  EXPECT_TRUE(db.reassignSegment(segment, "d", "c"));
  EXPECT_EQ(db.getSpeaker("c")->rawEmbeddings.size(), 1u);
  EXPECT_EQ(db.getSpeaker("c")->currentEmbedding, before);

  SpeakerManager stats;
  Speaker s1 = known("1", 0), s2 = known("2", 1);
  s1.updateCount = 15;
  s2.updateCount = 25;
  stats.upsertSpeaker(s1);
  stats.upsertSpeaker(s2);
  // Confidence is the mean update count over ten: 15 and 25 give 2.0, which the log reports as it
  // is and the result caps at 1.0.
  EXPECT_FLOAT_EQ(stats.getGlobalSpeakerStats().averageConfidence, 1.0f);
  EXPECT_THAT(log.sink().messages(), Contains(HasSubstr("Avg confidence: 2.00")));
  s1.updateCount = 1;
  s2.updateCount = 2;
  // Upserting an existing id replaces its count rather than adding to it: 1 and 2 average 1.5,
  // hence 0.15.
  stats.upsertSpeaker(s1);
  stats.upsertSpeaker(s2);
  EXPECT_FLOAT_EQ(stats.getGlobalSpeakerStats().averageConfidence, 0.15f);
}

}  // namespace
}  // namespace sonwick
