/*
 * Runs the staging and swap code on real files, real signatures and a real "/bin/sh", inside a
 * temporary folder made for each test. Archives are built in memory and signed, then pass through
 * `stage`, which repeats the download order: name a file, write it, feed the signature check,
 * verify. The first group of tests compares the text of the error thrown, with an empty text
 * meaning success. The second group starts from a copy already staged beside an older installed
 * one, and judges the swap by what is left on disk and by a log that the copies' programs append
 * to when they run.
 */
#include "app/updater/UpdateStaging.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <chrono>
#include <thread>

#include "app/updater/UpdateError.h"
#include "app/updater/UpdateTestArchives.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;
using testing::copyEntries;
using testing::makeZip;
using testing::ZipEntry;

// Googletest builds a new fixture object for each test, so the folder and the key pair are fresh
// each time and no test sees another's work root.
class UpdateStagingTest : public ::testing::Test {
 protected:
  // Builds a new object on each call. That is enough because what one step leaves for the next
  // lies on disk in the work root, so a copy staged through one object can be installed through
  // another.
  UpdateStaging staging() const {
    Updater updater{.publicKey = key.publicKey, .currentBuild = 100};
    // The space in the name makes the swap script's quoting matter: an unquoted path would split
    // into two words in the shell.
    return UpdateStaging(updater, dir.path() / "work root");
  }
  // The message of the UpdateError `work` throws; empty when it throws none.
  template <typename Work>
  static std::string failure(Work work) {
    // Only UpdateError is turned into text. Any other exception, such as a filesystem_error,
    // passes through and fails the test instead of being taken for a refusal.
    try {
      work();
    } catch (const UpdateError& error) {
      return error.what();
    }
    return {};
  }
  // Verifies `bytes` as the download of `release` hands them over: in a file of the work root,
  // read by the signature check.
  InstalledCopy stage(const std::string& bytes, const Release& release) const {
    const UpdateStaging made = staging();
    // This call also clears earlier attempts, so each `stage` deletes the copy that the previous
    // one returned. A test that needs two staged copies at once can't get them here.
    const fs::path archive = made.newArchiveFile();
    files::writeAtomically(archive, bytes);
    ArchiveSignature signature(key.publicKey, release);
    // The check must have read the same bytes that lie in the file before `verify` is called,
    // because `verify` takes its verdict from this object.
    signature.add(bytes);
    return made.verify(archive, signature, release);
  }
  // Signs whatever it is given, so a refusal seen through this helper comes from a check after the
  // signature. `build` is what the release claims, which may differ from the build written inside
  // the archive.
  std::string verifyFailure(const std::string& archive, std::int64_t build = 120) const {
    return failure([&] { stage(archive, key.release(archive, build)); });
  }

  files::PrivateTempDir dir{"quillory-update-test"};
  testing::SigningKey key;
};

// One text for a wrong length, an unreadable signature and a wrong key alike, so the table below
// can expect the same message in each row.
constexpr const char* kSignatureMessage = "The update's signature doesn't match. It was not installed.";

