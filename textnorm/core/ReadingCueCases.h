#pragma once
// Test support: sentences whose numbers the words around them read, with what the English
// written-to-spoken roads say for them, for the tests of the hand-written road and of both roads
// through the C interface. Every cue word in each frame, each clock bound and one past it, each
// exception both ways.
#include <string>
#include <utility>
#include <vector>

namespace textnorm::testing {

using SpokenCases = std::vector<std::pair<std::string, std::string>>;

// A clock-shaped "N:MM" is a ratio where a ratio or score word governs it: a cue in its clause
// before it, a result noun or a noun whose shape a ratio gives right after it ("a 16:10
// monitor"), or a ratio noun within five words after it in its clause ("(16:10) is the ratio"); a time word right before it ("at", "the time"),
// "o'clock" or a half of the day after it make a time whatever the clause holds, and a full stop
// that ends the sentence, ";", "!" or "?" ends the clause (a title's dot does not, nor an
// abbreviation's before a word that is not capitalised). Governed, a clock's minutes are a count
// whatever they start with ("7:00" is "seven to zero"); past the clock's minutes or hours it is a
// ratio either way; 24:00 ends the day.
inline SpokenCases ratio_cue_cases() {
  const char* const cues[] = {"ratio",  "ratios", "score",   "scores",  "scored",   "odds", "aspect", "proportion",
                              "proportions", "scale", "mix", "mixed", "won", "win", "wins", "lost", "lose", "beat",
                              "beats",  "beating", "beaten", "defeated", "led", "trailed", "tied", "drew", "tally",
                              "result", "results", "vote", "votes", "voted", "passed", "approved", "rejected", "ruled",
                              "dilute", "diluted", "dilution", "bet", "bets", "betting", "wager", "wagers", "wagered",
                              "priced", "chances", "bookies", "bookie", "bookmaker", "bookmakers"};
  const char* const timeWords[] = {"time", "times", "until", "till"};
  const char* const results[] = {"lead", "win", "victory", "defeat", "loss", "ratio", "score", "split", "scale", "majority"};
  const char* const shapes[] = {"monitor", "monitors", "screen", "screens", "display", "displays", "TV", "TVs",
                                "television", "televisions", "widescreen", "projector", "projectors", "laptop",
                                "laptops", "panel", "panels", "format", "formats", "aspect", "photo", "photos",
                                "picture", "pictures", "image", "images", "print", "prints"};
  const char* const nounsAfter[] = {"ratio", "ratios", "proportion", "proportions", "aspect", "scale", "score", "scores", "odds"};
  struct Form {
    std::string written, ratio, time;
  };
  const Form forms[] = {
      {"21:19", "twenty one to nineteen", "twenty one nineteen"},
      {"1:10", "one to ten", "one ten"},
      {"21:59", "twenty one to fifty nine", "twenty one fifty nine"},
      {"23:10", "twenty three to ten", "twenty three ten"},
      {"21:60", "twenty one to sixty", "twenty one to sixty"},
      {"24:10", "twenty four to ten", "twenty four to ten"},
      {"25:10", "twenty five to ten", "twenty five to ten"},
      {"7:00", "seven to zero", "seven o'clock"},
      {"07:00", "seven to zero", "seven o'clock"},
      {"7:05", "seven to five", "seven oh five"},
      {"12:00", "twelve to zero", "twelve o'clock"},
      {"24:00", "twenty four to zero", "twenty four hundred"},
      {"13:00", "thirteen to zero", "thirteen hundred"},
      {"25:00", "twenty five to zero", "twenty five to zero"},
  };
  SpokenCases cases;
  for (const auto& [written, ratio, time] : forms) {
    for (const std::string cue : cues) {
      cases.emplace_back("The " + cue + " was " + written + ".", "The " + cue + " was " + ratio + ".");
      cases.emplace_back(cue + ": " + written, cue + ": " + ratio);
      cases.emplace_back("The " + cue + " was at " + written + ".", "The " + cue + " was at " + time + ".");
      cases.emplace_back("The " + cue + " was high. Dinner is " + written + ".", "The " + cue + " was high. Dinner is " + time + ".");
      cases.emplace_back("The " + cue + " was high; dinner is " + written + ".", "The " + cue + " was high; dinner is " + time + ".");
      for (const std::string word : timeWords) {
        cases.emplace_back("The " + cue + " was high, the " + word + " " + written + ".",
                           "The " + cue + " was high, the " + word + " " + time + ".");
      }
      cases.emplace_back("The " + cue + " of Dr. Lee was " + written + ".", "The " + cue + " of doctor Lee was " + ratio + ".");
      cases.emplace_back("The " + cue + " at 7 p.m. today was " + written + ".",
                         "The " + cue + " at seven PM today was " + ratio + ".");
      cases.emplace_back("The " + cue + " was at 7 p.m. Dinner is " + written + ".",
                         "The " + cue + " was at seven PM. Dinner is " + time + ".");
    }
    for (const std::string result : results) {
      cases.emplace_back("They took a " + written + " " + result + ".", "They took a " + ratio + " " + result + ".");
    }
    // A score written with a dash in the same frames.
    if (written == "21:19" || written == "1:10") {
      std::string dashed = written;
      dashed[dashed.find(':')] = '-';
      for (const std::string cue : cues) cases.emplace_back("The " + cue + " was " + dashed + ".", "The " + cue + " was " + ratio + ".");
      // Before a split's noun a dashed pair is its shares, said with the dash.
      const std::string shares = written == "21:19" ? "twenty one-nineteen" : "one-ten";
      for (const std::string result : results) {
        cases.emplace_back("They took a " + dashed + " " + result + ".", "They took a " + (result == "split" ? shares : ratio) + " " + result + ".");
      }
    }
    cases.emplace_back("Dinner is " + written + ".", "Dinner is " + time + ".");
    cases.emplace_back("They took a " + written + " train.", "They took a " + time + " train.");
    // A noun whose shape a ratio gives, right after it; a time word before it still makes a time.
    for (const std::string noun : shapes) {
      cases.emplace_back("I bought a " + written + " " + noun + ".", "I bought a " + ratio + " " + noun + ".");
      cases.emplace_back("Meet at " + written + " " + noun + ".", "Meet at " + time + " " + noun + ".");
    }
    // A ratio noun after it in its clause, within five words and just past them, or after a comma.
    for (const std::string noun : nounsAfter) {
      cases.emplace_back("(" + written + ") is the " + noun + ".", "(" + ratio + ") is the " + noun + ".");
      cases.emplace_back(written + " is not quite the " + noun + ".", ratio + " is not quite the " + noun + ".");
      cases.emplace_back(written + " is not quite yet the " + noun + ".", time + " is not quite yet the " + noun + ".");
      cases.emplace_back(written + ", the " + noun + ".", time + ", the " + noun + ".");
      cases.emplace_back(written + ". The " + noun + ".", time + ". The " + noun + ".");
      cases.emplace_back("At " + written + " the " + noun + " fell.", "At " + time + " the " + noun + " fell.");
    }
  }
  // Words of a game's end or standing make two dashed counts a score, and leave a clock a time.
  for (const std::string word : {"ended", "finished", "leading", "trailing"}) {
    cases.emplace_back("It " + word + " 52-48 today.", "It " + word + " fifty two to forty eight today.");
    cases.emplace_back("It " + word + " 2-2.", "It " + word + " two to two.");
    cases.emplace_back("It " + word + " 10:30 today.", "It " + word + " ten thirty today.");
    cases.emplace_back("It " + word + " early; it was 10-20", "It " + word + " early; it was ten-twenty");
  }
  // A half of the day or "o'clock" makes a time, a case of the cue is still the cue, and every
  // number of the clause is governed.
  cases.insert(cases.end(), {{"The score was 9:05 a.m. then", "The score was nine oh five AM then"},
                             {"The score was 9:05 pm.", "The score was nine oh five PM."},
                             {"Score 10:30 o'clock", "Score ten thirty o'clock"},
                             {"Score 10:30 o\u2019clock", "Score ten thirty o\u2019clock"},
                             {"SCORE: 21:19", "SCORE: twenty one to nineteen"},
                             {"Aspect 16:10.", "Aspect sixteen to ten."},
                             {"ASPECT 16:10.", "ASPECT sixteen to ten."},
                             {"The score was 12:45 at halftime.", "The score was twelve to forty five at halftime."},
                             {"Scores of 21:15 and 21:18", "Scores of twenty one to fifteen and twenty one to eighteen"},
                             {"He won 6-4, 6-3.", "He won six to four, six to three."},
                             {"They won 100-98.", "They won one hundred to ninety eight."},
                             {"They won 0-0.", "They won zero to zero."},
                             // Counts joined by a dash before a noun of a shape are a range of them.
                             {"Between 2-3 monitors.", "Between two and three monitors."}});
  return cases;
}

// A mark, whole or decimal, out of a whole number no smaller than it is a rating, said "out of",
// where a rating word stands in its clause before it or a noun of a rating right after it, and a
// full mark out of five, ten or a hundred is one wherever it stands (no other whole: "12/12");
// "of" right after it makes it a share. A mark past the whole, no cue, a cue in
// the sentence before or a word of dates right before it leave the fraction, or a decimal's
// shape as written.
inline SpokenCases rating_cases() {
  const char* const words[] = {"rate",  "rated", "rates",  "rating", "ratings", "rank",     "ranked",
                               "ranks", "score", "scored", "scores", "grade",   "graded",   "grades",
                               "review", "reviews", "reviewed", "mark", "marked", "marks"};
  const char* const nouns[] = {"star", "stars", "point", "points", "mark", "marks"};
  const std::pair<std::string, std::string> forms[] = {
      {"4/5", "four out of five"},      {"4.5/5", "four point five out of five"}, {"18/20", "eighteen out of twenty"},
      {"4/4", "four out of four"},      {"0/10", "zero out of ten"},              {"9.9/10", "nine point nine out of ten"},
      {"95/100", "ninety five out of one hundred"}};
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    for (const std::string word : words) {
      cases.emplace_back("We " + word + " it " + written + " today.", "We " + word + " it " + said + " today.");
      cases.emplace_back("The " + word + ", we think, is " + written + ".", "The " + word + ", we think, is " + said + ".");
    }
    for (const std::string noun : nouns) cases.emplace_back("It got " + written + " " + noun + ".", "It got " + said + " " + noun + ".");
  }
  cases.insert(cases.end(), {
      {"Solid 10/10.", "Solid ten out of ten."},
      // A full mark that opens the text, alone or before more words.
      {"10/10", "ten out of ten"}, {"100/100 again.", "one hundred out of one hundred again."},
      {"(5/5) again", "(five out of five) again"},
      {"All 100/100!", "All one hundred out of one hundred!"},
      {"Add 12/12 now", "Add twelve twelfths now"},
      {"It is 50/50.", "It is fifty fifty."},
      {"We rated it 50/50.", "We rated it fifty out of fifty."},
      {"We rated it 5/4.", "We rated it five quarters."},
      {"We rated it 4.5/4.", "We rated it 4.5/4."},
      {"He got 4/5.", "He got four fifths."},
      {"It is 4.5/5 now.", "It is 4.5/5 now."},
      {"We rated it. He got 4/5.", "We rated it. He got four fifths."},
      {"We rated it; 4.5/5 now.", "We rated it; 4.5/5 now."},
      {"Rated on 12/25.", "Rated on december twenty fifth."},
      {"It got 4/5 cups.", "It got four fifths cups."},
      {"He scored 2/3 of the goals.", "He scored two thirds of the goals."},
      {"Rated 10/10 of them.", "Rated ten tenths of them."},
  });
  return cases;
}

