// Cutting decoded windows into segments, the next seek, and the word-timing helpers.
#include "whisper/pipeline/SegmentSeeker.h"

#include <gtest/gtest.h>

#include "whisper/core/WhisperError.h"
#include "whisper/pipeline/ToneModels.h"

namespace murmel {
namespace {

const WhisperTokenizerWrapper& tokenizer() {
  static const WhisperTokenizerWrapper wrapper(BpeTokenizer::load(testing::toneFolder()), testing::toneFolder());
  return wrapper;
}

constexpr std::int64_t T = 50364, SOT = 50258, EOT = 50257, EN = 50259, TR = 50359;
std::int64_t ts(double seconds) { return T + static_cast<std::int64_t>(seconds / 0.02 + 0.5); }

DecodingResult decoded(std::vector<std::int64_t> tokens) {
  DecodingResult r;
  for (auto t : tokens) r.tokenLogProbs.push_back({{t, -0.1f}});
  r.tokens = std::move(tokens);
  return r;
}

TEST(SegmentSeeker, CutsWindowsIntoSegments) {
  const std::int64_t a = tokenizer().encode(" hello").front(), b = tokenizer().encode(" world").front(),
                     c = tokenizer().encode(" again").front();
  struct Case {
    const char* name;
    std::vector<std::int64_t> tokens;
    std::int64_t seek;
    std::vector<std::pair<float, float>> segments;
  };
  const std::vector<Case> cases = {
      {"single timestamp ending", {SOT, EN, TR, ts(0), a, ts(1), ts(1), b, ts(2), EOT}, 32000, {{0, 1}, {1, 2}}},
      {"neither ending", {SOT, EN, TR, ts(0), a, ts(1), ts(1), b, EOT}, 16000, {{0, 1}}},
      {"no timestamp ending", {SOT, EN, TR, ts(0), a, ts(1), ts(1), b, c, EOT}, 480000, {{0, 1}, {1, 1}}},
      {"no pair", {SOT, ts(0), a, ts(5), EOT}, 480000, {{0, 5}}},
      {"only the first timestamp", {SOT, ts(0), a, EOT}, 480000, {{0, 30}}},
      {"empty", {}, 480000, {{0, 30}}},
      {"same timestamp again", {SOT, EN, TR, ts(0), ts(0), a, ts(0), EOT}, 0, {{0, 0}, {0, 0}}},
  };
  const SegmentSeeker seeker;
  for (const auto& c : cases) {
    const auto [seek, segments] = seeker.findSeekPointAndSegments(decoded(c.tokens), DecodingOptions{}, 3, 0, 480000, 16000,
                                                                  T, EOT, tokenizer());
    EXPECT_EQ(seek, c.seek) << c.name;
    ASSERT_TRUE(segments) << c.name;
    ASSERT_EQ(segments->size(), c.segments.size()) << c.name;
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
      EXPECT_NEAR((*segments)[i].start, c.segments[i].first, 1e-4) << c.name;
      EXPECT_NEAR((*segments)[i].end, c.segments[i].second, 1e-4) << c.name;
      EXPECT_EQ((*segments)[i].id, 3 + static_cast<std::int64_t>(i)) << c.name;
    }
  }
  // Asked to skip special tokens, a segment's text holds none, the end of text (the first) included.
  DecodingOptions skipping;
  skipping.skipSpecialTokens = true;
  const auto texts = seeker.findSeekPointAndSegments(decoded({SOT, EN, TR, ts(0), a, ts(1), ts(1), b, c, EOT}), skipping, 0, 0,
                                                     480000, 16000, T, EOT, tokenizer());
  ASSERT_EQ(tokenizer().specialTokens().specialTokenBegin, EOT);
  ASSERT_TRUE(texts.second && texts.second->size() == 2u);
  EXPECT_EQ((*texts.second)[0].text, " hello");
  EXPECT_EQ((*texts.second)[1].text, " world again");

