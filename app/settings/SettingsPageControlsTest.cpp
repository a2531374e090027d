// Every control of the settings pages, pressed or typed into as a screen reader or a user reaches
// it, against what it must write: the setting read back from the store the page binds to, the
// page it pushes, or the action it runs. Rows that come and go are checked on both sides of each
// clause of their condition.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QKeyEvent>
#include <fstream>
#include <functional>
#include <string>

#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/cloud/ServiceHosts.h"
#include "app/dictation/AppModel.h"
#include "app/dictation/DictationPorts.h"
#include "app/dictation/SettingsModel.h"
#include "app/notes-model/CloudSync.h"
#include "app/settings/SettingsFixtures.h"
#include "app/settings/SettingsRig.h"
#include "app/shell/ShortcutKeyboard.h"
#include "app/updater/ScriptedUpdateEngine.h"
#include "app/updater/UpdateController.h"
#include "platform/audio/FakeAudioInput.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/sync/FolderSyncStore.h"

namespace quillory {
namespace {

using testing::OffscreenViews;
using testing::FakeLoginItem;
using testing::FreeKeyboard;

// The visible control below `root` whose spoken name is `title`, or `title` followed by its
// subtitle (", ..."); the label of a row, which speaks the same, is not a control. With a role,
// only an item of that role counts (a switch and a choice row may share a title).
QQuickItem* spokenBelow(QQuickItem* root, const QString& title, QAccessible::Role role = QAccessible::NoRole) {
  if (root == nullptr || !root->isVisible()) return nullptr;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(root);
  if (face != nullptr && (role == QAccessible::NoRole ? OffscreenViews::isControl(*face) : face->role() == role)) {
    const QString name = face->text(QAccessible::Name);
    if (name == title || name.startsWith(title + ", ")) return root;
  }
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = spokenBelow(child, title, role)) return found;
  }
  return nullptr;
}

// The page's choice lists, top to bottom.
void collectChoiceLists(QQuickItem* item, std::vector<QQuickItem*>& lists) {
  if (QString::fromLatin1(item->metaObject()->className()).startsWith("ChoiceList")) lists.push_back(item);
  for (QQuickItem* child : item->childItems()) collectChoiceLists(child, lists);
}
std::vector<QQuickItem*> choiceLists(QQuickItem* page) {
  std::vector<QQuickItem*> lists;
  collectChoiceLists(page, lists);
  return lists;
}

// Every row of a choice list, pressed, stores its id; the list then marks that row alone.
void pressEveryChoice(QQuickItem* list, const QVariantList& rows, const std::function<QString()>& stored) {
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(rows.isEmpty());
  // From the last row up, so that the first press is not the row already chosen.
  for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
    const QVariantMap entry = row->toMap();
    const QString title = entry["title"].toString();
    QQuickItem* item = spokenBelow(list, title);
    ASSERT_NE(item, nullptr) << title.toStdString();
    ASSERT_TRUE(OffscreenViews::press(item)) << title.toStdString();
    OffscreenViews::settle(20);
    EXPECT_EQ(stored(), entry["id"].toString()) << title.toStdString();
  }
}

class SettingsPageControlsTest : public ::testing::Test {
 protected:
  SettingsPageControlsTest() {
    hosts.openRouterHost = "127.0.0.1:1";  // the catalogue's host refuses: no request leaves the test
    rig.extras.catalog = &catalog;
    rig.extras.shortcutKeyboard = &keyboard;
    rig.extras.audioInput = &input;
    rig.controller.loginItem = &loginItem;
    updates.setWindow(&updateWindow);
    rig.extras.updates = &updates;
    rig.context().openAccessibilitySettings = [this] { ++accessibilitySettingsOpened; };
  }
  ~SettingsPageControlsTest() override { rig.views.unload(); }

  AppModel& app() { return rig.controller.model(); }
  SettingsModel& settings() { return app().settingsModel(); }
  const AppSettings& values() { return settings().values(); }
  SettingsWindowModel& window() { return rig.window(); }

  // Shows a section's root page as the window does, with nothing pushed.
  QQuickItem* showRoot(SettingsSection section) {
    while (window().depth() > 0) window().pop();
    window().select(section);
    QQuickItem* item = rig.views.load(window().rootUrl(), {{"model", QVariant::fromValue(window().rootModel())},
                                                           {"isRoot", true},
                                                           {"navigation", QVariant::fromValue<QObject*>(&window())}},
                                      {720, 2400});
    OffscreenViews::settle(100);
    return item;
  }
  // Pushes a page onto an empty stack and shows it.
  QQuickItem* showPage(const char* page) {
    while (window().depth() > 0) window().pop();
    EXPECT_TRUE(window().push(QString::fromUtf8(page))) << page;
    const int top = window().depth() - 1;
    QQuickItem* item = rig.views.load(window().pageUrl(top), {{"model", QVariant::fromValue(window().pageModel(top))},
                                                              {"isRoot", false},
                                                              {"navigation", QVariant::fromValue<QObject*>(&window())}},
                                      {720, 2400});
    OffscreenViews::settle(100);
    return item;
  }
  QObject* topModel() { return window().depth() > 0 ? window().pageModel(window().depth() - 1) : window().rootModel(); }
  // The raw name of the page on top of the stack, "" with none pushed.
  std::string topPage() {
    return window().depth() == 0 ? std::string() : std::string(rawName(window().path().back().kind));
  }

