// The storage page as the settings window builds it: before and after its first measurement, with
// recordings to free, and asking before it deletes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <fstream>

#include "app/audio/AudioTestSupport.h"
#include "app/audio/LocalModelStore.h"
#include "app/audio/SpeechPackages.h"
#include "app/settings/SettingsFixtures.h"
#include "app/settings/SettingsRig.h"
#include "app/settings/StorageSettingsModel.h"

namespace quillory {
namespace {

using testing::write;

// Runs the event loop until the page's measurement is in.
bool measured(StorageSettingsModel& model) {
  QElapsedTimer timer;
  timer.start();
  while ((!model.hasReport() || model.measuring()) && timer.elapsed() < 10'000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return model.hasReport() && !model.measuring();
}

TEST(StorageSettingsPageTest, MeasuresThenOffersWhatCanBeFreed) {
  testing::SettingsRig rig;
  rig.context();  // makes the controller and its stores
  AudioStore& audio = *rig.controller.audio;
  Transcript old = Transcript::make("Quarterly planning notes", rig.controller.scheduler.wallNow() -
                                                                     std::chrono::hours(24 * 40), 60, "whisper-1");
  old.audioFiles = {"old.m4a"};
  write(audio.audioFolder() / "old.m4a", 400'000);
  rig.controller.history->add(old);
  Transcript recent = Transcript::make("Call the garage", rig.controller.scheduler.wallNow(), 8, "whisper-1");
  recent.audioFiles = {"recent.m4a"};
  write(audio.audioFolder() / "recent.m4a", 90'000);
  rig.controller.history->add(recent);
  write(audio.pendingFolder() / "take.wav", 30'000);

  std::optional<SettingsPageView> page = rig.table().buildRoot(SettingsSection::storage, rig.window());
  ASSERT_TRUE(page);
  auto* model = qobject_cast<StorageSettingsModel*>(page->model);
  ASSERT_NE(model, nullptr);
  QQuickItem* view = rig.views.load(page->url, {{"model", QVariant::fromValue<QObject*>(model)}, {"isRoot", true}},
                                    {700, 900});
  ASSERT_NE(view, nullptr);
  auto find = [&](const char* name) { return testing::OffscreenViews::findItem(view, name); };

  // Before the first report: the usage card alone, its total a placeholder.
  if (!model->hasReport()) {
    EXPECT_EQ(find("total")->property("text").toString(), "–");
    EXPECT_FALSE(find("freeUpCard")->isVisible());
    rig.views.grab("storage-before-report");
  }
  ASSERT_TRUE(measured(*model));
  testing::OffscreenViews::settle(300);  // the total counts to the new figure
  EXPECT_EQ(find("total")->property("text").toString(), model->totalText());
  EXPECT_NE(model->totalText(), "–");
  EXPECT_TRUE(find("freeUpCard")->isVisible());
  EXPECT_TRUE(find("largestCard")->isVisible());
  EXPECT_EQ(find("row-models"), nullptr);  // nothing downloaded
  EXPECT_NE(find("row-old"), nullptr);
  EXPECT_NE(find("row-pending"), nullptr);
  rig.views.grabLooks("storage");

  // Removing one recording asks first; the note and its text stay.
  QMetaObject::invokeMethod(find(("remove-" + old.id.string()).c_str()), "clicked");
  ASSERT_TRUE(model->confirmation()->presented());
  testing::OffscreenViews::settle(250);
  rig.views.grabLightDark("storage-confirm");
  model->confirmation()->confirm();
  EXPECT_EQ(rig.controller.history->find(old.id)->text, "Quarterly planning notes");
  EXPECT_TRUE(rig.controller.history->find(old.id)->audioFiles.empty());
  ASSERT_TRUE(measured(*model));
  EXPECT_EQ(find("row-old"), nullptr);

  // Discarding the waiting takes empties "Pending" through the controller.
  model->askFreeUp("pending");
  model->confirmation()->confirm();
  ASSERT_TRUE(measured(*model));
  EXPECT_TRUE(std::filesystem::is_empty(audio.pendingFolder()));
  EXPECT_EQ(find("row-pending"), nullptr);
  rig.views.grab("storage-freed");
  rig.views.unload();  // before the page's view model goes
}

// The speech models and stored notes rows lead to their pages through the window.
TEST(StorageSettingsPageTest, ModelsAndNotesRowsLeadToTheirPages) {
  testing::SettingsRig rig;
  files::PrivateTempDir dir{"storage-links"};
  testing::PostedWork work;
  LocalModelStore store{rig.controller.scheduler, work.poster(), unavailableWhisperPackage(), sonwickParakeetPackage(),
                        dir.path() / "Models"};
  rig.extras.models = &store;
  rig.context();
  write(rig.controller.audio->audioFolder().parent_path() / "Models" / "model.bin", 50'000);

  SettingsWindowModel& window = rig.window();
  window.select(SettingsSection::storage);
  auto* model = qobject_cast<StorageSettingsModel*>(window.rootModel());
  ASSERT_NE(model, nullptr);
  QQuickItem* view = rig.views.load(window.rootUrl(),
                                    {{"model", QVariant::fromValue<QObject*>(model)},
                                     {"isRoot", true},
                                     {"navigation", QVariant::fromValue<QObject*>(&window)}},
                                    {700, 900});
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(measured(*model));
  for (const auto& [row, page] : {std::pair{"row-models", SettingsPage::Kind::localModels},
                                  std::pair{"row-notes", SettingsPage::Kind::notes}}) {
    QQuickItem* item = testing::OffscreenViews::findItem(view, row);
    ASSERT_NE(item, nullptr) << row;
    QMetaObject::invokeMethod(item, "activate");
    ASSERT_EQ(window.depth(), 1) << row;
    EXPECT_EQ(window.path().back().kind, page) << row;
    window.pop();
  }
  rig.views.unload();
}

}  // namespace
}  // namespace quillory
