/*
 * Checks the conversion of English text to phonemes against a small lexicon and aux file whose
 * rows are shaped to trigger particular rules. The fixture writes both into a temporary folder and
 * loads a converter from it, and most of its tests then compare whole phrases with exact phoneme
 * strings. The loading tests break one resource at a time and compare the error text, and a last
 * test runs over the lexicon made by the build. Expected strings depend on the rows below, so a
 * changed row can break cases in several tests.
 */
#include "speech/tts/luxtts/LuxTtsG2p.h"

#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "speech/tts/luxtts/LuxTtsError.h"
#include "speech/tts/luxtts/LuxTtsG2pTestFiles.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;

// word, mid, final, unstr, vowel, pause, start, rvar
const char* const kLexicon =
    "hi\th\u02C8a\u026A\n"
    "there\t\u00F0\u02C8\u025B\u0279\n"
    "good\tg\u02C8\u028Ad\n"
    "day\td\u02C8e\u026A\n"
    "friend\tf\u0279\u02C8\u025Bnd\n"
    "a\t\u0250\t\u02C8e\u026A\n"
    "b\tb\u02C8i\n"
    "why\tw\u02C8a\u026A\n"
    "not\tn\u02C8\u0251t\n"
    "cat\tk\u02C8\u00E6t\n"
    "dog\td\u02C8\u0254g\t\t\t\td\u02C8\u0254\u02D0g\n"
    "up\t\u028Cp\n"
    "it\t\u026At\t\t\u0259t\t\u026A\u027E\n"
    "er\t\u028C\u0259\t\t\u0259\t\u028C\u0259\u0279\n"
    "so\ts\u02C8o\u028A\t\t\t\t\ts\u02CCo\u028A\n"
    "run\t\u0279\u02C8\u028Cn\n"
    "far\tf\u02C8\u0251\t\t\t\t\t\tf\u02C8\u0251\u0279\n"
    "read\t\u0279\u02C8e\u026Ad\n"
    "red\t\u0279\u02C8\u025Bd\n"
    "big\tb\u02C8\u026Ag\n"
    "and\t\u00E6nd\n"
    "of\t\u028Cv\n"
    "course\tk\u02C8\u0254\u0279s\tk\u02C8\u0254\u02D0\u0279s\n"
    "at\t\u00E6t\n"
    "all\t\u02C8\u0254l\n"
    "thank\t\u03B8\u02C8\u00E6\u014Bk\n"
    "you\tju\tj\u02C8u\n"
    "nato\tn\u02C8e\u026Ato\u028A\n"
    "well\tw\u02C8\u025Bl\n"
    "known\tn\u02C8o\u028An\n"
    "state\tst\u02C8e\u026At\n"
    "the\t\u00F0\u0259\n"
    "art\t\u02C8\u0251\u0279t\n"
    "don't\td\u02C8o\u028Ant\n"
    "rock'n'roll\t\u0279\u02C8\u0251k\u0259n\u0279\u02CCo\u028Al\n"
    "tis\tt\u02C8\u026Az\n"
    "caf\tk\u02C8\u00E6f\n"
    "bus\tb\u02C8\u028Cs\n"
    "donald\td\u02C8\u0251n\u0259ld\n"
    "phone\tf\u02C8o\u028An\n"
    "Polish\tp\u02C8o\u028Al\u026A\u0283\n"
    "polish\tp\u02C8\u0251l\u026A\u0283\n"
    "empty\t\n"
    "wide\tw1\tw2\tw3\tw4\tw5\tw6\tw7\tw8\tw9\n"
    "to\tt\u02C8u\n"
    "had\th\u02C8\u00E6d\n"
    "he\th\u02C8i\n"
    "twice\tfirst\n"
    "twice\tsecond\n";

