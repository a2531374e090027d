/*
 * Tests the folder store on real temporary folders and the memory store on a shared cloud. Most
 * folder tests use a Device, whose takeHeard first reads the pending inotify events and then
 * empties the list of heard keys, so that one check does not see the keys of the one before. There
 * are no waits: the kernel queues the events while the file operations run, and the memory store
 * notifies inside setData.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/sync/FolderSyncStore.h"
#include "platform/sync/MemorySyncStore.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;
using Keys = std::vector<std::string>;

// One computer: its own settings naming the shared folder, its own store, what it heard.
struct Device {
  // The body runs after the members are built, so the store already observes the settings and
  // starts watching as soon as the folder is set. Keys already lying in the folder would land in
  // heard at this point.
  explicit Device(const fs::path& folder) {
    settings.set(FolderSyncStore::kFolderSetting, folder.string());
  }
  Keys takeHeard() {
    store.processNotifications();
    return std::exchange(heard, {});
  }
  // The order matters: the store keeps a reference to settings, and the subscription writes to
  // heard. Being last, the subscription is the first to be destroyed.
  MemorySettingsStore settings;
  FolderSyncStore store{settings};
  Keys heard;
  Subscription subscription = store.observeExternalChanges([this](const Keys& keys) {
    heard.insert(heard.end(), keys.begin(), keys.end());
  });
};

TEST(FolderSyncStore, UnavailableWithoutAUsableFolder) {
  files::PrivateTempDir dir;
  files::writeAtomically(dir.path() / "file", "x");
  // Each setting fails at another check in folder(): none set, not absolute, not existing, not a
  // directory.
  for (std::string setting : {std::string(), std::string("relative/folder"),
                              (dir.path() / "missing").string(), (dir.path() / "file").string()}) {
    MemorySettingsStore settings;
    if (!setting.empty()) settings.set(FolderSyncStore::kFolderSetting, setting);
    FolderSyncStore store(settings);
    EXPECT_FALSE(store.synchronize()) << setting;
    EXPECT_FALSE(store.setData("settings.v1", "{}")) << setting;
    EXPECT_EQ(store.data("settings.v1"), std::nullopt) << setting;
  }
  MemorySettingsStore settings;
  settings.set(FolderSyncStore::kFolderSetting, std::int64_t{3});  // wrong type: not set
  EXPECT_FALSE(FolderSyncStore(settings).synchronize());
}

TEST(FolderSyncStore, TwoInstancesSeeEachOthersWritesButNotTheirOwn) {
  files::PrivateTempDir shared;
  Device a(shared.path()), b(shared.path());
  ASSERT_TRUE(a.store.synchronize());
  ASSERT_TRUE(b.store.synchronize());

  ASSERT_TRUE(a.store.setData("history.v1", "from a"));
  // The rename did reach A's own watch, but the count made in setData absorbed it.
  EXPECT_EQ(a.takeHeard(), Keys{});
  EXPECT_EQ(b.takeHeard(), Keys{"history.v1"});
  EXPECT_EQ(b.store.data("history.v1"), "from a");

  // B writes, then A writes the same key before it looked at its notifications: B's change must
  // still reach A, although the file now holds A's own value.
  ASSERT_TRUE(b.store.setData("history.v1", "from b"));
  ASSERT_TRUE(a.store.setData("history.v1", "from a again"));
  ASSERT_TRUE(a.store.setData("settings.v1", "settings"));
  // A's queue holds two renames of history.v1 against a count of 1: B's is absorbed and A's own is
  // reported in its place. The rename of settings.v1 meets its own count and disappears.
  EXPECT_EQ(a.takeHeard(), Keys{"history.v1"});
  // B's count absorbs B's own earlier rename, which leaves A's two writes in the order they were
  // made.
  EXPECT_EQ(b.takeHeard(), (Keys{"history.v1", "settings.v1"}));
  EXPECT_EQ(a.store.data("history.v1"), "from a again");

  // One file per key, nothing left beside them.
  Keys files;
  for (const auto& entry : fs::directory_iterator(shared.path())) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (Keys{"history.v1", "settings.v1"}));
}

TEST(FolderSyncStore, ReportsOtherToolsWritesAndRemovalsButNotTheirTemporaryFiles) {
  files::PrivateTempDir shared;
  Device a(shared.path());
  ASSERT_TRUE(a.store.synchronize());
  {
    // The inner block closes the stream, and the close is what produces the event for a file
    // written in place.
    std::ofstream inPlace(shared.path() / "settings.v1");  // written in place, not renamed
    inPlace << "{}";
  }
  std::ofstream(shared.path() / ".settings.v1.syncthing.tmp") << "partial";
  // The events under the temporary name are dropped because it starts with a dot; the move to the
  // final name is what gets reported.
  fs::rename(shared.path() / ".settings.v1.syncthing.tmp", shared.path() / "history.v1");
  // The order is that of the events, not of the alphabet as in a full listing.
  EXPECT_EQ(a.takeHeard(), (Keys{"settings.v1", "history.v1"}));
  fs::remove(shared.path() / "history.v1");
  // A removal is announced like any other change; the observer learns that the value is gone by
  // reading it.
  EXPECT_EQ(a.takeHeard(), Keys{"history.v1"});
  EXPECT_EQ(a.store.data("history.v1"), std::nullopt);
}

TEST(FolderSyncStore, KeysMustBePlainNamesAndLinksAreNotFollowed) {
  files::PrivateTempDir root;
  // The shared folder lies one level down, so that a "../escape" that got through would show up in
  // root, where it is looked for below.
  const auto shared = root.path() / "shared";
  fs::create_directory(shared);
  Device a(shared);
  ASSERT_TRUE(a.store.synchronize());
  for (const char* bad : {"", ".", "..", "../escape", "a/b", ".hidden", "/etc/passwd"}) {
    EXPECT_FALSE(a.store.setData(bad, "x")) << bad;
    EXPECT_EQ(a.store.data(bad), std::nullopt) << bad;
  }
  EXPECT_FALSE(fs::exists(root.path() / "escape"));

  files::writeAtomically(root.path() / "outside", "private");
  // The link has a valid key name and a readable target, so what makes the read fail is the
  // refusal to follow links.
  fs::create_symlink(root.path() / "outside", shared / "history.v1");
  EXPECT_EQ(a.store.data("history.v1"), std::nullopt);
}

// Only a key with nothing under its name is absent: whatever is there but cannot be read is
// reported as such, so that nobody writes over it.
TEST(FolderSyncStore, WhatCannotBeReadIsNotAbsent) {
  files::PrivateTempDir shared;
  Device a(shared.path());
  const auto at = [&](const char* key) { return shared.path() / key; };
  files::writeAtomically(at("plain"), "value");
  files::writeAtomically(shared.path() / "elsewhere", "value");
  fs::create_symlink(shared.path() / "elsewhere", at("link"));
  // A FIFO with no writer would block an ordinary open for reading, so a store that opened it that
  // way would hang this test.
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  fs::create_directory(at("folder"));
  files::writeAtomically(at("limit"), "");
  // Resizing gives the file its length without writing the content. The limit is inclusive: 16 *
  // 1024 * 1024 = 16777216 bytes are still read, and one byte more is refused.
  fs::resize_file(at("limit"), FolderSyncStore::kMaxValueBytes);
  files::writeAtomically(at("large"), "");
  fs::resize_file(at("large"), FolderSyncStore::kMaxValueBytes + 1);

  using State = SyncValue::State;
  const struct {
    const char* key;
    State state;
  } cases[] = {{"missing", State::absent}, {"plain", State::present},    {"limit", State::present},
               {"large", State::unreadable}, {"link", State::unreadable}, {"fifo", State::unreadable},
               {"folder", State::unreadable}};
  for (const auto& c : cases) {
    EXPECT_EQ(a.store.value(c.key).state, c.state) << c.key;
    // The location is given even for keys that are missing or unreadable, so that the user can be
    // pointed to the place.
    EXPECT_EQ(a.store.location(c.key), at(c.key).string());
  }
  EXPECT_EQ(a.store.value("plain").bytes, "value");
}

TEST(FolderSyncStore, PointingTheSettingElsewhereReportsWhatIsThere) {
  files::PrivateTempDir first, second;
  files::writeAtomically(second.path() / "settings.v1", "theirs");
  // Starts with a dot, so the listing of the new folder must leave it out.
  files::writeAtomically(second.path() / ".tmp-partial", "ignored");
  Device a(first.path());
  ASSERT_TRUE(a.store.synchronize());
  a.settings.set(FolderSyncStore::kFolderSetting, second.path().string());
  // Read without takeHeard: the keys are reported while the setting is being changed, not through
  // inotify.
  EXPECT_EQ(a.heard, Keys{"settings.v1"});
  EXPECT_EQ(a.store.data("settings.v1"), "theirs");
  // Changes in the folder left behind are no longer reported.
  files::writeAtomically(first.path() / "history.v1", "old folder");
  // settings.v1 is still in the list from the change of folder, which nothing has emptied yet.
  // What counts is that history.v1 is not there.
  EXPECT_EQ(a.takeHeard(), Keys{"settings.v1"});
  a.settings.remove(FolderSyncStore::kFolderSetting);
  EXPECT_FALSE(a.store.synchronize());
}

TEST(MemorySyncStore, DevicesOfOneCloudHearEachOther) {
  auto cloud = std::make_shared<MemorySyncCloud>();
  MemorySyncStore a(cloud), b(cloud);
  Keys heardByA, heardByB;
  // Each call replaces the list, so it shows the last notification rather than a sum of them.
  auto sa = a.observeExternalChanges([&](const Keys& k) { heardByA = k; });
  auto sb = b.observeExternalChanges([&](const Keys& k) { heardByB = k; });
  ASSERT_TRUE(a.setData("settings.v1", "value"));
  EXPECT_EQ(heardByA, Keys{});
  EXPECT_EQ(heardByB, Keys{"settings.v1"});
  EXPECT_EQ(b.data("settings.v1"), "value");

  cloud->setAvailable(false);
  EXPECT_FALSE(b.synchronize());
  EXPECT_FALSE(b.setData("settings.v1", "other"));
  // The cloud still holds "value", but while it is unavailable a store reports the key as absent.
  EXPECT_EQ(b.data("settings.v1"), std::nullopt);
}

}  // namespace
}  // namespace quillory
