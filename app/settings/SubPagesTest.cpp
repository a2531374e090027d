// The pushed pages of the shortcut (with the desktop's shortcut notice), microphone, delivery and
// privacy settings and the command-model card offscreen, built by the page table, in each state and in light and dark
// (grabs under "test-output/settings"): what shows, and that their controls reach the settings,
// the sound server and the request log.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QNetworkAccessManager>

#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/settings/CommandModelSettingsModel.h"
#include "app/settings/SettingsRig.h"
#include "app/settings/ShortcutCaptureButtonModel.h"
#include "app/settings/ShortcutSettingsModel.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/ProgramNotices.h"
#include "platform/audio/FakeAudioInput.h"
#include "platform/input/FakeGlobalKeys.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

using Kind = SettingsPage::Kind;
using Result = Transcript::Delivery::Result;

// The rig is a base class, so its controller exists before the members below and is still there
// when they are destroyed. Tests set what a page needs in extras or the controller first, then
// call show() and work on the loaded items by name.
class PagesTest : public ::testing::Test, public testing::SettingsRig {
 protected:
  // The rig keeps only the addresses of these members, and they must be in place before show() has
  // the table build a page.
  PagesTest() {
    extras.shortcutKeyboard = &delegate;
    extras.audioInput = &input;
  }
  ~PagesTest() override { views.unload(); }  // the page goes before its view model
  // Builds the page through the table and shows it.
  QQuickItem* show(Kind kind) {
    // The old items have to go first because assigning to view below replaces the model they are
    // bound to.
    views.unload();  // a page shown before goes with its view model
    view = table().build(SettingsPage::of(kind), window());
    if (!view) return nullptr;
    return views.load(view->url, {{"model", QVariant::fromValue(view->model)}, {"isRoot", false}}, {700, 1150});
  }
  // Searches the page loaded at the moment, so an item found before another show() must not be
  // used after it.
  QQuickItem* find(const char* name) { return testing::OffscreenViews::findItem(views.item(), name); }
  // False both for an item that does not exist and for one that is hidden, also when only a parent
  // is hidden. Where the difference matters, tests compare find() with null.
  bool shown(const char* name) {
    QQuickItem* item = find(name);
    return item != nullptr && item->isVisible();
  }
  // The item must exist, since the result of find() is used unchecked.
  QString text(const char* name) { return find(name)->property("text").toString(); }
  // Invokes "clicked" by name, so the item's position and real mouse events play no part.
  static void click(QQuickItem* item) { QMetaObject::invokeMethod(item, "clicked"); }

  FakeGlobalKeys keys;
  FakeFrontmost frontmost;
  // Takes the fake keys and the fake frontmost as references, so both are declared before it.
  AppDelegate delegate{keys, controller.scheduler, frontmost, [] { return true; }, ShellHooks{}};
  audio::FakeAudioInput input;
  std::optional<SettingsPageView> view;
};