const char* const kAux = R"({
  "phrases": {
    "of course": {"mid": "\u028Cv k\u02C8\u0254\u0279s", "vowel": 5, "flags": "$atend"},
    "at all": {"final": "\u00E6\u027E \u02C8\u0254l"},
    "thank you": {"start": "\u03B8\u02C8\u00E6\u014Bk ju", "startcap": "\u03B8\u02C8\u00E6\u014Bk j\u02C8u", "flags": ["$atend"]},
    "far  away": {"mid": "x"}
  },
  "homographs": {
    "read": {"verb": "\u0279\u02C8i\u02D0d", "past": "\u0279\u02C8\u025Bd", "noun": "\u0279\u02C8id"},
    "reads": {"verb": "\u0279\u02C8i\u02D0dz"}
  },
  "flag_sets": {
    "verbf": ["to"], "verbsf": ["he"], "nounf": ["the"], "pastf": ["had"], "verbextend": ["not"],
    "pause": ["and"], "allcaps": ["nato", "us"], "abbrev": ["us"]
  },
  "letters": {"a": "e\u026A", "b": "bi", "c": "si", "n": "\u025Bn", "s": "\u025Bs", "m": "\u025Bm", "i": "a\u026A", "z": "zi"}
})";

// Each test gets its own folder and converter.
class LuxTtsG2pTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files must exist before the converter is built, since its constructor loads them.
    luxttstest::writeResources(folder_.path(), kLexicon, kAux);
    g2p_ = std::make_unique<LuxTtsG2p>(folder_.path());
  }
  // Goes through the normaliser too, so expected strings reflect both steps.
  std::string say(std::string_view text) const { return g2p_->phonemize(text); }

  // Declared before the converter, so the folder is destroyed after it.
  quillory::files::PrivateTempDir folder_{"luxtts-g2p"};
  std::unique_ptr<LuxTtsG2p> g2p_;
};

// Turns the outcome of loading into text that can be compared. Other exceptions get the prefix
// "other: ", which tells them apart from a LuxTtsError with the same message. EXPECT is used
// because ASSERT can't return from a function that yields a value.
std::string failure(const fs::path& folder) {
  try {
    LuxTtsG2p g2p(folder);
  } catch (const LuxTtsError& error) {
    EXPECT_EQ(error.kind(), LuxTtsError::Kind::tokenizerFailed);
    return error.what();
  } catch (const std::exception& error) {
    return std::string("other: ") + error.what();
  }
  return "no error";
}

