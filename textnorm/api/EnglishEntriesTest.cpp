// The English entries: spoken to written over the grammars, and written to spoken on both roads
// (the finite-state grammars and the hand-written classes) where the words around a number
// decide its reading.
#include "textnorm/api/Nemo.h"
#include "textnorm/api/TakenString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textnorm::testing::taken;

std::string repeated(std::string_view words, int times, std::string_view last) {
  std::string out;
  for (int i = 0; i < times; ++i) out += std::string(words) + " ";
  return out + std::string(last);
}

TEST(EnglishEntries, ExpressionsAndSentences) {
  EXPECT_EQ(taken(nemo_normalize(" twenty five dollars ")), "$25");
  EXPECT_EQ(taken(nemo_normalize_sentence("i paid twenty five dollars on may fifth")), "i paid $25 on may 5");
  EXPECT_EQ(taken(nemo_normalize_sentence_with_options("flight ten zero", 1, 0, 0)), "flight 100") << "aviation";
  EXPECT_EQ(taken(nemo_normalize_sentence_with_options("wait a second", 0, 0, 1)), "wait a second") << "second kept";
  EXPECT_EQ(taken(nemo_normalize_sentence_with_options("twenty five", 0, 1, 0)), "25") << "span 1 grows over the number";
  // What no grammar reads stays as said, every word of it.
  for (const char* said : {"call me at five five five one two three four", "order number five five five one two three four please",
                           "nineteen hundred c e"}) {
    EXPECT_EQ(taken(nemo_normalize(said)), said);
  }
  EXPECT_EQ(taken(nemo_normalize("ten past four")), "04:10");
  EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("five cats", "en", 0, 0, 0, 1)), "five cats") << "small numbers";
}

// A whole input is one expression: a very long run of year-like pairs is read like a short one.
TEST(EnglishEntries, TensOfThousandsOfLeadingPairs) {
  const int pairs = 40000;
  EXPECT_EQ(taken(nemo_normalize(repeated("nineteen hundred", pairs - 1, "nineteen hundred").c_str())),
            std::to_string(1900LL * pairs));
  EXPECT_EQ(taken(nemo_normalize(repeated("twenty hundred", pairs, "oh five").c_str())), std::to_string(2000LL * pairs + 5));
}

// Both written-to-spoken roads say the text alike, and say it as `said`.
void expectBothRoadsSay(const std::string& text, const std::string& said) {
  EXPECT_EQ(taken(nemo_tn_normalize_sentence(text.c_str())), said) << "hand-written: " << text;
  EXPECT_EQ(taken(nemo_tn_fst(text.c_str(), "en")), said) << "finite-state: " << text;
}

// A clock-shaped "N:MM" is a ratio after a ratio word in its clause or before a result noun;
// "at" before it, a half of the day or "o'clock" after it, and a clause ended before it leave it
// a time. Past the clock's bounds it is a ratio either way, and 24:00 a time either way.
TEST(EnglishEntries, ARatioCueMakesAClockShapedNumberARatioOnBothRoads) {
  const char* const cues[] = {"ratio", "ratios", "score", "scores", "scored", "odds", "aspect", "proportion", "scale", "mix",
                              "mixed", "won", "win", "wins", "lost", "lose", "beat", "beats", "defeated", "led", "trailed"};
  const char* const results[] = {"lead", "win", "victory", "defeat", "loss", "ratio", "score", "split"};
  struct Form {
    const char* written;
    const char* ratio;
    const char* time;
  };
  const Form forms[] = {
      {"1:10", "one to ten", "one ten"},
      {"21:59", "twenty one to fifty nine", "twenty one fifty nine"},
      {"23:10", "twenty three to ten", "twenty three ten"},
      {"21:60", "twenty one to sixty", "twenty one to sixty"},
      {"24:10", "twenty four to ten", "twenty four to ten"},
      {"24:00", "twenty four o'clock", "twenty four o'clock"},
  };
  for (const auto& form : forms) {
    const std::string written = form.written, ratio = form.ratio, time = form.time;
    for (const std::string cue : cues) {
      expectBothRoadsSay("The " + cue + " was " + written + ".", "The " + cue + " was " + ratio + ".");
      expectBothRoadsSay(cue + ": " + written, cue + ": " + ratio);
      expectBothRoadsSay("The " + cue + " was at " + written + ".", "The " + cue + " was at " + time + ".");
      expectBothRoadsSay("The " + cue + " was high. Dinner is " + written + ".", "The " + cue + " was high. Dinner is " + time + ".");
      expectBothRoadsSay("The " + cue + " was high; dinner is " + written + ".", "The " + cue + " was high; dinner is " + time + ".");
    }
    for (const std::string result : results) {
      expectBothRoadsSay("They took a " + written + " " + result + ".", "They took a " + ratio + " " + result + ".");
    }
    expectBothRoadsSay("Dinner is " + written + ".", "Dinner is " + time + ".");
    expectBothRoadsSay("They took a " + written + " train.", "They took a " + time + " train.");
  }
  expectBothRoadsSay("The score was 9:05 a.m. then", "The score was nine oh five AM then");
  expectBothRoadsSay("The score was 9:05 pm.", "The score was nine oh five PM.");
  expectBothRoadsSay("Score 10:30 o'clock", "Score ten thirty o'clock");
  expectBothRoadsSay("SCORE: 21:19", "SCORE: twenty one to nineteen");
  expectBothRoadsSay("The score was 12:45 at halftime.", "The score was twelve to forty five at halftime.");
  expectBothRoadsSay("Scores of 21:15 and 21:18", "Scores of twenty one to fifteen and twenty one to eighteen");
}

