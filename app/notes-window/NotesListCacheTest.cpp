#include "app/notes-window/NotesListCache.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

using namespace std::chrono;

const Date kNow = sys_days{year{2026} / December / 16} + hours{9};

Calendar berlin() { return Calendar("Europe/Berlin", "en_US"); }

std::shared_ptr<const HistorySnapshot::Notes> snapshot(std::vector<std::shared_ptr<const Transcript>> notes) {
  return std::make_shared<const HistorySnapshot::Notes>(std::move(notes));
}

std::shared_ptr<const Transcript> note(std::string text, int hoursAgo) {
  return std::make_shared<const Transcript>(Transcript::make(std::move(text), kNow - hours{hoursAgo}, 3, "m"));
}

std::vector<NoteDayGroup> fresh(const HistorySnapshot::Notes& notes, const NotesScope& scope, std::string_view query,
                                const std::unordered_set<Uuid>& hidden) {
  std::vector<const Transcript*> pointers;
  for (const auto& n : notes) pointers.push_back(n.get());
  return buildDays(pointers, scope, query, hidden, berlin(), kNow);
}

// Each step's list equals the one made from nothing: queries that grow (narrowing the last
// results), shrink, change a term, change scope or hidden notes, and snapshots where a note
// changed text, so that what the cache kept of it must not be used.
TEST(NotesListCache, EveryRebuildListsWhatAFreshIndexLists) {
  const auto budget = note("The budget review. Send it to Anna", 1);
  const auto ideas = note("Ideas for the launch\nbudget later", 30);
  const auto cafe = note("Café with Bob about the buddy plan", 50);
  const auto plain = note("Nothing here", 80);
  const auto first = snapshot({budget, ideas, cafe, plain});
  Transcript edited = *ideas;
  edited.text = "Ideas for the launch, nothing else";
  const auto second = snapshot({budget, std::make_shared<const Transcript>(edited), cafe, plain});

  struct Step {
    std::shared_ptr<const HistorySnapshot::Notes> notes;
    NotesScope scope;
    std::string query;
    std::unordered_set<Uuid> hidden;
  };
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
    EXPECT_EQ(cache.days(step.notes, step.scope, step.query, step.hidden, kNow),
              fresh(*step.notes, step.scope, step.query, step.hidden))
        << "step " << i << " \"" << step.query << "\"";
  }
}

}  // namespace
}  // namespace quillory