// Dotted numbers and numbers joined by "x" that a word beside them reads: an hour and its minutes
// parted by a point after a time word but "at" or before a noun of what leaves at one, within the
// clock's bounds; a version's groups after a version word (three or more) or a glued "v" (two or
// more); a screen's resolution beside a noun of a shape or a word of resolutions, each side of
// three digits or more, and other sides joined by a glued "x" a dimension's; each video height before "p"; a decimal glued to a word by a hyphen.
inline SpokenCases dotted_shape_cases() {
  const char* const timeWords[] = {"time", "times", "until", "till"};
  const char* const timedNouns[] = {"train", "trains", "bus", "buses", "flight", "flights", "ferry", "tram",
                                    "coach", "boat", "service", "departure", "arrival", "show", "showing",
                                    "screening", "performance", "kickoff", "class", "lecture", "meeting",
                                    "appointment", "slot", "shift", "alarm", "news", "mass"};
  struct Clock {
    std::string written, said, decimal;
  };
  const Clock clocks[] = {{"8.30", "eight thirty", "eight point three zero"},
                          {"23.59", "twenty three fifty nine", "twenty three point five nine"},
                          {"08.05", "eight oh five", "eight point zero five"},
                          {"8.00", "eight o'clock", "eight point zero zero"},
                          {"00.10", "zero ten", "zero point one zero"}};
  const std::pair<std::string, std::string> noClocks[] = {
      {"24.00", "twenty four point zero zero"}, {"8.60", "eight point six zero"}, {"8.5", "eight point five"}, {"0.05", "zero point zero five"}};
  SpokenCases cases;
  for (const auto& [written, said, decimal] : clocks) {
    for (const std::string word : timeWords) cases.emplace_back("Wait " + word + " " + written + ".", "Wait " + word + " " + said + ".");
    for (const std::string noun : timedNouns) cases.emplace_back("The " + written + " " + noun + " left.", "The " + said + " " + noun + " left.");
    cases.emplace_back("It weighs " + written + " now.", "It weighs " + decimal + " now.");
    cases.emplace_back("Sold at " + written + " each.", "Sold at " + decimal + " each.");
  }
  for (const auto& [written, said] : noClocks) {
    cases.emplace_back("Wait until " + written + ".", "Wait until " + said + ".");
    cases.emplace_back("The " + written + " train left.", "The " + said + " train left.");
  }
  const char* const versionWords[] = {"version", "versions", "ver", "release", "build", "update", "firmware", "patch", "v"};
  const std::pair<std::string, std::string> versions[] = {
      {"2.1.3", "two point one point three"}, {"10.0.1", "ten point zero point one"}, {"1.02.3", "one point zero two point three"},
      {"4.19.2.1", "four point nineteen point two point one"}, {"2024.1.15", "two thousand twenty four point one point fifteen"}};
  for (const auto& [written, said] : versions) {
    for (const std::string word : versionWords) cases.emplace_back("Get " + word + " " + written + " now.", "Get " + word + " " + said + " now.");
    cases.emplace_back("Get v" + written + " now.", "Get version " + said + " now.");
    cases.emplace_back("Get V" + written + " now.", "Get version " + said + " now.");
  }
  // Without a version word, the shapes keep what the classes say of them.
  cases.insert(cases.end(), {{"Get 2.1.3 now.", "Get 2.1.3 now."},
                             {"Get 4.19.2.1 now.", "Get four dot one nine dot two dot one now."},
                             {"Get 2024.1.15 now.", "Get january fifteenth twenty twenty four now."},
                             {"Get v2.1 now.", "Get version two point one now."},
                             {"Get version 2.1 now.", "Get version two point one now."},
                             {"Get v2 now.", "Get v two now."},
                             {"Get version 1.23456.7 now.", "Get version one, two three four five six, seven now."}});
  const char* const shapes[] = {"monitor", "screen", "display", "TV", "projector", "laptop", "panel", "format", "photo", "image", "print"};
  const std::pair<std::string, std::string> resolutions[] = {
      {"1920x1080", "nineteen twenty by ten eighty"}, {"1280x720", "twelve eighty by seven twenty"},
      {"800x600", "eight hundred by six hundred"},    {"3840x2160", "thirty eight forty by twenty one sixty"},
      {"1024x768", "ten twenty four by seven sixty eight"}};
  for (const auto& [written, said] : resolutions) {
    for (const std::string shape : shapes) cases.emplace_back("A " + written + " " + shape + ".", "A " + said + " " + shape + ".");
    for (const std::string word : {"resolution", "resolutions", "pixels", "px"}) {
      cases.emplace_back("It has " + written + " " + word + ".", "It has " + said + " " + word + ".");
    }
    cases.emplace_back("The resolution is " + written + ".", "The resolution is " + said + ".");
    cases.emplace_back("The screen is " + written + ".", "The screen is " + said + ".");
  }
  // Without a screen's word, or with a side of one or two digits, two whole numbers joined by a
  // glued "x" are a dimension's sides, "by" between them; before a unit the measure reads them, and
  // a side with a zero first or a plural after the second keeps the letter.
  cases.insert(cases.end(), {{"A 100x200 box.", "A one hundred by two hundred box."},
                             {"A 16x9 screen.", "A sixteen by nine screen."},
                             {"The resolution was fine. A 100x200 box.", "The resolution was fine. A one hundred by two hundred box."}});
  const std::pair<std::string, std::string> dimensions[] = {
      {"10x10", "ten by ten"}, {"3x3", "three by three"}, {"2x4", "two by four"}, {"1x1", "one by one"}, {"12x100", "twelve by one hundred"}};
  for (const auto& [written, said] : dimensions) {
    for (const auto& [before, after] : {std::pair<std::string, std::string>{"A ", " room."}, {"It is ", "."}, {"(", ")"}, {"The ", " grid is big"}}) {
      cases.emplace_back(before + written + after, before + said + after);
    }
  }
  // Sides glued by "x", "X" or "\u00D7" before a blank and a unit are said "by", the unit once
  // after the last side, in the singular before the noun they describe after a determiner; a side
  // with a zero first, or a unit that is also a word ("in"), leaves the shape to the classes.
  for (const std::string sign : {"x", "X", "\u00D7"}) {
    cases.emplace_back("It is 3" + sign + "4 m.", "It is three by four meters.");
    cases.emplace_back("The 4" + sign + "100 m relay.", "The four by one hundred meter relay.");
    cases.emplace_back("A 12" + sign + "8" + sign + "4 cm box.", "A twelve by eight by four centimeter box.");
    cases.emplace_back("(1" + sign + "2 ft)", "(one by two feet)");
    cases.emplace_back("A 10" + sign + "10 room.", "A ten by ten room.");
  }
  // With an "s" glued after the sides, pieces of that size: the last side said as a plural.
  const std::pair<std::string, std::string> pieces[] = {
      {"2x4s", "two by fours"}, {"2x6s", "two by sixes"}, {"2x10s", "two by tens"}, {"4X4s", "four by fours"}, {"1x20s", "one by twenties"}};
  for (const auto& [written, said] : pieces) cases.emplace_back("We need 4 " + written + ".", "We need four " + said + ".");
  cases.insert(cases.end(), {{"It is 05x10.", "It is zero five x ten."},
                             {"We have 2x4 in stock.", "We have two x four in stock."},
                             {"It is 4x faster.", "It is four x faster."},
                             {"It is 4xs.", "It is four xs."}});
  const std::pair<std::string, std::string> heights[] = {
      {"240p", "two forty p"},   {"360p", "three sixty p"},   {"480p", "four eighty p"},       {"576p", "five seventy six p"},
      {"720p", "seven twenty p"}, {"1080p", "ten eighty p"},  {"1440p", "fourteen forty p"},   {"2160p", "twenty one sixty p"},
      {"4320p", "forty three twenty p"}, {"1081p", "one zero eight one p"}, {"1080px", "one zero eight zero px"}};
  for (const auto& [written, said] : heights) cases.emplace_back("Watch it in " + written + ".", "Watch it in " + said + ".");
  cases.insert(cases.end(), {{"A 2.5-mile run.", "A two point five-mile run."},
                             {"A 12.75-inch pipe.", "A twelve point seven five-inch pipe."},
                             {"A 5-mile run.", "A five-mile run."},
                             {"It is 2.5-3 km.", "It is two point five to three kilometers."}});
  return cases;
}

// "NNN.NNNN" is a telephone number where a telephone word stands in its clause before it (a stop
// right after the word being its abbreviation's, a title's dot or an abbreviation's before a word
// that is not capitalised ending no clause, "number of" a count); without one it is a decimal.
// "NNN-NNNN" and the longer shapes are telephone numbers with or without. A service number right
// after a telephone word is said digit by digit; a number of another shape there, or one with no
// telephone word right before it, is a number.
inline SpokenCases telephone_cue_cases() {
  const char* const cues[] = {"call",     "calls",     "called",  "calling", "phone",   "phones",   "phoned",
                              "phoning",  "telephone", "dial",    "dials",   "dialed",  "dialled",  "dialing",
                              "dialling", "tel",       "fax",     "faxed",   "faxing",  "text",     "texts",
                              "texted",   "texting",   "number",  "reach",   "reached", "reaching", "ring",
                              "rang",     "ringing",   "cell",    "mobile",  "hotline", "contact",  "contacted"};
  const std::string local = "five five five, one two three four";
  const std::string decimal = "five hundred fifty five point one two three four";
  SpokenCases cases;
  for (const std::string cue : cues) {
    cases.emplace_back(cue + " 555-1234.", cue + " " + local + ".");
    cases.emplace_back(cue + " me at 555.1234 today", cue + " me at " + local + " today");
    cases.emplace_back(cue + ". 555-1234", cue + ". " + local);
    cases.emplace_back(cue + " me! Pages 555.1234", cue + " me! Pages " + decimal);
    cases.emplace_back(cue + " Dr. Lee on 555-1234.", cue + " doctor Lee on " + local + ".");
    cases.emplace_back(cue + " at 7 p.m. on 555-1234.", cue + " at seven PM on " + local + ".");
    cases.emplace_back(cue + " at 7 p.m. Pages 555.1234", cue + " at seven PM. Pages " + decimal);
    cases.emplace_back(cue + " 911.", cue + " nine one one.");
  }
  const std::pair<std::string, std::string> services[] = {
      {"911", "nine one one"}, {"411", "four one one"}, {"211", "two one one"}, {"111", "one one one"},
      {"999", "nine nine nine"}, {"112", "one one two"}, {"110", "one one zero"}, {"119", "one one nine"},
      {"000", "zero zero zero"}};
  for (const auto& [written, said] : services) {
    cases.emplace_back("Call " + written + " now.", "Call " + said + " now.");
    cases.emplace_back("In Europe, dial " + written + ".", "In Europe, dial " + said + ".");
  }
  cases.insert(cases.end(), {
      {"Pages 555.1234.", "Pages " + decimal + "."},
      {"Call 255.1234.", "Call two five five, one two three four."},
      {"Call 155.1234.", "Call one five five, one two three four."},
      {"Call 500.0000.", "Call five zero zero, zero zero zero zero."},
      {"Call 1990-2000.", "Call nineteen ninety to two thousand."},
      {"The number of seats is 555.1234.", "The number of seats is " + decimal + "."},
      {"The number is 555.1234.", "The number is " + local + "."},
      {"Tel. Home 555.1234", "Tel. Home " + local},
      {"Call 555-123-4567.", "Call five five five, one two three, four five six seven."},
      {"Pages 555-123-4567.", "Pages five five five, one two three, four five six seven."},
      {"Pages (555) 123-4567.", "Pages five five five, one two three, four five six seven."},
      {"Pages +1 555 123 4567.", "Pages plus one, five five five, one two three, four five six seven."},
      {"It weighs 555.1234 grams.", "It weighs five hundred fifty five point one two three four grams."},
      {"It weighs 5555.1234 grams.", "It weighs five thousand five hundred fifty five point one two three four grams."},
      {"Pi is 314.1592.", "Pi is three hundred fourteen point one five nine two."},
      {"555.1234 grams.", "five hundred fifty five point one two three four grams."},
      {"Call 912 now.", "Call nine hundred and twelve now."},
      {"Call 998 now.", "Call nine hundred and ninety eight now."},
      {"Call 113 now.", "Call one hundred and thirteen now."},
      {"Call 9110 now.", "Call nine thousand one hundred and ten now."},
      {"Call 91 now.", "Call ninety one now."},
      {"We had 911 calls.", "We had nine hundred and eleven calls."},
      {"Call me on 911.", "Call me on nine hundred and eleven."},
  });
  // A service number before a noun of a call to it is said digit by digit too.
  for (const std::string noun : {"call", "operator", "dispatcher"}) {
    cases.emplace_back("Make a 911 " + noun + " now.", "Make a nine one one " + noun + " now.");
    cases.emplace_back("The 999 " + noun + ".", "The nine nine nine " + noun + ".");
  }
  cases.insert(cases.end(), {{"A 112 page book.", "A one hundred and twelve page book."}, {"Make a 912 call.", "Make a nine hundred and twelve call."},
                             {"We had 911 calls.", "We had nine hundred and eleven calls."}, {"His 911 call.", "His nine one one call."}});
  return cases;
}

