/*
 * Drives the first-run model without a window: the tests call its actions, set the rig's fakes and
 * read back the titles, flags and step it reports. The step index is kept in the permissions
 * model, so a test can set it there, directly or through goTo, and the onboarding model follows.
 * The rig builds the model at the first call of model() and decides then whether it gets the
 * openers for the sound and accessibility settings, so those two flags have to be set before that
 * call. The fakes can be changed at any time, though a changed accessibility state is read after
 * refreshPermissions().
 */
#include "app/onboarding/OnboardingModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/dictation/PermissionsModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/onboarding/OnboardingTestRig.h"
#include "app/shell/ProgramNotices.h"

namespace quillory {
namespace {

using testing::OnboardingTestRig;

// googletest constructs the fixture anew for each test, so the lazily built model and the rig's
// counters start afresh and one test's steps cannot shift another's counts.
class OnboardingModelTest : public ::testing::Test {
 protected:
  OnboardingTestRig rig;
};

TEST_F(OnboardingModelTest, HeaderProgressAndControlsFollowTheStep) {
  struct Case {
    int index;
    const char* step;
    const char* header;
    double progress;
    bool back;
    bool skip;
  };
  // Indexes outside 0 to 4 show the nearest real step: -3 reads as 0 and 9 as 4. Progress counts
  // the step shown, so index 3 gives (3 + 1) / 5 = 0.8. Skip setup is offered at steps 0 and 2 and
  // at no other.
  const Case cases[] = {
      {-3, "welcome", "Step 1 of 5", 0.2, false, true},   {0, "welcome", "Step 1 of 5", 0.2, false, true},
      {1, "microphone", "Step 2 of 5", 0.4, true, false}, {2, "transcription", "Step 3 of 5", 0.6, true, true},
      {3, "accessibility", "Step 4 of 5", 0.8, true, false}, {4, "tryIt", "Step 5 of 5", 1.0, true, false},
      {9, "tryIt", "Step 5 of 5", 1.0, true, false},
  };
  OnboardingModel& model = rig.model();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    rig.permissions().setOnboardingStepIndex(c.index);
    EXPECT_EQ(model.stepName(), c.step);
    EXPECT_EQ(model.headerTitle(), c.header);
    EXPECT_DOUBLE_EQ(model.progress(), c.progress);
    EXPECT_EQ(model.showsBack(), c.back);
    EXPECT_EQ(model.showsSkip(), c.skip);
  }
}

TEST_F(OnboardingModelTest, AdvanceBackAndTheWaysOut) {
  OnboardingModel& model = rig.model();
  model.advance();
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), 1);
  model.back();
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), 0);
  model.back();  // nothing before the first step
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), 0);

  // Back from beyond the end goes to the step before the last one shown.
  rig.permissions().setOnboardingStepIndex(9);
  // Index 9 counts as the last step, 4, so one step back is 3 and not 8.
  model.back();
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), 3);

  // "Done" from an index beyond the end finishes, and the first run counts as completed.
  rig.permissions().setOnboardingStepIndex(9);
  model.advance();
  EXPECT_TRUE(rig.settings().values().hasCompletedOnboarding);
  EXPECT_FALSE(rig.permissions().isOnboardingPresented());
  // Finishing also puts the index back to 0, so a later showing starts at the welcome step.
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), 0);
}

TEST_F(OnboardingModelTest, SkipCompletesButTheCloseButtonDoesNot) {
  // Called for its side effect: the model has to exist already when the window closes, or the test
  // would not cover its part in that.
  rig.model();
  rig.permissions().onboardingWindowClosed();
  EXPECT_FALSE(rig.permissions().isOnboardingPresented());
  EXPECT_FALSE(rig.settings().values().hasCompletedOnboarding);

  // Presented again because closing has just hidden it; otherwise the check after skip() would
  // hold without skip() doing anything.
  rig.permissions().showOnboarding();
  rig.model().skip();
  EXPECT_TRUE(rig.settings().values().hasCompletedOnboarding);
  EXPECT_FALSE(rig.permissions().isOnboardingPresented());
}