TEST_F(LuxTtsG2pTest, ReadsLexiconRowsAsTheFileHasThem) {
  // A row with an empty pronunciation still exists, unlike a missing word, which gives a null
  // pointer.
  const auto* empty = g2p_->lookupRow("empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->mid, "");
  EXPECT_FALSE(empty->final || empty->unstr || empty->vowel || empty->pause || empty->start || empty->rvar);
  const auto* wide = g2p_->lookupRow("wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->mid, "w1");
  // The row has nine values for seven columns; the seventh lands in rvar and the last two are
  // ignored.
  EXPECT_EQ(wide->rvar, "w7");
  // When a word appears twice, the later row wins.
  EXPECT_EQ(g2p_->lookupRow("twice")->mid, "second");
  // Three empty columns come before this value. They must keep their places and read as absent, or
  // the text would end up in final.
  EXPECT_EQ(g2p_->lookupRow("dog")->pause, "d\u02C8\u0254\u02D0g");
  EXPECT_FALSE(g2p_->lookupRow("dog")->final);
  // Case-specific keys first, then the lower-case form; a typographic apostrophe reads as "'".
  EXPECT_EQ(g2p_->lookupRow("Polish")->mid, "p\u02C8o\u028Al\u026A\u0283");
  EXPECT_EQ(g2p_->lookupRow("POLISH")->mid, "p\u02C8\u0251l\u026A\u0283");
  EXPECT_EQ(g2p_->lookupRow("Don\u2019t")->mid, "d\u02C8o\u028Ant");
  EXPECT_EQ(g2p_->lookupRow("absent"), nullptr);
}

TEST_F(LuxTtsG2pTest, ReadsTheAuxFilesPhrasesAndWordClasses) {
  EXPECT_EQ(g2p_->maxPhraseLength(), 2);  // "far  away" is two words, its double space dropped
  // The key keeps its double space though the words are split cleanly. pronounceChunk joins words
  // with one space, so this entry can't match any text.
  EXPECT_EQ(g2p_->phrases().at("far  away").flagWords, (std::vector<std::string>{"far", "away"}));
  const auto& course = g2p_->phrases().at("of course");
  EXPECT_FALSE(course.atEndOnly);  // flags as a string count as none
  EXPECT_FALSE(course.vowel);      // a number counts as absent
  EXPECT_TRUE(g2p_->phrases().at("thank you").atEndOnly);
  EXPECT_TRUE(g2p_->allcapsWords().contains("nato"));
  // "us" is in both the allcaps and abbrev lists, and being in abbrev keeps it out of this set.
  EXPECT_FALSE(g2p_->allcapsWords().contains("us"));
  EXPECT_EQ(g2p_->pauseWords(), (LuxTtsG2p::StringSet{"and"}));
}

// The steps share one folder and build on each other, so their order matters.
TEST(LuxTtsG2pLoading, RefusesMissingOrMalformedResources) {
  quillory::files::PrivateTempDir folder("luxtts-g2p-errors");
  EXPECT_EQ(failure(folder.path()), "LuxTTS tokenizer failure: bundled G2P resources missing");
  // With a good lexicon but no aux file the message stays the same: both files are required.
  luxttstest::writeFile(folder.path() / "luxtts_en_us_lexicon.tsv.zz", luxttstest::deflateRaw("a\tb\n"));
  EXPECT_EQ(failure(folder.path()), "LuxTTS tokenizer failure: bundled G2P resources missing");

  const std::string good = R"({"phrases": {}, "homographs": {}, "flag_sets": {}, "letters": {}})";
  // The first case shows that all four sections may be empty; the next shows that leaving one out
  // is an error. Text that isn't JSON at all surfaces as the parser's own exception, hence "other:
  // ".
  const std::pair<std::string, std::string> auxCases[] = {
      {good, "no error"},
      {R"({"phrases": {}, "homographs": {}, "flag_sets": {}})", "LuxTTS tokenizer failure: malformed G2P aux JSON"},
      {R"({"phrases": {}, "homographs": {}, "flag_sets": {"pause": "and"}, "letters": {}})",
       "LuxTTS tokenizer failure: malformed G2P aux JSON"},
      {R"({"phrases": {"a b": "x"}, "homographs": {}, "flag_sets": {}, "letters": {}})",
       "LuxTTS tokenizer failure: malformed G2P aux JSON"},
      {R"({"phrases": {}, "homographs": {"read": {"verb": 1}}, "flag_sets": {}, "letters": {}})",
       "LuxTTS tokenizer failure: malformed G2P aux JSON"},
      {R"({"phrases": {}, "homographs": {}, "flag_sets": {}, "letters": {"a": ["x"]}})",
       "LuxTTS tokenizer failure: malformed G2P aux JSON"},
      {"[1, 2]", "LuxTTS tokenizer failure: malformed G2P aux JSON"},
      {"{\"phrases\": ", "other: the G2P aux file is not valid JSON"},
  };
  for (const auto& [aux, message] : auxCases) {
    luxttstest::writeFile(folder.path() / "luxtts_en_us_g2p_aux.json", aux);
    EXPECT_EQ(failure(folder.path()), message) << aux;
  }

  // The last case left broken JSON behind. A good aux file has to go back first, so that the
  // failures below come from the lexicon alone.
  luxttstest::writeFile(folder.path() / "luxtts_en_us_g2p_aux.json", good);
  luxttstest::writeFile(folder.path() / "luxtts_en_us_lexicon.tsv.zz", "plain text, not deflated");
  // A result of 0 from rfind means the message starts with this text. The rest, which describes
  // the cause, is left open.
  EXPECT_EQ(failure(folder.path()).rfind("LuxTTS tokenizer failure: cannot decompress lexicon: ", 0), 0u);
  // Cutting the compressed data in half checks that a stream ending early is refused rather than
  // read as a shorter lexicon.
  const std::string whole = luxttstest::deflateRaw("a\tb\nc\td\n");
  luxttstest::writeFile(folder.path() / "luxtts_en_us_lexicon.tsv.zz", whole.substr(0, whole.size() / 2));
  EXPECT_EQ(failure(folder.path()).rfind("LuxTTS tokenizer failure: cannot decompress lexicon: ", 0), 0u);
  // This one decompresses well, but the bytes FF and FE can't occur in UTF-8.
  luxttstest::writeFile(folder.path() / "luxtts_en_us_lexicon.tsv.zz", luxttstest::deflateRaw("a\t\xFF\xFE\n"));
  EXPECT_EQ(failure(folder.path()), "LuxTTS tokenizer failure: lexicon is not UTF-8");
}

TEST(LuxTtsG2pLoading, CrLfIsNoLineBreakAndShortLinesAreSkipped) {
  // The CR LF stays inside a field, so the first two lines form one row: "a" with mid "x\r\nb" and
  // final "y". "lonely" has no tab and the next line is empty, so both are skipped, which leaves
  // "a" and "c".
  const auto entries = LuxTtsG2p::parseLexicon(luxttstest::deflateRaw("a\tx\r\nb\ty\nlonely\n\nc\tz\n"));
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries.at("a").mid, "x\r\nb");
  EXPECT_EQ(entries.at("a").final, "y");
  EXPECT_EQ(entries.at("c").mid, "z");
}

TEST_F(LuxTtsG2pTest, PhonemizesChunksAndTheirPunctuation) {
  // Pairs such as "why?not" and "why? not" differ just in spacing: a mark that touches both words
  // is spoken, dropped or splits silently, while a looser one ends the clause and is printed. No
  // space follows a full stop or question mark in the output, so the next word joins directly.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"  \t\n ", ""},
      {"Hi. There.", "h\u02C8a\u026A.\u00F0\u02C8\u025B\u0279."},
      {"Good day, friend", "g\u02C8\u028Ad d\u02C8e\u026A, f\u0279\u02C8\u025Bnd"},
      {"a.b", "\u0250 d\u02C8\u0251\u02D0t b\u02C8i"},
      {"a!b", "\u0250 \u02C8\u025Bkskl\u0259m\u02CCe\u026A\u0283\u0259n b\u02C8i"},
      {"a,b", "\u0250 b\u02C8i"},
      {"why?not", "w\u02C8a\u026An\u02C8\u0251t"},
      {"why? not", "w\u02C8a\u026A?n\u02C8\u0251t"},
      {"cat \u2014 dog", "k\u02C8\u00E6t; d\u02C8\u0254g"},
      {"cat\u2013dog", "k\u02C8\u00E6t; d\u02C8\u0254g"},
      {"cat... dog", "k\u02C8\u00E6td\u02C8\u0254g"},
      {"cat: dog; hi!", "k\u02C8\u00E6t: d\u02C8\u0254g; h\u02C8a\u026A!"},
      {"cat & dog / hi", "k\u02C8\u00E6t d\u02C8\u0254g h\u02C8a\u026A"},
      {"well-known", "w\u02C8\u025Bln\u02C8o\u028An"},
      {"well - known", "w\u02C8\u025Bl n\u02C8o\u028An"},
      {"a of well-", "\u0250 \u028Cv w\u02C8\u025Bl"},  // a hyphen that ends the text joins nothing
      {"state-of-the-art", "st\u02C8e\u026At\u028Cv\u00F0\u0259\u02C8\u0251\u0279t"},
      {"don't rock'n'roll", "d\u02C8o\u028Ant \u0279\u02C8\u0251k\u0259n\u0279\u02CCo\u028Al"},
      {"'tis", "t\u02C8\u026Az"},
      {"caf\u00E9", "k\u02C8\u00E6f \u02C8"},  // "é" is a word of its own, spelled without a name
  };
  for (const auto& [text, phonemes] : cases) EXPECT_EQ(say(text), phonemes) << text;
  // "é" isn't an ASCII letter, so it splits off from "caf", and "12a" breaks between digit and
  // letter, which makes five tokens.
  const auto tokens = LuxTtsG2p::tokenize(U"caf\u00E9 don't 12a");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[1].text, U"\u00E9");
  EXPECT_EQ(tokens[2].text, U"don't");
  EXPECT_EQ(tokens[3].text, U"12");
  // Offsets count scalars: "12" starts at 11, whereas in UTF-8 bytes it would start at 12 because
  // "é" takes two.
  EXPECT_EQ(tokens[3].start, 11u);
  EXPECT_EQ(tokens[3].end, 13u);
}

