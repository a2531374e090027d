/*
 * Runs one cache through a fixed series of lists and compares each result with one computed
 * without it. The steps share the cache on purpose: each starts from the entries, finds and totals
 * that the steps before it left, so their order is part of the test.
 */
#include "app/notes-window/NotesListCache.h"

#include <gtest/gtest.h>

#include "app/notes-model/NoteFixtures.h"

namespace quillory {
namespace {

using namespace std::chrono;

// 09:00 UTC. The notes below, 1, 30, 50 and 80 hours older, fall on 16, 15, 14 and 13 December,
// each on a day of its own.
const Date kCacheNow = sys_days{year{2026} / December / 16} + hours{9};

using testing::berlin;

std::shared_ptr<const HistorySnapshot::Notes> snapshot(std::vector<std::shared_ptr<const Transcript>> notes) {
  // Each call makes a new list object, which the cache takes as a new snapshot even where the
  // notes in it are shared.
  return std::make_shared<const HistorySnapshot::Notes>(std::move(notes));
}

std::shared_ptr<const Transcript> sharedNote(std::string text, int hoursAgo) {
  return std::make_shared<const Transcript>(Transcript::make(std::move(text), kCacheNow - hours{hoursAgo}, 3, "m"));
}

// The expected list, from buildDays and no cache.
std::vector<NoteDayGroup> fresh(const HistorySnapshot::Notes& notes, const NotesScope& scope, std::string_view query,
                                const std::unordered_set<Uuid>& hidden) {
  std::vector<const Transcript*> pointers;
  for (const auto& n : notes) pointers.push_back(n.get());
  return buildDays(pointers, scope, query, hidden, berlin(), kCacheNow);
}

// Each step's list and totals equal those made from nothing: queries that grow (narrowing the
// last results), shrink, change a term, change scope or hidden notes, and snapshots where a note
// changed text, star and delivery, so that what the cache kept of it must not be used.
TEST(NotesListCache, EveryRebuildListsWhatAFreshIndexLists) {
  Transcript mailed = Transcript::make("The budget review. Send it to Anna", kCacheNow - hours{1}, 3, "m");
  mailed.delivery = Transcript::Delivery{"Mail", std::nullopt, Transcript::Delivery::Result::checked, mailed.createdAt};
  const auto budget = std::make_shared<const Transcript>(mailed);
  const auto ideas = sharedNote("Ideas for the launch\nbudget later", 30);
  const auto cafe = sharedNote("Café with Bob about the buddy plan", 50);
  const auto plain = sharedNote("Nothing here", 80);
  const auto first = snapshot({budget, ideas, cafe, plain});
  // The copy has the same creation time but gets its own address below, and the cache knows notes
  // by address. Its text no longer holds "budget".
  Transcript edited = *ideas;
  edited.text = "Ideas for the launch, nothing else";
  edited.isStarred = true;
  edited.delivery = Transcript::Delivery{"Slack", std::nullopt, Transcript::Delivery::Result::copied, edited.createdAt};
  const auto second = snapshot({budget, std::make_shared<const Transcript>(edited), cafe, plain});

  struct Step {
    std::shared_ptr<const HistorySnapshot::Notes> notes;
    NotesScope scope;
    std::string query;
    std::unordered_set<Uuid> hidden;
  };
  // Counting from 0, steps 1 to 3, 5, 8 and 14 narrow the finds before them. Step 4 shortens the
  // term and step 6 turns "anna" into "ann", so both search every note. Steps 9 to 12 change the
  // hidden notes or the scope, so "budget" after "bu" does not narrow there. Steps 13 and 17
  // change the snapshot, which drops the last search.
  const std::vector<Step> steps = {
      {first, {}, "b", {}},          {first, {}, "bu", {}},         {first, {}, "bud", {}},
      {first, {}, "budg", {}},       {first, {}, "bu", {}},         {first, {}, "bu anna", {}},
      {first, {}, "bu ann", {}},     {first, {}, "cafe", {}},       {first, {}, "cafe b", {}},
      {first, {}, "b", {cafe->id}},  {first, {}, "bu", {}},         {first, NotesScope::app("Mail"), "bu", {}},
      {first, {}, "budget", {}},     {second, {}, "budget", {}},    {second, {}, "budget l", {}},
      {second, {}, "", {}},          {second, {}, "ideas", {}},     {first, {}, "ideas b", {}},
  };
  NotesListCache cache(berlin());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    EXPECT_EQ(cache.days(step.notes, step.scope, step.query, step.hidden, kCacheNow),
              fresh(*step.notes, step.scope, step.query, step.hidden))
        << "step " << i << " \"" << step.query << "\"";
    std::vector<const Transcript*> listed;
    for (const auto& n : *step.notes) {
      if (!step.hidden.contains(n->id)) listed.push_back(n.get());
    }
    // days has already taken this snapshot, so the totals are counted only at steps 0, 9, 10, 13
    // and 17, where the snapshot or the hidden notes differ from the step before; the others get
    // the kept ones.
    const auto totals = cache.totals(step.notes, step.hidden, 2);
    EXPECT_EQ(totals.counts, scopeCounts(listed)) << "step " << i;
    EXPECT_EQ(totals.apps, topApps(listed, 2)) << "step " << i;
  }
}

}  // namespace
}  // namespace quillory
