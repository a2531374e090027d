// The sync, vocabulary, rewrite, personalisation, recordings and stored-notes pages as the window
// pushes them, drawn offscreen in each of their states in light and dark (PNG files under
// "test-output/settings"), with the rows that come and go in each state.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QTest>
#include <fstream>

#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/cloud/ServiceHosts.h"
#include "app/dictation/AppModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/notes-model/CloudSync.h"
#include "app/settings/PrivacyDataRootModel.h"
#include "app/settings/SettingsFixtures.h"
#include "app/settings/SettingsRig.h"
#include "platform/files/PrivateTempDir.h"
#include "app/shell/ShortcutKeyboard.h"
#include "platform/sync/FolderSyncStore.h"

namespace quillory {
namespace {

using testing::FreeKeyboard;

class DataAndStylePagesViewTest : public ::testing::Test {
 protected:
  AppModel& app() { return rig.controller.model(); }
  SettingsModel& settings() { return app().settingsModel(); }

  // Pushes a page (or shows a section's root page) and loads it offscreen.
  QQuickItem* push(const char* page, double height = 900) {
    SettingsWindowModel& window = rig.window();
    EXPECT_TRUE(window.push(QString::fromLatin1(page))) << page;
    const int top = window.depth() - 1;
    return rig.views.load(window.pageUrl(top), {{"model", QVariant::fromValue(window.pageModel(top))},
                                               {"isRoot", false},
                                               {"navigation", QVariant::fromValue<QObject*>(&window)}},
                          {700, height});
  }
  QQuickItem* showRoot(SettingsSection section, double height) {
    rig.window().select(section);
    return rig.views.load(rig.window().rootUrl(), {{"model", QVariant::fromValue(rig.window().rootModel())},
                                                   {"isRoot", true},
                                                   {"navigation", QVariant::fromValue<QObject*>(&rig.window())}},
                          {700, height});
  }
  QObject* pageModel() { return rig.views.item()->property("model").value<QObject*>(); }
  void grab(const QString& name) {
    testing::OffscreenViews::settle(250);
    EXPECT_EQ(testing::OffscreenViews::controlFaults(rig.views.item()).join(", ").toStdString(), "") << name.toStdString();
    rig.views.grabLightDark(name);
  }
  bool shown(const char* name) {
    QQuickItem* item = testing::OffscreenViews::findItem(rig.views.item(), name);
    return item != nullptr && item->isVisible();
  }
  bool enabled(const char* name) {
    QQuickItem* item = testing::OffscreenViews::findItem(rig.views.item(), name);
    return item != nullptr && item->isEnabled();
  }
  // The Qt dialog a page makes at its first opening, made now.
  QObject* madeDialog(const char* name) {
    QQuickItem* deferred = testing::OffscreenViews::findItem(rig.views.item(), name);
    QVariant made;
    if (deferred == nullptr || !QMetaObject::invokeMethod(deferred, "made", Q_RETURN_ARG(QVariant, made))) return nullptr;
    return made.value<QObject*>();
  }
  // A property of a named item once its transitions are over (what is drawn, not only whether it
  // is): read after a transition's length, or later if a loaded machine slowed the transition down
  // and it has not reached `expected` yet.
  QVariant settled(const char* name, const char* property, const QVariant& expected) {
    const auto value = [&] {
      QQuickItem* item = testing::OffscreenViews::findItem(rig.views.item(), name);
      return item == nullptr ? QVariant() : item->property(property);
    };
    testing::OffscreenViews::settle(300);
    testing::OffscreenViews::settleUntil([&] { return value() == expected; }, 3000);
    return value();
  }

