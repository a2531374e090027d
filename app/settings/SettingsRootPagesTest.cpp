// The root pages of the General, Dictation, Transcription, Privacy & Data, Advanced and About
// sections: what their rows show and do, and each page drawn offscreen in light and dark.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <functional>
#include <string>
#include <vector>

#include "app/cloud/CloudAccount.h"
#include "app/cloud/NetworkSession.h"
#include "app/dictation/AppModel.h"
#include "app/dictation/DictationPorts.h"
#include "app/dictation/PermissionsModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/settings/AboutRootModel.h"
#include "app/settings/AdvancedRootModel.h"
#include "app/settings/DictationRootModel.h"
#include "app/settings/GeneralRootModel.h"
#include "app/settings/PrivacyDataRootModel.h"
#include "app/settings/SettingsFixtures.h"
#include "app/settings/SettingsRig.h"
#include "app/settings/TranscriptionRootModel.h"
#include "app/updater/UpdateAvailability.h"
#include "app/updater/UpdateController.h"
#include "platform/audio/FakeAudioInput.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

using testing::FakeLoginItem;

class SettingsRootPagesTest : public ::testing::Test {
 protected:
  AppModel& app() { return rig.controller.model(); }
  SettingsModel& settings() { return app().settingsModel(); }

  // Shows a section's root page in the window model and loads it offscreen; `visible` false makes
  // it hidden, as the window makes the sections it is not showing.
  QQuickItem* show(SettingsSection section, bool visible = true, QSizeF size = {720, 660}) {
    rig.window().select(section);
    return rig.views.load(rig.window().rootUrl(),
                          {{"model", QVariant::fromValue(rig.window().rootModel())},
                           {"isRoot", true},
                           {"navigation", QVariant::fromValue<QObject*>(&rig.window())},
                           {"visible", visible}},
                          size);
  }
  // The names of the page's items that are shown.
  std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (!item->isVisible()) return;
      if (!item->objectName().isEmpty()) names.push_back(item->objectName().toStdString());
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(rig.views.item());
    return names;
  }
  // Light and dark grabs, once switches and rows have settled.
  void grab(const QString& name) {
    testing::OffscreenViews::settle(250);
    rig.views.grabLightDark(name);
  }
  QQuickItem* child(const char* name) { return testing::OffscreenViews::findItem(rig.views.item(), name); }
  bool shown(const char* name) {
    QQuickItem* item = child(name);
    return item != nullptr && item->isVisible();
  }
  // The shown texts below `item` that are cut short ("…" or lines left out).
  static std::vector<std::string> cutTexts(QQuickItem* item) {
    std::vector<std::string> cut;
    if (!item->isVisible()) return cut;
    if (item->inherits("QQuickText") && item->property("truncated").toBool())
      cut.push_back(item->property("text").toString().toStdString());
    for (QQuickItem* below : item->childItems()) {
      for (std::string& text : cutTexts(below)) cut.push_back(std::move(text));
    }
    return cut;
  }

  // Before the rig: the pages the rig's window made watch its devices until the rig is gone.
  audio::FakeAudioInput input;
  testing::SettingsRig rig;
};

TEST(VocabularySummaryTest, CountsTermsBetweenCommasAndLineFeeds) {
  const std::pair<std::string, QString> cases[] = {
      {"", "None"},      {"Quillory, Sonwick\nMurmel", "3"}, {"a,,b", "2"},      {" , ,\n\t", "0"},
      {"one", "1"},      {"a,\n,b,", "2"},                   {"x\r,y", "2"},
  };
  for (const auto& [vocabulary, summary] : cases) {
    EXPECT_EQ(vocabularySummary(vocabulary), summary) << vocabulary;
  }
}

