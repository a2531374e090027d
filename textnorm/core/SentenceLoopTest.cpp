#include "textnorm/core/SentenceLoop.h"

#include "textnorm/core/WrittenToSpoken.h"

#include <gtest/gtest.h>

#include <map>

namespace textnorm {
namespace {

std::string joinedTokens(std::string_view text) {
  std::string out;
  for (const auto& token : pretokenize(text)) out += "[" + token.separator + "|" + token.text + "]";
  return out;
}

TEST(Pretoken, CutsWordsAtTheirMarks) {
  const struct {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"3.5 1,000 10:30 e-mail", "[|3.5][ |1,000][ |10:30][ |e-mail]"},
      {"(five),", "[|(][|five][|)][|,]"},
      {"don't stop", "[|don][|'][|t][ |stop]"},
      {"a ...", "[|a][ |.][|.][|.]"},
      {"  red ,\tblue  ", "[|red][ |,][ |blue]"},
      {"\xC2\xA7" "5 x\xE2\x80\x93y", "[|\xC2\xA7][|5][ |x][|\xE2\x80\x93][|y]"},
      {"\"quoted\"", "[|\"][|quoted][|\"]"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(joinedTokens(c.text), c.tokens) << c.text;
}

// Every mark that is cut off a word's edges, and every one cut out of its inside.
TEST(Pretoken, EveryEdgeAndInnerMark) {
  for (const char* mark : {"!", "\"", "(", ")", ",", ".", ":", ";", "?", "[", "]", "`", "{", "}", "\u2032", "\u2033"}) {
    const std::string m = mark;
    EXPECT_EQ(joinedTokens(m + "x" + m + " y"), "[|" + m + "][|x][|" + m + "][ |y]") << mark;
  }
  for (const char* mark : {"!", "'", "(", ")", "?", "[", "]", "{", "}", "\u00A7", "\u2013"}) {
    const std::string m = mark;
    EXPECT_EQ(joinedTokens("a" + m + "b"), "[|a][|" + m + "][|b]") << mark;
  }
  for (const char* kept : {"a-b", "a,b", "a.b", "a:b", "a;b", "a\"b", "a`b", "a/b", "a@b"}) {
    EXPECT_EQ(joinedTokens(kept), std::string("[|") + kept + "]") << kept;
  }
  EXPECT_EQ(joinedTokens("!?"), "[|!][|?]") << "a word of marks only is cut into each";
  EXPECT_EQ(joinedTokens("a' b"), "[|a][|'][ |b]") << "an inner mark at the end leaves no empty piece";
  EXPECT_EQ(joinedTokens("'a"), "[|'][|a]");
  EXPECT_EQ(joinedTokens("(a')"), "[|(][|a][|'][|)]");
  // The typographic apostrophe parts a word only between two letters.
  EXPECT_EQ(joinedTokens("j\u2019ai"), "[|j][|\u2019][|ai]");
  for (const char* kept : {"\u201999", "a\u2019", "5\u20192", "a\u20192"}) {
    EXPECT_EQ(joinedTokens(kept), std::string("[|") + kept + "]") << kept;
  }
}

TEST(Pretoken, JoiningAttachedPiecesSpacesThemAfterClosingMarks) {
  const struct {
    const char* output;
    const char* separator;
    const char* piece;
    const char* joined;
  } cases[] = {
      {"a", " ", "b", "a b"}, {"a!", "", "b", "a! b"}, {"(a)", "", "b", "(a) b"}, {"a.", "", "b", "a.b"},
      {"a?", "", ",", "a?,"}, {"a\xE2\x80\x93", "", "5", "a\xE2\x80\x93 5"}, {"", "", "b", "b"}, {"a]", "", "Z", "a] Z"},
      {"a?", "", "b", "a? b"}, {"a}", "", "b", "a} b"}, {"\xE2\x80\x93", "", "5", "\xE2\x80\x93 5"},
      {"\x80\x93", "", "5", "\x80\x93" "5"}, {"a)", "", "", "a)"}, {"a)", "", "-", "a)-"}, {"a,", "", "b", "a,b"},
      {"a)", "", "z", "a) z"}, {"a)", "", "A", "a) A"}, {"a)", "", "0", "a) 0"}, {"a)", "", "9", "a) 9"},
      {"a)", "", "{", "a){"}, {"a)", "", "@", "a)@"}, {"a)", "", "[", "a)["}, {"a)", "", "`", "a)`"}, {"a)", "", "a", "a) a"}, {"a)", "", "Z", "a) Z"},
      {"a)", "", "/", "a)/"}, {"a)", "", ":", "a):"},
  };
  for (const auto& c : cases) {
    std::string output = c.output;
    push_with_separator(output, c.separator, c.piece);
    EXPECT_EQ(output, c.joined) << c.output << " + " << c.piece;
  }
}

// A classifier over a fixed table of span texts.
SpanClassifier table(std::map<std::string, std::string> readings) {
  return [readings = std::move(readings)](std::string_view span) -> std::optional<std::string> {
    const auto found = readings.find(std::string(span));
    if (found == readings.end()) return std::nullopt;
    return found->second;
  };
}

std::string loop(std::string_view text, std::size_t span, const SpanClassifier& classify) {
  return run_sentence_loop(pretokenize(text), span, classify);
}

TEST(SentenceLoop, TakesTheLongestRewrittenSpan) {
  const auto classify = table({{"twenty five", "25"}, {"five", "5"}, {"twenty", "20"}, {"same", "same"}, {"blank", " "}});
  EXPECT_EQ(loop("i paid twenty five dollars", 16, classify), "i paid 25 dollars");
  // A match at the span limit grows while the longer span still reads: a limit never cuts a
  // reading in two.
  EXPECT_EQ(loop("i paid twenty five dollars", 1, classify), "i paid 25 dollars");
  EXPECT_EQ(loop("i paid twenty five dollars", 0, classify), "i paid 25 dollars") << "0 counts as 1";
  EXPECT_EQ(loop("i paid five twenty dollars", 1, classify), "i paid 5 20 dollars") << "no longer reading: no growth";
  // A connecting word past the limit, at it, or one short of it: the match one short grows too.
  const auto connected = table({{"one hundred", "100"}, {"one hundred and five", "105"}, {"five", "5"}});
  for (const std::size_t span : {2, 3, 4}) {
    EXPECT_EQ(loop("i paid one hundred and five dollars", span, connected), "i paid 105 dollars") << span;
  }
  EXPECT_EQ(loop("same blank", 16, classify), "same blank") << "an unchanged or blank reading is no rewrite";
  EXPECT_EQ(loop("red ,  blue (red)", 16, classify), "red , blue (red)");
  EXPECT_EQ(loop("a!b", 16, classify), "a! b");
}

// Without a language no spoken mark is a word of its sentence, not even a point between two
// numbers, which a language's sentence keeps as words.
TEST(SentenceLoop, WithoutALanguageNoMarkIsAWord) {
  const auto tokens = pretokenize("one dot two");
  const NumberWordTest isNumberWord = [](std::string_view word) { return word == "one" || word == "two"; };
  const SpanMatch point{".", 2};
  EXPECT_FALSE(names_a_mark(tokens, 1, point, "", isNumberWord));
  EXPECT_TRUE(names_a_mark(tokens, 1, point, "en", isNumberWord));
}

TEST(SentenceLoop, MarksAfterDigitsAndFullStops) {
  const auto classify = table({{"5,", "five"}, {"5", "five"}, {"7.", "seven"}, {"x", "end."}, {"9;", "nine;"}, {"9", "nine"}});
  // A lone mark after a digit goes back to the loop when the shorter span reads the same.
  EXPECT_EQ(loop("got 5, ok", 16, classify), "got five, ok");
  EXPECT_EQ(loop("got 9; ok", 16, classify), "got nine; ok") << "the shorter span reads differently: kept";
  // Every lone mark after a digit, and none other.
  const auto marks = table({{"5!", "five"}, {"5,", "five"}, {"5.", "five"}, {"5:", "five"}, {"5;", "five"},
                            {"5?", "five"}, {"5-", "five"}, {"5", "five"}});
  for (const char* mark : {"!", ",", ".", ":", ";", "?"}) {
    EXPECT_EQ(loop(std::string("got 5") + mark + " ok", 16, marks), std::string("got five") + mark + " ok") << mark;
  }
  EXPECT_EQ(loop("got 5- ok", 16, marks), "got five ok") << "no lone mark: the reading keeps it";
  // After either end of the digits, and after no other character.
  const auto ends = table({{"10,", "ten"}, {"10", "ten"}, {"19,", "nineteen"}, {"19", "nineteen"}, {"1/,", "half"},
                           {"1/", "half"}, {"1:,", "one"}, {"1:", "one"}});
  EXPECT_EQ(loop("got 10, ok", 16, ends), "got ten, ok");
  EXPECT_EQ(loop("got 19, ok", 16, ends), "got nineteen, ok");
  EXPECT_EQ(loop("got 1/, ok", 16, ends), "got half ok") << "a slash is no digit";
  EXPECT_EQ(loop("got 1:, ok", 16, ends), "got one ok") << "a colon is no digit";
  // After a rewrite that ends in ".", a lone attached "." is dropped, an ellipsis is not.
  EXPECT_EQ(loop("it is x.", 16, classify), "it is end.");
  EXPECT_EQ(loop("it is x..", 16, classify), "it is end...");
}

TEST(WrittenToSpoken, OneExpressionAndSentences) {
  EXPECT_EQ(tn_normalize("  42  "), "forty two");
  EXPECT_EQ(tn_normalize("  hello there "), "hello there");
  EXPECT_EQ(tn_normalize("$5"), "five dollars");
  EXPECT_EQ(tn_normalize("123 Main St"), "123 Main St") << "no address class in one expression";
  EXPECT_EQ(tn_normalize_sentence_with_max_span("", 16), "");
  EXPECT_EQ(tn_normalize_sentence_with_max_span(" \t ", 16), "");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("I have 12 apples.", 16), "I have twelve apples.");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("It costs $5.50 , ok ?", 16), "It costs five dollars fifty cents , ok ?");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("Meet at 123 Main St today", 16),
            "Meet at one twenty three Main Street today");
  // An address ends where its place does: what follows is read by its own class.
  EXPECT_EQ(tn_normalize_sentence_with_max_span("He lived at 5 Park Ave, Dover, DE 12345, in 1990 for $5.", 16),
            "He lived at five Park Avenue, Dover, Delaware one two three four five, in nineteen ninety for five dollars.");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("call AT&T now", 16), "call AT and T now");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("he said ``hi''", 16), "he said \"hi''");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("```x", 16), "\"`x");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("red ,  blue", 16), "red , blue");
  EXPECT_EQ(tn_classify_span(""), std::nullopt);
}

