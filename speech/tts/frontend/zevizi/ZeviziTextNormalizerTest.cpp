/*
 * Checks the normaliser through its three public functions, mostly with tables of inputs and exact
 * expected outputs. The symbol and Greek cases call symbolsRead directly, so a failure there
 * points at the symbol pass and not at the rewriter, while the normalize cases run the whole
 * chain. The prompt cases stand apart, since prepareTextPrompt uses neither.
 */
#include <gtest/gtest.h>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/zevizi/ZeviziScalars.h"
#include "speech/tts/frontend/zevizi/ZeviziTextNormalizer.h"

namespace sonwick {
namespace {

namespace tn = ZeviziTextNormalizer;

// Converts the scalars to UTF-8 so that expectations can be written as ordinary literals and
// mismatches print as readable text.
std::string read(const char* text) { return zeviziScalars::utf8(tn::symbolsRead(text)); }

TEST(ZeviziTextNormalizerTest, SymbolsRead) {
  // Many rows come in pairs that fix both sides of a condition: "~5" against "~ish", "*5" at the
  // start against "a*5", "5 $" against "5 $5", "25°C" against "25°Cx". A row may depend on several
  // branches: in "f(x)³ and 2³" the brackets turn into commas, the closing one still counts as a
  // base for "cubed", and the space before "and" is not doubled, because the spoken word has
  // already left one. A change to the order of the branches should show up here first.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"  Good\n\tnight  ", "Good night"},
      {"“Quoted”", "\"Quoted\""},
      {"It’s ‘fine’ ‐ ok", "It's 'fine' - ok"},
      // Every quote and dash that folds to its ASCII form.
      {"a \u00AB \u00BB \u201C \u201D \u201E \u201F \u2033 \u2036 \u2039 \u203A \u275D \u275E \u2760 \u2E42 b",
       "a \" \" \" \" \" \" \" \" \" \" \" \" \" \" b"},
      {"a \u301D \u301E \u301F \uFF02 b", "a \" \" \" \" b"},
      {"a ` \u00B4 \u02B9 \u02BB \u02BC \u2018 \u2019 \u201A \u201B \u2032 \u2035 \u275B \u275C \u275F \uFF07 b",
       "a ' ' ' ' ' ' ' ' ' ' ' ' ' ' ' b"},
      {"a \u2010 \u2011 \u2012 \u2015 b", "a - - - - b"},
      {"a \u2013 \u2014 \u2016 \u2034 \u2037 b", "a \u2016 \u2034 \u2037 b"},
      {"aʺb", "aʺb"},
      {"Dvořák Ørsted", "Dvorák Ørsted"},
      {"Ìòýÿ ÀÑçü Āẖ", "Ioyy ÀÑçü Ah"},
      {"H₂O", "H2O"},
      {"E=mc²", "E equals mc squared"},
      {"f(x)³ and 2³", "f, x, cubed and 2 cubed"},
      {"10⁻³", "10 to the power of -3"},
      {"² items", "2 items"},
      {"Tip: try ~5 minutes", "Tip, try about 5 minutes"},
      {"~ish", "~ish"},
      {"10:30", "10:30"},
      {"±3%", "plus or minus 3%"},
      {"5 $", "5$"},
      {"5 ¢ 5 £ 5 ¥ 5 €", "5¢ 5£ 5¥ 5€"},
      {"a→b←c↑d↓e·f•g‣h◦i➜j➡k*l[m]n{o}p–q—r", "a b c d e f g h i j k l m n o p q r"},
      {"5 $5", "5 $5"},
      {"$5", "$5"},
      {"a $", "a $"},
      {"α-helix", "alpha -helix"},
      {"Σ and ς", "sigma and sigma"},
      {"2×3≠5", "2 times 3 is not equal to 5"},
      {"1÷2 5‰ ∑x √4 ∞ 1≈2 1≤2 2≥1",
       "1 divided by 2 5 per mille sigma x square root of 4 infinity 1 approximately 2 1 less than or equal to 2 2 "
       "greater than or equal to 1"},
      {"I ❤️ NY", "I love NY"},
      {"★★★★☆", "4 out of 5 stars"},
      {"★★★☆☆", "3 out of 5 stars"},
      {"☆", "0 out of 1 stars"},
      {"★", "1 stars"},
      {"★★½", "2.5 stars"},
      {"★★½☆", "2.5 stars 0 out of 1 stars"},
      {"★☆½", "1.5 out of 3 stars"},
      {"N° 7", "Number 7"},
      {"N°5", "Number 5"},
      {"n.º 3", "number 3"},
      {"no.º", "no.º"},
      {"º5", "º5"},
      {"No. 7", "No. 7"},
      {"25°C", "25 degrees Celsius"},
      {"25°Cx", "25 degrees Cx"},
      {"1°F", "1 degree Fahrenheit"},
      {"-1°", "-1 degree"},
      {"5°x", "5 degrees x"},
      {"5° C", "5 degrees C"},
      {"21°", "21 degrees"},
      {"1.1°", "1.1 degrees"},
      {"Wait...", "Wait."},
      {"…", "."},
      {"Yes ,no", "Yes,no"},
      {"Hi!?.", "Hi."},
      {"100%.", "100%."},
      {"$5.", "$5."},
      {"a (b) c", "a, b, c"},
      {"a; b", "a, b"},
      {"x: y", "x, y"},
      {"*5 rated", "star 5 rated"},
      {"a*5", "a 5"},
      {"[a]—b • c", "a b c"},
      {"ok 👍 fine", "ok fine"},
      {"a\u200Db", "a b"},
      // Each block of symbols read as a pause, at both its ends and just past them.
      {"a\u2AFFb\u2B00c\u2BFFd\u2C00e", "a\u2AFFb c d\u2C00e"},
      {"a\U0001EFFFb\U0001F000c\U0001FAFFd\U0001FB00e", "a\U0001EFFFb c d\U0001FB00e"},
      {"a\u25FFb\u2600c\u27BFd\u27C0e", "a\u25FFb c d\u27C0e"},
      {"a\u200Cb\uFE0Ec\uFE0Fd", "a\u200Cb\uFE0Ec d"},
  };
  // The input is printed on failure, since the expected text alone may not tell which row broke.
  for (const auto& [input, expected] : cases) EXPECT_EQ(read(input), expected) << input;
}

// Every Greek letter, small and capital, read by its name; final sigma is a sigma too, and the
// unassigned place between the capitals rho and sigma is no letter.
TEST(ZeviziTextNormalizerTest, GreekLettersAreReadByName) {
  // One name for each code point from 0x03B1 to 0x03C9, in order, so the index doubles as the
  // offset from alpha. The second "sigma" serves final sigma among the small letters and falls on
  // the gap among the capitals.
  const std::vector<std::string> names = {"alpha", "beta",  "gamma", "delta",   "epsilon", "zeta",    "eta",
                                          "theta", "iota",  "kappa", "lambda",  "mu",      "nu",      "xi",
                                          "omicron", "pi",  "rho",   "sigma",   "sigma",   "tau",     "upsilon",
                                          "phi",   "chi",   "psi",   "omega"};
  std::string small;
  std::string capitals;
  std::string spokenSmall;
  std::string spokenCapitals;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Separators go between letters only; the spoken form then matches exactly, because each
    // name's own spaces merge with them and the last one is trimmed.
    const std::string space = i == 0 ? "" : " ";
    small += space;
    quillory::text::appendUtf8(small, static_cast<char32_t>(0x03B1 + i));
    spokenSmall += space + names[i];
    // Index 17 is skipped for the capitals only. The small letter has been added by now, so the
    // small string gets all 25 letters and the capital one 24.
    if (0x0391 + i == 0x03A2) continue;
    capitals += space;
    quillory::text::appendUtf8(capitals, static_cast<char32_t>(0x0391 + i));
    spokenCapitals += space + names[i];
  }
  EXPECT_EQ(read(small.c_str()), spokenSmall);
  EXPECT_EQ(read(capitals.c_str()), spokenCapitals);
  EXPECT_EQ(read("a\u03A2b"), "a\u03A2b");
}

