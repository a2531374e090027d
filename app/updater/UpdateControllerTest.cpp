// The update controller over a scripted engine, in virtual time: the schedule, offers, reminders
// and skipped builds, the download and its cancellation, the install hand-off on restart and at
// quit, and what is new after an update.
#include "app/updater/UpdateController.h"

#include <gtest/gtest.h>

#include "app/updater/ScriptedUpdateEngine.h"
#include "app/updater/UpdateAvailability.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

using Kind = UpdateController::Phase::Kind;
using Screen = UpdateController::Screen;
using testing::ScriptedUpdateEngine;

// Stands in for the Software Update window. Closing it reports back through windowClosed, just as
// the real window's close button does, so the tests cover both directions of that link. The shows
// count also catches a window that was opened and closed again between two looks.
struct FakeWindow final : UpdateController::Window {
  UpdateController* controller = nullptr;
  bool visible = false;
  int shows = 0;
  void show() override {
    visible = true;
    ++shows;
  }
  void close() override {
    if (!visible) return;
    // Cleared before the controller hears of it, so a close() made from within windowClosed
    // returns at once instead of recursing.
    visible = false;
    controller->windowClosed();
  }
  bool isVisible() const override { return visible; }
};

// The result the engine hands over when a download ended well. The folder has to exist when the
// install comes, or the controller makes no hand-off.
InstalledCopy stagedCopy(const std::filesystem::path& folder, std::int64_t build) {
  return InstalledCopy{.folder = folder, .identifier = Updater::kIdentifier, .version = "", .build = build};
}

// A feed record whose version follows from its build, so release(120) is version 1.120. Equal
// arguments give equal records, which lets the tests compare whole phases. Passing nullopt makes a
// release without notes of its own.
Release release(std::int64_t build, std::optional<std::string> notes = "- **New.** Things") {
  return Release{.version = "1." + std::to_string(build), .build = build, .url = "Quillory.zip", .size = 1000,
                 .signature = "c2ln", .notes = std::move(notes), .minimumSystemVersion = std::nullopt,
                 .publishedAt = std::nullopt, .history = {}};
}

class UpdateControllerTest : public ::testing::Test {
 protected:
  // Builds a controller over the fixture's settings and clock. A second call within a test acts as
  // a later launch: the settings stay, while the engine and the window state are new. With the
  // default build of 100, release(120) is newer, release(100) is the same build and release(90) is
  // older.
  std::unique_ptr<UpdateController> start(bool withEngine = true, std::int64_t build = 100) {
    auto made = std::make_unique<ScriptedUpdateEngine>();
    // Taken before the move below empties `made`. The controller owns the engine, so this pointer
    // is good only while that controller lives.
    engine = made.get();
    auto controller = std::make_unique<UpdateController>(UpdateController::Services{
        .defaults = defaults,
        .scheduler = clock,
        .engine = withEngine ? std::move(made) : nullptr,
        .unavailableReason = "no updates here",
        .currentBuild = build,
        .currentVersion = "1." + QString::number(build),
        .feedHost = "example.org",
        .terminate = [this] { ++terminations; },
    });
    // In this case `made` still owns the scripted engine and destroys it on return, so the pointer
    // must not outlive it.
    if (!withEngine) engine = nullptr;
    // Starts from a hidden window with no shows counted, since a loop that calls start() again
    // would otherwise see the previous round's state.
    window = FakeWindow{};
    window.controller = controller.get();
    controller->setWindow(&window);
    return controller;
  }
  // Past the launch delay: a due check has been asked of the engine.
  void pastLaunch() { clock.advance(Seconds(UpdateController::kLaunchDelaySeconds)); }
  // Takes a controller all the way to ready: a user's check, the offer, the download and the
  // staged copy. The window is left open because the user asked, so a test that needs it hidden
  // closes it afterwards. A failed ASSERT leaves only this helper, not the calling test.
  void stage(UpdateController& updates, std::int64_t build = 120) {
    updates.check(true);
    engine->answer(release(build));
    updates.download();
    // The download must have reached the engine and left its callback there, as the next line
    // calls it.
    ASSERT_TRUE(engine->prepared);
    engine->prepared(stagedCopy(staged.path(), build));
    ASSERT_EQ(updates.phase().kind, Kind::ready);
  }