// "NNN-NNNN" or "NNN.NNNN" with an exchange from 2 to 9 is a telephone number after a telephone
// word in its clause ("number of" is a count); without one, or with an exchange from 1, a range.
TEST(EnglishEntries, ATelephoneCueMakesALocalNumberATelephoneNumberOnBothRoads) {
  const char* const cues[] = {"call",  "calls",  "called", "calling", "phone", "phoned", "telephone",
                              "dial",  "dialed", "dialled", "tel",    "fax",   "text",   "texted",
                              "number", "reach", "ring",   "cell",    "mobile", "hotline"};
  const std::string local = "five five five, one two three four";
  const std::string range = "five hundred and fifty five-one thousand two hundred and thirty four";
  for (const std::string cue : cues) {
    expectBothRoadsSay(cue + " 555-1234.", cue + " " + local + ".");
    expectBothRoadsSay(cue + " me at 555.1234 today", cue + " me at " + local + " today");
    expectBothRoadsSay(cue + ". 555-1234", cue + ". " + local);
    expectBothRoadsSay(cue + " me! Pages 555-1234", cue + " me! Pages " + range);
  }
  const std::pair<const char*, std::string> cases[] = {
      {"Pages 555-1234.", "Pages " + range + "."},
      {"Call 255-1234.", "Call two five five, one two three four."},
      {"Call 955-1234.", "Call nine five five, one two three four."},
      {"Call 155-1234.", "Call one hundred and fifty five-one thousand two hundred and thirty four."},
      {"Call 1990-2000.", "Call nineteen ninety to two thousand."},
      {"The number of seats is 555-1234.", "The number of seats is " + range + "."},
      {"The number is 555-1234.", "The number is " + local + "."},
      {"Call 555-123-4567.", "Call five five five, one two three, four five six seven."},
  };
  for (const auto& [written, said] : cases) expectBothRoadsSay(written, said);
}

// A ratio has two or three sides, three in a clock's shape are a time within its bounds, and
// colon groups that neither reads are said group by group.
TEST(EnglishEntries, ColonGroupsAreAClockARatioOrGroupsOnBothRoads) {
  const std::pair<const char*, const char*> forms[] = {
      {"12:34", "twelve thirty four"}, {"12:61", "twelve to sixty one"},
      {"1:2:3", "one to two to three"}, {"10:20:3", "ten to twenty to three"}, {"10:2:30", "ten to two to thirty"},
      {"23:59:59", "twenty three hours fifty nine minutes and fifty nine seconds"},
      {"0:00:01", "zero hours zero minutes and one second"}, {"1:02:03", "one hour two minutes and three seconds"},
      {"00:00:00", "zero hours zero minutes and zero seconds"}, {"24:00:00", "twenty four zero zero zero zero"},
      {"12:00:00:00", "twelve zero zero zero zero zero zero"},
      {"24:59:59", "twenty four fifty nine fifty nine"}, {"23:60:59", "twenty three sixty fifty nine"},
      {"23:59:60", "twenty three fifty nine sixty"}, {"1:05:3", "one zero five three"},
      {"12:34:56:78", "twelve thirty four fifty six seventy eight"}, {"1:2:3:4", "one two three four"},
      {"1:2:3:4:5", "one two three four five"}, {"12:05:30:01", "twelve zero five thirty zero one"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"The code is ", " now."}, {"It ended ", "."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      expectBothRoadsSay(std::string(before) + written + after, std::string(before) + said + after);
    }
  }
  expectBothRoadsSay("The score was 12:34:56:78.", "The score was twelve thirty four fifty six seventy eight.");
  expectBothRoadsSay("The score was 23:59:59.", "The score was twenty three hours fifty nine minutes and fifty nine seconds.");
}

}  // namespace
