/*
 * Runs the sync page against a real folder backend in a temporary directory, with settings in
 * memory and a virtual clock. The fixture wires store, sync engine and page together, and the
 * tests then act through the page or by writing the folder setting directly. They check the texts
 * and icons shown, the stored settings and the files in the shared directory. Time moves only
 * through scheduler.advance, so the short-lived states can be checked at exact moments.
 */
#include "app/settings/SyncSettingsModel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/notes-model/CloudSync.h"
#include "app/settings/SettingsRig.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/sync/FolderSyncStore.h"

namespace quillory {
namespace {

// The page over the folder backend, as the program composes it.
class SyncSettingsModelTest : public ::testing::Test {
 protected:
  // The order matters: the sync engine takes the store by reference, and the page takes the engine
  // through sync(), which dereferences a pointer that is null until it is filled here.
  SyncSettingsModelTest() {
    store = std::make_unique<FolderSyncStore>(defaults);
    rig.controller.sync = std::make_unique<CloudSync>(*store, defaults, scheduler);
    rig.controller.model();
    model = std::make_unique<SyncSettingsModel>(sync(), defaults);
  }

  CloudSync& sync() { return *rig.controller.sync; }

  files::PrivateTempDir shared{"sync-settings"};
  std::unique_ptr<FolderSyncStore> store;  // outlives the controller's sync
  testing::SettingsRig rig;
  // These two references point into the rig and so have to be declared after it.
  VirtualScheduler& scheduler = rig.controller.scheduler;
  MemorySettingsStore& defaults = rig.controller.defaults;
  // Declared last and therefore destroyed first, while the sync engine and the settings it refers
  // to still exist.
  std::unique_ptr<SyncSettingsModel> model;
};

TEST_F(SyncSettingsModelTest, EachStateSaysWhatIsTrueOfTheFolder) {
  // On, but no folder chosen: that reads as off, and asks for a folder.
  EXPECT_EQ(model->statusIcon(), "icloud.slash");
  // The switch is on here, so it is the notSetUp status alone that keeps the button off.
  EXPECT_FALSE(model->canSyncNow());
  EXPECT_EQ(model->footer(), "Choose a sync folder to sync notes and settings.");
  EXPECT_EQ(model->folderText(), "None chosen");
  EXPECT_TRUE(model->folderUrl().isEmpty());

  const auto gone = shared.path() / "gone";
  // Written straight to the settings, since chooseFolder would turn down a directory that does not
  // exist. The page's observer reacts just the same.
  defaults.set(FolderSyncStore::kFolderSetting, gone.string());
  EXPECT_EQ(model->folderText(), QString::fromStdString(gone.string()));
  EXPECT_EQ(model->statusIcon(), "exclamationmark.icloud");
  EXPECT_EQ(model->footer(), QString("The sync folder %1 cannot be reached. Check that it exists and that you may "
                                     "write to it.").arg(QString::fromStdString(gone.string())));

  // Choosing a folder runs a pass at once: the page shows it working.
  int changes = 0;
  // Connected only now, so the changes caused by the steps above are not counted. Several signals
  // feed changed, hence the check for more than zero and not for an exact number.
  QObject::connect(model.get(), &SyncSettingsModel::changed, [&] { ++changes; });
  model->chooseFolder(QUrl::fromLocalFile(QString::fromStdString(shared.path().string())));
  EXPECT_GT(changes, 0);
  EXPECT_EQ(defaults.stringValue(FolderSyncStore::kFolderSetting), shared.path().string());
  EXPECT_EQ(model->statusIcon(), "checkmark.icloud");
  EXPECT_TRUE(model->footer().startsWith("Last synced "));
  // A file in the folder proves that the pass really wrote, beyond what the status claims.
  EXPECT_TRUE(std::filesystem::exists(shared.path() / "settings.v1"));

  model->setEnabled(false);
  EXPECT_EQ(model->statusIcon(), "icloud.slash");
  EXPECT_EQ(model->footer(), "Notes and settings stay on this device.");
  EXPECT_FALSE(model->canSyncNow());
  EXPECT_EQ(defaults.boolValue(CloudSync::kEnabledDefault), false);
}

TEST_F(SyncSettingsModelTest, OnlyAnExistingLocalFolderIsTaken) {
  // Each URL gets past the checks that stopped the one before: the first is not a local file, the
  // second is local but relative, the third is absolute but names no directory.
  for (const QUrl& url : {QUrl("https://example.com/notes"), QUrl::fromLocalFile("relative/folder"),
                          QUrl::fromLocalFile(QString::fromStdString((shared.path() / "missing").string()))}) {
    model->chooseFolder(url);
    EXPECT_FALSE(defaults.contains(FolderSyncStore::kFolderSetting)) << url.toString().toStdString();
  }
  // While sync is off the folder is stored, and nothing is written into it.
  model->setEnabled(false);
  // Sync has to be off before this call. With it on, the observer would run a pass and the
  // directory would no longer be empty.
  model->chooseFolder(QUrl::fromLocalFile(QString::fromStdString(shared.path().string())));
  EXPECT_TRUE(defaults.contains(FolderSyncStore::kFolderSetting));
  EXPECT_TRUE(std::filesystem::is_empty(shared.path()));
}

TEST_F(SyncSettingsModelTest, SyncNowShowsItsProgressThenItsOutcomeForThreeSeconds) {
  model->chooseFolder(QUrl::fromLocalFile(QString::fromStdString(shared.path().string())));
  // The pass started by choosing the folder leaves no outcome behind; the feedback belongs to
  // syncNow.
  EXPECT_EQ(model->syncNowSubtitle(), "Push and pull the latest changes");
  model->syncNow();
  EXPECT_TRUE(model->syncing());
  EXPECT_FALSE(model->canSyncNow());
  EXPECT_EQ(model->syncNowSubtitle(), "Reading and writing the sync folder\u2026");
  // Virtual time: 0.65 seconds are enough for the pass to end and its outcome to appear, and 3
  // more seconds take the outcome away again.
  scheduler.advance(Seconds(0.65));
  EXPECT_EQ(model->outcome(), "upToDate");
  EXPECT_EQ(model->syncNowSubtitle(), "Everything is up to date");
  EXPECT_TRUE(model->canSyncNow());
  scheduler.advance(Seconds(3));
  EXPECT_EQ(model->outcome(), "");
  EXPECT_EQ(model->syncNowSubtitle(), "Push and pull the latest changes");

  // The folder went away (after the notes pushed on their own thread were written): the pass
  // ends unavailable.
  sync().finishPushes();
  // Only the directory goes. The setting still names it, so this is the unreachable case and not
  // "none chosen".
  std::filesystem::remove_all(shared.path());
  model->syncNow();
  scheduler.advance(Seconds(0.65));
  EXPECT_EQ(model->outcome(), "unavailable");
  EXPECT_EQ(model->syncNowSubtitle(), "The sync folder could not be reached");
  EXPECT_EQ(model->statusIcon(), "exclamationmark.icloud");
}

}  // namespace
}  // namespace quillory
