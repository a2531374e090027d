#include "textnorm/core/EnglishSentence.h"

#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/rules/CustomRules.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace textnorm {
namespace {

std::string english(std::string_view text, std::size_t span = 16, EnglishFlags flags = {}) {
  return normalize_sentence_with_options(text, span, flags.aviationCardinals, flags.keepSecondAsWord,
                                         flags.smallNumbersAsWords);
}

using Forms = std::vector<std::pair<std::string, std::string>>;

// Every form said inside every frame, the frame's words kept.
void expectFramed(std::initializer_list<std::pair<const char*, const char*>> frames, const Forms& forms) {
  for (const auto& [before, after] : frames) {
    for (const auto& [spoken, written] : forms) {
      const std::string text = std::string(before) + spoken + after;
      EXPECT_EQ(english(text), std::string(before) + written + after) << text;
    }
  }
}

class English : public ::testing::Test {
 protected:
  void SetUp() override { custom_rules::clear_rules(); }
  void TearDown() override { custom_rules::clear_rules(); }
};

TEST_F(English, OneExpressionTrimsAndTakesTheFirstClassOfItsChain) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"  twenty five  ", "25"}, {"  no number here ", "no number here"}, {"   ", ""}, {"", ""},
      {"b two", "b2"}, {"twenty one.", "21 ."}, {"five five five one two three four", "555-1234"},
      {"seven eleven", "7-eleven"}, {"question mark", "?"}, {"five dollars", "$5"}, {"may fifth", "may 5"},
      {"ten minutes to five", "04:50"}, {"one half", "1/2"}, {"third", "3rd"}, {"one point five", "1.5"},
      // Times come before dates in the chain: "twelve oh five" is a time, and as a year 1205.
      {"twelve oh five", "12:05"}, {"twelve oh five b c", "1205BC"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize(c.text), c.written) << c.text;
}

// A custom rule that writes marks alone is the user's, even where a spoken mark would be a noun
// of the sentence (after a determiner).
TEST_F(English, ACustomRuleOfMarksIsKeptAfterADeterminer) {
  custom_rules::add_rule("bullet", "\u2022");
  for (const auto& [language, determiner] : {std::pair<const char*, const char*>{"en", "the"}, {"de", "der"}, {"es", "el"}, {"fr", "le"}}) {
    const std::string text = std::string(determiner) + " bullet here";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, language, 16), std::string(determiner) + " \u2022 here") << language;
  }
}

TEST_F(English, ACustomRuleBeatsEveryGrammar) {
  const char* spans[] = {"twenty five",       "question mark", "five dollars",       "five kilograms", "may fifth",
                         "ten minutes to five", "example dot com", "three point one four", "one half",    "third",
                         "seven eleven",      "b two",         "nine one one",       "nineteen ninety nine"};
  for (const char* span : spans) custom_rules::add_rule(span, std::string("<") + span + ">");
  for (const char* span : spans) {
    const std::string rule = std::string("<") + span + ">";
    EXPECT_EQ(normalize(span), rule);
    EXPECT_EQ(english(span), rule);
    EXPECT_EQ(english(span, 16, {true, true, true}), rule);
  }
}

