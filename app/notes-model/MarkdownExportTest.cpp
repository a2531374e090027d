/*
 * Checks the export against complete expected strings, with a fixed current time and the Berlin
 * calendar so that day names and clock times do not depend on the machine. Expected dates are
 * mostly formatted by the same calendar the export uses; one test pins that format to literal
 * text.
 */
#include "app/notes-model/MarkdownExport.h"

#include <gtest/gtest.h>

#include "app/notes-model/NoteFixtures.h"

namespace quillory {
namespace {

using namespace std::chrono;

using testing::utc;
using testing::berlin;

// A Wednesday, 04:39 in Berlin.
const Date kExportNow = utc(2026, 12, 16, 3, 39);

TEST(MarkdownExport, FileNameUsesTheUtcDate) {
  EXPECT_EQ(exportFileName(utc(2026, 12, 16, 23, 30)), "Quillory Notes 2026-12-16.md");  // already the 17th in Berlin
}

TEST(MarkdownExport, FormatsDatesInTheLocaleWithTheTimeInRunningText) {
  // A narrow no-break space, U+202F, stands before AM; an ordinary space would not match.
  EXPECT_EQ(berlin().dateAndTime(kExportNow), "Dec 16, 2026 at 4:39\u202fAM");
  EXPECT_EQ(Calendar("Europe/Berlin", "de_DE").dateAndTime(kExportNow), "16.12.2026 um 04:39");
}

TEST(MarkdownExport, EmptyAndSingleNoteHeads) {
  const std::string stamp = berlin().dateAndTime(kExportNow);
  EXPECT_EQ(notesMarkdown({}, kExportNow, berlin()), "# Quillory notes\n\n0 notes, exported " + stamp + ".\n");
  const std::string one = notesMarkdown({Transcript::make("Hi", utc(2026, 12, 16, 1), 1, "m")}, kExportNow, berlin());
  // The cut falls before the second of the two line breaks ahead of the first section, so one
  // stays in the head.
  EXPECT_EQ(one.substr(0, one.find("\n## ")), "# Quillory notes\n\n1 note, exported " + stamp + ".\n");
}

TEST(MarkdownExport, WritesDaysNotesFactsAndVersionsNewestFirst) {
  const Calendar& cal = berlin();
  Transcript plain = Transcript::make("Plain </details> *text*", utc(2026, 12, 16, 1), 59.5, "whisper-1");
  // A title of spaces alone counts as none, so the heading below is taken from the text.
  plain.customTitle = "   ";
  // 3725 seconds read 62:05, as minutes are not carried into hours; the 59.5 above rounds up to
  // 1:00.
  Transcript versioned = Transcript::make("Final\ntext", utc(2026, 12, 14, 8), 3725, "gpt-4o-transcribe");
  versioned.updatedAt = utc(2026, 12, 15, 9);
  versioned.customTitle = " My  title ";
  // Listed oldest first; the expected text has them in reverse.
  versioned.versions = {{"A text", "Dictated", utc(2026, 12, 14, 8)},
                        {"B text", "Tidy", utc(2026, 12, 14, 9)},
                        {"C text", "Formal", utc(2026, 12, 14, 10)}};

  const std::string expected =
      "# Quillory notes\n\n2 notes, exported " + cal.dateAndTime(kExportNow) + ".\n\n"
      "## Earlier today\n\n"
      "### Plain </details> *text*\n\n"
      "*" + cal.dateAndTime(plain.createdAt) + " \u00b7 1:00 \u00b7 whisper-1*\n\n"
      "Plain </details> *text*\n\n"
      "## Monday\n\n"
      "### " " My  title " "\n\n"
      "*" + cal.dateAndTime(versioned.createdAt) + " \u00b7 62:05 \u00b7 gpt-4o-transcribe \u00b7 continued " +
      cal.dateAndTime(versioned.updatedAt) + "*\n\n"
      "Final\ntext\n\n"
      "<details><summary>Earlier versions</summary>\n\n"
      "**Formal** \u00b7 " + cal.dateAndTime(utc(2026, 12, 14, 10)) + "\n\nC text\n\n"
      "**Tidy** \u00b7 " + cal.dateAndTime(utc(2026, 12, 14, 9)) + "\n\nB text\n\n"
      "**Dictated** \u00b7 " + cal.dateAndTime(utc(2026, 12, 14, 8)) + "\n\nA text\n\n"
      "</details>\n";
  // The older note is passed first, so the order by day has to come from the export itself.
  EXPECT_EQ(notesMarkdown({versioned, plain}, kExportNow, cal), expected);
}

}  // namespace
}  // namespace quillory