TEST_F(OnboardingModelTest, RouteStepNeedsTheChosenProvidersKeyUnlessOnDevice) {
  OnboardingModel& model = rig.model();
  rig.goTo(OnboardingStep::transcription);
  SettingsModel& settings = rig.settings();

  // Spaces, line breaks and tabs alone count as no key.
  settings.setApiKey(" \n\t ");
  EXPECT_FALSE(model.primaryEnabled());
  EXPECT_FALSE(model.apiKeyEntered());
  EXPECT_EQ(model.transcriptionHint(), "Paste your OpenAI API key into its field to continue — or pick On device.");
  // The model itself refuses to move on without a key; a disabled button is not the only bar,
  // since this call goes past the button.
  model.advance();
  EXPECT_EQ(model.stepName(), "transcription");

  model.chooseProvider("openRouter");
  settings.setApiKey("not-a-prefix");  // any non-blank text will do, but for the other provider
  EXPECT_FALSE(model.primaryEnabled());
  EXPECT_EQ(model.transcriptionHint(), "Paste your OpenRouter API key into its field to continue — or pick On device.");
  // The surrounding spaces do not matter here: the key counts as entered at once and is trimmed
  // only on leaving the step.
  model.editOpenRouterKey("  or-key  ");
  EXPECT_TRUE(model.primaryEnabled());
  EXPECT_TRUE(model.transcriptionHint().isEmpty());

  // Without this the button could be enabled by the key just typed; cleared, it shows that the
  // on-device route needs none.
  model.editOpenRouterKey("");
  // A different model is set first so that the change to "apple" can be seen. Going back to the
  // cloud route later leaves that choice alone.
  settings.setLocalModelID("whisper-base");
  model.chooseOnDevice();
  EXPECT_EQ(model.route(), "local");
  EXPECT_EQ(settings.values().localModelID, "apple");
  EXPECT_TRUE(model.primaryEnabled());
  model.chooseCloud();
  EXPECT_EQ(settings.values().localModelID, "apple");

  // Leaving the step trims both keys; blanks only become no key at all.
  model.editApiKey("  sk-trimmed \n");
  model.editOpenRouterKey(" \n");
  // Back is not held up by the missing OpenRouter key, as advance() would be, and it saves what
  // was typed just the same.
  model.back();
  EXPECT_EQ(settings.apiKey(), "sk-trimmed");
  EXPECT_EQ(settings.openRouterKey(), "");
  EXPECT_EQ(rig.controller.keychain.stored("openai-api-key"), "sk-trimmed");
  EXPECT_EQ(rig.controller.keychain.stored("openrouter-api-key"), "");

  model.openOpenAIKeys();
  model.openOpenRouterKeys();
  // Stops the test if the count is off, since the lines below index into the list.
  ASSERT_EQ(rig.opened.size(), 2u);
  EXPECT_EQ(rig.opened[0], OnboardingModel::kOpenAIKeysPage);
  EXPECT_EQ(rig.opened[1], OnboardingModel::kOpenRouterKeysPage);
}