TEST_F(LuxTtsG2pTest, ChoosesVariantsFromWhatFollows) {
  // "up" has no stress mark in the lexicon and "dog" has one, which is why "it" is reduced before
  // the first and keeps its full form before the second. In the case with "cat" and a quoted
  // "dog", the quote resets the position, so "and" sees a count of 1 and gets no pause.
  const std::pair<const char*, const char*> cases[] = {
      {"a", "\u02C8e\u026A"},                                 // one word: final
      {"a cat", "\u0250 k\u02C8\u00E6t"},                     // not at the end: mid
      {"cat it up", "k\u02C8\u00E6t \u0259\u027E \u028Cp"},  // reduced, "t" linked as a flap
      {"cat it dog", "k\u02C8\u00E6t \u026At d\u02C8\u0254g"},  // a stressed word follows: no reduction
      {"cat er up", "k\u02C8\u00E6t \u0259\u0279 \u028Cp"},  // reduced, "ɹ" linking
      {"cat er dog", "k\u02C8\u00E6t \u028C\u0259 d\u02C8\u0254g"},
      {"cat it \"up", "k\u02C8\u00E6t \u026At \u028Cp"},  // a boundary follows: no reduction
      {"far run", "f\u02C8\u0251\u0279 \u0279\u02C8\u028Cn"},  // before "ɹ"
      {"it up", "\u0259\u027E \u028Cp"},
      {"so cat", "s\u02CCo\u028A k\u02C8\u00E6t"},  // start variant at the chunk start
      {"cat so cat", "k\u02C8\u00E6t s\u02C8o\u028A k\u02C8\u00E6t"},
      {"cat dog and cat", "k\u02C8\u00E6t d\u02C8\u0254\u02D0g \u00E6nd k\u02C8\u00E6t"},  // pause before "and"
      {"cat and dog", "k\u02C8\u00E6t \u00E6nd d\u02C8\u0254g"},                          // position 1: none
      {"cat dog and", "k\u02C8\u00E6t d\u02C8\u0254g \u00E6nd"},                          // last item: none
      {"cat \"dog and cat", "k\u02C8\u00E6t d\u02C8\u0254g \u00E6nd k\u02C8\u00E6t"},  // count restarts at the quote
      {"NASA", "\u02CC\u025Bn\u02CCe\u026A\u02CC\u025Bs\u02C8e\u026A"},  // capitals spelled
      {"NATO", "n\u02C8e\u026Ato\u028A"},                                // unless listed
  };
  for (const auto& [text, phonemes] : cases) EXPECT_EQ(say(text), phonemes) << text;
}

