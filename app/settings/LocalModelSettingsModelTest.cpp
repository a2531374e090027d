/*
 * Tests the on-device models page over a real store that writes into a private temporary folder,
 * with fake speech packages in place of the engines. Actions go in through the page, the store
 * runs the download through its package, and the outcome is read from the page's rows, the
 * settings and the disk. The store hands its work to `work`, which the tests run by hand with
 * `runUntil` or `drain`, so they wait for a state to show in the rows before checking the rest.
 */
#include "app/settings/LocalModelSettingsModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "app/audio/AudioTestSupport.h"
#include "app/audio/LocalModelStore.h"
#include "app/audio/SpeechPackages.h"
#include "app/cloud/SecretStore.h"
#include "app/dictation/SettingsModel.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

// A Whisper package whose downloads write a model, report half-way and then wait while held.
struct HeldWhisper final : WhisperPackage {
  std::shared_ptr<WhisperPipeline> load(const fs::path&, const fs::path&) override { return nullptr; }
  // A download whose length the test decides: it puts one file in place, reports 0.5 and then
  // polls until `hold` is cleared or a stop is requested. With `hold` cleared it returns normally,
  // which counts as success. The stop is checked last, so a stopped download throws even if `hold`
  // was cleared too.
  void download(const std::string& variant, const fs::path& base, const std::string& repository,
                std::function<void(double)> progress, std::stop_token stop) override {
    const fs::path folder = base / "models" / repository / variant / "TextDecoder.mlmodelc";
    fs::create_directories(folder);
    std::ofstream(folder / "model.onnx") << std::string(4000, 'x');
    progress(0.5);
    while (hold && !stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The throw leaves the folder and its file on disk, so the test that finds them gone after a
    // cancel has seen the store clean up.
    if (stop.stop_requested()) throw std::runtime_error("cancelled");
  }
  // Atomic because the test changes it while a download reads it on another thread.
  std::atomic<bool> hold{true};
};

struct NoParakeet final : ParakeetPackage {
  std::shared_ptr<ParakeetRecognizer> load(const fs::path&) override { return nullptr; }
  void download(const fs::path&, std::stop_token) override {}
};

class LocalModelSettingsModelTest : public ::testing::Test {
 protected:
  // Asks the page for its rows at each call, so a lookup after an action sees the new state. An id
  // without a row gives an empty map, whose fields read as false, 0 or an empty string.
  QVariantMap row(const char* id) const {
    for (const auto& r : page.rows()) {
      if (r.toMap()["id"] == id) return r.toMap();
    }
    return {};
  }
  // A model set on disk, as if downloaded earlier.
  void install(const std::string& id) {
    // Written to disk directly, without telling the store, so a test calls `page.appear()`
    // afterwards to have the model measured.
    fs::create_directories(*store->modelFolder(id) / "TextDecoder.mlmodelc");
    std::ofstream(*store->modelFolder(id) / "TextDecoder.mlmodelc" / "model.onnx") << "weights";
  }

  // The order of the members matters: the settings and the store are built from those above them,
  // and the page from both, while destruction runs the other way round.
  files::PrivateTempDir dir{"local-models-page"};
  VirtualScheduler scheduler;
  testing::PostedWork work;
  MemorySettingsStore defaults;
  MemorySecretStore keychain;
  SettingsModel settings{defaults, keychain, scheduler};
  // The test keeps its own pointer to the package it gives the store, so that it can change `hold`
  // while a download runs.
  std::shared_ptr<HeldWhisper> whisper = std::make_shared<HeldWhisper>();
  std::unique_ptr<LocalModelStore> store = std::make_unique<LocalModelStore>(
      scheduler, work.poster(), whisper, std::make_shared<NoParakeet>(), dir.path() / "Models");
  LocalModelSettingsModel page{settings, *store};
  static constexpr const char* kTiny = "openai_whisper-tiny";
  static constexpr const char* kBase = "openai_whisper-base";
};

TEST_F(LocalModelSettingsModelTest, RowsFollowADownloadFromStartToInstalledAndCancel) {
  EXPECT_TRUE(page.builtInSelected());
  EXPECT_EQ(page.rows().size(), 6);
  EXPECT_EQ(row(kTiny)["subtitle"], "76.6 MB · 99 languages · Fastest, roughest");
  EXPECT_FALSE(page.showsStorage());

  page.pressRow(kTiny);  // not installed: the press downloads
  // The package reports 0.5 and then waits, so this state lasts until `hold` is cleared and the
  // checks that follow do not race with the end of the download.
  ASSERT_TRUE(work.runUntil([&] { return row(kTiny)["progress"].toDouble() == 0.5; }));
  EXPECT_TRUE(row(kTiny)["downloading"].toBool());
  page.pressRow(kTiny);  // a running download is left alone
  whisper->hold = false;
  ASSERT_TRUE(work.runUntil([&] { return row(kTiny)["installed"].toBool(); }));
  EXPECT_FALSE(row(kTiny)["downloading"].toBool());
  EXPECT_FALSE(row(kTiny)["chosen"].toBool());  // a finished download does not choose the model
  EXPECT_TRUE(page.showsStorage());
  EXPECT_EQ(page.storageSubtitle(), "Across 1 downloaded model(s)");

  page.pressRow(kTiny);
  EXPECT_TRUE(row(kTiny)["chosen"].toBool());
  EXPECT_FALSE(page.builtInSelected());
  EXPECT_EQ(defaults.stringValue("localModelID"), kTiny);

  // Held again, or the second download could finish before the cancel reaches it.
  whisper->hold = true;
  page.download(kBase);
  ASSERT_TRUE(work.runUntil([&] { return row(kBase)["progress"].toDouble() == 0.5; }));
  page.cancelDownload(kBase);
  // No posted work runs between the cancel and this check: the row must stop showing the download
  // at once.
  EXPECT_FALSE(row(kBase)["downloading"].toBool());
  // The condition is never met, so this uses up its 100 ms. The package looks for the stop every 2
  // ms, which leaves time for it to throw and for its folder to be removed.
  work.runUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(*store->modelFolder(kBase)));
  // The package threw here as well, but a cancelled download must not be shown as a failed one.
  EXPECT_FALSE(row(kBase)["failed"].toBool());