// A year written short is a word of its own: its apostrophe begins a word. After a number or a
// letter the apostrophe is a mark inside the word, and the readings beside it keep it.
TEST(WrittenToSpoken, AShortYearBeginsAWord) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"He is ", " tall."}, {"(", ")"}};
  const std::pair<const char*, const char*> forms[] = {
      {"5'11\"", "five feet eleven inches"}, {"6'02", "six'zero two"}, {"'99", "ninety nine"}, {"'08", "oh eight"},
      {"class of '11", "class of eleven"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, said] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(tn_normalize_sentence_with_max_span(text, 16), std::string(before) + said + after) << text;
    }
  }
}

// Written feet and inches, with apostrophes or primes; a foot mark with a word after it is an
// apostrophe, and inches past 11 make no height.
TEST(WrittenToSpoken, FeetAndInchesWrittenWithMarks) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"He is ", " tall."}, {"(", ")"}};
  const std::pair<const char*, const char*> forms[] = {
      {"5'11\"", "five feet eleven inches"},        {"5\xE2\x80\xB2" "11\xE2\x80\xB3", "five feet eleven inches"},
      {"6'", "six feet"},                           {"6\xE2\x80\xB2", "six feet"},
      {"5'0\"", "five feet zero inches"},           {"1'1\"", "one foot one inch"},
      {"1'", "one foot"},                           {"10'10\"", "ten feet ten inches"},
      {"5'12\"", "five'twelve\""},                  {"6'02", "six'zero two"},
      {"5'05\"", "five'zero five\""},               {"6's", "six's"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, said] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(tn_normalize_sentence_with_max_span(text, 16), std::string(before) + said + after) << text;
    }
  }
}