TEST_F(LuxTtsG2pTest, ReadsHomographsFromThePartOfSpeechContext) {
  // The counters explain the reach. "to" sets 2 and uses 1 itself, so "read" right after it is a
  // verb, but "big" in between uses up the rest. "had" sets 3, so one word may stand between, and
  // with "big red" the count is 0 and the plain lexicon form returns.
  const std::pair<const char*, const char*> cases[] = {
      {"to read", "t\u02C8u \u0279\u02C8i\u02D0d"},
      {"to not read", "t\u02C8u n\u02C8\u0251t \u0279\u02C8i\u02D0d"},  // "not" stretches the reach
      {"to big read", "t\u02C8u b\u02C8\u026Ag \u0279\u02C8e\u026Ad"},
      {"had big read", "h\u02C8\u00E6d b\u02C8\u026Ag \u0279\u02C8\u025Bd"},  // past reaches two words
      {"had big red read", "h\u02C8\u00E6d b\u02C8\u026Ag \u0279\u02C8\u025Bd \u0279\u02C8e\u026Ad"},
      {"he reads", "h\u02C8i \u0279\u02C8i\u02D0dz"},
      {"he read", "h\u02C8i \u0279\u02C8e\u026Ad"},  // verbs reach only words in s
      {"the read", "\u00F0\u0259 \u0279\u02C8id"},
      {"read", "\u0279\u02C8e\u026Ad"},
  };
  for (const auto& [text, phonemes] : cases) EXPECT_EQ(say(text), phonemes) << text;
  // A contraction in n't flags as the word before it: "hadn't" as "had".
  EXPECT_EQ(say("hadn't read"), say("hadn't") + " \u0279\u02C8\u025Bd");
}

