#include <gtest/gtest.h>

#include "app/notes-model/LearnedVocabulary.h"

namespace quillory {
namespace {

using Words = std::vector<std::string>;

TEST(LearnedVocabulary, LearnsReplacedAndMergedWordsOnly) {
  struct Case {
    const char* before;
    const char* after;
    Words learned;
  };
  const Case cases[] = {
      {"I pushed it to get hub today", "I pushed it to GitHub today", {"GitHub"}},
      {"call Jon tomorrow", "call John tomorrow", {"John"}},
      {"call john", "call John", {}},                  // letter case only
      {"Thanks, Anna", "Thanks Anna", {}},              // punctuation only
      {"a cat", "I cat", {}},                           // one character
      {"get hub and cat", "GitHub and dog", {}},        // merge plus another change: two candidates
      {"call Jon", "please call John now", {}},         // words added
      {"one two three four", "one four", {}},           // two words fewer
      {"a b c d", "w x y d", {}},                       // single characters
      {"see Jon and Jon", "see John and John", {"John", "John"}},
      {"tell jim bob sue hi", "tell Jim Bobby Susan Hi", {"Bobby", "Susan"}},
      {"ask (Jon) now", "ask (John) now", {"John"}},
      {"ask «Jon»", "ask «John»", {"John"}},
      {"line one\nand john", "line one\nand John", {}},  // case only across a line break
      {"line one\nand Jon", "line one\r\nand Johan", {"Johan"}},
      {"", "", {}},
      {"Ærø", "Æro", {"Æro"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(learnedTerms(c.before, c.after), c.learned) << c.before << " -> " << c.after;
  }
}

}  // namespace
}  // namespace quillory
