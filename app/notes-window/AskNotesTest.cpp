/*
 * Checks how a question about notes becomes a request: words are taken from the question, notes
 * are ranked and cut to a limit, the prompt is laid out, and the reply's bracketed numbers are
 * read back. Time is fixed at kNow and note ages are given relative to it, so the order by recency
 * doesn't depend on the day the tests run.
 */
#include "app/notes-window/AskNotes.h"

#include <gtest/gtest.h>

#include "app/notes-model/NoteFixtures.h"

namespace quillory {
namespace {

using namespace std::chrono;
using Words = std::vector<std::string>;

const Date kNow = sys_days{year{2026} / 12 / 16} + hours(15);

// Takes fractions of a day: 0.001 is 86.4 seconds ago, and a negative age puts the note in the
// future.
Transcript noteDaysAgo(std::string text, double daysAgo) {
  return Transcript::make(std::move(text), kNow - duration_cast<system_clock::duration>(duration<double>(daysAgo * 86400)), 1, "m");
}

using testing::pointers;

std::vector<std::string> texts(const std::vector<const Transcript*>& notes) {
  std::vector<std::string> out;
  for (const Transcript* n : notes) out.push_back(n->text);
  return out;
}

TEST(AskNotes, Keywords) {
  // Expects lower case in order of appearance, with question words such as "what" and "who" left
  // out.
  EXPECT_EQ(asknotes::keywords("What is the BUDGET for the launch, and who owns it?"), (Words{"budget", "launch", "owns"}));
  // The apostrophe splits "don't" and the lone "t" is dropped. The capital Ü must be lowered too,
  // and a repeated word stays repeated.
  EXPECT_EQ(asknotes::keywords("don't Übergabe über die Übergabe"), (Words{"don", "übergabe", "übergabe"}));
  EXPECT_TRUE(asknotes::keywords("what is it?").empty());
}

TEST(AskNotes, SelectionRanksByRareSharedWordsThenRecency) {
  struct Case {
    const char* name;
    std::vector<Transcript> notes;
    std::string question;
    Words expected;
  };
  const std::string long5000(5000, 'x');
  // 4495 letters and the 5 of " plan" make 4500, so two such notes come to exactly 9000.
  const std::string ascii4500 = std::string(4495, 'x') + " plan";
  std::string accented4500;
  // Each é is two bytes in UTF-8, so this note has 4500 characters but 8995 bytes. A limit counted
  // in bytes would leave it out.
  for (int i = 0; i < 4495; ++i) accented4500 += "\u00e9";
  accented4500 += " plan";
  const std::vector<Case> cases = {
      {"no keywords: newest first",
       {noteDaysAgo("older", 3), noteDaysAgo("newest", 0), noteDaysAgo("middle", 1)}, "what is it?", {"newest", "middle", "older"}},
      {"a rare word outranks a common one",
       {noteDaysAgo("budget and launch", 2), noteDaysAgo("launch party", 0), noteDaysAgo("launch budget review", 9), noteDaysAgo("nothing", 0)},
       "Budget launch", {"budget and launch", "launch budget review", "launch party"}},
      {"equal scores keep the store's order", {noteDaysAgo("plan A", 1), noteDaysAgo("plan B", 1)}, "plan", {"plan A", "plan B"}},
      {"a word in every note: the newest first", {noteDaysAgo("budget old", 5), noteDaysAgo("budget new", 0)}, "budget",
       {"budget new", "budget old"}},
      {"a note from the future counts as today", {noteDaysAgo("budget later", -2), noteDaysAgo("budget today", 0.001)}, "budget",
       {"budget later", "budget today"}},
      {"the title counts", {[] { auto n = noteDaysAgo("text", 1); n.customTitle = "Budget"; return n; }(), noteDaysAgo("other", 0)},
       "budget", {"text"}},
      {"the budget keeps only the first of long notes", {noteDaysAgo(long5000 + " plan", 0), noteDaysAgo(long5000 + " plan", 1)},
       "plan", {long5000 + " plan"}},
      {"notes that fill the budget exactly, counted in characters", {noteDaysAgo(ascii4500, 0), noteDaysAgo(accented4500, 1)}, "plan",
       {ascii4500, accented4500}},
  };
  for (const Case& c : cases) {
    // At most 10 notes and 9000 characters. In the rare word case "launch" is in three notes and
    // "budget" in two; the newest match, with "launch" alone, still comes last, and the note with
    // neither word is left out.
    EXPECT_EQ(texts(asknotes::selection(pointers(c.notes), c.question, 10, 9000, kNow)), c.expected) << c.name;
  }
  std::vector<Transcript> many;
  for (int i = 0; i < 14; ++i) many.push_back(noteDaysAgo("note " + std::to_string(i), i));
  // "?" holds no keyword, so the notes qualify by recency and the limit of 10 cuts the 14.
  EXPECT_EQ(asknotes::selection(pointers(many), "?", 10, 9000, kNow).size(), 10u);
  EXPECT_TRUE(asknotes::selection({}, "budget", 10, 9000, kNow).empty());
}

TEST(AskNotes, PromptAndCitations) {
  const std::vector<Transcript> notes = {noteDaysAgo(std::string(2500, 'a'), 0), noteDaysAgo("second", 1)};
  const Calendar english("Europe/Berlin", "en_US_POSIX");
  const std::string user = asknotes::prompt("  Where is it? \n", pointers(notes), kNow, english);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = user.find('\n', start)) != std::string::npos; start = end + 1) lines.push_back(user.substr(start, end - start));
  // The last line has no line break after it, so the loop leaves it over.
  lines.push_back(user.substr(start));
  // An assertion rather than an expectation, because the indexes below would run past a shorter
  // list.
  ASSERT_EQ(lines.size(), 10u);
  // The 24 characters stop before the time of day, which isn't checked here.
  EXPECT_EQ(lines[0].substr(0, 24), "Today is Dec 16, 2026 at");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Notes:");
  EXPECT_EQ(lines[3].substr(0, 4), "[1] ");
  // The first note has 2500 characters and only 2000 reach the prompt.
  EXPECT_EQ(lines[4], std::string(2000, 'a'));
  EXPECT_EQ(lines[6].substr(0, 4), "[2] ");
  EXPECT_EQ(lines[7], "second");
  EXPECT_EQ(lines[9], "Question: Where is it?");

  // Numbers come back in order of first mention, once each, and only from 1 to the count: with 10
  // notes, 0, 11, 12 and 123 are ignored, as is "[ 2]" with its space.
  const std::vector<std::tuple<std::string, int, std::vector<int>>> cited = {
      {"See [3], then [1] and [3] again.", 10, {3, 1}},
      {"[0] [12] [123] [ 2] [11]", 10, {}},
      {"[2][2]", 2, {2}},
      {"[1]", 0, {}},
  };
  for (const auto& [answer, count, expected] : cited) EXPECT_EQ(asknotes::citations(answer, count), expected) << answer;
}

}  // namespace
}  // namespace quillory