  QQuickItem* spoken(const QString& title, QAccessible::Role role = QAccessible::NoRole) {
    return spokenBelow(rig.views.window().contentItem(), title, role);
  }
  bool listed(const QString& title) { return spoken(title) != nullptr; }
  // Presses the control as a screen reader does; a test failure when there is none to press.
  void press(const QString& title, QAccessible::Role role = QAccessible::NoRole) {
    OffscreenViews::settle(30);  // rows laid out anew are placed at the next polish
    QQuickItem* item = spoken(title, role);
    ASSERT_NE(item, nullptr) << title.toStdString();
    ASSERT_TRUE(OffscreenViews::press(item)) << title.toStdString();
    OffscreenViews::settle(30);
  }
  // Whether the spoken control is checked (a switch on, a choice marked).
  bool checked(const QString& title, QAccessible::Role role = QAccessible::NoRole) {
    QQuickItem* item = spoken(title, role);
    QAccessibleInterface* face = item == nullptr ? nullptr : QAccessible::queryAccessibleInterface(item);
    return face != nullptr && (face->state().checked || face->state().selected);
  }
  // Types into the text field of that spoken name as a user does: all of it selected, then the keys.
  void type(const QString& field, const QString& text, QQuickItem* below = nullptr) {
    QQuickItem* item = below == nullptr ? spoken(field) : spokenBelow(below, field, QAccessible::EditableText);
    ASSERT_NE(item, nullptr) << field.toStdString();
    item->forceActiveFocus();
    QMetaObject::invokeMethod(item, "selectAll");
    if (text.isEmpty()) {
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
      QCoreApplication::sendEvent(&rig.views.window(), &down);
    } else {
      for (const QChar c : text) {
        const int key = c.toUpper().unicode();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&rig.views.window(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&rig.views.window(), &up);
      }
    }
    OffscreenViews::settle(30);
  }
  bool shown(const char* name) {
    QQuickItem* item = OffscreenViews::findItem(rig.views.item(), QString::fromUtf8(name));
    return item != nullptr && item->isVisible();
  }

  // Before the rig: the pages its window made use them until the rig is gone.
  FreeKeyboard keyboard;
  audio::FakeAudioInput input;
  testing::SettingsRig rig;
  QNetworkAccessManager manager;
  NetworkSession session{manager, rig.controller.scheduler};
  ServiceHosts hosts;
  OpenRouterCatalog catalog{session, hosts, rig.controller.dir.path()};
  FakeLoginItem loginItem;
  struct UpdateWindow final : UpdateController::Window {
    int shows = 0;
    void show() override { ++shows; }
    void close() override {}
    bool isVisible() const override { return shows > 0; }
  } updateWindow;
  MemorySettingsStore updateDefaults;
  UpdateController updates{UpdateController::Services{
      .defaults = updateDefaults,
      .scheduler = rig.controller.scheduler,
      .engine = std::make_unique<testing::ScriptedUpdateEngine>(),
      .unavailableReason = "",
      .currentBuild = 7,
      .currentVersion = "2.0",
      .feedHost = "updates.example.org",
      .terminate = nullptr,
  }};
  int accessibilitySettingsOpened = 0;
};

// A row that pushes a page: its spoken title and the page on top afterwards.
struct Link {
  const char* title;
  const char* page;
};

TEST_F(SettingsPageControlsTest, GeneralPage) {
  ASSERT_NE(showRoot(SettingsSection::general), nullptr);
  press("Open at login");
  EXPECT_TRUE(loginItem.enabled);
  EXPECT_TRUE(checked("Open at login"));
  press("Open at login");
  EXPECT_FALSE(loginItem.enabled);

  app().finishOnboarding();
  press("Welcome tour");
  EXPECT_EQ(rig.windowCloses, 1);
  EXPECT_TRUE(app().isOnboardingPresented());
  EXPECT_EQ(app().onboardingStepIndex(), 0);
}

TEST_F(SettingsPageControlsTest, DictationPageLinksAndSwitches) {
  for (const Link& link : {Link{"Shortcut", "shortcut"}, Link{"Microphone", "microphone"}, Link{"Language", "language"},
                           Link{"Vocabulary", "vocabulary"}}) {
    ASSERT_NE(showRoot(SettingsSection::dictate), nullptr);
    press(link.title);
    EXPECT_EQ(topPage(), link.page) << link.title;
  }

  ASSERT_NE(showRoot(SettingsSection::dictate), nullptr);
  const struct {
    const char* title;
    bool (SettingsModel::*read)() const;
  } switches[] = {{"Paste automatically", &SettingsModel::autoPaste},
                  {"Keep my clipboard", &SettingsModel::restoreClipboard},
                  {"Status by the cursor", &SettingsModel::showsStatusPill}};
  settings().setAutoPaste(true);
  for (const auto& s : switches) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool before = (settings().*s.read)();
      press(s.title);
      EXPECT_EQ((settings().*s.read)(), !before) << s.title;
      EXPECT_EQ(checked(s.title), !before) << s.title;
      if (std::string(s.title) == "Paste automatically" && turn == 1) break;  // leave pasting on
    }
  }
  EXPECT_TRUE(settings().autoPaste());

  // While pasting is off the clipboard switch is dimmed and a press changes nothing.
  settings().setAutoPaste(false);
  const bool kept = settings().restoreClipboard();
  press("Keep my clipboard");
  EXPECT_EQ(settings().restoreClipboard(), kept);
}

