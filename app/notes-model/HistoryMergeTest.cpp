/*
 * Exercises mergeHistories on small hand-built histories: the order of the result, the choice
 * between two copies of one note, deletions and the two size limits. Notes come from mergedNote
 * with plain numbers as times, and texts reduces a result to strings, so one comparison checks
 * both content and order.
 */
#include "app/notes-model/HistoryMerge.h"

#include <gtest/gtest.h>

#include "app/notes-model/NoteFixtures.h"

namespace quillory {
namespace {

using testing::at;

// A negative `updated`, the default, makes the edit time equal the creation time.
Transcript mergedNote(const std::string& text, double created, double updated = -1) {
  Transcript n = Transcript::make(text, at(created), 1, "m");
  n.updatedAt = at(updated < 0 ? created : updated);
  return n;
}

std::vector<std::string> texts(const SyncedHistory& history) {
  std::vector<std::string> out;
  for (const auto& n : history.items) out.push_back(n.text);
  return out;
}

TEST(HistoryMerge, OrdersByCreationAndKeepsOneNotePerId) {
  SyncedHistory local{{mergedNote("L2", 20), mergedNote("L0", 0)}, {}, at(5)};
  SyncedHistory remote{{mergedNote("R3", 30), mergedNote("R1", 10)}, {}, at(9)};
  // Both copies keep the same id and edit time 15, so only the side can decide. Appending them
  // last also leaves the inputs unsorted (20, 0, 15).
  Transcript shared = mergedNote("local copy", 15);
  Transcript remoteCopy = shared;
  remoteCopy.text = "remote copy";
  local.items.push_back(shared);
  remote.items.push_back(remoteCopy);

  SyncedHistory merged = mergeHistories(local, remote, 5000);
  EXPECT_EQ(texts(merged), (std::vector<std::string>{"R3", "L2", "local copy", "R1", "L0"}));  // equal times: local
  EXPECT_EQ(merged.updatedAt, at(9));
  EXPECT_EQ(mergeHistories(remote, local, 5000).updatedAt, at(9));
}

TEST(HistoryMerge, TakesTextFromTheLaterEditAndStarFromTheLaterStarChange) {
  Transcript onA = mergedNote("A text", 0, 10);
  onA.isStarred = true;
  onA.starredAt = at(50);
  // Copying keeps the id. B then has the later edit (40 against 10), while A has the only star
  // time (50), so the expected note mixes fields from both.
  Transcript onB = onA;
  onB.text = "B text";
  onB.updatedAt = at(40);
  onB.isStarred = false;
  onB.starredAt = std::nullopt;
  onB.plan = TodoPlan{};
  onB.plan->updatedAt = at(1);

  // Swapping the sides must change nothing, since times decide here.
  for (bool aIsLocal : {true, false}) {
    SyncedHistory a{{onA}, {}, at(0)};
    SyncedHistory b{{onB}, {}, at(0)};
    SyncedHistory merged = aIsLocal ? mergeHistories(a, b, 10) : mergeHistories(b, a, 10);
    ASSERT_EQ(merged.items.size(), 1u);
    EXPECT_EQ(merged.items[0].text, "B text");
    EXPECT_TRUE(merged.items[0].isStarred);
    EXPECT_EQ(merged.items[0].starredAt, at(50));
    EXPECT_EQ(merged.items[0].plan, onB.plan);
  }
}

TEST(HistoryMerge, TombstonesWinOverLaterEditsAndAreCutOnlyForTheSyncedValue) {
  Transcript edited = mergedNote("edited later", 0, 100);
  SyncedHistory local{{edited}, {}, at(0)};
  // A tombstone is a bare id without a time, so the edit at 100 cannot outrank it.
  SyncedHistory remote{{}, {edited.id}, at(0)};
  EXPECT_TRUE(mergeHistories(local, remote, 10).items.empty());

  std::vector<Transcript> old;
  SyncedHistory many;
  for (int i = 0; i < 700; ++i) {
    old.push_back(mergedNote("n" + std::to_string(i), i));
    many.deleted.push_back(old.back().id);
  }
  SyncedHistory holder{old, {}, at(0)};
  SyncedHistory synced = mergeHistories(many, holder, 5000);
  EXPECT_TRUE(synced.items.empty());  // every tombstone still applies in this merge
  // The cut drops from the front: of 700 ids the first 100 go, leaving deleted[100] first.
  ASSERT_EQ(synced.deleted.size(), 600u);
  EXPECT_EQ(synced.deleted.front(), many.deleted[100]);

  // The cut lets the oldest deletions come back; the local store keeps every tombstone.
  EXPECT_EQ(mergeHistories(synced, holder, 5000).items.size(), 100u);
  // With nullopt no tombstone is cut, so a repeated merge brings nothing back.
  SyncedHistory kept = mergeHistories(many, holder, 5000, std::nullopt);
  EXPECT_EQ(kept.deleted.size(), 700u);
  EXPECT_TRUE(mergeHistories(kept, holder, 5000, std::nullopt).items.empty());
}

TEST(HistoryMerge, ItemLimitKeepsTheLatestNotes) {
  SyncedHistory local;
  SyncedHistory remote;
  // Each side gets 200 notes, below the limit of 300, so only the joined list is cut, to 399 down
  // to 100.
  for (int i = 0; i < 400; ++i) (i % 2 ? local : remote).items.push_back(mergedNote(std::to_string(i), i));
  // This id matches no note, yet its tombstone must be kept.
  remote.deleted = {Uuid::random()};
  SyncedHistory merged = mergeHistories(local, remote, 300);
  ASSERT_EQ(merged.items.size(), 300u);
  EXPECT_EQ(merged.items.front().text, "399");
  EXPECT_EQ(merged.items.back().text, "100");
  EXPECT_EQ(merged.deleted.size(), 1u);
}

}  // namespace
}  // namespace quillory
