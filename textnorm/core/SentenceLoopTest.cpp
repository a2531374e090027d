#include "textnorm/core/SentenceLoop.h"

#include "textnorm/core/ReadingCueCases.h"
#include "textnorm/core/WrittenToSpoken.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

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
  for (const char* mark : {"!", "\"", "(", ")", ",", ".", ":", ";", "?", "[", "]", "`", "{", "}", "\u2032", "\u2033",
                           "\u2026", "\u00BF", "\u00A1"}) {
    const std::string m = mark;
    EXPECT_EQ(joinedTokens(m + "x" + m + " y"), "[|" + m + "][|x][|" + m + "][ |y]") << mark;
  }
  for (const char* mark : {"!", "'", "(", ")", "?", "[", "]", "{", "}", "\u00A7", "\u2013", "\u2014"}) {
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
  // A "’" that ends a word closes a quote a "‘" opened on a word before; with none open it stays.
  EXPECT_EQ(joinedTokens("\u2018a b\u2019 c\u2019"), "[|\u2018][|a][ |b][|\u2019][ |c\u2019]");
  EXPECT_EQ(joinedTokens("\u2018a\u2019 b\u2019"), "[|\u2018][|a][|\u2019][ |b\u2019]");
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
  EXPECT_EQ(tn_normalize("555.1234"), "five hundred fifty five point one two three four") << "a decimal without a cue";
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
  // A tilde before a number that begins a word is "about"; inside a word or before no number it
  // is the mark.
  const std::pair<const char*, const char*> tildes[] = {
      {"~3 people", "about three people"}, {"size a~3 b", "size a tilde three b"}, {"it is ~x", "it is tilde x"}};
  for (const auto& [written, said] : tildes) EXPECT_EQ(tn_normalize_sentence_with_max_span(written, 16), said) << written;
}

// A year written short is a word of its own: its apostrophe begins a word. After a number or a
// letter the apostrophe is a mark inside the word, and the readings beside it keep it.
// An ellipsis glued to a word on either side, at the start of the text or inside it, is parted
// from the word by marked blanks that the spoken text gives back; two dots are no ellipsis.
TEST(WrittenToSpoken, AGluedEllipsisIsPartedFromItsWords) {
  for (const char* text : {"then...5", "wait...what", "...5", "x\u2026y", "a....b"}) {
    const std::string parted = with_plain_number_marks(text);
    EXPECT_NE(parted, text) << text;
    EXPECT_EQ(with_glued_dashes(parted), text) << text;
  }
  EXPECT_EQ(with_plain_number_marks("a..b"), "a..b");
  // The same for the other languages, before their passes see the words.
  const std::string after = "\xEF\xB7\x93 ", before = " \xEF\xB7\x92";
  const std::pair<const char*, std::string> parted[] = {
      {"3,50 \u20AC\u2026", "3,50 \u20AC" + before + "\u2026"}, {"1999...", "1999" + before + "..."},
      {"dann...5", "dann" + before + "..." + after + "5"},         {"\u2026ja", "\u2026" + after + "ja"},
      {"a \u2026 b", "a \u2026 b"},                               {"a..b", "a..b"},
      {"a....b", "a" + before + "...." + after + "b"},             {"", ""}};
  for (const auto& [text, apart] : parted) {
    EXPECT_EQ(with_glued_ellipses_apart(text), apart) << text;
    EXPECT_EQ(with_glued_dashes(with_glued_ellipses_apart(text)), text) << text;
  }
}

// A dash between a word with a digit and a number is the range's hyphen; glued to a word with no
// digit before a number, or to a number before a word, it is the sentence's dash, parted.
TEST(WrittenToSpoken, ADashIsARangesOnlyBetweenNumbers) {
  EXPECT_EQ(with_plain_number_marks("5\u20136"), "5-6");
  EXPECT_EQ(with_plain_number_marks("A4\u2014$5"), "A4-$5");
  for (const char* text : {"trip\u20145 days", "5 kg\u2014heavy", "trip\u2014$5"}) {
    const std::string parted = with_plain_number_marks(text);
    EXPECT_EQ(parted.find('-'), std::string::npos) << text;
    EXPECT_EQ(with_glued_dashes(parted), text) << text;
  }
}