TEST_F(SettingsRootPagesTest, DictationRowsFollowPastingAndTrust) {
  input.devices = {{4, "Studio Headset", audio::Transport::Bluetooth}, {7, "Built-in Microphone", audio::Transport::BuiltIn}};
  rig.extras.audioInput = &input;
  int opened = 0;
  rig.context().openAccessibilitySettings = [&] { ++opened; };
  rig.controller.desktop.trusted = false;
  app().refreshAccessibilityTrust();
  DictationRootModel model(settings(), app().permissionsModel(), &input, rig.context().openAccessibilitySettings);

  EXPECT_EQ(model.microphoneName(), "System default");  // none chosen
  input.defaultDevice = 4;
  EXPECT_EQ(model.microphoneName(), "Studio Headset");
  EXPECT_EQ(model.microphoneBadge(), "Bluetooth");
  input.defaultDevice = 7;
  EXPECT_EQ(model.microphoneBadge(), "");
  DictationRootModel withoutSoundServer(settings(), app().permissionsModel(), nullptr, {});
  EXPECT_EQ(withoutSoundServer.microphoneName(), "System default");
  EXPECT_FALSE(withoutSoundServer.canOpenAccessibilitySettings());

  settings().setStopAfterSilence(0);
  EXPECT_EQ(model.shortcutSubtitle(), "Start and stop from any app");
  settings().setStopAfterSilence(1.5);
  EXPECT_EQ(model.shortcutSubtitle(), "Start from any app \u00B7 stops when you pause");

  // Pasting off: the clipboard switch keeps its value but is dimmed and says why; no trust rows.
  settings().setRestoreClipboard(true);
  settings().setAutoPaste(false);
  ASSERT_NE(show(SettingsSection::dictate), nullptr);
  EXPECT_FALSE(model.showAccessibilityRows());
  EXPECT_FALSE(shown("allowAccessibility"));
  EXPECT_EQ(model.restoreClipboardSubtitle(), "Only applies while pasting automatically");
  EXPECT_DOUBLE_EQ(child("restoreClipboardRow")->opacity(), 0.5);
  EXPECT_FALSE(child("switch-restoreClipboard")->isEnabled());
  EXPECT_TRUE(child("switch-restoreClipboard")->property("checked").toBool());
  grab("dictation-paste-off");

  // Pasting on without trust: the two accessibility rows follow the switch, before the clipboard.
  settings().setAutoPaste(true);
  EXPECT_TRUE(shown("allowAccessibility"));
  EXPECT_TRUE(shown("openAccessibilitySettings"));
  child("autoPasteRow")->parentItem()->ensurePolished();  // the card lays its rows out again
  EXPECT_LT(child("autoPasteRow")->y(), child("allowAccessibility")->y());
  EXPECT_LT(child("allowAccessibility")->y(), child("openAccessibilitySettings")->y());
  EXPECT_LT(child("openAccessibilitySettings")->y(), child("restoreClipboardRow")->y());
  EXPECT_TRUE(child("switch-restoreClipboard")->isEnabled());
  grab("dictation-no-trust");
  QMetaObject::invokeMethod(child("openAccessibilitySettings")->findChild<QQuickItem*>("linkButton"), "clicked");
  EXPECT_EQ(opened, 1);
  // Trust arrives: the rows go.
  rig.controller.desktop.trusted = true;
  QMetaObject::invokeMethod(child("allowAccessibility")->findChild<QQuickItem*>("linkButton"), "clicked");
  EXPECT_FALSE(shown("allowAccessibility"));
  EXPECT_FALSE(shown("openAccessibilitySettings"));

  // A switch writes its setting at once.
  QQuickItem* statusPill = child("switch-showsStatusPill");
  const bool before = settings().showsStatusPill();
  QMetaObject::invokeMethod(statusPill, "toggle");
  QMetaObject::invokeMethod(statusPill, "toggled");
  EXPECT_EQ(settings().showsStatusPill(), !before);
}