// A clock-shaped "N:MM" is a ratio where a ratio or score word governs it: a cue in its clause
// before it, or a result noun right after it; a time word right before it ("at", "the time"),
// "o'clock" or a half of the day after it make a time whatever the clause holds, and a full stop
// that ends the sentence, ";", "!" or "?" ends the clause (a title's dot does not, nor an
// abbreviation's before a word that is not capitalised).
TEST(WrittenToSpoken, ARatioCueMakesAClockShapedNumberARatio) {
  const char* const cues[] = {"ratio", "ratios", "score",   "scores", "scored",   "odds", "aspect",  "proportion",
                              "proportions", "scale", "mix", "mixed", "won", "win", "wins", "lost", "lose", "beat",
                              "beats", "beating", "beaten", "defeated", "led", "trailed", "tied", "drew", "tally",
                              "result", "results"};
  const char* const results[] = {"lead", "win", "victory", "defeat", "loss", "ratio", "score", "split"};
  struct Form {
    const char* written;
    const char* ratio;
    const char* time;
  };
  const Form forms[] = {
      {"21:19", "twenty one to nineteen", "twenty one nineteen"},
      {"1:10", "one to ten", "one ten"},
      {"21:59", "twenty one to fifty nine", "twenty one fifty nine"},
      {"23:10", "twenty three to ten", "twenty three ten"},
      // Past the clock's minutes or hours a ratio either way; 24:00 ends the day.
      {"21:60", "twenty one to sixty", "twenty one to sixty"},
      {"24:10", "twenty four to ten", "twenty four to ten"},
      {"25:10", "twenty five to ten", "twenty five to ten"},
      {"24:00", "twenty four o'clock", "twenty four o'clock"},
  };
  for (const auto& form : forms) {
    const std::string written = form.written;
    for (const char* cue : cues) {
      const std::string word = cue;
      EXPECT_EQ(tn_normalize_sentence_with_max_span("The " + word + " was " + written + ".", 16),
                "The " + word + " was " + form.ratio + ".");
      EXPECT_EQ(tn_normalize_sentence_with_max_span(word + ": " + written, 16), word + ": " + form.ratio);
      EXPECT_EQ(tn_normalize_sentence_with_max_span("The " + word + " was at " + written + ".", 16),
                "The " + word + " was at " + form.time + ".");
      EXPECT_EQ(tn_normalize_sentence_with_max_span("The " + word + " was high. Dinner is " + written + ".", 16),
                "The " + word + " was high. Dinner is " + std::string(form.time) + ".");
      EXPECT_EQ(tn_normalize_sentence_with_max_span("The " + word + " was high; dinner is " + written + ".", 16),
                "The " + word + " was high; dinner is " + std::string(form.time) + ".");
      for (const std::string timeWord : {"time", "times", "until", "till"}) {
        EXPECT_EQ(tn_normalize_sentence_with_max_span("The " + word + " was high, the " + timeWord + " " + written + ".", 16),
                  "The " + word + " was high, the " + timeWord + " " + form.time + ".");
      }
      EXPECT_EQ(tn_normalize_sentence_with_max_span("The " + word + " of Dr. Lee was " + written + ".", 16),
                "The " + word + " of doctor Lee was " + std::string(form.ratio) + ".");
      EXPECT_EQ(tn_normalize_sentence_with_max_span("The " + word + " at 7 p.m. today was " + written + ".", 16),
                "The " + word + " at seven PM today was " + std::string(form.ratio) + ".");
      EXPECT_EQ(tn_normalize_sentence_with_max_span("The " + word + " was at 7 p.m. Dinner is " + written + ".", 16),
                "The " + word + " was at seven PM. Dinner is " + std::string(form.time) + ".");
    }
    for (const char* result : results) {
      const std::string noun = result;
      EXPECT_EQ(tn_normalize_sentence_with_max_span("They took a " + written + " " + noun + ".", 16),
                "They took a " + std::string(form.ratio) + " " + noun + ".");
    }
    EXPECT_EQ(tn_normalize_sentence_with_max_span("Dinner is " + written + ".", 16), "Dinner is " + std::string(form.time) + ".");
    EXPECT_EQ(tn_normalize_sentence_with_max_span("They took a " + written + " train.", 16),
              "They took a " + std::string(form.time) + " train.");
  }
  // A half of the day or "o'clock" makes a time, a case of the cue is still the cue.
  EXPECT_EQ(tn_normalize_sentence_with_max_span("The score was 9:05 a.m. then", 16), "The score was nine oh five AM then");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("Score 10:30 o'clock", 16), "Score ten thirty o'clock");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("Score 10:30 o\u2019clock", 16), "Score ten thirty o\u2019clock");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("SCORE: 21:19", 16), "SCORE: twenty one to nineteen");
}

