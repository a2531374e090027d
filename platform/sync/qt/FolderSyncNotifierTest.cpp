/*
 * Checks that a write through one store reaches an observer of a second store on the same folder
 * once the event loop runs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/sync/FolderSyncStore.h"
#include "platform/sync/qt/FolderSyncNotifier.h"

namespace quillory {
namespace {

TEST(FolderSyncNotifier, DeliversAnotherWritersChangeOnTheEventLoop) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  files::PrivateTempDir shared;
  MemorySettingsStore settingsA, settingsB;
  settingsA.set(FolderSyncStore::kFolderSetting, shared.path().string());
  settingsB.set(FolderSyncStore::kFolderSetting, shared.path().string());
  FolderSyncStore a(settingsA), b(settingsB);
  // Declared after `b`, which its slot refers to, so it is destroyed first.
  FolderSyncNotifier notifier(b);
  std::vector<std::string> heard;
  auto subscription = b.observeExternalChanges([&](const auto& keys) { heard = keys; });

  ASSERT_TRUE(a.setData("settings.v1", "{}"));
  QElapsedTimer waited;
  waited.start();
  // Ends at the first change heard or after ten seconds, so a lost notification fails the check
  // below.
  while (heard.empty() && waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  EXPECT_EQ(heard, std::vector<std::string>{"settings.v1"});
}

}  // namespace
}  // namespace quillory
