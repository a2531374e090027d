/*
 * Rewrites a settings file under an open store and runs the Qt event loop until the store's
 * external observer hears of it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/defaults/FileSettingsStore.h"
#include "platform/defaults/qt/SettingsFileNotifier.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

TEST(SettingsFileNotifier, DeliversAnotherProgramsEditOnTheEventLoop) {
  int argc = 0;
  // Created first, because socket notifiers need a running thread's event dispatcher.
  QCoreApplication app(argc, nullptr);
  files::PrivateTempDir dir;
  FileSettingsStore store(dir.path() / "settings.json");
  store.set("autoPaste", true);
  SettingsFileNotifier notifier(store);
  std::vector<std::string> heard;
  auto subscription = store.observeExternalChanges([&](const auto& keys) { heard = keys; });

  files::writeAtomically(dir.path() / "settings.json", R"({"autoPaste": false})");
  QElapsedTimer waited;
  waited.start();
  // Gives up after ten seconds, so a lost notification fails the check below instead of hanging
  // the run.
  while (heard.empty() && waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  EXPECT_EQ(heard, std::vector<std::string>{"autoPaste"});
  EXPECT_EQ(store.boolValue("autoPaste"), false);
}

}  // namespace
}  // namespace quillory