// A ratio has two or three sides; three in a clock's shape (two digits after each colon) are a
// time within its bounds and no ratio past them. Colon groups that neither reads, three or more,
// are said group by group as a code's digits are. Two, three, four and five groups, each bound of
// a three-group clock and just past it, in each frame, with a ratio word before them too.
TEST(WrittenToSpoken, ColonGroupsNoClockOrRatioReadsAreSaidGroupByGroup) {
  const std::pair<const char*, const char*> forms[] = {
      {"12:34", "twelve thirty four"}, {"12:61", "twelve to sixty one"},
      {"1:2:3", "one to two to three"}, {"10:20:3", "ten to twenty to three"}, {"10:2:30", "ten to two to thirty"},
      {"23:59:59", "twenty three hours fifty nine minutes and fifty nine seconds"},
      {"24:59:59", "twenty four fifty nine fifty nine"}, {"23:60:59", "twenty three sixty fifty nine"},
      {"23:59:60", "twenty three fifty nine sixty"}, {"12:61:75", "twelve sixty one seventy five"},
      {"12:34:56:78", "twelve thirty four fifty six seventy eight"}, {"1:2:3:4", "one two three four"},
      {"1:2:3:4:5", "one two three four five"}, {"12:05:30:01", "twelve zero five thirty zero one"},
  };
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"The code is ", " now."}, {"It ended ", "."}};
  for (const auto& [written, said] : forms) {
    for (const auto& [before, after] : frames) {
      const std::string text = std::string(before) + written + after;
      EXPECT_EQ(tn_normalize_sentence_with_max_span(text, 16), std::string(before) + said + after) << text;
    }
    if (std::string(written) == "12:34") continue;  // a ratio word makes a clock a score
    EXPECT_EQ(tn_normalize_sentence_with_max_span(std::string("The score was ") + written + ".", 16),
              std::string("The score was ") + said + ".") << written;
  }
}