  page.chooseBuiltIn();
  EXPECT_TRUE(page.builtInSelected());
  EXPECT_FALSE(row(kTiny)["chosen"].toBool());
}

// This build has no Whisper engine: the download fails with the package's own words, shown in
// place of the subtitle until the next try.
TEST_F(LocalModelSettingsModelTest, AFailedDownloadShowsItsMessage) {
  store = std::make_unique<LocalModelStore>(scheduler, work.poster(), unavailableWhisperPackage(),
                                            std::make_shared<NoParakeet>(), dir.path() / "Models");
  // A page is bound to one store when it is built, so the new store gets a page of its own.
  LocalModelSettingsModel failing(settings, *store);
  failing.download(kTiny);
  ASSERT_TRUE(work.runUntil([&] { return !store->failures().empty(); }));
  // Taken from the front because `row()` would ask the fixture's page; the Tiny model has the
  // first row.
  const QVariantMap tiny = failing.rows().front().toMap();
  EXPECT_TRUE(tiny["failed"].toBool());
  EXPECT_EQ(tiny["subtitle"], "This build has no on-device Whisper engine.");
  EXPECT_FALSE(tiny["installed"].toBool());
  EXPECT_FALSE(fs::exists(*store->modelFolder(kTiny)));
}

TEST_F(LocalModelSettingsModelTest, DeletingAsksFirstAndKeepsTheChoice) {
  install(kTiny);
  // The empty folder is enough for Parakeet to count as installed.
  fs::create_directories(*store->modelFolder(LocalModelStore::kParakeetId) / "Encoder.mlmodelc");
  page.appear();  // measures what is on disk
  EXPECT_EQ(page.storageSubtitle(), "Across 2 downloaded model(s)");  // Parakeet has no row, but counts
  page.pressRow(kTiny);

  page.requestDelete(kTiny);
  DeleteConfirmation& ask = *page.confirmation();
  ASSERT_TRUE(ask.presented());
  EXPECT_EQ(ask.title(), "Delete the Tiny model?");
  // The size is the catalogue's 76.6 MB, as in the row's subtitle, not the seven bytes that
  // `install` wrote.
  EXPECT_EQ(ask.message(), "It frees 76.6 MB. Using it again means downloading it again.");
  EXPECT_EQ(ask.confirmLabel(), "Delete model");
  ask.cancel();
  EXPECT_TRUE(row(kTiny)["installed"].toBool());

  page.requestDelete(kTiny);
  page.confirmation()->confirm();
  EXPECT_FALSE(row(kTiny)["installed"].toBool());
  EXPECT_FALSE(fs::exists(*store->modelFolder(kTiny)));
  EXPECT_EQ(settings.values().localModelID, kTiny);  // still named, so nothing shows as chosen
  EXPECT_FALSE(page.builtInSelected());
  for (const auto& r : page.rows()) EXPECT_FALSE(r.toMap()["chosen"].toBool());
  // Runs what is still posted while the store and the page exist.
  work.drain();
}

}  // namespace
}  // namespace quillory