TEST_F(English, SentencesRewriteTheLongestSpans) {
  const struct {
    const char* text;
    std::size_t span;
    const char* written;
  } cases[] = {
      {"i paid twenty five dollars", 16, "i paid $25"},
      // A match at the span limit grows while it still reads: a limit never cuts a number.
      {"i paid twenty five dollars", 1, "i paid $25"},
      {"i paid twenty five dollars", 0, "i paid $25"},
      {"i paid twenty five dollars", 2, "i paid $25"},
      {"it weighs five kilograms and costs two dollars", 16, "it weighs 5 kg and costs $2"},
      {"meet me at half past ten p m", 16, "meet me at 10:30 p.m."},
      {"john dot smith at example dot com", 16, "john.smith@example.com"},
      {"go to example dot com", 16, "go to example.com"},
      // "N to M" is a clock time only where a cue or a minutes word makes it one.
      {"from nine to five", 16, "from 9 to 5"},
      {"the vote was five to four", 16, "the vote was 5 to 4"},
      {"in five to ten minutes", 16, "in 5 to 10 minutes"},
      {"the ratio is one to three", 16, "the ratio is 1 to 3"},
      {"at a quarter to six", 16, "at 05:45"},
      {"meet me at five to four", 16, "meet me at 03:55"},
      {"leave by ten minutes to nine tonight", 16, "leave by 08:50 p.m. tonight"},
      {"it is five minutes to four", 16, "it is 03:55"},
      {"the third quarter of nineteen ninety nine", 16, "the Q3 1999"},
      {"red ,  blue (red)", 16, "red , blue (red)"},
      {"a!b", 16, "a! b"},
      {"  \t ", 16, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(english(c.text, c.span), c.written) << c.text << " / " << c.span;
}

// "N to M" after "by" is a count or a score; with a time word it is a clock time, and after
// "at", "until", "till" or "before" it is one too.
TEST_F(English, ByNToMIsATimeOnlyWithATimeWord) {
  const struct {
    const char* before;
    const char* after;
  } frames[] = {{"the bill was approved ", ""}, {"we won ", " today"}, {"did the court rule ", "?"}, {"", ""}, {"it was ", ", sadly"}};
  const struct {
    const char* spoken;
    const char* written;
  } forms[] = {
      {"by seven to two", "by 7 to 2"}, {"by two to one", "by 2 to 1"}, {"by five to four", "by 5 to 4"},
      {"by ten to five", "by 10 to 5"}, {"by twenty to three", "by 20 to 3"},
      {"by ten minutes to five", "by 04:50"}, {"by ten to five p m", "by 04:50 p.m."},
      {"by ten to five o'clock", "by 04:50"}, {"by ten to five gmt", "by 04:50 gmt"},
      {"at ten to five", "at 04:50"}, {"until ten to five", "until 04:50"}, {"till ten to five", "till 04:50"},
      {"before ten to five", "before 04:50"},
  };
  for (const auto& frame : frames) {
    for (const auto& form : forms) {
      const std::string text = std::string(frame.before) + form.spoken + frame.after;
      EXPECT_EQ(english(text), std::string(frame.before) + form.written + frame.after) << text;
    }
  }
}

// "N to H" is a clock after "around" or "about" with the minutes a clock is said to the hour
// with, and alone with twenty or twenty five; beside a word of a score, a scale word after it, or
// other minutes it stays two numbers.
TEST_F(English, NToHIsAClockAfterAroundAndAlone) {
  expectFramed({{"", ""}, {"(", ")"}, {"we met ", " sharp"}, {"", " works for me"}, {"the room was full ", "."}},
               {{"around twenty to nine", "around 08:40"}, {"about ten to six", "about 05:50"},
                {"around five to four", "around 03:55"}, {"around twenty five to one", "around 12:35"},
                {"twenty to nine", "08:40"}, {"twenty five to six", "05:35"}});
  const std::pair<const char*, const char*> kept[] = {
      {"around seven to two", "around 7 to 2"},           // no minutes of a clock
      {"ten to six", "10 to 6"},                          // alone, only twenty and twenty five
      {"twenty to one", "20 to 1"},                       // odds
      {"the odds are twenty to nine", "the odds are 20 to 9"},
      {"we won twenty to nine", "we won 20 to 9"},
      {"by twenty to three", "by 20 to 3"},
      {"from twenty to nine", "from 20 to 9"},
      {"about five to six hundred came", "about 500 to 600 came"},
      {"around twenty to thirty people", "around 20 to 30 people"},
      // A noun, a unit or a currency the hour would count makes the two numbers a range, after
      // every cue of a clock too.
      {"around five to six dollars", "around $5 to $6"},
      {"it's about five to ten percent", "it's about 5 to 10 %"},
      {"about ten to fifteen miles", "about 10 to 15 mi"},
      {"it's around five to ten minutes away", "it's around 5 to 10 minutes away"},
      {"until ten to twelve people arrive", "until 10 to 12 people arrive"},
      {"at five to ten percent interest", "at 5 to 10 % interest"},
      {"at ten to five tomorrow", "at 04:50 tomorrow"},
      {"about ten to two", "about 01:50"},
  };
  for (const auto& [text, written] : kept) EXPECT_EQ(english(text), written) << text;
}

// Hours are written with the word the minutes or seconds after them keep, and an hour's singular
// after a determiner and a count above one before a noun stays the word of a compound adjective.
TEST_F(English, HoursTakeTheFormOfTheUnitsBesideThem) {
  expectFramed({{"she ran it in ", ""}, {"", " in all"}},
               {{"three hours and twelve minutes", "3 hours and 12 minutes"},
                {"two hours and five seconds", "2 hours and 5 seconds"},
                {"one hour and one minute", "1 hour and 1 minute"},
                {"three hours and two dollars", "3 h and $2"}, {"three hours", "3 h"}});
  expectFramed({{"it's ", " drive"}, {"we had ", " meeting"}},
               {{"a two hour", "a 2 hour"}, {"the twelve hour", "the 12 hour"}, {"a one hour", "a 1 h"},
                {"two hour", "2 h"}, {"a two hours", "a 2 h"}});
  EXPECT_EQ(english("a two hour"), "a 2 h");
}

// A clock said with hyphens between its words is read as said apart, in every frame.
TEST_F(English, AHyphenatedClockIsReadAsSaidApart) {
  expectFramed({{"at ", ""}, {"meet me at ", " please"}, {"the ", " train"}, {"", " works for me"}, {"it ends at ", "."}},
               {{"nine-thirty", "09:30"}, {"eleven-forty-five", "11:45"}, {"ten-fifteen", "10:15"}, {"nine-oh-five", "09:05"},
                {"twelve-fifty-nine", "12:59"}});
  EXPECT_EQ(english("at nine-sixty"), "at nine-sixty");
  EXPECT_EQ(english("twenty-five dollars"), "$25");
}

// Words naming the day after "N to M" make it a time, as a period does, and stay after it; each
// such word, with a time cue before or none, in any frame. A word for a part of the day gives the
// time its period (twelve at night is a.m.), and makes an hour and its minutes a time too. An hour
// alone stays a number, and after a score word a day makes no time.
TEST_F(English, ADayAfterNToMMakesItATime) {
  const std::pair<const char*, const char*> frames[] = {{"come home ", ""}, {"", " please"}, {"i said ", "."}};
  const struct {
    const char* day;
    const char* period;       // given to a time from one to eleven
    const char* twelvePeriod; // given to a time in the twelfth hour
  } days[] = {{"tonight", " p.m.", " a.m."},          {"today", "", ""},
              {"tomorrow", "", ""},                   {"this morning", " a.m.", " a.m."},
              {"this afternoon", " p.m.", " p.m."},   {"this evening", " p.m.", " p.m."},
              {"tomorrow morning", " a.m.", " a.m."}, {"tomorrow afternoon", " p.m.", " p.m."},
              {"tomorrow evening", " p.m.", " p.m."}, {"tomorrow night", " p.m.", " a.m."},
              {"on monday", "", ""},                  {"on tuesday", "", ""},
              {"on wednesday", "", ""},               {"on thursday", "", ""},
              {"on friday", "", ""},                  {"on saturday", "", ""},
              {"on sunday", "", ""}};
  const struct {
    const char* spoken;
    const char* written;
    bool twelfth;
    bool timed;
  } forms[] = {{"by ten to six", "by 05:50", false, true},   {"ten to six", "05:50", false, true},
               {"twenty five to one", "12:35", true, true},  {"quarter to six", "05:45", false, true},
               {"ten past six", "06:10", false, true},       {"three thirty", "03:30", false, true},
               {"six", "6", false, false}};
  for (const auto& [before, after] : frames) {
    for (const auto& day : days) {
      for (const auto& form : forms) {
        const std::string text = std::string(before) + form.spoken + " " + day.day + after;
        const std::string period = !form.timed ? "" : form.twelfth ? day.twelvePeriod : day.period;
        EXPECT_EQ(english(text), std::string(before) + form.written + period + " " + day.day + after) << text;
      }
    }
  }
  for (const auto& [spoken, written] : {std::pair<const char*, const char*>{"twelve thirty tonight", "12:30 a.m. tonight"},
                                        {"eleven fifteen this morning", "11:15 a.m. this morning"},
                                        {"six thirty tonight", "06:30 p.m. tonight"}, {"eleven fifteen", "11:15"},
                                        {"six thirty today", "06:30 today"}}) {
    EXPECT_EQ(english(spoken), written) << spoken;
  }
  EXPECT_EQ(english("we won two to one today"), "we won 2 to 1 today");
  for (const char* verb : {"passed", "approved", "rejected", "ruled", "voted"}) {
    const std::string said = std::string("the bill was ") + verb + " seven to two on tuesday";
    EXPECT_EQ(english(said), std::string("the bill was ") + verb + " 7 to 2 on tuesday") << said;
  }
  EXPECT_EQ(english("the vote went seven to two today"), "the vote went 7 to 2 today");
  EXPECT_EQ(english("we won by two to one tonight"), "we won by 2 to 1 tonight");
  EXPECT_EQ(english("we won. come home by ten to six tonight"), "we won. come home by 05:50 p.m. tonight");
  // The words before the time are read on their own.
  EXPECT_EQ(english("send it to bob at gmail dot com by ten to six tonight"),
            "send it to bob@gmail.com by 05:50 p.m. tonight");
  EXPECT_EQ(english("pay five dollars by ten to six tonight"), "pay $5 by 05:50 p.m. tonight");
}

// A number said before a time's cue is read on its own, not taken into the time's words, with a
// period, a zone or "o'clock" after the time; words that are no numbers stay in front of it.
TEST_F(English, ANumberBeforeATimesCueIsReadOnItsOwn) {
  const std::pair<const char*, const char*> times[] = {
      {"ten to nine p m", "08:50 p.m."}, {"ten to nine gmt", "08:50 gmt"}, {"ten to nine o'clock", "08:50"}};
  const std::pair<const char*, const char*> counts[] = {{"the vote went seven to two", "the vote went 7 to 2"},
                                                        {"we met two", "we met 2"},
                                                        {"it sold twenty", "it sold 20"},
                                                        {"the meeting", "the meeting"}};
  for (const auto& [count, written] : counts) {
    for (const auto& [time, clock] : times) {
      const std::string text = std::string(count) + " at " + time;
      EXPECT_EQ(english(text), std::string(written) + " at " + clock) << text;
    }
  }
}

// After a word for where a count stands, "at N to M" is that count, not a time; a period, a zone
// or "o'clock" keep the time, and the word's clause ends at a full stop. After another score word
// ("won") "at" keeps the time.
TEST_F(English, AtNToMAfterAStandingWordIsACount) {
  const char* standing[] = {"ratio", "ratios", "score", "scores", "odds", "proportion", "proportions", "tied", "tally"};
  for (const char* word : standing) {
    const std::string said = std::string("the ") + word + " was at two to one";
    EXPECT_EQ(english(said), std::string("the ") + word + " was at 2 to 1") << said;
    const std::string clock = std::string("the ") + word + " was at ten to five p m";
    EXPECT_EQ(english(clock), std::string("the ") + word + " was at 04:50 p.m.") << clock;
  }
  EXPECT_EQ(english("the score was bad. at ten to five we left"), "the score was bad. at 04:50 we left");
  EXPECT_EQ(english("the odds stand at ten to five o'clock"), "the odds stand at 04:50");
  EXPECT_EQ(english("we won at ten to five"), "we won at 04:50");
}

// The odds of a bet are a count where they stand ("the bets were at five to one"): a time needs a
// period, a zone, "o'clock" or a minutes word there. Without such a word in the clause "at" keeps
// the time ("meet me at five to one"), and a score said without "at" stays a count.
TEST_F(English, TheOddsOfABetAreNoTime) {
  const std::pair<const char*, const char*> counts[] = {{"five to one", "5 to 1"}, {"ten to five", "10 to 5"},
                                                        {"twenty to three", "20 to 3"}};
  const std::pair<const char*, const char*> times[] = {{"five to one p m", "12:55 p.m."}, {"ten to five o'clock", "04:50"},
                                                       {"ten minutes to five", "04:50"}, {"twenty to three gmt", "02:40 gmt"}};
  const char* standing[] = {"the bets were at ", "he bet at ", "betting opened at ", "the wager was at ",
                            "wagers were at ", "she wagered at ", "the horse is priced at ", "the chances are at ",
                            "the odds were ", "odds of "};
  for (const char* frame : standing) {
    for (const auto& [spoken, written] : counts) {
      EXPECT_EQ(english(std::string(frame) + spoken), std::string(frame) + written) << frame << spoken;
    }
    for (const auto& [spoken, written] : times) {
      EXPECT_EQ(english(std::string(frame) + spoken), std::string(frame) + written) << frame << spoken;
    }
  }
  for (const char* frame : {"meet me at ", "the train left at ", "we won at "}) {
    for (const auto& [spoken, written] : {std::pair<const char*, const char*>{"five to one", "12:55"}, {"ten to five", "04:50"}}) {
      EXPECT_EQ(english(std::string(frame) + spoken), std::string(frame) + written) << frame << spoken;
    }
  }
  EXPECT_EQ(english("we won five to one at home"), "we won 5 to 1 at home");
  // A part of the day after the time gives it its period, where the odds stand too.
  EXPECT_EQ(english("place your bets at ten to nine tonight"), "place your bets at 08:50 p.m. tonight");
  EXPECT_EQ(english("the bets were at five to one this morning"), "the bets were at 12:55 a.m. this morning");
  EXPECT_EQ(english("the bets were at five to one today"), "the bets were at 5 to 1 today");
  EXPECT_EQ(english("the bets were placed. meet me at five to one"), "the bets were placed. meet me at 12:55");
}

// Right after a time word, an hour and minutes of two digits are a clock time, before a year's
// reading, the hours past twelve too; alone an hour of eleven or twelve is a clock, and after a
// word that asks for a year the year.
TEST_F(English, AnHourAndTwoDigitMinutesAfterATimeWordAreATime) {
  const char* cues[] = {"at", "until", "till", "time"};
  const std::pair<const char*, const char*> forms[] = {
      {"ten fifty nine", "10:59"}, {"eleven fifteen", "11:15"}, {"twelve fifty nine", "12:59"}, {"ten ten", "10:10"},
      // The hours past twelve of the twenty-four-hour clock.
      {"thirteen fifteen", "13:15"}, {"thirteen ten", "13:10"}, {"fourteen oh five", "14:05"},
      {"nineteen fifty nine", "19:59"}, {"twenty fifteen", "20:15"}, {"twenty three fifty nine", "23:59"},
      {"twenty one thirty", "21:30"}, {"thirteen sixty", "1360"}, {"fourteen nine", "14 9"}};
  for (const char* cue : cues) {
    for (const auto& [spoken, written] : forms) {
      const std::string text = std::string("we met ") + cue + " " + spoken + " sharp";
      EXPECT_EQ(english(text), std::string("we met ") + cue + " " + written + " sharp") << text;
    }
  }
  EXPECT_EQ(english("eleven fifteen"), "11:15");
  EXPECT_EQ(english("in eleven fifteen"), "in 1115");
  EXPECT_EQ(english("at nineteen ninety nine"), "at 1999");
  EXPECT_EQ(english("at twenty four fifteen"), "at 24 15");
  // After a cue of a clock the hour from ten to twelve with its minutes is one; the hours past
  // twelve there may be a year.
  for (const char* cue : {"by", "around", "before", "after", "since", "from"}) {
    const std::string said = std::string("we met ") + cue + " eleven fifteen";
    EXPECT_EQ(english(said), std::string("we met ") + cue + " 11:15") << said;
    const std::string year = std::string("we met ") + cue + " twenty twenty";
    EXPECT_EQ(english(year), std::string("we met ") + cue + " 2020") << year;
  }
  EXPECT_EQ(english("in eleven fifteen"), "in 1115");
  EXPECT_EQ(english("thirteen fifteen"), "1315");
}

// The hours from 21 on and their minutes are a clock time without a time word too, as they make no
// year of the calendar; the later hours before them stay the year, and minutes past the clock's
// stay two numbers.
TEST_F(English, AnHourFromTwentyOneAndItsMinutesAreATimeWithoutATimeWord) {
  expectFramed({{"", ""}, {"the deadline is ", ""}, {"we close ", " daily"}, {"by ", ""}, {"around ", " or so"}},
               {{"twenty one fifteen", "21:15"}, {"twenty two oh five", "22:05"}, {"twenty three fifty nine", "23:59"},
                {"twenty one ten", "21:10"}, {"twenty fifteen", "2015"}, {"thirteen fifteen", "1315"},
                {"twenty three sixty", "23 60"}});
}

// A year said in two pairs, by its hundreds or with "thousand", its tens and units joined by a
// hyphen or a blank, is the year in every frame a year stands in; before a noun it counts the
// same digits ("nineteen ninety-two people" is 1992 people).
TEST_F(English, AYearSaidInPairsIsTheYearInEveryFrame) {
  expectFramed({{"in ", ""}, {"she was born in ", "."}, {"", " was a good year"}, {"since ", ", things changed"},
                {"the ", " season"}, {"a report of ", " said"}, {"it ended in ", ""}, {"", " people came"}},
               {{"nineteen ninety-two", "1992"}, {"nineteen ninety two", "1992"}, {"twenty twenty-one", "2021"},
                {"twenty twenty one", "2021"}, {"eighteen oh five", "1805"}, {"nineteen hundred", "1900"},
                {"two thousand and one", "2001"}, {"two thousand one", "2001"}, {"twenty ten", "2010"},
                {"twenty-twenty", "2020"}, {"eleven sixty-six", "1166"}, {"nineteen oh nine", "1909"}});
}

// An hour word and minutes are a number where the words around them ask for one and nothing asks
// for a clock: an article before them, a verb of giving, selling or weighing, a total's noun and
// "is", "of", a noun they count or "for a" after them; every other frame keeps the clock.
TEST_F(English, AnHourAndMinutesWithoutAClockCueAreANumber) {
  const Forms clocks = {{"seven forty seven", "07:47"}, {"two fifty", "02:50"}, {"one oh five", "01:05"}, {"nine oh nine", "09:09"}};
  const Forms numbers = {{"seven forty seven", "747"}, {"two fifty", "250"}, {"one oh five", "105"}, {"nine oh nine", "909"}};
  expectFramed({{"a ", " landed"}, {"the score was ", ""}, {"the price is ", ""}, {"give me ", ""},
                {"we sold ", " of them"}, {"it's ", " for a coffee"}, {"it weighed ", ""}, {"", " people came"},
                {"the code is ", ""}, {"my pin is ", ""}, {"the numbers are ", ""}, {"zip ", " please"},
                // Each verb and each noun of a total or a code.
                {"she gives ", ""}, {"he gave ", ""}, {"they sell ", ""}, {"it sells ", ""}, {"we weigh ", ""},
                {"it weighs ", ""}, {"the total was ", ""}, {"the bill is ", ""}, {"the count was ", ""},
                {"the number is ", ""}, {"the sum is ", ""}, {"the combination is ", ""}, {"the password is ", ""},
                {"the passcode is ", ""}, {"the extension is ", ""}, {"pin ", ""}},
               numbers);
  expectFramed({{"it is ", " now"}, {"it's ", ""}, {"the ", " train"}, {"see you ", ""}, {"", " works for me"},
                {"how about ", ""}, {"it is now ", ""}, {"lunch ", ""}, {"it's ", " for the bus"}},
               clocks);
  expectFramed({{"", ""}, {"at ", ""}, {"meet me at ", " please"}, {"by ", ""}, {"until ", ""}, {"till ", " then"}, {"from ", " on"},
                {"before ", ""}, {"after ", ""}, {"since ", ""}, {"around ", ""}, {"the time is ", ""}, {"the time was ", "."},
                {"the train leaves ", ""}, {"the shop opens ", " daily"}},
               clocks);
  expectFramed({{"open ", " daily"}, {"we work ", ""}},
               {{"seven forty seven to nine p m", "07:47 to 09:00 p.m."}, {"two fifty until five", "02:50 until 5"}});
  expectFramed({{"a ", " landed"}, {"give me ", ""}},
               {{"seven forty seven p m", "07:47 p.m."}, {"two fifty a m", "02:50 a.m."}, {"seven o'clock", "07:00"}});
}

// An hour of ten to twelve and its minutes are a clock in every frame of a clock, as the hours
// below ten are; of eleven and twelve they are a year after a word that asks for one, and an hour
// past twelve is the year without a cue of a clock.
TEST_F(English, AnHourOfTenToTwelveIsAClockUnlessAYearIsAskedFor) {
  expectFramed({{"it's ", ""}, {"the ", " train"}, {"see you ", ""}, {"", " works for me"}, {"how about ", ""}, {"it is now ", ""}},
               {{"ten thirty", "10:30"}, {"eleven fifteen", "11:15"}, {"twelve forty five", "12:45"}, {"eleven oh five", "11:05"},
                {"twelve ten", "12:10"}, {"nine thirty", "09:30"}});
  expectFramed({{"in ", ""}, {"the year ", ""}, {"the battle of ", ""}, {"during ", " the war raged"}},
               {{"eleven thirty", "1130"}, {"twelve fifteen", "1215"}});
  expectFramed({{"it's ", ""}, {"the ", " train"}}, {{"thirteen fifteen", "1315"}, {"nineteen forty five", "1945"}});
  // A code, a list or a number said in parts keeps them a number.
  expectFramed({{"the code is ", ""}, {"my pin is ", ""}, {"the numbers are ", ""}, {"zip ", ""}},
               {{"ten thirty", "1030"}, {"eleven twenty two", "1122"}, {"twelve thirty four", "1234"}});
  EXPECT_EQ(english("count ten thirty twelve"), "count 10 30 12");
  EXPECT_EQ(english("call oh two oh twelve thirty four"), "call 020-1234");
  EXPECT_EQ(english("oh three oh twelve thirty four"), "030 1234");
  expectFramed({{"at ", ""}}, {{"thirteen fifteen", "13:15"}, {"eleven thirty", "11:30"}});
}

// An hour and minutes after a label noun are its number, for each label.
TEST_F(English, AnHourAndMinutesAfterALabelNounAreItsNumber) {
  const char* labels[] = {"room",     "gate",    "flight",   "page",    "bus",     "route",   "platform", "track",
                          "suite",    "apartment", "seat",   "row",     "exit",    "highway", "channel",  "chapter",
                          "section",  "terminal", "train",   "extension", "locker", "cabin",  "aisle",    "code",
                          "line",     "model",   "unit",     "version", "lane",    "level",   "block",    "building",
                          "ward",     "box",     "boeing", "airbus", "cessna", "embraer"};
  for (const char* label : labels) {
    const std::string text = std::string("go to ") + label + " two oh one now";
    EXPECT_EQ(english(text), std::string("go to ") + label + " 201 now") << text;
  }
  EXPECT_EQ(english("go there at two oh one now"), "go there at 02:01 now");
  // After "is" or "was" the noun of a place or thing a number names keeps its number; the noun of
  // what leaves at a time, or none, keeps the clock.
  for (const char* label : {"room", "suite", "apartment", "seat", "row", "locker", "cabin", "unit", "box", "code", "page",
                            "chapter", "section", "ward", "block", "level", "extension"}) {
    for (const char* verb : {" is ", " was "}) {
      const std::string text = std::string("my ") + label + verb + "five forty";
      EXPECT_EQ(english(text), std::string("my ") + label + verb + "540") << text;
      // The noun may open the sentence.
      EXPECT_EQ(english(text.substr(3)), text.substr(3, text.size() - 13) + "540") << text.substr(3);
    }
  }
  expectFramed({{"my flight is ", ""}, {"the train was ", ""}, {"the meeting is ", ""}, {"my locker is at ", ""}},
               {{"five forty", "05:40"}, {"ten fifteen", "10:15"}});
  // A weight after a verb of weighing is read so too, whatever its tens.
  expectFramed({{"he weighs ", ""}, {"she weighed ", " last year"}, {"they weigh ", " each"}},
               {{"one eighty", "180"}, {"one twenty five", "125"}, {"two ninety nine", "299"}, {"three fifty", "350"}});
}

// Number words said one after another, or in a list with "and" or "or", are each a number, as are
// two round tens before a noun they count (an estimate); a year's halves after a word of a year, a
// range of times and a lone pair keep their reading.
TEST_F(English, NumberWordsOfARunOrAListAreEachANumber) {
  expectFramed({{"count ", ""}, {"the combination is ", ""}, {"", " please"}, {"(", ")"}},
               {{"ten eleven twelve", "10 11 12"}, {"ten twenty thirty", "10 20 30"}, {"eleven twelve thirteen", "11 12 13"},
                {"twelve fifteen twenty", "12 15 20"}});
  expectFramed({{"pages ", ""}, {"", " are left"}},
               {{"ten eleven and twelve", "10, 11 and 12"}, {"ten twenty or thirty", "10, 20 or 30"},
                {"eleven fifteen and sixteen", "11, 15 and 16"}});
  expectFramed({{"it was ", " people"}, {"", " days"}, {"it takes ", " minutes"}},
               {{"twenty thirty", "20, 30"}, {"ten twenty", "10, 20"}, {"two three", "2, 3"}, {"five six", "5, 6"},
                {"ten fifteen", "10, 15"}, {"five ten", "5, 10"}});
  // No estimate's step.
  expectFramed({{"", " people came"}}, {{"twenty twenty one", "2021"}, {"nineteen eighty", "1980"}, {"twenty fifty", "2050"}});
  const std::pair<const char*, const char*> kept[] = {
      {"between ten thirty and eleven", "between 10:30 and 11"},   // the second bound is no larger
      {"ten thirty and thirty", "10:30 and 30"},                   // nor here
      {"at ten thirty and forty", "at 10:30 and 40"},              // a clock's cue
      {"back in nineteen ninety twenty of us met", "back in 1990 20 of us met"},
      {"nineteen eighty people", "1980 people"},                   // no round tens
      {"it's ten thirty", "it's 10:30"},
      {"oh three oh twelve thirty four", "030 1234"},              // a number said in parts
      // A unit of time in the singular after the second makes a compound the first counts.
      {"i have two three year old kids", "i have 2 3 year old kids"},
      {"five ten minute breaks", "5 10 minute breaks"},
  };
  for (const auto& [text, written] : kept) EXPECT_EQ(english(text), written) << text;
}

// "N to M" after "from" is a range, with a period or a zone too; "a quarter" or "minutes" before
// the "to" keep the time, and minutes with a number before them are no minutes to the hour.
TEST_F(English, NToMAfterFromIsARange) {
  const struct {
    const char* before;
    const char* after;
  } frames[] = {{"the shop is open ", " daily"}, {"", ""}, {"we work ", ", mostly"}};
  const struct {
    const char* spoken;
    const char* written;
  } forms[] = {
      {"from two to four p m", "from 2 to 4 p.m."}, {"from ten to six p m", "from 10 to 6 p.m."},
      {"from two to four pm", "from 2 to 4 p.m."}, {"from twelve to one a m", "from 12 to 1 a.m."},
      {"from nine to five in the afternoon", "from 9 to 05:00 p.m."}, {"from eleven to one gmt", "from 11 to 01:00 gmt"},
      {"from seven thirty to nine p m", "from 07:30 to 09:00 p.m."}, {"seven thirty to nine p m", "07:30 to 09:00 p.m."},
      {"from nine to five", "from 9 to 5"},
      {"from a quarter to four p m", "from 03:45 p.m."}, {"from ten minutes to four p m", "from 03:50 p.m."},
      {"at ten to four p m", "at 03:50 p.m."}, {"ten to four p m", "03:50 p.m."},
      {"till twenty to three p m", "till 02:40 p.m."},
  };
  for (const auto& frame : frames) {
    for (const auto& form : forms) {
      const std::string text = std::string(frame.before) + form.spoken + frame.after;
      EXPECT_EQ(english(text), std::string(frame.before) + form.written + frame.after) << text;
    }
  }
}

// An hour and minutes before one to three name words and a street word are the house's number;
// a word of the sentence, a number, or a fourth name word before the street word leaves the time.
TEST_F(English, ATimeBeforeAStreetNameIsTheHouseNumber) {
  for (const char* word : {"the", "a", "an", "and", "or", "to", "at", "in", "on", "of", "for", "by", "near", "from",
                           "with", "is", "was"}) {
    const std::string text = std::string("meet at four fifty ") + word + " oak street";
    EXPECT_EQ(english(text), std::string("meet at 04:50 ") + word + " oak street") << text;
  }
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"meet at four fifty oak street", "meet at 450 oak street"},
      {"meet at four fifty old oak street", "meet at 450 old oak street"},
      {"meet at four fifty big old oak street", "meet at 450 big old oak street"},
      {"meet at four fifty very big old oak street", "meet at 04:50 very big old oak street"},
      {"meet at four fifty street", "meet at 04:50 street"},
      {"meet at four fifty oak avenue", "meet at 450 oak avenue"},
      {"meet at four fifty oak road", "meet at 450 oak road"},
      {"meet at four fifty oak lane", "meet at 450 oak lane"},
      {"meet at four fifty oak", "meet at 04:50 oak"},
      {"meet at four fifty, oak street", "meet at 04:50, oak street"},
      {"meet at four fifty", "meet at 04:50"},
  };
  for (const auto& c : cases) EXPECT_EQ(english(c.text), c.written) << c.text;
}

