// The logits filters and the token samplers on small logit vectors.
#include "whisper/pipeline/LogitsFilters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "whisper/core/WhisperError.h"
#include "whisper/pipeline/TokenSampler.h"
#include "tests/support/ErrorMatchers.h"

namespace murmel {
namespace {

namespace ml = quillory::ml;
constexpr float kInf = std::numeric_limits<float>::infinity();

// A tiny vocabulary: text 0..9, end 10, start 11, task tokens 12 (translate) and 13 (transcribe),
// no-timestamps 14, timestamps 15..19.
SpecialTokens tinyTokens() {
  // The ids keep the order the timestamp rule relies on: text below the end token, special tokens
  // above it, and timestamps from 15 to the end of the row. The whitespace token is an ordinary
  // text id.
  SpecialTokens s;
  s.endToken = s.specialTokenBegin = 10;
  s.startOfTranscriptToken = 11;
  s.translateToken = 12;
  s.transcribeToken = 13;
  s.noTimestampsToken = 14;
  s.timeTokenBegin = 15;
  s.whitespaceToken = 1;
  return s;
}

// Builds the [1, 1, V] array the filters and samplers take, with V being the number of values
// given.
ml::MultiArray logits(std::vector<float> values) {
  return ml::MultiArray::fromFloats({1, 1, static_cast<std::int64_t>(values.size())}, values);
}

// Reports each entry at -infinity, whether a filter wrote it or the case supplied it, so a row
// that starts with forbidden ids must list them in its expectation as well.
std::vector<int> forbidden(const ml::MultiArray& array) {
  std::vector<int> ids;
  const auto values = array.toFloats();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] == -kInf) ids.push_back(static_cast<int>(i));
  }
  return ids;
}

// One table drives all the filters: each case gives a filter, the tokens so far and a starting
// row, and names exactly the ids that must end up forbidden. Ids missing from the expected list
// are thereby checked to remain allowed.
TEST(LogitsFilters, ForbidTheirTokens) {
  struct Case {
    const char* name;
    std::shared_ptr<LogitsFiltering> filter;
    std::vector<std::int64_t> tokens;
    std::vector<float> values;
    std::vector<int> expected;
  };
  const std::vector<float> flat(20, 0.0f);
  std::vector<float> textFavoured = flat;
  // Five timestamps at 0 together reach only ln 5, about 1.61, so a text logit of 10 keeps the
  // likelihood comparison from forcing a timestamp. Cases on this row therefore show the pairing
  // and ordering rules alone.
  textFavoured[3] = 10;
  const auto s = tinyTokens();
  // The flat row does the opposite: 1.61 exceeds the best text logit of 0, so everything below 15
  // is forbidden. In the cases with a multilingual model, the start follows from the position of
  // token 13, not only from the number passed in.
  const std::vector<Case> cases = {
      {"suppress list", std::make_shared<SuppressTokensFilter>(std::vector<std::int64_t>{2, 5, 99}), {11}, flat, {2, 5}},
      {"blank at the first sample", std::make_shared<SuppressBlankFilter>(s, 3), {11, 13, 15}, flat, {1, 10}},
      {"blank later", std::make_shared<SuppressBlankFilter>(s, 3), {11, 13, 15, 4}, flat, {}},
      {"language only", std::make_shared<LanguageLogitsFilter>(std::set<std::int64_t>{12, 13}, 20, 0), {11}, flat,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19}},
      {"language, list too short", std::make_shared<LanguageLogitsFilter>(std::set<std::int64_t>{12}, 20, 2), {11}, flat, {}},
      {"language, list just long enough", std::make_shared<LanguageLogitsFilter>(std::set<std::int64_t>{12}, 20, 1), {11},
       flat, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19}},
      {"timestamps first", std::make_shared<TimestampRulesFilter>(s, 1, std::nullopt, true), {11, 13}, textFavoured, {14}},
      {"no task token", std::make_shared<TimestampRulesFilter>(s, 1, std::nullopt, true), {11, 4, 5}, textFavoured, {}},
      {"after a lone timestamp", std::make_shared<TimestampRulesFilter>(s, 2, std::nullopt, true), {11, 13, 17}, textFavoured,
       {14, 15, 16, 17, 18, 19}},
      {"after timestamp then text", std::make_shared<TimestampRulesFilter>(s, 2, std::nullopt, true), {11, 13, 17, 3},
       textFavoured, {14, 15, 16, 17}},
      {"after the first timestamp then text", std::make_shared<TimestampRulesFilter>(s, 2, std::nullopt, true),
       {11, 13, 15, 3}, textFavoured, {14, 15}},
      {"after text then timestamp", std::make_shared<TimestampRulesFilter>(s, 2, std::nullopt, true), {11, 13, 3, 17},
       textFavoured, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"timestamps more likely", std::make_shared<TimestampRulesFilter>(s, 2, std::nullopt, false), {11, 13}, flat,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      // The first timestamp token is a timestamp too: after text it opens a segment.
      {"after text then the first timestamp", std::make_shared<TimestampRulesFilter>(s, 2, std::nullopt, true),
       {11, 13, 3, 15}, textFavoured, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      // Timestamps exactly as likely as the best text token do not force a timestamp.
      {"timestamps as likely as text", std::make_shared<TimestampRulesFilter>(s, 2, std::nullopt, false), {11, 13},
       {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -kInf, -kInf, -kInf, -kInf}, {14, 16, 17, 18, 19}},
      {"language token 0", std::make_shared<LanguageLogitsFilter>(std::set<std::int64_t>{0, 3}, 5, 0), {11},
       std::vector<float>(5, 0.0f), {1, 2, 4}},
  };
  for (const auto& c : cases) {
    // Filters change the array in place, so each case gets a fresh one.
    auto array = logits(c.values);
    c.filter->filterLogits(array, c.tokens);
    EXPECT_EQ(forbidden(array), c.expected) << c.name;
  }
}