  // Time moves only through advance(), so times can be compared for exact equality.
  VirtualScheduler clock;
  MemorySettingsStore defaults;
  ScriptedUpdateEngine* engine = nullptr;
  FakeWindow window;
  int terminations = 0;
  // A real folder that lasts as long as the fixture, and so longer than the controllers the tests
  // create.
  files::PrivateTempDir staged{"quillory-staged"};
};

TEST_F(UpdateControllerTest, SettingsAreReadWithTheirDefaultsAndWrittenBack) {
  struct Case {
    std::optional<SettingsValue> check, autoInstall;
    bool checks, installs;
  } cases[] = {
      {std::nullopt, std::nullopt, true, false},
      {false, true, false, true},
      {std::string("no"), std::int64_t{1}, true, false},  // the wrong type reads as absent
  };
  for (const Case& c : cases) {
    // The store outlives the rounds, so both keys go first; for a nullopt entry the key then stays
    // absent and the default applies.
    defaults.remove(updatekeys::kCheck);
    defaults.remove(updatekeys::kAutoInstall);
    if (c.check) defaults.set(updatekeys::kCheck, *c.check);
    if (c.autoInstall) defaults.set(updatekeys::kAutoInstall, *c.autoInstall);
    auto updates = start();
    EXPECT_EQ(updates->checksAutomatically(), c.checks);
    EXPECT_EQ(updates->installsAutomatically(), c.installs);
  }
  auto updates = start();
  updates->setInstallsAutomatically(true);
  EXPECT_EQ(defaults.boolValue(updatekeys::kAutoInstall), true);
}

TEST_F(UpdateControllerTest, ChecksFiveSecondsAfterStartAndHourlyOnceADayHasPassed) {
  // The check is 3 h old at the start. After 5 s and another 20 h it is 23 h and 5 s old, which is
  // not yet due; one hour more makes it 24 h and 5 s, and the hourly timer asks.
  defaults.set(updatekeys::kLastCheck, addSeconds(clock.wallNow(), -3 * 3600));
  auto updates = start();
  pastLaunch();
  EXPECT_TRUE(engine->checks.empty());  // checked three hours ago
  clock.advance(Seconds(20 * 3600));
  EXPECT_TRUE(engine->checks.empty());
  clock.advance(Seconds(3600));  // a day since the last check
  ASSERT_EQ(engine->checks.size(), 1u);
  // Build 90 is older than the running 100, so there is nothing to offer, yet the check succeeded
  // and its time is recorded.
  engine->answer(release(90));
  EXPECT_EQ(updates->phase().kind, Kind::idle);  // background: nothing newer shows nothing
  EXPECT_EQ(updates->lastCheck(), clock.wallNow());
  EXPECT_EQ(defaults.dateValue(updatekeys::kLastCheck), clock.wallNow());
  clock.advance(Seconds(23 * 3600));
  EXPECT_TRUE(engine->checks.empty());
  // Counts shows rather than looking at visibility, so a window that flashed up in between would
  // fail too.
  EXPECT_EQ(window.shows, 0);
}

TEST_F(UpdateControllerTest, TheFirstCheckWaitsFiveSecondsAfterStart) {
  auto updates = start();  // never checked: due at once, but only once the start has settled
  // The two steps add up to the launch delay: nothing is asked at 4.9 s, and one check at 5 s.
  clock.advance(Seconds(4.9));
  EXPECT_TRUE(engine->checks.empty());
  clock.advance(Seconds(0.1));
  EXPECT_EQ(engine->checks.size(), 1u);
}

TEST_F(UpdateControllerTest, WithChecksOffNothingRunsUntilTheyAreSwitchedOn) {
  defaults.set(updatekeys::kCheck, false);
  auto updates = start();
  clock.advance(Seconds(3 * 86400));
  EXPECT_TRUE(engine->checks.empty());
  updates->setChecksAutomatically(true);
  EXPECT_EQ(defaults.boolValue(updatekeys::kCheck), true);
  // The clock has not moved since the switch, so the check comes from switching on and not from a
  // later tick.
  EXPECT_EQ(engine->checks.size(), 1u);
  EXPECT_EQ(updates->phase().kind, Kind::checking);
}