// With small numbers kept as words, every word from zero to twelve alone stays a word, with a
// mark after it too; thirteen and the words in a longer number do not.
TEST_F(English, SmallNumberWordsStayWords) {
  const EnglishFlags small{false, false, true};
  for (const char* word : {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                           "eleven", "twelve"}) {
    EXPECT_EQ(english(std::string("i saw ") + word + " cats", 16, small), std::string("i saw ") + word + " cats") << word;
    EXPECT_EQ(classify_span(std::string(word) + ".", small), std::nullopt) << word;
    EXPECT_EQ(classify_span(std::string("Twelve"), small), std::nullopt) << word;
  }
  EXPECT_EQ(english("i saw thirteen cats", 16, small), "i saw 13 cats");
  EXPECT_EQ(english("i saw twenty one cats", 16, small), "i saw 21 cats");
  EXPECT_EQ(english("i saw five hundred cats", 16, small), "i saw 500 cats");
  EXPECT_EQ(english("i saw five cats", 16, {}), "i saw 5 cats");
  EXPECT_EQ(english("wait a second", 16, {false, true, false}), "wait a second");
  EXPECT_EQ(english("wait a second.", 16, {false, true, false}), "wait a second.");
  EXPECT_EQ(english("the second one", 16, {false, true, false}), "the second one");
  EXPECT_EQ(english("it took one second", 16, {false, true, false}), "it took 1 second");
}

