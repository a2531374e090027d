// The English entries: spoken to written over the grammars, and written to spoken on both roads
// (the finite-state grammars and the hand-written classes) where the words around a number
// decide its reading.
#include "textnorm/api/Nemo.h"
#include "textnorm/api/TakenString.h"
#include "textnorm/core/ReadingCueCases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textnorm::testing::taken;

std::string repeated(std::string_view words, int times, std::string_view last) {
  std::string out;
  for (int i = 0; i < times; ++i) out += std::string(words) + " ";
  return out + std::string(last);
}

TEST(EnglishEntries, ExpressionsAndSentences) {
  EXPECT_EQ(taken(nemo_normalize(" twenty five dollars ")), "$25");
  EXPECT_EQ(taken(nemo_normalize_sentence("i paid twenty five dollars on may fifth")), "i paid $25 on may 5");
  EXPECT_EQ(taken(nemo_normalize_sentence_with_options("flight ten zero", 1, 0, 0)), "flight 100") << "aviation";
  EXPECT_EQ(taken(nemo_normalize_sentence_with_options("wait a second", 0, 0, 1)), "wait a second") << "second kept";
  EXPECT_EQ(taken(nemo_normalize_sentence_with_options("twenty five", 0, 1, 0)), "25") << "span 1 grows over the number";
  // What no grammar reads stays as said, every word of it.
  for (const char* said : {"call me at five five five one two three four", "order number five five five one two three four please",
                           "nineteen hundred c e"}) {
    EXPECT_EQ(taken(nemo_normalize(said)), said);
  }
  EXPECT_EQ(taken(nemo_normalize("ten past four")), "04:10");
  EXPECT_EQ(taken(nemo_normalize_sentence_lang_with_options("five cats", "en", 0, 0, 0, 1)), "five cats") << "small numbers";
}

// A whole input is one expression: a very long run of year-like pairs is read like a short one.
TEST(EnglishEntries, TensOfThousandsOfLeadingPairs) {
  const int pairs = 40000;
  EXPECT_EQ(taken(nemo_normalize(repeated("nineteen hundred", pairs - 1, "nineteen hundred").c_str())),
            std::to_string(1900LL * pairs));
  EXPECT_EQ(taken(nemo_normalize(repeated("twenty hundred", pairs, "oh five").c_str())), std::to_string(2000LL * pairs + 5));
}

// Both written-to-spoken roads say the text alike, and say it as `said`.
void expectBothRoadsSay(const std::string& text, const std::string& said) {
  EXPECT_EQ(taken(nemo_tn_normalize_sentence(text.c_str())), said) << "hand-written: " << text;
  EXPECT_EQ(taken(nemo_tn_fst(text.c_str(), "en")), said) << "finite-state: " << text;
}

// The numbers the words around them read (ratios and scores, telephone numbers, colon groups) and
// numbers in quote marks, said alike by both roads.
TEST(EnglishEntries, CueWordsAndColonGroupsDecideTheReadingOnBothRoads) {
  namespace cases = textnorm::testing;
  for (const auto& table : {cases::ratio_cue_cases(), cases::telephone_cue_cases(), cases::colon_group_cases(),
                            cases::quoted_number_cases(), cases::dashed_pair_cases(),
                            cases::grouped_number_cases(), cases::year_and_range_word_cases(), cases::date_word_cases(),
                            cases::count_or_year_cases(), cases::year_then_count_cases(), cases::digit_by_digit_cases(), cases::place_number_cases(), cases::ordinal_range_cases(), cases::day_after_date_word_cases(), cases::long_count_cases(), cases::written_sign_cases(), cases::day_range_and_year_cases(),
                            cases::range_side_cases(), cases::count_range_word_cases(), cases::rating_cases(), cases::dotted_shape_cases(), cases::asked_date_and_mark_cases(), cases::clock_year_and_count_cases(), cases::singular_before_noun_cases(), cases::dashed_code_cases(), cases::glued_unit_cases(), cases::host_with_port_cases(), cases::clock_of_day_cases(), cases::number_label_cases()}) {
    for (const auto& [written, said] : table) expectBothRoadsSay(written, said);
  }
}

}  // namespace
