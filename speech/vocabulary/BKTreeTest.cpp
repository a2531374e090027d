/*
 * Checks the tree's contents and search results on small hand-made vocabularies, then compares it
 * with a brute-force scan over random words. The helpers build terms from plain strings and reduce
 * results to sorted texts, so the comparison does not depend on the order of traversal.
 */
#include "speech/vocabulary/BKTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "speech/runtime/StringUtils.h"

namespace sonwick {
namespace {

std::vector<CustomVocabularyTerm> termsOf(std::initializer_list<const char*> texts) {
  std::vector<CustomVocabularyTerm> terms;
  for (const char* text : texts) terms.emplace_back(text);
  return terms;
}

std::vector<std::string> textsFound(const BKTree& tree, std::string_view query, int maxDistance) {
  std::vector<std::string> found;
  for (const auto& result : tree.search(query, maxDistance)) found.push_back(result.term.text);
  std::sort(found.begin(), found.end());
  return found;
}

TEST(BKTreeTest, EmptyTree) {
  const BKTree tree({});
  EXPECT_TRUE(tree.isEmpty());
  EXPECT_EQ(tree.count(), 0u);
  EXPECT_TRUE(tree.search("anything", 3).empty());
}

// "paris" hangs under "Paris" at key 0 and "Parish" under it at key 1, so a search with radius 0
// visits only the first two. A negative radius finds nothing, because no distance is below zero.
TEST(BKTreeTest, CaseOnlyDuplicatesAreBothKeptAndFound) {
  const BKTree tree(termsOf({"Paris", "paris", "Parish"}));
  EXPECT_EQ(tree.count(), 3u);
  const auto results = tree.search("PARIS", 0);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].term.text, "Paris");  // a node's result comes before its children's
  EXPECT_EQ(results[1].term.text, "paris");
  EXPECT_EQ(results[1].distance, 0);
  EXPECT_TRUE(tree.search("paris", -1).empty());
}

TEST(BKTreeTest, AccentsCountAsOneEditPerCharacter) {
  const BKTree tree(termsOf({"cafe"}));
  ASSERT_EQ(tree.search("caf\u00e9", 1).size(), 1u);
  EXPECT_EQ(tree.search("caf\u00e9", 1)[0].distance, 1);
  EXPECT_EQ(tree.search("cafe\u0301", 1)[0].distance, 1);  // decomposed é is one character too
  EXPECT_TRUE(tree.search("caf\u00e9", 0).empty());
}

TEST(BKTreeTest, FindsWhatALinearScanFinds) {
  // A fixed seed makes the same words on each run, so a failure can be repeated.
  std::mt19937 random(3);
  const std::string letters = "abcde";
  std::vector<CustomVocabularyTerm> terms;
  for (int i = 0; i < 300; ++i) {
    std::string word;
    // Words have 1 to 7 letters from a five-letter alphabet, which makes close neighbours and
    // repeated words likely.
    for (int n = 1 + static_cast<int>(random() % 7); n > 0; --n) word += letters[random() % letters.size()];
    terms.emplace_back(word);
  }
  const BKTree tree(terms);
  for (const char* query : {"abc", "eeee", "a", "dcbade"}) {
    for (int radius = 0; radius <= 3; ++radius) {
      std::vector<std::string> expected;
      for (const auto& term : terms) {
        if (static_cast<int>(StringUtils::levenshteinDistance(term.textLowercased, query)) <= radius) {
          expected.push_back(term.text);
        }
      }
      // Sorting keeps duplicates, so a term that the tree lost or returned twice would show up as
      // a difference.
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(textsFound(tree, query, radius), expected) << query << " within " << radius;
    }
  }
}

}  // namespace
}  // namespace sonwick