// A ratio has two or three sides; three in a clock's shape (two digits after each colon) are a
// time within its bounds and no ratio past them. Colon groups that neither reads, three or more,
// are said group by group as a code's digits are. Two to five groups, each bound of a three-group
// clock and just past it, in each frame, with a ratio word before them too.
inline SpokenCases colon_group_cases() {
  const std::pair<std::string, std::string> forms[] = {
      {"12:34", "twelve thirty four"}, {"12:61", "twelve to sixty one"},
      {"1:2:3", "one to two to three"}, {"10:20:3", "ten to twenty to three"}, {"10:2:30", "ten to two to thirty"},
      {"23:59:59", "twenty three hours fifty nine minutes and fifty nine seconds"},
      {"0:00:01", "zero hours zero minutes and one second"}, {"1:02:03", "one hour two minutes and three seconds"},
      {"00:00:00", "zero seconds"}, {"24:00:00", "twenty four zero zero zero zero"},
      {"24:59:59", "twenty four fifty nine fifty nine"}, {"23:60:59", "twenty three sixty fifty nine"},
      {"23:59:60", "twenty three fifty nine sixty"}, {"12:61:75", "twelve sixty one seventy five"},
      {"1:05:3", "one zero five three"},
      {"12:34:56:78", "twelve thirty four fifty six seventy eight"}, {"1:2:3:4", "one two three four"},
      {"1:2:3:4:5", "one two three four five"}, {"12:05:30:01", "twelve zero five thirty zero one"},
      {"12:00:00:00", "twelve zero zero zero zero zero zero"},
  };
  const std::pair<std::string, std::string> frames[] = {{"", ""}, {"The code is ", " now."}, {"It ended ", "."}};
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) cases.emplace_back(before + written + after, before + said + after);
    if (written == "12:34") continue;  // a ratio word makes a clock a score
    cases.emplace_back("The score was " + written + ".", "The score was " + said + ".");
  }
  return cases;
}

// A number a quote mark opens is read as it is outside the quote, whichever mark (straight,
// typographic, or a closing "’" used for both), and its closing mark keeps it from being a
// foot mark; feet and inches written with marks stay a height. Each mark with a count, a year, a
// decimal and a time in each frame.
inline SpokenCases quoted_number_cases() {
  const std::pair<std::string, std::string> marks[] = {
      {"'", "'"}, {"\u2018", "\u2019"}, {"\u2019", "\u2019"}, {"\"", "\""}, {"\u201C", "\u201D"}};
  const std::pair<std::string, std::string> forms[] = {
      {"5", "five"}, {"21", "twenty one"}, {"1999", "nineteen ninety nine"}, {"2.5", "two point five"}, {"10:30", "ten thirty"}};
  const std::pair<std::string, std::string> frames[] = {{"she said ", " twice"}, {"The key was ", "."}, {"(", ")"}, {"", " it is"}};
  SpokenCases cases;
  for (const auto& [open, close] : marks) {
    for (const auto& [written, said] : forms) {
      for (const auto& [before, after] : frames) {
        cases.emplace_back(before + open + written + close + after, before + open + said + close + after);
      }
    }
  }
  for (const auto& [before, after] : frames) {
    cases.emplace_back(before + "5'11\"" + after, before + "five feet eleven inches" + after);
    cases.emplace_back(before + "6' board" + after, before + "six feet board" + after);
    cases.emplace_back(before + "5\u203211\u2033" + after, before + "five feet eleven inches" + after);
    // A third quotation mark opens a quote again: the one after the number closes it.
    cases.emplace_back(before + "\"a\" and \"12\"" + after, before + "\"a\" and \"twelve\"" + after);
    // A quote that closes right after the number, opened before a word.
    cases.emplace_back(before + "\"I am 12\"" + after, before + "\"I am twelve\"" + after);
  }
  return cases;
}

// Two counts of a score read plainly, their dash kept.
inline std::string tnPlain(const std::string& score) {
  const std::pair<std::string, std::string> plain[] = {
      {"2-1", "two-one"}, {"0-0", "zero-zero"}, {"10-9", "ten-nine"}, {"100-98", "one hundred-ninety eight"}};
  for (const auto& [written, said] : plain) {
    if (written == score) return said;
  }
  return score;
}

// Two numbers joined by a dash read by the words beside them: three digits and four are a
// telephone number with or without a telephone word, unless they count a noun or a noun they
// count, a range word or an era stands beside them; counts (up to three digits and up to four,
// no leading zero) before a noun they count (a word of time, a plural that is no function word and
// no verb's "-s" form, a plural without an "s") are a range; counts of up to three digits between
// two capitalised names are a score; elsewhere two counts keep the dash, a year first a range.
// Each form in each frame.
inline SpokenCases dashed_pair_cases() {
  struct Form {
    std::string written, plain, before;  // alone; before a noun ("before" empty: as alone)
  };
  const Form forms[] = {
      {"123-4567", "one two three, four five six seven",
       "one hundred and twenty three to four thousand five hundred and sixty seven"},
      {"555-1234", "five five five, one two three four", "five hundred and fifty five to one thousand two hundred and thirty four"},
      {"012-3456", "zero one two, three four five six", ""},
      {"3-4", "three-four", "three to four"},
      {"10-20", "ten-twenty", "ten to twenty"},
      {"999-9999", "nine nine nine, nine nine nine nine", "nine hundred and ninety nine to nine thousand nine hundred and ninety nine"},
      {"500-1000", "five zero zero, one zero zero zero", "five hundred to one thousand"},
      {"1-2", "one-two", "one to two"},
      {"05-10", "zero five-ten", ""},
      {"1000-2000", "one thousand to two thousand", ""},
      {"1990-2000", "nineteen ninety to two thousand", ""},
      {"12-12345", "twelve-one two three four five", ""},
  };
  const std::pair<std::string, std::string> plainFrames[] = {{"The code ", " works."}, {"It is ", "."}, {"", ""}, {"(", ")"},
                                                             {"It is ", " today."}, {"It was ", " now."}, {"He has ", "."}};
  // A noun counted by the pair, a range word before it or an era after it: the bounds of a range
  // for three digits and four; a word that is none of these, or one a mark parts from the pair,
  // leaves the telephone number.
  const std::pair<std::string, std::string> rangeFrames[] = {
      {"Pages ", " are missing."}, {"The years ", "."}, {"From ", " AD"}, {"between ", " BC"}, {"Built ", " CE."}, {"Built ", " BCE."}, {"Rooms ", ""}};
  const std::pair<std::string, std::string> notRangeFrames[] = {{"Pages: ", "."}, {"The boss ", " now"}, {"To ", " AM"}, {"The page ", ""}};
  const char* const nouns[] = {"days", "day", "dollars", "people", "points", "hours", "years", "children", "pages"};
  SpokenCases cases;
  for (const auto& form : forms) {
    for (const auto& [before, after] : plainFrames) cases.emplace_back(before + form.written + after, before + form.plain + after);
    const std::string counted = form.before.empty() ? form.plain : form.before;
    const bool telephoneShape = form.written.size() == 8 && form.written[3] == '-';
    for (const auto& [before, after] : rangeFrames) {
      if (!telephoneShape) continue;
      std::string said = counted;
      if (before == "between " && said.find(" to ") != std::string::npos) said.replace(said.find(" to "), 4, " and ");
      cases.emplace_back(before + form.written + after, before + said + after);
    }
    for (const auto& [before, after] : notRangeFrames) {
      if (telephoneShape) cases.emplace_back(before + form.written + after, before + form.plain + after);
    }
    for (const std::string noun : nouns) {
      cases.emplace_back("It takes " + form.written + " " + noun + ".", "It takes " + counted + " " + noun + ".");
    }
    // A plural that is a verb's "-s" form, a stop or a mark between: no noun it counts.
    cases.emplace_back("It takes " + form.written + " works.", "It takes " + form.plain + " works.");
    cases.emplace_back("It is " + form.written + ". Days pass.", "It is " + form.plain + ". Days pass.");
    cases.emplace_back("It is " + form.written + ", days.", "It is " + form.plain + ", days.");
    cases.emplace_back("It is " + form.written + " glass.", "It is " + form.plain + " glass.");
  }
  const std::pair<std::string, std::string> scores[] = {{"2-1", "two to one"}, {"0-0", "zero to zero"}, {"10-9", "ten to nine"},
                                                        {"100-98", "one hundred to ninety eight"}};
  for (const auto& [written, said] : scores) {
    cases.emplace_back("Arsenal " + written + " Chelsea", "Arsenal " + said + " Chelsea");
    cases.emplace_back("It was Arsenal " + written + " Chelsea today.", "It was Arsenal " + said + " Chelsea today.");
    cases.emplace_back("PSG " + written + " Lyon.", "PSG " + said + " Lyon.");
    // One name alone, or a name after a mark, makes no score.
    cases.emplace_back("Arsenal " + written + " today", "Arsenal " + tnPlain(written) + " today");
    cases.emplace_back("it " + written + " Chelsea", "it " + tnPlain(written) + " Chelsea");
    cases.emplace_back("Arsenal, " + written + " Chelsea", "Arsenal, " + tnPlain(written) + " Chelsea");
  }
  // An even pair before the noun it describes is one word of two halves, under a score word or a
  // result noun too; with no noun after it a score word keeps the score, and an uneven pair before a
  // result noun is a ratio.
  const std::pair<std::string, std::string> evenPairs[] = {
      {"50-50", "fifty-fifty"}, {"2-2", "two-two"}, {"0-0", "zero-zero"}, {"1-1", "one-one"}, {"100-100", "one hundred-one hundred"}};
  const std::pair<std::string, std::string> nounFrames[] = {{"A ", " split."},          {"The game ended in a ", " draw."},
                                                            {"They won a ", " tie"},     {"It is a ", " chance"},
                                                            {"Scores ended ", " games"}, {"(", " deal)"}};
  for (const auto& [written, said] : evenPairs) {
    for (const auto& [before, after] : nounFrames) cases.emplace_back(before + written + after, before + said + after);
    const std::string score = said.substr(0, said.size() / 2) + " to " + said.substr(said.size() / 2 + 1);
    cases.emplace_back("It ended " + written + ".", "It ended " + score + ".");
    cases.emplace_back("It ended " + written + " today.", "It ended " + score + " today.");
    cases.emplace_back("They tied " + written + " at home", "They tied " + score + " at home");
  }
  // Any pair before a split's noun is its shares, and one of hours before a noun of work the
  // working day; after either noun, or past the hours of a clock, the pair keeps its reading.
  const std::pair<std::string, std::string> shares[] = {
      {"60-40", "sixty-forty"}, {"3-4", "three-four"}, {"70-30", "seventy-thirty"}, {"2-1", "two-one"}, {"100-0", "one hundred-zero"}};
  for (const auto& [written, said] : shares) {
    cases.emplace_back("A " + written + " split.", "A " + said + " split.");
    cases.emplace_back("The profits were a " + written + " split", "The profits were a " + said + " split");
    cases.emplace_back("They won with " + written + " splits", "They won with " + said + " splits");
  }
  const std::pair<std::string, std::string> hours[] = {{"9-5", "nine to five"}, {"8-4", "eight to four"}, {"7-12", "seven to twelve"}, {"12-1", "twelve to one"}};
  for (const auto& [written, said] : hours) {
    cases.emplace_back("A " + written + " job.", "A " + said + " job.");
    cases.emplace_back("He works " + written + " shifts", "He works " + said + " shifts");
    cases.emplace_back("Her " + written + " workday", "Her " + said + " workday");
  }
  cases.insert(cases.end(), {{"A 3-2 win.", "A three to two win."},
                             {"A 9-13 job.", "A nine-thirteen job."},
                             {"A 13-5 job.", "A thirteen-five job."},
                             {"The split was 60-40.", "The split was sixty-forty."}});
  return cases;
}

// Two ordinals joined by a dash, each ending as its number says it ("1st", "22nd", "11th"), are a
// range of ordinals, joined by "and" after "between" (before their article too) and by "to"
// elsewhere; a first of one to three digits may leave its ending to the second ("5-7th"). Each
// form in each frame.
inline SpokenCases ordinal_range_cases() {
  const std::pair<std::string, std::string> forms[] = {{"1st-2nd", "first|second"},       {"2nd-3rd", "second|third"},
                                                       {"3rd-5th", "third|fifth"},        {"11th-13th", "eleventh|thirteenth"},
                                                       {"21st-23rd", "twenty first|twenty third"}, {"10th-100th", "tenth|one hundredth"},
                                                       {"5-7th", "fifth|seventh"},        {"1-3rd", "first|third"},
                                                       {"21-22nd", "twenty first|twenty second"}, {"100-101st", "one hundredth|one hundred first"}};
  const std::pair<std::string, std::string> frames[] = {{"the ", " of May"}, {"", " place"}, {"It was ", "."}, {"between ", ""},
                                                        {"between the ", " of May"}, {"", ""}};
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    const std::string first = said.substr(0, said.find('|')), second = said.substr(said.find('|') + 1);
    for (const auto& [before, after] : frames) {
      const std::string join = before.rfind("between", 0) == 0 ? " and " : " to ";
      cases.emplace_back(before + written + after, before + first + join + second + after);
    }
  }
  return cases;
}