TEST_F(PagesTest, ShortcutPageInEachState) {
  // Set before the page is built. On its own it does not bring the accessibility card: that stays
  // hidden in the first mode, appears with the hold mode and goes again when the first mode is
  // chosen.
  controller.desktop.trusted = false;
  ASSERT_NE(show(Kind::shortcut), nullptr);
  auto& page = *qobject_cast<ShortcutSettingsModel*>(view->model);
  EXPECT_EQ(text("captureLabel"), "Ctrl+Alt+Space");
  EXPECT_FALSE(shown("captureError"));
  EXPECT_FALSE(shown("accessibilityCard"));
  EXPECT_EQ(find("silenceChoice0")->findChild<QQuickItem*>("selectionMark")->opacity(), 1.0);
  // The card's note calls the default mode (selected on a new profile) by the name its row shows.
  const QVariantMap defaultMode = page.modeRows().front().toMap();
  ASSERT_TRUE(defaultMode.value("selected").toBool());
  // The space after the title makes the whole name match, not just the start of a longer word.
  EXPECT_TRUE(find("modeCard")->property("footer").toString().startsWith(defaultMode.value("title").toString() + " "))
      << find("modeCard")->property("footer").toString().toStdString();
  views.grabLightDark("shortcut-idle");

  // Keys go to the listening button, and a refusal shows below it.
  page.captureButton().toggleListening();
  // The key events below are sent to the window, which passes them to the item with focus. Without
  // focus on the button they would not reach it.
  ASSERT_TRUE(find("captureButton")->hasActiveFocus());
  // The same key is sent twice, first without modifiers and then with two. The refused press
  // leaves the button listening, so the second needs no new toggle.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, FakeGlobalKeys::scanCodeOf(15), 0, 0);
  QCoreApplication::sendEvent(&views.window(), &press);
  EXPECT_EQ(text("captureLabel"), "Press keys… (Esc cancels)");
  EXPECT_TRUE(shown("captureError"));
  EXPECT_EQ(text("captureError"), "Add a modifier key, like Alt or Ctrl.");
  views.grabLightDark("shortcut-listening");
  QKeyEvent combination(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier,
                        FakeGlobalKeys::scanCodeOf(15), 0, 0);
  QCoreApplication::sendEvent(&views.window(), &combination);
  EXPECT_EQ(text("captureLabel"), "Ctrl+Alt+R");
  // The key number 15 goes in as a scan code and comes back as the stored key, and Qt's Alt
  // modifier is stored as option.
  EXPECT_EQ(controller.model().settings().shortcut, (ShortcutChoice{ShortcutChoice::Modifiers::control |
                                                                        ShortcutChoice::Modifiers::option, 15}));

  // A hold mode without the accessibility bus brings the card.
  click(find("mode2"));
  EXPECT_EQ(controller.model().settings().pushToTalkMode, PushToTalkMode::pressAndHold);
  EXPECT_TRUE(shown("accessibilityCard"));
  EXPECT_FALSE(shown("openAccessibilitySettings"));  // the desktop offers no settings to open
  click(find("silenceChoice2"));
  EXPECT_EQ(controller.defaults.doubleValue("stopAfterSilence"), 3.0);
  QQuickItem* quiet = find("quietSpeechSwitch");
  // Flipping the switch and announcing the change are separate calls here, and the setting is read
  // after both.
  QMetaObject::invokeMethod(quiet, "toggle");
  QMetaObject::invokeMethod(quiet, "toggled");
  EXPECT_EQ(controller.defaults.boolValue("quietSpeech"), true);
  views.settle(450);  // the marks and the switch move over
  views.grabLightDark("shortcut-hold");
  click(find("mode0"));
  EXPECT_FALSE(shown("accessibilityCard"));
  EXPECT_FALSE(shown("desktopShortcutCard"));
}

TEST_F(PagesTest, ShortcutPageSaysWhatToBindWhereTheDesktopGivesNoShortcuts) {
  ProgramNotices notices(nullptr);
  // Has to be set before show(), since the page is built with what extras holds then.
  extras.notices = &notices;
  ASSERT_NE(show(Kind::shortcut), nullptr);
  EXPECT_FALSE(shown("desktopShortcutCard"));
  const QString words = QStringLiteral(
      "This desktop offers Quillory no global shortcuts. To dictate with a key, bind the command "
      "\u201cquillory start-dictation\u201d to it in your desktop's keyboard shortcut settings.");
  // Posted while the page is open, so the card has to appear without the page being built again.
  // The text must reach the card unchanged.
  notices.post(QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey), words);
  EXPECT_TRUE(shown("desktopShortcutCard"));
  EXPECT_EQ(find("desktopShortcutNotice")->findChild<QQuickItem*>("subtitle")->property("text").toString(), words);
  // No keys of the program's own to capture, and only the mode a bound command gives.
  EXPECT_FALSE(shown("recordCard"));
  EXPECT_TRUE(shown("mode0"));
  // Checks that the row does not exist at all, which is stricter than being hidden.
  EXPECT_FALSE(find("mode1"));
  views.grabLightDark("shortcut-desktop-binding");
  // Taking the notice back restores the capture card on the same open page.
  notices.clear(QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey));
  EXPECT_FALSE(shown("desktopShortcutCard"));
  EXPECT_TRUE(shown("recordCard"));
}

