/*
 * Checks the settings stores through their public interface, then the Base64 coding used for data
 * values. Typed tests run the shared contract (typed reads, change notification, keeping aside)
 * against both the file and the memory store. The FileSettingsStore tests look at the file itself:
 * what survives reopening, what happens to entries or files that cannot be read, and how failed
 * writes are reported. The SettingsFileEditedElsewhere fixture rewrites the file under an open
 * store and compares what the store holds, what its observers heard and what is on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/defaults/Base64.h"
#include "platform/defaults/FileSettingsStore.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "platform/log/Logger.h"
#include "tests/support/SmallFileSystem.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The 250 ms past a whole second make the comparison fail for a store that rounds dates to
// seconds.
const Date kDate = Date(std::chrono::milliseconds(1'797'000'000'250));

// Writes one value for each alternative of SettingsValue; expectOneOfEach must list the same keys
// and values.
void storeOneOfEach(SettingsStore& store) {
  store.set("flag", true);
  store.set("count", std::int64_t{-42});
  // 0.1 has no exact binary form, so the exact comparison later also checks that the text form
  // loses no digits.
  store.set("ratio", 0.1);
  store.set("name", std::string("Grüße"));
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once.
  // Ten counts the nine bytes written plus the literal's terminating zero. The 0xff byte is not
  // valid UTF-8, so these bytes cannot stand in JSON as plain text.
  store.set("blob", SettingsData{std::string("\0\xff{\"a\":1}", 10)});
  store.set("words", StringList{"alpha", "beta"});
  store.set("rules", StringMap{{"com.example.mail", "email"}});
  store.set("when", kDate);
}

void expectOneOfEach(const SettingsStore& store) {
  EXPECT_EQ(store.boolValue("flag"), true);
  EXPECT_EQ(store.integerValue("count"), -42);
  EXPECT_EQ(store.doubleValue("ratio"), 0.1);
  EXPECT_EQ(store.stringValue("name"), "Grüße");
  EXPECT_EQ(store.dataValue("blob"), std::string("\0\xff{\"a\":1}", 10));
  EXPECT_EQ(store.stringListValue("words"), (StringList{"alpha", "beta"}));
  EXPECT_EQ(store.dictionaryValue("rules"), (StringMap{{"com.example.mail", "email"}}));
  EXPECT_EQ(store.dateValue("when"), kDate);
}

// Runs each typed test once per store type, on an empty store with a folder of its own.
template <typename Store>
class SettingsStoreKinds : public ::testing::Test {
 protected:
  files::PrivateTempDir dir;
  // Returned as the base class, so the shared tests can use only what SettingsStore itself offers.
  std::unique_ptr<SettingsStore> make() {
    if constexpr (std::is_same_v<Store, FileSettingsStore>) {
      return std::make_unique<FileSettingsStore>(dir.path() / "settings.json");
    } else {
      return std::make_unique<MemorySettingsStore>();
    }
  }
};
using StoreTypes = ::testing::Types<FileSettingsStore, MemorySettingsStore>;
TYPED_TEST_SUITE(SettingsStoreKinds, StoreTypes);

TYPED_TEST(SettingsStoreKinds, TypedReadsGiveNothingForAnotherType) {
  auto store = this->make();
  storeOneOfEach(*store);
  expectOneOfEach(*store);
  // Every typed read of a value of another type is absent; a double read of an integer is not.
  EXPECT_FALSE(store->boolValue("count"));
  // An integer read of 0.1 is absent, not cut down to 0.
  EXPECT_FALSE(store->integerValue("ratio"));
  EXPECT_FALSE(store->integerValue("flag"));
  EXPECT_EQ(store->doubleValue("count"), -42.0);
  // Text and data both hold a std::string inside, yet stay distinct types: neither can be read as
  // the other.
  EXPECT_FALSE(store->stringValue("blob"));
  EXPECT_FALSE(store->dataValue("name"));
  EXPECT_FALSE(store->stringListValue("rules"));
  EXPECT_FALSE(store->dictionaryValue("words"));
  EXPECT_FALSE(store->dateValue("ratio"));
  EXPECT_FALSE(store->stringValue("missing"));

  // A set may change the type of a key; the old type then reads as absent.
  store->set("count", std::string("now a string"));
  EXPECT_FALSE(store->integerValue("count"));
  store->remove("count");
  EXPECT_FALSE(store->contains("count"));
}

// Of the five calls made while subscribed, three change something: "a" becomes true, then false,
// then goes away. That gives the three entries expected.
TYPED_TEST(SettingsStoreKinds, ObserversHearRealChangesOnly) {
  auto store = this->make();
  std::vector<std::string> heard;
  auto subscription = store->observe([&](const std::string& key) { heard.push_back(key); });
  store->set("a", true);
  store->set("a", true);  // same value: no change
  store->set("a", false);
  store->remove("b");     // nothing to remove
  store->remove("a");
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "a", "a"}));
  // After the reset the next set still changes the store, but the count stays at three.
  subscription.reset();
  store->set("a", true);
  EXPECT_EQ(heard.size(), 3u);
}

TYPED_TEST(SettingsStoreKinds, KeepAsideNeverOverwritesAnEarlierOne) {
  auto store = this->make();
  // A key that holds nothing yields no new key and creates no entry.
  EXPECT_EQ(store->keepAside("customModes"), std::nullopt);
  store->set("customModes", SettingsData{"[broken"});
  EXPECT_EQ(store->keepAside("customModes"), "customModes.unreadable");
  // The second value has another type than the first, which shows that keeping aside moves the
  // value with its type: the first is read back as data, the second as a string.
  store->set("customModes", std::string("also broken"));
  EXPECT_EQ(store->keepAside("customModes"), "customModes.unreadable-2");
  EXPECT_FALSE(store->contains("customModes"));
  EXPECT_EQ(store->dataValue("customModes.unreadable"), "[broken");
  EXPECT_EQ(store->stringValue("customModes.unreadable-2"), "also broken");
}

// The inner block destroys the first store before the second opens, so the values can only come
// from the file. Parsing the file then pins its format: plain JSON where the type is evident, and
// a "$data" or "$dict" wrapper where JSON alone could not tell the types apart.
TEST(FileSettingsStore, EveryTypeSurvivesReopeningInReadableJson) {
  files::PrivateTempDir dir;
  const auto file = dir.path() / "settings.json";
  {
    FileSettingsStore store(file);
    storeOneOfEach(store);
  }
  FileSettingsStore reopened(file);
  expectOneOfEach(reopened);

  std::error_code ec;
  auto document = json::parse(*files::readFile(file, ec));
  ASSERT_TRUE(document);
  EXPECT_EQ((*document)["flag"], true);
  EXPECT_EQ((*document)["words"], json::Json::array({"alpha", "beta"}));
  EXPECT_EQ((*document)["blob"]["$data"], base64::encode(std::string("\0\xff{\"a\":1}", 10)));
  EXPECT_EQ((*document)["rules"]["$dict"]["com.example.mail"], "email");
  // The double must be a JSON number, not text.
  EXPECT_TRUE((*document)["ratio"].is_number_float());
}

TEST(FileSettingsStore, EntriesOfUnknownFormReadAbsentButAreKept) {
  files::PrivateTempDir dir;
  const auto file = dir.path() / "settings.json";
  // Each entry fails in its own way: a list that is not all strings, an unknown wrapper, text that
  // is not Base64, a date out of range, and numbers too large for a double. The 400 nines exceed
  // the largest double, about 1.8e308, without using an exponent.
  files::writeAtomically(file, R"({"mixed": [1, "a"], "odd": {"$future": 3}, "bad": {"$data": "!!"},
                                  "far": {"$date": 1e300}, "huge": [1, {"a": -1e999}], "digits": )" +
                                   std::string(400, '9') + "}");
  FileSettingsStore store(file);
  EXPECT_FALSE(store.contains("mixed"));
  EXPECT_FALSE(store.dataValue("bad"));
  EXPECT_FALSE(store.dateValue("far"));  // beyond the clock
  // These writes make the store rewrite the file, which is when entries it could not read would
  // get lost.
  store.set("new", std::int64_t{1});
  // An unreadable entry is kept only until its own key is set.
  store.set("bad", std::string("replaced"));

  std::error_code ec;
  auto document = json::parse(*files::readFile(file, ec));
  ASSERT_TRUE(document);
  EXPECT_EQ((*document)["mixed"], json::Json::parse(R"([1, "a"])"));
  EXPECT_EQ((*document)["odd"], json::Json::parse(R"({"$future": 3})"));
  EXPECT_EQ((*document)["far"]["$date"], 1e300);
  // A number past a double has no value to write back: its entry stays, the number as null.
  EXPECT_EQ((*document)["huge"], json::Json::parse(R"([1, {"a": null}])"));
  EXPECT_EQ((*document)["digits"], nullptr);
  EXPECT_EQ((*document)["bad"], "replaced");
  EXPECT_EQ((*document)["new"], 1);
}

TEST(FileSettingsStore, UnreadableFileIsMovedAsideNotOverwritten) {
  ScopedLogCapture capture;
  files::PrivateTempDir dir;
  const auto file = dir.path() / "settings.json";
  // The last: arrays nested 80,000 deep, which once overflowed the stack at every start.
  const std::string deep = "{\"autoPaste\": true, \"x\": " + std::string(80'000, '[') + std::string(80'000, ']') + "}";
  // The cases are a text cut off midway, valid JSON whose top level is not an object, and an
  // object that is complete but nested too deep. In each, even an "autoPaste" that stands readable
  // at the front must not be taken over.
  for (const std::string& broken : {std::string("{\"autoPaste\": tru"), std::string("[1, 2]"), deep}) {
    files::writeAtomically(file, broken);
    FileSettingsStore store(file);
    EXPECT_FALSE(store.contains("autoPaste"));
    ASSERT_TRUE(store.keptAsidePath()) << broken;
    std::error_code ec;
    // The kept file must hold the broken text byte for byte, so a user can still repair it by
    // hand.
    EXPECT_EQ(files::readFile(*store.keptAsidePath(), ec), broken);
    store.set("autoPaste", false);
    // A second store on the same path reads what the first one wrote, which shows that saving
    // works again after the broken file was moved.
    EXPECT_EQ(FileSettingsStore(file).boolValue("autoPaste"), false);
    fs::remove(file);
  }
}

TEST(FileSettingsStore, FailedWriteKeepsTheValueAndSaysWhy) {
  ScopedLogCapture capture;
  files::PrivateTempDir dir;
  // A regular file where the folder should be makes the write fail for root too, which a missing
  // write permission would not.
  files::writeAtomically(dir.path() / "blocker", "a file, not a folder");
  FileSettingsStore store(dir.path() / "blocker" / "settings.json");
  store.set("autoPaste", true);
  EXPECT_EQ(store.boolValue("autoPaste"), true);
  ASSERT_TRUE(store.lastWriteError());
  EXPECT_NE(store.lastWriteError()->find("could not be saved"), std::string::npos);
  // The failure must also reach the log as an error, besides being available from lastWriteError.
  ASSERT_FALSE(capture.sink().records().empty());
  EXPECT_EQ(capture.sink().records().back().level, LogLevel::Error);
}

// On a real full disk, with nothing free and with less free than the file takes: the value is
// kept in memory, the error names settings.json (not the temporary file) and the disk's reason,
// and a write tried again once there is room saves it.
TEST(FileSettingsStore, AChangeOnAFullDiskIsKeptNamedAndSavedAgain) {
  ScopedLogCapture capture;
  // With 0 bytes free nothing can be written; with 2048 a write can begin but not finish, since
  // 400 words of ten letters take over 4000 bytes.
  for (const std::uint64_t free : {std::uint64_t{0}, std::uint64_t{2048}}) {
    SCOPED_TRACE(free);
    testing::SmallFileSystem disk(testing::SmallFileSystem::Kind::tmpfs, 256 << 10);
    // Where the small disk cannot be mounted, the test is skipped rather than failed.
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
    const auto file = disk.path() / "Quillory" / "settings.json";
    fs::create_directories(file.parent_path());
    {
      FileSettingsStore store(file);
      // Written while there is still room, so that the failing save later has to write this long
      // list again.
      store.set("words", StringList(400, "vocabulary"));
      EXPECT_TRUE(store.saveAgain());  // nothing failed: nothing to write
    }
    disk.leaveFree(free);
    FileSettingsStore store(file);
    store.set("autoPaste", true);
    EXPECT_EQ(store.boolValue("autoPaste"), true);
    ASSERT_TRUE(store.lastWriteError());
    const std::string& error = *store.lastWriteError();
    EXPECT_NE(error.find(file.string() + ": No space left on device"), std::string::npos) << error;
    EXPECT_EQ(error.find(".tmp-"), std::string::npos) << error;
    EXPECT_FALSE(store.saveAgain());
    // A fresh store sees the file as it was before the failed save: the old content is intact and
    // the new key is not there.
    EXPECT_FALSE(FileSettingsStore(file).contains("autoPaste"));

    disk.freeRoom();
    // The same store saves the value it kept in memory, with no new set, and the error is cleared.
    EXPECT_TRUE(store.saveAgain());
    EXPECT_FALSE(store.lastWriteError());
    EXPECT_EQ(FileSettingsStore(file).boolValue("autoPaste"), true);
    // The list from before the failure must still be complete, so the retry wrote the whole
    // content and not just the changed key.
    EXPECT_EQ(FileSettingsStore(file).stringListValue("words")->size(), 400u);
  }
}

// What another program writes while the store is open: read when told, and never overwritten.
class SettingsFileEditedElsewhere : public ::testing::Test {
 protected:
  files::PrivateTempDir dir;
  fs::path file = dir.path() / "settings.json";
  std::unique_ptr<FileSettingsStore> store;
  std::vector<std::string> keysHeard, externalHeard;
  // Declared last, so the subscriptions end before the vectors their callbacks write to are
  // destroyed.
  Subscription keys, external;

  void SetUp() override {
    // The file must exist before the store opens, because the tests describe later edits as
    // differences from these three values.
    files::writeAtomically(file, R"({"autoPaste": true, "language": "en", "words": ["a"]})");
    store = std::make_unique<FileSettingsStore>(file);
    keys = store->observe([this](const std::string& key) { keysHeard.push_back(key); });
    external = store->observeExternalChanges([this](const auto& changed) {
      externalHeard.insert(externalHeard.end(), changed.begin(), changed.end());
    });
  }
  // Reads the file directly, past what the store holds in memory. Text that does not parse gives a
  // null document.
  json::Json onDisk() const {
    std::error_code ec;
    return json::parse(*files::readFile(file, ec)).value_or(json::Json());
  }
  // The order of keys within a batch is not part of the contract, so lists are compared sorted.
  static std::vector<std::string> sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

TEST_F(SettingsFileEditedElsewhere, ChangesAreReadAndToldOnceOwnWritesAreNot) {
  // Without a valid handle there would be no events to process, and the checks below would fail
  // for an unrelated reason.
  ASSERT_GE(store->notificationHandle(), 0);
  store->set("vocabulary", std::string("Quillory"));
  store->processNotifications();
  EXPECT_TRUE(externalHeard.empty());  // the store's own write comes back as an event

  // The store's own set was told to the key observer, so the list is emptied before the outside
  // edit.
  keysHeard.clear();
  // Changed, removed, added, unchanged, and a form this version does not know.
  files::writeAtomically(file, R"({"autoPaste": false, "vocabulary": "Quillory", "words": ["a"],
                                   "stopAfterSilence": 2.5, "odd": {"$future": 1}, "far": 1e999})");
  store->processNotifications();
  EXPECT_EQ(store->boolValue("autoPaste"), false);
  EXPECT_FALSE(store->contains("language"));
  EXPECT_EQ(store->doubleValue("stopAfterSilence"), 2.5);
  // Against the values held before, "autoPaste" differs, "language" is gone and "stopAfterSilence"
  // is new. "vocabulary" and "words" are equal, and the two unreadable entries have no value to
  // tell about.
  const std::vector<std::string> expected{"autoPaste", "language", "stopAfterSilence"};
  EXPECT_EQ(sorted(externalHeard), expected);
  EXPECT_EQ(sorted(keysHeard), expected);

  externalHeard.clear();
  store->processNotifications();  // nothing new
  EXPECT_TRUE(externalHeard.empty());
  // An own write after the edit must carry along the entries the store could not read.
  store->set("autoPaste", true);
  EXPECT_EQ(onDisk()["odd"], json::Json::parse(R"({"$future": 1})"));
  EXPECT_TRUE(onDisk().contains("far"));  // a number past a double is one unreadable value
}

TEST_F(SettingsFileEditedElsewhere, AWriteBeforeTheNotificationKeepsTheOtherProgramsValues) {
  files::writeAtomically(file, R"({"autoPaste": false, "language": "de", "words": ["a"]})");
  // The set has to take in the file's newer content before it writes; writing only what it
  // remembers would put "language" back to "en".
  store->set("vocabulary", std::string("Quillory"));  // not yet told of the edit
  const json::Json disk = onDisk();
  EXPECT_EQ(disk["autoPaste"], false);
  EXPECT_EQ(disk["language"], "de");
  EXPECT_EQ(disk["vocabulary"], "Quillory");
  EXPECT_EQ(store->stringValue("language"), "de");
  // "vocabulary" is missing here because this store changed it itself.
  EXPECT_EQ(sorted(externalHeard), (std::vector<std::string>{"autoPaste", "language"}));

  // The same key changed there and here: this change is the newer one and is told once.
  externalHeard.clear();
  keysHeard.clear();
  // Compared with what the store now holds, only "language" differs, and that is the key set next.
  // The outside value "fr" is therefore replaced without being told to anyone.
  files::writeAtomically(file, R"({"autoPaste": false, "language": "fr", "words": ["a"], "vocabulary": "Quillory"})");
  store->set("language", std::string("it"));
  EXPECT_EQ(onDisk()["language"], "it");
  EXPECT_TRUE(externalHeard.empty());
  EXPECT_EQ(keysHeard, std::vector<std::string>{"language"});
}

TEST_F(SettingsFileEditedElsewhere, AnUnparseableEditIsKeptAsideNotOverwrittenAndARemovedFileWrittenAnew) {
  ScopedLogCapture capture;
  files::writeAtomically(file, R"({"autoPaste": fals)");
  store->processNotifications();
  // A half-written or broken edit is no reason to drop values already loaded.
  EXPECT_EQ(store->boolValue("autoPaste"), true);  // what it held stays
  EXPECT_TRUE(externalHeard.empty());
  // The broken text still sits at the settings path, and this write needs that path, so the text
  // has to be moved aside first.
  store->set("language", std::string("de"));
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("settings.json.unreadable")) aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  std::error_code ec;
  EXPECT_EQ(files::readFile(aside[0], ec), R"({"autoPaste": fals)");
  // Comes from memory, as the file on disk could not supply it.
  EXPECT_EQ(onDisk()["autoPaste"], true);
  EXPECT_EQ(onDisk()["language"], "de");

  // A deleted file does not count as deleting each setting: the values stay, and the next set
  // writes them out again.
  fs::remove(file);
  store->processNotifications();
  EXPECT_EQ(store->boolValue("autoPaste"), true);
  store->set("vocabulary", std::string("x"));
  EXPECT_EQ(onDisk()["autoPaste"], true);
}

TEST(Base64, RoundTripsAndRefusesMalformedText) {
  // Lengths 0 to 4 cover both kinds of padding and none. The last case has a zero byte and
  // produces "/", which the URL-safe alphabet replaces.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {std::string("\0\xfb\xff", 3), "APv/"}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(base64::encode(bytes), text);
    EXPECT_EQ(base64::decode(text), bytes);
  }
  // In order: padding too short, text after the padding, a lone character that holds less than a
  // byte, a trailing line break, a URL-safe character, and padding in front.
  for (const char* bad : {"Zg=", "Zg==Zg==", "Z===", "Zm9v\n", "Zm-v", "=Zm9"}) {
    EXPECT_FALSE(base64::decode(bad)) << bad;
  }
}

}  // namespace
}  // namespace quillory