// A month and a day after a word that names a day, a colon between them or not, are that date for
// any day the month has, but for a share of something, and so are eight digits of a year of this
// century or the last, a month and a day; after another word of dates, or none, a pair that can
// be a share stays one, and eight digits a count.
inline SpokenCases day_after_date_word_cases() {
  const std::pair<std::string, std::string> forms[] = {{"5/6", "may sixth"},        {"12/1", "december first"},
                                                       {"1/12", "january twelfth"}, {"6/30", "june thirtieth"},
                                                       {"2/29", "february twenty ninth"}, {"10/10", "october tenth"},
                                                       {"20240605", "june fifth twenty twenty four"},
                                                       {"19991231", "december thirty first nineteen ninety nine"},
                                                       {"20000101", "january first two thousand"}};
  SpokenCases cases;
  for (const std::string word : {"on", "due", "Due", "dated", "deadline", "Deadline:", "date:", "born", "expires", "effective",
                                 "until", "till", "starting"}) {
    for (const auto& [written, said] : forms) cases.emplace_back("It is " + word + " " + written + " now.", "It is " + word + " " + said + " now.");
  }
  cases.insert(cases.end(), {{"from 1/2 to 3/4 of them", "from one half to three quarters of them"},
                             {"On 3/4 of the days it rained.", "On three quarters of the days it rained."},
                             {"Starting 7/1 we close.", "Starting july first we close."},
                             {"He got 5/6 right.", "He got five sixths right."},
                             {"Add 1/2 cup.", "Add one half cup."},
                             {"On 20241305 we met.", "On twenty million two hundred forty one thousand three hundred and five we met."},
                             {"On 20240631 we met.", "On twenty million two hundred forty thousand six hundred and thirty one we met."},
                             {"On 21240605 we met.", "On twenty one million two hundred forty thousand six hundred and five we met."},
                             {"On 18240605 we met.", "On eighteen million two hundred forty thousand six hundred and five we met."},
                             {"We had 20240605 visits.", "We had twenty million two hundred forty thousand six hundred and five visits."}});
  return cases;
}

// A month and a day are that date where the words around them ask for one: a verb of meeting
// right before them or before the one met, a day of the week before them (a comma between or not), "at" and a time after them, a noun of an event after
// them; a mark out of a whole is said "out of" before a noun of a test a few words on, after a
// verb of giving and the one given it, and before a noun of people; each for the pairs that can
// be one and those that cannot, and a share "of" something, a fraction before any other noun and
// a mark after "the" stay fractions.
inline SpokenCases asked_date_and_mark_cases() {
  const std::pair<std::string, std::string> dayFrames[] = {
      {"Meet me ", "."}, {"Let's meet ", " then."}, {"See you ", " at 7:30."}, {"See them ", " at noon."}, {"We visit ", "."},
      {"The ", " meeting."}, {"The ", " party is on."}, {"Our ", " call went well."}, {"Thursday ", " is Thanksgiving."},
      {"See you Tuesday ", "."}, {"Fri, ", " works."}, {"Sat ", " is fine!"}, {"See you Mon. ", " then."},
      {"It was ", " at noon."}, {"It was ", " at midnight."}};
  const std::pair<std::string, std::string> days[] = {
      {"5/6", "may sixth"}, {"12/31", "december thirty first"}, {"2/29", "february twenty ninth"}, {"1/1", "january first"}};
  const std::pair<std::string, std::string> noDays[] = {{"2/30", "two thirtieths"}, {"13/5", "thirteen fifths"}, {"5/006", "five sixths"}};
  SpokenCases cases;
  const auto said = [](const std::string& after) { return after == " at 7:30." ? std::string(" at seven thirty.") : after; };
  for (const auto& [before, after] : dayFrames) {
    for (const auto& [written, day] : days) cases.emplace_back(before + written + after, before + day + said(after));
    for (const auto& [written, fraction] : noDays) cases.emplace_back(before + written + after, before + fraction + said(after));
  }
  // "at" before a word that is no time makes no day.
  for (const char* after : {" at best.", " at home."}) cases.emplace_back(std::string("It was 5/6") + after, std::string("It was five sixths") + after);
  const std::pair<std::string, std::string> markFrames[] = {
      {"She got ", " on the test."}, {"He had ", " in his final exam."}, {"I give it ", "."}, {"They gave it a ", "."},
      {"We gave them ", " today."}, {"", " people agree."}, {"Only ", " voters came."}};
  const std::pair<std::string, std::string> marks[] = {
      {"45/50", "forty five out of fifty"}, {"8/10", "eight out of ten"}, {"3/5", "three out of five"}, {"0/5", "zero out of five"}};
  for (const auto& [before, after] : markFrames) {
    for (const auto& [written, mark] : marks) cases.emplace_back(before + written + after, before + mark + after);
    cases.emplace_back(before + "51/50" + after, before + "fifty one fiftieths" + after);
  }
  cases.insert(cases.end(), {{"Meet me 5/6 of the way.", "Meet me five sixths of the way."},
                             {"She got 3/5 of the test right.", "She got three fifths of the test right."},
                             {"3/5 of people agree.", "three fifths of people agree."},
                             {"Give me 3/4 cup.", "Give me three quarters cup."},
                             {"He got 5/6 right.", "He got five sixths right."},
                             {"The 3/4 mark.", "The three quarters mark."},
                             {"He has 20/20 vision.", "He has twenty twenty vision."},
                             {"In 20/20 hindsight.", "In twenty twenty hindsight."},
                             {"He has 20/20 marks.", "He has twenty out of twenty marks."},
                             {"He has 20/20 today.", "He has twenty twentieths today."},
                             {"She got 45/50. The test was hard.", "She got forty five fiftieths. The test was hard."}});
  // Before a noun of an attack or a disaster a month and a day name the day it struck, said as two
  // numbers.
  for (const std::string noun : {"bombing", "bombings", "attack", "attacks", "earthquake", "tsunami", "disaster", "shooting",
                                 "shootings", "massacre", "riots"}) {
    cases.emplace_back("The 7/7 " + noun + ".", "The seven seven " + noun + ".");
    cases.emplace_back("After the 3/11 " + noun + " we left", "After the three eleven " + noun + " we left");
  }
  cases.insert(cases.end(), {{"The 7/7 group.", "The seven sevenths group."}, {"The 13/7 attacks.", "The thirteen sevenths attacks."}});
  return cases;
}

// A dotted hour and minutes are a clock time after "at" where a verb of meeting, going or starting
// stands before it (or before the one met), and between "the" and "to" or "from" before a
// place's name; after another verb "at" is a price's, and past a clock's bounds the pair is a
// decimal. A day, a month and a year of four digits parted by points are read day first. The
// year named before a copula, four digits after a quarter's, a half's or a fiscal year's label and
// a number after "AD" are years; four digits after a verb before
// a plural are a count.
inline SpokenCases clock_year_and_count_cases() {
  const std::pair<std::string, std::string> frames[] = {
      {"We meet at ", "."}, {"See you at ", "."}, {"It starts at ", " daily."}, {"I left at ", "."}, {"Be back at ", "."},
      {"Catch the ", " to London."}, {"Take the ", " from Paddington."}};
  const std::pair<std::string, std::string> clocks[] = {
      {"8.30", "eight thirty"}, {"23.59", "twenty three fifty nine"}, {"08.05", "eight oh five"}, {"8.00", "eight o'clock"}};
  const std::pair<std::string, std::string> decimals[] = {{"8.60", "eight point six zero"}, {"24.00", "twenty four point zero zero"}};
  SpokenCases cases;
  for (const auto& [before, after] : frames) {
    for (const auto& [written, clock] : clocks) cases.emplace_back(before + written + after, before + clock + after);
    for (const auto& [written, decimal] : decimals) cases.emplace_back(before + written + after, before + decimal + after);
  }
  cases.insert(cases.end(), {{"Sold at 8.30 each.", "Sold at eight point three zero each."},
                             {"Catch the 6.15 to london.", "Catch the six point one five to london."},
                             {"Catch the 6.15 now.", "Catch the six point one five now."},
                             {"On 05.06.2024 we met.", "On the fifth of june twenty twenty four we met."},
                             {"On 31.12.1999 we met.", "On the thirty first of december nineteen ninety nine we met."},
                             {"On 1.1.2000 we met.", "On the first of january two thousand we met."},
                             {"On 29.02.2024 we met.", "On the twenty ninth of february twenty twenty four we met."},
                             {"On 32.12.1999 we met.", "On three two, one two, one nine nine nine we met."},
                             {"The year is 2100.", "The year is twenty one hundred."},
                             {"Q3 2024 results.", "Q three twenty twenty four results."},
                             {"The H1 2024 report.", "The H1 twenty twenty four report."},
                             {"FY 2023 results.", "FY twenty twenty three results."},
                             {"In FY2024 we grew.", "In FY twenty twenty four we grew."},
                             {"fy2023 results", "fy twenty twenty three results"},
                             {"FY0123 results", "FY zero one two three results"},
                             // The two years of a fiscal year glued to its label are said as a season.
                             {"FY2024/25 results.", "FY twenty twenty four to twenty five results."},
                             {"In FY1999/2000 we grew.", "In FY nineteen ninety nine to two thousand we grew."},
                             {"fy2009/10 results", "fy two thousand nine to ten results"},
                             {"FY2024/26 results", "FY two zero two four/twenty six results"},
                             // The year of an event or a plan after its name; a word of the clause, a
                             // code's or a place's before four digits is none.
                             {"Expo 2025 opens.", "Expo twenty twenty five opens."},
                             {"Tickets for Euro 2024 sold out", "Tickets for Euro twenty twenty four sold out"},
                             {"Vision 2030.", "Vision twenty thirty."},
                             {"The Expo 2010 site", "The Expo twenty ten site"},
                             {"Windows 2000 users", "Windows two thousand users"},
                             {"Expo 2025 tickets", "Expo twenty twenty five tickets"},
                             {"Over 2025 people", "Over two thousand twenty five people"},
                             {"About 2025 of them", "About twenty twenty five of them"},
                             {"It is 2025.", "It is twenty twenty five."},
                             {"Room 2025 is free", "Room twenty twenty five is free"},
                             {"expo 2025 opens", "expo two thousand twenty five opens"},
                             {"The year was 2525.", "The year was twenty five twenty five."},
                             {"The cost is 2100.", "The cost is two thousand one hundred."},
                             {"Rome fell in AD 476.", "Rome fell in AD four seventy six."},
                             {"It was AD 1066.", "It was AD ten sixty six."},
                             {"It was AD 5.", "It was AD five."},
                             {"He scored 1904 runs.", "He scored one thousand nine hundred and four runs."},
                             {"They counted 1999 votes.", "They counted one thousand nine hundred and ninety nine votes."},
                             {"The 1904 runs.", "The nineteen oh four runs."},
                             {"In 1904 runs were rare.", "In nineteen oh four runs were rare."},
                             {"He scored 1904 glass.", "He scored nineteen oh four glass."}});
  // Three digits after a name, or after a noun of a place or a vehicle, are said in pairs; after a
  // verb at the start of a sentence, a word of the clause or a label, or before a unit or a plural
  // they count, they are a count.
  const std::pair<std::string, std::string> models[] = {
      {"747", "seven forty seven"}, {"911", "nine eleven"}, {"101", "one oh one"}, {"380", "three eighty"}, {"100", "one hundred"}};
  for (const auto& [written, said] : models) {
    for (const std::string name : {"Boeing", "Porsche", "Airbus", "Route", "Room", "Gate", "Interstate"}) {
      cases.emplace_back("A " + name + " " + written + ".", "A " + name + " " + said + ".");
      cases.emplace_back("Take the " + name + " " + written + " north", "Take the " + name + " " + said + " north");
    }
  }
  cases.insert(cases.end(), {{"Add 250 g flour.", "Add two hundred and fifty grams flour."},
                             {"Boeing 300 jets", "Boeing three hundred jets"},
                             {"Boeing 747 km", "Boeing seven hundred and forty seven kilometers"},
                             {"Level 123 is hard", "Level one hundred and twenty three is hard"},
                             {"Chapter 123 begins", "Chapter one hundred and twenty three begins"},
                             {"Over 747 came", "Over seven hundred and forty seven came"},
                             {"Only 747 left", "Only seven hundred and forty seven left"},
                             {"boeing 747", "boeing seven hundred and forty seven"},
                             {"A Boeing 0747.", "A Boeing oh seven four seven."}});
  // A capital and a number, a dash between them or not, after a name or a noun of a place or a
  // vehicle name a model or a road: the capital as a letter, three digits or four in pairs. Without
  // a name before them, after a verb, with two capitals or more or a zero first, the shape keeps its
  // reading.
  const std::pair<std::string, std::string> lettered[] = {
      {"F-150", "F one fifty"}, {"A380", "A three eighty"}, {"A1", "A one"}, {"B-52", "B fifty two"},
      {"M25", "M twenty five"}, {"X1200", "X twelve hundred"}};
  for (const auto& [written, said] : lettered) {
    for (const std::string name : {"Ford", "Airbus", "Route", "Flight", "Boeing"}) {
      cases.emplace_back("A " + name + " " + written + ".", "A " + name + " " + said + ".");
      cases.emplace_back("Take the " + name + " " + written + " north", "Take the " + name + " " + said + " north");
    }
  }
  cases.insert(cases.end(), {{"Take the A380.", "Take the A three eight zero."},
                             {"Route A01 is closed.", "Route A zero one is closed."},
                             {"Route ABC1 is closed.", "Route ABC1 is closed."},
                             {"A Ford GT40.", "A Ford GT forty."},
                             {"Buy A380 parts", "Buy A three eight zero parts"}});
  // Digits with a zero first after a name are a code name's, said one by one with "oh" for a zero
  // and "double" before a digit said twice; after a place's noun a code's zeros.
  const std::pair<std::string, std::string> codeNames[] = {
      {"007", "double oh seven"}, {"0404", "oh four oh four"}, {"01", "oh one"}, {"0077", "double oh double seven"}, {"0007", "oh double oh seven"}};
  for (const auto& [written, said] : codeNames) {
    for (const std::string name : {"Agent", "Bond"}) cases.emplace_back(name + " " + written + " is back.", name + " " + said + " is back.");
  }
  cases.insert(cases.end(), {{"Room 007 is closed.", "Room zero zero seven is closed."}});
  return cases;
}