TEST_F(PagesTest, MicrophonePageMarksTheDefaultAndWarnsOfBluetooth) {
  // Rows follow the order of this list, not the ids: device0 is the headset with id 7, and
  // clicking device1 makes id 3 the default.
  input.devices = {{7, "Headset", audio::Transport::Bluetooth},
                   {3, "Built-in Audio Analog Stereo", audio::Transport::BuiltIn},
                   {9, "USB Microphone", audio::Transport::Usb}};
  input.defaultDevice = 7;
  ASSERT_NE(show(Kind::microphone), nullptr);
  EXPECT_TRUE(shown("bluetoothWarning"));
  EXPECT_EQ(find("device0")->findChild<QQuickItem*>("selectionMark")->opacity(), 1.0);
  views.grabLightDark("microphone-bluetooth");

  click(find("device1"));
  EXPECT_EQ(input.defaultDevice, 3u);
  // The headset is still in the list, so the warning depends on which device is the default and
  // not on whether a Bluetooth one is connected.
  EXPECT_FALSE(shown("bluetoothWarning"));
  views.settle(300);  // the marks fade over
  EXPECT_EQ(find("device1")->findChild<QQuickItem*>("selectionMark")->opacity(), 1.0);
  views.grabLightDark("microphone-built-in");

  input.devices.clear();  // the server lost every input
  // Emptying the list tells nobody, so the change is announced separately. The event loop then
  // runs once before the rows are checked.
  input.devicesChanged();
  QCoreApplication::processEvents();
  EXPECT_EQ(find("device0"), nullptr);
  views.grabLightDark("microphone-none");
}

// The same way of showing pages as above, for pages that need no keyboard or sound input from the
// fixture.
class DataPagesTest : public ::testing::Test, public testing::SettingsRig {
 protected:
  // Runs before the members are destroyed, so the items are gone by the time view is.
  ~DataPagesTest() override { views.unload(); }
  QQuickItem* show(Kind kind) {
    views.unload();  // a page shown before goes with its view model
    view = table().build(SettingsPage::of(kind), window());
    if (!view) return nullptr;
    return views.load(view->url, {{"model", QVariant::fromValue(view->model)}, {"isRoot", false}}, {700, 1300});
  }
  QQuickItem* find(const QString& name) { return testing::OffscreenViews::findItem(views.item(), name); }
  bool shown(const QString& name) {
    QQuickItem* item = find(name);
    return item != nullptr && item->isVisible();
  }
  // Gives a stored note a delivery and puts it back into the history. The page is told nothing
  // directly, so it has to notice the change in the history by itself.
  void delivered(const std::string& app, Result result) {
    Transcript note = controller.storedNote("text");
    note.delivery = Transcript::Delivery{app, "org.example." + app, result, controller.scheduler.wallNow()};
    controller.history->replace(note);
  }

  std::optional<SettingsPageView> view;
};