TEST_F(SettingsRootPagesTest, GeneralShowsALoginItemFailureAndTheTourClosesTheWindowFirst) {
  FakeLoginItem item;
  rig.controller.loginItem = &item;
  std::vector<std::string> order;
  rig.context().closeWindow = [&] {
    order.push_back(app().isOnboardingPresented() && !order.empty() ? "late" : "close");
  };
  GeneralRootModel model(app().permissionsModel(), rig.context().closeWindow);
  model.setLaunchAtLogin(true);
  EXPECT_TRUE(item.enabled);
  EXPECT_EQ(model.footer(), "");
  item.refuses = true;
  model.setLaunchAtLogin(false);
  EXPECT_TRUE(model.launchAtLogin());  // back to the real state
  EXPECT_EQ(model.footer(), "Could not update the login item: The autostart folder is read-only.");
  // The Dictation page shows the same footer.
  DictationRootModel dictation(settings(), app().permissionsModel(), nullptr, {});
  EXPECT_EQ(dictation.loginItemFooter(), model.footer());

  ASSERT_NE(show(SettingsSection::general), nullptr);
  grab("general-login-failed");
  // The switch springs back when the change is refused.
  QQuickItem* toggle = child("switch-launchAtLogin");
  ASSERT_TRUE(toggle->property("checked").toBool());
  QMetaObject::invokeMethod(toggle, "toggle");
  QMetaObject::invokeMethod(toggle, "toggled");
  EXPECT_TRUE(toggle->property("checked").toBool());
  EXPECT_TRUE(item.enabled);
  item.refuses = false;
  model.setLaunchAtLogin(false);
  EXPECT_EQ(model.footer(), "");

  app().finishOnboarding();
  model.startWelcomeTour();
  EXPECT_EQ(order, std::vector<std::string>{"close"});
  EXPECT_TRUE(app().isOnboardingPresented());
  EXPECT_EQ(app().onboardingStepIndex(), 0);
}

TEST_F(SettingsRootPagesTest, TranscriptionRowsFollowTheRoute) {
  rig.controller.onDevice.installed = {};
  TranscriptionRootModel model(app(), settings(), nullptr, nullptr, nullptr);
  struct Case {
    TranscriptionRoute route;
    bool privateRow, onDeviceRow, cloudRow;
    const char* symbol;
  };
  for (const Case& c : {Case{TranscriptionRoute::cloud, false, false, true, "cloud.fill"},
                        Case{TranscriptionRoute::hybrid, false, true, true, "arrow.triangle.branch"},
                        Case{TranscriptionRoute::local, true, true, false, "lock.shield.fill"}}) {
    settings().setTranscriptionRoute(c.route);
    EXPECT_EQ(model.showPrivateProcessing(), c.privateRow);
    EXPECT_EQ(model.showOnDeviceModel(), c.onDeviceRow);
    EXPECT_EQ(model.showCloudModel(), c.cloudRow);
    EXPECT_EQ(model.routeSymbol(), c.symbol);
    // Exactly the chosen route carries the check mark in the menu.
    int marked = 0;
    for (const QVariant& item : model.routeMenuItems()) {
      const QVariantMap entry = item.toMap();
      if (entry["symbol"] == "checkmark") {
        ++marked;
        EXPECT_EQ(entry["route"], model.route());
      }
    }
    EXPECT_EQ(marked, 1);
  }
  EXPECT_EQ(model.routeMenuItems().size(), 3);

  // The summary by provider; local always says the audio stays.
  const std::tuple<TranscriptionRoute, AIProvider, const char*> summaries[] = {
      {TranscriptionRoute::cloud, AIProvider::openAI, "Online, with your own OpenAI key"},
      {TranscriptionRoute::cloud, AIProvider::openRouter, "Online, with your own OpenRouter key"},
      {TranscriptionRoute::hybrid, AIProvider::openAI, "On-device first, then your own OpenAI key"},
      {TranscriptionRoute::hybrid, AIProvider::openRouter, "On-device first, then your own OpenRouter key"},
      {TranscriptionRoute::local, AIProvider::openRouter, "Audio never leaves this device"},
  };
  for (const auto& [route, provider, text] : summaries) {
    settings().setTranscriptionRoute(route);
    settings().setTranscriptionProvider(provider);
    EXPECT_EQ(model.routeSummary(), text);
  }

  // On-device model: nothing downloaded, the built-in recogniser; a chosen model not downloaded.
  settings().setLocalModelID(AppModel::kSystemRecognizerID);
  EXPECT_EQ(model.onDeviceModelSubtitle(), "Download a Whisper model for better accuracy");
  EXPECT_EQ(model.onDeviceModelValue(), "Built-in");
  settings().setLocalModelID("whisper-small");
  EXPECT_EQ(model.onDeviceModelValue(), "Whisper Small (not downloaded)");

  // OpenRouter without a model says "Choose"; OpenAI shows the model's id at once.
  settings().setTranscriptionProvider(AIProvider::openRouter);
  settings().setOpenRouterTranscriptionModel("");
  EXPECT_EQ(model.transcriptionModelName(), "Choose");
  EXPECT_EQ(model.modelSubtitle(), "Any model that listens to audio");
  settings().setTranscriptionProvider(AIProvider::openAI);
  settings().setModel(TranscriptionModel::accurate);
  EXPECT_EQ(model.transcriptionModelName(), "gpt-4o-transcribe");

  // Choosing a route writes it, also when it is the current one.
  int writes = 0;
  QObject::connect(&settings(), &SettingsModel::settingsChanged, [&] { ++writes; });
  model.chooseRoute("hybrid");
  model.chooseRoute("hybrid");
  model.chooseRoute("everywhere");
  EXPECT_EQ(settings().values().transcriptionRoute, TranscriptionRoute::hybrid);
  EXPECT_EQ(writes, 2);

  ASSERT_NE(show(SettingsSection::transcription), nullptr);
  EXPECT_FALSE(shown("privateProcessingRow"));
  grab("transcription-hybrid");
  settings().setTranscriptionRoute(TranscriptionRoute::local);
  EXPECT_TRUE(shown("privateProcessingRow"));
  grab("transcription-local");
}