TEST_F(OnboardingModelTest, MicrophoneStepTestsTheDefaultInputOnceAndShowsItsLevel) {
  OnboardingModel& model = rig.model();
  rig.goTo(OnboardingStep::microphone);
  EXPECT_EQ(model.micStatus(), "undetermined");
  EXPECT_EQ(model.primaryTitle(), "Test Microphone");
  EXPECT_TRUE(model.showsSkipThisStep());
  EXPECT_EQ(model.micRow()["tint"], "blue");

  // Called on the model directly, so the disabled button does not stop the second press; the model
  // has to ignore it by itself.
  model.permissionAction();
  model.permissionAction();  // a second press while listening opens nothing more
  EXPECT_EQ(rig.input.streamsOpened(), 1);
  EXPECT_EQ(model.primaryTitle(), "Listening…");
  EXPECT_FALSE(model.primaryEnabled());

  // The rig runs the microphone check's posted work at once, so the status can be read on the next
  // line without an event loop.
  rig.input.push(std::vector<float>(4800, 0.3f));
  EXPECT_EQ(model.micStatus(), "granted");
  EXPECT_EQ(model.primaryTitle(), "Continue");
  EXPECT_EQ(model.primarySymbol(), "arrow.right");
  EXPECT_FALSE(model.showsSkipThisStep());
  EXPECT_TRUE(model.micRow()["footer"].toString().isEmpty());
  // The status needs no time to pass, but the level is read after the virtual clock has moved on
  // by 0.06 s.
  rig.controller.scheduler.advance(Seconds(0.06));
  EXPECT_GT(model.micLevel(), 0.5);
  // Further samples and a further request change nothing: the microphone is known to work.
  QSignalSpy statusChanges(&rig.microphone, &MicrophoneCheck::statusChanged);
  rig.input.push(std::vector<float>(4800, 0.3f));
  // Goes to the check itself, because the model's own action would now mean "Continue" and leave
  // the step.
  rig.microphone.request();
  EXPECT_EQ(statusChanges.count(), 0);
  EXPECT_EQ(rig.input.streamsOpened(), 1);

  // Leaving the step stops listening, and the level falls; coming back listens again for it.
  model.permissionAction();
  EXPECT_EQ(model.stepName(), "transcription");
  EXPECT_FALSE(rig.input.streamRunning());
  EXPECT_EQ(model.micLevel(), 0);
  model.back();
  // The stream runs again without a press, since the microphone was already granted.
  EXPECT_TRUE(rig.input.streamRunning());
}

TEST_F(OnboardingModelTest, ADeniedMicrophoneOpensTheSoundSettingsAndTestsAgain) {
  // Set before model() is called: the opener is handed over at construction, and a later change
  // would not reach the model.
  rig.hasSoundSettings = true;
  OnboardingModel& model = rig.model();
  rig.goTo(OnboardingStep::microphone);
  rig.input.openFailure = "Connection refused";
  model.permissionAction();  // the first press tests
  EXPECT_EQ(rig.soundSettingsOpened, 0);
  // The second press acts differently only from "denied", so the rest of the test means nothing
  // without it.
  ASSERT_EQ(model.micStatus(), "denied");
  rig.input.openFailure.clear();
  // Taken as a base, so the check below holds whether or not the fake counts the failed open.
  const int opened = rig.input.streamsOpened();
  model.permissionAction();
  EXPECT_EQ(rig.soundSettingsOpened, 1);
  EXPECT_EQ(rig.input.streamsOpened(), opened + 1);  // and listens again
  rig.input.push(std::vector<float>(4800, 0.3f));
  EXPECT_EQ(model.micStatus(), "granted");
}

TEST_F(OnboardingModelTest, MicrophoneThatCannotBeOpenedIsReportedWithTheSystemsWords) {
  OnboardingModel& model = rig.model();
  rig.goTo(OnboardingStep::microphone);
  rig.input.openFailure = "Connection refused";
  model.permissionAction();
  EXPECT_EQ(model.micStatus(), "denied");
  EXPECT_EQ(model.micRow()["tint"], "amber");
  EXPECT_TRUE(model.micRow()["footer"].toString().contains("Connection refused"));
  EXPECT_EQ(model.primaryTitle(), "Test Again");
  EXPECT_TRUE(model.showsSkipThisStep());

  // A device that goes away while listening counts the same.
  rig.input.openFailure.clear();
  model.permissionAction();
  // Fails before any samples have arrived, so the earlier denial and this one come by different
  // ways to the same status.
  rig.input.fail("device removed");
  EXPECT_EQ(model.micStatus(), "denied");
  // Unlike while listening, the button stays enabled, so the user can test again.
  EXPECT_TRUE(model.primaryEnabled());

  model.advance();  // "Skip this step"
  EXPECT_EQ(model.stepName(), "transcription");
}