// A fraction of one character that is a word of its own is written with its digits; glued to the
// whole number before it, only where the caller asks, parted from it; glued to a letter, before a
// slash or a letter, or after a mark it stays.
TEST(WrittenToSpoken, FractionsOfOneCharacterInDigits) {
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"\u00BD Liter", false, "1/2 Liter"},   {"\u00BE davon", true, "3/4 davon"},  {"a \u2153.", false, "a 1/3."},
      {"2\u00BD kg", true, "2 1/2 kg"},      {"2\u00BD kg", false, "2\u00BD kg"}, {"10\u00BC", true, "10 1/4"},
      {"a\u00BD b", true, "a\u00BD b"},     {"\u00BDa", true, "\u00BDa"},         {"\u00BD/2", true, "\u00BD/2"},
      {"2\u00BD5", true, "2\u00BD5"},       {"(\u00BD)", true, "(\u00BD)"},       {"\u00BD, und", true, "1/2, und"},
      {"\u215E", false, "7/8"},             {"", true, ""}};
  for (const auto& [text, glued, digits] : cases) EXPECT_EQ(with_vulgar_fractions_in_digits(text, glued), digits) << text << glued;
}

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
// apostrophe (a decade's "'s" makes the decade), one after a number a quote mark opened closes the
// quote, and inches past 11 make no height.
// A bracket or quotation mark glued to a stretch with a digit is parted from it by a marked blank
// on its inner side, each pair of marks; the blanks come out again. No partner, a partner on
// another line or after a blank, a blank inside the opening mark, no digit inside, a mark glued to
// a word before it, and an area code before more digits leave the text as it is.
TEST(WrittenToSpoken, ANumberInGluedBracketsIsPartedFromThem) {
  const std::string after = "\xEF\xB7\x93 ", before = " \xEF\xB7\x92";
  const std::pair<const char*, const char*> pairs[] = {{"(", ")"}, {"[", "]"}, {"{", "}"}, {"\"", "\""},
                                                       {"\u201E", "\u201C"}, {"\u201C", "\u201D"}, {"\u00AB", "\u00BB"},
                                                       {"\u00BB", "\u00AB"}, {"\u2039", "\u203A"}, {"\u00BF", "?"},
                                                       {"\u00A1", "!"}};
  for (const auto& [open, close] : pairs) {
    for (const std::string inside : {"20 €", "5", "Tel. 5", "a1"}) {
      const std::string text = "Es kostet " + std::string(open) + inside + close + " mehr.";
      const std::string apart = with_bracketed_numbers_apart(text);
      EXPECT_EQ(apart, "Es kostet " + std::string(open) + after + inside + before + close + " mehr.") << text;
      EXPECT_EQ(with_glued_dashes(apart), text);
    }
  }
  EXPECT_EQ(with_bracketed_numbers_apart("(5)"), "(" + after + "5" + before + ")");
  EXPECT_EQ(with_bracketed_numbers_apart("(9)"), "(" + after + "9" + before + ")");
  EXPECT_EQ(with_bracketed_numbers_apart("(0)"), "(" + after + "0" + before + ")");
  EXPECT_EQ(with_bracketed_numbers_apart("(5) und (6)"), "(" + after + "5" + before + ") und (" + after + "6" + before + ")");
  for (const char* text : {"(20 € mehr", "20 €) mehr", "(20\n€) mehr", "( 20 €) mehr", "(20 € ) mehr", "(zwanzig) mehr",
                           "[20 €) mehr", "ab(20 €) mehr", "(030) 1234567", "(030)1234567", "()", "("}) {
    EXPECT_EQ(with_bracketed_numbers_apart(text), text) << text;
  }
  // The trunk zero after a country code of one to three digits, after "+" or "00", before the area
  // code, with a blank on either side of it or none.
  for (const char* code : {"+1", "+49", "+353", "001", "0049", "00353"}) {
    for (const char* trunk : {" (0)30", "(0)30", " (0) 30", "(0) 30"}) {
      EXPECT_EQ(with_bracketed_numbers_apart(std::string(code) + trunk + " 123456"), std::string(code) + " 030 123456")
          << code << trunk;
    }
  }
  for (const char* text : {"+4912 (0)30 123456", "49 (0)30 123456", "+ (0)30 1", "00 (0)30 1", "004912 (0)30 1",
                           "A0049 (0)30 1", "10049 (0)30 1", "+49 (0)  30 1"}) {
    EXPECT_EQ(with_bracketed_numbers_apart(text).find("030"), std::string::npos) << text;
  }
  // A country code of one to three digits in brackets before six digits or more loses them.
  for (const char* code : {"+1", "+34", "+353"}) {
    for (const char* number : {"612 345 678", "123456", "12 34 56"}) {
      EXPECT_EQ(with_bracketed_numbers_apart("Llama al (" + std::string(code) + ") " + number + "."),
                "Llama al " + std::string(code) + " " + number + ".")
          << code << number;
    }
  }
  for (const char* text : {"(+34) 12345", "(+34) 1 2 3 4 5", "(+1234) 612 345 678", "(+) 612 345 678", "(+34)612345678", "(+34)  612345678",
                           "x(+34) 612345678"}) {
    EXPECT_NE(with_bracketed_numbers_apart(text).find(")"), std::string::npos) << text;
  }
}

