/*
 * Checks the piece and word rules on small hand-written piece lists, and the text conversion also
 * on a full vocabulary read from the tone model folder. Most tests run tables of cases through one
 * function and print an input on failure, so that the failing row can be found. The expected
 * values fix the edges of each rule: joiners before punctuation, limits that cut a word, and lists
 * of unequal length.
 */
#include "speech/asr/parakeet/TokenText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "speech/asr/parakeet/AsrModels.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/asr/parakeet/WordBoundaryMark.h"

namespace sonwick {
namespace {

using namespace TokenText;
using Pieces = std::vector<std::string>;
using testing::M;

TEST(TokenText, TextFromARealSizeVocabulary) {
  const Vocabulary vocabulary = AsrModels::loadVocabulary(testing::toneModelFolder() / "parakeet_vocab.json");
  // Fatal checks: the id list below relies on 0 being the unknown token and on 9999 lying beyond
  // the 8192 entries.
  ASSERT_EQ(vocabulary.size(), 8192u);
  ASSERT_EQ(vocabulary.at(0), "<unk>");
  // Word starts, continuations, the joiners, "<unk>", an unknown id and sentence punctuation.
  const std::vector<int> ids{1001, 0, 1002, 1003, 1202, 1005, 9999, 1, 1200, 3, 7883, 7956};
  // The pieces of ids 1 and 3 are taken from the loaded file instead of being spelled out. Ids 0
  // and 9999 leave no trace in the result.
  const std::string expected = "hello world, again " + vocabulary.at(1).substr(M.size()) + "'" + vocabulary.at(3) + ".?";
  EXPECT_EQ(convertTokensToText(ids, vocabulary), expected);
  EXPECT_EQ(convertTokensToText(std::vector<int>{0, 0}, vocabulary), "");
  EXPECT_EQ(convertTokensToText(std::vector<int>{}, vocabulary), "");
  EXPECT_EQ(convertTokensToText(std::vector<int>{1001}, Vocabulary{}), "");
  // Exactly three ids count as punctuation in this vocabulary; the first two also close the
  // sentence above.
  EXPECT_EQ(ASRConstants::punctuationTokenIds(vocabulary), (std::set<int>{7883, 7956, 8020}));

  // "at" has no boundary prefix and joins "c" to make "cat"; the unknown piece 5 and the absent id
  // 42 add nothing.
  const Vocabulary small{{1, M + "The"}, {2, M + "c"}, {3, "at"}, {4, "."}, {5, "<unk>"}};
  EXPECT_EQ(convertTokensToText(std::vector<int>{1, 2, 3, 4, 5, 42}, small), "The cat.");
}

TEST(TokenText, WordStartsAndEnds) {
  struct EndCase {
    Pieces pieces;
    std::size_t end;
  };
  // Rows are checked from piece 0. In the first, the apostrophe at 1 is followed by "t", so both
  // are taken and the end is 3; in the third, the hyphen is followed by a new word, so the end
  // stays at 1.
  for (const auto& c : {EndCase{{M + "don", "'", "t", M + "go"}, 3}, EndCase{{M + "well", ",", M + "then"}, 1},
                        EndCase{{M + "a", "-", M + "b"}, 1}, EndCase{{M + "a", "b", "c"}, 3}, EndCase{{M, "ab", "."}, 2},
                        // Each of the three joiners, one that leads into punctuation, and a dash that is none.
                        EndCase{{M + "well", "-", "known"}, 3}, EndCase{{M + "don", "\xE2\x80\x99", "t"}, 3},
                        EndCase{{M + "a", "'", ","}, 1}, EndCase{{M + "a", "\xE2\x80\x93", "b"}, 1}}) {
    EXPECT_EQ(wordEnd(0, c.pieces), c.end) << c.pieces[0];
  }
  struct StartCase {
    Pieces pieces;
    bool starts;
  };
  // Joiners with a prefix start a word only before a continuation, so "s" makes the row true and a
  // prefixed "s" makes it false.
  for (const auto& c : {StartCase{{M + "'", "s"}, true}, StartCase{{M + ",", "s"}, false}, StartCase{{M}, true},
                        StartCase{{"ab"}, false}, StartCase{{M + "'", M + "s"}, false}, StartCase{{" x"}, true},
                        StartCase{{M + "-", "s"}, true}, StartCase{{M + "\xE2\x80\x99", "s"}, true},
                        StartCase{{M + "\xE2\x80\x93", "s"}, false}}) {
    EXPECT_EQ(startsWord(0, c.pieces), c.starts) << c.pieces[0];
  }
  // "ing" has no prefix and is passed over as the tail of an earlier word, and the comma ends the
  // word that follows.
  EXPECT_EQ(firstWordPieces(Pieces{"ing", M + "cat", "s", ","}), (Pieces{M + "cat", "s"}));
  EXPECT_TRUE(firstWordPieces(Pieces{"ing", ","}).empty());
  EXPECT_EQ(wordCore(M + M + " x"), "x");
  EXPECT_EQ(wordCore("<unk>"), std::nullopt);
  EXPECT_EQ(wordCore(M), std::nullopt);
  EXPECT_TRUE(isPunctuationOnlyPiece(M + "..."));
  // Content is empty here, and a piece needs some punctuation to count as punctuation-only.
  EXPECT_FALSE(isPunctuationOnlyPiece(M));
}

TEST(TokenText, NormalisedWordsAndLooseMatches) {
  EXPECT_EQ(normalizedWordText(Pieces{M + "Don", "\xE2\x80\x99", "t", "."}), "don't");
  EXPECT_EQ(normalizedWordText(Pieces{M, "..."}), "");
  // Only the ends are stripped, so the hyphen inside survives while the exclamation mark goes.
  EXPECT_EQ(normalizedWordText(Pieces{M, "Well", "-", "known", "!"}), "well-known");
  struct Case {
    std::string a, b;
    bool match;
  };
  // "the" matches as a prefix of "then". "a" and "ab" are too short for the prefix rule but just
  // pass by distance, as 2 >= 2 * 1; "a" and "b" fail with 1 < 2, and "abc" and "xyz" with 3 < 6.
  for (const auto& c : {Case{"the", "then", true}, Case{"cat", "bat", true}, Case{"a", "b", false},
                        Case{"a", "ab", true}, Case{"", "x", false}, Case{"house", "mouse", true},
                        Case{"abc", "xyz", false}}) {
    EXPECT_EQ(wordsMatchLoosely(c.a, c.b), c.match) << c.a << " " << c.b;
  }
}

TEST(TokenText, SeamWordsCutIndicesAndStarts) {
  // The comma at index 2 belongs to no word, so the next word is found at index 3, where an
  // apostrophe is followed by "s".
  const Pieces pieces{M + "Hel", "lo", ",", M + "'", "s", M + "x", "y"};
  const std::vector<int> frames{10, 11, 12, 13, 14, 15, 16};
  // Leading punctuation leaves the normalised text; a limit cuts the last word.
  EXPECT_EQ(seamWords(pieces, frames, 100), (std::vector<SeamWord>{{"hello", 10, 0}, {"s", 13, 3}, {"xy", 15, 5}}));
  EXPECT_EQ(seamWords(pieces, frames, 6), (std::vector<SeamWord>{{"hello", 10, 0}, {"s", 13, 3}, {"x", 15, 5}}));
  // Two frames for seven pieces limit the search to the first two pieces, which still form the
  // whole of "hello".
  EXPECT_EQ(seamWords(pieces, std::vector<int>{10, 11}, 100), (std::vector<SeamWord>{{"hello", 10, 0}}));
  EXPECT_TRUE(seamWords(pieces, frames, 0).empty());

  // The only boundary is at index 0, which is reported as absent.
  EXPECT_EQ(lastWordStartIndex(Pieces{M + "a", "b"}), std::nullopt);
  EXPECT_EQ(lastWordStartIndex(Pieces{M + "a", M + "b", "c"}), 1u);
  const auto ja = AsrModelVersion::tdtJa;
  // The threshold is 31 - 12 = 19, and 20 at index 1 is the first frame to reach it.
  EXPECT_EQ(trailingCutIndex(Pieces(4), std::vector<int>{10, 20, 25, 31}, ja), 1u);
  // With the threshold at 29 both frames qualify, so the cut is at the start; the next line gets 0
  // because three pieces do not match two frames.
  EXPECT_EQ(trailingCutIndex(Pieces(2), std::vector<int>{40, 41}, ja), 0u);
  EXPECT_EQ(trailingCutIndex(Pieces(3), std::vector<int>{40, 41}, ja), 0u);
  // The frames are empty because this version cuts by word boundary and does not read them.
  EXPECT_EQ(trailingCutIndex(Pieces{M + "a", "b", M + "c", "d"}, {}, AsrModelVersion::v3), 2u);
  EXPECT_EQ(trailingCutIndex(Pieces{M + "a", "b"}, {}, std::nullopt), 0u);
  // The unknown piece is skipped and "ing" decides; below, the empty piece is skipped and the
  // prefixed one decides.
  EXPECT_TRUE(startsInsideWord(Pieces{"<unk>", "ing", M + "x"}, AsrModelVersion::v3));
  EXPECT_FALSE(startsInsideWord(Pieces{"", M + "x"}, AsrModelVersion::v3));
  EXPECT_FALSE(startsInsideWord(Pieces{"ing"}, ja));
  // A space is no punctuation, so it counts as letter-bearing although it holds no letter.
  for (const auto& [text, bearing] : std::vector<std::pair<std::string, bool>>{
           {"", false}, {".", false}, {"?!", false}, {"a.", true}, {" ", true}}) {
    EXPECT_EQ(containsNonPunctuation(text), bearing) << text;
  }
}

}  // namespace
}  // namespace sonwick
