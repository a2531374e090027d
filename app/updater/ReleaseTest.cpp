/*
 * Pins down how a release is read from JSON, when it counts as an update, where its archive may
 * come from, which HTTP statuses are errors and which notes it yields. Most of the input sits in
 * tables whose rows are traced by the value under test. Refusals are checked down to the exact
 * sentence, so a change of wording in the updater has to be made here as well.
 */
#include "app/updater/Release.h"

#include <gtest/gtest.h>

#include "app/updater/Updater.h"
#include "app/updater/UpdateError.h"

namespace quillory {
namespace {

// Folds text that is not JSON and a record that does not decode into one empty result. Other
// exceptions pass through and fail the test.
std::optional<Release> decode(const std::string& text) {
  const auto parsed = json::parse(text);
  if (!parsed) return std::nullopt;
  try {
    return Release::fromJson(*parsed);
  } catch (const json::DecodeError&) {
    return std::nullopt;
  }
}

// Has no braces, so a row can append further keys before the object is closed.
constexpr const char* kBase = R"("version": "1.2", "build": 120, "url": "Quillory-1.2.zip", "size": 10, "signature": "c2ln")";

TEST(ReleaseTest, DecodingIsStrictAboutRequiredKeysTypesAndDates) {
  struct Case {
    std::string extra;  // after the base keys; a leading "-" drops a key instead
    bool readable;
  };
  const Case cases[] = {
      {"", true},
      {R"(, "unknown": [1, 2], "notes": "", "minimumSystemVersion": "14.2")", true},
      {R"(, "publishedAt": "2026-12-17T06:31:53Z")", true},
      {R"(, "publishedAt": "2026-12-17T06:31:53+02:00")", true},
      {R"(, "publishedAt": "2026-12-17T06:31:53.250Z")", false},  // fractional seconds
      {R"(, "publishedAt": "yesterday")", false},
      {R"(, "history": [{"version": "1.1", "build": 110, "notes": "x"}])", true},
      {R"(, "history": [{"version": "1.1", "build": 110}])", false},  // a note without its notes
      {R"(, "history": {"version": "1.1"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    EXPECT_EQ(decode(std::string("{") + kBase + c.extra + "}").has_value(), c.readable);
  }
  // These records are written out in full because the fault lies in a base key, which a row of the
  // table can't change.
  EXPECT_FALSE(decode(R"({"version": "1.2", "build": 120, "url": "u", "size": 10})"));  // no signature
  // The value is whole but written with a fraction, and that alone makes it unreadable.
  EXPECT_FALSE(decode(R"({"version": "1.2", "build": 120.0, "url": "u", "size": 10, "signature": "s"})"));
  EXPECT_FALSE(decode(R"({"version": "1.2", "build": 120, "url": "u", "size": 10.5, "signature": "s"})"));
  EXPECT_FALSE(decode(R"({"version": 1.2, "build": 120, "url": "u", "size": 10, "signature": "s"})"));

  // Covers the optional date, notes and history as well, since a key lost in writing would show up
  // as a difference after reading back.
  const auto release = decode(std::string("{") + kBase + R"(, "publishedAt": "2026-12-17T06:31:53Z", "notes": "n",
      "history": [{"version": "1.1", "build": 110, "notes": "x"}]})");
  ASSERT_TRUE(release);
  EXPECT_EQ(Release::fromJson(release->toJson()), *release);
}

TEST(ReleaseTest, OnlyAHigherBuildIsAnUpdate) {
  Updater updater{.currentBuild = 120};
  // The version text is higher but the build is equal, so the release is no update: the build
  // number alone decides.
  Release release{.version = "9.9", .build = 120};
  EXPECT_FALSE(updater.isApplicable(release));
  release.build = 119;
  EXPECT_FALSE(updater.isApplicable(release));
  // The reverse case: build 121 beats 120 although the version text fell to "0.1".
  release.build = 121;
  release.version = "0.1";
  release.minimumSystemVersion = "99.0";  // another system's version: never a reason to refuse
  EXPECT_TRUE(updater.isApplicable(release));
}

TEST(ReleaseTest, DownloadAddressStaysOnHttpsOrTheFeedsOwnScheme) {
  struct Case {
    const char* feed;
    const char* url;
    const char* resolved;  // null: refused
  };
  // The feed address is taken as a folder with or without a slash at its end, so a relative name
  // lands below "quillory" and does not replace it. Plain http passes for the localhost row
  // because that feed uses http itself; the same scheme is refused under an https feed. An empty
  // address is refused too, and does not resolve to the feed folder.
  const Case cases[] = {
      {"https://updates.example/quillory", "Quillory-1.2.zip", "https://updates.example/quillory/Quillory-1.2.zip"},
      {"https://updates.example/quillory/", "builds/Q.zip", "https://updates.example/quillory/builds/Q.zip"},
      {"https://updates.example/quillory", "https://cdn.example/Q.zip", "https://cdn.example/Q.zip"},
      {"https://updates.example/quillory", "http://cdn.example/Q.zip", nullptr},
      {"https://updates.example/quillory", "file:///tmp/Q.zip", nullptr},
      {"http://localhost:8080/feed", "Q.zip", "http://localhost:8080/feed/Q.zip"},
      {"file:///srv/feed", "Q.zip", "file:///srv/feed/Q.zip"},
      {"https://updates.example/quillory", "", nullptr},
      {"https://updates.example/quillory", "http://[::1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const Updater updater{.feed = QUrl(QString::fromUtf8(c.feed))};
    const Release release{.url = c.url};
    if (c.resolved) {
      EXPECT_EQ(updater.downloadUrl(release).toString(), QString::fromUtf8(c.resolved));
    } else {
      // A call that returns is reported as a failure, since otherwise an accepted address would
      // pass unnoticed. The message must quote the address as the feed gave it, even when it is
      // empty.
      try {
        updater.downloadUrl(release);
        ADD_FAILURE() << "accepted";
      } catch (const UpdateError& error) {
        EXPECT_EQ(std::string(error.what()), std::string("The update has an invalid download URL: ") + c.url);
      }
    }
  }
  EXPECT_EQ(Updater{.feed = QUrl("https://u.example/feed")}.latestUrl().toString(), "https://u.example/feed/latest.json");
}

TEST(ReleaseTest, StatusOutsideTwoHundredsIsTheStatusSentence) {
  EXPECT_NO_THROW(Updater::checkHttpStatus(200, "check for updates"));
  EXPECT_NO_THROW(Updater::checkHttpStatus(299, "check for updates"));
  // 304 is an error like the others, so an answer of "not modified" does not count as a successful
  // check.
  for (int status : {304, 404, 500}) {
    try {
      Updater::checkHttpStatus(status, "check for updates");
      ADD_FAILURE();
    } catch (const UpdateError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Couldn't check for updates: the server answered " + std::to_string(status) + ".");
    }
  }
}

TEST(ReleaseTest, NotesSinceABuildAreNewestFirstOnePerVersion) {
  Release release{.version = "1.3", .build = 130, .notes = "own"};
  // Above build 110 the entries 1.3 (130), 1.2 (120) and 1.25 (125) remain. Builds 131 and 121
  // repeat a version already taken, and 100 is too old. Sorting then gives 130, 125, 120.
  release.history = {{"1.2", 120, "second", std::nullopt},
                     {"1.3", 131, "repeat of the own version", std::nullopt},
                     {"1.25", 125, "between", std::nullopt},
                     {"1.2", 121, "repeat", std::nullopt},
                     {"1.0", 100, "old", std::nullopt}};
  std::vector<std::string> versions;
  for (const ReleaseNote& note : release.notesSince(110)) versions.push_back(note.version + ":" + note.notes);
  EXPECT_EQ(versions, (std::vector<std::string>{"1.3:own", "1.25:between", "1.2:second"}));

  // Equal builds keep the feed's order.
  release.history = {{"1.4", 140, "first", std::nullopt}, {"1.41", 140, "second", std::nullopt}};
  versions.clear();
  // The release's own build is 130, which is not above 130, so its note drops out and the two
  // history entries are left.
  for (const ReleaseNote& note : release.notesSince(130)) versions.push_back(note.version);
  EXPECT_EQ(versions, (std::vector<std::string>{"1.4", "1.41"}));
  release.history = {{"1.3", 131, "repeat of the own version", std::nullopt}};

  release.notes.reset();  // no own note: only the history counts
  // With the own note gone, nothing claims version 1.3 any more and the entry at build 131 comes
  // through.
  EXPECT_EQ(release.notesSince(125).front().notes, "repeat of the own version");
  EXPECT_TRUE(release.notesSince(200).empty());
}

}  // namespace
}  // namespace quillory