TEST_F(OnboardingModelTest, AccessibilityIsTurnedOnForTheSessionThenSentToTheDesktopsSettings) {
  rig.accessibility.toolkitsOn = false;
  OnboardingModel& model = rig.model();
  rig.goTo(OnboardingStep::accessibility);
  EXPECT_FALSE(model.accessibilityOn());
  EXPECT_EQ(model.primaryTitle(), "Turn On Accessibility");
  EXPECT_EQ(model.accessibilityRow()["title"], "Accessibility is off");

  // The fake counts the request but stays off, which leaves the model in the state "asked, still
  // off".
  rig.accessibility.refusesEnable = true;
  model.permissionAction();
  EXPECT_EQ(rig.accessibility.enableRequests, 1);
  EXPECT_TRUE(rig.permissions().onboardingDidPromptAccessibility());
  EXPECT_EQ(model.primaryTitle(), "Open Accessibility Settings");
  model.permissionAction();
  EXPECT_EQ(rig.settingsOpened, 1);
  // Still 1: once asked, the button opens the desktop's settings instead of asking a second time.
  EXPECT_EQ(rig.accessibility.enableRequests, 1);

  // Turned on in the desktop's settings: the next refresh (the window comes back) shows it.
  rig.accessibility.toolkitsOn = true;
  model.refreshPermissions();
  EXPECT_EQ(model.primaryTitle(), "Continue");
  EXPECT_FALSE(model.showsSkipThisStep());
  EXPECT_EQ(model.accessibilityRow()["footer"], "You're set — Quillory can paste for you and check that it arrived.");
}

// What the step says happens without accessibility is what the delivery does: with the bus but
// the toolkits told to keep to themselves the text is still pasted (unchecked where the
// application cannot be read); without the bus it stays on the clipboard.
TEST_F(OnboardingModelTest, AccessibilityOffSaysWhatHappensWithoutIt) {
  const struct {
    bool bus;
    // Each footer must hold its own phrase and lack the other case's, so a text that promised both
    // pasting and the clipboard would fail.
    const char* subtitle;
    const char* footerHas;
    const char* footerLacks;
  } cases[] = {{true, "Needed to check what arrives in other apps", "still pastes", "clipboard"},
               {false, "Needed to paste into other apps and check it", "on the clipboard", "pastes"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bus);
    rig.accessibility.trusted = c.bus;
    rig.accessibility.toolkitsOn = false;
    OnboardingModel& model = rig.model();
    rig.goTo(OnboardingStep::accessibility);
    // Both cases share one model, built in the first pass, so the second pass sees the changed bus
    // only through this refresh.
    model.refreshPermissions();
    const QVariantMap row = model.accessibilityRow();
    EXPECT_EQ(row["title"], "Accessibility is off");
    EXPECT_EQ(row["subtitle"], c.subtitle);
    EXPECT_TRUE(row["footer"].toString().contains(c.footerHas)) << row["footer"].toString().toStdString();
    EXPECT_FALSE(row["footer"].toString().contains(c.footerLacks)) << row["footer"].toString().toStdString();
  }
}

TEST_F(OnboardingModelTest, AccessibilityWithoutDesktopSettingsOffersToTurnItOnAgain) {
  rig.accessibility.toolkitsOn = false;
  rig.accessibility.refusesEnable = true;
  // Gives the model an empty opener, so it has to be set before model(). With nowhere to send the
  // user, the button keeps asking the session, hence two requests below.
  rig.hasAccessibilitySettings = false;
  OnboardingModel& model = rig.model();
  rig.goTo(OnboardingStep::accessibility);
  model.permissionAction();
  EXPECT_EQ(model.primaryTitle(), "Turn On Accessibility");
  model.permissionAction();
  EXPECT_EQ(rig.accessibility.enableRequests, 2);

  rig.accessibility.refusesEnable = false;
  model.permissionAction();
  EXPECT_TRUE(model.accessibilityOn());
}

