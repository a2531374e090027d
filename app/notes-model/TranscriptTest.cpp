/*
 * Pins down how a note is written to JSON and read back, how further dictation changes its text
 * and versions, and how its title, duration and action label are derived. Two fixtures carry the
 * JSON tests: a note with its optional members filled in, and the smallest JSON object that still
 * decodes. The damage tests start from that small object and spoil or remove one member at a time,
 * so a failure points at a single key. A last test covers the destination of a dictation.
 */
#include "app/notes-model/Transcript.h"

#include <gtest/gtest.h>

#include "app/notes-model/DictationDestination.h"
#include "app/notes-model/NoteFixtures.h"
#include "platform/json/Json.h"

namespace quillory {
namespace {

using json::Json;

using testing::at;

// The dates are whole seconds, because the ISO-8601 form drops fractions and the round trip
// compares for equality. The latency keeps the rule that the total is the sum of its parts: 3 = 2
// + 1.
Transcript fullNote() {
  Transcript note = Transcript::make("Hello there.", at(1000), 12.5, "whisper-1", Transcript::Latency{3, 2, 1},
                                     "hello there");
  note.updatedAt = at(2000);
  note.customTitle = "Greeting";
  note.audioFiles = {"take-1.m4a"};
  note.plan = TodoPlan{};
  note.plan->updatedAt = at(1500);
  note.delivery = Transcript::Delivery{"Notes", "org.example.notes", Transcript::Delivery::Result::checked, at(1001)};
  note.isStarred = true;
  note.starredAt = at(1800);
  return note;
}

// Holds just the five required members; the damage test erases each in turn and expects a
// DecodeError.
Json minimalNoteJson() {
  return Json{{"id", "6f1c1c2e-9b1a-4c3e-8f00-0123456789ab"},
              {"text", "Hi"},
              {"createdAt", "2026-03-14T09:26:53Z"},
              {"duration", 2.0},
              {"model", "apple"}};
}

TEST(Transcript, RoundTripsEveryFieldExceptFractionsOfSeconds) {
  Transcript note = fullNote();
  for (DateForm form : {DateForm::iso8601, DateForm::referenceSeconds}) {
    // Going through dump() and parse() checks the written text, not just the JSON value in memory.
    EXPECT_EQ(Transcript::fromJson(Json::parse(note.toJson(form).dump()), form), note);
  }
  // 400 ms past at(1000) comes back as at(1000): the fraction is cut off in the ISO-8601 form.
  note.createdAt += std::chrono::milliseconds(400);
  const Transcript back = Transcript::fromJson(note.toJson(DateForm::iso8601), DateForm::iso8601);
  EXPECT_EQ(back.createdAt, at(1000));
}

TEST(Transcript, WritesOptionalMembersOnlyWhenPresent) {
  Transcript plain = Transcript::make("Text", at(0), 1, "m");
  const Json written = plain.toJson(DateForm::iso8601);
  // `isStarred` is left out when false, and `rawText` is not written; the two lists below are
  // written even when empty.
  for (const char* key : {"customTitle", "plan", "delivery", "latency", "isStarred", "starredAt", "rawText"}) {
    EXPECT_FALSE(written.contains(key)) << key;
  }
  EXPECT_EQ(written["versions"], Json::array());
  EXPECT_EQ(written["audioFiles"], Json::array());
  EXPECT_EQ(fullNote().toJson(DateForm::iso8601)["isStarred"], true);
  EXPECT_EQ(written["id"].get<std::string>(), plain.id.string());
}

TEST(Transcript, ReadsDefaultsAndTheOlderRawText) {
  Json value = minimalNoteJson();
  const Transcript minimal = Transcript::fromJson(value, DateForm::iso8601);
  // Without a stored `updatedAt`, the creation time stands in for it.
  EXPECT_EQ(minimal.updatedAt, minimal.createdAt);
  EXPECT_TRUE(minimal.versions.empty() && minimal.audioFiles.empty());
  EXPECT_FALSE(minimal.isStarred);

  // A lone `rawText` turns into a "Dictated" revision dated at the note's creation, and the next
  // write stores it under `versions`.
  value["rawText"] = "hi raw";
  const Transcript older = Transcript::fromJson(value, DateForm::iso8601);
  ASSERT_EQ(older.versions.size(), 1u);
  EXPECT_EQ(older.versions[0], (Revision{"hi raw", "Dictated", older.createdAt}));
  const Json rewritten = older.toJson(DateForm::iso8601);
  EXPECT_FALSE(rewritten.contains("rawText"));
  EXPECT_EQ(rewritten["versions"].size(), 1u);

  // Once `versions` is present, even as an empty list, `rawText` is ignored.
  value["versions"] = Json::array();
  EXPECT_TRUE(Transcript::fromJson(value, DateForm::iso8601).versions.empty());
}

TEST(Transcript, DamagedDeliveryOrLatencyIsDroppedButOtherDamageFailsTheNote) {
  const Json good = minimalNoteJson();
  // In order: an unknown result name, a missing app name, a string in place of an object, a nested
  // object as app name, and a latency without `transcription`. Each costs only that member; the
  // note still loads.
  std::vector<std::pair<const char*, Json>> tolerated = {
      {"delivery", Json{{"appName", "X"}, {"result", "sent"}, {"date", "2026-03-14T09:26:53Z"}}},
      {"delivery", Json{{"result", "checked"}, {"date", "2026-03-14T09:26:53Z"}}},
      {"delivery", "checked"},
      // given up inside a nested value: the members after it are still read
      {"delivery", Json{{"appName", Json{{"x", Json::array({1, Json::object()})}}}, {"result", "checked"}}},
      {"latency", Json{{"total", 1}, {"cleanup", 0}}},
  };
  for (const auto& [key, member] : tolerated) {
    Json value = good;
    value[key] = member;
    const Transcript note = Transcript::fromJson(value, DateForm::iso8601);
    EXPECT_FALSE(note.delivery || note.latency) << member.dump();
  }
  // These members are not optional extras that may be lost quietly: a wrong type, or a revision
  // without its date, fails the whole note.
  std::vector<std::pair<const char*, Json>> fatal = {
      {"plan", Json{{"groups", Json::array()}}},
      {"isStarred", "yes"},
      {"starredAt", "soon"},
      {"duration", "2"},
      {"versions", Json::array({Json{{"text", "a"}, {"label", "b"}}})},
      {"audioFiles", Json::array({1})},
  };
  for (const auto& [key, member] : fatal) {
    Json value = good;
    value[key] = member;
    EXPECT_THROW(Transcript::fromJson(value, DateForm::iso8601), json::DecodeError) << key;
  }
  for (const char* key : {"id", "text", "createdAt", "duration", "model"}) {
    Json value = good;
    value.erase(key);
    EXPECT_THROW(Transcript::fromJson(value, DateForm::iso8601), json::DecodeError) << key;
  }
}

TEST(Transcript, RefusesRecordingNamesThatAreNotPlainFileNames) {
  Json value = minimalNoteJson();
  // Parent references, absolute paths, subfolders and the empty name are dropped one by one; the
  // plain names around them stay, in order.
  value["audioFiles"] = Json::array({"a.m4a", "../../.ssh/id_rsa", "/etc/passwd", "..", "", "sub/b.m4a", "c.wav"});
  EXPECT_EQ(Transcript::fromJson(value, DateForm::iso8601).audioFiles, (std::vector<std::string>{"a.m4a", "c.wav"}));
}

TEST(Transcript, DictatedAppendsTextAndRawVersion) {
  Transcript note = Transcript::make("First part.  ", at(0), 5, "m");
  // Blank text returns an equal note, so neither `updatedAt` nor the duration moves, although a
  // time and 3 seconds were passed.
  EXPECT_EQ(note.dictated("   ", std::nullopt, at(50), 3), note);

  const Transcript plain = note.dictated("Second part.", std::nullopt, at(50), 3);
  // The trailing spaces of the old text are trimmed before the blank line joins the two parts.
  EXPECT_EQ(plain.text, "First part.\n\nSecond part.");
  EXPECT_TRUE(plain.versions.empty());
  EXPECT_EQ(plain.duration, 8);
  EXPECT_EQ(plain.updatedAt, at(50));
  EXPECT_EQ(plain.createdAt, at(0));

  // There is no "Dictated" revision yet, so one is built from the current text plus the trimmed
  // raw text and dated at the new take.
  const Transcript withRaw = note.dictated("Second part.", " second part ", at(50), 3);
  ASSERT_EQ(withRaw.versions.size(), 1u);
  EXPECT_EQ(withRaw.versions[0], (Revision{"First part.\n\nsecond part", "Dictated", at(50)}));

  // Here a raw revision exists but the new take brings no raw text: the new text itself is
  // appended to that revision, which keeps its date at(0). The later "Tidy" revision must stay as
  // it was.
  Transcript rewritten = Transcript::make("Tidy.", at(0), 5, "m", std::nullopt, "raw one");
  rewritten.versions.push_back(Revision{"Tidy.", "Tidy", at(10)});
  const Transcript continued = rewritten.dictated("More.", std::nullopt, at(60), 1);
  EXPECT_EQ(continued.versions[0], (Revision{"raw one\n\nMore.", "Dictated", at(0)}));
  EXPECT_EQ(continued.versions[1], rewritten.versions[1]);
}

TEST(Transcript, TitlesDurationAndActionLabel) {
  struct Case {
    std::string text;
    std::string title;
  };
  // Titles are cut at 72 characters, then get an ellipsis. In `longSentence` the cut would fall
  // inside the last word (5 + 60 + 6 = 71 characters precede it), so the title ends after "tail".
  // In the last case the accented letter and its combining mark count as one character, leaving
  // room for 71 more.
  const std::string word100(100, 'x');
  const std::string longSentence = "Word " + std::string(60, 'a') + " tail " + std::string(20, 'b');
  const std::vector<Case> cases = {
      {"Hi. This is a test.", "Hi. This is a test."},
      {"Shopping list. Eggs, milk", "Shopping list"},
      {"Line one\nline two", "Line one line two"},
      {"   \n ", "Voice note"},
      {"", "Voice note"},
      {word100, std::string(72, 'x') + "\u2026"},
      {longSentence, "Word " + std::string(60, 'a') + " tail\u2026"},
      {std::string(80, 'x').replace(0, 0, "\u00e9\u0301"), "\u00e9\u0301" + std::string(71, 'x') + "\u2026"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Transcript::make(c.text, at(0), 0, "m").title(), c.title) << c.text;
  }

  Transcript note = Transcript::make("Shopping list. Eggs", at(0), 0, "m");
  // A blank custom title falls back to the automatic one; any other is returned with its spaces
  // untouched.
  note.customTitle = "  ";
  EXPECT_EQ(note.title(), "Shopping list");
  note.customTitle = " Ideas ";
  EXPECT_EQ(note.title(), " Ideas ");

  // 59.5 rounds up to 60 and carries into the minutes, giving "1:00"; 3725 is 62 * 60 + 5 and
  // shows no hours. NaN and 1e300 cannot be shown as seconds.
  for (auto [seconds, text] : std::vector<std::pair<double, std::string>>{
           {0, "0:00"}, {59.5, "1:00"}, {61.4, "1:01"}, {125, "2:05"}, {3725, "62:05"}, {NAN, "--:--"}, {1e300, "--:--"}}) {
    EXPECT_EQ(minutesAndSeconds(seconds), text) << seconds;
  }

  Transcript labelled = Transcript::make("x", at(0), 0, "m", std::nullopt, "raw");
  // The only revision is the raw dictation, which is no action; relabelling it below makes it
  // count as one.
  EXPECT_FALSE(labelled.actionLabel());
  labelled.versions[0].label = "Formal";
  EXPECT_EQ(labelled.actionLabel(), "Formal");
  labelled.versions.push_back(Revision{"y", "Shorter", at(1)});  // the latest rewrite names it
  EXPECT_EQ(labelled.actionLabel(), "Shorter");
  labelled.versions = {};
  EXPECT_FALSE(labelled.actionLabel());
}

TEST(DictationDestination, UnknownAndJson) {
  const auto unknown = DictationDestination::unknown();
  EXPECT_EQ(unknown.appName, "Another app");
  EXPECT_FALSE(unknown.bundleIdentifier || unknown.selectedText);
  // Absent optional members are omitted from the JSON rather than written as null; `appName` is
  // the one whose absence makes reading fail below.
  EXPECT_EQ(unknown.toJson(), (Json{{"appName", "Another app"}}));
  const DictationDestination full{"org.example.mail", "Mail", "selected words"};
  EXPECT_EQ(DictationDestination::fromJson(full.toJson()), full);
  EXPECT_THROW(DictationDestination::fromJson(Json{{"bundleIdentifier", "x"}}), json::DecodeError);
}

}  // namespace
}  // namespace quillory