TEST_F(SettingsRootPagesTest, SummaryNamesTheOwnCloudWhenItIsActive) {
  testing::MockServers servers;
  QNetworkAccessManager manager;
  NetworkSession session{manager, rig.controller.scheduler};
  MemorySecretStore secrets;
  CloudAccount account(*CloudClient::create(session, servers.http.origin().toStdString()), secrets);
  rig.controller.cloudAccount = &account;
  bool done = false;
  account.refresh([&] { done = true; });
  ASSERT_TRUE(testing::runUntil([&] { return done; }));
  std::optional<bool> signedIn;
  account.ensureSession([&](Outcome<std::string> token) { signedIn = static_cast<bool>(token); });
  ASSERT_TRUE(testing::runUntil([&] { return signedIn.has_value(); }));
  settings().setUseCloud(true);
  ASSERT_TRUE(app().isCloudActive());

  TranscriptionRootModel model(app(), settings(), nullptr, nullptr, &account);
  settings().setTranscriptionProvider(AIProvider::openRouter);
  settings().setTranscriptionRoute(TranscriptionRoute::cloud);
  EXPECT_EQ(model.routeSummary(), "Online, through Quillory Cloud");
  settings().setTranscriptionRoute(TranscriptionRoute::hybrid);
  EXPECT_EQ(model.routeSummary(), "On-device first, then Quillory Cloud");
  settings().setTranscriptionRoute(TranscriptionRoute::local);
  EXPECT_EQ(model.routeSummary(), "Audio never leaves this device");
}