// Shows which stored setting wins. A skipped build is dropped even with automatic installs on. A
// pending reminder keeps the offer but leaves the window closed, and it still holds at the very
// second it names: only a later time opens the window. Skipping build 110 does not hide build 120.
TEST_F(UpdateControllerTest, BackgroundOffersHonourReminderSkippedBuildAndAutomaticInstall) {
  struct Case {
    const char* name;
    std::optional<double> remindIn;  // seconds from now
    std::int64_t skipped;
    bool autoInstall;
    Kind phase;
    bool windowOpens;
  } cases[] = {
      {"offer", std::nullopt, 0, false, Kind::available, true},
      {"reminder pending", 60, 0, false, Kind::available, false},
      {"reminder due exactly now", 0, 0, false, Kind::available, false},
      {"reminder passed", -1, 0, false, Kind::available, true},
      {"skipped build", std::nullopt, 120, false, Kind::idle, false},
      {"other build skipped", std::nullopt, 110, false, Kind::available, true},
      {"automatic install", -1, 0, true, Kind::downloading, false},
      {"automatic install, skipped", std::nullopt, 120, true, Kind::idle, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* key : {updatekeys::kRemindAfter, updatekeys::kSkippedBuild}) defaults.remove(key);
    if (c.remindIn) defaults.set(updatekeys::kRemindAfter, addSeconds(clock.wallNow(), *c.remindIn));
    // A zero in the table means that no build is skipped, so no key is written.
    if (c.skipped) defaults.set(updatekeys::kSkippedBuild, c.skipped);
    defaults.set(updatekeys::kAutoInstall, c.autoInstall);
    auto updates = start();
    // Called directly, so neither the launch delay nor the age of the last check plays a part.
    updates->check(false);
    engine->answer(release(120));
    EXPECT_EQ(updates->phase().kind, c.phase);
    EXPECT_EQ(window.visible, c.windowOpens);
    // The test never calls download(), so a callback here shows that the controller started the
    // download itself.
    EXPECT_EQ(engine->prepared != nullptr, c.phase == Kind::downloading);
  }
}

TEST_F(UpdateControllerTest, AUserCheckOffersASkippedBuildAndReportsWhatItFound) {
  defaults.set(updatekeys::kSkippedBuild, std::int64_t{120});
  auto updates = start();
  updates->check(true);
  EXPECT_TRUE(window.visible);
  // A default Screen is the update screen, and it is set while the answer is still outstanding.
  EXPECT_EQ(updates->screen(), Screen{});
  engine->answer(release(120));
  EXPECT_EQ(updates->phase(), UpdateController::Phase::available(release(120)));

  // Skipping drops the offer, closes the window and clears the screen in one go.
  updates->skipThisVersion();
  EXPECT_EQ(updates->phase().kind, Kind::idle);
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(updates->screen(), std::nullopt);

  updates->check(true);
  // The same build as the running one is not newer. Because the user asked, the result is
  // upToDate, where a background check goes back to idle.
  engine->answer(release(100));
  EXPECT_EQ(updates->phase().kind, Kind::upToDate);
  // The result is only kept for the window, so closing it returns the phase to idle.
  window.close();
  EXPECT_EQ(updates->phase().kind, Kind::idle);

  updates->check(true);
  engine->answer(UpdateEngine::Failure{"The server is down.", false});
  EXPECT_EQ(updates->phase(), UpdateController::Phase::failed("The server is down."));
  EXPECT_EQ(updates->lastCheck(), clock.wallNow());  // from the successful checks only
}

TEST_F(UpdateControllerTest, AFailedBackgroundCheckKeepsThePendingOffer) {
  auto updates = start();
  updates->check(false);
  engine->answer(release(120));
  // Closing the window on an open offer counts as asking for a reminder, so the offer is not lost.
  window.close();  // postpones by a day
  EXPECT_EQ(defaults.dateValue(updatekeys::kRemindAfter), addSeconds(clock.wallNow(), 86400));
  const auto checked = updates->lastCheck();
  // Two days cover dozens of hourly ticks after the check falls due, yet just one check is
  // waiting: no second one is asked while the first is unanswered.
  clock.advance(Seconds(2 * 86400));
  ASSERT_EQ(engine->checks.size(), 1u);  // an offer pending is checked again
  // The clock is two days past the remembered check, so a failure that moved the time of the last
  // check would show below.
  engine->answer(UpdateEngine::Failure{"offline", false});
  EXPECT_EQ(updates->phase(), UpdateController::Phase::available(release(120)));
  EXPECT_EQ(updates->lastCheck(), checked);
  EXPECT_FALSE(window.visible);
}

