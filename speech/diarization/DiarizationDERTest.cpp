/*
 * Checks the error rate computation on small hand-worked timelines. A table covers the totals for
 * matching, missing and surplus speech, the collar and frame-centre sampling; a second test covers
 * the choice of mapping, rejected arguments and the segment hash.
 */
#include "speech/diarization/DiarizationDER.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

using Segments = std::vector<DERSpeakerSegment>;

TEST(DiarizationDER, ScoresTable) {
  // Ten seconds without gaps or overlap: A speaks for 7 s and B for 3 s.
  const Segments ref{{"A", 0, 4}, {"B", 4, 7}, {"A", 7, 10}};
  struct Case {
    const char* name;
    Segments ref, hyp;
    double step, collar;
    double der, miss, falseAlarm, confusion, total;
  } cases[] = {
      {"identical", ref, ref, 0.1, 0, 0, 0, 0, 0, 10},
      {"relabelled", ref, {{"x", 0, 4}, {"y", 4, 7}, {"x", 7, 10}}, 0.1, 0, 0, 0, 0, 0, 10},
      {"empty hypothesis", ref, {}, 0.1, 0, 1, 10, 0, 0, 10},
      {"empty reference", {}, {{"x", 0, 2}}, 0.1, 0, 0, 0, 2, 0, 0},
      {"collar", {{"A", 0, 10}}, {{"B", 0, 10}}, 0.1, 1.0, 0, 0, 0, 0, 9},
      {"half-frame grid", {{"A", 0.2, 0.8}}, {{"B", 0.3, 0.7}}, 0.5, 0, 1, 1, 0, 0, 1},
  };
  // At step 0.1 the collar case loses 5 of its 100 speech frames at each end, leaving 90 frames or
  // 9 s. In the half-frame case the hypothesis [0.3, 0.7) contains neither centre, 0.25 nor 0.75,
  // so both reference frames are missed.
  for (const auto& c : cases) {
    const auto r = DiarizationDER::compute(c.ref, c.hyp, c.step, c.collar);
    EXPECT_NEAR(r.der, c.der, 1e-9) << c.name;
    EXPECT_NEAR(r.miss, c.miss, 1e-9) << c.name;
    EXPECT_NEAR(r.falseAlarm, c.falseAlarm, 1e-9) << c.name;
    EXPECT_NEAR(r.confusion, c.confusion, 1e-9) << c.name;
    EXPECT_NEAR(r.totalRefSpeech, c.total, 1e-9) << c.name;
  }
  const auto relabelled = DiarizationDER::compute(ref, {{"x", 0, 4}, {"y", 4, 7}, {"x", 7, 10}}, 0.1, 0);
  // Keys are hypothesis labels and values are reference labels.
  EXPECT_EQ(relabelled.mapping, (std::map<std::string, std::string>{{"x", "A"}, {"y", "B"}}));
  EXPECT_TRUE(DiarizationDER::compute(ref, {}, 0.1, 0).mapping.empty());
}

TEST(DiarizationDER, OnlyTheBestOverlappingHypothesisIsMapped) {
  // B1 overlaps A on [0, 6), B2 on [5, 8): B1 wins. Frames: [5, 6) A+B1+B2 false alarm;
  // [6, 8) A+B2 confusion; [8, 9) B2 alone false alarm.
  const auto r = DiarizationDER::compute({{"A", 0, 8}}, {{"B1", 0, 6}, {"B2", 5, 9}}, 1.0, 0);
  EXPECT_EQ(r.mapping, (std::map<std::string, std::string>{{"B1", "A"}}));
  // With a step of 1.0, seconds equal frame counts, so the expected values are exact.
  EXPECT_DOUBLE_EQ(r.confusion, 2);
  EXPECT_DOUBLE_EQ(r.falseAlarm, 2);
  EXPECT_DOUBLE_EQ(r.miss, 0);
  EXPECT_DOUBLE_EQ(r.totalRefSpeech, 8);
  // A hypothesis speaker whose assigned column has no overlap stays unmapped.
  EXPECT_TRUE(DiarizationDER::compute({{"A", 0, 2}}, {{"Z", 5, 6}}, 1.0, 0).mapping.empty());
  // Arguments are validated before the early return for empty input, so empty lists still throw.
  EXPECT_THROW(DiarizationDER::compute({}, {}, 0, 0), std::invalid_argument);
  EXPECT_THROW(DiarizationDER::compute({}, {}, 0.1, -1), std::invalid_argument);
  EXPECT_EQ(std::hash<DERSpeakerSegment>{}({"a", 0.0, 1}), std::hash<DERSpeakerSegment>{}({"a", -0.0, 1}));
}

}  // namespace
}  // namespace sonwick