// Amounts joined by a dash: a scale after the second, the first bare or with the same scale,
// belongs to both and is said once after the second (with the currency written before the first);
// a side with a point is a decimal, with a unit after the second or without. Each form in each
// frame, "between" joining by "and"; a different scale on each side keeps each its own.
inline SpokenCases range_side_cases() {
  const std::pair<std::string, std::string> forms[] = {
      {"$1.5-2 million", "one point five|two million dollars"}, {"$50k-60k", "fifty|sixty thousand dollars"},
      {"$50K-60K", "fifty|sixty thousand dollars"}, {"$1-2 billion", "one|two billion dollars"},
      {"$2-3bn", "two|three billion dollars"}, {"\xE2\x82\xAC" "3-4 million", "three|four million euros"},
      {"$50-60k", "fifty|sixty thousand dollars"}, {"$5k-6k", "five|six thousand dollars"}, {"5-10k", "five|ten thousand"},
      {"1.5-2 million", "one point five|two million"}, {"2-3 trillion", "two|three trillion"},
      {"$500k-1.2m", "five hundred thousand dollars|one point two million dollars"},
      {"1.5-2 km", "one point five|two kilometers"}, {"1.5-2.5%", "one point five|two point five percent"},
      {"2-2.5 kg", "two|two point five kilograms"}, {"0.5-1 mm", "zero point five|one millimeter"},
      {"1.5-2.5", "one point five|two point five"}, {"1.5-2", "one point five|two"}, {"5k-6k", "five|six thousand"},
  };
  const std::pair<std::string, std::string> frames[] = {
      {"It's ", "."}, {"Budget ", " now."}, {"", ""}, {"(", ")"}, {"About ", " all told."}, {"between ", " today"}};
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    const std::string first = said.substr(0, said.find('|')), second = said.substr(said.find('|') + 1);
    for (const auto& [before, after] : frames) {
      const std::string join = before == "between " ? " and " : " to ";
      cases.emplace_back(before + written + after, before + first + join + second + after);
    }
  }
  return cases;
}

// Two small counts joined by a dash with no noun after them are a range after a word that gives a
// range's bounds (an age, an opening, "from") or a noun they count written before them; after
// another word, or with a mark between, they keep the dash, and a score word before them makes
// them a score. Each form after each word, and the boundaries of a count.
inline SpokenCases count_range_word_cases() {
  const std::pair<std::string, std::string> forms[] = {
      {"3-6", "three|six"}, {"9-5", "nine|five"}, {"12-20", "twelve|twenty"}, {"1-10", "one|ten"}, {"99-100", "ninety nine|one hundred"}};
  const char* const words[] = {"aged", "Aged", "ages", "Ages", "open", "Open", "opens", "opened", "pages", "Pages",
                               "chapters", "Chapters", "rooms", "from", "From", "page", "Page", "p.", "pp.", "chapter",
                               "section", "verse", "line", "question", "slide", "lesson", "episode", "step", "exercise",
                               "track", "issue", "volume", "figure"};
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    const std::string first = said.substr(0, said.find('|')), second = said.substr(said.find('|') + 1);
    for (const std::string word : words) {
      // A label written short is said as its word.
      const std::string label = word == "p." ? "page" : word == "pp." ? "pages" : word;
      cases.emplace_back("Children " + word + " " + written + " daily.", "Children " + label + " " + first + " to " + second + " daily.");
      cases.emplace_back(word + " " + written, label + " " + first + " to " + second);
      cases.emplace_back(word + ", " + written, word + ", " + first + "-" + second);
    }
    cases.emplace_back("The boss " + written + " now.", "The boss " + first + "-" + second + " now.");
    cases.emplace_back("They won " + written + ".", "They won " + first + " to " + second + ".");
  }
  // A pair that goes up between "a" or "an" and the noun it describes is a range of its size; one
  // that goes down, or before a word of the clause, keeps the dash, and a result's noun makes a score.
  for (const std::string noun : {"person", "star", "mile", "seat", "inch"}) {
    for (const auto& [written, said] : {std::pair<std::string, std::string>{"2-3", "two to three"}, {"4-5", "four to five"}, {"9-10", "nine to ten"}}) {
      cases.emplace_back("A " + written + " " + noun + " tent.", "A " + said + " " + noun + " tent.");
    }
  }
  cases.insert(cases.end(), {{"An 8-10 inch cut.", "An eight to ten inch cut."},
                             {"A 5-3 team.", "A five-three team."},
                             {"A 3-3 team.", "A three-three team."},
                             {"A 2-3 today.", "A two-three today."},
                             {"A 1-3 loss.", "A one to three loss."},
                             {"The 2-3 person tent.", "The two-three person tent."}});
  // A day of the week, or the last of a range of days, before a pair gives the hours of opening.
  for (const std::string day : {"Mon", "Fri", "Sat", "Sunday", "Mon-Fri", "Sat-Sun"}) {
    cases.emplace_back("Open " + day + " 9-5.", "Open " + day + " nine to five.");
    cases.emplace_back("Open " + day + " 10-4 only", "Open " + day + " ten to four only");
  }
  cases.insert(cases.end(), {{"Children aged 05-10.", "Children aged zero five-ten."},
                             {"Children aged 1000-2000.", "Children aged one thousand to two thousand."},
                             {"Open 555-1234 daily.", "Open five five five, one two three four daily."},
                             {"Arsenal 2-1 Chelsea", "Arsenal two to one Chelsea"}});
  return cases;
}

// Two days joined by a dash beside a month's name, before it or after it, are a range of days
// said as ordinals where the first is the earlier and the second a day of a month; otherwise they
// keep the dash. Four digits after the word "year" are that year, past the calendar's years too.
inline SpokenCases day_range_and_year_cases() {
  const std::pair<std::string, std::string> forms[] = {
      {"5-7", "fifth to seventh"}, {"1-2", "first to second"}, {"30-31", "thirtieth to thirty first"},
      {"21-23", "twenty first to twenty third"}, {"9-12", "ninth to twelfth"}};
  SpokenCases cases;
  for (const std::string month : {"June", "May", "January", "Dec"}) {
    for (const auto& [written, said] : forms) {
      cases.emplace_back("From " + month + " " + written + ".", "From " + month + " " + said + ".");
      cases.emplace_back("We met " + written + " " + month + " again", "We met " + said + " " + month + " again");
    }
    cases.emplace_back("From " + month + " 7-5.", "From " + month + " seven-five.");
    cases.emplace_back("From " + month + " 5-32.", "From " + month + " five-thirty two.");
  }
  cases.insert(cases.end(), {{"The boss 5-7 now.", "The boss five-seven now."},
                             {"In the year 2525", "In the year twenty five twenty five"},
                             {"In the year 3000 we", "In the year three thousand we"},
                             {"the year 1999", "the year nineteen ninety nine"},
                             {"In 2525 people", "In two thousand five hundred and twenty five people"},
                             {"The year 0999", "The year zero nine nine nine"}});
  return cases;
}

// Thousands parted by single blanks are one number, in a count, an amount and a measure, and a
// decimal's whole part may group its thousands by commas or blanks and be of any length; a
// leading zero, a group of other than three digits, a longer first group, a group that goes on
// into letters and the groups of a telephone number are no such number. Each form in each frame.
inline SpokenCases grouped_number_cases() {
  const std::pair<std::string, std::string> forms[] = {
      {"21 000", "twenty one thousand"}, {"1 000 000", "one million"}, {"5 000", "five thousand"},
      {"999 999", "nine hundred ninety nine thousand nine hundred and ninety nine"}, {"-21 000", "minus twenty one thousand"},
      {"$21 000", "twenty one thousand dollars"}, {"21 000 km", "twenty one thousand kilometers"},
      {"21 000.5 km", "twenty one thousand point five kilometers"}, {"10,000.5 km", "ten thousand point five kilometers"},
      {"10,000.5", "ten thousand point five"}, {"-1,000.25", "minus one thousand point two five"},
      {"1,234,567.89", "one million two hundred thirty four thousand five hundred sixty seven point eight nine"},
      {"12345.5", "twelve thousand three hundred forty five point five"},
      {"$1,234.56", "one thousand two hundred and thirty four dollars fifty six cents"},
      // Not one number.
      {"021 000", "zero two one zero zero zero"}, {"21 0000", "twenty one zero zero zero zero"},
      {"1234 000", "one two three four, zero zero zero"}, {"10,00.5", "10,00.5"},
      {"555 123 4567", "five five five, one two three, four five six seven"},
      {"+1 555 123 4567", "plus one, five five five, one two three, four five six seven"},
  };
  const std::pair<std::string, std::string> frames[] = {{"", ""}, {"There were ", " today."}, {"(", ")"}, {"It is ", "."}};
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) cases.emplace_back(before + written + after, before + said + after);
  }
  cases.insert(cases.end(), {{"He lives at 5 101th St.", "He lives at five one zero one th Street."}});
  return cases;
}

// A year of whole hundreds but not whole thousands is said in hundreds right after a word of
// years or before an era, and as a count elsewhere; other years and whole thousands keep their
// readings. Three digits and four after "in" are a range where the second is a year of the
// calendar and no telephone word stands in the clause. Counts joined by a dash right after "from"
// or "between" are a range, said with "and" after "between" (as any range is there). Each form in
// each frame.
// A month and a day written "M/D" after a word that governs a date are that date, every such
// word in every case; after another word a fraction.
inline SpokenCases date_word_cases() {
  SpokenCases cases;
  for (const std::string word : {"on", "due", "by", "until", "till", "since", "from", "before", "after", "through", "thru",
                                 "dated", "born", "starting", "starts", "ends", "ending", "effective", "expires", "opens",
                                 "closes", "On", "Born"}) {
    cases.emplace_back(word + " 4/15", word + " april fifteenth");
  }
  cases.insert(cases.end(), {{"she 4/15", "she four fifteenths"}, {"bore 4/15", "bore four fifteenths"}});
  return cases;
}