TEST_F(UpdateControllerTest, AUserCheckDuringADownloadOnlyBringsTheWindowForward) {
  auto updates = start();
  updates->check(true);
  engine->answer(release(120));
  updates->download();
  // Closing the window does not stop a download; it is still running when the user asks again.
  window.close();
  updates->check(true);
  EXPECT_TRUE(window.visible);
  EXPECT_TRUE(engine->checks.empty());
  EXPECT_EQ(updates->phase().kind, Kind::downloading);
}

TEST_F(UpdateControllerTest, CancellingACheckClosesTheWindowAndTheCancelledAnswerRestoresThePhase) {
  auto updates = start();
  updates->check(true);
  // Leaves upToDate as the phase that the next check starts from, which the end of the test relies
  // on.
  engine->answer(release(100));
  ASSERT_EQ(updates->phase().kind, Kind::upToDate);
  updates->check(true);
  updates->cancel();
  EXPECT_EQ(engine->cancels, 1);
  EXPECT_EQ(updates->phase().kind, Kind::idle);
  EXPECT_FALSE(window.visible);
  // The engine answers a cancelled check later, through the usual callback. The flag marks it as
  // no failure, and the phase from before the check returns: upToDate, not the idle that closing
  // the window had set.
  engine->answer(UpdateEngine::Failure{"cancelled", true});
  EXPECT_EQ(updates->phase().kind, Kind::upToDate);
}

TEST_F(UpdateControllerTest, WithoutAnEngineAUserCheckSaysWhyAndNothingRunsInTheBackground) {
  auto updates = start(false);
  EXPECT_FALSE(updates->canUpdate());
  clock.advance(Seconds(2 * 86400));
  // There is no engine to inspect here, so an unchanged idle phase is the evidence that a
  // background check does nothing.
  updates->check(false);
  EXPECT_EQ(updates->phase().kind, Kind::idle);
  updates->setChecksAutomatically(false);
  EXPECT_EQ(defaults.boolValue(updatekeys::kCheck), false);
  updates->check(true);
  EXPECT_EQ(updates->phase(), UpdateController::Phase::failed("no updates here"));
  EXPECT_TRUE(window.visible);
}

TEST_F(UpdateControllerTest, DownloadReportsProgressAndEndsByHowItEnded) {
  auto updates = start();
  updates->check(true);
  engine->answer(release(120));
  updates->download();
  // Before the first report the total is the size from the release record, 1000.
  EXPECT_EQ(updates->phase(), UpdateController::Phase::downloading(release(120), 0, 1000));
  engine->progress(400, 1000);
  EXPECT_EQ(updates->phase(), UpdateController::Phase::downloading(release(120), 400, 1000));

  // Cancelled: the offer stands again, the window stays, and a late report changes nothing.
  updates->cancel();
  // A cancellation ends through the same callback as a failure. Its flag brings the offer back
  // instead of a message, so the user can download again without a new check.
  engine->prepared(UpdateEngine::Failure{"cancelled", true});
  // A report that arrives after the end must not turn the offer back into a download.
  engine->progress(500, 1000);
  EXPECT_EQ(updates->phase(), UpdateController::Phase::available(release(120)));
  EXPECT_TRUE(window.visible);

  // Failed while the window shows it: the message; once the window is closed: quietly idle.
  updates->download();
  engine->prepared(UpdateEngine::Failure{"The update's signature doesn't match. It was not installed.", false});
  EXPECT_EQ(updates->phase(),
            UpdateController::Phase::failed("The update's signature doesn't match. It was not installed."));
  // The failed phase carries no release, so a new check has to bring the offer back before
  // download() has something to fetch.
  updates->check(true);
  engine->answer(release(120));
  updates->download();
  window.close();
  engine->prepared(UpdateEngine::Failure{"broken", false});
  EXPECT_EQ(updates->phase().kind, Kind::idle);
}

