// What the Software Update window shows for each phase and screen, the headline, eyebrow and
// sections of the notes, the keys of each screen, and the notes' inline markup.
#include "app/update-window/UpdateWindowModel.h"

#include <gtest/gtest.h>

#include "app/update-window/NoteMarkup.h"
#include "app/update-window/UpdateRig.h"

namespace quillory {
namespace {

using testing::releaseWith;
using testing::UpdateRig;
using Kind = UpdateController::Phase::Kind;
using Screen = UpdateController::Screen;

// Build 0 and no date are placeholders: a test that depends on either sets it afterwards.
ReleaseNote note(std::string version, std::string text) {
  return ReleaseNote{.version = std::move(version), .build = 0, .notes = std::move(text), .publishedAt = std::nullopt};
}

TEST(UpdateWindowModelTest, TheHeadlineComesFromTheFirstBulletsLeadIn) {
  struct Case {
    std::vector<std::string> notes;
    bool installed;
    QString lead, more;
  } cases[] = {
      // The full stop inside the marks is dropped by the split and added back once.
      {{"- **Faster start.** Opens in half the time"}, false, "Faster start.", ""},
      {{"- **Wow!** It works"}, false, "Wow!", ""},
      {{"- **New engine** Quicker", "- Second"}, false, "New engine, ", "and one more change."},
      {{"- **Wow!** A\n- B", "- C\n- D", "# Head\n- E"}, false, "Wow! ", "and 4 more changes."},
      {{"# Fixes\nA paragraph only."}, false, "Quillory 2.0 is available.", ""},
      {{"# Fixes\nA paragraph only."}, true, "Quillory was updated to 2.0.", ""},
      {{"- no lead-in here", "- **Later** lead"}, false, "Quillory 2.0 is available.", ""},
      {{}, false, "Quillory 2.0 is available.", ""},
  };
  for (const Case& c : cases) {
    std::vector<ReleaseNote> notes;
    // Each string stands for the notes of one version. The name "v" must not turn up in the
    // result, as the headline takes its version from the argument.
    for (const std::string& text : c.notes) notes.push_back(note("v", text));
    EXPECT_EQ(ReleaseHeadline::of("2.0", notes, c.installed), (ReleaseHeadline{c.lead, c.more})) << c.notes.size();
  }
}

TEST(UpdateWindowModelTest, TheEyebrowCountsVersionsAndNamesTheRunningOneOnAnOffer) {
  // No version and one version fall under the same limit of two, so neither is counted.
  EXPECT_EQ(releaseEyebrow(0, false, "1.0"), "WHAT'S NEW");
  EXPECT_EQ(releaseEyebrow(1, false, "1.0"), "WHAT'S NEW");
  EXPECT_EQ(releaseEyebrow(3, false, "1.0"), "WHAT'S NEW · 3 VERSIONS · SINCE 1.0");
  EXPECT_EQ(releaseEyebrow(3, true, "1.0"), "WHAT'S NEW · 3 VERSIONS");
}

TEST(UpdateWindowModelTest, ACopyThatCannotUpdateItselfSaysWhyAndOffersNoRetry) {
  // The rig is built without an engine, so the check below fails at once and no answer has to be
  // fed in.
  UpdateRig rig(false);
  UpdateWindowModel model(*rig.updates);
  rig.updates->check(true);
  EXPECT_EQ(model.statusKind(), "unavailable");
  EXPECT_EQ(model.statusTitle(), "This copy of Quillory can't update itself");
  EXPECT_EQ(model.statusDetail(), "This copy was not installed from a release, so it cannot update itself.");
  model.defaultAction();  // Return closes rather than checks again
  EXPECT_EQ(model.statusKind(), "unavailable");
}

TEST(UpdateWindowModelTest, EachPhaseShowsTheStatusCardOrTheReleaseSplit) {
  UpdateRig rig;
  UpdateWindowModel model(*rig.updates);
  // Connected after the model is built, so the refresh in its constructor is not counted.
  int changes = 0;
  QObject::connect(&model, &UpdateWindowModel::changed, [&] { ++changes; });

  // Idle shows the up-to-date card, exactly as up to date does.
  EXPECT_FALSE(model.showsRelease());
  EXPECT_EQ(model.statusKind(), "upToDate");
  EXPECT_EQ(model.statusTitle(), "You're up to date");
  EXPECT_EQ(model.statusDetail(), "Quillory 1.100 is the newest version.");

  // The engine answers only when the test tells it to, which holds the phase at checking for the
  // lines below.
  rig.updates->check(true);
  EXPECT_EQ(model.statusKind(), "checking");
  EXPECT_EQ(model.statusTitle(), "Checking for updates…");
  EXPECT_FALSE(model.hasStatusDetail());
  // No exact count: one step of the controller may raise both of its signals, and each leads to a
  // changed().
  EXPECT_GT(changes, 0);

  // A failure with an empty message still has its (empty) detail line.
  rig.engine->answer(UpdateEngine::Failure{.message = "", .cancelled = false});
  EXPECT_EQ(model.statusKind(), "failed");
  EXPECT_EQ(model.statusTitle(), "Couldn't update Quillory");
  EXPECT_TRUE(model.hasStatusDetail());
  EXPECT_EQ(model.statusDetail(), "");

  // Build 120 appears as version 1.120, against the running 1.100.
  rig.offer(releaseWith(120, "- **New.** Things"));
  ASSERT_TRUE(model.showsRelease());
  EXPECT_EQ(model.stageName(), "available");
  EXPECT_EQ(model.version(), "1.120");
  EXPECT_EQ(model.badgeLabel(), "Available");
  EXPECT_EQ(model.subtitle(), "You have 1.100 · 12.0 MB");
  // Before the download starts the detail is the offer's size alone.
  EXPECT_EQ(model.downloadDetail(), "12.0 MB");

  // Received 0 of 12 MB, then 999 of 1000: never rounded up to 100 %.
  rig.updates->download();
  EXPECT_EQ(model.stageName(), "downloading");
  EXPECT_EQ(model.badgeLabel(), "Downloading");
  EXPECT_EQ(model.downloadingLabel(), "Downloading… 0%");
  EXPECT_EQ(model.fraction(), 0);
  EXPECT_TRUE(model.downloadDetail().startsWith("0 KB of ")) << model.downloadDetail().toStdString();
  // No progress has been reported yet, so the total shown here is already the offer's size.
  EXPECT_EQ(model.downloadDetail(), "0 KB of 12.0 MB");
  // 100 * 0.999 is 99.9, which the label cuts to 99.
  rig.engine->progress(999, 1000);
  EXPECT_EQ(model.downloadingLabel(), "Downloading… 99%");
  // A total of 0 is divided as 1, so the fraction is 5 / 1.
  rig.engine->progress(5, 0);
  EXPECT_EQ(model.fraction(), 5);

  // The prepared copy has an empty version string; the banner still names 1.120 because it reads
  // the offered release.
  rig.engine->prepared(InstalledCopy{.folder = "/nonexistent", .identifier = "", .version = "", .build = 120});
  EXPECT_EQ(model.stageName(), "ready");
  EXPECT_EQ(model.badgeLabel(), "Ready to restart");
  EXPECT_EQ(model.readyBanner(), "1.120 is downloaded. Restart to finish updating.");

  // What is new wins over the phase until the screen changes.
  rig.updates->showWindow(Screen{.kind = Screen::Kind::whatsNew, .version = "1.99", .notes = {note("1.99", "- x")}});
  // The phase is still ready at this point, which shows that the screen is asked before the phase.
  EXPECT_EQ(model.stageName(), "installed");
  EXPECT_EQ(model.version(), "1.99");
  EXPECT_EQ(model.subtitle(), "Installed just now");
  EXPECT_EQ(model.badgeLabel(), "Updated");
  // The only bullet, "- x", has no lead-in, so the headline falls back to the sentence for an
  // installed version.
  EXPECT_EQ(model.headlineLead(), "Quillory was updated to 1.99.");
}

TEST(UpdateWindowModelTest, SectionsAreTaggedNewestFirstAndRebuiltOnlyWhenTheNotesChange) {
  UpdateRig rig;
  UpdateWindowModel model(*rig.updates);
  int rebuilt = 0;
  QObject::connect(&model, &UpdateWindowModel::sectionsChanged, [&] { ++rebuilt; });
  // One heading, one bullet and one paragraph, so that each kind of block is covered by the newest
  // section.
  Release release = releaseWith(120, "# **Big** <b>news</b>\n- **Lead.** body *em*\nPlain para",
                                {note("1.110", "- older"), note("1.90", "- too old")});
  // The builds decide which history is shown. Against the running build 100, 110 is kept and 90 is
  // left out, which makes two sections with the offer's own notes.
  release.history[0].build = 110;
  release.history[1].build = 90;
  release.history[0].publishedAt = Date(std::chrono::seconds(1'767'225'600));  // 2026-01-01
  rig.offer(release);

  const QVariantList sections = model.sections();
  ASSERT_EQ(sections.size(), 2);
  const QVariantMap first = sections[0].toMap();
  EXPECT_EQ(first["version"].toString(), "1.120");
  EXPECT_EQ(first["tag"].toString(), "LATEST");
  // The offer has no publishing date, and that gives an empty string rather than a made-up day.
  EXPECT_EQ(first["date"].toString(), "");
  const QVariantList blocks = first["blocks"].toList();
  ASSERT_EQ(blocks.size(), 3);
  // A heading keeps its marks literally, upper-cased, and is shown as plain text.
  EXPECT_EQ(blocks[0].toMap()["kind"].toString(), "heading");
  // Upper-casing also reaches the letters inside the tag, harmless here because the view does not
  // read it as markup.
  EXPECT_EQ(blocks[0].toMap()["body"].toString(), "**BIG** <B>NEWS</B>");
  // The split takes the full stop off the lead-in: "**Lead.**" gives "Lead".
  EXPECT_EQ(blocks[1].toMap()["lead"].toString(), "Lead");
  EXPECT_EQ(blocks[1].toMap()["body"].toString(), "body <i>em</i>");
  EXPECT_EQ(blocks[2].toMap()["body"].toString(), "Plain para");
  const QVariantMap second = sections[1].toMap();
  EXPECT_EQ(second["tag"].toString(), "");
  // The exact text depends on the machine's time zone and locale, so only its presence is checked.
  EXPECT_FALSE(second["date"].toString().isEmpty());
  EXPECT_EQ(model.eyebrow(), "WHAT'S NEW · 2 VERSIONS · SINCE 1.100");

  // Taken after the offer, so the comparison covers just the download and its progress.
  const int before = rebuilt;
  rig.updates->download();
  // The stage moves from available to downloading and the counts change, but version, notes and
  // installed state stay the same, so the sections are kept.
  rig.engine->progress(10, 100);
  EXPECT_EQ(rebuilt, before);

  // Version and notes equal those of the offer; the change to installed alone must force the
  // rebuild, or the tag would still read LATEST.
  rig.updates->showWindow(Screen{.kind = Screen::Kind::whatsNew, .version = "1.120", .notes = release.notesSince(100)});
  EXPECT_EQ(model.sections()[0].toMap()["tag"].toString(), "INSTALLED");
  EXPECT_EQ(model.eyebrow(), "WHAT'S NEW · 2 VERSIONS");

  // An offer without any notes still shows the split, with no sections.
  rig.updates->windowClosed();
  // The order matters: the screen is closed first so that the phase shows again, the cancel is
  // then confirmed by the engine's cancelled answer, and build 120 is skipped before build 130 is
  // offered.
  rig.updates->cancel();
  rig.engine->prepared(UpdateEngine::Failure{.message = "", .cancelled = true});
  rig.updates->skipThisVersion();
  rig.offer(releaseWith(130, std::nullopt));
  EXPECT_TRUE(model.showsRelease());
  EXPECT_TRUE(model.sections().isEmpty());
  // Without notes there is no bullet to take a lead-in from, so the sentence names the version.
  EXPECT_EQ(model.headlineLead(), "Quillory 1.130 is available.");
}

TEST(UpdateWindowModelTest, ReturnAndEscapeRunTheButtonsOfTheScreenShown) {
  // Checking: Return does nothing, Escape cancels and the phase goes back to idle.
  {
    // Each block has its own rig and model, so no phase or stored default carries over from the
    // case before.
    UpdateRig rig;
    UpdateWindowModel model(*rig.updates);
    rig.updates->check(true);
    model.defaultAction();
    EXPECT_EQ(rig.updates->phase().kind, Kind::checking);
    model.cancelAction();
    EXPECT_EQ(rig.updates->phase().kind, Kind::idle);
  }
  // Failed: Return tries again (in place); in a copy without an updater it fails again at once.
  {
    UpdateRig rig(false);
    UpdateWindowModel model(*rig.updates);
    rig.updates->check(true);
    ASSERT_EQ(rig.updates->phase().kind, Kind::failed);
    // canUpdate() is false for this rig, so Return takes the closing branch; the failure and its
    // message stay as they were.
    model.defaultAction();
    EXPECT_EQ(rig.updates->phase().kind, Kind::failed);
    EXPECT_EQ(model.statusDetail(), "This copy was not installed from a release, so it cannot update itself.");
  }
  {
    UpdateRig rig;
    UpdateWindowModel model(*rig.updates);
    rig.updates->check(true);
    rig.engine->answer(UpdateEngine::Failure{.message = "offline", .cancelled = false});
    model.defaultAction();
    // The engine is left unanswered, so the new check can be seen still running.
    EXPECT_EQ(rig.updates->phase().kind, Kind::checking);
  }
  // Available: Return downloads, Escape is "Not Now" (a reminder in a day).
  {
    UpdateRig rig;
    UpdateWindowModel model(*rig.updates);
    rig.offer(releaseWith(120, "- x"));
    // "Not Now" stores the reminder but leaves the phase at available, which is why Return can
    // start the download on the same model below.
    model.cancelAction();
    EXPECT_TRUE(rig.defaults.dateValue(updatekeys::kRemindAfter).has_value());
    model.defaultAction();
    EXPECT_EQ(rig.updates->phase().kind, Kind::downloading);
    // Downloading: Return does nothing, Escape cancels the download.
    model.defaultAction();
    EXPECT_EQ(rig.updates->phase().kind, Kind::downloading);
    model.cancelAction();
    // Counted at the engine, since the model only passes the request on and no answer is given
    // here.
    EXPECT_EQ(rig.engine->cancels, 1);
  }
}

TEST(UpdateWindowModelTest, NoteMarkupKeepsOnlyInlineMarksAndSafeLinks) {
  struct Case {
    const char* text;
    const char* markup;
  } cases[] = {
      {"plain & <b>raw</b>", "plain &amp; &lt;b&gt;raw&lt;/b&gt;"},
      {"**strong** and *em* and `a<b`", "<b>strong</b> and <i>em</i> and <tt>a&lt;b</tt>"},
      {"__strong__ _em_ snake_case_name", "<b>strong</b> <i>em</i> snake_case_name"},
      {"see [the site](https://example.org/a?b=1&c=2)",
       "see <a href=\"https://example.org/a?b=1&amp;c=2\">the site</a>"},
      {"[click](javascript:alert(1))", "click"},
      {"[file](file:///etc/passwd)", "file"},
      {"5 * 3 and **unclosed", "5 * 3 and **unclosed"},
      {"\\*not em\\*", "*not em*"},
      {"a\"quote\"", "a&quot;quote&quot;"},
  };
  // The table fixes three rules: text is escaped even inside a code span, a link with a refused
  // scheme shrinks to its label, and a mark that is unclosed, escaped or inside a word such as
  // snake_case_name stays text.
  for (const Case& c : cases) EXPECT_EQ(noteMarkup(QString::fromUtf8(c.text)), QString::fromUtf8(c.markup)) << c.text;
}

TEST(UpdateWindowModelTest, NoteMarkupOfMarksLeftOpenByTheHundredThousand) {
  // Notes from the feed can hold a mark that never closes at every few characters; each stays
  // literal, and a closed span after them all still renders.
  struct Case {
    // The unit is repeated count times as input, and literal is what each repetition must come out
    // as.
    QString unit;
    int count;
    QString literal;
  } cases[] = {
      {"[", 160000, "["},
      {"_a ", 53333, "_a "},
      {"*a ", 53333, "*a "},
      {"[](", 50000, "[]("},
      {"`", 100001, "`"},
      {"__a ", 40000, "__a "},
  };
  for (const Case& c : cases) {
    // Names the unit in a failure, where the compared strings run to well over 100,000 characters.
    SCOPED_TRACE(c.unit.toStdString());
    // The length is the point: a search to the end of the text from each of 160,000 open brackets
    // would take about 12.8 billion steps. The closed span at the end proves that the open marks
    // before it do not swallow it.
    EXPECT_EQ(noteMarkup(c.unit.repeated(c.count) + " **done**"), c.literal.repeated(c.count) + " <b>done</b>");
  }
  // Here the label is closed and the address is not: 50,000 opening brackets inside it find no
  // partner, so the whole text, label included, must come back unchanged.
  EXPECT_EQ(noteMarkup(QString("[a](https://example.org/") + QString("(").repeated(50000)),
            QString("[a](https://example.org/") + QString("(").repeated(50000));
}

}  // namespace
}  // namespace quillory