// The accessibility rows need pasting on and trust missing, each clause alone; the second row
// also needs a way to open the desktop's settings.
TEST_F(SettingsPageControlsTest, DictationAccessibilityRowsFollowEachClause) {
  const struct {
    bool autoPaste, trusted, rows;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
  for (const auto& c : cases) {
    rig.controller.desktop.trusted = c.trusted;
    app().refreshAccessibilityTrust();
    settings().setAutoPaste(c.autoPaste);
    ASSERT_NE(showRoot(SettingsSection::dictate), nullptr);
    EXPECT_EQ(listed("Turn on accessibility"), c.rows) << c.autoPaste << c.trusted;
    EXPECT_EQ(listed("Open accessibility settings"), c.rows) << c.autoPaste << c.trusted;
  }

  rig.controller.desktop.trusted = false;
  app().refreshAccessibilityTrust();
  settings().setAutoPaste(true);
  ASSERT_NE(showRoot(SettingsSection::dictate), nullptr);
  press("Open accessibility settings");
  EXPECT_EQ(accessibilitySettingsOpened, 1);
  rig.controller.desktop.trusted = true;  // granted meanwhile: the press reads it again
  press("Turn on accessibility");
  EXPECT_FALSE(listed("Turn on accessibility"));
  EXPECT_FALSE(listed("Open accessibility settings"));
}

TEST_F(SettingsPageControlsTest, DictationWithoutAWayToTheDesktopsSettingsOffersOnlyTheFirstRow) {
  testing::SettingsRig bare;  // a context without the desktop's accessibility settings
  bare.controller.desktop.trusted = false;
  bare.controller.model().refreshAccessibilityTrust();
  bare.controller.model().settingsModel().setAutoPaste(true);
  bare.window().select(SettingsSection::dictate);
  ASSERT_NE(bare.views.load(bare.window().rootUrl(), {{"model", QVariant::fromValue(bare.window().rootModel())},
                                                      {"isRoot", true},
                                                      {"navigation", QVariant::fromValue<QObject*>(&bare.window())}},
                            {720, 1600}),
            nullptr);
  OffscreenViews::settle(100);
  EXPECT_NE(spokenBelow(bare.views.item(), "Turn on accessibility"), nullptr);
  EXPECT_EQ(spokenBelow(bare.views.item(), "Open accessibility settings"), nullptr);
}

TEST_F(SettingsPageControlsTest, TranscriptionPageRowsByRoute) {
  const struct {
    TranscriptionRoute route;
    bool onDevice, cloudModel;
  } routes[] = {{TranscriptionRoute::cloud, false, true},
                {TranscriptionRoute::hybrid, true, true},
                {TranscriptionRoute::local, true, false}};
  for (const auto& r : routes) {
    settings().setTranscriptionRoute(r.route);
    ASSERT_NE(showRoot(SettingsSection::transcription), nullptr);
    // The on-device row leads to a page only a program with a model store has: never listed here.
    EXPECT_FALSE(listed("On-device model"));
    EXPECT_EQ(listed("Model"), r.cloudModel) << int(r.route);
    EXPECT_EQ(shown("privateProcessingRow"), r.route == TranscriptionRoute::local) << int(r.route);
    EXPECT_TRUE(listed("Processing"));
    EXPECT_TRUE(listed("Transcription options"));
  }
  for (const Link& link : {Link{"Model", "model"}, Link{"Transcription options", "transcriptionOptions"}}) {
    settings().setTranscriptionRoute(TranscriptionRoute::cloud);
    ASSERT_NE(showRoot(SettingsSection::transcription), nullptr);
    press(link.title);
    EXPECT_EQ(topPage(), link.page) << link.title;
  }
  // "Processing" opens the route menu; a route is chosen through the page's model.
  ASSERT_NE(showRoot(SettingsSection::transcription), nullptr);
  press("Processing");
  QObject* menu = rig.views.item()->findChild<QObject*>("routeMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->property("opened").toBool() || menu->property("visible").toBool());
}

TEST_F(SettingsPageControlsTest, PrivacyDataAndAdvancedLinks) {
  for (const Link& link : {Link{"Privacy", "privacy"}, Link{"Stored notes", "notes"}, Link{"Recordings", "audio"}}) {
    ASSERT_NE(showRoot(SettingsSection::privacy), nullptr);
    press(link.title);
    EXPECT_EQ(topPage(), link.page) << link.title;
  }
  EXPECT_FALSE(listed("Sync"));  // no sync in this program
  for (const Link& link :
       {Link{"API keys", "api"}, Link{"Delivery by app", "delivery"}, Link{"Usage and pricing", "usage"}}) {
    ASSERT_NE(showRoot(SettingsSection::advanced), nullptr);
    press(link.title);
    EXPECT_EQ(topPage(), link.page) << link.title;
  }
}

TEST_F(SettingsPageControlsTest, AboutPageSwitchesAndCheck) {
  ASSERT_NE(showRoot(SettingsSection::about), nullptr);

  const bool checks = updates.checksAutomatically();
  const bool installs = updates.installsAutomatically();
  press("Download and install automatically");
  EXPECT_EQ(updates.installsAutomatically(), !installs);
  press("Check for updates automatically");
  EXPECT_EQ(updates.checksAutomatically(), !checks);
  // With checks off the install switch cannot be turned.
  if (updates.checksAutomatically()) press("Check for updates automatically");
  const bool held = updates.installsAutomatically();
  press("Download and install automatically");
  EXPECT_EQ(updates.installsAutomatically(), held);

  press("Check for Updates\u2026");
  EXPECT_EQ(updateWindow.shows, 1);
}

TEST_F(SettingsPageControlsTest, APIKeysPage) {
  ASSERT_NE(showPage("api"), nullptr);
  const QString defaultURL = QString::fromStdString(values().baseURL);
  EXPECT_FALSE(listed("Reset to OpenAI"));

  type("OpenAI API key", " sk-typed ");
  EXPECT_EQ(settings().apiKey(), " sk-typed ");  // as typed while the page is open
  type("OpenRouter API key", "sk-or-v1-typed");
  EXPECT_EQ(settings().openRouterKey(), "sk-or-v1-typed");

  // The eye button of each field shows its own key in clear and masks it again.
  QQuickItem* openAIEntry = spoken("OpenAI API key");
  QQuickItem* openRouterEntry = spoken("OpenRouter API key");
  ASSERT_NE(openAIEntry, nullptr);
  auto masked = [](QQuickItem* entry) { return entry->property("echoMode").toInt() == 2; };  // TextInput.Password
  EXPECT_TRUE(masked(openAIEntry));
  press("Show OpenAI API key");
  EXPECT_FALSE(masked(openAIEntry));
  EXPECT_TRUE(masked(openRouterEntry));
  press("Hide OpenAI API key");
  EXPECT_TRUE(masked(openAIEntry));

  // The reset button shows exactly while the address differs from the default, by a character.
  for (const QString& address : {defaultURL + "/", defaultURL + " ", QString(), QStringLiteral("https://llm.example.com/v1")}) {
    type("Base URL", address);
    EXPECT_EQ(QString::fromStdString(values().baseURL), address);
    ASSERT_TRUE(listed("Reset to OpenAI")) << address.toStdString();
    press("Reset to OpenAI");
    EXPECT_EQ(QString::fromStdString(values().baseURL), defaultURL);
    EXPECT_FALSE(listed("Reset to OpenAI"));
  }

  rig.views.unload();  // leaving the page trims the keys
  EXPECT_EQ(settings().apiKey(), "sk-typed");
  EXPECT_EQ(settings().openRouterKey(), "sk-or-v1-typed");
}

// A read of the keys (the keyring announced a change) asks a locked keyring nothing; the API keys
// page asks it to unlock when shown, and offers "Unlock" again after the prompt was dismissed.
TEST_F(SettingsPageControlsTest, TheAPIKeysPageAsksALockedKeyringToUnlock) {
  MemorySecretStore& keychain = rig.controller.keychain;
  keychain.items[kOpenAIKeyAccount] = "sk-locked";
  keychain.locked = true;
  keychain.unlockAccepted = false;
  settings().rereadKeys();
  EXPECT_EQ(keychain.prompts, 0);
  ASSERT_NE(showPage("api"), nullptr);
  EXPECT_EQ(keychain.prompts, 1);
  OffscreenViews::settle(30);  // the notice's row is laid out at the next polish
  ASSERT_TRUE(listed("Unlock"));
  keychain.unlockAccepted = true;
  press("Unlock");
  OffscreenViews::settle(50);
  EXPECT_EQ(keychain.prompts, 2);
  EXPECT_EQ(settings().apiKey(), "sk-locked");
  EXPECT_FALSE(listed("Unlock"));
}

TEST_F(SettingsPageControlsTest, VocabularyPage) {
  ASSERT_NE(showPage("vocabulary"), nullptr);
  EXPECT_FALSE(listed("Clear"));
  type("Words to get right", "Quillory, Sonwick");
  EXPECT_EQ(values().vocabulary, "Quillory, Sonwick");
  EXPECT_TRUE(listed("Clear"));
  settings().setVocabulary(" \n");  // blanks and line breaks alone still offer clearing
  EXPECT_TRUE(listed("Clear"));

  settings().setVocabulary("Quillory");
  press("Clear");
  press("Cancel");
  EXPECT_EQ(values().vocabulary, "Quillory");
  press("Clear");
  QQuickItem* confirm = OffscreenViews::findItem(rig.views.window().contentItem(), "alertConfirmButton");
  ASSERT_NE(confirm, nullptr);
  ASSERT_TRUE(OffscreenViews::press(confirm));
  EXPECT_EQ(values().vocabulary, "");
  EXPECT_FALSE(listed("Clear"));
}

// The hands-free choices and the quiet-speech switch of the shortcut page.
TEST_F(SettingsPageControlsTest, HandsFreeChoicesAndQuietSpeech) {
  ASSERT_NE(showPage("shortcut"), nullptr);
  EXPECT_TRUE(checked("Off \u2014 stop it yourself"));
  const std::pair<const char*, double> choices[] = {{"Stop after 3 s of silence", 3},
                                                    {"Stop after 2 s of silence", 2},
                                                    {"Stop after 5 s of silence", 5},
                                                    {"Off \u2014 stop it yourself", 0}};
  for (const auto& [title, seconds] : choices) {
    press(title);
    EXPECT_EQ(values().stopAfterSilence, seconds) << title;
    EXPECT_TRUE(checked(title)) << title;
  }
  settings().setStopAfterSilence(4);  // not among the choices: none is marked
  for (const auto& [title, seconds] : choices) EXPECT_FALSE(checked(title)) << title;
  press("Stop after 5 s of silence");
  EXPECT_EQ(values().stopAfterSilence, 5);

  EXPECT_FALSE(values().quietSpeech);
  press("Quiet speech");
  EXPECT_TRUE(values().quietSpeech);
  EXPECT_TRUE(rig.controller.defaults.boolValue("quietSpeech"));
  press("Quiet speech");
  EXPECT_FALSE(values().quietSpeech);
}

// Each push-to-talk row stores its mode; the accessibility card needs a hold mode and trust
// missing, each clause alone, and its rows open the desktop's settings or read the trust again.
TEST_F(SettingsPageControlsTest, ShortcutModesAndTheAccessibilityCard) {
  const struct {
    PushToTalkMode mode;
    bool trusted, card;
  } cases[] = {{PushToTalkMode::pressAndHold, false, true},
               {PushToTalkMode::hybrid, false, true},
               {PushToTalkMode::tapToToggle, false, false},
               {PushToTalkMode::pressAndHold, true, false}};
  for (const auto& c : cases) {
    rig.controller.desktop.trusted = c.trusted;
    app().refreshAccessibilityTrust();
    ASSERT_NE(showPage("shortcut"), nullptr);
    press(QString::fromStdString(title(c.mode)));
    EXPECT_EQ(values().pushToTalkMode, c.mode) << int(c.mode);
    EXPECT_TRUE(checked(QString::fromStdString(title(c.mode)))) << int(c.mode);
    EXPECT_EQ(shown("accessibilityCard"), c.card) << int(c.mode) << c.trusted;
  }

  rig.controller.desktop.trusted = false;
  app().refreshAccessibilityTrust();
  settings().setPushToTalkMode(PushToTalkMode::pressAndHold);
  ASSERT_NE(showPage("shortcut"), nullptr);
  press("Open accessibility settings");
  EXPECT_EQ(accessibilitySettingsOpened, 1);
  rig.controller.desktop.trusted = true;
  press("Turn on accessibility");
  EXPECT_FALSE(shown("accessibilityCard"));
}

// The model page: each OpenAI model row stores its model; with OpenRouter, the key row shows only
// while the key is missing and leads to the API keys page.
TEST_F(SettingsPageControlsTest, ModelPageRowsAndTheKeyRow) {
  ASSERT_NE(showPage("model"), nullptr);
  const auto lists = choiceLists(rig.views.item());
  ASSERT_FALSE(lists.empty());
  pressEveryChoice(lists.back(), topModel()->property("modelRows").toList(),
                   [&] { return QString::fromUtf8(rawValue(values().model).data()); });

  settings().setTranscriptionProvider(AIProvider::openRouter);
  OffscreenViews::settle(30);
  EXPECT_TRUE(listed("Add your OpenRouter key"));
  settings().setOpenRouterKey("sk-or-v1-x");
  OffscreenViews::settle(30);
  EXPECT_FALSE(listed("Add your OpenRouter key"));
  settings().setOpenRouterKey("");
  OffscreenViews::settle(30);
  press("Add your OpenRouter key");
  EXPECT_EQ(topPage(), "api");
}

TEST_F(SettingsPageControlsTest, MicrophoneRowsSetTheDefaultInput) {
  input.devices = {{7, "Headset", audio::Transport::Bluetooth},
                   {3, "Built-in Audio Analog Stereo", audio::Transport::BuiltIn},
                   {9, "USB Microphone", audio::Transport::Usb}};
  input.defaultDevice = 7;
  ASSERT_NE(showPage("microphone"), nullptr);
  for (const auto& [title, id] : {std::pair{"USB Microphone", 9u}, std::pair{"Built-in Audio Analog Stereo", 3u},
                                  std::pair{"Built-in Audio Analog Stereo", 3u}, std::pair{"Headset", 7u}}) {
    press(title);
    EXPECT_EQ(input.defaultDevice, id) << title;
    EXPECT_TRUE(checked(title)) << title;
    EXPECT_EQ(shown("bluetoothWarning"), id == 7) << title;
  }
}

TEST_F(SettingsPageControlsTest, RecordingsPage) {
  app().setKeepAudio(false);
  ASSERT_NE(showPage("audio"), nullptr);
  press("Keep the audio");
  EXPECT_TRUE(values().keepAudio);
  // Nothing kept: turning it off happens at once.
  press("Keep the audio");
  EXPECT_FALSE(values().keepAudio);
  EXPECT_FALSE(spoken("Delete all recordings")->isEnabled());
  OffscreenViews::press(spoken("Delete all recordings"));
  EXPECT_FALSE(qvariant_cast<QObject*>(topModel()->property("confirmation"))->property("presented").toBool());

  app().setKeepAudio(true);
  Transcript note = rig.controller.storedNote("kept");
  std::filesystem::create_directories(rig.controller.audio->audioFolder());
  const std::string file = note.id.string() + "-take.m4a";
  std::ofstream(rig.controller.audio->audioFolder() / file) << std::string(3000, 'a');
  note.audioFiles = {file};
  rig.controller.audio->invalidateSize();
  rig.controller.history->replace(note);
  OffscreenViews::settle(30);
  ASSERT_TRUE(spoken("Delete all recordings")->isEnabled());

  // Kept recordings: turning it off asks; Cancel keeps both.
  press("Keep the audio");
  press("Cancel");
  EXPECT_TRUE(values().keepAudio);
  EXPECT_TRUE(checked("Keep the audio"));
  EXPECT_TRUE(std::filesystem::exists(rig.controller.audio->audioFolder() / file));

  // "Delete all" removes the recordings and keeps the switch on.
  press("Delete all recordings");
  QQuickItem* confirm = OffscreenViews::findItem(rig.views.window().contentItem(), "alertConfirmButton");
  ASSERT_NE(confirm, nullptr);
  ASSERT_TRUE(OffscreenViews::press(confirm));
  EXPECT_TRUE(values().keepAudio);
  EXPECT_FALSE(std::filesystem::exists(rig.controller.audio->audioFolder() / file));
  ASSERT_FALSE(rig.controller.history->items().empty());
  EXPECT_TRUE(rig.controller.history->items().front().audioFiles.empty());

  press("Transcription options");
  EXPECT_EQ(topPage(), "transcriptionOptions");
}

TEST_F(SettingsPageControlsTest, StoredNotesPage) {
  ASSERT_NE(showPage("notes"), nullptr);
  EXPECT_FALSE(spoken("Delete all notes")->isEnabled());
  // A screen reader's press of the disabled row asks nothing.
  OffscreenViews::press(spoken("Delete all notes"));
  EXPECT_FALSE(qvariant_cast<QObject*>(topModel()->property("confirmation"))->property("presented").toBool());
  rig.controller.storedNote("first");
  OffscreenViews::settle(30);
  press("Delete all notes");
  EXPECT_NE(spoken("Delete your one note?", QAccessible::AlertMessage), nullptr);
  press("Cancel");
  EXPECT_EQ(rig.controller.history->items().size(), 1u);
  rig.controller.storedNote("second");
  press("Delete all notes");
  QQuickItem* confirm = OffscreenViews::findItem(rig.views.window().contentItem(), "alertConfirmButton");
  ASSERT_NE(confirm, nullptr);
  ASSERT_TRUE(OffscreenViews::press(confirm));
  EXPECT_TRUE(rig.controller.history->items().empty());
  OffscreenViews::settle(30);
  EXPECT_FALSE(spoken("Delete all notes")->isEnabled());
}

TEST_F(SettingsPageControlsTest, DeliveryAndPrivacyPagesForgetAndClear) {
  rig.controller.defaults.set("pasteOnlyApps", StringList{"com.b.app", "com.a.app"});
  ASSERT_NE(showPage("delivery"), nullptr);
  press("Forget these apps");
  EXPECT_TRUE(rig.controller.defaults.stringListValue("pasteOnlyApps").value_or(StringList{"x"}).empty());
  EXPECT_FALSE(shown("pasteOnlyCard"));

  rig.controller.log->record({"OpenAI", "gpt-4o-mini-transcribe", 4.0, true, true, {}}, rig.controller.scheduler.wallNow());
  ASSERT_NE(showPage("privacy"), nullptr);
  press("Clear this list");
  EXPECT_TRUE(rig.controller.log->entries().empty());
  EXPECT_FALSE(listed("Clear this list"));
}

TEST_F(SettingsPageControlsTest, RewritePageChoicesAndSwitches) {
  ASSERT_NE(showRoot(SettingsSection::rewrite), nullptr);
  auto* page = topModel();
  const auto lists = choiceLists(rig.views.item());
  ASSERT_GE(lists.size(), 4u);  // strength, default rewrite, timing, placement, then the provider's
  pressEveryChoice(lists[0], page->property("strengthRows").toList(),
                   [&] { return QString::fromUtf8(rawValue(values().cleanupStrength).data()); });
  pressEveryChoice(lists[1], page->property("defaultActionRows").toList(),
                   [&] { return QString::fromStdString(values().defaultActionID); });
  pressEveryChoice(lists[2], page->property("timingRows").toList(),
                   [&] { return QString::fromUtf8(rawValue(values().paletteTiming).data()); });
  pressEveryChoice(lists[3], page->property("placementRows").toList(),
                   [&] { return QString::fromUtf8(rawValue(values().palettePlacement).data()); });

  press("Clean up every note");
  EXPECT_TRUE(values().autoCleanup);
  press("Clean up every note");
  EXPECT_FALSE(values().autoCleanup);

  // Each suggested rewrite's switch hides it from the palette and shows it again; its row stays.
  const QVariantList actions = page->property("paletteActionRows").toList();
  ASSERT_EQ(actions.size(), 11);
  for (const QVariant& row : actions) {
    const QVariantMap entry = row.toMap();
    const QString title = entry["title"].toString();
    const std::string id = entry["id"].toString().toStdString();
    EXPECT_TRUE(checked(title, QAccessible::CheckBox)) << id;
    press(title, QAccessible::CheckBox);
    EXPECT_EQ(values().hiddenPaletteActionIDs.count(id), 1u) << id;
    EXPECT_FALSE(checked(title, QAccessible::CheckBox)) << id;
    press(title, QAccessible::CheckBox);
    EXPECT_EQ(values().hiddenPaletteActionIDs.count(id), 0u) << id;
  }

  // A switched-off rewrite keeps its row, off, when the page is shown again.
  const QString first = actions.front().toMap()["title"].toString();
  press(first, QAccessible::CheckBox);
  ASSERT_NE(showRoot(SettingsSection::rewrite), nullptr);
  ASSERT_NE(spoken(first, QAccessible::CheckBox), nullptr);
  EXPECT_FALSE(checked(first, QAccessible::CheckBox));

  press("Modes, apps & snippets");
  EXPECT_EQ(topPage(), "personalization");
}

// The palette shortcut row shows with the switch on; the clash note needs the switch on and the
// two shortcuts equal, each clause alone.
TEST_F(SettingsPageControlsTest, RewritePageSummonSwitchAndClashNote) {
  ASSERT_NE(showRoot(SettingsSection::rewrite), nullptr);
  EXPECT_FALSE(shown("paletteShortcutRow"));
  EXPECT_EQ(spoken("Summon with a shortcut", QAccessible::CheckBox) != nullptr, true);
  press("Summon with a shortcut", QAccessible::CheckBox);
  EXPECT_TRUE(values().paletteShortcutEnabled);
  EXPECT_TRUE(shown("paletteShortcutRow"));
  EXPECT_EQ(topModel()->property("summonSubtitle").toString(), "Alt+S");  // the default, Alt and S

  const ShortcutChoice other = values().paletteShortcut;
  const struct {
    bool enabled, same, note;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    settings().setPaletteShortcutEnabled(c.enabled);
    settings().setPaletteShortcut(c.same ? values().shortcut : other);
    OffscreenViews::settle(20);
    EXPECT_EQ(shown("clashNote"), c.note) << c.enabled << c.same;
    EXPECT_EQ(shown("paletteShortcutRow"), c.enabled) << c.enabled << c.same;
  }
  EXPECT_EQ(topModel()->property("summonSubtitle").toString(), "Off");
}

// The model field stores what is typed; the reset button shows while it differs from the default
// by a character. The command bar's two model fields store theirs, and an empty one shows the
// default it stands for.
TEST_F(SettingsPageControlsTest, RewritePageModelFields) {
  ASSERT_NE(showRoot(SettingsSection::rewrite), nullptr);
  QQuickItem* modelCard = OffscreenViews::findItem(rig.views.item(), "modelCard");
  ASSERT_NE(modelCard, nullptr);
  EXPECT_EQ(values().cleanupModel, "gpt-4o-mini");
  EXPECT_FALSE(listed("Reset to gpt-4o-mini"));
  for (const QString& typed : {QStringLiteral(" gpt-4o-mini"), QStringLiteral("GPT-4O-MINI"), QString()}) {
    type("Model", typed, modelCard);
    EXPECT_EQ(QString::fromStdString(values().cleanupModel), typed);
    ASSERT_TRUE(listed("Reset to gpt-4o-mini")) << typed.toStdString();
    press("Reset to gpt-4o-mini");
    EXPECT_EQ(values().cleanupModel, "gpt-4o-mini");
    EXPECT_FALSE(listed("Reset to gpt-4o-mini"));
  }

  QQuickItem* commandCard = OffscreenViews::findItem(rig.views.item(), "openAIForm");
  ASSERT_NE(commandCard, nullptr);
  const struct {
    const char* field;
    std::string AppSettings::*stored;
    const char* standIn;
  } fields[] = {{"Model", &AppSettings::commandModel, "gpt-4.1-mini"},
                {"Stronger model for retries", &AppSettings::commandRetryModel, "gpt-4.1"}};
  for (const auto& f : fields) {
    QQuickItem* entry = spokenBelow(commandCard, f.field, QAccessible::EditableText);
    ASSERT_NE(entry, nullptr) << f.field;
    EXPECT_EQ(entry->property("text").toString(), f.standIn) << f.field;
    type(f.field, "vendor-model", commandCard);
    EXPECT_EQ(values().*f.stored, "vendor-model") << f.field;
    type(f.field, "", commandCard);
    EXPECT_EQ(values().*f.stored, "") << f.field;
    EXPECT_EQ(entry->property("text").toString(), "") << f.field;
    EXPECT_EQ(entry->property("placeholderText").toString(), f.standIn) << f.field;
  }
}

TEST_F(SettingsPageControlsTest, LanguagePageRows) {
  ASSERT_NE(showPage("language"), nullptr);
  QObject* page = topModel();
  const auto lists = choiceLists(rig.views.item());
  ASSERT_EQ(lists.size(), 3u);  // spoken, pair, interface
  const auto codes = [](const QVariantList& rows) {
    QVariantList withIds;
    for (QVariant row : rows) {
      QVariantMap entry = row.toMap();
      entry["id"] = entry["code"];
      withIds.push_back(entry);
    }
    return withIds;
  };
  pressEveryChoice(lists[0], codes(page->property("spokenRows").toList()),
                   [&] { return QString::fromStdString(values().language); });
  pressEveryChoice(lists[1], codes(page->property("pairRows").toList()),
                   [&] { return QString::fromStdString(values().language); });
  pressEveryChoice(lists[2], codes(page->property("interfaceRows").toList()),
                   [&] { return QString::fromStdString(values().uiLanguage); });
}

TEST_F(SettingsPageControlsTest, PersonalizationPageModesAndForms) {
  settings().addCustomMode("Pirate", "Talk like a pirate.");
  ASSERT_NE(showPage("personalization"), nullptr);
  QObject* page = topModel();
  for (const QVariant& row : page->property("modeRows").toList()) {
    const QVariantMap entry = row.toMap();
    press(entry["title"].toString());
    EXPECT_EQ(QString::fromStdString(values().activeModeID), entry["id"].toString());
  }

  // The mode form: both fields needed; a name of blanks saves nothing and empties the form.
  EXPECT_FALSE(spoken("Add mode")->isEnabled());
  type("Mode name", "Haiku");
  EXPECT_FALSE(spoken("Add mode")->isEnabled());
  type("Describe how the text should be written", "Three lines.");
  ASSERT_TRUE(spoken("Add mode")->isEnabled());
  press("Add mode");
  ASSERT_EQ(values().customActions.size(), 2u);
  EXPECT_EQ(values().customActions.back().title, "Haiku");
  EXPECT_EQ(values().customActions.back().instruction, "Three lines.");
  EXPECT_EQ(page->property("modeTitle").toString(), "");
  type("Mode name", "   ");
  type("Describe how the text should be written", "Anything.");
  press("Add mode");
  EXPECT_EQ(values().customActions.size(), 2u);
  EXPECT_EQ(page->property("modeTitle").toString(), "");

  // The snippet form: the trigger trimmed, the text kept as typed.
  EXPECT_FALSE(spoken("Add snippet")->isEnabled());
  type("Spoken trigger", "  sig ");
  EXPECT_FALSE(spoken("Add snippet")->isEnabled());
  type("Text to insert", "Best, Ada");
  press("Add snippet");
  ASSERT_EQ(values().snippets.size(), 1u);
  EXPECT_EQ(values().snippets[0].trigger, "sig");
  EXPECT_EQ(values().snippets[0].expansion, "Best, Ada");
}

TEST_F(SettingsPageControlsTest, PersonalizationUseForAppNeedsADictationIntoAnotherApp) {
  ASSERT_NE(showPage("personalization"), nullptr);
  EXPECT_FALSE(shown("useForAppCard"));
  rig.controller.dictate();  // into the text editor
  OffscreenViews::settle(30);
  ASSERT_TRUE(shown("useForAppCard"));
  const QString title = topModel()->property("useForAppTitle").toString();
  EXPECT_TRUE(title.startsWith("Use for ")) << title.toStdString();
  press("Bullet points");
  press(title);
  press("Casual message");
  press(title);
  ASSERT_EQ(values().appModeRules.size(), 1u);
  EXPECT_EQ(values().appModeRules.begin()->second, "message");
}

// The transcription options page's switches write their options; the temperature slider, set as a
// screen reader sets a value, writes it too; the chunking picker is set through its index.
TEST_F(SettingsPageControlsTest, TranscriptionOptionsSwitchesAndSlider) {
  ASSERT_NE(showPage("transcriptionOptions"), nullptr);
  const struct {
    const char* title;
    bool TranscriptionSettings::*option;
  } switches[] = {{"Use previous note as context", &TranscriptionSettings::continuationContext},
                  {"Spoken editing commands", &TranscriptionSettings::voiceCommands},
                  {"Expand voice snippets", &TranscriptionSettings::expandSnippets},
                  {"Request confidence scores", &TranscriptionSettings::confidenceScores}};
  for (const auto& s : switches) {
    const bool before = values().transcriptionSettings.*s.option;
    press(s.title, QAccessible::CheckBox);
    EXPECT_EQ(values().transcriptionSettings.*s.option, !before) << s.title;
    press(s.title, QAccessible::CheckBox);
    EXPECT_EQ(values().transcriptionSettings.*s.option, before) << s.title;
  }
  press("Automatic cleanup", QAccessible::CheckBox);
  EXPECT_TRUE(values().autoCleanup);

  QQuickItem* temperature = spoken("Temperature", QAccessible::Slider);
  ASSERT_NE(temperature, nullptr);
  QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(temperature)->valueInterface();
  ASSERT_NE(value, nullptr);
  value->setCurrentValue(0.3);
  OffscreenViews::settle(30);
  EXPECT_NEAR(values().transcriptionSettings.temperature, 0.3, 1e-9);

  QObject* page = topModel();
  const QStringList chunking = page->property("chunkingTitles").toStringList();
  ASSERT_GE(chunking.size(), 2);
  page->setProperty("chunkingIndex", 1);
  EXPECT_NE(values().transcriptionSettings.chunking, AudioChunking::automatic);

  // Custom chunking shows the speech detection fields; each, set as a screen reader sets a value,
  // writes its option.
  page->setProperty("chunkingIndex", 2);
  ASSERT_EQ(values().transcriptionSettings.chunking, AudioChunking::custom);
  OffscreenViews::settle(30);
  const struct {
    const char* name;
    int set;
    std::int64_t TranscriptionSettings::*option;
  } fields[] = {{"Audio before speech", 700, &TranscriptionSettings::prefixPaddingMS},
                {"Pause before splitting", 1200, &TranscriptionSettings::silenceDurationMS}};
  for (const auto& field : fields) {
    QQuickItem* box = spoken(field.name, QAccessible::SpinBox);
    ASSERT_NE(box, nullptr) << field.name;
    QAccessibleValueInterface* number = QAccessible::queryAccessibleInterface(box)->valueInterface();
    ASSERT_NE(number, nullptr) << field.name;
    number->setCurrentValue(field.set);
    OffscreenViews::settle(30);
    EXPECT_EQ(values().transcriptionSettings.*field.option, field.set) << field.name;
  }
}

// The sync switch turns sync on and off; "Sync now" can be pressed, and looks it, only while sync
// is on with a folder chosen.
TEST(SettingsSyncPageControlsTest, SwitchAndSyncNowFollowTheFolder) {
  files::PrivateTempDir shared("sync-controls");
  std::unique_ptr<FolderSyncStore> store;  // outlives the controller's sync
  testing::SettingsRig rig;
  store = std::make_unique<FolderSyncStore>(rig.controller.defaults);
  rig.controller.sync = std::make_unique<CloudSync>(*store, rig.controller.defaults, rig.controller.scheduler);
  rig.controller.model();
  ASSERT_TRUE(rig.window().push("sync"));
  QObject* page = rig.window().pageModel(0);
  ASSERT_NE(rig.views.load(rig.window().pageUrl(0), {{"model", QVariant::fromValue(page)},
                                                     {"isRoot", false},
                                                     {"navigation", QVariant::fromValue<QObject*>(&rig.window())}},
                           {720, 1400}),
            nullptr);
  OffscreenViews::settle(100);
  auto control = [&](const char* title) { return spokenBelow(rig.views.item(), QString::fromUtf8(title)); };
  auto syncNow = [&] { return control("Sync now"); };
  ASSERT_NE(syncNow(), nullptr);

  // On, but no folder yet: "Sync now" is dimmed and does nothing.
  ASSERT_TRUE(rig.controller.sync->isEnabled());
  EXPECT_FALSE(syncNow()->isEnabled());
  EXPECT_DOUBLE_EQ(syncNow()->opacity(), 0.5);
  OffscreenViews::press(syncNow());  // a screen reader's press of the dimmed row
  EXPECT_FALSE(page->property("syncing").toBool());
  ASSERT_TRUE(OffscreenViews::press(control("Sync between computers")));
  EXPECT_FALSE(rig.controller.sync->isEnabled());
  ASSERT_TRUE(OffscreenViews::press(control("Sync between computers")));
  EXPECT_TRUE(rig.controller.sync->isEnabled());

  QMetaObject::invokeMethod(page, "chooseFolder",
                            Q_ARG(QUrl, QUrl::fromLocalFile(QString::fromStdString(shared.path().string()))));
  OffscreenViews::settle(30);
  ASSERT_TRUE(syncNow()->isEnabled());
  EXPECT_DOUBLE_EQ(syncNow()->opacity(), 1);
  ASSERT_TRUE(OffscreenViews::press(syncNow()));
  EXPECT_TRUE(page->property("syncing").toBool());
  EXPECT_FALSE(syncNow()->isEnabled());  // not twice at once
  rig.controller.scheduler.advance(Seconds(1));

  ASSERT_TRUE(OffscreenViews::press(control("Sync between computers")));
  EXPECT_FALSE(rig.controller.sync->isEnabled());
  EXPECT_FALSE(syncNow()->isEnabled());
  rig.views.unload();
  rig.controller.sync->finishPushes();
}

}  // namespace
}  // namespace quillory