TEST_F(UpdateControllerTest, QuittingInstallsAReadyUpdateOnceAndOnlyWhenReady) {
  auto updates = start();
  updates->check(true);
  engine->answer(release(120));
  updates->download();
  // Nothing is staged yet, so there is nothing to hand off; the download itself goes on and
  // becomes ready below.
  updates->programWillQuit();  // still downloading
  EXPECT_TRUE(engine->installs.empty());

  engine->prepared(stagedCopy(staged.path(), 120));
  updates->restartNow();
  // The engine notes the relaunch flag of each install, so this is one hand-off, with relaunch. A
  // second one at quit would add a false.
  EXPECT_EQ(engine->installs, std::vector<bool>{true});
  EXPECT_EQ(terminations, 1);
  updates->programWillQuit();
  EXPECT_EQ(engine->installs, std::vector<bool>{true});  // the hand-off happens once
  // Once handed off, a further install answers that it is made, so a second Restart still quits.
  EXPECT_TRUE(updates->install(false));
  updates->restartNow();
  EXPECT_EQ(engine->installs, std::vector<bool>{true});
  EXPECT_EQ(terminations, 2);
}

TEST_F(UpdateControllerTest, AFailedRestartShowsWhyAndAFailureAtQuitShowsNothing) {
  auto updates = start();
  stage(*updates);
  window.close();
  engine->installFailure = "Quillory can't write to /opt.";
  // A failed hand-off at quit leaves the phase ready, which is why the restart below can try again
  // and then report the reason.
  updates->programWillQuit();
  EXPECT_EQ(updates->phase().kind, Kind::ready);
  EXPECT_FALSE(window.visible);
  updates->restartNow();
  EXPECT_EQ(updates->phase(), UpdateController::Phase::failed("Quillory can't write to /opt."));
  EXPECT_TRUE(window.visible);
  // The program ends only after a hand-off that worked, so a failed restart leaves it running.
  EXPECT_EQ(terminations, 0);
}

TEST_F(UpdateControllerTest, AStagedCopyThatVanishedIsNotInstalled) {
  auto updates = start();
  // Outlives the folder it names: the block below ends by removing the folder while the controller
  // still holds the staged copy.
  std::filesystem::path gone;
  {
    files::PrivateTempDir folder("quillory-gone");
    gone = folder.path();
    updates->check(true);
    engine->answer(release(120));
    updates->download();
    engine->prepared(stagedCopy(gone, 120));
  }
  EXPECT_FALSE(updates->install(true));
  // The missing folder is noticed before the engine is asked at all.
  EXPECT_TRUE(engine->installs.empty());
}

TEST_F(UpdateControllerTest, WhatsNewFollowsAnUpdateWhoseNotesWereNotSeen) {
  defaults.set(updatekeys::kAutoInstall, true);
  {
    auto updates = start(true, 100);
    pastLaunch();
    Release offered = release(120);
    // Of the history, build 110 lies above the running 100 and is kept, while 90 is dropped.
    // Together with the release's own notes that makes two entries, 1.120 and then 1.110.
    offered.history = {{"1.110", 110, "- Older", std::nullopt}, {"1.90", 90, "- Installed already", std::nullopt}};
    engine->answer(offered);
    engine->prepared(stagedCopy(staged.path(), 120));
    // The automatic install never opened the window, so the notes count as unseen and are recorded
    // at the hand-off.
    EXPECT_FALSE(window.visible);
    updates->programWillQuit();
    EXPECT_EQ(engine->installs, std::vector<bool>{false});
  }
  ASSERT_TRUE(defaults.dataValue(updatekeys::kWhatsNew));
  // The next launch: same settings, but now running build 120, which matches the record.
  auto updates = start(true, 120);
  pastLaunch();
  // Removed as it is shown, so the notes appear once and not at each start.
  EXPECT_FALSE(defaults.contains(updatekeys::kWhatsNew));
  ASSERT_TRUE(updates->screen());
  EXPECT_EQ(updates->screen()->kind, Screen::Kind::whatsNew);
  EXPECT_EQ(updates->screen()->version, "1.120");
  ASSERT_EQ(updates->screen()->notes.size(), 2u);
  EXPECT_EQ(updates->screen()->notes[1].version, "1.110");
  EXPECT_TRUE(window.visible);
  EXPECT_TRUE(engine->checks.empty());  // no check at this start
  window.close();
  EXPECT_EQ(updates->screen(), std::nullopt);
}