// Only closing quotes are stripped, so the opening one in the first case stays. The apostrophe
// cases show the rule from both sides: it goes after a stop or "!", as in "!'", the shortest text
// that can lose one, and stays after a letter. The comma at the end of "or more," is the closing
// bracket as the symbol pass reads it.
TEST(ZeviziTextNormalizerTest, NormalizeRewritesAndStripsClosingQuotes) {
  EXPECT_EQ(tn::normalize("“Quoted”"), "\"Quoted");
  EXPECT_EQ(tn::normalize("He said 'stop.'"), "He said 'stop.");
  EXPECT_EQ(tn::normalize("rock 'n'"), "rock 'n'");
  EXPECT_EQ(tn::normalize("It costs $5 million, approx. now (or more)"),
            "It costs 5 million dollars, approximately now, or more,");
  EXPECT_EQ(tn::normalize("Write to me@example.com!"), "Write to me at example dot com!");
  EXPECT_EQ(tn::normalize(""), "");
  EXPECT_EQ(tn::normalize("!'"), "!");
  EXPECT_EQ(tn::normalize("a'"), "a'");
}

// Four and five words lie on the two sides of the frame-count limit, giving 3 and 1. "\r\n"
// separates words like a single space, and "Why?" gets no stop because it does not end in a letter
// or digit.
TEST(ZeviziTextNormalizerTest, TextPrompt) {
  const std::pair<const char*, tn::TextPrompt> cases[] = {
      {"  good night", {"Good night.", 3}},
      {"one two three four five", {"One two three four five.", 1}},
      {"one two three four", {"One two three four.", 3}},
      {"Why?", {"Why?", 3}},
      {"   ", {"", 3}},
      {"straße\r\nzwei", {"Straße zwei.", 3}},
      {"ßig", {"SSig.", 3}},
      {"über 5", {"Über 5.", 3}},
  };
  // The comparison covers both fields, so a right text with a wrong frame count fails too.
  for (const auto& [input, expected] : cases) EXPECT_EQ(tn::prepareTextPrompt(input), expected) << input;
}

}  // namespace
}  // namespace sonwick