TEST(TokenSampler, GreedyAndRandomChoices) {
  DecodingOptions options;
  options.topK = 1;
  const std::vector<float> values = {0.5f, 3.0f, 1.0f, 2.0f};
  // The softmax denominator, computed in double as the reference for the reported log-probability:
  // the chosen logit 3.0 minus ln z.
  double z = 0;
  for (float v : values) z += std::exp(double(v));
  GreedyTokenSampler greedy(0, 3, options);
  // The sampled token is appended to the given ones. Token 1 has the largest logit and is not the
  // end token 3, so the sequence is not completed.
  auto result = greedy.update({7}, logits(values), {0.0f});
  EXPECT_EQ(result.tokens, (std::vector<std::int64_t>{7, 1}));
  EXPECT_NEAR(result.logProbs.back(), 3.0 - std::log(z), 1e-5);
  EXPECT_FALSE(result.completed);

  GreedyTokenSampler warm(0.5f, 1, options);  // topK 1 keeps the most likely token
  result = warm.update({}, logits(values), {});
  // At temperature 0.5 each logit doubles before the softmax, hence 3.0 becomes the 6.0 expected
  // below. Here token 1 is also the end token, so the same choice completes the sequence.
  double zHalf = 0;
  for (float v : values) zHalf += std::exp(double(v) / 0.5);
  EXPECT_EQ(result.tokens, (std::vector<std::int64_t>{1}));
  EXPECT_NEAR(result.logProbs.back(), 6.0 - std::log(zHalf), 1e-5);
  EXPECT_TRUE(result.completed);

  options.topK = 4;
  GreedyTokenSampler random(1.0f, 3, options);
  // Top-k of 4 covers the whole row, so the forbidden entries are among the candidates and only
  // their zero probability keeps them out. The draw is random, hence the repetition.
  for (int i = 0; i < 20; ++i) {
    const auto drawn = random.update({}, logits({-kInf, 0.0f, -kInf, 0.0f}), {}).tokens.back();
    EXPECT_TRUE(drawn == 1 || drawn == 3) << drawn;  // forbidden tokens are never drawn
  }
  using quillory::testing::throwsError;
  // Both the random and the greedy path must reject a row that offers no choice, with separate
  // messages for a row wholly forbidden and an empty one.
  for (auto* sampler : {&random, &greedy}) {
    EXPECT_THAT([&] { sampler->update({}, logits({-kInf, -kInf}), {}); },
                throwsError<WhisperError>(WhisperError::Kind::decodingFailed, "Sampling error: every token is forbidden"));
    EXPECT_THAT([&] { sampler->update({}, logits({}), {}); },
                throwsError<WhisperError>(WhisperError::Kind::decodingFailed, "Sampling error: the logits are empty"));
  }

  // With a fixed seed the draws follow the temperature-scaled distribution: probabilities 1:3 at
  // temperature 1 and 1:9 at 0.5, where greedy choice would never pick the less likely token.
  for (const auto& [temperature, low, high] : {std::tuple{1.0f, 35, 65}, std::tuple{0.5f, 8, 32}}) {
    GreedyTokenSampler seeded(temperature, 3, options, 42);
    int lessLikely = 0;
    for (int i = 0; i < 200; ++i) {
      // Logits 0 and ln 3 weigh 1:3; halving the temperature doubles them to 0 and ln 9, or 1:9.
      // Over 200 draws token 0 is then expected about 50 and 20 times, and the bounds leave 15 and
      // 12 either side.
      lessLikely += seeded.update({}, logits({0.0f, std::log(3.0f), -kInf}), {}).tokens.back() == 0 ? 1 : 0;
    }
    EXPECT_GE(lessLikely, low) << temperature;
    EXPECT_LE(lessLikely, high) << temperature;
  }

  // Finalizing appends the end token 3 only when the sequence does not already finish with it.
  EXPECT_EQ(greedy.finalize({}, {}).tokens, (std::vector<std::int64_t>{3}));
  EXPECT_EQ(greedy.finalize({5, 3}, {0, -1}).tokens, (std::vector<std::int64_t>{5, 3}));
  const auto finalized = greedy.finalize({5}, {-1});
  // The appended end token carries log-probability 0, which keeps both lists equally long without
  // changing their sum.
  EXPECT_EQ(finalized.logProbs, (std::vector<float>{-1, 0}));
  EXPECT_TRUE(finalized.completed);

  // Beam size times patience, cut to a whole number, must leave at least one candidate.
  EXPECT_THAT([] { BeamSearchTokenSampler(5, 3, 0.1f); },
              ::testing::ThrowsMessage<std::invalid_argument>(::testing::StrEq("Invalid beam size 5 or patience 0.1")));
  // 5 times 0.2 gives exactly one candidate, the smallest accepted, while 5 times 0.1 is cut to 0
  // and throws. 5 times 1.5 is 7.5, cut to 7.
  EXPECT_EQ(BeamSearchTokenSampler(5, 3, 0.2f).maxCandidates(), 1);
  EXPECT_EQ(BeamSearchTokenSampler(5, 3, 1.0f).maxCandidates(), 5);
  EXPECT_EQ(BeamSearchTokenSampler(5, 3, 1.5f).maxCandidates(), 7);
}

}  // namespace
}  // namespace murmel