// "NNN-NNNN" with an exchange from 2 to 9 is a telephone number where a telephone word stands in
// its clause before it (a stop right after the word being its abbreviation's, a title's dot or an
// abbreviation's before a word that is not capitalised ending no clause, "number of" a count);
// without one it is a range, and "NNN.NNNN", as any number of one dot, a decimal. The longer
// shapes are telephone numbers with or without.
TEST(WrittenToSpoken, ATelephoneCueMakesALocalNumberATelephoneNumber) {
  const char* const cues[] = {"call",    "calls",   "called",  "calling",  "phone",    "phones",  "phoned",
                              "phoning", "telephone", "dial",  "dials",    "dialed",   "dialled", "dialing",
                              "dialling", "tel",    "fax",     "faxed",    "faxing",   "text",    "texts",
                              "texted",  "texting", "number",  "reach",    "reached",  "reaching", "ring",
                              "rang",    "ringing", "cell",    "mobile",   "hotline",  "contact", "contacted"};
  const char* const local = "five five five, one two three four";
  for (const char* cue : cues) {
    const std::string word = cue;
    EXPECT_EQ(tn_normalize_sentence_with_max_span(word + " 555-1234.", 16), word + " " + local + ".");
    EXPECT_EQ(tn_normalize_sentence_with_max_span(word + " me at 555.1234 today", 16), word + " me at " + local + " today");
    EXPECT_EQ(tn_normalize_sentence_with_max_span(word + ". 555-1234", 16), word + ". " + local);
    EXPECT_EQ(tn_normalize_sentence_with_max_span(word + " me! Pages 555-1234", 16),
              word + " me! Pages five hundred and fifty five-one thousand two hundred and thirty four");
    EXPECT_EQ(tn_normalize_sentence_with_max_span(word + " Dr. Lee on 555-1234.", 16), word + " doctor Lee on " + local + ".");
    EXPECT_EQ(tn_normalize_sentence_with_max_span(word + " at 7 p.m. on 555-1234.", 16), word + " at seven PM on " + local + ".");
    EXPECT_EQ(tn_normalize_sentence_with_max_span(word + " at 7 p.m. Pages 555-1234", 16),
              word + " at seven PM. Pages five hundred and fifty five-one thousand two hundred and thirty four");
  }
  const std::pair<const char*, const char*> cases[] = {
      {"Pages 555-1234.", "Pages five hundred and fifty five-one thousand two hundred and thirty four."},
      {"Call 155-1234.", "Call one hundred and fifty five-one thousand two hundred and thirty four."},
      {"Call 255-1234.", "Call two five five, one two three four."},
      {"Call 100-1000.", "Call one hundred-one thousand."},
      {"Call 1990-2000.", "Call nineteen ninety to two thousand."},
      {"The number of seats is 555-1234.", "The number of seats is five hundred and fifty five-one thousand two hundred and thirty four."},
      {"Call 555-123-4567.", "Call five five five, one two three, four five six seven."},
      {"Pages 555-123-4567.", "Pages five five five, one two three, four five six seven."},
      {"Pages (555) 123-4567.", "Pages five five five, one two three, four five six seven."},
      {"Pages +1 555 123 4567.", "Pages plus one, five five five, one two three, four five six seven."},
      {"It weighs 555.1234 grams.", "It weighs five hundred fifty five point one two three four grams."},
      {"It weighs 5555.1234 grams.", "It weighs five thousand five hundred fifty five point one two three four grams."},
      {"Pi is 314.1592.", "Pi is three hundred fourteen point one five nine two."},
  };
  for (const auto& [written, said] : cases) EXPECT_EQ(tn_normalize_sentence_with_max_span(written, 16), said) << written;
  EXPECT_EQ(tn_normalize("555.1234"), "five hundred fifty five point one two three four");
}