TEST_F(LuxTtsG2pTest, ChoosesPhraseForms) {
  // "thank you" fills its chunk and takes the start form, or startcap when capitalised. "of
  // course" has a mid form but no final one, so at the end its words are read singly and "course"
  // brings its own final form. "at all" has just a final form, so before "cat" it isn't taken as a
  // phrase.
  const std::pair<const char*, const char*> cases[] = {
      {"thank you", "\u03B8\u02C8\u00E6\u014Bk ju"},
      {"Thank you", "\u03B8\u02C8\u00E6\u014Bk j\u02C8u"},
      {"thank you cat", "\u03B8\u02C8\u00E6\u014Bk ju k\u02C8\u00E6t"},  // "$atend": not a phrase here
      {"cat at all", "k\u02C8\u00E6t \u00E6\u027E \u02C8\u0254l"},
      {"at all cat", "\u00E6t \u02C8\u0254l k\u02C8\u00E6t"},            // final only, not at the end
      {"of course cat", "\u028Cv k\u02C8\u0254\u0279s k\u02C8\u00E6t"},
      {"cat of course", "k\u02C8\u00E6t \u028Cv k\u02C8\u0254\u02D0\u0279s"},  // at the end: word by word
      {"of \"course cat", "\u028Cv k\u02C8\u0254\u0279s k\u02C8\u00E6t"},  // a quote splits the phrase
      {"of well-known", "\u028Cv w\u02C8\u025Bln\u02C8o\u028An"},
  };
  for (const auto& [text, phonemes] : cases) EXPECT_EQ(say(text), phonemes) << text;
}