inline SpokenCases year_and_range_word_cases() {
  struct Year {
    std::string written, year, count, counting;  // alone, and before a noun it counts
  };
  const Year years[] = {
      {"1900", "nineteen hundred", "one thousand nine hundred", "one thousand nine hundred"},
      {"1100", "eleven hundred", "one thousand one hundred", "one thousand one hundred"},
      {"2100", "twenty one hundred", "two thousand one hundred", "two thousand one hundred"},
      {"9900", "ninety nine hundred", "nine thousand nine hundred", "nine thousand nine hundred"},
      // Neighbours that read alike after a word of years.
      {"2000", "two thousand", "two thousand", "two thousand"}, {"1000", "one thousand", "one thousand", "one thousand"},
      {"1905", "nineteen oh five", "nineteen oh five", "one thousand nine hundred and five"},
      {"0900", "zero nine zero zero", "zero nine zero zero", "zero nine zero zero"},
  };
  const char* const yearWords[] = {"In", "in", "By", "Since", "Until", "till", "Before", "After", "From",
                                   "The year", "circa", "around", "through"};
  SpokenCases cases;
  for (const auto& [written, year, count, counting] : years) {
    for (const std::string word : yearWords) cases.emplace_back(word + " " + written + " it changed.", word + " " + year + " it changed.");
    if (year != count) {
      for (const std::string era : {"AD", "BC", "CE", "BCE"}) cases.emplace_back("It was " + written + " " + era + ".", "It was " + year + " " + era + ".");
    }
    cases.emplace_back("We had " + written + " people.", "We had " + counting + " people.");
    cases.emplace_back(written, count);
    cases.emplace_back("(" + written + ")", "(" + count + ")");
  }
  const std::pair<std::string, std::string> inRanges[] = {
      {"800-1200", "eight hundred to one thousand two hundred"}, {"100-2099", "one hundred to two thousand ninety nine"},
      {"999-1066", "nine hundred and ninety nine to one thousand sixty six"}};
  for (const auto& [written, said] : inRanges) {
    cases.emplace_back("In " + written + " the city grew.", "In " + said + " the city grew.");
    cases.emplace_back("It fell in " + written + ".", "It fell in " + said + ".");
  }
  cases.insert(cases.end(), {{"In 800-2100 the city grew.", "In eight zero zero, two one zero zero the city grew."},
                             {"Call me in 555-1234 now.", "Call me in five five five, one two three four now."}});
  struct Range {
    std::string written, low, high, plain;
  };
  const Range ranges[] = {{"5-10", "five", "ten", "five-ten"},
                          {"9-5", "nine", "five", "nine-five"},
                          {"20-25", "twenty", "twenty five", "twenty-twenty five"},
                          {"100-1000", "one hundred", "one thousand", "one zero zero, one zero zero zero"},
                          {"1990-2000", "nineteen ninety", "two thousand", "nineteen ninety to two thousand"}};
  for (const auto& [written, low, high, plain] : ranges) {
    cases.emplace_back("Between " + written + " people came.", "Between " + low + " and " + high + " people came.");
    cases.emplace_back("It was between " + written + ".", "It was between " + low + " and " + high + ".");
    cases.emplace_back("It runs from " + written + ".", "It runs from " + low + " to " + high + ".");
    cases.emplace_back("Open From " + written + " daily.", "Open From " + low + " to " + high + " daily.");
    cases.emplace_back("It went to " + written + ".", "It went to " + plain + ".");
  }
  return cases;
}

// Four digits a bare year reads are a count before a plural noun they count, in any frame; a word
// of years or a determiner before them, a mark or a singular word of time after them, keep the
// year. Past the years a bare year reads they are a count either way, but after the word "year".
inline SpokenCases count_or_year_cases() {
  struct Form {
    std::string written, year, count;
  };
  const Form forms[] = {
      {"1999", "nineteen ninety nine", "one thousand nine hundred and ninety nine"},
      {"2015", "twenty fifteen", "two thousand fifteen"},
      {"1850", "eighteen fifty", "one thousand eight hundred and fifty"},
      {"1001", "ten oh one", "one thousand one"},
      {"2099", "twenty ninety nine", "two thousand ninety nine"},
      {"2101", "two thousand one hundred and one", "two thousand one hundred and one"},
  };
  const std::pair<std::string, std::string> counted[] = {
      {"There were ", " people there."}, {"We sold ", " tickets."}, {"About ", " students came."}, {"I have ", " dollars."},
      {"", " cars"}, {"They fed ", " children."}, {"It took ", " days."}, {"a crowd of ", " voters"}};
  const std::pair<std::string, std::string> year[] = {
      {"In ", " people left."}, {"in ", " cars were cheap"}, {"By ", " students came."}, {"Since ", " people have left."},
      {"until ", " prices rose"}, {"till ", " fans came"}, {"before ", " cars"}, {"after ", " cars"},
      {"from ", " tickets on"}, {"the year ", " people"}, {"circa ", " houses"}, {"around ", " houses"},
      {"through ", " wars"}, {"the ", " elections"}, {"The ", " Olympics"}, {"those ", " cars"}, {"our ", " tickets"},
      {"the ", " season"}, {"It was ", " year one."}, {"It was ", ", people said."}, {"It was ", "."},
      {"", " People"}, {"", " was good."}};
  SpokenCases cases;
  for (const auto& [written, yearSaid, countSaid] : forms) {
    for (const auto& [before, after] : counted) cases.emplace_back(before + written + after, before + countSaid + after);
    for (const auto& [before, after] : year) {
      const bool pastBareYears = written == "2101" && before == "the year ";
      cases.emplace_back(before + written + after, before + (pastBareYears ? "twenty one oh one" : yearSaid) + after);
    }
  }
  return cases;
}

// A year of the calendar right after a word of years, or before a count of a plural noun, and a
// number after it are two numbers, the year and a count, where their digits would make one
// telephone number; without the word of years or the noun, with a telephone word in the clause, past the calendar or with a leading zero they stay
// its groups. Each pair after each word of years.
inline SpokenCases year_then_count_cases() {
  const std::pair<std::string, std::string> years[] = {
      {"2020", "twenty twenty"}, {"1999", "nineteen ninety nine"}, {"1900", "nineteen hundred"},
      {"1000", "one thousand"},  {"2099", "twenty ninety nine"},   {"2005", "two thousand five"}};
  const std::pair<std::string, std::string> counts[] = {
      {"500", "five hundred"}, {"1500", "one thousand five hundred"}, {"250000", "two hundred fifty thousand"}};
  SpokenCases cases;
  for (const std::string word : {"In", "in", "By", "Since", "until", "till", "before", "After", "from", "the year", "circa",
                                 "around", "through"}) {
    for (const auto& [year, yearSaid] : years) {
      for (const auto& [count, countSaid] : counts) {
        cases.emplace_back(word + " " + year + " " + count + " people died.", word + " " + yearSaid + ", " + countSaid + " people died.");
      }
    }
  }
  // A count of one or two digits is read apart after the year and its pause.
  for (const std::string word : {"In", "Back in", "By", "since"}) {
    for (const auto& [count, countSaid] : {std::pair<std::string, std::string>{"20", "twenty"}, {"5", "five"}, {"99", "ninety nine"}}) {
      cases.emplace_back(word + " 1990 " + count + " of us met.", word + " nineteen ninety, " + countSaid + " of us met.");
    }
  }
  cases.insert(cases.end(), {{"They came in 2030 1000.", "They came in twenty thirty, one thousand."},
                             {"In 1990 20:30 was late.", "In nineteen ninety twenty thirty was late."},
                             {"In 1990 05 of us met.", "In nineteen ninety zero five of us met."},
                             {"Call me in 1990 20 now.", "Call me in nineteen ninety twenty now."},
                             // A plural noun the second counts parts them without a word of years.
                             {"It was 1990 200 times.", "It was nineteen ninety, two hundred times."},
                             {"Call 1990 200 times.", "Call one nine nine zero, two zero zero times."},
                             {"Call me in 2020 500 now.", "Call me in two zero two zero, five zero zero now."},
                             {"In 2100 500 people died.", "In two one zero zero, five zero zero people died."},
                             {"In 2020 0500 people died.", "In two zero two zero, zero five zero zero people died."},
                             {"In 0999 500 people died.", "In zero nine nine nine, five zero zero people died."}});
  return cases;
}

// Four digits after a noun of a place or a vehicle are its number, said in pairs as a year is,
// after each noun in each frame; after another noun, or with a leading zero, their shape reads
// them.
inline SpokenCases place_number_cases() {
  const std::pair<std::string, std::string> forms[] = {{"2301", "twenty three oh one"}, {"1400", "fourteen hundred"},
                                                       {"4521", "forty five twenty one"}, {"1205", "twelve oh five"},
                                                       {"3000", "three thousand"}};
  const std::pair<std::string, std::string> frames[] = {{"", " is closed."}, {"Go to ", " now."}, {"(", ")"}};
  SpokenCases cases;
  for (const std::string noun : {"room",   "office", "suite", "apartment", "apt",   "desk",   "locker", "gate",     "platform",
                                 "seat",   "cabin",  "ward",  "bed",       "table", "pier",   "lot",    "bay",      "dock",
                                 "stall",  "booth",  "hall",  "studio",    "lab",   "hangar", "berth",  "train",    "bus",
                                 "tram",   "flight", "ferry", "coach",     "route", "exit",   "terminal"}) {
    for (const auto& [written, said] : forms) {
      for (const auto& [before, after] : frames) cases.emplace_back(before + noun + " " + written + after, before + noun + " " + said + after);
    }
  }
  cases.insert(cases.end(), {{"Office 2301 is closed.", "Office twenty three oh one is closed."},
                             {"Page 2301 is torn.", "Page two thousand three hundred and one is torn."},
                             {"He has 2301.", "He has two thousand three hundred and one."},
                             {"Room 0123 is closed.", "Room zero one two three is closed."}});
  return cases;
}

// Five digits or more are a count in running text, before a plural noun they count whatever stands
// before them (no word makes them a year) and beside any other word; alone, with a leading zero,
// or after a word of a code or a telephone word (right before them, or before "number", "no.",
// "is", "was" or ":") they are a digit string, as after a state's two capitals and before a
// street's name.
inline SpokenCases long_count_cases() {
  const std::pair<std::string, std::string> forms[] = {
      {"10000", "ten thousand"},
      {"25000", "twenty five thousand"},
      {"150000", "one hundred fifty thousand"},
      {"42195", "forty two thousand one hundred and ninety five"},
      {"1000000", "one million"},
      {"999999999999999999", "nine hundred ninety nine quadrillion nine hundred ninety nine trillion nine hundred "
                             "ninety nine billion nine hundred ninety nine million nine hundred ninety nine thousand "
                             "nine hundred and ninety nine"}};
  const std::pair<std::string, std::string> counted[] = {
      {"I walked ", " steps today."}, {"The city has ", " people."}, {"In ", " years"}, {"the ", " runners"},
      {"Order ", " units now."}, {"", " cars"}, {"It costs ", " dollars."}, {"The stadium holds ", " fans."},
      {"Up to ", " rps."}, {"It has ", " VA."}, {"A population of ", "."}, {"He earns ", " a year."},
      {"Only ", " left!"}, {"There were ", "."}, {"the ", " season"}, {"We have ", "."}, {"", " left"},
      {"Your order is ", " units"}, {"We moved to ", " North Old Oak Green Hill Road."}};
  const std::pair<std::string, std::string> digits[] = {
      {"The code is ", "."}, {"", ""}, {"", "."}, {"Call ", " now."}, {"PIN ", " people"}, {"Your order ", " shipped."},
      {"Zip ", "."}, {"My account number is ", "."}, {"Order no. ", " is late."}, {"Flight ", " left."},
      {"tracking number: ", ""}, {"Invoice ", " is due."}, {"Springfield, IL ", ""}, {"My ID was ", "."},
      {"He lives at ", " Main Street now."}, {"We moved to ", " North Oak Avenue."}, {"Room ", " is free."},
      {"Ref. ", "."}, {"Acct. ", " closed"}, {"See gate ", " now"}, {"We moved to ", " North Old Oak Green Road."}};
  const auto oneByOne = [](const std::string& written) {
    static const char* const kDigits[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    std::string said;
    for (const char c : written) said += (said.empty() ? "" : " ") + std::string(kDigits[c - '0']);
    return said;
  };
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : counted) cases.emplace_back(before + written + after, before + said + after);
    for (const auto& [before, after] : digits) cases.emplace_back(before + written + after, before + oneByOne(written) + after);
  }
  for (const std::string written : {"01234", "00100"}) {
    cases.emplace_back("We had " + written + " people.", "We had " + oneByOne(written) + " people.");
  }
  // Ten or eleven digits with a telephone word anywhere in the clause, before them or at most four
  // words after them; nine or twelve digits, "number of", or a mark between are counts.
  const std::pair<std::string, std::string> telephoneFrames[] = {
      {"Call me at ", "."}, {"Reach us on ", " today."}, {"", " is my cell."}, {"", " is the hotline"},
      {"You can reach the new office at ", ""}};
  for (const std::string written : {"5551234567", "2025550143", "14155550199"}) {
    for (const auto& [before, after] : telephoneFrames) cases.emplace_back(before + written + after, before + oneByOne(written) + after);
  }
  cases.insert(cases.end(), {{"Call 5551234567 or 5559876543.", "Call five five five one two three four five six seven or five five five nine eight seven six five four three."},
                             {"Call me at 555123456.", "Call me at five hundred fifty five million one hundred twenty three thousand four hundred and fifty six."},
                             {"Call me at 555123456789.", "Call me at five hundred fifty five billion one hundred twenty three million four hundred fifty six thousand seven hundred and eighty nine."},
                             {"The number of stars is 5551234567.", "The number of stars is five billion five hundred fifty one million two hundred thirty four thousand five hundred and sixty seven."},
                             {"5551234567 people called.", "five billion five hundred fifty one million two hundred thirty four thousand five hundred and sixty seven people called."},
                             {"5551234567 is, I think, a cell", "five billion five hundred fifty one million two hundred thirty four thousand five hundred and sixty seven is, I think, a cell"},
                             {"5551234567 is what we all said, cell", "five billion five hundred fifty one million two hundred thirty four thousand five hundred and sixty seven is what we all said, cell"}});
  return cases;
}