TEST_F(UpdateControllerTest, NoWhatsNewAfterNotesWereSeenOrForAnotherBuild) {
  {
    auto updates = start();
    stage(*updates);  // the notes were on the update screen
    updates->restartNow();
  }
  EXPECT_FALSE(defaults.contains(updatekeys::kWhatsNew));

  // A record left by a swap that did not happen: removed, not shown.
  const UpdateController::Pending pending{.build = 120, .version = "1.120", .notes = {{"1.120", 120, "- x", {}}}};
  defaults.set(updatekeys::kWhatsNew, SettingsData{pending.toJson().dump()});
  // stage() recorded a check just now; without removing it, the launch check expected below would
  // not be due.
  defaults.remove(updatekeys::kLastCheck);
  // Still running build 100 while the record names 120, so the swap never took place.
  auto updates = start(true, 100);
  pastLaunch();
  EXPECT_FALSE(defaults.contains(updatekeys::kWhatsNew));
  EXPECT_EQ(updates->screen(), std::nullopt);
  EXPECT_EQ(engine->checks.size(), 1u);
}

TEST_F(UpdateControllerTest, NoRecordWhenTheReleaseHasNoNewerNotes) {
  defaults.set(updatekeys::kAutoInstall, true);
  auto updates = start();
  updates->check(false);
  // Neither the release nor its history has notes, so the hand-off is made but leaves no record to
  // show.
  engine->answer(release(120, std::nullopt));
  engine->prepared(stagedCopy(staged.path(), 120));
  updates->programWillQuit();
  EXPECT_EQ(engine->installs.size(), 1u);
  EXPECT_FALSE(defaults.contains(updatekeys::kWhatsNew));
}

// Each case gives a running copy, the two places a feed address can come from and a key, and
// expects either an updater or the start of a reason. The environment's address wins over the
// setting, a setting of blanks counts as none, and blanks around the key are accepted.
TEST(UpdateAvailabilityTest, SaysWhyACopyCannotUpdateItself) {
  const std::string key = "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=";
  const InstalledCopy installed{.folder = "/opt/Quillory", .identifier = "com.marrowick.quillory", .version = "1.7", .build = 7};
  struct Case {
    const char* name;
    std::optional<InstalledCopy> running;
    QString environment, setting;
    std::string key;
    QString reasonStart;  // empty: an updater
    QString feed;
  } cases[] = {
      {"build tree", std::nullopt, "https://a.example/feed", "", key, "This copy of Quillory runs from its build", ""},
      {"no server", installed, "", " ", key, "This build of Quillory has no update server", ""},
      {"not an address", installed, "", "feed folder", key, "The update server's address isn't", ""},
      {"no key", installed, "https://a.example/feed", "", "", "This copy of Quillory was built without updates", ""},
      {"short key", installed, "https://a.example/feed", "", "AAAA", "This copy of Quillory was built without", ""},
      {"environment wins", installed, "https://a.example/feed", "https://b.example/", key, "",
       "https://a.example/feed"},
      {"setting, key with blanks", installed, "", "https://b.example/", " " + key + "\n", "", "https://b.example/"},
      {"a feed folder on this machine", installed, "file:///srv/feed", "", key, "", "file:///srv/feed"},
      {"another scheme", installed, "ftp://a.example/feed", "", key, "The update server's address isn't", ""},
      {"a web address without a host", installed, "https:///feed", "", key, "The update server's address isn't", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto made = UpdateAvailability::of(c.running, c.environment, c.setting, c.key);
    // An empty reason start marks the cases that must yield an updater.
    if (c.reasonStart.isEmpty()) {
      ASSERT_TRUE(made.updater);
      EXPECT_EQ(made.updater->feed.toString(), c.feed);
      EXPECT_EQ(made.updater->currentBuild, 7);
      // A file address has no host, so the expected host is empty for the feed folder on this
      // machine.
      EXPECT_EQ(made.feedHost, QUrl(c.feed).host());
    } else {
      EXPECT_FALSE(made.updater);
      EXPECT_TRUE(made.reason.startsWith(c.reasonStart)) << made.reason.toStdString();
    }
  }
}

}  // namespace
}  // namespace quillory