TEST_F(SettingsRootPagesTest, AdvancedKeyStatusAndPrivacyDataValues) {
  AdvancedRootModel advanced(settings());
  const std::tuple<const char*, const char*, const char*, const char*> keys[] = {
      {"sk-a", "", "OpenAI key stored in the keyring", ""},
      {"sk-a", "or-b", "Both keys stored in the keyring", ""},
      {"", "or-b", "OpenRouter key stored in the keyring", ""},
      {"", "", "No API key yet", "Required"},
      {"  ", "", "OpenAI key stored in the keyring", ""},  // blanks count until the window trims them
  };
  for (const auto& [openAI, openRouter, status, badge] : keys) {
    settings().setApiKey(openAI);
    settings().setOpenRouterKey(openRouter);
    EXPECT_EQ(advanced.apiKeyStatus(), status);
    EXPECT_EQ(advanced.apiKeyBadge(), badge);
  }
  settings().setApiKey("");
  ASSERT_NE(show(SettingsSection::advanced), nullptr);
  grab("advanced");
  // A screen reader hears a row's value and a card's footer as they are shown.
  const auto valueHeard = [&](const char* row) {
    QQuickItem* button = child(row)->findChild<QQuickItem*>("linkButton");
    return QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description).toStdString();
  };
  EXPECT_EQ(valueHeard("apiKeysRow"), "Required");
  EXPECT_TRUE(testing::OffscreenViews::reachesNamed(
      rig.views.item(), "Needed for the cloud route, with your own OpenAI or OpenRouter account."));
  // Quillory Cloud is the other way only in a build that has its server.
  EXPECT_EQ(advanced.apiKeysFooter(), "Needed for the cloud route, with your own OpenAI or OpenRouter account.");
  EXPECT_EQ(AdvancedRootModel(settings(), true).apiKeysFooter(),
            "Only needed when you use your own OpenAI or OpenRouter account instead of Quillory Cloud.");

  for (const auto& [bytes, text] : std::initializer_list<std::pair<std::int64_t, QString>>{
           {0, "0 KB"}, {400, "1 KB"}, {12'300, "12 KB"}, {3'450'000, "3.5 MB"}, {2'048'000'000, "2048.0 MB"}}) {
    EXPECT_EQ(recordingsSizeText(bytes), text) << bytes;
  }
  PrivacyDataRootModel privacy(settings(), *rig.controller.history, *rig.controller.audio, nullptr);
  EXPECT_FALSE(privacy.hasSync());
  rig.controller.storedNote("first");
  rig.controller.storedNote("second");
  EXPECT_EQ(privacy.storedNotesCount(), "2");
  settings().setKeepAudio(true);
  EXPECT_EQ(privacy.recordingsSummary(), "0 KB");
  settings().setKeepAudio(false);
  EXPECT_EQ(privacy.recordingsSummary(), "Off");
  ASSERT_NE(show(SettingsSection::privacy), nullptr);
  EXPECT_FALSE(shown("syncRow"));
  EXPECT_EQ(valueHeard("storedNotesRow"), "2");
  EXPECT_EQ(valueHeard("recordingsRow"), "Off");
  grab("privacy-data");
}

// Every root page the window lists, and every page pushed from one of its rows that the table
// knows here, names each of its controls.
TEST_F(SettingsRootPagesTest, EveryPageNamesEachOfItsControls) {
  for (const SettingsSection section : rig.window().visibleSections()) {
    QQuickItem* page = show(section);
    ASSERT_NE(page, nullptr);
    testing::OffscreenViews::settle(100);
    EXPECT_EQ(testing::OffscreenViews::controlFaults(page).join(", ").toStdString(), "") << int(section);
  }
  for (const char* name : {"shortcut", "delivery", "privacy", "microphone", "notes", "vocabulary", "personalization",
                           "audio", "api", "model", "language", "storage", "week", "usage", "transcriptionOptions"}) {
    SettingsWindowModel& window = rig.window();
    if (!window.hasPage(QString::fromUtf8(name))) continue;
    ASSERT_TRUE(window.push(QString::fromUtf8(name))) << name;
    const int top = window.depth() - 1;
    QQuickItem* page = rig.views.load(window.pageUrl(top), {{"model", QVariant::fromValue(window.pageModel(top))},
                                                            {"isRoot", false},
                                                            {"navigation", QVariant::fromValue<QObject*>(&window)}},
                                      {712, 900});
    ASSERT_NE(page, nullptr) << name;
    testing::OffscreenViews::settle(100);
    EXPECT_EQ(testing::OffscreenViews::controlFaults(page).join(", ").toStdString(), "") << name;
    window.pop();
  }
  rig.views.unload();
}

// The window makes the sections it does not show ahead, hidden: shown later, a page must show the
// cards and rows a page made on screen shows.
TEST_F(SettingsRootPagesTest, ARootPageMadeHiddenShowsItsCardsOnceShown) {
  for (const SettingsSection section : kSettingsSections) {
    if (section == SettingsSection::cloud) continue;  // no server in the rig: no such section
    ASSERT_NE(show(section), nullptr) << rawName(section);
    testing::OffscreenViews::settle(50);
    const std::vector<std::string> onScreen = shownNames();
    ASSERT_NE(show(section, false), nullptr) << rawName(section);
    testing::OffscreenViews::settle(50);
    rig.views.item()->setVisible(true);
    testing::OffscreenViews::settle(50);
    EXPECT_EQ(shownNames(), onScreen) << rawName(section);
  }
}