TEST(WrittenToSpoken, FeetAndInchesWrittenWithMarks) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"He is ", " tall."}, {"(", ")"}};
  const std::pair<const char*, const char*> forms[] = {
      {"5'11\"", "five feet eleven inches"},        {"5\xE2\x80\xB2" "11\xE2\x80\xB3", "five feet eleven inches"},
      {"6'", "six feet"},                           {"6\xE2\x80\xB2", "six feet"},
      {"5'0\"", "five feet zero inches"},           {"1'1\"", "one foot one inch"},
      {"1'", "one foot"},                           {"10'10\"", "ten feet ten inches"},
      {"5'12\"", "five'twelve\""},                  {"6'02", "six'zero two"},
      {"5'05\"", "five'zero five\""},               {"6's", "six's"},
      {"'5'", "'five'"},                            {"'10'", "'ten'"},
      {"'1990'", "'nineteen ninety'"},              {"'5'-'7'", "'five'-'seven'"},
      {"x'5'", "x'five feet"},                      {"80's", "eighties"},
      {"1960's", "nineteen sixties"},               {"10's", "tens"},
      {"85's", "eighty five's"},                    {"80's5", "eighty's five"},
      {"'08", "oh eight"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, said] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(tn_normalize_sentence_with_max_span(text, 16), std::string(before) + said + after) << text;
    }
  }
}

// A quotation mark right after a number closes a quote open before it; another mark glued to the
// number inside a quote stays the number's.
TEST(WrittenToSpoken, AQuotationMarkAfterANumberClosesAnOpenQuote) {
  const std::pair<const char*, const char*> cases[] = {
      {"he wrote \"12\" here", "he wrote \"twelve\" here"},
      {"\"I got 5% more\" he said", "\"I got five percent more\" he said"},
      {"\"I got 5kg more\" he said", "\"I got five kilograms more\" he said"},
      {"\"He is 6' tall\" she said", "\"He is six feet tall\" she said"},
      {"\"It was 1960's music\" she said", "\"It was nineteen sixties music\" she said"},
  };
  for (const auto& [written, said] : cases) EXPECT_EQ(tn_normalize_sentence_with_max_span(written, 16), said) << written;
}