TEST_F(UpdateStagingTest, OnlyTheExactSignedArchiveReachesTheDisk) {
  const std::string archive = makeZip(copyEntries(Updater::kIdentifier, 120));
  const Release good = key.release(archive, 120);
  testing::SigningKey other;
  // Each row changes either the bytes or the release and leaves the other as it was, so only one
  // thing can cause the refusal.
  struct Case {
    const char* what;
    std::string bytes;
    Release release;
  };
  Release withBreak = good;
  withBreak.signature.insert(10, "\n");
  Release notBase64 = good;
  notBase64.signature = "%%%";
  // Twelve base64 characters give nine bytes, while an Ed25519 signature has 64. The text is valid
  // base64, so it gets past the decoding that "%%%" fails at.
  Release shortSignature = good;
  shortSignature.signature = "c2lnbmF0dXJl";
  const Case cases[] = {
      {"one byte short", archive.substr(0, archive.size() - 1), good},
      {"one byte more", archive + "x", good},
      {"tampered", std::string(archive).replace(40, 1, "\x01"), good},
      {"line break in the signature", archive, withBreak},
      {"not base64", archive, notBase64},
      {"signature of the wrong length", archive, shortSignature},
      {"another key", archive, other.release(archive, 120)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(failure([&] { stage(c.bytes, c.release); }), kSignatureMessage);
    EXPECT_TRUE(fs::is_empty(dir.path() / "work root"));  // the archive gone, nothing unpacked
  }
  // The untouched pair must pass, or the refusals above would prove nothing about the changes made
  // in them.
  const InstalledCopy staged = stage(archive, good);
  EXPECT_EQ(staged.build, 120);
  EXPECT_EQ(staged.folder.filename(), "Quillory");
  // The copy lies two levels down, as work root, random work folder, "Quillory". The swap tests
  // rely on this when they take the parent of `staged.folder` as the work folder.
  EXPECT_EQ(staged.folder.parent_path().parent_path(), dir.path() / "work root");
  EXPECT_EQ(fs::status(dir.path() / "work root").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(staged.folder.parent_path()).permissions(), fs::perms::owner_all);
}

TEST_F(UpdateStagingTest, ArchiveEntriesThatLeaveTheWorkFolderAreRefused) {
  struct Case {
    // `reason` is the text after the common prefix "Couldn't unpack the update: ".
    const char* what;
    std::vector<ZipEntry> extra;
    const char* reason;  // null: accepted
  };
  // Twenty "d/" read as text are twenty folders down, which twenty-one ".." leave by one; on the
  // disk each "d" is the "Quillory" folder itself, and the ".." climb to the root.
  std::string throughLinks;
  for (int i = 0; i < 20; ++i) throughLinks += "d/";
  for (int i = 0; i < 21; ++i) throughLinks += "../";
  // A chain that leads nowhere while it is checked, and to a place of the shared temporary
  // folder once installed deep enough.
  std::string dangling;
  for (int i = 0; i < 12; ++i) dangling += "d/";
  for (int i = 0; i < 13; ++i) dangling += "../";
  dangling += "tmp/rel-evil-lib";
  // Stepping through this link goes no deeper, yet a ".." after it still climbs. So "d/.." is the
  // work folder and is refused, while "bin/.." comes back to "Quillory" and is accepted. Counting
  // path parts as text would treat the two alike.
  const ZipEntry self{.path = "Quillory/d", .linkTarget = "."};
  // Links are judged by where they end after all other links are followed. With "d" leading to
  // "bin", "d/../release.json" goes to "bin", up to "Quillory", then to a listed file, and passes.
  // A target that is missing from the archive, lies behind a file or never ends counts as leading
  // out too.
  const Case cases[] = {
      {"absolute", {{.path = "/tmp/quillory-evil", .content = "x"}}, "the entry /tmp/quillory-evil lies outside the update"},
      {"dot dot", {{.path = "Quillory/../../evil", .content = "x"}}, "the entry Quillory/../../evil lies outside the update"},
      {"link out", {{.path = "Quillory/lib", .linkTarget = "../../.."}}, "the link Quillory/lib leads out of the update"},
      {"absolute link", {{.path = "Quillory/etc", .linkTarget = "/etc"}}, "the link Quillory/etc leads out of the update"},
      {"link inside", {{.path = "Quillory/share", .linkTarget = "bin"}}, nullptr},
      {"link through an earlier link",
       {{.path = "Quillory/d", .linkTarget = "."}, {.path = "Quillory/esc", .linkTarget = throughLinks + "etc"}},
       "the link Quillory/esc leads out of the update"},
      {"link through a later link",
       {{.path = "Quillory/esc", .linkTarget = "x/x/../../.."}, {.path = "Quillory/x", .linkTarget = "."}},
       "the link Quillory/esc leads out of the update"},
      {"links through links that stay inside",
       {{.path = "Quillory/d", .linkTarget = "bin"}, {.path = "Quillory/up", .linkTarget = "d/../release.json"}},
       nullptr},
      {"through a link to its own folder", {self, {.path = "Quillory/esc", .linkTarget = "d/d/../../../etc"}},
       "the link Quillory/esc leads out of the update"},
      {"to a home folder's .ssh", {self, {.path = "Quillory/k", .linkTarget = "d/../../.ssh"}},
       "the link Quillory/k leads out of the update"},
      {"to the install's parent", {self, {.path = "Quillory/up", .linkTarget = "d/.."}},
       "the link Quillory/up leads out of the update"},
      {"to its own folder through a folder", {{.path = "Quillory/up", .linkTarget = "bin/.."}}, nullptr},
      {"to its own folder", {self}, nullptr},
      {"to a folder, with a slash", {{.path = "Quillory/b", .linkTarget = "bin/"}}, nullptr},
      {"to the work folder", {{.path = "Quillory/work", .linkTarget = ".."}}, "the link Quillory/work leads out of the update"},
      {"dangling", {{.path = "Quillory/lib", .linkTarget = dangling}}, "the link Quillory/lib leads out of the update"},
      {"dangling, through its own folder", {self, {.path = "Quillory/lib", .linkTarget = dangling}},
       "the link Quillory/lib leads out of the update"},
      {"to nothing listed", {{.path = "Quillory/lib", .linkTarget = "bin/missing"}},
       "the link Quillory/lib leads out of the update"},
      {"through a file", {{.path = "Quillory/up", .linkTarget = "release.json/../bin"}},
       "the link Quillory/up leads out of the update"},
      {"in a loop", {{.path = "Quillory/a", .linkTarget = "b"}, {.path = "Quillory/b", .linkTarget = "a"}},
       "the link Quillory/a leads out of the update"},
      {"at the top", {{.path = "Other", .linkTarget = "Quillory"}}, "the link Other leads out of the update"},
      {"a file through a link", {{.path = "Quillory/b", .linkTarget = "bin"}, {.path = "Quillory/b/x", .content = "x"}},
       "the entry Quillory/b/x overlaps another entry"},
      {"a file listed twice", {{.path = "Quillory/release.json", .content = "{}"}},
       "the entry Quillory/release.json overlaps another entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto entries = copyEntries(Updater::kIdentifier, 120);
    // The extra entries follow a complete, valid copy, so a row without a reason passes every
    // later check as well, and "release.json" in the last row is a true duplicate. The order
    // inside a row is kept, which the earlier-link and later-link rows depend on.
    entries.insert(entries.end(), c.extra.begin(), c.extra.end());
    const std::string message = verifyFailure(makeZip(entries));
    if (c.reason) {
      EXPECT_EQ(message, std::string("Couldn't unpack the update: ") + c.reason);
    } else {
      EXPECT_EQ(message, "");
    }
  }
  EXPECT_FALSE(fs::exists("/tmp/quillory-evil"));
  EXPECT_FALSE(fs::exists(dir.path() / "evil"));
  // These bytes are signed like the rest and so reach the unpacking. Only the prefix is compared,
  // because the remainder of the message is not fixed here.
  EXPECT_NE(verifyFailure("not a zip at all").find("Couldn't unpack the update: "), std::string::npos);
}

TEST_F(UpdateStagingTest, TheArchiveMustHoldOneQuilloryOfThisIdentifierAndBuild) {
  const std::string doesNotContain = "The update doesn't contain Quillory.";
  const std::string notTheBuild = "The update isn't the Quillory build it claims to be.";
  auto two = copyEntries(Updater::kIdentifier, 120);
  two.push_back({.path = "Other/", .folder = true});
  auto renamed = copyEntries(Updater::kIdentifier, 120);
  // The first eight characters are "Quillory" in each path, so this renames the top folder and
  // keeps what follows: "Quillory/bin/" becomes "Quillory-1.2/bin/".
  for (ZipEntry& entry : renamed) entry.path.replace(0, 8, "Quillory-1.2");
  auto nested = copyEntries(Updater::kIdentifier, 120);
  for (ZipEntry& entry : nested) entry.path = "folder/" + entry.path;
  auto noProgram = copyEntries(Updater::kIdentifier, 120);
  // Index 2 is "Quillory/bin/quillory" in the order `copyEntries` lists them. Reordering that list
  // would remove a different entry here.
  noProgram.erase(noProgram.begin() + 2);

  EXPECT_EQ(verifyFailure(makeZip(two)), doesNotContain);
  EXPECT_EQ(verifyFailure(makeZip(renamed)), doesNotContain);
  EXPECT_EQ(verifyFailure(makeZip(nested)), doesNotContain);
  EXPECT_EQ(verifyFailure(makeZip(noProgram)), doesNotContain);
  EXPECT_EQ(verifyFailure(makeZip(copyEntries("org.example.other", 120))), notTheBuild);
  // The archive says 121 while `verifyFailure` claims 120 by default. A newer build than the one
  // announced is refused just like a wrong identifier.
  EXPECT_EQ(verifyFailure(makeZip(copyEntries(Updater::kIdentifier, 121))), notTheBuild);

  // Each attempt starts clean: only the last one's folder is left, without its archive.
  stage(makeZip(copyEntries(Updater::kIdentifier, 120)), key.release(makeZip(copyEntries(Updater::kIdentifier, 120)), 120));
  // Counts files as well as folders, so one entry means both that the earlier folders went and
  // that the archive file was removed.
  int folders = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path() / "work root")) ++folders;
  EXPECT_EQ(folders, 1);
}