  std::unique_ptr<FolderSyncStore> syncStore;  // outlives the controller's sync
  testing::SettingsRig rig;
};

TEST_F(DataAndStylePagesViewTest, SyncPageInEachState) {
  files::PrivateTempDir shared("sync-page");
  syncStore = std::make_unique<FolderSyncStore>(rig.controller.defaults);
  rig.controller.sync = std::make_unique<CloudSync>(*syncStore, rig.controller.defaults, rig.controller.scheduler);
  app();
  // Privacy & Data names the sync folder as a place of the notes only while sync works.
  PrivacyDataRootModel privacy(rig.controller.model().settingsModel(), *rig.controller.history, *rig.controller.audio,
                               rig.controller.sync.get());
  EXPECT_EQ(privacy.storedNotesDetail(), "Kept on this device");
  ASSERT_NE(push("sync"), nullptr);
  QObject* model = pageModel();
  grab("sync-no-folder");

  QMetaObject::invokeMethod(model, "chooseFolder",
                            Q_ARG(QUrl, QUrl::fromLocalFile(QString::fromStdString(shared.path().string()))));
  EXPECT_TRUE(enabled("syncNowButton"));
  EXPECT_DOUBLE_EQ(settled("syncNowButton", "opacity", 1).toDouble(), 1);
  EXPECT_DOUBLE_EQ(settled("outcomeSymbol", "opacity", 0).toDouble(), 0);
  grab("sync-on");
  QMetaObject::invokeMethod(model, "syncNow");
  EXPECT_FALSE(enabled("syncNowButton"));
  grab("sync-syncing");
  // "Syncing" for 0.65 s, then the outcome's check mark for 3 s.
  rig.controller.scheduler.advance(Seconds(0.64));
  EXPECT_DOUBLE_EQ(settled("outcomeSymbol", "opacity", 0).toDouble(), 0);
  rig.controller.scheduler.advance(Seconds(0.02));
  EXPECT_EQ(settled("outcomeSymbol", "name", "checkmark").toString(), "checkmark");
  EXPECT_DOUBLE_EQ(settled("outcomeSymbol", "opacity", 1).toDouble(), 1);
  grab("sync-up-to-date");
  EXPECT_EQ(privacy.storedNotesDetail(), "Kept on this device and in your sync folder");
  rig.controller.scheduler.advance(Seconds(2.98));
  EXPECT_DOUBLE_EQ(settled("outcomeSymbol", "opacity", 1).toDouble(), 1);
  rig.controller.scheduler.advance(Seconds(0.02));
  EXPECT_DOUBLE_EQ(settled("outcomeSymbol", "opacity", 0).toDouble(), 0);

  model->setProperty("enabled", false);
  EXPECT_FALSE(enabled("syncNowButton"));
  EXPECT_DOUBLE_EQ(settled("syncNowButton", "opacity", 0.5).toDouble(), 0.5);  // dimmed while sync is off
  grab("sync-off");
  EXPECT_EQ(privacy.storedNotesDetail(), "Kept on this device");
  rig.controller.sync->finishPushes();  // the notes pushed into the folder, before it goes

  // Qt's folder dialog, for a desktop without the portal's, starts in the folder chosen.
  QObject* folderDialog = madeDialog("folderDialog");
  ASSERT_NE(folderDialog, nullptr);
  EXPECT_EQ(folderDialog->property("title").toString(), "Choose the sync folder");
  EXPECT_EQ(folderDialog->property("currentFolder").toUrl(), model->property("folderUrl").toUrl());
}

TEST_F(DataAndStylePagesViewTest, VocabularyPageInEachState) {
  ASSERT_NE(push("vocabulary"), nullptr);
  EXPECT_FALSE(shown("clearButton"));
  grab("vocabulary-empty");
  settings().setVocabulary("Quillory, Sonwick\nMurmel");
  EXPECT_TRUE(shown("clearButton"));
  grab("vocabulary-words");
  QMetaObject::invokeMethod(pageModel(), "requestClear");
  grab("vocabulary-clear-question");
}

TEST_F(DataAndStylePagesViewTest, RewritePageInEachState) {
  // The catalogue's host refuses every connection: no request leaves the test.
  QNetworkAccessManager manager;
  NetworkSession session{manager, rig.controller.scheduler};
  ServiceHosts hosts;
  hosts.openRouterHost = "127.0.0.1:1";
  OpenRouterCatalog catalog(session, hosts, rig.controller.dir.path());
  FreeKeyboard keyboard;
  rig.extras.catalog = &catalog;
  rig.extras.shortcutKeyboard = &keyboard;
  ASSERT_NE(showRoot(SettingsSection::rewrite, 3000), nullptr);
  EXPECT_FALSE(rig.views.item()->findChild<QQuickItem*>("backButton")->isVisible());
  EXPECT_TRUE(shown("personalizationRow"));
  EXPECT_FALSE(shown("paletteShortcutRow"));
  EXPECT_TRUE(shown("modelCard"));
  EXPECT_FALSE(shown("resetModelButton"));
  grab("rewrite-defaults");

  settings().setPaletteShortcutEnabled(true);
  settings().setPaletteShortcut(settings().values().shortcut);
  settings().setCleanupModel("GPT-4O-MINI");
  EXPECT_TRUE(shown("paletteShortcutRow"));
  EXPECT_TRUE(shown("captureButton"));
  EXPECT_TRUE(shown("commandModelsCard"));
  EXPECT_TRUE(shown("clashNote"));
  EXPECT_TRUE(shown("resetModelButton"));
  grab("rewrite-shortcut-clash");

  settings().setCleanupProvider(AIProvider::openRouter);
  EXPECT_FALSE(shown("modelCard"));
  EXPECT_TRUE(shown("openRouterCard"));
  grab("rewrite-openrouter");
  rig.views.unload();  // before the catalogue and the keyboard go
  rig.window().select(SettingsSection::general);
}

TEST_F(DataAndStylePagesViewTest, PersonalizationPageInEachState) {
  ASSERT_NE(push("personalization", 1500), nullptr);
  EXPECT_FALSE(shown("useForAppCard"));
  EXPECT_FALSE(enabled("addModeButton"));
  grab("personalization-fresh");

  rig.controller.dictate();  // into the text editor
  settings().addCustomMode("Pirate", "Talk like a pirate.");
  settings().addSnippet("sig", "Best,\nAda");
  pageModel()->setProperty("modeTitle", "Haiku");
  EXPECT_TRUE(shown("useForAppCard"));
  EXPECT_TRUE(shown("mode-" + QByteArray::fromStdString(settings().values().customActions[0].id)));
  grab("personalization-saved");
}

// A right click on a saved mode or a snippet offers to delete it; a built-in mode has no menu.
TEST_F(DataAndStylePagesViewTest, SavedModesAndSnippetsAreDeletedFromTheirMenus) {
  settings().addCustomMode("Pirate", "Talk like a pirate.");
  settings().addSnippet("sig", "Best,\nAda");
  ASSERT_NE(push("personalization", 1500), nullptr);
  const QByteArray pirate = "mode-" + QByteArray::fromStdString(settings().values().customActions[0].id);
  const QByteArray snippet = "snippet-" + QByteArray::fromStdString(settings().values().snippets[0].id.string());

  // The opened menu's first item, if a menu opened.
  auto rightClick = [&](const QByteArray& name) -> QObject* {
    QQuickItem* row = testing::OffscreenViews::findItem(rig.views.item(), name);
    if (row == nullptr) return nullptr;
    const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
    QTest::mouseClick(&rig.views.window(), Qt::RightButton, {}, centre.toPoint());
    testing::OffscreenViews::settle(50);
    // The menu belongs to the row or to the column around it.
    for (QObject* menu : row->parentItem()->findChildren<QObject*>()) {
      if (menu->inherits("QQuickMenu") && menu->property("opened").toBool()) {
        QObject* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, reinterpret_cast<QQuickItem*&>(item)),
                                  Q_ARG(int, 0));
        return item;
      }
    }
    return nullptr;
  };
  EXPECT_EQ(rightClick("mode-smart"), nullptr);
  QObject* deleteMode = rightClick(pirate);
  ASSERT_NE(deleteMode, nullptr);
  EXPECT_EQ(deleteMode->property("text").toString(), "Delete mode");
  grab("personalization-mode-menu");
  QMetaObject::invokeMethod(deleteMode, "triggered");
  EXPECT_TRUE(settings().values().customActions.empty());