TEST(WrittenToSpoken, TheWrittenClosingStopIsGivenBackBeforeTheClosingMarks) {
  const struct {
    const char* written;
    const char* spoken;
    const char* given;
  } cases[] = {
      {"Ave.", "avenue", "avenue."},         {"Ave.", "avenue.", "avenue."},   {"Ave", "avenue", "avenue"},
      {"(Ave.)", "(avenue)", "(avenue.)"},   {"'Ave.'\" ", "'avenue'\"", "'avenue.'\""},
      {"[Ave.] ", "[avenue] ", "[avenue.] "}, {"{Ave.}", "{avenue}", "{avenue.}"}, {"Ave.", "", ""},
      {"Ave.", ")", ")"},                    {".", "x", "x."},                 {"Ave.!", "avenue!", "avenue!"},
      {"Ave.\t\n", "avenue", "avenue."},
  };
  for (const auto& c : cases) EXPECT_EQ(with_closing_stop(c.written, c.spoken), c.given) << c.written << " " << c.spoken;
}

// The dot of an abbreviation that ends a phrase is the sentence's stop again before a capitalised
// word; a reading that ends in its own dot, a title's dot and a lower-case word after it take none.
TEST(WrittenToSpoken, AnAbbreviationGivesBackTheStopBeforeACapital) {
  const struct {
    const char* input;
    const char* written;
  } cases[] = {
      {"Turn at 5th Ave. Then go", "Turn at fifth avenue. Then go"}, {"Turn at 5th Ave. then go", "Turn at fifth avenue then go"}, {"I met Mr. Smith today", "I met mister Smith today"},
      {"It took 5 min. Then we left", "It took five minutes. Then we left"}, {"It took 5 min. then we left", "It took five minutes then we left"}, {"Apple Inc. Then go", "Apple incorporated. Then go"}, {"We won 5 vs. Then go", "We won five versus Then go"}, {"It is No. Then go", "It is No. Then go"},
      {"Buy milk etc. Then go", "Buy milk et cetera. Then go"}, {"We met at 5 p.m. Then we left", "We met at five PM. Then we left"}, {"We met at 5 a.m. Then we left", "We met at five AM. Then we left"},
      {"Smith et al. Then go", "Smith et al. Then go"}, {"at 5 o'clock. Then go", "at five o'clock. Then go"}, {"Dept. Then go", "department. Then go"}, {"Ask John Smith Jr. Then go", "Ask John Smith junior. Then go"}, {"Turn at 5th Ave.", "Turn at fifth avenue."},
      {"It took 5 min.", "It took five minutes."}, {"Turn at 5th Ave.Then go", "Turn at fifth ave dot then go"},
      // Only the dot after a short unit is the unit's; another mark there is the sentence's.
      {"It took 5 min, then we left", "It took five minutes, then we left"}, {"It took 5 min; Then we left", "It took five minutes; Then we left"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tn_normalize_sentence_with_max_span(c.input, 16), c.written) << "input: " << c.input;
  }
}

// No reading takes a mark or a blank beside it that it does not speak, so words keep their blanks.
TEST(WrittenToSpoken, ReadingsKeepTheMarksBesideThem) {
  EXPECT_EQ(tn_normalize_sentence_with_max_span("World War II. 1988 (1988)", 16),
            "World War two. nineteen eighty eight (nineteen eighty eight)");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("Call (555) 123-4567.", 16), "Call five five five, one two three, four five six seven.");
  EXPECT_EQ(tn_normalize_sentence_with_max_span("It ended. 555 1234 567 left", 16),
            "It ended. five five five, one two three four, five six seven left");
  // A serial too long for 64 bits is spoken digit by digit.
  EXPECT_EQ(tn_normalize_sentence_with_max_span("A100000000000000000000", 16),
            "A one zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero");
}

}  // namespace
}  // namespace textnorm
