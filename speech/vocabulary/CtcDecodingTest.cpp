#include "speech/vocabulary/CtcDecoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "platform/files/PrivateTempDir.h"

namespace sonwick {
namespace {

constexpr float negInf = -std::numeric_limits<float>::infinity();

// Rows whose arg-max is the given id (0 elsewhere is far below).
CtcLogProbs rowsWithPeaks(const std::vector<int>& peaks, int width) {
  CtcLogProbs rows;
  for (int id : peaks) {
    std::vector<float> row(static_cast<std::size_t>(width), -10.0f);
    row[static_cast<std::size_t>(id)] = -0.1f;
    rows.push_back(row);
  }
  return rows;
}

TEST(CtcDecodingTest, TokenIdsBecomeWords) {
  const CtcVocabulary vocab{{1, "\u2581sun"}, {2, "ny"}, {3, "\u2581day"}, {4, "\u2581"}};
  EXPECT_EQ(decodeCtcTokenIds({1, 2, 3}, vocab), "sunny day");
  EXPECT_EQ(decodeCtcTokenIds({4}, vocab), "");
  EXPECT_EQ(decodeCtcTokenIds({9, 1, 9}, vocab), "sun");
}

TEST(CtcDecodingTest, LogAddExp) {
  EXPECT_EQ(logAddExp(negInf, -1.0f), -1.0f);
  EXPECT_EQ(logAddExp(-2.0f, negInf), -2.0f);
  EXPECT_NEAR(logAddExp(std::log(0.25f), std::log(0.5f)), std::log(0.75f), 1e-6);
}

TEST(CtcDecodingTest, GreedyCollapsesRepeatsButNotAcrossABlank) {
  const CtcVocabulary vocab{{5, "\u2581a"}, {7, "\u2581b"}};
  const int blank = 0;
  EXPECT_EQ(ctcGreedyDecode(rowsWithPeaks({5, 5, blank, 5, 7, 7}, 8), vocab, blank), "a a b");
  // Ties go to the lowest id; empty rows change nothing.
  CtcLogProbs tie{{-5, -5, -1, -1}, {}, {-5, -5, -1, -1}};
  EXPECT_EQ(ctcGreedyDecode(tie, CtcVocabulary{{2, "x"}, {3, "y"}}, 0), "x");
}

TEST(CtcDecodingTest, ArrayFormsReadThroughStridesAndRefuseBadShapes) {
  namespace ml = quillory::ml;
  const CtcVocabulary vocab{{1, "\u2581a"}, {2, "\u2581b"}};
  // A [1, 3, 3] view over a [1, 3, 4] buffer: rows 4 floats apart, the 4th value is padding that
  // would be read as the next row's first value by a dense reading.
  std::vector<float> storage{-9, -0.1f, -9, 0, /**/ -0.1f, -9, -9, 0, /**/ -9, -9, -0.1f, 0};
  const auto view = ml::MultiArray::wrap(storage.data(), storage.size() * sizeof(float), {1, 3, 3},
                                         ml::ElementType::float32, {12, 4, 1}, nullptr);
  EXPECT_EQ(ctcGreedyDecode(view, vocab, 0), "a b");
  EXPECT_EQ(ctcBeamSearch(view, vocab, nullptr, 4, 0, 0, 0, 3), "a b");

  // A single frame is read like any other.
  const auto oneFrame = ml::MultiArray::wrap(storage.data(), 4 * sizeof(float), {1, 1, 3}, ml::ElementType::float32,
                                             {4, 4, 1}, nullptr);
  EXPECT_EQ(ctcGreedyDecode(oneFrame, vocab, 0), "a");

  using ::testing::StrEq;
  using ::testing::ThrowsMessage;
  // A view whose rows reach past its storage is refused when it is made.
  EXPECT_THROW(ml::MultiArray::wrap(storage.data(), 8 * sizeof(float), {1, 3, 3}, ml::ElementType::float32, {12, 4, 1},
                                    nullptr),
               std::invalid_argument);
  const std::string notRank3 = "CTC log-probabilities must be a float32 array of shape [1, T, V]";
  EXPECT_THAT([&] { ctcGreedyDecode(ml::MultiArray::fromFloats({3, 3}, std::span<const float>(storage.data(), 9)), vocab, 0); },
              ThrowsMessage<CtcDecodingError>(StrEq(notRank3)));
  EXPECT_THAT([&] { ctcGreedyDecode(ml::MultiArray({1, 2, 2}, ml::ElementType::int32), vocab, 0); },
              ThrowsMessage<CtcDecodingError>(StrEq(notRank3)));
  // A row shorter than the first is refused by the beam search.
  EXPECT_THAT([&] { ctcBeamSearch(CtcLogProbs{{-1, -1, -1}, {-1}}, vocab, nullptr, 2, 0, 0, 0, 2); },
              ThrowsMessage<CtcDecodingError>(StrEq("a CTC frame holds fewer values than the first frame")));
}

TEST(CtcDecodingTest, BeamSearchEdgeCases) {
  const CtcVocabulary vocab{{1, "\u2581a"}};
  EXPECT_EQ(ctcBeamSearch(CtcLogProbs{}, vocab, nullptr, 4, 0, 0, 0, 2), "");
  EXPECT_EQ(ctcBeamSearch(CtcLogProbs{{}}, vocab, nullptr, 4, 0, 0, 0, 2), "");
  const auto rows = rowsWithPeaks({1, 0, 1}, 2);
  EXPECT_EQ(ctcBeamSearch(rows, vocab, nullptr, 0, 0, 0, 0, 2), "");
  EXPECT_EQ(ctcBeamSearch(rows, vocab, nullptr, 4, 0, 0, 0, 0), "");
  EXPECT_EQ(ctcBeamSearch(rows, vocab, nullptr, 4, 0, 0, 0, 1), "a a");
}

// The probability of each collapsed label sequence, summed over every alignment.
std::map<std::vector<int>, double> bruteForcePrefixes(const CtcLogProbs& rows, int blank) {
  std::map<std::vector<int>, double> totals;
  const int width = static_cast<int>(rows.front().size());
  std::vector<int> path(rows.size());
  std::function<void(std::size_t, double)> walk = [&](std::size_t t, double p) {
    if (t == rows.size()) {
      std::vector<int> collapsed;
      int previous = -2;
      for (int id : path) {
        if (id != blank && id != previous) collapsed.push_back(id);
        previous = id;
      }
      totals[collapsed] += p;
      return;
    }
    for (int v = 0; v < width; ++v) {
      path[t] = v;
      walk(t + 1, p * std::exp(static_cast<double>(rows[t][static_cast<std::size_t>(v)])));
    }
  };
  walk(0, 1.0);
  return totals;
}

TEST(CtcDecodingTest, AWideBeamFindsTheMostProbableLabelSequence) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(0.05f, 1.0f);
  const CtcVocabulary vocab{{1, "\u2581a"}, {2, "\u2581b"}, {3, "c"}};
  for (int trial = 0; trial < 20; ++trial) {
    CtcLogProbs rows(6, std::vector<float>(4));
    for (auto& row : rows) {
      float sum = 0;
      for (auto& v : row) sum += (v = uniform(random));
      for (auto& v : row) v = std::log(v / sum);
    }
    const auto totals = bruteForcePrefixes(rows, 0);
    const auto best = std::max_element(totals.begin(), totals.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // 4^6 alignments collapse to fewer than 1,000 prefixes: a beam that keeps them all is exact.
    EXPECT_EQ(ctcBeamSearch(rows, vocab, nullptr, 1000, 0, 0, 0, 3), decodeCtcTokenIds(best->first, vocab))
        << "trial " << trial;
  }
}

TEST(CtcDecodingTest, TheLanguageModelScoresEachWordWhenItEnds) {
  quillory::files::PrivateTempDir dir("ctc-lm");
  const auto path = dir.path() / "lm.arpa";
  // "the cat" is likely; "the hat" is not, though the audio slightly prefers "hat".
  std::ofstream(path) << "\\1-grams:\n-1 the\n-1 cat\n-4 hat\n\\2-grams:\n-0.1 the cat\n\\end\\\n";
  const auto lm = ARPALanguageModel::load(path);
  const CtcVocabulary vocab{{1, "\u2581the"}, {2, "\u2581c"}, {3, "\u2581h"}, {4, "at"}};
  CtcLogProbs rows{{-9, -0.01f, -9, -9, -9}, {-9, -9, -0.8f, -0.6f, -9}, {-9, -9, -9, -9, -0.01f}};
  EXPECT_EQ(ctcBeamSearch(rows, vocab, nullptr, 8, 0, 0, 0, 4), "the hat");
  EXPECT_EQ(ctcBeamSearch(rows, vocab, &lm, 8, 1.0f, 0, 0, 4), "the cat");
  // A large word bonus does not change which word wins: both paths have two words.
  EXPECT_EQ(ctcBeamSearch(rows, vocab, &lm, 8, 1.0f, 5.0f, 0, 4), "the cat");
}

}  // namespace
}  // namespace sonwick