// The numbers the words around them read: ratios and scores, telephone numbers, colon groups, and
// numbers in quote marks.
TEST(WrittenToSpoken, CueWordsAndColonGroupsDecideTheReading) {
  for (const auto& cases : {testing::ratio_cue_cases(), testing::telephone_cue_cases(), testing::colon_group_cases(),
                            testing::quoted_number_cases(), testing::dashed_pair_cases(),
                            testing::grouped_number_cases(), testing::year_and_range_word_cases(), testing::date_word_cases(),
                            testing::count_or_year_cases(), testing::year_then_count_cases(), testing::digit_by_digit_cases(), testing::place_number_cases(), testing::ordinal_range_cases(), testing::day_after_date_word_cases(), testing::long_count_cases(), testing::written_sign_cases(), testing::day_range_and_year_cases(),
                            testing::range_side_cases(), testing::count_range_word_cases(), testing::rating_cases(), testing::dotted_shape_cases(), testing::asked_date_and_mark_cases(), testing::clock_year_and_count_cases(), testing::singular_before_noun_cases(), testing::dashed_code_cases(), testing::glued_unit_cases(), testing::host_with_port_cases(), testing::clock_of_day_cases(), testing::number_label_cases()}) {
    for (const auto& [written, said] : cases) EXPECT_EQ(tn_normalize_sentence_with_max_span(written, 16), said) << written;
  }
}

// A dash between counts is a score only where a score word governs it, and only between counts of
// one to three digits without a leading zero; elsewhere each shape keeps its reading.
TEST(WrittenToSpoken, ADashedScoreNeedsAScoreWord) {
  const std::pair<const char*, const char*> cases[] = {
      {"It was 3-1.", "It was three-one."},
      {"It is 10-20.", "It is ten-twenty."},
      {"Score: 07-05", "Score: zero seven-zero five"},
      {"They won 1000-998.", "They won one thousand to nine hundred and ninety eight."},
      {"The score was 1990-2000.", "The score was nineteen ninety to two thousand."},
      {"They won 5-10 kg.", "They won five to ten kilograms."},
  };
  for (const auto& [written, said] : cases) EXPECT_EQ(tn_normalize_sentence_with_max_span(written, 16), said) << written;
}

// The pass the finite-state road runs first says only the numbers a cue word reads otherwise than
// their shape, and a number of three digits, a dot and more digits, which is a decimal without a
// telephone word; every other byte stays as written.
TEST(WrittenToSpoken, TheCuePassSaysOnlyWhatACueReads) {
  const std::pair<const char*, const char*> cases[] = {
      {"The ratio was 1:10.", "The ratio was one to ten."},
      {"The score was 3:15", "The score was three to fifteen"},
      {"Call 555-1234 now.", "Call five five five, one two three four now."},
      {"call 555.1234", "call five five five, one two three four"},
      // A telephone word alone asks for a service number's digits.
      {"Call 911 now", "Call nine one one now"}, {"Call 911", "Call nine one one"},
      {"It weighs 555.1234 grams", "It weighs five hundred fifty five point one two three four grams"},
      {"Dinner is 7:30", "Dinner is 7:30"},
      {"Pages 555-1234", "Pages five hundred and fifty five to one thousand two hundred and thirty four"},
      {"It takes 3-4 days", "It takes three to four days"},
      {"Arsenal 2-1 Chelsea", "Arsenal two to one Chelsea"},
      // Every letter of a name counts, the first and the last of the alphabet too.
      {"Zenit 2-1 Lazio", "Zenit two to one Lazio"},
      {"It is 10-20", "It is 10-20"}, {"Pages 10-20", "Pages ten to twenty"},
      {"The ratio was three", "The ratio was three"},
      // A decimal with a scale word is no number of one dot: the road reads it whole.
      {"It weighs 555.1234 million grams", "It weighs 555.1234 million grams"},
      // A number a quote mark opens at the start of the text, with each mark.
      {"'5' he said", "'five' he said"},
      {"\"5\" he said", "\"five\" he said"},
      {"\u20185\u2019 he said", "\u2018five\u2019 he said"},
      {"\u201C5\u201D he said", "\u201Cfive\u201D he said"},
      // A telephone word written short with its stop is a cue through the stop.
      {"Tel. 555.1234", "Tel. five five five, one two three four"},
      // A video's height before "p" is read with no word beside it.
      {"Watch it in 720p now", "Watch it in seven twenty p now"},
  };
  for (const auto& [written, said] : cases) EXPECT_EQ(tn_with_cued_readings(written), said) << written;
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
