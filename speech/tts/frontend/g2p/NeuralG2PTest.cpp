/*
 * Checks the greedy pick with small hand-written logits, covering ties, several rows, rows without
 * a finite score and empty dimensions.
 */
#include <gtest/gtest.h>

#include <limits>

#include "speech/tts/frontend/g2p/NeuralG2P.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;

TEST(NeuralG2PTest, GreedyTokenOfTheLastRow) {
  constexpr float minusInfinity = -std::numeric_limits<float>::infinity();
  const struct {
    ml::Shape shape;
    std::vector<float> values;
    // Ids count from the start of the last row: for {2, 3} the best score 3 lies at flat index 4,
    // so the token is 1.
    std::optional<int> token;
  } cases[] = {
      {{1, 3}, {5, 1, 2}, 0},
      {{1, 3}, {1, 2, 5}, 2},
      {{1, 3}, {1, 5, 5}, 1},  // the first of equal scores
      {{2, 3}, {9, 9, 9, 1, 3, 2}, 1},
      {{1, 2}, {minusInfinity, minusInfinity}, 0},
      {{1, 1}, {-7}, 0},
      {{1, 0}, {}, 0},
      {{0, 4}, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(neuralG2P::greedyToken(ml::MultiArray::fromFloats(c.shape, c.values)), c.token) << c.values.size();
  }
  EXPECT_EQ(neuralG2P::greedyToken(ml::MultiArray()), std::nullopt);
}

}  // namespace
}  // namespace sonwick