TEST_F(English, SentenceOptions) {
  const struct {
    const char* text;
    EnglishFlags flags;
    const char* written;
  } cases[] = {
      {"i have five cats and thirteen dogs", {}, "i have 5 cats and 13 dogs"},
      {"i have five cats and thirteen dogs", {false, false, true}, "i have five cats and 13 dogs"},
      {"Five. thirteen", {false, false, true}, "Five. 13"},
      {"wait a second", {}, "wait a second"},
      {"wait a second", {false, true, false}, "wait a second"},
      {"wait a SECOND", {false, true, false}, "wait a SECOND"},
      {"the first and the twentieth", {false, true, false}, "the 1st and the 20th"},
      {"flight ten zero", {}, "flight 10 zero"},
      {"flight ten zero", {true, false, false}, "flight 100"},
      {"at ten to five", {}, "at 04:50"},
      {"at ten to five", {false, false, true}, "at ten to five"},
      {"ten to five p m", {false, false, true}, "04:50 p.m."},
      {"i have twenty five cats", {false, false, true}, "i have 25 cats"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(english(c.text, 16, c.flags), c.written)
        << c.text << " aviation " << c.flags.aviationCardinals << " second " << c.flags.keepSecondAsWord << " small "
        << c.flags.smallNumbersAsWords;
  }
  EXPECT_EQ(classify_span("five", {true, false, true}), std::nullopt) << "a small number word is no cardinal in either reading";
}

TEST_F(English, EachClassHasItsRank) {
  custom_rules::add_rule("my rule", "R");
  const struct {
    const char* span;
    EnglishFlags flags;
    int rank;
  } cases[] = {
      {"my rule", {}, 110},         {"seven eleven", {}, 100}, {"question mark", {}, 98},
      {"five dollars", {}, 95},     {"five kilograms", {}, 90}, {"twenty five", {true, false, false}, 89},
      {"may fifth", {}, 88},        {"ten minutes to five", {}, 85}, {"example dot com", {}, 82},
      {"one point five", {}, 80},   {"one half", {}, 78},      {"third", {}, 75},
      {"twenty five", {}, 70},
  };
  for (const auto& c : cases) {
    const auto classified = classify_span(c.span, c.flags);
    ASSERT_TRUE(classified) << c.span;
    EXPECT_EQ(classified->second, c.rank) << c.span;
  }
}

TEST_F(English, ADateGivesUpItsLastTokenToAHigherRankedReading) {
  EXPECT_EQ(classify_span("may five", {})->second, kDatePriority);
  EXPECT_EQ(english("on may five dollars"), "on may $5") << "money outranks the date 'may 5'";
  EXPECT_EQ(english("on may five kilograms"), "on may 5 kg");
  EXPECT_EQ(english("on may five"), "on may 5");
  EXPECT_EQ(english("on may five apples"), "on may 5 apples") << "a lower-ranked reading leaves the date";
  EXPECT_EQ(english("on may five dollars", 1), "on may $5") << "the amount grows past the span limit";
  custom_rules::add_rule("fifth avenue", "5th Ave");
  EXPECT_EQ(english("on may fifth avenue"), "on may 5th Ave") << "a custom rule outranks it too";
  EXPECT_EQ(english("on may fifth street"), "on may 5 street");
  // A date after a date is no higher reading: the first keeps its last token, which is also the
  // first of the second ("twenty twenty one" is 2021).
  EXPECT_EQ(classify_span("twenty twenty one", {})->second, kDatePriority);
  EXPECT_EQ(english("in twenty twenty twenty one"), "in 2020 21");
  EXPECT_EQ(english("on the fifth of may fifth"), "on 5 may 5th");
  // The readings looked at start with the date's last token and reach at most the span limit
  // past it: a reading of that token alone is none after the date.
  EXPECT_EQ(english("on may five dollars", 2), "on may $5");
  EXPECT_EQ(english("on may five hundred dollars", 2), "on may 5 $100") << "the amount is longer than the span limit";
  EXPECT_EQ(english("on may five hundred dollars", 3), "on may $500");
  custom_rules::add_rule("fifth", "5TH");
  EXPECT_EQ(english("on may fifth"), "on may 5");
}

TEST_F(English, ASpanLimitNeverCutsANumber) {
  const std::string twentyWords =
      "nine trillion seven hundred eighty nine billion three hundred eighty two million five hundred thirty six "
      "thousand one hundred thirty";
  EXPECT_EQ(english("it is " + twentyWords + " now"), "it is 9789382536130 now");
  EXPECT_EQ(english(twentyWords, 19), "9789382536130");
  EXPECT_EQ(english(twentyWords, 20), "9789382536130");
  // The token after the limit is "and", which reads only with the word after it.
  const std::string overAnd =
      "nine trillion seven hundred eighty nine billion three hundred eighty two million five hundred thirty six "
      "thousand one hundred and five";
  EXPECT_EQ(english(overAnd, 19), "9789382536105");
  EXPECT_EQ(english(overAnd + " and"), "9789382536105 and");
  // A reading that still goes on at 64 tokens stays words; at 63 it is read (the decimal class
  // reads the last scale word as a word: "3 thousand").
  std::string thousands63;
  for (int i = 0; i < 63; ++i) thousands63 += "thousand ";
  EXPECT_EQ(english(thousands63), "62000 thousand");
  EXPECT_EQ(english(thousands63 + "thousand"), thousands63 + "thousand");
  EXPECT_EQ(english("zero two three one two three five six seven eight"), "0231235678");
  EXPECT_EQ(english("call me at three o clock"), "call me at 03:00");
  EXPECT_EQ(english("ten past four"), "04:10");
}

TEST_F(English, TrailingMarksAndFullStops) {
  custom_rules::add_rule("call 5.", "C5");
  custom_rules::add_rule("call 5", "C5");
  custom_rules::add_rule("dial 5.", "D5");
  custom_rules::add_rule("dial 5", "D6");
  EXPECT_EQ(english("now call 5. ok"), "now C5. ok") << "the mark goes back when the shorter span reads the same";
  EXPECT_EQ(english("now dial 5. ok"), "now D5 ok");
  EXPECT_EQ(english("see you at five p m."), "see you at 05:00 p.m.") << "the attached stop after p.m. is dropped";
  EXPECT_EQ(english("see you at five p m..."), "see you at 05:00 p.m....") << "an ellipsis survives";
}

// The full scan: every span length is classified, the longest acceptable one kept.
std::optional<SpanMatch> fullScan(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                  const EnglishFlags& flags) {
  std::optional<SpanMatch> best;
  for (std::size_t end = endLimit; end > start; --end) {
    const std::string span = join_span(tokens, start, end);
    auto classified = classify_span(span, flags);
    if (classified && acceptable(classified->first, span) && !best) {
      best = SpanMatch{std::move(classified->first), end, classified->second};
    }
  }
  return best;
}

TEST_F(English, StoppingAtTheFirstAcceptableSpanEqualsTheFullScan) {
  static constexpr const char* kWords[] = {
      "twenty", "five",    "dollars", "one",   "hundred", "and",     "cents",   "may",    "fifth",   "the",
      "of",     "quarter", "past",    "three", "p",       "m",       "point",   "oh",     "kilograms", "per",
      "hour",   "miles",   "half",    "at",    "dot",     "com",     "second",  "nineteen", "ninety", "nine",
      "a",      "thirds",  "i",       "paid",  "minus",   "first",   "o'clock", ".",      ",",       "?",
      "doctor", "to",      "ten",     "seven", "eleven",  "million", "b",       "c",      "percent", "comma"};
  std::mt19937 random(54);
  for (int sentence = 0; sentence < 200; ++sentence) {
    std::string text;
    const int length = 3 + static_cast<int>(random() % 20);
    for (int i = 0; i < length; ++i) text += std::string(i ? " " : "") + kWords[random() % std::size(kWords)];
    for (const EnglishFlags flags : {EnglishFlags{}, EnglishFlags{true, true, true}}) {
      const auto scan = [&](const std::vector<Pretoken>& tokens, std::size_t start, std::size_t end) {
        return fullScan(tokens, start, end, flags);
      };
      EXPECT_EQ(english(text, 16, flags), english_sentence(text, 16, flags, scan)) << text;
    }
  }
}

TEST_F(English, SentencesOfOtherLanguageCodes) {
  NormalizeOptions options;
  options.aviation_cardinals = true;
  options.max_span_tokens = 1;
  EXPECT_EQ(normalize_sentence_lang_with_options("flight twenty two zero", "en", options), "flight 220");
  options.max_span_tokens = std::nullopt;
  EXPECT_EQ(normalize_sentence_lang_with_options("flight ten zero", "xx", options), "flight 100");
  for (const char* code : {"en", "xx", "EN"}) {
    EXPECT_EQ(normalize_sentence_with_max_span_lang("flight ten zero", code, 16), "flight 10 zero") << code;
  }
}

// A share said after a scale word is a share of that scale: of a hundred or a thousand it is
// written in full, of a million or more it keeps the scale word as a decimal; a share word before
// a bare scale word is its share of one. After a smaller whole number a share stays a word.
TEST_F(English, AShareBesideAScaleWordIsTheScales) {
  Forms forms;
  for (const auto& [share, hundredth] : {std::pair<std::string, int>{"a half", 50}, {"one half", 50}, {"a quarter", 25},
                                         {"one quarter", 25}, {"three quarters", 75}, {"three quarter", 75}}) {
    const std::string hundred = std::to_string(100 + hundredth), thousand = std::to_string(1000 + hundredth * 10);
    const std::string decimal = hundredth == 50 ? ".5" : hundredth == 25 ? ".25" : ".75";
    forms.emplace_back("a hundred and " + share + " dollars", "$" + hundred);
    forms.emplace_back("a thousand and " + share + " dollars", "$" + thousand);
    forms.emplace_back("a thousand and " + share + " people", thousand + " people");
    forms.emplace_back("a million and " + share + " people", "1" + decimal + " million people");
    forms.emplace_back("two billion and " + share + " dollars", "$2" + decimal + " billion");
  }
  forms.insert(forms.end(), {{"three thousand and a half", "3500"}, {"two hundred and a half kilometers", "250 km"},
                             {"a quarter million dollars", "$0.25 million"}, {"a quarter million people", "0.25 million people"},
                             {"three quarter million dollars", "$0.75 million"},
                             {"one and three quarter million dollars", "$1.75 million"},
                             {"a quarter thousand", "250"},
                             // The readings beside them stay.
                             {"two and a half dollars", "$2.50"}, {"two and a half", "2 1/2"},
                             {"a thousand and one point five", "1001.5"}, {"one thousand and one", "1001"},
                             {"a quarter of a million dollars", "$0.25 million"}, {"a quarter", "a quarter"},
                             {"a quarter past six", "06:15"}});
  expectFramed({{"", ""}, {"it cost ", " in all"}, {"about ", "."}}, forms);
}

// After a score word an hour and minutes that are one side of a score said with "to" are a
// number of digit groups; without the score word, or without a number across "to", a clock stays.
TEST_F(English, AClockShapedSideOfAScoreIsItsNumber) {
  const Forms scores = {{"one oh five to ninety eight", "105 to 98"}, {"one oh two to ninety nine", "102 to 99"},
                        {"ninety eight to one oh five", "98 to 105"}, {"one twenty to one ten", "120 to 110"},
                        {"one hundred five to ninety eight", "105 to 98"}};
  expectFramed({{"the lakers won ", ""}, {"they beat us ", " last night"}, {"the score was ", "."}, {"we won by ", ""}}, scores);
  expectFramed({{"the lakers won at ", " tonight"}}, {{"one oh five", "01:05 p.m."}});
  // After a score word a time with no "to" and number beside it is no side of a score.
  expectFramed({{"we won and left at ", ""}, {"we won 2 to 1 and left at ", "."}}, {{"two thirty", "02:30"}, {"ten fifteen", "10:15"}});
  expectFramed({{"the bus leaves at ", ""}, {"", ""}}, {{"one oh five", "01:05"}});
}

// A denominator said as a tens word and a digit's ordinal is one denominator after a numerator
// that is no scale word; after "the" a digit before it makes the hundreds of an ordinal, and a
// hour-shaped number before a digit's ordinal is cut before its tens.
TEST_F(English, ATensAndUnitsDenominatorIsOneNumber) {
  const Forms forms = {{"one twenty fifth", "1/25"},     {"one thirty second", "1/32"},   {"one sixty fourth", "1/64"},
                       {"three sixty fourths", "3/64"},  {"one twenty first", "1/21"},    {"one ninety ninth", "1/99"},
                       {"five twenty thirds", "5/23"},   {"one thirtieth", "1/30"},       {"one hundred twenty fifth", "125th"},
                       {"two twenty first", "2 21st"},   {"five thirty seconds", "530 seconds"}};
  expectFramed({{"", " of the class"}, {"play a ", " note"}}, forms);
  expectFramed({{"the ", " anniversary"}}, {{"one twenty fifth", "125th"},
                                            {"one twenty second", "122nd"}, {"one twenty third", "123rd"}});
}

// After a telephone word one and a toll-free code before a word are a number spelled in letters.
TEST_F(English, ATollFreeCodeBeforeAWordIsAVanityNumber) {
  Forms forms;
  for (const auto& [code, digits] : {std::pair<const char*, const char*>{"eight hundred", "800"}, {"eight eight eight", "888"},
                                     {"eight seven seven", "877"}, {"eight three three", "833"}}) {
    forms.emplace_back(std::string("one ") + code + " flowers", std::string("1-") + digits + "-flowers");
  }
  forms.insert(forms.end(), {{"one eight hundred five five five one two one two", "1 800-555-1212"},
                             {"one eight two two flowers", "1822 flowers"}, {"one eight nine nine flowers", "1899 flowers"}});
  expectFramed({{"call ", ""}, {"just dial ", " today"}}, forms);
}

// Right after a word of paying an amount and its cents said the short way are a price: the
// cents a tens or teen word, with a digit or not, or "oh" and a digit. Digits said one by one, a
// number or amount word after it, or another verb keep their readings.
TEST_F(English, AShortPriceAfterAWordOfPaying) {
  const Forms prices = {{"three fifty", "3.50"},       {"four ninety nine", "4.99"}, {"twelve fifteen", "12.15"},
                        {"ten oh five", "10.05"},      {"twenty five fifty", "25.50"}, {"three ten", "3.10"}};
  expectFramed({{"it costs ", ""}, {"i paid ", " for it"}, {"they charged ", "."}, {"the pen is priced ", " today"}}, prices);
  expectFramed({{"it weighs ", ""}}, {{"three fifty", "350"}});
  expectFramed({{"the bus at ", ""}}, {{"three fifty", "03:50"}});
  expectFramed({{"i paid ", ""}}, {{"one two three", "123"}, {"three fifty dollars", "$350"},
                                {"three fifty five", "3.55"}, {"zero fifty", "zero 50"}});
}

// Minutes past an hour take a minutes word and "o'clock" as minutes to it do; after a time word
// "half" and an hour are half past it, and an hour alone is a time with a part of the day after it.
TEST_F(English, MinutesPastTakeTheirWordsAsMinutesToDo) {
  expectFramed({{"at ", ""}, {"see you at ", " then"}, {"", "."}},
               {{"ten past nine o'clock", "09:10"}, {"ten minutes past two", "02:10"}, {"one minute past two", "02:01"},
                {"seventeen minutes past six", "06:17"}, {"fifty nine minutes past eleven", "11:59"},
                {"ten mins past two", "02:10"}, {"twenty five past seven", "07:25"}, {"three minutes to ten", "09:57"},
                {"half past eight o'clock", "08:30"}, {"ten past nine o clock", "09:10"}});
  expectFramed({{"at ", ""}, {"see you at ", " then"}}, {{"half eight", "08:30"}, {"half twelve", "12:30"}});
  expectFramed({{"at ", " this morning"}}, {{"five", "05:00 a.m."}, {"eleven", "11:00 a.m."}});
  expectFramed({{"at ", " tonight"}}, {{"nine", "09:00 p.m."}});
  // Without a time word "half" stays a word, and an hour alone with a day word stays a number.
  expectFramed({{"", ""}, {"i ate ", " pies"}}, {{"half eight", "half 8"}});
  expectFramed({{"", " this morning"}}, {{"sixty minutes past two", "60 minutes past 2"}, {"five", "5"}});
}

// The odds a bookmaker gives are a count where they stand; a verb of when something is due, in the
// present, before "at" keeps the time a time, which the past tense of odds does not.
TEST_F(English, TheOddsOfABookmakerAndTheTimeABetCloses) {
  for (const char* frame : {"the bookies have him at ", "the bookie had her at ", "bookmakers rate it at ",
                            "the bookmaker put us at ", "betting opened at "}) {
    EXPECT_EQ(english(std::string(frame) + "three to one"), std::string(frame) + "3 to 1") << frame;
  }
  for (const char* verb : {"opens", "closes", "starts", "begins", "ends", "finishes", "leaves", "arrives", "departs"}) {
    const std::string text = std::string("the bet ") + verb + " at ten to five";
    EXPECT_EQ(english(text), std::string("the bet ") + verb + " at 04:50") << text;
  }
}

// Three numbers or more joined by "point" or by "dot" are a version, each a word or a tens word
// and a digit; two are a decimal with "point", and words with "dot"; the two marks mixed make
// none.
TEST_F(English, NumbersJoinedByPointTwiceAreAVersion) {
  expectFramed({{"version ", " is out"}, {"update to ", ""}, {"", "."}},
               {{"two point one point four", "2.1.4"}, {"one point two point three point four", "1.2.3.4"},
                {"ten point oh point twelve", "10.0.12"}, {"three point twenty one point five", "3.21.5"},
                {"two point one", "2.1"}, {"two dot zero dot one", "2.0.1"}, {"two dot one dot three", "2.1.3"},
                {"ten dot four dot twenty one", "10.4.21"}, {"two dot one", "two dot one"},
                {"two dot one point three", "two dot one point three"}});
}

// Every short form of a street word after a house number said as an hour and minutes makes it the
// house number, as the full word does.
TEST_F(English, AShortStreetWordMakesTheHouseNumber) {
  for (const char* street : {"st", "ave", "blvd", "rd", "dr", "ln", "ct", "pl", "ter", "cir", "way", "pkwy", "hwy", "expy",
                             "sq", "trl", "street", "road"}) {
    const std::string text = std::string("i live at one twenty three elm ") + street;
    EXPECT_EQ(english(text), std::string("i live at 123 elm ") + street) << text;
  }
  EXPECT_EQ(english("i live at one twenty three near the st"), "i live at 01:23 near the st");
}

// A scale word after a word that guesses the count says no number; a count before it does.
TEST_F(English, AScaleWordAfterAGuessStaysAWord) {
  Forms forms;
  for (const std::string guess : {"a few", "a couple", "a couple of", "several", "many"}) {
    for (const std::string scale : {"hundred", "thousand", "million", "billion"}) {
      forms.emplace_back(guess + " " + scale, guess + " " + scale);
    }
  }
  forms.insert(forms.end(), {{"a few thousand dollars", "a few thousand dollars"}, {"a few hundred people", "a few hundred people"},
                             {"a few two thousand", "a few 2000"}, {"a billion", "1 billion"},
                             {"a couple of thousand dollars", "a couple of thousand dollars"},
                             {"out of hundred", "out of 100"}, {"a couple two hundred", "a couple 200"},
                             {"couple of hundred", "couple of hundred"}});
  expectFramed({{"", ""}, {"about ", " came"}}, forms);
}

// A dash that stands alone is a mark of the text (a list's bullet, a pause), never the sign or
// a joint of the number beside it; "minus" is the sign and a hyphen inside a word joins its
// number words.
TEST_F(English, ALoneDashStaysBesideTheNumber) {
  const Forms forms{{"- five apples", "- 5 apples"},  {"- five dollars", "- $5"},      {"- five point two", "- 5.2"},
                    {"- five percent", "- 5 %"},      {"- five kilograms", "- 5 kg"},  {"- fifth place", "- 5th place"},
                    {"- two thirds", "- 2/3"},        {"- may fifth", "- may 5"},      {"five - six pears", "5 - 6 pears"},
                    {"minus five apples", "-5 apples"}, {"twenty-five apples", "25 apples"}, {"-five apples", "-five apples"}};
  expectFramed({{"", ""}, {"list: ", " - pears"}, {"we need ", " today"}}, forms);
  EXPECT_EQ(english("list: - five apples - six pears"), "list: - 5 apples - 6 pears");
}

// A whole and a share said with "a" is the mixed number, in words or digits whole: the share
// never stays words beside the whole's digits. A unit or an amount after it takes it as a decimal.
TEST_F(English, AWholeAndAShareWithAIsOneNumber) {
  const Forms forms{{"two and a half", "2 1/2"},          {"one and a quarter", "1 1/4"},
                    {"twenty and a third", "20 1/3"},     {"two hundred and a fifth", "200 1/5"},
                    {"two and a half kilograms", "2.5 kg"}, {"two and a half dollars", "$2.50"},
                    {"two and one half", "2 1/2"},        {"two and a halves", "2 and a halves"},
                    {"a half", "a half"},                 {"two and a", "2 and a"}};
  expectFramed({{"", ""}, {"add ", " cups of flour"}, {"it took ", "."}}, forms);
}

// Spelled letters before a number are a code written without blanks; "a" and "i" are words, and
// a number that counts a unit, an amount, a span of time or times after it, or goes on in a
// number, is no code's.
TEST_F(English, SpelledLettersBeforeANumberAreACode) {
  expectFramed({{"my seat is ", ""}, {"go to ", " now"}, {"", "."}},
               {{"b two", "b2"}, {"c twenty two", "c22"}, {"b twelve", "b12"}, {"x y z seven", "xyz7"},
                {"k nine", "k9"}, {"a four", "a 4"}, {"i two", "i 2"}, {"b two miles", "b 2 mi"},
                {"b two dollars", "b $2"}});
  // Each word of time, alone and in the plural, and "times" after the count; any other word, a
  // plural too, leaves the code.
  Forms counted;
  for (const char* word : {"second", "seconds", "minute", "minutes", "day", "days", "week", "weeks", "month", "months",
                           "year", "years", "decade", "decades", "century", "centuries", "times"}) {
    counted.emplace_back(std::string("b two ") + word, std::string("b 2 ") + word);
  }
  counted.insert(counted.end(), {{"b two hour", "b 2 h"}, {"b two hours", "b 2 h"}, {"c twenty one days", "c 21 days"}, {"b twelve tablets", "b12 tablets"},
                                 {"q five results", "q5 results"}, {"b twelve daily", "b12 daily"}, {"b two time", "b2 time"},
                                 {"b two is", "b2 is"}, {"b two dayss", "b2 dayss"}});
  expectFramed({{"plan ", " later"}, {"take vitamin ", " a day"}, {"", ""}}, counted);
  EXPECT_EQ(english("email j smith at gmail dot com"), "email jsmith@gmail.com");
}

// The letter that ends a contraction ("it's", "i'd", "don't") is no spelled letter: the number
// after it is read as it is after any other word.
TEST_F(English, ANumberAfterAContractionIsNoCode) {
  const Forms forms = {{"twenty one", "21"}, {"twelve", "12"}, {"three point one four", "3.14"},
                       {"one hundred and five", "105"}, {"one point five million dollars", "$1.5 million"},
                       {"twenty past nine", "09:20"}, {"five o'clock", "05:00"}};
  for (const std::string word : {"it's", "she's", "what's", "john's", "i'd", "i'm", "don't", "It\u2019s", "THAT'S"}) {
    for (const auto& [spoken, written] : forms) {
      EXPECT_EQ(english(word + " " + spoken), word + " " + written) << word << " " << spoken;
    }
  }
  EXPECT_EQ(english("the dog's two years old."), "the dog's 2 years old.");
  EXPECT_EQ(english("that's b two"), "that's b2");
}

// Two digits said one after the other, the second one more than the first, before a noun they
// count are an estimate, for each pair and noun; a run of digits, another pair or no noun is the
// number said digit by digit.
TEST_F(English, TwoDigitsOfAnEstimateAreTwoNumbers) {
  const char* digits[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  Forms forms;
  for (int d = 0; d + 1 < 9; ++d) {
    for (const char* noun : {"days", "people", "weeks"}) {
      forms.emplace_back(std::string(digits[d]) + " " + digits[d + 1] + " " + noun,
                         std::to_string(d + 1) + ", " + std::to_string(d + 2) + " " + noun);
    }
  }
  forms.insert(forms.end(), {{"dial two three", "dial 23"}, {"one two three days", "123 days"}, {"two four days", "24 days"}});
  expectFramed({{"", ""}, {"it takes ", " or so"}}, forms);
}

// "a" before "thousand" is written in the number, as before "hundred"; before a larger scale it
// is its count of one.
TEST_F(English, AThousandIsWrittenInFull) {
  expectFramed({{"", ""}, {"about ", " people came"}, {"worth ", " words."}},
               {{"a thousand", "1000"}, {"a hundred", "100"}, {"a million", "1 million"}, {"a thousand and fifty", "1050"},
                {"a thousand two hundred", "1200"}});
  expectFramed({{"", ""}}, {{"we walked a thousand miles", "we walked 1000 mi"}, {"a thousand thanks", "a thousand thanks"}});
}

// "one" after a verb, its object or a preposition, before no noun it counts, stands for a thing
// named before; a noun after it, a number beside it or joined to it, makes it the count.
TEST_F(English, OneStandingForAThingStaysAWord) {
  Forms forms;
  for (const char* before : {"i need", "it takes", "she bought", "give me", "better than", "all in"}) {
    for (const char* after : {"", ".", " to know", " at home", " we said", " go"}) {
      const std::string kept = std::string(before) + " one" + after;
      forms.emplace_back(kept, kept);
      forms.emplace_back(std::string(before) + " one apple" + after, std::string(before) + " 1 apple" + after);
      forms.emplace_back(std::string(before) + " one or two" + after, std::string(before) + " 1 or 2" + after);
    }
  }
  forms.insert(forms.end(), {{"one way or another", "one way or another"}, {"for one reason or the other", "for one reason or the other"},
                             {"in one go", "in one go"}, {"we won nil to one", "we won 0 to 1"}, {"i said one of two", "i said 1 of 2"},
                             {"they won by two goals to one", "they won by 2 goals to 1"},
                             {"i need one, two, three", "i need 1, 2, 3"}, {"two plus one", "2 + 1"}, {"meet at one", "meet at 1"},
                             {"in one day", "in 1 day"}, {"one", "1"}});
  expectFramed({{"", ""}}, forms);
}

// "one" after an ordinal word or an adjective after a determiner, or after "that", "this",
// "last", "next", "other" or "same", is the pronoun; beside a number it is one.
TEST_F(English, OneAfterAWordThatPicksItOutIsThePronoun) {
  expectFramed({{"", ""}, {"i want ", " please"}, {"give me ", "."}},
               {{"the second one", "the 2nd one"}, {"the first one", "the 1st one"}, {"this third one", "this 3rd one"},
                {"that one", "that one"}, {"this one", "this one"}, {"the last one", "the last one"},
                {"the next one", "the next one"}, {"the other one", "the other one"}, {"the same one", "the same one"},
                {"a red one", "a red one"}, {"the big one", "the big one"}, {"the twenty one", "the 21"},
                {"second one", "2nd 1"}, {"the second one hundred", "the 2nd 100"}});
  // So it is before a count joined to it that counts a noun of its own; a count alone after the
  // joiner makes it a count.
  expectFramed({{"", ""}, {"i'll take ", " please"}},
               {{"the big one and three small ones", "the big one and 3 small ones"},
                {"the blue one and two red ones", "the blue one and 2 red ones"},
                {"a red one or two blue ones", "a red one or 2 blue ones"},
                {"the second one and two more cars", "the 2nd one and 2 more cars"},
                {"the best one or two", "the best 1 or 2"}, {"the big one and three", "the big 1 and 3"},
                {"one and two red ones", "1 and 2 red ones"}});
  EXPECT_EQ(english("that one time in band camp"), "that one time in band camp");
  EXPECT_EQ(english("it ended one to one at home"), "it ended 1 to 1 at home");
}

// "nil" beside a count is a game's score; alone or in a saying it stays.
TEST_F(English, ACountBesideNilIsAScore) {
  expectFramed({{"it ended ", ""}, {"they won ", " at home"}, {"", "."}},
               {{"two nil", "2-0"}, {"nil three", "0-3"}, {"nil nil", "0-0"}, {"twelve nil", "12-0"},
                {"ninety nine nil", "99-0"}, {"nil ninety nine", "0-99"}, {"nil", "nil"},
                {"next to nil", "next to nil"}});
  EXPECT_EQ(english("twenty two nil"), "22-0");
}

// "plus" and a number led by its country code is the international number, with a telephone word
// before it or none, its digits said one by one or in pairs; after a number "plus" is the operator.
TEST_F(English, PlusBeforeACountryCodeIsTheInternationalNumber) {
  expectFramed({{"call ", ""}, {"my number is ", " thanks"}, {"it's ", ""}, {"", " please"}, {"(", ")"}},
               {{"plus one two one two five five five one two three four", "+1 212-555-1234"},
                {"plus four four two zero seven nine four six zero nine five eight", "+442079460958"},
                {"plus three three one two three four five six seven eight", "+3312345678"},
                {"plus thirty three six twelve thirty four fifty six seventy eight", "+33612345678"},
                {"plus four nine thirty twelve thirty four fifty six seven", "+49301234567"},
                {"plus one two three", "plus 123"}, {"plus zero four four two zero seven nine four six", "plus 044207946"},
                // Fifteen digits at most.
                {"plus four four one two three four five six seven eight nine zero one two three", "+441234567890123"},
                {"plus four four one two three four five six seven eight nine zero one two three four",
                 "plus 4412345678901234"}});
  EXPECT_EQ(english("two plus four four two zero seven nine four six zero nine five eight"),
            "2 + 442079460958");
  EXPECT_EQ(english("twenty plus four four two zero seven nine four six zero nine five eight"),
            "20 + 442079460958");
}

// Digits said one by one after "<digit> hundred" make a telephone number of seven, ten or (led by
// one) eleven digits with no telephone word before it; fewer digits, or a noun after the hundred,
// are a count.
TEST_F(English, DigitsSaidAfterAHundredAreATelephoneNumber) {
  expectFramed({{"", ""}, {"it is ", "."}, {"", " is the number"}, {"(", ")"}},
               {{"eight hundred five five five zero one nine nine", "800-555-0199"},
                {"one eight hundred five five five zero one nine nine", "1 800-555-0199"},
                {"two hundred five five five one two three four", "200-555-1234"},
                {"nine hundred one two three four five six seven", "900-123-4567"},
                {"five hundred one two three four", "500-1234"}});
  EXPECT_EQ(english("eight hundred five"), "805");
  EXPECT_EQ(english("eight hundred people came"), "800 people came");
  EXPECT_EQ(english("five five five one two three four"), "5551234");
  // A pair among the digits, the hundred past the first digit but a one, or a scale word after.
  for (const char* said : {"eight hundred twelve five five five zero one nine", "five eight hundred one two three four five six",
                           "eight hundred five five five zero one nine nine thousand"}) {
    EXPECT_EQ(english(said).find('-'), std::string::npos) << said;
  }
}

// Digits said one by one before a noun of a line to call in their clause, four words after them at
// most, are a telephone number; a verb there, or a mark between, leaves them a run.
TEST_F(English, DigitsBeforeANounOfALineToCallAreATelephoneNumber) {
  expectFramed({{"", " is my cell"}, {"", " is the number"}, {"", " is our hotline."}, {"", " is my new mobile"}},
               {{"five five five one two three four five six seven", "555-123-4567"},
                {"five five five one two three four", "555-1234"}});
  EXPECT_EQ(english("five five five one two three four people called"), "5551234 people called");
  EXPECT_EQ(english("five five five one two three four is not, i think, my number"), "5551234 is not, i think, my number");
  EXPECT_EQ(english("five five five one two three four is what my old number"), "5551234 is what my old number");
}

// "dash" said between the groups of a telephone number is its hyphen, with a telephone word before
// it or none; groups of no number's length keep the dash a mark.
TEST_F(English, ADashSaidBetweenTheGroupsIsTheNumbersOwn) {
  expectFramed({{"call ", ""}, {"my number is ", "."}, {"", " please"}, {"(", ")"}},
               {{"five five five dash one two three four", "555-1234"},
                {"five five five hyphen one two three four", "555-1234"},
                {"five five five dash one two three dash four five six seven", "555-123-4567"},
                {"double five five dash one two three four", "555-1234"}});
  EXPECT_EQ(english("five five five dash one two three"), "555 - 123");
  EXPECT_EQ(english("three dash four"), "3 - 4");
}

// "one of" a group, "one by one" and "one" before a part of the day at the start of a clause
// pick out no number; a number after "of", or a verb before the part of the day, make it one.
TEST_F(English, OneOfAGroupAndOneDayOfAStoryStayWords) {
  expectFramed({{"", ""}, {"well, ", " again"}, {"i said ", "."}},
               {{"one of my friends called", "one of my friends called"}, {"one of the best", "one of the best"},
                {"it is one of a kind", "it is one of a kind"}, {"one by one they left", "one by one they left"},
                {"page one of five", "page 1 of 5"}, {"one of two", "1 of 2"}, {"i have one brother", "i have 1 brother"},
                {"multiply one by five", "multiply 1 by 5"}});
  for (const char* time : {"day", "morning", "afternoon", "evening", "night"}) {
    EXPECT_EQ(english(std::string("one ") + time + " she left"), std::string("one ") + time + " she left") << time;
    EXPECT_EQ(english(std::string("so, one ") + time + " she left"), std::string("so, one ") + time + " she left") << time;
    EXPECT_EQ(english(std::string("i waited one ") + time), std::string("i waited 1 ") + time) << time;
  }
}

// "at night" gives the hour its period as "in the evening" does, the small hours after midnight
// the morning's; a part of the day named after a bare hour with a time word does too.
TEST_F(English, AtNightAndADayWordGiveAnHourItsPeriod) {
  expectFramed({{"it ended at ", ""}, {"we left at ", " again"}},
               {{"eleven at night", "11:00 p.m."}, {"ten at night", "10:00 p.m."}, {"six at night", "06:00 p.m."},
                {"five at night", "05:00 p.m."}, {"twelve at night", "12:00 a.m."}, {"one at night", "01:00 a.m."},
                {"four at night", "04:00 a.m."}, {"ten thirty at night", "10:30 p.m."}, {"nine tonight", "09:00 p.m. tonight"},
                {"seven this evening", "07:00 p.m. this evening"}});
}

// A digit said right before a scale word heads the scaled number, not a run of digits before it.
TEST_F(English, ADigitBeforeAScaleWordHeadsTheScaledNumber) {
  expectFramed({{"", ""}, {"it said ", " today"}},
               {{"one two three four five six one hundred twenty three thousand four hundred fifty six dollars",
                 "123456 $123456"},
                {"one two three one hundred", "123 100"},
                {"one two three", "123"}, {"one two hundred", "1 200"}});
}

// Two hours joined before one period share it; with minutes, or with a period of their own, each
// is read alone.
TEST_F(English, TwoHoursJoinedBeforeOnePeriodShareIt) {
  expectFramed({{"come between ", ""}, {"open ", " daily"}, {"at ", ", or later"}},
               {{"two and three p m", "2 and 3 p.m."}, {"two or three pm", "2 or 3 p.m."}, {"nine or eleven a m", "9 or 11 a.m."},
                {"ten and twelve AM", "10 and 12 A.M."}, {"two and three thirty p m", "2 and 03:30 p.m."},
                {"thirteen and fourteen p m", "13 and 14:00 p.m."}, {"ten to five p m", "04:50 p.m."}});
}

// Names and phrases said as their numbers are written as they are known.
TEST_F(English, NamesSaidAsNumbers) {
  expectFramed({{"", ""}, {"a ", " chance"}, {"go ", "!"}},
               {{"fifty fifty", "50-50"}, {"twenty twenty vision", "20/20 vision"}, {"forty niners", "49ers"},
                {"twenty four seven", "24/7"}, {"fifty five", "55"}});
  EXPECT_EQ(english("in twenty twenty"), "in 2020");
}

// Each unit word beside the table's members is written as its symbol, in every frame.
TEST_F(English, UnitWordsBesideTheTable) {
  expectFramed({{"", ""}, {"it runs at ", " now"}},
               {{"two point four gigahertz", "2.4 GHz"}, {"ten amps", "10 A"}, {"one amp", "1 A"},
                {"five hundred milliamps", "500 mA"}, {"one milliamp", "1 mA"}, {"five nanoseconds", "5 ns"},
                {"one nanosecond", "1 ns"}, {"three kilowatt hours", "3 kWh"}, {"ninety miles an hour", "90 mph"},
                {"forty kilometers an hour", "40 km/h"}, {"five thousand r p m", "5000 rpm"},
                {"ten gigabits per second", "10 Gbps"}, {"two hours", "2 h"}, {"six kilometres", "6 km"},
                {"one kilometre", "1 km"}, {"ten centimetres", "10 cm"}, {"one centimetre", "1 cm"},
                {"five millimetres", "5 mm"}, {"one millimetre", "1 mm"}, {"two millilitres", "2 ml"},
                {"one millilitre", "1 ml"}, {"five metres", "5 m"}, {"one metre", "1 m"}, {"three litres", "3 l"},
                {"one litre", "1 l"}, {"thirty degrees c", "30 \u00B0C"}, {"sixty degrees f", "60 \u00B0F"},
                {"thirty degrees celsius", "30 \u00B0C"}, {"five kilos", "5 kilos"}});
}

// A share said after the dollars is a share of a dollar, "a" being one; a dollar takes the
// singular and more dollars the plural.
TEST_F(English, AShareAfterTheDollarsIsOfADollar) {
  expectFramed({{"", ""}, {"it costs ", " now"}, {"only ", "."}},
               {{"two dollars and a half", "$2.50"}, {"a dollar and a half", "$1.50"}, {"one dollar and a quarter", "$1.25"},
                {"twenty dollars and a quarter", "$20.25"}, {"four ninety five dollars and a half", "$495.50"},
                {"two and a half dollars", "$2.50"}});
}

// A teen or tens said before a pair and a currency is one amount, as a digit and a pair are; a
// pair that is no tens or teen word, or a lone first word, keeps its reading.
TEST_F(English, ATeenOrTensBeforeAPairIsOneAmount) {
  expectFramed({{"it costs ", ""}, {"the rent is ", " a month"}, {"", "."}},
               {{"twelve ninety nine dollars", "$1299"}, {"fifteen fifty dollars", "$1550"},
                {"nineteen ninety nine dollars", "$1999"}, {"twenty twenty four dollars", "$2024"},
                {"twenty one ninety dollars", "$2190"}, {"ten ten dollars", "$1010"}, {"four ninety five dollars", "$495"},
                {"eleven hundred dollars", "$1100"}, {"twelve nine dollars", "12 $9"}});
}

// "one" and a scale's ordinal before "of" are a share; after a determiner, or without "of", the
// ordinal.
TEST_F(English, OneAndAScalesOrdinalBeforeOfIsAShare) {
  expectFramed({{"", ""}, {"it took ", " again"}},
               {{"one hundredth of a second", "1/100 of a second"}, {"one thousandth of an inch", "1/1000 of an inch"},
                {"one millionth of a meter", "1/1000000 of a meter"}, {"one billionth of it", "1/1000000000 of it"},
                {"the one hundredth visitor", "the 100th visitor"}, {"the one thousandth of them", "the 1000th of them"},
                {"one hundredth", "100th"}, {"two hundredths of a second", "2/100 of a second"}});
}

// After a count, "last" or "single", a lone "second" is the unit of time, unless a noun follows
// that it orders.
TEST_F(English, SecondAfterACountIsTheUnitOfTime) {
  expectFramed({{"it took ", "."}, {"", " later"}},
               {{"one second", "1 second"}, {"just one second", "just 1 second"}, {"every single second", "every single second"},
                {"at the last second", "at the last second"}, {"one second later", "1 second later"},
                {"ten seconds", "10 seconds"}, {"the second day", "the 2nd day"}, {"one second chance", "1 second chance"}});
}

// An ordinal word or "one" of a fixed phrase names no place in an order and no count and stays a
// word; beside any other word, and where the phrase's words only begin, it is the number.
TEST_F(English, AnOrdinalOfAFixedPhraseStaysAWord) {
  expectFramed({{"", ""}, {"well ", " today"}},
               {{"at first i was scared", "at first i was scared"}, {"at first glance", "at first glance"},
                {"at second glance", "at second glance"}, {"at first sight", "at first sight"},
                {"first of all", "first of all"}, {"first and foremost", "first and foremost"},
                {"first aid kit", "first aid kit"}, {"first hand", "first hand"}, {"flew first class", "flew first class"},
                {"his first name", "his first name"}, {"the first lady", "the first lady"}, {"first thing", "first thing"},
                {"bought it second hand", "bought it second hand"}, {"second nature", "second nature"},
                {"second thoughts", "second thoughts"}, {"second guess", "second guess"}, {"second fiddle", "second fiddle"},
                {"a second wind", "a second wind"}, {"second to none", "second to none"},
                {"on second thought", "on second thought"}, {"first come first served", "first come first served"},
                {"why did you go in the first place", "why did you go in the first place"},
                {"in the second place", "in the second place"},
                {"at one point", "at one point"}, {"at one time", "at one time"}, {"back to square one", "back to square one"},
                {"a one on one meeting", "a one on one meeting"}, {"one on one", "one on one"},
                {"one at a time", "one at a time"}, {"one after another", "one after another"},
                {"for one thing", "for one thing"}, {"thanks one and all", "thanks one and all"},
                {"in one way or another", "in one way or another"}, {"one or another", "one or another"},
                {"one at a time five", "one at a time 5"},
                // the number
                {"he scored one point", "he scored 1 point"}, {"at one point five", "at 1.5"}, {"one time", "1 time"},
                {"square two", "square 2"}, {"one on two", "1 on 2"}, {"one thing", "1 thing"},
                {"the second thought", "the second thought"},
                {"at first street", "at 1st street"}, {"at second base", "at 2nd base"}, {"at third glance", "at third glance"},
                {"first place", "1st place"}, {"first of them", "1st of them"}, {"she took first place", "she took 1st place"},
                {"third hand", "3rd hand"}, {"the second time", "the second time"},
                {"twenty first aid", "21st aid"}});
}

// A number word of an idiom counts nothing and stays a word in every frame, a number of any value
// where the idiom takes one; beside a unit, a time word, another number or a noun it counts, the
// same words are read.
TEST_F(English, ANumberWordOfAnIdiomStaysAWord) {
  expectFramed({{"", ""}, {"well ", " today"}, {"i said ", "."}},
               {{"we are one", "we are one"}, {"we are one team", "we are one team"}, {"we're one family", "we're one family"},
                {"they became one", "they became one"}, {"they rose as one", "they rose as one"},
                {"one for all", "one for all"}, {"all for one", "all for one"}, {"one too many", "one too many"},
                {"one hell of a game", "one hell of a game"}, {"one heck of a ride", "one heck of a ride"},
                {"it takes two to tango", "it takes two to tango"}, {"it's a two way street", "it's a two way street"},
                {"put two and two together", "put two and two together"}, {"three's a crowd", "three's a crowd"},
                {"two's company", "two's company"}, {"two peas in a pod", "two peas in a pod"},
                {"the big five", "the big five"}, {"the fab four played", "the fab four played"},
                {"the magnificent seven are back", "the magnificent seven are back"},
                {"i'm at one with nature", "i'm at one with nature"}, {"five o'clock shadow", "five o'clock shadow"},
                {"a nine o'clock shadow", "a nine o'clock shadow"}, {"a stitch in time saves nine", "a stitch in time saves nine"},
                {"i'm in two minds about it", "i'm in two minds about it"}, {"i have two left feet", "i have two left feet"},
                {"hey four eyes", "hey four eyes"}, {"he came at the eleventh hour", "he came at the eleventh hour"},
                {"two wrongs don't make a right", "two wrongs don't make a right"},
                {"a bird in the hand is worth two in the bush", "a bird in the hand is worth two in the bush"},
                {"nine times out of ten", "nine times out of ten"}, {"one man's trash", "one man's trash"},
                {"a cat has nine lives", "a cat has nine lives"},
                {"two heads are better than one i guess", "two heads are better than one i guess"},
                {"kill two birds with one stone", "kill two birds with one stone"},
                {"it's six of one and half a dozen of the other", "it's six of one and half a dozen of the other"},
                {"two can play that game", "two can play that game"}, {"one good turn deserves another", "one good turn deserves another"},
                {"a picture paints a thousand words", "a picture paints a thousand words"},
                {"three strikes and you're out", "three strikes and you're out"}, {"it's a two horse race", "it's a two horse race"},
                {"a one horse town", "a one horse town"}, {"seven days without laughter makes one weak", "7 days without laughter makes one weak"},
                {"he's got one foot in the grave", "he's got one foot in the grave"}, {"let me catch forty winks", "let me catch forty winks"},
                {"she has a sixth sense", "she has a sixth sense"}, {"we watched ocean's eleven", "we watched ocean's eleven"},
                {"i like twenty one pilots", "i like twenty one pilots"}, {"the twelve days of christmas", "the twelve days of christmas"},
                {"he is two faced", "he is two faced"}, {"at sixes and sevens", "at sixes and sevens"},
                {"he walked one foot", "he walked 1 ft"}, {"three strikes", "3 strikes"},
                // the numbers
                {"we are one hour late", "we are 1 h late"}, {"we are one dollar short", "we are $1 short"},
                {"we are one or two", "we are 1 or 2"}, {"we are two", "we are 2"}, {"one of us", "one of us"},
                {"two more chairs", "2 more chairs"}, {"we are two hours late", "we are 2 h late"},
                {"at one we eat", "at 1 we eat"}, {"the big five banks", "the big 5 banks"},
                {"the big three hundred", "the big 300"}, {"one for all five", "one for all 5"}, {"take five minutes", "take 5 minutes"}, {"the big five and six", "the big 5 and 6"},
                {"two peas", "2 peas"}, {"at one", "at 1"}});
}

// An ordinal word that ranks nothing says in which order things are done: each ordinal in each
// frame of that use stays a word, and in each frame of a rank it is the rank.
TEST_F(English, AnOrdinalOfOrderStaysAWordAndARankIsWritten) {
  const std::pair<std::string, std::string> ordinals[] = {
      {"first", "1st"}, {"second", "2nd"}, {"third", "3rd"}, {"fourth", "4th"}, {"tenth", "10th"}, {"twelfth", "12th"}};
  for (const auto& [word, rank] : ordinals) {
    Forms forms;
    // Said of an order: at the end, before a mark, a function word, a pronoun, a particle, an
    // adverb of time, a verb and its object, "time" or "things", in a list of them.
    for (const char* frame : {"safety %", "%, open the app", "% we eat", "% to last", "% of all", "% off", "who goes % today",
                              "% check your mail", "% open the app", "% open github dot com, then log in",
                              "% time lucky", "% things", "i say % and third", "say % second and fourth.",
                              // Which occasion, try or view: before its noun, after any determiner.
                              "the % time i saw her", "a % chance", "in the % half", "my % attempt", "take a % look",
                              "the % and third time", "on % thought",
                              // A noun of its own after "a".
                              "it was a % for me", "that is a %."}) {
      std::string spoken = frame;
      spoken.replace(spoken.find('%'), 1, word);
      std::string written = spoken;
      if (written.find(" dot com") != std::string::npos) written.replace(written.find(" dot com"), 8, ".com");
      forms.emplace_back(spoken, written);
    }
    // A rank: after a determiner, a possessive, a month, a count, a verb of placing, before a noun
    // (a verb as much as a noun before no object), or ordinals said alone.
    for (const auto& [frame, ranked] : std::initializer_list<std::pair<const char*, const char*>>{
             {"the % floor", "the # floor"},      {"john's % car", "john's # car"},   {"% place goes to anna", "# place goes to anna"},
             {"she came %.", "she came #."},       {"he finished in %", "he finished in #"}, {"% prize is a car", "# prize is a car"},
             {"twenty and %", "20 and #"},         {"%", "#"},                         {"% and %", "# and #"}}) {
      std::string spoken = frame, written = ranked;
      for (std::size_t at; (at = spoken.find('%')) != std::string::npos;) spoken.replace(at, 1, word);
      for (std::size_t at; (at = written.find('#')) != std::string::npos;) written.replace(at, 1, rank);
      forms.emplace_back(spoken, written);
    }
    expectFramed({{"", ""}}, forms);
  }
  expectFramed({{"", ""}}, {{"the first of may", "1 may"}, {"on may fifth", "on may 5"}, {"a second opinion", "a second opinion"},
                            {"the third world", "the third world"}, {"the first of many", "the first of many"},
                            {"the first of five", "the 1st of 5"}});
}

// "q" and a digit from one to four is the quarter's code before anything; another digit or letter
// keeps the code rule.
TEST_F(English, QAndADigitToFourIsAQuarter) {
  expectFramed({{"", ""}, {"the ", " report"}, {"our ", " results"}},
               {{"q three twenty twenty four", "Q3 2024"}, {"q one twenty twenty five", "Q1 2025"}, {"q four", "Q4"},
                {"q two", "Q2"}, {"q five", "q5"}, {"q zero", "q0"}});
}

// Digits said in pairs among digits said one by one after a telephone word are a telephone
// number as the same digits said one by one are.
TEST_F(English, DigitsSaidInPairsMakeATelephoneNumber) {
  expectFramed({{"my number is ", ""}, {"call ", " today"}},
               {{"four one five eight six seven fifty three oh nine", "415-867-5309"},
                {"five five five twelve thirty four", "555-1234"}, {"five five five one two thirty", "555-1230"},
                {"four one five eight six seven five three oh nine", "415-867-5309"},
                {"five five five twelve thirty", "555-1230"}, {"four one five eight six seven fifty o nine", "415-867-5009"},
                {"four one five eight six seven fifty oh nine", "415-867-5009"},
                {"four one five eight six seven fifty zero nine", "415-867-5009"}});
}


// The two bounds of a range of days are written in one form: an ordinal alone after a month and
// its day is a day of that month, for every joiner and day; a first bound said with its article
// before a day of a month said with its article is written as that date writes its day.
TEST_F(English, TheBoundsOfARangeOfDaysAreWrittenAlike) {
  Forms forms;
  for (const char* joiner : {"and", "to", "through", "till", "until", "or"}) {
    const std::string j = joiner;
    forms.push_back({"june tenth " + j + " twelfth", "june 10 " + j + " 12"});
    forms.push_back({"may first " + j + " twenty first", "may 1 " + j + " 21"});
    forms.push_back({"the first " + j + " the third of may", "1 " + j + " 3 may"});
    forms.push_back({"the twenty ninth " + j + " the thirty first of december", "29 " + j + " 31 december"});
  }
  expectFramed({{"", ""}, {"between ", ""}, {"from ", " we travel"}, {"we are away ", "."}}, forms);
  // No range of days: an ordinal after a month that counts a noun, a first bound with no date
  // after it, nor one not said as a day of a month.
  expectFramed({{"", ""}, {"we met ", " again"}},
               {{"june tenth and the twelfth time", "june 10 and the twelfth time"},
                {"the first and the second", "the 1st and the 2nd"},
                {"the first to the third floor", "the 1st to the 3rd floor"},
                {"the first day the third of may", "the 1st day 3 may"}});
}

// A day of a month said with its article right before a noun names the day the noun belongs to
// and keeps its article, "of" and ordinal; before a verb, a preposition, a pronoun or the end it
// is the date.
TEST_F(English, ADayOfAMonthBeforeANounKeepsItsArticle) {
  expectFramed({{"", ""}, {"we watched ", " today"}, {"after ", "."}},
               {{"the fourth of july parade", "the 4th of july parade"},
                {"the fifth of november celebrations", "the 5th of november celebrations"},
                {"the twenty fifth of december dinner", "the 25th of december dinner"}});
  expectFramed({{"", ""}, {"on ", " we met"}},
               {{"the fourth of july", "4 july"}});
  for (const auto& [text, written] : std::vector<std::pair<const char*, const char*>>{
           {"the fourth of july was hot", "4 july was hot"}, {"the fourth of july at noon", "4 july at noon"},
           {"the fourth of july we met", "4 july we met"}, {"the fourth of july twenty twenty", "4 july 2020"},
           {"the fourth of july will come", "4 july will come"}, {"the fourth of july again", "4 july again"},
           {"the fourth of july tomorrow", "4 july tomorrow"}, {"the fourth of july exactly", "4 july exactly"}}) {
    EXPECT_EQ(english(text), written) << text;
  }
}

// A dictated mark before "may" and a day is the mark, the month's date after it ("tuesday comma
// may fifth"); "may" before a verb keeps a noun's mark a noun ("the trial period may end").
TEST_F(English, AMarkBeforeMayAndADayIsTheMark) {
  expectFramed({{"on ", " we meet"}, {"", ""}, {"ok ", " then"}},
               {{"tuesday comma may fifth", "tuesday , may 5"}, {"friday comma may twenty first", "friday , may 21"},
                {"the meeting comma may five", "the meeting , may 5"}});
  EXPECT_EQ(english("the trial period may end"), "the trial period may end");
}


// "point" after a determiner or an adjective is the noun: the number after it is read alone, for
// each number; after another word a point and digits are the decimal without its whole part.
TEST_F(English, PointAfterAnAdjectiveIsTheNoun) {
  expectFramed({{"", ""}, {"well ", " agree"}},
               {{"fair point two of us", "fair point 2 of us"}, {"a good point five people", "a good point 5 people"},
                {"the point three of them", "the point 3 of them"}, {"the main point twelve of us", "the main point 12 of us"}});
  expectFramed({{"", ""}, {"please ", " now"}},
               {{"add point five liters", "add .5 l"}, {"three point five", "3.5"}, {"zero point two", "0.2"}});
}

}  // namespace
}  // namespace textnorm