// The signs both roads say before they read the numbers beside them: a fraction of one character
// at the start of a word or after a whole number, a sign of comparison or of an approximate
// number before a number at the start of a word, a plus-minus sign before a number, a
// multiplication sign between two numbers, and the typographic apostrophe that begins a year
// written short; each beside a letter, or the apostrophe opening a quote it closes, stays.
inline SpokenCases written_sign_cases() {
  struct Fraction {
    std::string written, alone, mixed;
  };
  const Fraction fractions[] = {
      {"\u00BD", "one half", "two and a half"},         {"\u00BC", "one quarter", "two and one quarter"},
      {"\u00BE", "three quarters", "two and three quarters"}, {"\u2153", "one third", "two and one third"},
      {"\u2154", "two thirds", "two and two thirds"},   {"\u2155", "one fifth", "two and one fifth"},
      {"\u2156", "two fifths", "two and two fifths"},   {"\u2157", "three fifths", "two and three fifths"},
      {"\u2158", "four fifths", "two and four fifths"}, {"\u2159", "one sixth", "two and one sixth"},
      {"\u215A", "five sixths", "two and five sixths"}, {"\u2150", "one seventh", "two and one seventh"},
      {"\u215B", "one eighth", "two and one eighth"},   {"\u215C", "three eighths", "two and three eighths"},
      {"\u215D", "five eighths", "two and five eighths"}, {"\u215E", "seven eighths", "two and seven eighths"},
      {"\u2151", "one ninth", "two and one ninth"},     {"\u2152", "one tenth", "two and one tenth"}};
  SpokenCases cases;
  for (const auto& [written, alone, mixed] : fractions) {
    cases.emplace_back("It took 2" + written + " hours.", "It took " + mixed + " hours.");
    cases.emplace_back("Add " + written + " cup.", "Add " + alone + " cup.");
    cases.emplace_back("(" + written + ")", "(" + alone + ")");
    cases.emplace_back("size x" + written, "size x" + written);
    cases.emplace_back("A " + written + "-inch pipe", "A " + written + "-inch pipe");
  }
  // A sign of comparison or of an approximate number glued before a number at the start of a word
  // is said; glued after a letter or parted from the number by a blank it stays.
  const std::pair<std::string, std::string> signs[] = {{">", "more than"}, {"<", "less than"}, {"\u2248", "approximately"},
                                                       {"~", "about"},     {"\u2265", "at least"}, {"\u2264", "at most"},
                                                       {">=", "at least"}, {"<=", "at most"}};
  for (const auto& [sign, words] : signs) {
    cases.emplace_back(sign + "100 users.", words + " one hundred users.");
    cases.emplace_back("Scores " + sign + "90 pass.", "Scores " + words + " ninety pass.");
    cases.emplace_back("Temp " + sign + "0 \u00B0C.", "Temp " + words + " zero degrees Celsius.");
    cases.emplace_back("A " + sign + "50% drop.", "A " + words + " fifty percent drop.");
    cases.emplace_back("(" + sign + "3 km)", "(" + words + " three kilometers)");
    // The hand-written road says a tilde between words ("x tilde y").
    if (sign != "~") cases.emplace_back("x" + sign + "y", "x" + sign + "y");
  }
  cases.insert(cases.end(), {{"x > 5", "x > five"}, {"It's +5 today.", "It's plus five today."}, {"Ages >=18 only.", "Ages at least eighteen only."},
                             {"Only \u226521 years.", "Only at least twenty one years."}});
  cases.insert(cases.end(), {{"Back in \u201999 it rained.", "Back in ninety nine it rained."},
                             {"The \u201980s were loud.", "The eighties were loud."},
                             {"Summer of \u201969.", "Summer of sixty nine."},
                             {"(\u201908)", "(oh eight)"},
                             {"He said \u201999\u2019 twice.", "He said \u2019ninety nine\u2019 twice."},
                             {"I said \u201910:30\u2019.", "I said \u2019ten thirty\u2019."},
                             {"a \u2019999 b", "a \u2019999 b"},
                             {"In the \u20195s they met.", "In the \u20195s they met."},
                             {"It\u2019s 5 o\u2019clock.", "It\u2019s five o\u2019clock."},
                             {"It's \u00B12 degrees.", "It's plus or minus two degrees."},
                             {"Within \u00B1 5 kg.", "Within plus or minus five kilograms."},
                             {"a \u00B1x b", "a \u00B1x b"},
                             {"5\u00D73 is 15.", "five times three is fifteen."},
                             {"Take 5 \u00D7 3 now", "Take five times three now"},
                             {"a\u00D73 b", "a\u00D73 b"},
                             {"x 5\u00D7y", "x 5\u00D7y"},
                             // Glued between whole numbers before the noun they describe, the sides of a
                             // dimension; before a word of the clause, or with a blank, a product.
                             {"A 4\u00D74 truck.", "A four by four truck."},
                             {"A 2\u00D73 grid here", "A two by three grid here"},
                             {"(a 10\u00D710 room)", "(a ten by ten room)"},
                             {"5\u00D73 is 15.", "five times three is fifteen."},
                             {"5\u00D73 today", "five times three today"},
                             {"A 4 \u00D7 4 truck.", "A four times four truck."}});
  return cases;
}

// A label written short before a number, after a blank (the section sign glued too), is said as its
// word, the number or the range after it read as after the word; before a word, or glued to the
// number after a dot ("p.5"), it stays.
inline SpokenCases number_label_cases() {
  const std::pair<std::string, std::string> labels[] = {
      {"p.", "page"},       {"pp.", "pages"},     {"Nos.", "numbers"},  {"vol.", "volume"},    {"Vol.", "volume"},
      {"vols.", "volumes"}, {"Vols.", "volumes"}, {"ch.", "chapter"},   {"Ch.", "chapter"},    {"fig.", "figure"},
      {"Fig.", "figure"},   {"figs.", "figures"}, {"Figs.", "figures"}, {"\u00A7", "section"}, {"\u00A7\u00A7", "sections"}};
  const std::pair<std::string, std::string> frames[] = {{"See ", "."}, {"(", ")"}, {"Read ", " now"}, {"", ""}};
  SpokenCases cases;
  for (const auto& [label, word] : labels) {
    for (const auto& [before, after] : frames) {
      cases.emplace_back(before + label + " 5" + after, before + word + " five" + after);
      cases.emplace_back(before + label + " 10-12" + after, before + word + " ten to twelve" + after);
    }
  }
  cases.insert(cases.end(), {{"Under \u00A712.", "Under section twelve."},
                             {"Under \u00A7\u00A73-5.", "Under sections three to five."},
                             {"See No. 5.", "See number five."},
                             {"See p. a", "See p. a"},
                             {"See P. 5", "See P. five"},
                             {"See p.5", "See p.5"}});
  return cases;
}

// The digits after a word of a code ("PIN", "code", "passcode", "password", "OTP", "extension",
// "ext.", "CVV", "digits", "SKU", "UPC", "EAN", "IMEI"), right after it or after "is", "was" or ":", or after the "is" of a
// clause whose subject it is with up to four words between, and after "ending", "ending in" or
// "ends in" a card's or an account's noun at most three words back, are said one by one; before
// it, or after another word, a fifth word between, a mark, a verb of being or a clause's join, they
// are read by their shape.
inline SpokenCases digit_by_digit_cases() {
  const std::pair<std::string, std::string> forms[] = {
      {"1234", "one two three four"}, {"4321", "four three two one"}, {"0042", "zero zero four two"},
      {"123456", "one two three four five six"}, {"90210", "nine zero two one zero"}, {"7", "seven"}};
  const std::pair<std::string, std::string> frames[] = {
      {"The PIN for your new card is ", "."}, {"The code you need is ", "."}, {"Your OTP for login was ", " today"},
      {"The password of the old account is ", ""}, {"(the passcode we chose is ", ")"},
      // The last digits of a card or an account.
      {"The card ends in ", "."}, {"Account ending ", "."}, {"Your Visa card ending in ", " is due"},
      {"The account that ends in ", ""}, {"Cards ending ", " work"}};
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    for (const std::string word : {"PIN", "pin", "code", "Code", "passcode", "password", "OTP", "otp", "extension", "Extension",
                                   "ext.", "Ext.", "ext", "CVV", "cvc", "CVV2", "digits", "SKU", "sku", "UPC", "EAN", "IMEI"}) {
      for (const std::string joiner : {" ", " is ", ": ", " was "}) {
        cases.emplace_back("My " + word + joiner + written + " works", "My " + word + joiner + said + " works");
      }
    }
    for (const auto& [before, after] : frames) cases.emplace_back(before + written + after, before + said + after);
  }
  cases.insert(cases.end(), {{"The PIN for your brand new card is 1234.", "The PIN for your brand new card is twelve thirty four."},
                             {"The PIN changed and the price is 1234.", "The PIN changed and the price is twelve thirty four."},
                             {"The PIN is wrong, the price is 1234.", "The PIN is wrong, the price is twelve thirty four."},
                             {"The code was what is 1234.", "The code was what is twelve thirty four."},
                             {"The PIN for your new card 1234", "The PIN for your new card twelve thirty four"},
                             {"The war ending in 1945 was long.", "The war ending in nineteen forty five was long."},
                             {"The card that we lost ends in 1945.", "The card that we lost ends in nineteen forty five."},
                             {"The card ends 1945.", "The card ends nineteen forty five."}});
  cases.insert(cases.end(), {{"Call extension 4321.", "Call extension four three two one."},
                             {"My PIN is 1234.", "My PIN is one two three four."},
                             {"4321 extension", "four thousand three hundred and twenty one extension"},
                             {"The pins are 1234", "The pins are twelve thirty four"},
                             {"The code is 12.5", "The code is twelve point five"},
                             {"The next 1234", "The next twelve thirty four"},
                             // The last digits of a card after "ending in".
                             {"Card ending in 4242.", "Card ending in four two four two."},
                             {"The account ending in 0042 is yours.", "The account ending in zero zero four two is yours."},
                             {"Ending 4242 now", "Ending four thousand two hundred and forty two now"}});
  return cases;
}

// An IP address with a port, a path or a prefix, and a domain or "localhost" with a port, said in
// each frame on both roads; a bare one keeps its reading.
// Hours, minutes and seconds after a word of a time of day (and the end of a range of such clocks)
// are a clock time with its seconds after it, none said of zero; elsewhere, and past a clock's
// bounds, a time taken or no time. Each form in each frame.
inline SpokenCases clock_of_day_cases() {
  const std::pair<std::string, std::string> forms[] = {
      {"23:59:59", "twenty three fifty nine and fifty nine seconds"}, {"9:05:01", "nine oh five and one second"},
      {"10:00:00", "ten o'clock"}, {"18:00:00", "eighteen hundred"}, {"12:30:00", "twelve thirty"},
  };
  const std::pair<std::string, std::string> frames[] = {{"Born at ", "."}, {"Wait until ", " today."}, {"Open since ", " on."}};
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) cases.emplace_back(before + written + after, before + said + after);
  }
  cases.insert(cases.end(), {{"From 10:00:00 to 12:30:00.", "From ten o'clock to twelve thirty."},
                             {"It took 10:00:00 to 12:30:00.", "It took ten hours to twelve hours thirty minutes."},
                             {"Born at 24:00:00.", "Born at twenty four zero zero zero zero."},
                             {"Born at 23:60:00.", "Born at twenty three sixty zero zero."},
                             {"He ran 2:08:30 at the race.", "He ran two hours eight minutes and thirty seconds at the race."}});
  return cases;
}

inline SpokenCases host_with_port_cases() {
  const std::pair<std::string, std::string> forms[] = {
      {"10.0.0.5:22", "one zero dot zero dot zero dot five colon twenty two"},
      {"192.168.1.1/admin", "one nine two dot one six eight dot one dot one slash admin"},
      {"10.0.0.0/24", "one zero dot zero dot zero dot zero slash twenty four"},
      {"192.168.0.1:8080", "one nine two dot one six eight dot zero dot one colon eight thousand eighty"},
      {"example.com:8080", "example dot com colon eight thousand eighty"},
      {"localhost:3000", "localhost colon three thousand"},
      {"localhost:3000/api", "localhost colon three thousand slash api"}};
  const std::pair<std::string, std::string> frames[] = {
      {"Connect to ", "."}, {"Visit ", " today."}, {"Open ", " in Chrome."}, {"The server is at ", "."}, {"(", ")"}, {"", ""}};
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) cases.emplace_back(before + written + after, before + said + after);
  }
  cases.insert(cases.end(), {{"Set DNS to 8.8.8.8 now.", "Set DNS to eight dot eight dot eight dot eight now."},
                             {"Use localhost today.", "Use localhost today."},
                             {"It is 10:30 now.", "It is ten thirty now."}});
  return cases;
}

