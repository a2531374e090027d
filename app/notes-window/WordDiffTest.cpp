/*
 * Checks the word comparison in two ways: hand-worked inputs with the exact parts expected, and
 * random text pairs whose result must equal the one walked out of the quadratic table. Whole part
 * sequences are compared, so order and kind count as much as the words. The generator has a fixed
 * seed, so a failing round comes back on the next run.
 */
#include "app/notes-window/WordDiff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/notes-window/WordDiffTable.h"

namespace quillory {
namespace {

using Kind = WordDiff::Part::Kind;
using Parts = std::vector<WordDiff::Part>;

}  // namespace

// GoogleTest finds this printer by argument-dependent lookup, which does not look into unnamed
// namespaces, so it has to stand directly in quillory, between the two unnamed blocks. A removed
// "b" prints as -b.
void PrintTo(const WordDiff::Part& part, std::ostream* out) {
  *out << (part.kind == Kind::same ? "=" : part.kind == Kind::removed ? "-" : "+") << part.word;
}

namespace {

WordDiff::Part same(std::string w) { return {Kind::same, std::move(w)}; }
WordDiff::Part removed(std::string w) { return {Kind::removed, std::move(w)}; }
WordDiff::Part added(std::string w) { return {Kind::added, std::move(w)}; }

// The number makes each word distinct: words(3, "w") gives "w0 w1 w2 ", and the space at the end
// adds no fourth word.
std::string words(int count, const std::string& word) {
  std::string text;
  for (int i = 0; i < count; ++i) text += word + std::to_string(i) + " ";
  return text;
}

TEST(WordDiff, WorkedCases) {
  struct Case {
    const char* name;
    std::string before, after;
    Parts expected;
  };
  // The swapped words are the tie: from "x y" to "y x", dropping x or adding y first each leaves
  // one common word, so the removal wins and x is removed, y kept, x added.
  const std::vector<Case> cases = {
      {"both empty", "", "", {}},
      {"empty old text", "", "new words", {added("new"), added("words")}},
      {"empty new text", " old  words\n", "", {removed("old"), removed("words")}},
      {"only spacing differs", "one two\nthree", "  one\t two   three \n", {same("one"), same("two"), same("three")}},
      {"replaced word", "a b c", "a x c", {same("a"), removed("b"), added("x"), same("c")}},
      {"case and comma", "Hello world", "hello world,",
       {removed("Hello"), removed("world"), added("hello"), added("world,")}},
      {"swapped words", "x y", "y x", {removed("x"), same("y"), added("x")}},
      {"canonically equal forms", "caf\u00E9 au lait", "cafe\u0301 au lait", {same("caf\u00E9"), same("au"), same("lait")}},
      {"no-break space separates", "one\u00A0two", "one two", {same("one"), same("two")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WordDiff::diff(c.before, c.after, 1200), c.expected) << c.name;
  }
}

TEST(WordDiff, AboveTheLimitEveryWordIsRemovedThenAdded) {
  // One word over the limit: 1201 removed and 3 added make 1204 parts. w0 to w2 stand on both
  // sides and still do not come back as same.
  const Parts parts = WordDiff::diff(words(1201, "w"), "w0 w1 w2", 1200);
  ASSERT_EQ(parts.size(), 1204u);
  EXPECT_EQ(parts[0], removed("w0"));
  EXPECT_EQ(parts[1200], removed("w1200"));
  EXPECT_EQ(parts[1201], added("w0"));
  EXPECT_EQ(parts[1203], added("w2"));

  // At the limit the words are still compared.
  const Parts atLimit = WordDiff::diff(words(1200, "w"), words(1200, "w"), 1200);
  EXPECT_TRUE(std::all_of(atLimit.begin(), atLimit.end(), [](const auto& p) { return p.kind == Kind::same; }));
}

// Texts over a tiny vocabulary give many equally long common subsequences: the walk must pick the
// same one the table does, tie for tie.
TEST(WordDiff, AgreesWithTheTableOnRandomTexts) {
  std::mt19937 random(26);
  const std::vector<std::string> vocabulary = {"a", "b", "c", "d", "e,", "A"};
  auto randomText = [&](int maxWords) {
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, maxWords)(random);
    for (int i = 0; i < count; ++i) text += vocabulary[random() % vocabulary.size()] + (random() % 5 == 0 ? "\n" : " ");
    return text;
  };
  auto edited = [&](const std::string& text) {
    std::string out;
    for (std::string_view w : text::splitAtWhiteSpace(text)) {
      // One word in ten is dropped and one in ten gets a random word put before it, so the two
      // texts keep long common runs.
      const unsigned roll = random() % 10;
      if (roll == 0) continue;
      if (roll == 1) out += vocabulary[random() % vocabulary.size()] + " ";
      out += std::string(w) + " ";
    }
    return out;
  };
  for (int round = 0; round < 3000; ++round) {
    // Short texts for 2000 rounds, then up to 200 words for 1000. Editing at most doubles a text,
    // to 400 words, so the limit of 1200 is not reached.
    const std::string before = randomText(round < 2000 ? 12 : 200);
    const std::string after = round % 2 == 0 ? randomText(round < 2000 ? 12 : 200) : edited(before);
    ASSERT_EQ(WordDiff::diff(before, after, 1200), wordDiffByTable(before, after))
        << "old: " << before << "\nnew: " << after;
  }
}

}  // namespace
}  // namespace quillory
