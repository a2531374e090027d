#include "speech/asr/parakeet/SeamOverlap.h"

#include <gtest/gtest.h>

#include <vector>

#include "speech/asr/parakeet/WordBoundaryMark.h"

namespace sonwick {
namespace {

using namespace SeamOverlap;
using testing::M;

struct Side {
  std::vector<int> ids, frames;
  std::vector<std::string> pieces;
  SeamTokens tokens() const { return {ids, frames, pieces}; }
};

std::pair<int, int> align(const Side& previous, int boundary, const Side& current, const Side& reference = {}) {
  return alignWindowSeam(previous.tokens(), boundary, current.tokens(), reference.pieces, reference.frames, 0, 5, 10);
}

TEST(SeamOverlap, AlignWindowSeamCases) {
  const Side previous{{1, 2, 3, 4}, {10, 20, 30, 32}, {M + "a", M + "b", M + "c", "."}};
  struct Case {
    std::string name;
    Side previous;
    int boundary;
    Side current;
    std::pair<int, int> expected;
  };
  const std::vector<Case> cases = {
      {"boundary at the start", previous, 0, {{3}, {31}, {M + "c"}}, {0, 0}},
      {"boundary at the end", previous, 4, {{3}, {31}, {M + "c"}}, {0, 0}},
      {"length mismatch", previous, 2, {{3, 4}, {31}, {M + "c", "."}}, {0, 0}},
      {"empty current window", previous, 2, {{}, {}, {}}, {0, 0}},
      // The current window repeats the tail word and its full stop: both go, the previous keeps all.
      {"repeated tail word", previous, 2, {{3, 4, 5}, {31, 33, 40}, {M + "c", ".", M + "d"}}, {0, 2}},
      // Tokens that repeat retained ones within 10 frames go word by word, up to the first new one.
      {"repeated tokens", {{1, 2, 3, 4}, {10, 20, 30, 31}, {M + "a", M + "b", M + "c", M + "d"}}, 2,
       {{3, 4, 9}, {30, 31, 33}, {M + "c", M + "d", M + "x"}}, {0, 2}},
      {"repeat stops at a new token", {{1, 2, 3, 4}, {10, 20, 30, 31}, {M + "a", M + "b", M + "c", M + "d"}}, 2,
       {{3, 7, 4}, {30, 31, 33}, {M + "c", M + "q", M + "d"}}, {0, 1}},
      // A leading fragment of a word begun in the previous window is dropped.
      {"leading fragment", previous, 2, {{8, 9}, {29, 30}, {"ing", M + "x"}}, {0, 1}},
      // A first word far after the boundary ends the scan; nothing repeats.
      {"far first word", previous, 2, {{9}, {60}, {M + "x"}}, {0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(align(c.previous, c.boundary, c.current), c.expected) << c.name;

  // The same tail word under another id goes by its text, unless the withheld tokens already
  // hold it near the boundary.
  const Side current{{13, 5}, {31, 40}, {M + "c", M + "d"}};
  EXPECT_EQ(align(previous, 2, current), (std::pair{0, 1}));
  EXPECT_EQ(align(previous, 2, current, {{}, {30}, {M + "c"}}), (std::pair{0, 0}));
}

TEST(SeamOverlap, DuplicatedLeadingTokens) {
  const Side words{{1, 2, 3}, {10, 12, 14}, {M + "the", M + "cat", M + "sat"}};
  struct Case {
    std::string name;
    Side previous;
    int considered;
    Side current;
    int expected;
  };
  const std::vector<Case> cases = {
      {"repeated words", words, 3, {{2, 3, 4}, {12, 14, 16}, {M + "cat", M + "sat", M + "on"}}, 2},
      {"nothing considered", words, 0, {{2}, {12}, {M + "cat"}}, 0},
      {"empty current", words, 3, {{}, {}, {}}, 0},
      {"no repeat", words, 3, {{7}, {16}, {M + "dog"}}, 0},
      // The same id as the last considered token counts even without text...
      {"same token, empty pieces", {{1, 2}, {10, 20}, {M + "a", ""}}, 2, {{2}, {24}, {""}}, 1},
      // ...but not more than 5 frames after it.
      {"same token too late", {{1, 2}, {10, 20}, {M + "a", ""}}, 2, {{2}, {26}, {""}}, 0},
      {"unknown pieces only by id", {{1, 5}, {10, 20}, {M + "a", "<unk>"}}, 2, {{5}, {21}, {"<unk>"}}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(duplicatedLeadingTokenCount(c.previous.tokens(), c.considered, c.current.tokens(), 5), c.expected)
        << c.name;
  }
}

}  // namespace
}  // namespace sonwick