// A number glued to a unit of one letter ("m", "s", "h", "t", "g") or to "bn" is read as the unit
// it writes short, in each frame; "m" before a plural it counts is a million, and a whole number of
// tens with "s" is a decade after a determiner, a possessive or a word of a decade's part and
// before the noun it describes, as four digits with "s" always are. The units of electricity ("W",
// "V", "A" and their prefixed forms) glued to a number are read the same, but a capital alone
// after a place's noun or a name is its label.
inline SpokenCases glued_unit_cases() {
  const std::pair<std::string, std::string> forms[] = {
      {"100m", "one hundred meters"}, {"1m", "one meter"},      {"1.5m", "one point five meters"},
      {"10s", "ten seconds"},         {"45s", "forty five seconds"}, {"1s", "one second"},      {"90s", "ninety seconds"},
      {"3h", "three hours"},          {"1h", "one hour"},       {"5t", "five tons"},             {"200g", "two hundred grams"},
      {"2bn", "two billion"},         {"2.5bn", "two point five billion"},
      {"60W", "sixty watts"},         {"1W", "one watt"},       {"2MW", "two megawatts"},        {"5mW", "five milliwatts"},
      {"12V", "twelve volts"},        {"3kV", "three kilovolts"}, {"5mV", "five millivolts"},    {"5A", "five amps"},
      {"1A", "one amp"},              {"20mA", "twenty milliamps"}};
  const std::pair<std::string, std::string> frames[] = {
      {"He ran ", " today."}, {"Wait ", "."}, {"(", ")"}, {"It took ", ", then"}, {"", ""}, {"I did it in ", " flat"}};
  SpokenCases cases;
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) cases.emplace_back(before + written + after, before + said + after);
  }
  cases.insert(cases.end(), {{"He ran 100m in 10s.", "He ran one hundred meters in ten seconds."},
                             {"It is 2m tall.", "It is two meters tall."},
                             {"Over 2bn users.", "Over two billion users."},
                             {"2m of rope", "two meters of rope"},
                             // "m" before a plural it counts is a million.
                             {"Over 2m users.", "Over two million users."},
                             {"5m people came", "five million people came"},
                             {"1.5m people", "one point five million people"},
                             // Before its noun after a determiner, the singular.
                             {"A 400m race.", "A four hundred meter race."},
                             {"The 100m sprint", "The one hundred meter sprint"},
                             {"a 24h service", "a twenty four hour service"},
                             // Decades.
                             {"in the 80s", "in the eighties"},
                             {"She is in her 30s.", "She is in her thirties."},
                             {"in their 20s", "in their twenties"},
                             {"the early 90s", "the early nineties"},
                             {"in the mid 70s", "in the mid seventies"},
                             {"in his late 60s", "in his late sixties"},
                             {"I love 80s music", "I love eighties music"},
                             {"the 1930s", "the nineteen thirties"},
                             {"In 1930s Paris", "In nineteen thirties Paris"},
                             {"It was the 1990s.", "It was the nineteen nineties."},
                             {"Back in '00s", "Back in two thousands"},
                             {"It took 0.5s", "It took zero point five seconds"},
                             // Letters no unit of one letter is, and a letter after a word.
                             {"5x faster", "five x faster"},
                             // The units of electricity: before their noun in the singular; after a
                             // place's noun or a name a label; after a blank a letter.
                             {"A 60W bulb.", "A sixty watt bulb."},
                             {"A 3V cell.", "A three volt cell."},
                             {"A 5A fuse.", "A five amp fuse."},
                             {"Gate 5A is free.", "Gate five A is free."},
                             {"Unit 5A", "Unit five A"},
                             {"I live in Flat 12A.", "I live in Flat twelve A."},
                             {"My seat is 14A.", "My seat is fourteen A."},
                             {"The room has a 13A plug.", "The room has a thirteen amp plug."},
                             {"The fuse is 13A.", "The fuse is thirteen amps."},
                             {"Seat 12V", "Seat twelve V"},
                             {"Ward 3W.", "Ward three W."},
                             {"Use 5A.", "Use five amps."},
                             {"I got 5 A grades.", "I got five A grades."},
                             {"It runs at 230 V.", "It runs at two hundred and thirty V."},
                             {"a 5k run", "a five k run"}});
  return cases;
}

// Groups of digits joined by dashes after a word of a code, or with a later group of three digits
// or more that begins with a zero, are a code's: each group said digit by digit, parted by a
// pause. Another pair keeps its reading, and so does a date.
inline SpokenCases dashed_code_cases() {
  const std::pair<std::string, std::string> codes[] = {
      {"2024-0001", "two zero two four, zero zero zero one"}, {"4711-0815", "four seven one one, zero eight one five"},
      {"19-0042", "one nine, zero zero four two"},            {"12-345-6789", "one two, three four five, six seven eight nine"},
      {"1-2", "one, two"}, {"94105-1234", "nine four one zero five, one two three four"},
      {"12345678-1", "one two three four five six seven eight, one"}};
  const std::pair<std::string, std::string> labels[] = {
      {"Invoice ", " is due."}, {"Part no. ", "."}, {"Ticket ", ""}, {"Your order ", " shipped"}, {"The invoice is ", "."},
      {"Ref. ", " today"}, {"Case: ", "."}, {"(Item ", ")"}};
  SpokenCases cases;
  for (const auto& [written, said] : codes) {
    for (const auto& [before, after] : labels) cases.emplace_back(before + written + after, before + said + after);
  }
  // With no word of a code only a group with a zero first of three digits or more, the first too.
  const std::pair<std::string, std::string> zeroLed[] = {
      {"2024-0001", "two zero two four, zero zero zero one"}, {"19-042", "one nine, zero four two"},
      {"4711-0815-17", "four seven one one, zero eight one five, one seven"},
      {"0800-123456", "zero eight zero zero, one two three four five six"}, {"012-34", "zero one two, three four"}};
  for (const auto& [written, said] : zeroLed) {
    for (const std::string before : {"It is ", "Use ", "We got "}) cases.emplace_back(before + written + ".", before + said + ".");
  }
  cases.insert(cases.end(), {{"Zip 94105-1234.", "Zip nine four one zero five, one two three four."},
                             {"Call 0800-123456 now.", "Call zero eight zero zero, one two three four five six now."},
                             // A group past eight digits is no code's.
                             {"Invoice 123456789-1", "Invoice one two three four five six seven eight nine-one"},
                             {"It is 19-42.", "It is nineteen-forty two."},
                             {"It is 19-04.", "It is nineteen-zero four."},
                             {"Pages 100-1000 are missing.", "Pages one hundred to one thousand are missing."},
                             {"It is 2024-01-05.", "It is january fifth twenty twenty four."},
                             {"Invoice 2024-01-05 is due.", "Invoice january fifth twenty twenty four is due."},
                             {"Call 555-0123 now", "Call five five five, zero one two three now"}});
  return cases;
}

// An amount or a measure between a determiner or a count and the noun it describes is said in the
// singular, in each frame and on each currency and unit, and so is an amount of money before a noun
// with no word before it; a second amount, a rate, cents, a word of the clause or no noun after it
// keep the plural, as does a measure with no determiner or count before it.
inline SpokenCases singular_before_noun_cases() {
  const std::pair<std::string, std::string> money[] = {
      {"$5", "five dollar"},        {"$20", "twenty dollar"},         {"£10", "ten pound"},
      {"€2", "two euro"},           {"₹500", "five hundred rupee"},    {"$1bn", "one billion dollar"},
      {"$3 trillion", "three trillion dollar"}};
  const std::pair<std::string, std::string> measures[] = {
      {"5 km", "five kilometer"}, {"12 oz", "twelve ounce"}, {"2 kg", "two kilogram"}, {"100 m", "one hundred meter"},
      {"3 mi", "three mile"},     {"16GB", "sixteen gigabyte"}};
  const std::pair<std::string, std::string> frames[] = {
      {"A ", " fee applies."}, {"Get a ", " gift card."}, {"He paid a ", " fine today"}, {"(a ", " bag)"},
      {"The ", " bill is fake."}, {"My ", " bill."}, {"This ", " sprint."}, {"His ", " steak."}, {"Their ", " run"},
      {"Two ", " bills."}, {"I bought three ", " bags."}};
  SpokenCases cases;
  for (const auto& [before, after] : frames) {
    for (const auto& [written, said] : money) cases.emplace_back(before + written + after, before + said + after);
    for (const auto& [written, said] : measures) cases.emplace_back(before + written + after, before + said + after);
  }
  // With no word before it only an amount of money is an adjective: a measure is as often a
  // quantity of the noun ("Add 200 g flour").
  for (const auto& [written, said] : money) {
    cases.emplace_back(written + " bills are rare.", said + " bills are rare.");
    cases.emplace_back("Pay with " + written + " notes", "Pay with " + said + " notes");
  }
  cases.insert(cases.end(), {{"Add 200 g flour.", "Add two hundred grams flour."},
                             {"It has 16GB RAM.", "It has sixteen gigabytes RAM."},
                             {"16GB RAM.", "sixteen gigabytes RAM."}});
  // A word of the clause after the amount keeps the plural, with a determiner before it or not.
  for (const std::string after : {"today", "yesterday", "then", "long", "left", "extra", "cheaper", "of road", "for it",
                                  "is yours", "was paid", "can wait", "a year", "each", "or so", "per month"}) {
    cases.emplace_back("I paid $5 " + after, "I paid five dollars " + after);
    cases.emplace_back("I paid the $5 " + after, "I paid the five dollars " + after);
    cases.emplace_back("We ran the 5 km " + after, "We ran the five kilometers " + after);
  }
  cases.insert(cases.end(), {{"It costs $5 today.", "It costs five dollars today."},
                             {"I paid a $5.", "I paid a five dollars."},
                             {"a $5 or $10 fee", "a five dollars or ten dollars fee"},
                             {"a $5 to $10 fee", "a five dollars to ten dollars fee"},
                             {"a $5 per month plan", "a five dollars per month plan"},
                             {"a $5.50 fee", "a five dollars fifty cents fee"},
                             {"an €8 lunch", "an eight euro lunch"},
                             {"a ¥500 coin", "a five hundred yen coin"},
                             {"I ran 5 km today.", "I ran five kilometers today."},
                             {"I ran 5 km then", "I ran five kilometers then"},
                             // Without a determiner a verb or an adverb after the amount is the clause's.
                             {"$5 buys a coffee.", "five dollars buys a coffee."},
                             {"Pay $5 monthly.", "Pay five dollars monthly."},
                             {"Only $5 monthly.", "Only five dollars monthly."},
                             {"Just $20 daily.", "Just twenty dollars daily."},
                             {"He lost $5 playing poker.", "He lost five dollars playing poker."},
                             // After a verb an amount with no determiner is the verb's object.
                             {"It cost $3 bnx.", "It cost three dollars bnx."},
                             {"I bought $20 tickets.", "I bought twenty dollars tickets."},
                             {"I bought the $20 tickets.", "I bought the twenty dollar tickets."},
                             {"the $5 fee", "the five dollar fee"},
                             // A range of measures before its noun says its unit once, in the singular.
                             {"A 5-10 km run.", "A five to ten kilometer run."},
                             {"The 10cm-15cm strips.", "The ten to fifteen centimeter strips."},
                             {"a 3-4 kg bag", "a three to four kilogram bag"},
                             {"Cut 10cm-15cm strips.", "Cut ten to fifteen centimeter strips."},
                             {"Cut 10-15 cm strips.", "Cut ten to fifteen centimeter strips."},
                             // "can" with no verb after it is a noun, with one the modal.
                             {"A 12 oz can.", "A twelve ounce can."},
                             {"A 12 oz can of beans.", "A twelve ounce can of beans."},
                             {"The 5 kg can hold it.", "The five kilograms can hold it."},
                             {"A $5 can.", "A five dollar can."},
                             {"Add 2-3 g salt.", "Add two to three grams salt."},
                             {"Buy $5-10 tickets now.", "Buy five to ten dollars tickets now."},
                             {"It takes 3-4 days.", "It takes three to four days."},
                             {"the 3-4 kg of it", "the three to four kilograms of it"},
                             {"a $5-10 fee", "a five to ten dollar fee"},
                             // A currency on both ends of a range before its noun is said once.
                             {"$5-$10 tickets.", "five to ten dollar tickets."},
                             {"\u20AC5-\u20AC10 tickets.", "five to ten euro tickets."},
                             {"\u00A35-\u00A310 tickets.", "five to ten pound tickets."},
                             {"\u00A5500-\u00A5800 meals.", "five hundred to eight hundred yen meals."},
                             {"\u20B9100-\u20B9200 notes.", "one hundred to two hundred rupee notes."},
                             {"It costs $5-$10 today.", "It costs five dollars to ten dollars today."},
                             {"It costs $5-10 today", "It costs five to ten dollars today"}});
  return cases;
}

}  // namespace textnorm::testing