TEST_F(DataPagesTest, DeliveryPageEmptyAndWithDeliveries) {
  ASSERT_NE(show(Kind::delivery), nullptr);
  EXPECT_TRUE(shown("nothingYet"));
  EXPECT_FALSE(shown("pasteOnlyCard"));
  views.grabLightDark("delivery-empty");

  // Stored with "com.b.app" first but expected on the page with "com.a.app" first, so the page
  // sorts the list.
  controller.defaults.set("pasteOnlyApps", StringList{"com.b.app", "com.a.app"});
  ASSERT_NE(show(Kind::delivery), nullptr);  // shown again: reads the list
  delivered("Mail", Result::checked);
  delivered("Terminal", Result::dropped);
  delivered("Terminal", Result::checked);
  EXPECT_FALSE(shown("nothingYet"));  // a delivery shows while the page is open
  // Three deliveries went to two apps. They are grouped by app, and this is the second row,
  // counted from zero.
  EXPECT_TRUE(shown("appRow1"));
  EXPECT_EQ(find("pasteOnlyText")->property("text").toString(), "com.a.app\ncom.b.app");
  views.grabLightDark("delivery-stats");
  QMetaObject::invokeMethod(find("forgetPasteOnly"), "clicked");
  EXPECT_FALSE(shown("pasteOnlyCard"));
}

TEST_F(DataPagesTest, PrivacyPageWithoutAndWithRequests) {
  ASSERT_NE(show(Kind::privacy), nullptr);
  EXPECT_TRUE(shown("nothingSent"));
  EXPECT_FALSE(shown("clearRequests"));
  views.grabLightDark("privacy-empty");

  // The flag is false for i = 0, 7, 14 and 21, so the page has requests of both kinds to show.
  for (int i = 0; i < 25; ++i) {
    controller.log->record({"OpenAI", "gpt-4o-mini-transcribe", 4.0, i % 7 != 0, true, {}},
                           controller.scheduler.wallNow());
  }
  // Of the 25 requests, the page shows rows 0 to 19, which makes 20.
  EXPECT_TRUE(shown("request19"));
  EXPECT_FALSE(shown("request20"));
  EXPECT_TRUE(shown("clearRequests"));
  views.grabLightDark("privacy-requests");
  QMetaObject::invokeMethod(find("clearRequests"), "clicked");
  EXPECT_TRUE(shown("nothingSent"));
  // Clearing empties the whole log, including the five requests that had no row.
  EXPECT_TRUE(controller.log->entries().empty());
}

// Loads the card by its own address with a model made here, instead of going through the page
// table.
TEST_F(DataPagesTest, CommandModelCardInBothForms) {
  testing::MockServers servers;
  servers.openRouterModels = QJsonArray{QJsonObject{{"id", "openai/gpt-5.6-luna"}, {"name", "OpenAI: Luna"}}};
  QNetworkAccessManager manager;
  NetworkSession session{manager, controller.scheduler};
  ServiceHosts hosts;
  // Sends the catalog's requests to the mock server, which must already hold its model list when
  // the card first asks for it.
  hosts.openRouterHost = servers.hostAndPort().toStdString();
  OpenRouterCatalog catalog(session, hosts, controller.dir.path());
  SettingsModel& settings = controller.model().settingsModel();
  CommandModelSettingsModel card(settings, catalog);
  ASSERT_NE(views.load(QUrl("qrc:/settings/CommandModelSettings.qml"), {{"model", QVariant::fromValue<QObject*>(&card)}},
                       {640, 260}),
            nullptr);
  EXPECT_TRUE(shown("openAIForm"));
  EXPECT_FALSE(shown("openRouterForm"));
  views.grabLightDark("command-models-openai");

  // Changed in the settings and not on the card, so the open card has to switch its form by
  // itself.
  settings.setCleanupProvider(AIProvider::openRouter);
  EXPECT_TRUE(shown("openRouterForm"));
  ASSERT_TRUE(testing::runUntil([&] { return !catalog.models().empty(); }));  // shown: the stale list loads
  // The row shows the model's name from the catalog and not its id.
  EXPECT_EQ(find("commandModelRow")->property("subtitle").toString(), "OpenAI: Luna");
  views.grabLightDark("command-models-openrouter");
  // The card's model and the catalog are local to this test and go before the fixture's destructor
  // would unload the view, so the items bound to them are removed here.
  views.unload();
}

}  // namespace
}  // namespace quillory