TEST_F(LuxTtsG2pTest, FallsBackToStemsLettersAndCaseRuns) {
  // These call the fallback directly, so nothing is looked up as a whole word first and no spaces
  // are trimmed; that is why "abc1" keeps its trailing space. In "McDonald" the part "Mc" has no
  // row and is spelled, while "Donald" is found in lower case.
  const std::pair<const char*, const char*> cases[] = {
      {"cats", "k\u02C8\u00E6ts"},
      {"dogs", "d\u02C8\u0254gz"},
      {"bus's", "b\u02C8\u028Cs\u026Az"},
      {"dogs'", "d\u02C8\u0254gz"},
      {"cat\u2019s", "k\u02C8\u00E6ts"},
      {"bus\u2019s", "b\u02C8\u028Cs\u026Az"},  // a typographic apostrophe is a straight one
      {"dogs\u2019", "d\u02C8\u0254gz"},
      {"zzb", "z\u02CCiz\u02CCib\u02C8i"},
      {"ABZ", "\u02CCe\u026Ab\u02CCiz\u02C8i"},
      {"iPhone", "\u02C8a\u026A f\u02C8o\u028An"},
      {"McDonald", "\u02CC\u025Bms\u02C8i d\u02C8\u0251n\u0259ld"},
      {"q", "\u02C8"},  // no letter name: only the mark
      {"abc1", "\u02CCe\u026Ab\u02CCis\u02C8i "},  // the digit spells to nothing
  };
  for (const auto& [word, phonemes] : cases) EXPECT_EQ(g2p_->fallbackPronunciation(word), phonemes) << word;
  EXPECT_EQ(LuxTtsG2p::splitCaseRuns("HTMLParser"), (std::vector<std::string>{"HTML", "Parser"}));
  EXPECT_EQ(LuxTtsG2p::splitCaseRuns("iPhone"), (std::vector<std::string>{"i", "Phone"}));
  EXPECT_EQ(LuxTtsG2p::splitCaseRuns("McDonald"), (std::vector<std::string>{"Mc", "Donald"}));
  EXPECT_EQ(LuxTtsG2p::splitCaseRuns("ABC"), (std::vector<std::string>{"ABC"}));
  EXPECT_EQ(LuxTtsG2p::splitCaseRuns("abc123"), (std::vector<std::string>{"abc", "1", "2", "3"}));
  EXPECT_EQ(LuxTtsG2p::splitCaseRuns("O'Neil"), (std::vector<std::string>{"O'", "Neil"}));
  // Without a vowel the mark goes to the front, even when there is nothing to put it before.
  EXPECT_EQ(LuxTtsG2p::placeStress("", "\u02C8"), "\u02C8");
  EXPECT_EQ(LuxTtsG2p::placeStress("\u02CCbi", "\u02C8"), "b\u02C8i");
  EXPECT_EQ(LuxTtsG2p::placeStress("st", "\u02CC"), "\u02CCst");
  // The stress goes before the first vowel: each vowel of the phoneme set, and none of its neighbours.
  for (const char* vowel : {"a", "e", "i", "o", "u", "\u00E6", "\u0251", "\u0250", "\u0254", "\u0259", "\u025B",
                            "\u025C", "\u026A", "\u028A", "\u028C", "\u0289", "\u0252", "\u025A", "\u1D7B"}) {
    // A vowel missing from the converter's set would put the mark at the front, before "t",
    // because "n" isn't a vowel either.
    EXPECT_EQ(LuxTtsG2p::placeStress(std::string("t") + vowel + "n", "\u02C8"), std::string("t\u02C8") + vowel + "n")
        << vowel;
  }
  // The reverse check: if one of these counted as a vowel, the mark would come before it instead
  // of before "a". Several sit next to a vowel's code point, which would catch a range used in
  // place of the exact set.
  for (const char* other : {"y", "w", "\u026B", "\u0279", "\u0283", "\u028B", "\u1D7C"}) {
    EXPECT_EQ(LuxTtsG2p::placeStress(std::string("t") + other + "a", "\u02C8"), std::string("t") + other + "\u02C8a")
        << other;
  }
  // Without a last sound to judge there is no ending to add.
  EXPECT_EQ(LuxTtsG2p::appendPluralSuffix(""), "");
  EXPECT_EQ(LuxTtsG2p::appendPluralSuffix("f\u026A\u0283"), "f\u026A\u0283\u026Az");
  EXPECT_EQ(LuxTtsG2p::appendPluralSuffix("k\u00E6\u03B8"), "k\u00E6\u03B8s");
  for (const char* voiceless : {"k\u00E6p", "k\u00E6t", "b\u028Ak", "k\u028Cf"}) {
    EXPECT_EQ(LuxTtsG2p::appendPluralSuffix(voiceless), std::string(voiceless) + "s") << voiceless;
  }
  for (const char* sibilant : {"b\u028Cs", "b\u028Cz", "\u0261\u0251\u0292"}) {
    EXPECT_EQ(LuxTtsG2p::appendPluralSuffix(sibilant), std::string(sibilant) + "\u026Az") << sibilant;
  }
  EXPECT_EQ(LuxTtsG2p::appendPluralSuffix("d\u0254g"), "d\u0254gz");
  // Capitals with an apostrophe are split at case runs instead of spelled.
  EXPECT_EQ(g2p_->fallbackPronunciation("CAB'S"), "s\u02CCi\u02C8e\u026A b\u02C8i \u02C8\u025Bs");
}

// Uses the data folder made by the build instead of the fixture's rows. Expected values come from
// the same lexicon, so the test checks how words and punctuation are put together, not particular
// phonemes.
TEST(LuxTtsG2pGenerated, SpeaksEnglishOverTheBuildsLexicon) {
  const LuxTtsG2p g2p(LUXTTS_DATA);
  EXPECT_GT(g2p.entries().size(), 50000u);
  const std::string hello = g2p.lookupRow("hello")->mid;
  const std::string world = g2p.lookupRow("world")->mid;
  // Each word stands alone in its chunk and so at its end, where the converter prefers a final
  // form. The comparison with mid holds as long as neither row has a different one.
  EXPECT_EQ(g2p.phonemize("Hello, world."), hello + ", " + world + ".");
  EXPECT_EQ(g2p.phonemize("  "), "");
  // Numbers come through the normaliser: "21st" is the ordinal's words.
  EXPECT_EQ(g2p.phonemize("21st"), g2p.phonemize("twenty-first"));
}

}  // namespace
}  // namespace sonwick