// The swap, run as the program runs it, against a process that ends when the test says so.
class SwapTest : public UpdateStagingTest {
 protected:
  // Puts build 100 in place and stages build 120. Each copy's program appends its own word to the
  // file "ran", so the log tells which copy was started and how often.
  void SetUp() override {
    installed = dir.path() / "My Programs" / "Quillory";
    testing::writeCopy(installed, Updater::kIdentifier, 100,
                       "#!/bin/sh\necho old >> \"" + (dir.path() / "ran").string() + "\"\n");
    const std::string archive = makeZip(copyEntries(
        Updater::kIdentifier, 120, "#!/bin/sh\necho new >> \"" + (dir.path() / "ran").string() + "\"\n"));
    staged = stage(archive, key.release(archive, 120));
  }
  // A process that lives until `end()`.
  void startProgram() {
    // The child only sleeps, and SIGTERM ends it by default. It leaves through `_exit`, so it
    // can't run the test program's own exit work a second time.
    program = ::fork();
    if (program == 0) {
      ::pause();
      ::_exit(0);
    }
  }
  // Needs `startProgram` first: with `program` still 0, `kill` would signal the whole process
  // group, the tests included. The `waitpid` matters too, since an ended child keeps its pid until
  // its parent collects it, and the script could still find it there.
  void end() {
    ::kill(program, SIGTERM);
    ::waitpid(program, nullptr, 0);
  }
  // Waits until the script has finished: the work folder is gone.
  void waitForSwap() {
    // Polls for at most 200 times 50 ms, ten seconds plus overhead. Running out of time is no
    // failure here; the caller's checks on the installed copy show it. The script removes the work
    // folder before it starts the program, so the pause after the loop gives the log time to be
    // written.
    for (int i = 0; i < 200 && fs::exists(staged.folder.parent_path()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the relaunched program
  }
  // A missing log reads as an empty string, which the tests take as "no program was started".
  std::string ran() const {
    std::error_code error;
    return files::readFile(dir.path() / "ran", error).value_or("");
  }

  fs::path installed;
  // Set once in `SetUp`; calling `stage` again makes the old value point at a deleted folder, so
  // it has to be assigned anew.
  InstalledCopy staged;
  pid_t program = 0;
};

TEST_F(SwapTest, SwapsAfterTheProgramEndsAndStartsTheNewBuild) {
  startProgram();
  // `install` returns while the child is still alive, and the script goes on in the background.
  // The half second below gives a script that doesn't wait for the pid the chance to be caught.
  staging().install(staged, *InstalledCopy::read(installed), program, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(InstalledCopy::read(installed)->build, 100);  // still running: nothing moved
  end();
  waitForSwap();
  EXPECT_EQ(InstalledCopy::read(installed)->build, 120);
  EXPECT_FALSE(fs::exists(staged.folder.parent_path()));
  // Exactly one line: the new program ran once and the old one not at all.
  EXPECT_EQ(ran(), "new\n");
  int beside = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(installed.parent_path())) ++beside;
  EXPECT_EQ(beside, 1);  // no backup or half copy left beside it
}

TEST_F(SwapTest, WithoutRelaunchNothingStarts) {
  startProgram();
  staging().install(staged, *InstalledCopy::read(installed), program, false);
  end();
  waitForSwap();
  EXPECT_EQ(InstalledCopy::read(installed)->build, 120);
  // The installed build is already 120 at this point, so the empty log shows that the swap
  // happened without a start.
  EXPECT_EQ(ran(), "");
}

TEST_F(SwapTest, AFolderThatCannotBeWrittenIsNamedAndNothingStarts) {
  // A folder that is gone cannot be written by anyone, root included.
  InstalledCopy gone = *InstalledCopy::read(installed);
  gone.folder = dir.path() / "removed" / "Quillory";
  // The pid is the test's own, because no child is needed: the error must come before the shell is
  // started. The message names the parent folder, since that is where the exchange needs write
  // access.
  EXPECT_EQ(failure([&] { staging().install(staged, gone, ::getpid(), true); }),
            "Quillory can't write to " + gone.folder.parent_path().string() +
                ". Move the Quillory folder to a folder you own, or install it again.");
  EXPECT_TRUE(fs::exists(staged.folder));
}

TEST_F(SwapTest, AStagedCopyChangedAfterVerifyingIsNotInstalled) {
  // The stream is a temporary and closes at the end of the statement, so the new text is on disk
  // when `install` reads it. `staged.build` still says 120 in memory, so the change is only
  // noticed if the metadata is read again.
  std::ofstream(staged.folder / "release.json") << R"({"identifier": "com.marrowick.quillory", "version": "6", "build": 6})";
  EXPECT_EQ(failure([&] { staging().install(staged, *InstalledCopy::read(installed), ::getpid(), true); }),
            "The update isn't the Quillory build it claims to be.");
  InstalledCopy elsewhere = staged;
  // This folder holds build 100 while the struct says 120. The message expected is the one about
  // the contents, not the build, so the location has to be judged first.
  elsewhere.folder = installed;  // not inside the work root
  EXPECT_EQ(failure([&] { staging().install(elsewhere, *InstalledCopy::read(installed), ::getpid(), true); }),
            "The update doesn't contain Quillory.");
}

TEST_F(SwapTest, TheInstalledCopyRunsWhereverTheScriptIsKilled) {
  // The script cut after each of its lines is the script killed at that point.
  const std::string script = UpdateStaging::swapScript();
  std::string prefix;
  for (std::size_t start = 0; start < script.size();) {
    // `find` gives npos when the last line has no newline, and `min` turns that into the script's
    // length. For "a\nb" the cuts are "a\n" and "a\nb\n", then `start` is 4, past the length of 3,
    // and the loop ends.
    const std::size_t end = std::min(script.find('\n', start), script.size());
    prefix += script.substr(start, end - start) + "\n";
    start = end + 1;
    SCOPED_TRACE(prefix);
    // A longer prefix may already have put build 120 in place, so both sides are rebuilt before
    // each cut. Otherwise a later round could pass on the result of an earlier one.
    fs::remove_all(installed);
    testing::writeCopy(installed, Updater::kIdentifier, 100);
    const std::string archive = makeZip(copyEntries(Updater::kIdentifier, 120));
    staged = stage(archive, key.release(archive, 120));
    // `execute` returns only when the shell has ended, so no polling is needed before the checks.
    // The arguments after the script become $0 to $5 in the order `swapScript` documents.
    QProcess::execute("/bin/sh", {"-c", QString::fromStdString(prefix), "quillory-update", "999999",
                                  QString::fromStdString(staged.folder.string()),
                                  QString::fromStdString(installed.string()), "0",
                                  QString::fromStdString(staging().workRoot().string())});
    const auto copy = InstalledCopy::read(installed);
    // Stops the test when no readable copy is left, which also keeps the next line from reading an
    // empty optional.
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(copy->build == 100 || copy->build == 120);
  }
  // The last prefix is the entire script, so this proves that the swap does happen and that the
  // rounds above were not passing on a script that does nothing.
  EXPECT_EQ(InstalledCopy::read(installed)->build, 120);
}

TEST_F(SwapTest, AScriptGivenAFolderOutsideTheWorkRootDeletesNothing) {
  const fs::path outside = dir.path() / "precious" / "Quillory";
  // Given build 120 so that a swap would show: the installed copy must still say 100 afterwards.
  // The script is started directly, past the checks in `install`, so its own test of the folder is
  // what counts.
  testing::writeCopy(outside, Updater::kIdentifier, 120);
  QProcess::execute("/bin/sh", {"-c", UpdateStaging::swapScript(), "quillory-update", "999999",
                                QString::fromStdString(outside.string()), QString::fromStdString(installed.string()),
                                "0", QString::fromStdString(staging().workRoot().string())});
  EXPECT_TRUE(fs::exists(outside / "release.json"));
  EXPECT_EQ(InstalledCopy::read(installed)->build, 100);
}

}  // namespace
}  // namespace quillory
