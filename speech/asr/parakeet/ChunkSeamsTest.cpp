// Seam merge, word de-duplication, vocabulary tables and gap-token extraction as tables of token
// lists. Timestamps are frames of 80 ms.
#include <gtest/gtest.h>

#include <cmath>

#include "speech/asr/parakeet/ChunkProcessor.h"
#include "speech/asr/parakeet/WordBoundaryMark.h"

namespace sonwick {
namespace {

using Tokens = ChunkProcessor::TokenList;
using Frames = ChunkProcessor::WindowFrames;
using testing::M;

// 1 and, 2 And, 3 the, 4 The, 5 ".", 6 New, 7 York, 8 end, 9 End, 10 ",", 11 cat, 12 ing, 13 sat, 14 dog,
// 15 a comma that carries the word mark
const Vocabulary kVocabulary = {{1, M + "and"}, {2, M + "And"}, {3, M + "the"},  {4, M + "The"},  {5, "."},
                                {6, M + "New"}, {7, "York"},    {8, M + "end"},  {9, M + "End"},  {10, ","},
                                {11, M + "cat"}, {12, "ing"},   {13, M + "sat"}, {14, M + "dog"},
                                {15, M + ","}};

// Tokens from (id, frame) pairs, confidence 0.9, duration 1.
Tokens T(std::initializer_list<std::pair<int, int>> items) {
  Tokens out;
  for (const auto& [id, frame] : items) out.push_back({id, frame, 0.9f, 1});
  return out;
}

// Confidence and duration are left out, so the comparisons below check ids and frames alone.
std::vector<std::pair<int, int>> pairsOf(const Tokens& tokens) {
  std::vector<std::pair<int, int>> out;
  for (const auto& t : tokens) out.emplace_back(t.token, t.timestamp);
  return out;
}

// The frames in the expected lists show which window a token came from, since the two windows
// usually place the same word a frame apart. No window frames are passed, so a matched token keeps
// the previous window's time.
TEST(ChunkSeams, MergeCases) {
  const auto wordStarts = ChunkProcessor::boundaryTokenIds(kVocabulary);
  const auto fold = ChunkProcessor::caseFoldMap(kVocabulary);
  const auto punctuation = ChunkProcessor::punctuationOnlyTokenIds(kVocabulary);
  struct Case {
    std::string name;
    Tokens previous, current;
    // When false, tokens are compared by id alone, so "and" and "And" do not pair.
    bool withFold;
    std::vector<std::pair<int, int>> expected;
  };
  // In "aligned run" the words cat, sat and dog form a run of 3 against a needed 4 / 2 = 2; "the"
  // comes from before the first match and "end" from after the last. In "no fold" the middle is
  // 9.28 s, so the previous window gives frames 100 and 110 and the current one 121 and 130.
  const std::vector<Case> cases = {
      {"empty previous", {}, T({{11, 5}}), true, {{11, 5}}},
      {"empty current", T({{11, 5}}), {}, true, {{11, 5}}},
      {"no overlap: plain append", T({{11, 124}}), T({{13, 126}}), true, {{11, 124}, {13, 126}}},
      {"no overlap: a repeated full stop once", T({{11, 100}, {5, 110}}), T({{5, 112}, {13, 120}}), true,
       {{11, 100}, {5, 110}, {13, 120}}},
      // A full stop ending at 12.08 s grazes a current window whose first word starts at 12.0 s.
      {"grazing full stop dropped", T({{11, 124}, {5, 150}}), T({{13, 150}, {14, 160}}), true,
       {{11, 124}, {13, 150}, {14, 160}}},
      {"aligned run", T({{3, 100}, {11, 110}, {13, 120}, {14, 130}}), T({{11, 111}, {13, 121}, {14, 131}, {8, 140}}),
       true, {{3, 100}, {11, 110}, {13, 120}, {14, 130}, {8, 140}}},
      {"case-folded ids align", T({{11, 100}, {1, 110}, {3, 120}}), T({{2, 111}, {4, 121}, {14, 130}}), true,
       {{11, 100}, {1, 110}, {3, 120}, {14, 130}}},
      // Without the fold nothing matches: the midpoint (between 9.68 s and 8.88 s) cut decides.
      {"no fold: midpoint cut", T({{11, 100}, {1, 110}, {3, 120}}), T({{2, 111}, {4, 121}, {14, 130}}), false,
       {{11, 100}, {1, 110}, {4, 121}, {14, 130}}},
      // One token in the previous region cannot be aligned: the midpoint cut keeps "cat" and "dog".
      {"one token in the previous region: midpoint cut", T({{11, 50}, {13, 120}}), T({{13, 118}, {14, 130}}), true,
       {{11, 50}, {14, 130}}},
      // The previous window ended inside "New York": the cut keeps its "New" and finishes the word.
      {"midpoint cut finishes a word cut short", T({{11, 50}, {6, 124}}), T({{6, 124}, {7, 130}, {14, 140}}), true,
       {{11, 50}, {6, 124}, {7, 130}, {14, 140}}},
  };
  // The match tolerance is half the overlap (1.0 s), exclusive.
  const auto at = [](int id, double start) { return ChunkProcessor::IndexedToken{0, {id, 0, 1, 0}, start, start + 0.08}; };
  // The starts are 0.96 s apart, or 12 frames; the next line has 13 frames, the first whole frame
  // count beyond the limit.
  EXPECT_TRUE(ChunkProcessor::tokensMatch(at(11, 8.0), at(11, 8.96), std::nullopt, 1.0));
  EXPECT_FALSE(ChunkProcessor::tokensMatch(at(11, 8.0), at(11, 9.04), std::nullopt, 1.0));
  EXPECT_FALSE(ChunkProcessor::tokensMatch(at(11, 8.0), at(11, 9.0), std::nullopt, 1.0));
  // Equal times do not help when the ids differ and there is no fold map; the same pair matches
  // once the map is given.
  EXPECT_FALSE(ChunkProcessor::tokensMatch(at(1, 8.0), at(2, 8.0), std::nullopt, 1.0));
  EXPECT_TRUE(ChunkProcessor::tokensMatch(at(1, 8.0), at(2, 8.0), fold, 1.0));
  for (const auto& c : cases) {
    // An overlap of 2.0 s makes the tolerance 1.0 s and widens each region by 25 frames.
    const Tokens merged = ChunkProcessor::mergeSeam(c.previous, c.current, wordStarts,
                                                    c.withFold ? fold : std::nullopt, punctuation, std::nullopt, 2.0);
    EXPECT_EQ(pairsOf(merged), c.expected) << c.name;
  }
}

// The pairs are written by hand, so these checks cover the assembly apart from the search for
// matches. Tokens that no match would ever pair can therefore stand between two pairs.
TEST(ChunkSeams, AssemblyFromPairs) {
  const auto wordStarts = ChunkProcessor::boundaryTokenIds(kVocabulary);
  // The region spans the whole list, so a position in the region equals the index in the list and
  // the pairs can be read as plain list indices.
  const auto region = [](const Tokens& list) {
    std::vector<ChunkProcessor::IndexedToken> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      out.push_back({static_cast<int>(i), list[i], list[i].timestamp * 0.08, list[i].timestamp * 0.08 + 0.08});
    }
    return out;
  };
  // Between two matches: 2 previous against 2 current tokens keeps the previous run, 2 against 3
  // takes the current one.
  const Tokens p = T({{11, 10}, {3, 11}, {14, 12}, {13, 20}});
  // Both runs hold two tokens, and the tie keeps "the" and "dog" of the previous window.
  const Tokens c2 = T({{11, 10}, {1, 11}, {8, 12}, {13, 20}});
  // One more token between the matches is enough for the current run to replace the previous one
  // entirely; the two runs are not mixed.
  const Tokens c3 = T({{11, 10}, {1, 11}, {8, 12}, {6, 13}, {13, 20}});
  EXPECT_EQ(pairsOf(ChunkProcessor::assembleSeamMerge({{0, 0}, {3, 3}}, region(p), region(c2), p, c2, wordStarts,
                                                      std::nullopt)),
            (std::vector<std::pair<int, int>>{{11, 10}, {3, 11}, {14, 12}, {13, 20}}));
  EXPECT_EQ(pairsOf(ChunkProcessor::assembleSeamMerge({{0, 0}, {3, 4}}, region(p), region(c3), p, c3, wordStarts,
                                                      std::nullopt)),
            (std::vector<std::pair<int, int>>{{11, 10}, {1, 11}, {8, 12}, {6, 13}, {13, 20}}));
  // With window frames a current run is clamped between the two matched timestamps.
  const Tokens cOut = T({{11, 10}, {1, 5}, {8, 25}, {6, 13}, {13, 20}});
  // The matches lie at frames 10 and 20, so 5 rises to 10, 25 falls to 20 and 13 stays. The clamp
  // works token by token and does not sort the run.
  EXPECT_EQ(pairsOf(ChunkProcessor::assembleSeamMerge({{0, 0}, {3, 4}}, region(p), region(cOut), p, cOut,
                                                      wordStarts, std::pair{Frames{0, 30}, Frames{0, 40}})),
            (std::vector<std::pair<int, int>>{{11, 10}, {1, 10}, {8, 20}, {6, 13}, {13, 20}}));
  // The last match inside a word the current window continues: the word comes whole from it.
  const Tokens pw = T({{11, 10}, {6, 20}, {12, 21}});
  const Tokens cw = T({{11, 10}, {6, 20}, {7, 21}, {14, 30}});
  // The last match is "New" and the current window goes on with "York", which is no word start.
  // "New" is dropped from the result and the current list is appended from its own "New", so the
  // previous window's "ing" does not appear.
  EXPECT_EQ(pairsOf(ChunkProcessor::assembleSeamMerge({{0, 0}, {1, 1}}, region(pw), region(cw), pw, cw, wordStarts,
                                                      std::nullopt)),
            (std::vector<std::pair<int, int>>{{11, 10}, {6, 20}, {7, 21}, {14, 30}}));
  // Nothing after the last match: the result ends with it.
  EXPECT_EQ(pairsOf(ChunkProcessor::assembleSeamMerge({{0, 0}}, region(p), region(T({{11, 10}})), p, T({{11, 10}}),
                                                      wordStarts, std::nullopt)),
            (std::vector<std::pair<int, int>>{{11, 10}}));
}

// With an overlap of 2.0 s, two words may start at most 25 frames apart to count as a repeat.
TEST(ChunkSeams, CaseOnlyRepeatsAreRemoved) {
  struct Case {
    std::string name;
    Tokens tokens;
    std::vector<int> expected;
  };
  // The capitalised form goes whichever comes first. The full stop joins "end" into one word that
  // closes a sentence, so the capital after it is legitimate. The comma with its own word mark is
  // a word with an empty core, and "And" is then compared with the comma instead of "and".
  const std::vector<Case> cases = {
      {"and And: the later goes", T({{1, 10}, {2, 15}, {14, 20}}), {1, 14}},
      {"The the: the earlier goes", T({{4, 10}, {3, 15}, {14, 20}}), {3, 14}},
      {"exact repeat stays", T({{1, 10}, {1, 15}}), {1, 1}},
      {"a sentence end between them", T({{8, 10}, {5, 11}, {9, 15}}), {8, 5, 9}},
      {"too far apart (31 frames)", T({{2, 10}, {1, 41}}), {2, 1}},
      {"a punctuation word keeps them apart", T({{1, 10}, {15, 12}, {2, 14}}), {1, 15, 2}},
      {"one token", T({{1, 10}}), {1}},
  };
  for (const auto& c : cases) {
    std::vector<int> ids;
    for (const auto& t : ChunkProcessor::dedupeSeamWords(c.tokens, kVocabulary, 2.0)) ids.push_back(t.token);
    EXPECT_EQ(ids, c.expected) << c.name;
  }
  // These two tokens would shrink to one with the vocabulary; without it no text can be compared
  // and both stay.
  EXPECT_EQ(ChunkProcessor::dedupeSeamWords(T({{1, 10}, {2, 15}}), {}, 2.0).size(), 2u);
}

// Checks the tables derived from a vocabulary, then the word keys and spans that are built on
// them.
TEST(ChunkSeams, VocabularyTablesAndKeys) {
  // The entries cover a word in three cases, one without a lower-case form, a bare word mark, a
  // marked comma, a word split around an apostrophe, and a pair that differs by an accent as well
  // as by case.
  const Vocabulary v = {{5, M + "The"}, {9, M + "the"}, {12, M + "THE"}, {7, "Rome"}, {3, "ROME"},
                        {20, M},        {21, M + ","},  {22, "'"},       {23, "t"},    {24, M + "don"},
                        {25, M + "dont"}, {26, M + "Café"}, {27, M + "cafe"}};
  const auto fold = ChunkProcessor::caseFoldMap(v);
  ASSERT_TRUE(fold);
  // Ids 5 and 12 both lead to 9, the lower-case "the".
  EXPECT_EQ(fold->at(5), 9);
  EXPECT_EQ(fold->at(12), 9);
  // No lower-case "rome" exists, so both spellings share id 3, which also maps to itself. Two ids
  // match when they map to the same value, so which one stands for the group does not matter to
  // tokensMatch.
  EXPECT_EQ(fold->at(7), 3);
  EXPECT_EQ(fold->at(3), 3);
  // No two entries differ by case alone, so there is no map at all rather than an empty one.
  EXPECT_FALSE(ChunkProcessor::caseFoldMap({{1, M + "a"}, {2, M + "b"}}));
  EXPECT_FALSE(ChunkProcessor::boundaryTokenIds({}));
  EXPECT_FALSE(ChunkProcessor::punctuationOnlyTokenIds({}));
  const auto starts = ChunkProcessor::boundaryTokenIds(v);
  // The bare mark is in the boundary set and in the punctuation set as well, yet isWordStart
  // refuses it. Membership in the boundary set is thus not enough to start a word with text.
  EXPECT_TRUE(starts->contains(20));
  EXPECT_TRUE(ChunkProcessor::punctuationOnlyTokenIds(v)->contains(20));
  EXPECT_FALSE(ChunkProcessor::isWordStart(20, starts, v));
  EXPECT_TRUE(ChunkProcessor::isWordStart(24, starts, v));
  EXPECT_FALSE(ChunkProcessor::isWordStart(23, starts, v));
  // Keys ignore case and accents, and the next check shows that they also ignore the apostrophe
  // and the way a word is split into pieces.
  EXPECT_EQ(ChunkProcessor::wordKey({26}, v), ChunkProcessor::wordKey({27}, v));
  EXPECT_EQ(ChunkProcessor::wordKey({24, 22, 23}, v), ChunkProcessor::wordKey({25}, v));
  // An id outside the vocabulary still gets a key, made from its number, so unknown tokens remain
  // distinct from one another.
  EXPECT_EQ(ChunkProcessor::wordKey({99}, v), "#99");

  // Each time is raised to the highest one before it: 3 becomes 5 and 6 becomes 7. No token is
  // moved or removed.
  EXPECT_EQ(pairsOf(ChunkProcessor::makeTimestampsNonDecreasing(T({{1, 5}, {1, 3}, {1, 7}, {1, 6}}))),
            (std::vector<std::pair<int, int>>{{1, 5}, {1, 5}, {1, 7}, {1, 7}}));
  // Spans are half-open index ranges. The leading "t" is no word start but still gets a span of
  // its own, so the spans cover the list without a gap.
  const auto spans = ChunkProcessor::wordSpans(T({{23, 1}, {24, 2}, {22, 3}, {23, 4}, {9, 5}}), starts, v);
  EXPECT_EQ(spans, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {1, 4}, {4, 5}}));
  // Stepping back from a final comma anchors on the word before it.
  const Tokens words = T({{24, 10}, {22, 11}, {23, 12}, {21, 13}});
  // The time in the result is that of the word's first piece, frame 10, not that of the piece next
  // to the comma.
  EXPECT_EQ(ChunkProcessor::wordAround(words, 3, -1, starts, v),
            (ChunkProcessor::WordAt{ChunkProcessor::wordKey({25}, v), 10}));
}