TEST_F(SettingsRootPagesTest, AboutShowsTheVersionLine) {
  ASSERT_NE(show(SettingsSection::about), nullptr);
  EXPECT_EQ(child("versionLine")->property("text").toString(),
            "Quillory " + rig.window().appVersion() + " (" + rig.window().appBuild() + ")");
  EXPECT_TRUE(shown("crossPlatformCard"));
  // Without an updater (a window built for tests) there is no update card.
  EXPECT_FALSE(shown("softwareUpdateCard"));
}

TEST_F(SettingsRootPagesTest, AboutsUpdateCardBindsTheUpdatersSwitchesAndChecksByHand) {
  struct Window final : UpdateController::Window {
    int shows = 0;
    void show() override { ++shows; }
    void close() override {}
    bool isVisible() const override { return shows > 0; }
  } window;
  MemorySettingsStore defaults;
  defaults.set(updatekeys::kAutoInstall, true);
  // A copy run from a build tree: no engine, and the card says why.
  const QString reason = UpdateAvailability::of(std::nullopt, "", "", "").reason;
  UpdateController updates(UpdateController::Services{
      .defaults = defaults,
      .scheduler = rig.controller.scheduler,
      .engine = nullptr,
      .unavailableReason = reason,
      .currentBuild = 7,
      .currentVersion = "",
      .feedHost = "",
      .terminate = nullptr,
  });
  updates.setWindow(&window);
  rig.extras.updates = &updates;
  // At the width the page has in the window on an 800 x 600 screen, the reason shows whole.
  ASSERT_NE(show(SettingsSection::about, true, {570, 527}), nullptr);
  ASSERT_TRUE(shown("softwareUpdateCard"));
  AboutRootModel* about = qobject_cast<AboutRootModel*>(rig.window().rootModel());
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->checkSubtitle(), reason);
  testing::OffscreenViews::settle(50);
  EXPECT_EQ(cutTexts(rig.views.item()), std::vector<std::string>{});
  // A copy without a short version shows a question mark.
  EXPECT_EQ(about->versionSubtitle(), "You have ?");
  grab("about-updates");

  // Such a copy shows both switches off and fixed, and keeps the stored choices.
  for (const char* name : {"switch-checksAutomatically", "switch-installsAutomatically"}) {
    QQuickItem* toggle = child(name);
    ASSERT_NE(toggle, nullptr) << name;
    EXPECT_FALSE(toggle->isEnabled()) << name;
    EXPECT_FALSE(toggle->property("checked").toBool()) << name;
  }
  EXPECT_TRUE(updates.checksAutomatically());
  EXPECT_TRUE(updates.installsAutomatically());

  // "Check for Updates…" is a user's check: the window shows the reason this copy cannot update.
  QMetaObject::invokeMethod(child("checkForUpdates"), "clicked");
  EXPECT_EQ(window.shows, 1);
  EXPECT_EQ(updates.phase().kind, UpdateController::Phase::Kind::failed);
  EXPECT_EQ(updates.phase().message, reason);
}

TEST(AboutRootModelTest, TheCheckRowNamesTheFeedsHost) {
  VirtualScheduler clock;
  MemorySettingsStore defaults;
  struct Engine final : UpdateEngine {
    void check(std::function<void(CheckResult)>) override {}
    void prepare(const Release&, Progress, std::function<void(PrepareResult)>) override {}
    void cancel() override {}
    void install(const InstalledCopy&, bool) override {}
  };
  UpdateController updates(UpdateController::Services{.defaults = defaults,
                                                      .scheduler = clock,
                                                      .engine = std::make_unique<Engine>(),
                                                      .unavailableReason = "",
                                                      .currentBuild = 7,
                                                      .currentVersion = "2.1",
                                                      .feedHost = "updates.example.org",
                                                      .terminate = nullptr});
  AboutRootModel about(&updates);
  EXPECT_EQ(about.checkSubtitle(), "Once a day, from updates.example.org");
  EXPECT_EQ(about.versionSubtitle(), "You have 2.1");
}

}  // namespace
}  // namespace quillory