  testing::OffscreenViews::settle(300);  // the menu closes
  QObject* deleteSnippet = rightClick(snippet);
  ASSERT_NE(deleteSnippet, nullptr);
  EXPECT_EQ(deleteSnippet->property("text").toString(), "Delete");
  QMetaObject::invokeMethod(deleteSnippet, "triggered");
  EXPECT_TRUE(settings().values().snippets.empty());
}

TEST_F(DataAndStylePagesViewTest, RecordingsPageInEachState) {
  app().setKeepAudio(true);
  ASSERT_NE(push("audio"), nullptr);
  EXPECT_FALSE(enabled("deleteAllButton"));
  grab("recordings-none-kept");

  Transcript note = rig.controller.storedNote("kept");
  std::filesystem::create_directories(rig.controller.audio->audioFolder());
  std::ofstream(rig.controller.audio->audioFolder() / (note.id.string() + "-take.m4a")) << std::string(3000, 'a');
  note.audioFiles = {note.id.string() + "-take.m4a"};
  rig.controller.audio->invalidateSize();
  rig.controller.history->replace(note);
  EXPECT_TRUE(enabled("deleteAllButton"));
  grab("recordings-kept");
  pageModel()->setProperty("keepAudio", false);
  grab("recordings-stop-question");
}

TEST_F(DataAndStylePagesViewTest, StoredNotesPageInEachState) {
  ASSERT_NE(push("notes"), nullptr);
  EXPECT_FALSE(enabled("exportButton"));
  EXPECT_FALSE(enabled("deleteAllButton"));
  grab("notes-none");

  rig.controller.storedNote("first");
  rig.controller.storedNote("second");
  EXPECT_TRUE(enabled("exportButton"));
  grab("notes-two");
  QObject* exportDialog = madeDialog("exportDialog");
  ASSERT_NE(exportDialog, nullptr);
  EXPECT_EQ(exportDialog->property("title").toString(), "Export notes");
  EXPECT_EQ(exportDialog->property("defaultSuffix").toString(), "md");
  const auto taken = rig.controller.dir.path() / "taken.md";
  std::filesystem::create_directories(taken);
  QMetaObject::invokeMethod(pageModel(), "exportTo",
                            Q_ARG(QUrl, QUrl::fromLocalFile(QString::fromStdString(taken.string()))));
  EXPECT_TRUE(pageModel()->property("footer").toString().startsWith("Could not write the export: "));
  grab("notes-export-failed");
  QMetaObject::invokeMethod(pageModel(), "requestDeleteAll");
  grab("notes-delete-question");
}

}  // namespace
}  // namespace quillory
