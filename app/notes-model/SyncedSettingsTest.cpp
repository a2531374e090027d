/*
 * Pins how a settings value is written, read, merged and compared with the current settings. The
 * round trip, the merge and the comparison start from fullSnapshot(), which sets each optional
 * field, so a field that the encoder, decoder or merge forgets shows up as an inequality. The
 * tests follow a value's path: encoding and decoding, refusal of malformed text, merging a local
 * value into the stored one, and last the changes a pulled value brings. They share only the
 * constant time and the snapshot builder.
 */
#include <gtest/gtest.h>

#include "app/notes-model/SyncedSettings.h"

namespace quillory {
namespace {

using json::Json;

// A time in whole seconds, because the encoded form keeps no fraction and a finer time would not
// compare equal after a round trip.
const Date kNoon = *fromIso8601("2025-03-14T09:26:53Z");

// A field added to SyncedSettings has to be set here too, or the round trip no longer covers it.
// Each call draws a new random snippet id, so two snapshots differ in `snippets`; a test that
// needs an equal value must copy one.
SyncedSettings fullSnapshot() {
  SyncedSettings s;
  s.model = "gpt-4o-transcribe";
  s.language = "de";
  s.uiLanguage = "system";
  s.autoPaste = true;
  s.restoreClipboard = false;
  s.baseURL = "https://api.openai.com/v1";
  s.shortcutModifier = "option";
  s.shortcutKey = "space";
  s.shortcutModifiers = 2;
  s.shortcutKeyCode = 49;
  s.vocabulary = "Quillory, GitHub";
  s.cleanupStyle = "tidy";
  s.transcriptionProvider = "openAI";
  s.cleanupProvider = "openRouter";
  s.openRouterTranscriptionModel = "google/gemini-2.5-flash";
  // Present but empty, which is not the same as absent: decoding has to give back an empty text
  // here, not nullopt.
  s.openRouterCleanupModel = "";
  s.activeModeID = "smart";
  s.customActions = std::vector<TextAction>{TextAction::custom("Make it rhyme")};
  s.appModeRules = std::map<std::string, std::string>{{"com.apple.mail", "email"}};
  s.snippets = std::vector<VoiceSnippet>{{Uuid::random(), "my address", "1 Main Street"}};
  s.transcriptionRoute = "hybrid";
  s.paletteTiming = "askFirst";
  s.cleanupStrength = "light";
  s.updatedAt = kNoon;
  return s;
}

TEST(SyncedSettings, EmptyValueIsOnlyItsTime) {
  const Json empty = SyncedSettings::empty().toJson();
  // The comparison with a one-member object shows that absent fields are left out, not written as
  // null.
  EXPECT_EQ(empty, Json({{"updatedAt", encodeDate(distantPast(), DateForm::iso8601)}}));
  EXPECT_EQ(SyncedSettings::decode(empty.dump()), SyncedSettings::empty());
}

TEST(SyncedSettings, RoundTripsEveryFieldAndDropsSecrets) {
  const SyncedSettings full = fullSnapshot();
  const std::string encoded = full.encoded();
  // The custom action's instruction holds line breaks, but JSON escapes them, so a raw one could
  // only come from an indented dump.
  EXPECT_EQ(encoded.find('\n'), std::string::npos);
  EXPECT_EQ(SyncedSettings::decode(encoded), full);
  EXPECT_EQ(Json::parse(encoded)["updatedAt"], "2025-03-14T09:26:53Z");

  Json stored = Json::parse(encoded);
  // Put in by hand, as SyncedSettings has no field that could carry them.
  stored["apiKey"] = "sk-secret";
  stored["openRouterAPIKey"] = "or-secret";
  stored["cloudToken"] = "token";
  stored["vocabulary"] = nullptr;  // null says nothing
  auto decoded = SyncedSettings::decode(stored.dump());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->vocabulary, std::nullopt);
  const std::string rewritten = SyncedSettings::empty().merging(*decoded).encoded();
  for (const char* secret : {"apiKey", "openRouterAPIKey", "cloudToken", "sk-secret", "or-secret"}) {
    EXPECT_EQ(rewritten.find(secret), std::string::npos) << secret;
  }
}

TEST(SyncedSettings, MalformedValuesDoNotDecode) {
  const std::string time = R"("updatedAt": "2025-03-14T09:26:53Z")";
  // Cases two to six carry a valid time, so only their second member can make decoding fail. Three
  // of them break inside or at a container: a rule whose mode id is a number, an action without a
  // title, and snippets given as an object.
  const std::string cases[] = {
      R"({"autoPaste": true})",
      "{" + time + R"(, "autoPaste": "yes"})",
      "{" + time + R"(, "shortcutKeyCode": 1.5})",
      "{" + time + R"(, "appModeRules": {"com.apple.mail": 3}})",
      "{" + time + R"(, "customActions": [{"id": "x"}]})",
      "{" + time + R"(, "snippets": {}})",
      R"({"updatedAt": "yesterday"})",
      "[]",
      "not json",
  };
  for (const auto& text : cases) EXPECT_EQ(SyncedSettings::decode(text), std::nullopt) << text;
  // A number without a fractional part counts as an integer even when written 49.0, while 1.5
  // above is refused.
  EXPECT_EQ(SyncedSettings::decode("{" + time + R"(, "shortcutKeyCode": 49.0})")->shortcutKeyCode, 49);
}

TEST(SyncedSettings, MergingTakesEveryLocalFieldAndTheLaterTime) {
  SyncedSettings stored = fullSnapshot();
  stored.language = "fr";
  stored.updatedAt = kNoon - std::chrono::hours(1);
  SyncedSettings local = fullSnapshot();
  // With the older pair absent here, the merge has to keep "option" and "space" from the stored
  // value beside the new integers 5 and 40.
  local.shortcutModifier.reset();  // a shortcut without an older form
  local.shortcutKey.reset();
  local.shortcutModifiers = 5;
  local.shortcutKeyCode = 40;

  const SyncedSettings merged = stored.merging(local);
  // The local fields win, "de" over the stored "fr" and the local snippet with its own id; only
  // the two absent names are filled in from the stored value.
  SyncedSettings expected = local;
  expected.shortcutModifier = "option";
  expected.shortcutKey = "space";
  EXPECT_EQ(merged, expected);

  stored.updatedAt = kNoon + std::chrono::hours(1);
  EXPECT_EQ(stored.merging(local).updatedAt, stored.updatedAt);
  EXPECT_EQ(stored.merging(SyncedSettings::empty()), stored);
}

TEST(SyncedSettings, ChangesOfAPulledValue) {
  // Knows a single older pair, control with "r", and answers nullopt for the rest, as for an
  // unknown name.
  const auto legacy = [](const std::string& modifier, const std::string& key) -> std::optional<ShortcutChoice> {
    if (modifier == "control" && key == "r") return ShortcutChoice{ShortcutChoice::Modifiers::control, 15};
    return std::nullopt;
  };
  const SyncedSettings current = fullSnapshot();
  const auto pulled = [](auto edit) {
    SyncedSettings value = SyncedSettings::empty();
    edit(value);
    return value;
  };
  struct Case {
    const char* what;
    SyncedSettings remote;
    std::function<void(SyncedSettings&)> expected;
  };
  // A pulled "message" is turned into "tidy" before the comparison; the current style is "tidy"
  // already, so no change is left.
  const Case cases[] = {
      {"equal to the current settings", current, [](auto&) {}},
      {"message becomes tidy", pulled([](auto& v) { v.cleanupStyle = "message"; }), [](auto&) {}},
      {"another style", pulled([](auto& v) { v.cleanupStyle = "email"; }),
       [](auto& c) { c.cleanupStyle = "email"; }},
      {"route names must match exactly", pulled([](auto& v) { v.transcriptionRoute = "Cloud"; }), [](auto&) {}},
      {"a route", pulled([](auto& v) { v.transcriptionRoute = "cloud"; }),
       [](auto& c) { c.transcriptionRoute = "cloud"; }},
      {"unknown model and provider", pulled([](auto& v) {
         v.model = "gpt-5";
         v.cleanupProvider = "OpenAI";
         v.paletteTiming = "never";
         v.cleanupStrength = "heavy";
       }),
       [](auto&) {}},
      {"known model and provider", pulled([](auto& v) {
         v.model = "whisper-1";
         v.cleanupProvider = "openAI";
         // An empty language is still a present value: it differs from "de" and is applied.
         v.language = "";
         v.autoPaste = false;
       }),
       [](auto& c) {
         c.model = "whisper-1";
         c.cleanupProvider = "openAI";
         c.language = "";
         c.autoPaste = false;
       }},
      {"shortcut integers win over the older names", pulled([](auto& v) {
         // The key code equals the current 49 and only the modifiers differ, yet the result holds
         // both integers, because the shortcut is set as a pair.
         v.shortcutModifiers = 3;
         v.shortcutKeyCode = 49;
         v.shortcutModifier = "control";
         v.shortcutKey = "r";
       }),
       [](auto& c) {
         c.shortcutModifiers = 3;
         c.shortcutKeyCode = 49;
       }},
      {"older names alone", pulled([](auto& v) {
         v.shortcutModifier = "control";
         v.shortcutKey = "r";
       }),
       [](auto& c) {
         c.shortcutModifiers = 4;
         c.shortcutKeyCode = 15;
       }},
      {"unknown older key", pulled([](auto& v) {
         v.shortcutModifier = "control";
         v.shortcutKey = "x";
       }),
       [](auto&) {}},
      {"one integer alone is not a shortcut", pulled([](auto& v) { v.shortcutKeyCode = 12; }), [](auto&) {}},
      {"key code clamped", pulled([](auto& v) {
         v.shortcutModifiers = 2;
         v.shortcutKeyCode = 70000;
       }),
       [](auto& c) {
         c.shortcutModifiers = 2;
         c.shortcutKeyCode = 65535;
       }},
      {"negative key code clamped", pulled([](auto& v) {
         v.shortcutModifiers = 2;
         v.shortcutKeyCode = -4;
       }),
       [](auto& c) {
         c.shortcutModifiers = 2;
         c.shortcutKeyCode = 0;
       }},
  };
  for (const auto& c : cases) {
    SyncedSettings expected = SyncedSettings::empty();
    // The result takes its time from the current settings; the values built by `pulled` have one
    // in the distant past.
    expected.updatedAt = current.updatedAt;
    c.expected(expected);
    EXPECT_EQ(c.remote.changesAgainst(current, legacy), expected) << c.what;
  }
}

}  // namespace
}  // namespace quillory