TEST_F(OnboardingModelTest, TryItModelLivesWhileItsStepIsShownAndFixSetupGoesBackToTheRoute) {
  OnboardingModel& model = rig.model();
  EXPECT_EQ(model.tryIt(), nullptr);
  rig.goTo(OnboardingStep::tryIt);
  ASSERT_NE(model.tryIt(), nullptr);
  EXPECT_EQ(model.primaryTitle(), "Done");
  model.fixSetup();
  EXPECT_EQ(model.stepName(), "transcription");
  // The practice model goes as soon as the step is left, so a pointer from tryIt() must not be
  // kept across a step change.
  EXPECT_EQ(model.tryIt(), nullptr);
}

TEST_F(OnboardingModelTest, ShortcutTextFollowsTheSetting) {
  OnboardingModel& model = rig.model();
  EXPECT_EQ(model.shortcutText(), "Ctrl+Alt+Space");
  // No call asks the model to refresh; its text follows the setting by itself.
  rig.settings().setShortcut(ShortcutChoice{ShortcutChoice::Modifiers::control, 49});
  EXPECT_EQ(model.shortcutText(), "Ctrl+Space");
}

// Where the record shortcut does not work (the desktop gives no global shortcuts, as sway's and
// weston's portals, or another program holds the keys), the step shows the command to run and the
// program's notice that says how, and the key cap again once the notice is gone; the desktop's
// notice goes before the other program's.
TEST_F(OnboardingModelTest, TheShortcutStepShowsWhatWorksOnThisDesktop) {
  const QString desktop = QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey);
  const QString held = QString::fromLatin1(ProgramNotices::kRecordShortcutKey);
  const QString noShortcuts = QStringLiteral("This desktop offers Quillory no global shortcuts. Bind it.");
  const QString heldByOther = QStringLiteral("Another program already uses Ctrl+Alt+Space.");
  const QString usual = QStringLiteral("Press this from any app to start or stop dictating — no need to open Quillory first.");
  const struct {
    // Posted in this order. The last case uses a key that is neither of the two the step looks at,
    // so the usual shortcut stays.
    std::vector<std::pair<QString, QString>> notices;
    const char* cap;
    const char* title;
    QString subtitle;
  } cases[] = {
      {{}, "Ctrl+Alt+Space", "Learn the shortcut", usual},
      {{{desktop, noShortcuts}}, "quillory start-dictation", "Learn the command", noShortcuts},
      {{{held, heldByOther}}, "quillory start-dictation", "Learn the command", heldByOther},
      {{{held, heldByOther}, {desktop, noShortcuts}}, "quillory start-dictation", "Learn the command", noShortcuts},
      {{{QStringLiteral("palette-shortcut"), heldByOther}}, "Ctrl+Alt+Space", "Learn the shortcut", usual},
  };
  OnboardingModel& model = rig.model();
  rig.goTo(OnboardingStep::accessibility);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cap + std::string(" ") + std::to_string(c.notices.size()));
    // Made anew in each pass, so the signals from clearing the previous case's notices are not
    // counted.
    QSignalSpy changed(&model, &OnboardingModel::changed);
    for (const auto& [key, text] : c.notices) rig.notices.post(key, text);
    // Any posted notice signals a change, even the palette one, which alters nothing this step
    // shows; a case without notices must stay silent.
    EXPECT_EQ(changed.isEmpty(), c.notices.empty());
    EXPECT_EQ(model.shortcutText(), c.cap);
    EXPECT_EQ(model.shortcutTitle(), c.title);
    EXPECT_EQ(model.shortcutSubtitle(), c.subtitle);
    // Brings the key cap back and also keeps this case's notices out of the next.
    for (const auto& [key, text] : c.notices) rig.notices.clear(key);
    EXPECT_EQ(model.shortcutText(), "Ctrl+Alt+Space");
  }
}

}  // namespace
}  // namespace quillory
