/*
 * Checks the usage counters and the request log against an in-memory settings store and a virtual
 * clock, so that a restart is simply a second object built on the same store. Both keep their data
 * as JSON under one key, and both are tested for the same promise: stored data that cannot be read
 * yields an empty start, stays untouched on loading, and is copied to an ".unreadable" key by the
 * first write. The tests also look into the stored JSON itself, since later launches depend on its
 * form.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/notes-model/RequestLog.h"
#include "app/notes-model/UsageStatistics.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/json/Json.h"

namespace quillory {
namespace {

// Provider and model are fixed, so the reports of one test differ in group only by
// `transcription`.
APIRequestReport report(bool succeeded, bool transcription, double seconds,
                        std::optional<double> estimate = std::nullopt) {
  return {"OpenAI", "gpt-4o-transcribe", seconds, succeeded, transcription, estimate};
}

TEST(UsageStatistics, CountsEachReportInItsGroup) {
  struct Case {
    const char* what;
    APIRequestReport report;
    UsageTotals expected;
  };
  // The expected values are attempts, successes, seconds, dollars and unpriced requests. The
  // failed case shows the rule best: its 12 seconds count as submitted, but its 0.5 estimate is
  // ignored and it is counted as unpriced.
  const Case cases[] = {
      {"priced transcription", report(true, true, 30, 0.003), {1, 1, 30, 0.003, 0}},
      {"negative seconds add nothing", report(true, true, -5, 0.001), {1, 1, 0, 0.001, 0}},
      {"failed with an estimate", report(false, true, 12, 0.5), {1, 0, 12, 0, 1}},
      {"clean-up without price", report(true, false, 0), {1, 1, 0, 0, 1}},
      {"not-a-number estimate", report(true, true, 1, std::nan("")), {1, 1, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    // A new store for each case keeps the counters of one report from leaking into the next.
    MemorySettingsStore defaults;
    VirtualScheduler clock;
    UsageStatistics usage(defaults, clock);
    usage.record(c.report);
    const auto key = usageGroupKey(c.report);
    ASSERT_EQ(usage.snapshot().byModel.count(key), 1u) << c.what;
    EXPECT_EQ(usage.snapshot().byModel.at(key), c.expected) << c.what;
  }
  // The bytes C2 B7 are the middle dot in UTF-8.
  EXPECT_EQ(usageGroupKey(report(true, false, 0)), "OpenAI \xC2\xB7 gpt-4o-transcribe \xC2\xB7 cleanup");
}

TEST(UsageStatistics, GroupsTotalsAndRecordingsSurviveARestart) {
  MemorySettingsStore defaults;
  VirtualScheduler clock;
  int changes = 0;
  {
    UsageStatistics usage(defaults, clock);
    QObject::connect(&usage, &UsageStatistics::snapshotChanged, [&] { ++changes; });
    EXPECT_EQ(usage.snapshot().totals(), UsageTotals{});
    EXPECT_FALSE(defaults.contains("usageStatistics"));  // a fresh snapshot is written by a save
    usage.record(report(true, true, 10, 0.01));
    usage.record(report(true, false, 0));
    usage.recordRecording(12.5);
    // A negative length adds no seconds but still counts as a recording, hence 2 recordings and
    // 12.5 seconds after the restart.
    usage.recordRecording(-1);
    EXPECT_EQ(usage.snapshot().byModel.size(), 2u);
    // The clean-up has no estimate, so it gives the 1 unpriced request; the 10 seconds and 0.01
    // come from the transcription.
    EXPECT_EQ(usage.snapshot().totals(), (UsageTotals{2, 2, 10, 0.01, 1}));
  }
  // One signal for each of the four record calls; building the object and reading totals emit
  // none.
  EXPECT_EQ(changes, 4);
  // Moving the clock an hour on tells a restored `since` from a fresh one: it must still equal the
  // start time of a new scheduler.
  clock.advance(Seconds(3600));
  UsageStatistics reopened(defaults, clock);
  EXPECT_EQ(reopened.snapshot().since, VirtualScheduler().wallNow());
  EXPECT_EQ(reopened.snapshot().recordings, 2);
  EXPECT_EQ(reopened.snapshot().recordedSeconds, 12.5);
  EXPECT_EQ(reopened.snapshot().byModel.size(), 2u);

  auto stored = json::parse(*defaults.dataValue("usageStatistics"));
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["since"], toReferenceSeconds(VirtualScheduler().wallNow()));
  // Counters must be stored as JSON integers, not as 2.0.
  EXPECT_TRUE((*stored)["recordings"].is_number_integer());
  EXPECT_EQ((*stored)["byModel"]["OpenAI \xC2\xB7 gpt-4o-transcribe \xC2\xB7 transcription"]["attempts"], 1);
}

TEST(UsageStatistics, UnreadableCountersAreKeptAsideNotOverwritten) {
  // Three ways to be unreadable: `byModel` is missing, a counter has a fraction, and a date lies
  // beyond what the clock type can hold.
  const std::string withoutGroups =
      R"({"since": 100, "recordings": 3, "recordedSeconds": 9, "localTranscriptions": 1})";
  const std::string fractionalCounter =
      R"({"since": 100, "recordings": 3.5, "recordedSeconds": 9, "localTranscriptions": 1, "byModel": {}})";
  const std::string sinceBeyondTheClock =
      R"({"since": 1e24, "recordings": 3, "recordedSeconds": 9, "localTranscriptions": 1, "byModel": {}})";
  for (const auto& broken : {withoutGroups, fractionalCounter, sinceBeyondTheClock}) {
    MemorySettingsStore defaults;
    defaults.set("usageStatistics", SettingsData{broken});
    VirtualScheduler clock;
    UsageStatistics usage(defaults, clock);
    EXPECT_EQ(usage.snapshot().recordings, 0);
    EXPECT_EQ(usage.snapshot().since, clock.wallNow());
    EXPECT_EQ(defaults.dataValue("usageStatistics"), broken);  // untouched until a save
    // Recording saves, and this first save copies the broken text to the second key before
    // replacing it.
    usage.recordRecording(4);
    EXPECT_EQ(usage.keptAsideKey(), "usageStatistics.unreadable");
    EXPECT_EQ(defaults.dataValue("usageStatistics.unreadable"), broken);
  }
  // A counter written as 3.0 is still an integer.
  MemorySettingsStore defaults;
  defaults.set("usageStatistics",
               SettingsData{R"({"since": 0, "recordings": 3.0, "recordedSeconds": 9,
                                "localTranscriptions": 1, "byModel": {}, "extra": true})"});
  VirtualScheduler clock;
  UsageStatistics usage(defaults, clock);
  // The unknown member "extra" does not matter: the snapshot decodes, so nothing is set aside.
  EXPECT_EQ(usage.snapshot().recordings, 3);
  EXPECT_EQ(usage.keptAsideKey(), std::nullopt);
}

TEST(RequestLog, KeepsTheNewestFiftyAcrossRestarts) {
  MemorySettingsStore defaults;
  const Date start = VirtualScheduler().wallNow();
  {
    RequestLog log(defaults);
    // 51 entries go into a log of 50, so entry 0 drops out. The newest comes first: front is i =
    // 50, back is i = 1. Even numbers are transcriptions, so front has its 50 seconds, while i =
    // 49 behind it is a clean-up and has no audio length.
    for (int i = 0; i < 51; ++i) {
      log.record(report(true, i % 2 == 0, i), start + std::chrono::seconds(i));
    }
    ASSERT_EQ(log.entries().size(), 50u);
    EXPECT_EQ(log.entries().front().date, start + std::chrono::seconds(50));
    EXPECT_EQ(log.entries().back().date, start + std::chrono::seconds(1));
    EXPECT_EQ(log.entries().front().audioSeconds, 50.0);  // a transcription
    EXPECT_EQ(log.entries()[1].audioSeconds, std::nullopt);  // a clean-up
  }
  RequestLog reopened(defaults);
  ASSERT_EQ(reopened.entries().size(), 50u);
  EXPECT_EQ(reopened.entries().front().audioSeconds, 50.0);

  auto stored = json::parse(*defaults.dataValue("requestLog"));
  ASSERT_TRUE(stored && stored->is_array());
  // The stored order is newest first too, so index 1 is the clean-up i = 49; its missing audio
  // length is left out rather than written as null.
  const auto& cleanup = (*stored)[1];
  EXPECT_FALSE(cleanup.contains("audioSeconds"));
  EXPECT_EQ(cleanup["date"], toReferenceSeconds(start + std::chrono::seconds(49)));
  const std::string id = cleanup["id"];
  // The entry's id is stored, not made anew on loading; 36 is the length of a UUID in text form.
  EXPECT_EQ(id, reopened.entries()[1].id.string());
  EXPECT_EQ(id.size(), 36u);

  reopened.clear();
  // Clearing stores an empty list instead of removing the key.
  EXPECT_EQ(defaults.dataValue("requestLog"), "[]");
}

TEST(RequestLog, OneBrokenEntryMakesTheStoredLogUnreadableButKeptAside) {
  const std::string good =
      R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","date":1.5,"provider":"OpenAI","model":"m","succeeded":true})";
  const std::string noSucceeded =
      R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","date":1.5,"provider":"OpenAI","model":"m"})";
  MemorySettingsStore defaults;
  defaults.set("requestLog", SettingsData{"[" + good + "]"});
  // Shows that the good entry loads by itself, so the failures below come from the entry placed
  // next to it.
  EXPECT_EQ(RequestLog(defaults).entries().size(), 1u);

  const std::string beyondTheClock =
      R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","date":1e24,"provider":"OpenAI","model":"m","succeeded":true})";
  defaults.set("requestLog", SettingsData{"[" + good + "," + beyondTheClock + "]"});
  // The good entry is not rescued from a list with a bad one; the log starts empty as a whole.
  EXPECT_TRUE(RequestLog(defaults).entries().empty());

  const std::string broken = "[" + good + "," + noSucceeded + "]";
  defaults.set("requestLog", SettingsData{broken});
  RequestLog log(defaults);
  EXPECT_TRUE(log.entries().empty());
  // Loading alone must not write; only the record() below replaces the value, after keeping the
  // old text aside.
  EXPECT_EQ(defaults.dataValue("requestLog"), broken);
  log.record(report(false, true, 3), VirtualScheduler().wallNow());
  EXPECT_EQ(defaults.dataValue("requestLog.unreadable"), broken);
}

}  // namespace
}  // namespace quillory