// The gap runs from frame 105 up to but not including 135, between a known word on each side. Each
// case shows what survives from a fresh decoding of that stretch.
TEST(ChunkSeams, GapTokensKeepWholeNewWordsInsideTheGap) {
  const auto starts = ChunkProcessor::boundaryTokenIds(kVocabulary);
  // The lead word "cat" lies 3 frames before the gap, so a different word inside the gap is never
  // closer to it than the 3-frame limit.
  const ChunkProcessor::WordAt lead{ChunkProcessor::wordKey({11}, kVocabulary), 102};
  // The tail word "dog" lies inside the gap, so decoded words can approach it closely and be taken
  // for a repeat of it.
  const ChunkProcessor::WordAt tail{ChunkProcessor::wordKey({14}, kVocabulary), 130};
  // Two frames nearer than lead, which makes a distance of 2 frames reachable at 106, inside the
  // gap.
  const ChunkProcessor::WordAt nearLead{ChunkProcessor::wordKey({11}, kVocabulary), 104};
  struct Case {
    std::string name;
    Tokens decoded;
    std::optional<ChunkProcessor::WordAt> lead;
    std::vector<std::pair<int, int>> expected;
  };
  // Frame 105 itself counts as inside when there is no lead word and as outside when there is one.
  // In the overrunning case "York" at 135 is past the end, so "New" at 125 goes with it; at 134
  // both stay.
  const std::vector<Case> cases = {
      {"nothing decoded", {}, lead, {}},
      {"only outside the gap", T({{11, 90}, {14, 131}}), lead, {}},
      {"the tail word again after a new word", T({{11, 102}, {13, 115}, {14, 130}}), lead, {{13, 115}}},
      {"on the gap start only without a lead word", T({{13, 105}}), std::nullopt, {{13, 105}}},
      {"on the gap start with a lead word", T({{13, 105}, {3, 110}}), lead, {{3, 110}}},
      // A word continued past the gap's end is removed whole.
      {"a word overrunning the gap", T({{13, 110}, {6, 125}, {7, 135}}), lead, {{13, 110}}},
      {"a word completed on the last gap frame", T({{13, 110}, {6, 125}, {7, 134}}), lead, {{13, 110}, {6, 125},
                                                                                              {7, 134}}},
      {"the lead word 5 frames off goes only by its key", T({{11, 107}, {3, 110}}), lead, {{3, 110}}},
      {"another word 5 frames off stays", T({{13, 107}, {3, 110}}), lead, {{13, 107}, {3, 110}}},
      // The neighbours' distances at their limits: under 3 frames any word goes, 3 to 6 frames
      // only the same word, from 7 frames none.
      {"another word 2 frames from the lead word goes", T({{13, 106}, {3, 110}}), nearLead, {{3, 110}}},
      {"another word 3 frames from the lead word stays", T({{13, 107}, {3, 110}}), nearLead, {{13, 107}, {3, 110}}},
      {"the lead word 6 frames off goes", T({{11, 110}, {3, 112}}), nearLead, {{3, 112}}},
      {"the lead word 7 frames off stays", T({{11, 111}, {3, 112}}), nearLead, {{11, 111}, {3, 112}}},
      {"another word 2 frames from the tail word goes", T({{13, 110}, {3, 128}}), lead, {{13, 110}}},
      {"another word 3 frames from the tail word stays", T({{13, 110}, {3, 127}}), lead, {{13, 110}, {3, 127}}},
      {"the tail word 6 frames off goes", T({{13, 110}, {14, 124}}), lead, {{13, 110}}},
      {"the tail word 7 frames off stays", T({{13, 110}, {14, 123}}), lead, {{13, 110}, {14, 123}}},
      // Punctuation completes the last word only when a continuation piece follows it.
      {"punctuation inside the last word", T({{13, 110}, {10, 134}, {12, 134}}), lead, {{13, 110}, {10, 134}, {12, 134}}},
      {"punctuation before a word start", T({{13, 110}, {10, 134}, {3, 134}}), lead, {{13, 110}}},
      {"trailing full stops shrink to one", T({{13, 110}, {5, 111}, {5, 112}, {5, 113}}), lead,
       {{13, 110}, {5, 111}}},
  };
  for (const auto& c : cases) {
    // The four lists are parallel and all come from the same tokens, so their entries line up by
    // position. The tail word is the same in each case, while the lead word may be absent.
    const Tokens out = ChunkProcessor::gapTokens(
        ChunkProcessor::unzipTokenIds(c.decoded), ChunkProcessor::unzipTimestamps(c.decoded),
        ChunkProcessor::unzipConfidences(c.decoded), ChunkProcessor::unzipDurations(c.decoded), 105, 135, c.lead, tail,
        starts, kVocabulary);
    EXPECT_EQ(pairsOf(out), c.expected) << c.name;
  }
  const auto confident = [](std::vector<float> values) {
    Tokens tokens;
    for (const float v : values) tokens.push_back({1, 0, v, 0});
    return ChunkProcessor::medianConfidencePasses(tokens);
  };
  // Sorted, the values are 0.1, 0.2, 0.7 and 0.9. With an even count the upper of the two middle
  // values decides; their mean of 0.45 would fail against the limit of 0.7.
  EXPECT_TRUE(confident({0.9f, 0.2f, 0.7f, 0.1f}));
  EXPECT_FALSE(confident({0.69f}));
  EXPECT_TRUE(confident({0.7f}));  // the limit itself passes
  // No tokens means no confidence, so an empty list fails rather than passing by default.
  EXPECT_FALSE(confident({}));
  // This is the shortest quiet stretch that counts: one sample fewer is refused below although it
  // is just as silent.
  std::vector<float> quiet(7680, 0.0f);
  EXPECT_TRUE(ChunkProcessor::hasTrailingSilence(quiet, 0.001f));
  EXPECT_FALSE(ChunkProcessor::hasTrailingSilence(std::span(quiet).first(7679), 0.001f));
  // A single loud sample inside the stretch is enough to break the silence.
  quiet[3000] = 1.0f;
  EXPECT_FALSE(ChunkProcessor::hasTrailingSilence(quiet, 0.001f));
  // Blocks exactly at the threshold are not below it.
  const std::vector<float> level(7680, 0.5f);
  EXPECT_FALSE(ChunkProcessor::hasTrailingSilence(level, 0.5f));
  // The next float above 0.5 is the smallest threshold that the level lies below, which pins the
  // comparison as strict.
  EXPECT_TRUE(ChunkProcessor::hasTrailingSilence(level, std::nextafter(0.5f, 1.0f)));
}

}  // namespace
}  // namespace sonwick