  auto silent = decoded({SOT, EOT});
  silent.noSpeechProb = 0.7f;
  silent.avgLogProb = -2;
  EXPECT_FALSE(seeker.findSeekPointAndSegments(silent, DecodingOptions{}, 0, 16000, 480000, 16000, T, EOT, tokenizer()).second);
}

TEST(SegmentSeeker, WordTimingHelpers) {
  const SegmentSeeker seeker;
  auto words = [](std::vector<std::pair<float, float>> spans, std::vector<std::string> texts = {}) {
    std::vector<WordTiming> out;
    for (std::size_t i = 0; i < spans.size(); ++i) out.push_back({i < texts.size() ? texts[i] : "w", {1}, spans[i].first, spans[i].second, 1});
    return out;
  };
  auto [median, max] = seeker.calculateWordDurationConstraints(words({{0, 0.2f}, {0, 0.4f}, {0, 0}, {0, 1.0f}}));
  EXPECT_FLOAT_EQ(median, 0.4f);
  EXPECT_FLOAT_EQ(max, 0.8f);
  // Words without a duration take no part in the median.
  std::tie(median, max) = seeker.calculateWordDurationConstraints(words({{0, 0.2f}, {0, 0.4f}, {1, 1}, {2, 2}}));
  EXPECT_FLOAT_EQ(median, 0.4f);
  std::tie(median, max) = seeker.calculateWordDurationConstraints(words({{0, 1.0f}, {0, 2.0f}}));
  EXPECT_FLOAT_EQ(median, 0.7f);
  std::tie(median, max) = seeker.calculateWordDurationConstraints({});
  EXPECT_EQ(median, 0);

  auto truncated = seeker.truncateLongWordsAtSentenceBoundaries(words({{0, 1}, {3, 4}, {3, 4}}, {"a", ".", "b"}), 0.8f);
  EXPECT_FLOAT_EQ(truncated[1].end, 3.8f);
  EXPECT_FLOAT_EQ(truncated[2].start, 3.2f);

  const std::string prepend = "\"'\u201c\u00a1\u00bf([{-", append = "\"'.\u3002,\uff0c!\uff01?\uff1f:\uff1a\u201d)]}\u3001";
  const auto attached = seeker.attachPunctuation(words({{0, 1}, {1, 2}, {2, 3}}, {" \"", " word", "."}), prepend, append);
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0].word, " \" word.");
  EXPECT_FLOAT_EQ(attached[0].start, 1);
  EXPECT_EQ(attached[0].tokens.size(), 3u);
  EXPECT_EQ(seeker.attachPunctuation(words({{0, 1}, {1, 2}}, {" ab", "cd"}), prepend, append).size(), 2u);
  EXPECT_TRUE(seeker.attachPunctuation(words({{0, 1}}, {"\""}), prepend, append).empty());

  const auto path = seeker.alignmentPath(quillory::ml::MultiArray::fromFloats({2, 3}, std::vector<float>{1, 0, 0, 0, 0, 1}));
  // A monotone path from the first token and frame to the last ones.
  ASSERT_FALSE(path.first.empty());
  EXPECT_EQ(path.first.front(), 0);
  EXPECT_EQ(path.second.front(), 0);
  EXPECT_EQ(path.first.back(), 1);
  EXPECT_EQ(path.second.back(), 2);
  EXPECT_TRUE(std::is_sorted(path.first.begin(), path.first.end()));
  EXPECT_TRUE(std::is_sorted(path.second.begin(), path.second.end()));
  EXPECT_THROW(seeker.alignmentPath(quillory::ml::MultiArray::fromFloats({3}, std::vector<float>{1, 2, 3})), WhisperError);
  EXPECT_TRUE(seeker.alignmentPath(quillory::ml::MultiArray({0, 5}, quillory::ml::ElementType::float32)).first.empty());
}

// Word timings placed into their segments, with a median of 0.5 s and a longest word of 1 s: special
// tokens never make a word; a short word's start moves back towards the end before it (the last
// word, else the last segment's end), the first word of all has none; a first word far past the
// last speech is cut to the longest word only when it is more than four medians past it; the
// segment's start moves to its first word's unless the word starts over half a second earlier
// and ends after it.
TEST(SegmentSeeker, WordTimingsMoveStartsAndEndsAtTheirThresholds) {
  const SegmentSeeker seeker;
  const std::int64_t a = tokenizer().encode(" hello").front(), b = tokenizer().encode(" world").front(),
                     c = tokenizer().encode(" again").front();
  const std::int64_t special = tokenizer().specialTokens().specialTokenBegin;
  auto segment = [](std::vector<std::int64_t> tokens, float start, float end) {
    TranscriptionSegment s;
    s.tokens = std::move(tokens);
    s.start = start;
    s.end = end;
    return s;
  };
  auto word = [](std::int64_t token, float start, float end) { return WordTiming{"w", {token}, start, end, 0.9f}; };

  // Short words: 0.1 s is under a quarter of the median.
  auto placed = seeker.updateSegmentsWithWordTimings(
      {segment({a, b, special}, 0.3f, 0.7f), segment({c}, 1.5f, 1.55f)},
      {word(a, 0.3f, 0.4f), word(special, 0.4f, 0.6f), word(b, 0.6f, 0.7f), word(c, 1.5f, 1.55f)}, 0, 0.3f, 0.5f, 1.0f,
      tokenizer());
  ASSERT_EQ(placed.size(), 2u);
  ASSERT_TRUE(placed[0].words && placed[1].words);
  ASSERT_EQ(placed[0].words->size(), 2u);  // the special token's word is dropped
  EXPECT_FLOAT_EQ((*placed[0].words)[0].start, 0.3f);
  EXPECT_FLOAT_EQ((*placed[0].words)[1].start, 0.4f);   // 0.6 less the 0.2 s gap (under half the median)
  EXPECT_FLOAT_EQ((*placed[1].words)[0].start, 1.25f);  // 1.5 less half the median
  EXPECT_FLOAT_EQ(placed[1].start, 1.25f);
  EXPECT_FLOAT_EQ(placed[0].end, 0.7f);

  const struct {
    const char* name;
    float segmentStart, wordStart, wordEnd, lastSpeech;
    float wantSegmentStart, wantWordStart;
  } cases[] = {
      {"four medians past the last speech", 0, 0.5f, 2.0f, 0, 0.5f, 0.5f},
      {"more than four medians", 0, 0.5f, 2.02f, 0, 1.02f, 1.02f},
      {"segment starts where its word ends", 1.0f, 0.4f, 1.0f, 0.9f, 0.4f, 0.4f},
      {"segment starts inside its word", 1.2f, 0.4f, 1.3f, 0.9f, 1.2f, 0.8f},
  };
  for (const auto& k : cases) {
    const auto out = seeker.updateSegmentsWithWordTimings({segment({a}, k.segmentStart, 2.5f)},
                                                          {word(a, k.wordStart, k.wordEnd)}, 0, k.lastSpeech, 0.5f, 1.0f,
                                                          tokenizer());
    ASSERT_TRUE(out[0].words && out[0].words->size() == 1u) << k.name;
    EXPECT_FLOAT_EQ(out[0].start, k.wantSegmentStart) << k.name;
    EXPECT_FLOAT_EQ((*out[0].words)[0].start, k.wantWordStart) << k.name;
  }
}

}  // namespace
}  // namespace murmel
